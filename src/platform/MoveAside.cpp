#include "platform/MoveAside.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <system_error>

#include "platform/Log.h"
#include "platform/SaveChecks.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 3> kSuffixes = {"", "-wal", "-shm"};
// Far more than one second's worth of damaged files; past this something else is wrong.
constexpr int kMaxAttempts = 1000;

fs::path WithSuffix(const fs::path& file, const char* suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  // symlink_status, so a dangling link also counts as taken.
  return fs::exists(fs::symlink_status(path, error));
}

bool SetIsFree(const fs::path& file) {
  for (const char* suffix : kSuffixes) {
    if (Exists(WithSuffix(file, suffix))) return false;
  }
  return true;
}

std::optional<fs::path> FreeName(const fs::path& file, std::int64_t unixTime) {
  const std::string base = file.filename().string() + ".damaged-" + std::to_string(unixTime);
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    fs::path candidate = file.parent_path() / (attempt == 0 ? base : base + "-" + std::to_string(attempt));
    if (SetIsFree(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> MoveAside(const fs::path& file, std::int64_t unixTime, Log& log) {
  std::optional<fs::path> target = FreeName(file, unixTime);
  if (!target) {
    log.Warning(fmt::format("Could not move {} aside: no free name beside it", file.string()));
    return std::nullopt;
  }

  // Only regular files are ever renamed: a device or FIFO at the path is someone else's.
  for (const char* suffix : kSuffixes) {
    const fs::path member = WithSuffix(file, suffix);
    if (std::string what = NotARegularFile(member); !what.empty() && Exists(member)) {
      log.Warning(fmt::format("Could not move {} aside: it is {}", member.string(), what));
      return std::nullopt;
    }
  }

  // The main file goes first: if even that fails, nothing has moved and the set stays whole.
  for (const char* suffix : kSuffixes) {
    const fs::path from = WithSuffix(file, suffix);
    if (*suffix != '\0' && !Exists(from)) continue;
    std::error_code error;
    fs::rename(from, WithSuffix(*target, suffix), error);
    if (error) {
      log.Warning(fmt::format("Could not move {} aside to {}: {}", from.string(), WithSuffix(*target, suffix).string(),
                              error.message()));
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace platform
