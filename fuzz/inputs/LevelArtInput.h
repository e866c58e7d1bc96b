#pragma once

#include <string>
#include <string_view>

/// What the converter made of one pixel-art source text.
struct LevelArtOutcome {
  bool parsed = false;  ///< the source was taken; else `error` says why
  std::string error;    ///< the artist's message for a refused source
  bool fitsCatalogue = false;
  /// For a source taken: the level map it gives reads back through the game's map format as the
  /// same picture (every row 15 pixels, each the palette colour or the empty cell, the picture
  /// centred), and the thumbnail has the picture's size; always true for a source refused.
  bool consistent = true;
  std::string why;  ///< what was inconsistent, when something was
};

/// Converts `sourceText` as tools/level_art does with a file of assets/art/levels: the parse, the
/// catalogue check (under the stem of the picture's own name), the level map and the thumbnail;
/// then reads the map back and compares it with the picture.
LevelArtOutcome ConvertLevelArt(std::string_view sourceText);
