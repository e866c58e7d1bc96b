#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

enum class WriteOutcome { Unchanged, Written, Failed };

/// Writes the bytes unless the file already holds exactly them, so a re-run of a generator leaves
/// unchanged files (and their modification times) alone. Creates missing parent folders. On
/// Failed, `error` says why.
WriteOutcome WriteIfChanged(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);
