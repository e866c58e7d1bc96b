#pragma once

#include <array>
#include <filesystem>

namespace platform {

/// The save file and the files SQLite and the game keep beside it under its name: the -wal and
/// -shm journals and the lock file that keeps a second copy of the game off the same save.
std::array<std::filesystem::path, 4> SaveFileSet(const std::filesystem::path& save);

/// Whether writing `candidate` would write over the save or one of the files of its set: the
/// same path once made absolute and normal, or the same file through another name (a link).
/// A screenshot, log or export must never be one of them.
bool NamesSaveFile(const std::filesystem::path& candidate, const std::filesystem::path& save);

}  // namespace platform
