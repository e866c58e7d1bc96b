#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/RgbaImage.h"

/// One level picture as its artist wrote it in assets/art/levels/<stem>.txt:
///
///     # Duck
///     palette:
///     Y #FFD93B   yellow feathers
///     grid:
///     ..YY
///     .YYYY
///
/// Rows are kept exactly as written (top row first; trailing '.' may be left out, so rows differ
/// in length). '.' is an empty cell; any other character is a palette key.
struct LevelArt {
  struct PaletteEntry {
    char key = '?';
    std::string colour;   ///< "#RRGGBB", upper-case hex
    std::string comment;  ///< free text after the colour, may be empty
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
  };

  std::string displayName;
  std::vector<PaletteEntry> palette;
  std::vector<std::string> rows;

  /// The palette colour of a key, or nothing for '.' and for keys not in the palette.
  std::optional<std::string> ColourOf(char key) const;
  /// The length of the longest row: the picture's width in cells.
  int Width() const;
  int Height() const { return static_cast<int>(rows.size()); }
  /// Cells that hold a palette key: the blocks of the level.
  int ColouredCells() const;

  friend bool operator==(const LevelArt&, const LevelArt&) = default;
};

/// The picture limits every source keeps: the field shows 15 columns, and 25 rows leave the balls
/// room below the picture.
inline constexpr int kLevelArtMaxColumns = 15;
inline constexpr int kLevelArtMaxRows = 25;
inline constexpr int kLevelArtMaxPaletteEntries = 16;
/// Side of one cell in a thumbnail, in pixels.
inline constexpr int kThumbnailCellPixels = 16;

/// Either the parsed picture or one message "<file>:<line>: <what is wrong>" (the line is left out
/// when the fault is the file as a whole), ready to show to the artist as it is.
struct LevelArtParse {
  std::optional<LevelArt> art;
  std::string error;
};

/// Reads a source text. `fileName` only names the file in messages. Every fault of the format is
/// reported, never thrown: a malformed header, palette line or grid row, a row or grid over the
/// limits, a grid that is not cropped tight. CRLF line ends are accepted.
LevelArtParse ParseLevelArt(std::string_view text, std::string_view fileName);

/// A message when the picture does not belong under this stem: the stem is not in the catalogue,
/// or its first line does not carry the catalogue's display name for it. Nothing when it fits.
std::optional<std::string> CatalogueMismatch(const LevelArt& art, std::string_view stem, std::string_view fileName);

/// How many empty columns go before the picture so that it sits in the middle of the field's 15
/// columns. With an odd number left over, the extra empty column goes to the right: the picture
/// then lies half a cell left of the middle, never further.
int LevelArtLeftPadding(const LevelArt& art);

/// The level map JSON the game reads: {"rows":[{"pixels":[...]}, ...]}, one object per grid row,
/// each with one string for every one of the field's 15 columns ("#######" for an empty cell, else
/// the palette colour): the picture centred by `LevelArtLeftPadding` and every row, a blank or
/// short one too, written out in full. The text has a fixed form so a re-run gives the same bytes
/// and a diff shows which rows changed: the opening `{"rows":[` on its own line, then one row
/// object per line (rows separated by ",\n"), then `]}` and a final newline; no other spaces.
std::string LevelArtToMapJson(const LevelArt& art);

/// The thumbnail: every cell a 16 x 16 square of its opaque colour, empty cells (and the missing
/// end of a short row) fully transparent; 16 x widest row by 16 x rows pixels. It shows the
/// picture cropped tight, without the map's centring columns: the level picker shows it as a
/// card of its own, where margins would only shrink it.
RgbaImage LevelArtThumbnail(const LevelArt& art);
