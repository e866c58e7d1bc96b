#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace platform {

/// The save file and the files SQLite and the game keep beside it under its name: the -wal and
/// -shm journals and the lock file that keeps a second copy of the game off the same save.
std::array<std::filesystem::path, 4> SaveFileSet(const std::filesystem::path& save);

/// Whether writing `candidate` would write over the save or one of the files of its set: the
/// same path once made absolute and normal, or the same file through another name (a link).
/// A screenshot, log or export must never be one of them.
bool NamesSaveFile(const std::filesystem::path& candidate, const std::filesystem::path& save);

/// Why the game must not open `file`, one of the files it keeps in a folder of its own (beside the
/// save), or empty when it may: the file is there but leads out of that folder once its links are
/// followed, or is a link that cannot be followed. A file not there yet is fine: it will be made
/// in the folder. Only for names the game chose; a file the player names may lie anywhere.
std::string LeavesItsFolder(const std::filesystem::path& file);

class Log;

/// The file `name` beside the save, for the game's own use (the log, reminders, the ledger); an
/// empty path, with a warning the player sees, when LeavesItsFolder refuses it. Every owner takes
/// an empty path as "no file": the log stays in memory and on the terminal, the others keep what
/// they hold in memory.
std::filesystem::path FileBesideSave(const std::filesystem::path& save, const std::string& name, Log& log);

}  // namespace platform
