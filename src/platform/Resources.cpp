#include "platform/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/Log.h"
#include "platform/PathInside.h"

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

/// The name as it can be shown in a log line: control bytes (a NUL among them) as \xNN, and a
/// name far longer than any resource's cut short.
std::string Printable(std::string_view name) {
  constexpr std::size_t kShownBytes = 80;
  const bool cut = name.size() > kShownBytes;
  if (cut) name = name.substr(0, kShownBytes);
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
  if (cut) shown += "...";
  return shown;
}

/// "name (nor with .json or .txt)": the names a lookup tried.
std::string Tried(std::string_view name, std::initializer_list<std::string_view> extensions) {
  std::string tried = Printable(name);
  const char* separator = " (nor with ";
  for (const std::string_view extension : extensions) {
    tried += separator;
    tried += extension;
    separator = " or ";
  }
  if (extensions.size() > 0) tried += ")";
  return tried;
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

/// Whether the executable is one the build just made, in the build folder: equivalence rather than
/// a comparison of names, so a link to the folder or a trailing separator makes no difference.
bool RunsFromTheBuildFolder(const fs::path& executableDir) {
  std::error_code error;  // a folder that is not there is simply not the build folder
  return !executableDir.empty() && fs::equivalent(executableDir, PELLOQUAY_BUILD_DIR, error);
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

  // An unpacked game keeps its assets beside the executable, an installed one in its prefix.
  if (!executableDir.empty()) {
    if (fs::path beside = executableDir / "assets"; IsDirectory(beside)) return beside;
    if (fs::path installed = InstalledFolder(executableDir); IsDirectory(installed)) return installed;
  }

  // Only the build's own programs may use the source tree: an installed game that reached it
  // would play on files no install holds, and stop working when the tree is gone.
  if (RunsFromTheBuildFolder(executableDir)) {
    const fs::path sourceAssets = PELLOQUAY_SOURCE_ASSETS;
    if (!IsDirectory(sourceAssets)) warn("No assets folder found; using " + sourceAssets.string());
    return sourceAssets;
  }
  const fs::path expected = executableDir.empty() ? fs::path("assets") : InstalledFolder(executableDir);
  warn("No assets folder found; using " + expected.string());
  return expected;
}

fs::path Resources::InstalledFolder(const fs::path& executableDir) {
  return (executableDir / PELLOQUAY_INSTALLED_ASSETS).lexically_normal();
}

std::string Resources::NameProblem(std::string_view name) {
  if (name.empty()) return "it is empty";
  if (name.size() > kMaxNameBytes) return "it is longer than " + std::to_string(kMaxNameBytes) + " bytes";
  if (std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return "it holds a control byte";
  if (name.find('\\') != std::string_view::npos) return "it holds a backslash";
  if (name.front() == '/' || fs::path(name).has_root_path()) return "it is an absolute path";

  // Compare whole components: "a..b" and "..hidden" are ordinary names.
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return "it climbs out with \"..\"";
    start = end + 1;
  }
  return {};
}

void Resources::Report(const std::string& message) const {
  if (log_ != nullptr) {
    log_->Warning(message);
  } else {
    std::fprintf(stderr, "Warning: %s\n", message.c_str());
  }
}

std::optional<fs::path> Resources::FindFile(std::string_view name, std::initializer_list<std::string_view> extensions,
                                            std::string_view kind) const {
  const std::string what(kind);
  if (const std::string problem = NameProblem(name); !problem.empty()) {
    Report(what + " name refused (" + problem + "): \"" + Printable(name) + "\"");
    return std::nullopt;
  }

  // The exact name first, then each extension. The first candidate that is there decides: a file
  // inside is the answer, and one that leads out is refused outright rather than stepped over,
  // so a planted link is always heard of.
  const fs::path exact = root_ / fs::path(name);
  std::vector<fs::path> candidates{exact};
  for (const std::string_view extension : extensions) candidates.push_back(fs::path(exact) += extension);
  for (const fs::path& candidate : candidates) {
    const PathInside found = ResolveInside(candidate, root_);
    if (found.verdict == PathInside::Verdict::Outside) {
      Report(what + " refused: " + Printable(name) + " leads outside the assets folder " + root_.string() + " (to " +
             found.resolved.string() + "); it is not read");
      return std::nullopt;
    }
    if (found.verdict == PathInside::Verdict::Unfollowable) {
      Report(what + " refused: " + Printable(name) + ": " + found.problem + "; it is not read");
      return std::nullopt;
    }
    if (found.inside() && IsRegularFile(found.resolved)) return found.resolved;
  }
  Report(what + " not found: " + Tried(name, extensions));
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::uintmax_t maxBytes) const {
  // Text resources are named without their extension ("LevelMaps/duck"), like images.
  const std::optional<fs::path> path = FindFile(name, {".json", ".txt"});
  if (!path) return std::nullopt;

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

std::optional<fs::path> Resources::ImagePath(std::string_view name) const { return FindFile(name, {".png"}); }

}  // namespace platform
