#pragma once

#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#ifdef SOAK_UNDER_ASAN
// The sanitizer runtime's own count (declared in <sanitizer/allocator_interface.h>, which not
// every compiler installs; the runtime always has it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

/// What the process holds at one moment: the resident set the kernel counts, its high-water mark
/// since the start, and the bytes the program's own allocations hold.
///
/// Under AddressSanitizer the allocator is the sanitizer's: `inUseBytes` is then the sum of the
/// sizes the program asked for and has not freed (redzones and the quarantine of freed blocks not
/// counted), so it is the figure a leak moves. The resident set also holds the shadow memory and
/// the quarantine (up to 256 MiB by default), which fill up over the first hours whatever the
/// game does. Without the sanitizer `inUseBytes` is glibc's count of bytes in allocated chunks,
/// the large ones it maps on their own included.
struct MemorySample {
  std::size_t residentBytes = 0;
  std::size_t residentPeakBytes = 0;
  std::size_t inUseBytes = 0;

  static constexpr bool kUnderAsan =
#ifdef SOAK_UNDER_ASAN
      true;
#else
      false;
#endif

  static MemorySample Now() {
    MemorySample sample;
    ReadStatus(sample);
#ifdef SOAK_UNDER_ASAN
    sample.inUseBytes = __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    sample.inUseBytes = heap.uordblks + heap.hblkhd;
#endif
    return sample;
  }

 private:
  /// VmRSS and VmHWM from /proc/self/status, in kB there.
  static void ReadStatus(MemorySample& sample) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      std::istringstream fields(line);
      std::string name;
      std::size_t kilobytes = 0;
      fields >> name >> kilobytes;
      if (name == "VmRSS:") sample.residentBytes = kilobytes * 1024;
      if (name == "VmHWM:") sample.residentPeakBytes = kilobytes * 1024;
    }
  }
};
