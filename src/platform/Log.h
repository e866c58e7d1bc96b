#pragma once

#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Plain diagnostic lines and warnings. Lines go to stderr (unless silenced), to a file when one
/// is opened, and to the capture list while a test captures. Safe to call from any thread: each
/// line is written whole, and lines reach every sink in the same order.
class Log {
 public:
  struct Entry {
    bool warning = false;
    std::string text;  ///< as given, without the "Warning: " prefix
  };

  void Line(std::string_view text);
  /// Written as "Warning: <text>".
  void Warning(std::string_view text);

  /// Also appends every line to this file (replacing an earlier one); returns false (and logs why)
  /// when it cannot be opened. Each line is flushed, so a crash loses nothing already logged.
  bool OpenFile(const std::string& path);
  void SetEchoToStderr(bool echo);

  /// Forgets anything captured so far and keeps every later line until the log is destroyed.
  void StartCapture();
  std::vector<Entry> Captured() const;
  /// Whether a captured line, as written (with its "Warning: " prefix), contains this text.
  bool Contains(std::string_view text) const;

 private:
  void Write(bool warning, std::string_view text);

  mutable std::mutex mutex_;
  bool echo_ = true;
  bool capturing_ = false;
  std::vector<Entry> captured_;
  std::ofstream file_;
};

/// Text from outside (a file, a save) as it may be shown inside one log line: its first
/// `maxBytes` bytes, then "..." if there was more, with control and non-ASCII bytes written as
/// \xNN, so damaged input can neither flood the log nor write raw bytes into it.
std::string Excerpt(std::string_view text, std::size_t maxBytes);

}  // namespace platform
