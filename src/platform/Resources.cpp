#include "platform/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const fs::path& path) {
  std::error_code error;  // a folder we may not read counts as missing, not as a crash
  return !path.empty() && fs::is_directory(path, error);
}

bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

/// The name as it can be shown in a log line: control bytes (a NUL among them) as \xNN.
std::string Printable(std::string_view name) {
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

/// The file's bytes, or nothing when it cannot be read or turns out longer than `maxBytes` (a file
/// may grow after its size was checked).
std::optional<std::string> ReadWholeFile(const fs::path& path, std::uintmax_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[64 * 1024];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    const auto read = static_cast<std::size_t>(in.gcount());
    if (read > maxBytes - text.size()) return std::nullopt;
    text.append(chunk, read);
  }
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

Resources::Resources(fs::path root, Log* log) : root_(std::move(root)), log_(log) {}

fs::path Resources::Locate(const std::string& explicitRoot, const fs::path& executableDir, Log* log) {
  // The player chose or installed these folders: a missing one is theirs to hear about.
  auto warn = [log](const std::string& message) {
    if (log != nullptr) log->TellWarning(message);
  };

  // A folder the player or developer named comes first; naming one that is not there is a
  // mistake worth a line in the log, not a reason to stop.
  if (!explicitRoot.empty()) {
    if (IsDirectory(explicitRoot)) return explicitRoot;
    warn("Assets folder not found: " + explicitRoot + "; looking elsewhere");
  }
  const char* fromEnvironment = std::getenv("PELLOQUAY_ASSETS");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
    if (IsDirectory(fromEnvironment)) return fromEnvironment;
    warn(std::string("PELLOQUAY_ASSETS names no folder: ") + fromEnvironment + "; looking elsewhere");
  }

  // An installed game keeps its assets beside the executable; a build folder sits one level
  // below the source tree.
  if (!executableDir.empty()) {
    if (fs::path beside = executableDir / "assets"; IsDirectory(beside)) return beside;
    if (fs::path above = (executableDir / ".." / "assets").lexically_normal(); IsDirectory(above)) return above;
  }

  const fs::path sourceAssets = PELLOQUAY_SOURCE_ASSETS;
  if (!IsDirectory(sourceAssets)) warn("No assets folder found; using " + sourceAssets.string());
  return sourceAssets;
}

bool Resources::IsSafeName(std::string_view name) {
  if (name.empty()) return false;
  if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  if (name.front() == '/' || fs::path(name).has_root_path()) return false;

  // Compare whole components: "a..b" and "..hidden" are ordinary names.
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

void Resources::Report(const std::string& message) const {
  if (log_ != nullptr) {
    log_->Warning(message);
  } else {
    std::fprintf(stderr, "Warning: %s\n", message.c_str());
  }
}

std::optional<fs::path> Resources::Resolve(std::string_view name) const {
  if (!IsSafeName(name)) {
    Report("Resource name refused (must be a relative path without \"..\"): \"" + Printable(name) + "\"");
    return std::nullopt;
  }
  return root_ / fs::path(name);
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::uintmax_t maxBytes) const {
  std::optional<fs::path> path = Resolve(name);
  if (!path) return std::nullopt;

  // Text resources are named without their extension ("LevelMaps/duck"), like images.
  for (const char* extension : {".json", ".txt"}) {
    if (IsRegularFile(*path)) break;
    fs::path withExtension = *Resolve(name);
    withExtension += extension;
    if (IsRegularFile(withExtension)) path = withExtension;
  }
  if (!IsRegularFile(*path)) {
    Report("Resource not found: " + Printable(name));
    return std::nullopt;
  }
  std::error_code error;
  const std::uintmax_t size = fs::file_size(*path, error);
  if (!error && size > maxBytes) {
    Report("Resource too large: " + Printable(name) + " (" + std::to_string(size) + " bytes, at most " +
           std::to_string(maxBytes) + ")");
    return std::nullopt;
  }
  std::optional<std::string> text = ReadWholeFile(*path, maxBytes);
  if (!text) {
    Report("Resource unreadable or too large: " + Printable(name) + " (" + path->string() + ")");
  }
  return text;
}

std::optional<fs::path> Resources::ImagePath(std::string_view name) const {
  const std::optional<fs::path> path = Resolve(name);
  if (!path) return std::nullopt;

  if (IsRegularFile(*path)) return path;
  fs::path withExtension = *path;
  withExtension += ".png";
  if (IsRegularFile(withExtension)) return withExtension;

  Report("Resource not found: " + Printable(name) + " (nor " + Printable(name) + ".png)");
  return std::nullopt;
}

}  // namespace platform
