#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "authoring/LevelArt.h"
#include "authoring/RgbaImage.h"

/// One slot of the contact sheet, in the order the sheet shows them.
struct ContactSheetEntry {
  int number = 0;  ///< the catalogue number, from 1
  std::string displayName;
  /// The picture, or null for a level not drawn yet (its slot is a labelled empty frame).
  /// Borrowed: it must outlive the DrawContactSheet call.
  const LevelArt* art = nullptr;
};

/// Every picture drawn at half its thumbnail scale on a dark background, ten to a row, each with
/// its number and display name under it. Nothing when the font cannot be opened or text cannot be
/// rendered; `error` says why. Only the font's version changes the pixels between machines.
std::optional<RgbaImage> DrawContactSheet(const std::vector<ContactSheetEntry>& entries,
                                          const std::filesystem::path& fontPath, std::string& error);
