#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

class Log;

/// Moves a damaged database file, with its -wal and -shm companions when they exist, to
/// "<name>.damaged-<unixTime>" beside it, or "<name>.damaged-<unixTime>-<n>" when any of that
/// name's three files already exists, so nothing is ever overwritten. The companions keep their
/// suffixes, so the moved set can still be opened together for a rescue. Every connection to
/// the file must be closed first. Only regular files (or links to them) are moved; anything
/// else in the set stops the move before anything is renamed. Returns the new path of the file, or nothing (with a
/// warning) when any part of the set could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::int64_t unixTime, Log& log);

}  // namespace platform
