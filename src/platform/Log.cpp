#include "platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

constexpr std::string_view kWarningPrefix = "Warning: ";

/// The line as the terminal and the file hold it; `ending` is its newline, if any.
std::string AsWritten(bool warning, std::string_view text, std::string_view ending = {}) {
  std::string line;
  line.reserve(text.size() + kWarningPrefix.size() + ending.size());
  if (warning) line += kWarningPrefix;
  line += text;
  line += ending;
  return line;
}

}  // namespace

void Log::Line(std::string_view text) { Write(Level::Diagnostic, false, text); }

void Log::Warning(std::string_view text) { Write(Level::Diagnostic, true, text); }

void Log::Tell(std::string_view text) { Write(Level::Player, false, text); }

void Log::TellWarning(std::string_view text) { Write(Level::Player, true, text); }

void Log::Write(Level level, bool warning, std::string_view text) {
  std::lock_guard lock(mutex_);
  Emit(level, warning, text);
}

bool Log::Writes(Level level) const {
  std::lock_guard lock(mutex_);
  return Shows(level) || capturing_ || file_.is_open();
}

bool Log::Shows(Level level) const {
  return terminal_ == Terminal::Everything || (terminal_ == Terminal::PlayerLines && level == Level::Player);
}

void Log::Emit(Level level, bool warning, std::string_view text) {
  // A line nobody prints or keeps is never built.
  const bool shown = Shows(level);
  std::string line;
  if (shown || file_.is_open()) line = AsWritten(warning, text, "\n");
  if (shown) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  if (capturing_) captured_.push_back({warning, std::string(text), level});
  // The file last: when this line cannot be written, the notice that says so follows the line in
  // every other sink.
  if (file_.is_open()) AppendToFile(line);
}

void Log::AppendToFile(const std::string& line) {
  errno = 0;
  file_.write(line.data(), static_cast<std::streamsize>(line.size())).flush();
  if (!file_) {
    StopFile(errno != 0 ? std::generic_category().message(errno) : std::string("a write failed"));
    return;
  }
  fileBytes_ += line.size();
  if (fileBytes_ >= maxFileBytes_) RotateFile();
}

void Log::StopFile(const std::string& reason) {
  file_.close();
  file_.clear();
  // The file is closed first, so this notice cannot fail on it again.
  Emit(Level::Player, true, "Cannot write the log file " + filePath_ + ": " + reason + "; logging to it is off");
}

bool Log::OpenFile(const std::string& path, std::uintmax_t maxBytes) {
  bool opened = false;
  {
    std::lock_guard lock(mutex_);
    if (file_.is_open()) file_.close();
    file_.clear();
    filePath_ = path;
    maxFileBytes_ = maxBytes;
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    opened = file_.is_open();
    if (opened) {
      std::error_code error;
      const std::uintmax_t size = std::filesystem::file_size(path, error);
      fileBytes_ = error ? 0 : size;
      if (fileBytes_ >= maxFileBytes_) RotateFile();
    }
  }
  // Written after the lock is released: TellWarning takes it again.
  if (!opened) TellWarning("Cannot open the log file " + path + "; logging to it is off");
  return opened;
}

void Log::RotateFile() {
  file_.close();
  file_.clear();
  std::error_code error;
  std::filesystem::rename(filePath_, filePath_ + ".1", error);
  // When the old log cannot be moved it is emptied instead: the bound matters more than the lines.
  errno = 0;
  file_.open(filePath_, std::ios::out | std::ios::trunc | std::ios::binary);
  fileBytes_ = 0;
  if (!file_.is_open()) {
    StopFile(errno != 0 ? std::generic_category().message(errno) : std::string("it cannot be begun afresh"));
  }
}

void Log::SetTerminal(Terminal shown) {
  std::lock_guard lock(mutex_);
  terminal_ = shown;
}

void Log::StartCapture() {
  std::lock_guard lock(mutex_);
  captured_.clear();
  capturing_ = true;
}

std::vector<Log::Entry> Log::Captured() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

bool Log::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const Entry& entry : captured_) {
    if (AsWritten(entry.warning, entry.text).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
  std::string shown;
  for (const char c : text.substr(0, maxBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  if (text.size() > maxBytes) shown += "...";
  return shown;
}

}  // namespace platform
