/*
 * Runs one pixel-art text through the parser, the catalogue check, the map writer and the
 * thumbnail maker, then tests the map and thumbnail against the parsed picture. A refused text
 * returns early with its error. A catalogue mismatch only clears its own flag and does not count
 * as inconsistent. The thumbnail is checked last, so its message replaces the map's when both
 * fail.
 */
#include "inputs/LevelArtInput.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "authoring/LevelArt.h"
#include "playfield/LevelStruct.h"
#include "playfield/Levels.h"
#include "playfield/PixelRows.h"

namespace {

constexpr int kFieldColumns = 15;

/// Why the map text is not the picture, or nothing when it is.
std::optional<std::string> MapMismatch(const LevelArt& art, const std::string& mapText) {
  const PixelRows map = nlohmann::json::parse(mapText).get<PixelRows>();
  if (static_cast<int>(map.rows.size()) != art.Height()) return "the map has another number of rows";
  const int padding = LevelArtLeftPadding(art);
  for (int y = 0; y < art.Height(); ++y) {
    const std::vector<std::string>& pixels = map.rows[static_cast<std::size_t>(y)].pixels;
    // Tested before the loop below, which indexes all 15 pixels of the row.
    if (static_cast<int>(pixels.size()) != kFieldColumns) return "a map row is not 15 pixels wide";
    const std::string& row = art.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < kFieldColumns; ++x) {
      // Maps a field column back into the picture: with a padding of 4 and a row of 7 characters,
      // x from 4 to 10 gives columns 0 to 6, and the other eight pixels must be empty.
      const int column = x - padding;
      const bool inside = column >= 0 && column < static_cast<int>(row.size());
      const std::string expected =
          inside ? art.ColourOf(row[static_cast<std::size_t>(column)]).value_or(kEmptyPixel) : kEmptyPixel;
      if (pixels[static_cast<std::size_t>(x)] != expected) return "a map pixel is not the picture's";
    }
  }
  return std::nullopt;
}

}  // namespace

LevelArtOutcome ConvertLevelArt(std::string_view sourceText) {
  LevelArtOutcome outcome;
  const LevelArtParse parse = ParseLevelArt(sourceText, "fuzzed.txt");
  if (!parse.art) {
    outcome.error = parse.error;
    return outcome;
  }
  const LevelArt& art = *parse.art;
  outcome.parsed = true;
  outcome.fitsCatalogue = !CatalogueMismatch(art, Levels::Stem(art.displayName), "fuzzed.txt").has_value();

  const std::string mapText = LevelArtToMapJson(art);
  const RgbaImage thumbnail = LevelArtThumbnail(art);
  // Parsing the map and converting it to rows can both throw; either failure is recorded in the
  // outcome instead of leaving this function.
  try {
    if (const std::optional<std::string> why = MapMismatch(art, mapText)) {
      outcome.consistent = false;
      outcome.why = *why;
    }
  } catch (const nlohmann::json::exception& error) {
    outcome.consistent = false;
    outcome.why = std::string("the map does not read back: ") + error.what();
  }
  if (thumbnail.width != art.Width() * kThumbnailCellPixels ||
      thumbnail.height != art.Height() * kThumbnailCellPixels) {
    outcome.consistent = false;
    outcome.why = "the thumbnail is not the picture's size";
  }
  return outcome;
}
