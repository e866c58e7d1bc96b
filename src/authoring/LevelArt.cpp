/*
 * Reads the text form of a level picture into a LevelArt, and turns such a record into map JSON or
 * a thumbnail image. ParseLevelArt runs one Parser through header, palette, grid and crop check,
 * in that order, because each section starts at the line where the one before stopped and the grid
 * is checked against the finished palette. The first fault ends the run, and then the message is
 * returned without a picture. The converters do no checking of their own: they count on the size
 * limits and colour format the parser enforces. CatalogueMismatch is a separate check of the name
 * against the level catalogue.
 */
#include "authoring/LevelArt.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>

#include "playfield/LevelStruct.h"
#include "playfield/Levels.h"

namespace {

constexpr char kEmptyCell = '.';

// The text is a view into the source, which must therefore outlive the parser that holds these
// lines.
struct Line {
  int number = 0;  ///< 1-based, as an editor shows it
  std::string_view text;
};

/// The file's lines without their line ends. A final line end does not start another line, so
/// "a\nb\n" is two lines, while "a\n\n" is two lines the second of which is empty.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without a line end makes find return npos; the minimum turns that into the
    // text's size, and start then passes the end and stops the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({static_cast<int>(lines.size()) + 1, line});
    start = end + 1;
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The size is tested first, so text[0] is not read from an empty view. Lower-case digits fail:
// "#ffd93b" is no colour here.
bool IsColour(std::string_view text) {
  return text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), IsUpperHex);
}

/// Shows a character in a message so that a tab or a stray byte is still visible.
std::string Shown(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte > 0x20 && byte < 0x7F) return fmt::format("'{}'", c);
  if (c == ' ') return "a space";
  if (c == '\t') return "a tab";
  return fmt::format("the byte 0x{:02X}", byte);
}

/// Collects the first fault with its place; later checks are skipped once one is found.
class Parser {
 public:
  Parser(std::string_view text, std::string_view fileName) : lines_(SplitLines(text)), fileName_(fileName) {}

  LevelArtParse Run() {
    // The && chain skips the later sections after a fault, so each may rely on what the earlier
    // ones established.
    const bool read = ReadHeader() && ReadPalette() && ReadGrid() && CheckCropped();
    if (!read) return {std::nullopt, error_};
    return {std::move(art_), {}};
  }

 private:
  bool Fail(int line, std::string_view message) {
    error_ = line > 0 ? fmt::format("{}:{}: {}", fileName_, line, message) : fmt::format("{}: {}", fileName_, message);
    return false;
  }

  // ---------------------------------------------------------------------------------------------
  // Sections

  bool ReadHeader() {
    if (lines_.empty()) return Fail(0, "the file is empty; it starts with \"# \" and the display name");
    const std::string_view first = lines_[0].text;
    // A bare "# " is refused because it would give an empty display name.
    if (!first.starts_with("# ") || first.size() == 2) {
      return Fail(1, fmt::format("the first line must be \"# \" and the display name, not \"{}\"", first));
    }
    art_.displayName = std::string(first.substr(2));
    if (lines_.size() < 2 || lines_[1].text != "palette:") {
      return Fail(2, "the second line must be \"palette:\"");
    }
    next_ = 2;
    return true;
  }

  // Reads entries until "grid:" and leaves next_ on the line after it, where ReadGrid starts.
  // Running out of lines first is a fault.
  bool ReadPalette() {
    std::map<char, int> definedOn;
    for (; next_ < lines_.size(); ++next_) {
      const Line& line = lines_[next_];
      if (line.text == "grid:") {
        if (art_.palette.empty()) return Fail(line.number, "the palette has no entry before \"grid:\"");
        gridLine_ = line.number;
        ++next_;
        return true;
      }
      if (!ReadPaletteEntry(line)) return false;

      // ReadPaletteEntry has just appended its entry, so back() is the one from this line. A
      // repeated key is already in the palette when it is found, which does no harm as a failed
      // run returns no picture.
      const char key = art_.palette.back().key;
      if (const auto earlier = definedOn.find(key); earlier != definedOn.end()) {
        return Fail(line.number, fmt::format("the key '{}' is already defined on line {}", key, earlier->second));
      }
      definedOn[key] = line.number;
      if (static_cast<int>(art_.palette.size()) > kLevelArtMaxPaletteEntries) {
        return Fail(line.number, fmt::format("more than {} palette entries", kLevelArtMaxPaletteEntries));
      }
    }
    return Fail(0, "there is no \"grid:\" line after the palette");
  }

