#include "platform/Log.h"

#include <cstdio>

namespace platform {

namespace {

constexpr std::string_view kWarningPrefix = "Warning: ";

std::string AsWritten(bool warning, std::string_view text) {
  std::string line;
  line.reserve(text.size() + kWarningPrefix.size() + 1);
  if (warning) line += kWarningPrefix;
  line += text;
  return line;
}

}  // namespace

void Log::Line(std::string_view text) { Write(false, text); }

void Log::Warning(std::string_view text) { Write(true, text); }

void Log::Write(bool warning, std::string_view text) {
  const std::string line = AsWritten(warning, text) + '\n';
  std::lock_guard lock(mutex_);
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  if (file_.is_open()) file_.write(line.data(), static_cast<std::streamsize>(line.size())).flush();
  if (capturing_) captured_.push_back({warning, std::string(text)});
}

bool Log::OpenFile(const std::string& path) {
  bool opened = false;
  {
    std::lock_guard lock(mutex_);
    if (file_.is_open()) file_.close();
    file_.clear();
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    opened = file_.is_open();
  }
  // Written after the lock is released: Warning takes it again.
  if (!opened) Warning("Cannot open the log file " + path + "; logging to it is off");
  return opened;
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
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
