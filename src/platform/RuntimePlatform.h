#pragma once

#include <string_view>

namespace platform {

/// Which kind of device the game runs on, as far as the outside services care: restoring
/// purchases, for one, exists only on Apple's platforms.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, IPhonePlayer, Android };

/// The platform this build runs on, decided when it was compiled.
constexpr RuntimePlatform BuildRuntimePlatform() {
#if defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

constexpr std::string_view NameOf(RuntimePlatform runtime) {
  switch (runtime) {
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
    case RuntimePlatform::Android:
      return "Android";
  }
  return "Unknown";
}

}  // namespace platform