  // Splits one line into key, colour and comment. In "Y #FFD93B   yellow feathers" the key is at
  // 0, the colour spans 2 up to 9, and the comment starts at 12.
  bool ReadPaletteEntry(const Line& line) {
    const std::string_view text = line.text;
    if (text.empty()) return Fail(line.number, "a blank line inside the palette (expected an entry or \"grid:\")");
    const char key = text[0];
    if (key == kEmptyCell) return Fail(line.number, "'.' cannot be a palette key: it marks an empty cell");
    // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed.
    const auto byte = static_cast<unsigned char>(key);
    if (byte <= 0x20 || byte >= 0x7F) {
      return Fail(line.number, fmt::format("a palette entry starts with its key, one printable ASCII character, not {}",
                                           Shown(key)));
    }
    // Must come before text[1] is read: for a line that is only the key the search finds nothing,
    // so past this point a second character exists.
    if (text.find_first_not_of(" \t", 1) == std::string_view::npos) {
      return Fail(line.number, fmt::format("the key '{}' has no colour", key));
    }
    // Catches a key of two characters, such as "YY #FFD93B".
    if (!IsBlank(text[1])) {
      return Fail(line.number, fmt::format("the key '{}' must be a single character followed by a space", key));
    }

    std::size_t colourStart = 1;
    while (colourStart < text.size() && IsBlank(text[colourStart])) ++colourStart;
    std::size_t colourEnd = colourStart;
    while (colourEnd < text.size() && !IsBlank(text[colourEnd])) ++colourEnd;
    const std::string_view colour = text.substr(colourStart, colourEnd - colourStart);
    if (!IsColour(colour)) {
      return Fail(line.number,
                  fmt::format("the colour of '{}' must be #RRGGBB in upper-case hex, not \"{}\"", key, colour));
    }

    std::size_t commentStart = colourEnd;
    while (commentStart < text.size() && IsBlank(text[commentStart])) ++commentStart;
    // Without a comment commentStart equals the text's size, which substr accepts and answers with
    // an empty view.
    std::string_view comment = text.substr(commentStart);
    while (!comment.empty() && IsBlank(comment.back())) comment.remove_suffix(1);
    art_.palette.push_back({key, std::string(colour), std::string(comment)});
    return true;
  }

  // Takes every remaining line as a row, blank ones included. A blank line at the end of the file
  // is thus a row without cells, and the crop check then rejects it.
  bool ReadGrid() {
    for (; next_ < lines_.size(); ++next_) {
      const Line& line = lines_[next_];
      // Tested before the row is added, so 25 rows pass and the 26th line is the one reported.
      if (static_cast<int>(art_.rows.size()) == kLevelArtMaxRows) {
        return Fail(line.number, fmt::format("the grid has more than {} rows", kLevelArtMaxRows));
      }
      if (static_cast<int>(line.text.size()) > kLevelArtMaxColumns) {
        return Fail(line.number,
                    fmt::format("the row is {} cells wide; at most {}", line.text.size(), kLevelArtMaxColumns));
      }
      for (std::size_t column = 0; column < line.text.size(); ++column) {
        const char c = line.text[column];
        // This check is why a parsed picture has a colour for every character other than '.'.
        if (c != kEmptyCell && !art_.ColourOf(c)) {
          return Fail(line.number, fmt::format("column {}: {} is neither '.' nor a palette key", column + 1, Shown(c)));
        }
      }
      art_.rows.emplace_back(line.text);
    }
    if (art_.rows.empty()) return Fail(0, "the grid has no rows");
    return true;
  }

  /// The thumbnail and the field both centre the picture's box, so an empty border row or column
  /// would push the picture off centre.
  bool CheckCropped() {
    const int gridLine = gridLine_;
    // Has to stay first: one coloured cell guarantees a width of at least 1, without which the
    // last column test would ask for column -1.
    if (art_.ColouredCells() == 0) return Fail(gridLine, "the grid has no coloured cell");
    if (IsEmptyRow(art_.rows.front())) {
      return Fail(gridLine + 1, "the top row is empty: crop the picture tight");
    }
    if (IsEmptyRow(art_.rows.back())) {
      return Fail(gridLine + art_.Height(), "the bottom row is empty: crop the picture tight");
    }
    if (IsEmptyColumn(0)) return Fail(gridLine, "the leftmost column is empty: crop the picture tight");
    if (IsEmptyColumn(art_.Width() - 1)) {
      return Fail(gridLine, fmt::format("the rightmost column ({}) is empty: crop the picture tight", art_.Width()));
    }
    return true;
  }

  // A row of no characters counts as empty too, since all_of holds for an empty range.
  static bool IsEmptyRow(std::string_view row) {
    return std::all_of(row.begin(), row.end(), [](char c) { return c == kEmptyCell; });
  }

  // A row too short to reach the column counts as empty there. The rightmost column is therefore
  // empty when each of the longest rows ends in '.'.
  bool IsEmptyColumn(int column) const {
    return std::none_of(art_.rows.begin(), art_.rows.end(), [column](const std::string& row) {
      return column < static_cast<int>(row.size()) && row[column] != kEmptyCell;
    });
  }

  std::vector<Line> lines_;
  std::string_view fileName_;
  std::size_t next_ = 0;  ///< the index of the next line to read
  int gridLine_ = 0;      ///< the number of the "grid:" line
  LevelArt art_;
  std::string error_;
};

