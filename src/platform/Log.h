#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Diagnostic lines and warnings, and the few lines a player needs. Every line goes to the file
/// when one is open and to the capture list while a test captures; the terminal (stderr) shows
/// what `SetTerminal` chooses. Safe to call from any thread: each line is written whole, and lines
/// reach every sink in the same order.
class Log {
 public:
  /// Who a line is for. Diagnostics help a developer find a fault; a player's line says
  /// something the person at the terminal must know or asked for (no display, the game cannot
  /// be saved, where the screenshot went).
  enum class Level { Diagnostic, Player };
  /// What the terminal shows: every line, only the player's lines, or nothing.
  enum class Terminal { Everything, PlayerLines, Nothing };

  /// A file that reaches this size is moved to "<file>.1" (replacing the one before) and begun
  /// afresh, so a log kept across runs holds at most about twice this.
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  struct Entry {
    bool warning = false;
    std::string text;  ///< as given, without the "Warning: " prefix
    Level level = Level::Diagnostic;
  };

  /// A diagnostic line, and a diagnostic warning written as "Warning: <text>".
  void Line(std::string_view text);
  void Warning(std::string_view text);
  /// A line, and a warning, for the player.
  void Tell(std::string_view text);
  void TellWarning(std::string_view text);

  /// The same diagnostic lines formatted by fmt, and only when a sink takes them: a caller on a
  /// path that runs every step pays for no text while nothing prints, captures or keeps a file.
  template <typename First, typename... Rest>
  void Line(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
    if (Writes(Level::Diagnostic)) Line(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
  }
  template <typename First, typename... Rest>
  void Warning(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
    if (Writes(Level::Diagnostic)) {
      Warning(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
    }
  }

  /// Whether a line of this level would reach any sink now (the terminal, the file or a capture).
  bool Writes(Level level) const;

  /// Also appends every line to this file (replacing an earlier one); returns false (and tells
  /// the player why) when it cannot be opened. Each line is flushed, so a crash loses nothing
  /// already logged. The file is rotated at `maxBytes` (see kMaxFileBytes). The first line that
  /// cannot be written (a full disk, /dev/full) closes the file and tells the player once, with
  /// the path and the reason; later lines go to the other sinks only, and no rotation retries
  /// the file: the next OpenFile (the next run) does.
  bool OpenFile(const std::string& path, std::uintmax_t maxBytes = kMaxFileBytes);
  void SetTerminal(Terminal shown);
  /// Everything or nothing on the terminal.
  void SetEchoToStderr(bool echo) { SetTerminal(echo ? Terminal::Everything : Terminal::Nothing); }

  /// Forgets anything captured so far and keeps every later line until the log is destroyed.
  void StartCapture();
  std::vector<Entry> Captured() const;
  /// Whether a captured line, as written (with its "Warning: " prefix), contains this text.
  bool Contains(std::string_view text) const;

 private:
  void Write(Level level, bool warning, std::string_view text);
  /// Whether the terminal shows lines of this level; the lock is held.
  bool Shows(Level level) const;
  /// Writes the line to every sink; the lock is held.
  void Emit(Level level, bool warning, std::string_view text);
  /// Appends and flushes the line, and stops the file when that fails; the lock is held.
  void AppendToFile(const std::string& line);
  /// Closes the file that cannot be written and tells the player why, once; the lock is held.
  void StopFile(const std::string& reason);
  /// Moves the full file aside and starts an empty one; the lock is held.
  void RotateFile();

  mutable std::mutex mutex_;
  Terminal terminal_ = Terminal::Everything;
  bool capturing_ = false;
  std::vector<Entry> captured_;
  std::ofstream file_;
  std::string filePath_;
  std::uintmax_t fileBytes_ = 0;
  std::uintmax_t maxFileBytes_ = kMaxFileBytes;
};

/// Text from outside (a file, a save) as it may be shown inside one log line: its first
/// `maxBytes` bytes, then "..." if there was more, with control and non-ASCII bytes written as
/// \xNN, so damaged input can neither flood the log nor write raw bytes into it.
std::string Excerpt(std::string_view text, std::size_t maxBytes);

}  // namespace platform