// Expects the form IsColour accepts: "#0A1000" gives 10, 16 and 0. The string copy is there
// because std::stoi does not take a view.
std::array<std::uint8_t, 3> ChannelsOf(std::string_view colour) {
  const auto channel = [colour](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(std::string(colour.substr(at, 2)), nullptr, 16));
  };
  return {channel(1), channel(3), channel(5)};
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// The record

std::optional<std::string> LevelArt::ColourOf(char key) const {
  // Returns the first match. The parser refuses '.' as a key, so in a parsed picture an empty cell
  // falls through to nothing.
  for (const PaletteEntry& entry : palette) {
    if (entry.key == key) return entry.colour;
  }
  return std::nullopt;
}

int LevelArt::Width() const {
  std::size_t widest = 0;
  for (const std::string& row : rows) widest = std::max(widest, row.size());
  return static_cast<int>(widest);
}

// Counts whatever is not '.', without looking at the palette; the parser has made sure that these
// are palette keys.
int LevelArt::ColouredCells() const {
  int count = 0;
  for (const std::string& row : rows) {
    count += static_cast<int>(std::count_if(row.begin(), row.end(), [](char c) { return c != kEmptyCell; }));
  }
  return count;
}

// -----------------------------------------------------------------------------------------------
// Reading and checking

LevelArtParse ParseLevelArt(std::string_view text, std::string_view fileName) { return Parser(text, fileName).Run(); }

std::optional<std::string> CatalogueMismatch(const LevelArt& art, std::string_view stem, std::string_view fileName) {
  for (const std::string_view name : Levels::DisplayNames()) {
    if (Levels::Stem(name) != stem) continue;
    if (art.displayName == name) return std::nullopt;
    return fmt::format("{}:1: the display name for \"{}\" is \"{}\", not \"{}\"", fileName, stem, name,
                       art.displayName);
  }
  return fmt::format("{}: \"{}\" is not a stem of the level catalogue", fileName, stem);
}

// -----------------------------------------------------------------------------------------------
// Converting

int LevelArtLeftPadding(const LevelArt& art) { return std::max(0, kLevelArtMaxColumns - art.Width()) / 2; }

std::string LevelArtToMapJson(const LevelArt& art) {
  // Written by hand rather than through a JSON library: every string is "#" and hex digits, so
  // nothing needs escaping, and the one-row-per-line form is what a reviewer wants to diff.
  const int left = LevelArtLeftPadding(art);
  std::string json = "{\"rows\":[\n";
  for (std::size_t r = 0; r < art.rows.size(); ++r) {
    json += "{\"pixels\":[";
    const std::string& row = art.rows[r];
    // Every row spans the grid, so the empty cells beside a narrow picture are empty cells of
    // the map on both sides alike (a gem may land in either margin).
    for (int c = 0; c < kLevelArtMaxColumns; ++c) {
      // Shifts the map column back by the padding. A picture 12 wide has left = 3 / 2 = 1, so map
      // columns 1 to 12 show it; column 0 gives -1, and columns 13 and 14 lie past the row's end,
      // so all three are written as empty cells.
      const int column = c - left;
      const char key =
          column >= 0 && column < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(column)] : kEmptyCell;
      if (c > 0) json += ',';
      json += '"';
      // The fallback to an empty pixel matters only for a record built without the parser, whose
      // rows may use a key the palette lacks.
      json += key == kEmptyCell ? std::string(kEmptyPixel) : art.ColourOf(key).value_or(kEmptyPixel);
      json += '"';
    }
    // The comma is left off after the last row, as JSON allows no trailing one.
    json += r + 1 < art.rows.size() ? "]},\n" : "]}\n";
  }
  json += "]}\n";
  return json;
}

// Paints only the coloured cells, so the transparency of the rest depends on a new RgbaImage
// starting out with all its bytes zero.
RgbaImage LevelArtThumbnail(const LevelArt& art) {
  RgbaImage image(art.Width() * kThumbnailCellPixels, art.Height() * kThumbnailCellPixels);
  for (int r = 0; r < art.Height(); ++r) {
    const std::string& row = art.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      const std::optional<std::string> colour = art.ColourOf(row[static_cast<std::size_t>(c)]);
      if (!colour) continue;
      const auto [red, green, blue] = ChannelsOf(*colour);
      // Cell (r, c) covers 16 pixels each way from (c * 16, r * 16): column 2 fills x from 32 to
      // 47.
      for (int y = r * kThumbnailCellPixels; y < (r + 1) * kThumbnailCellPixels; ++y) {
        for (int x = c * kThumbnailCellPixels; x < (c + 1) * kThumbnailCellPixels; ++x) {
          std::uint8_t* pixel = image.At(x, y);
          pixel[0] = red;
          pixel[1] = green;
          pixel[2] = blue;
          pixel[3] = 255;
        }
      }
    }
  }
  return image;
}
