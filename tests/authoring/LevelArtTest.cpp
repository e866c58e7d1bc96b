/*
 * Parses small text pictures and checks what comes out of them: the art itself, its JSON map and
 * its RGBA thumbnail. Input that should parse goes through MustParse, while refusals are read
 * straight from the error of ParseLevelArt. The last two tests run the same conversion over the
 * asset folders and compare it with the files stored there. The tests share no changing state, but
 * several lean on kSmall, so editing that text moves the expected rows, cell count, padding and
 * probed pixels together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "authoring/LevelArt.h"
#include "authoring/RgbaImage.h"

namespace fs = std::filesystem;

namespace {

/// A small picture with every feature of the format: comments, an entry without one, a row with
/// its trailing '.' left out, a row that keeps them, and an all-empty row written as a blank line.
const char* const kSmall =
    "# Duck\n"
    "palette:\n"
    "Y #FFD93B   yellow body\n"
    "K #1A1A1A\n"
    "grid:\n"
    ".YY\n"
    "YKY.\n"
    "\n"
    "Y..Y\n";

// Binary mode keeps line ends as they are on disk, which the byte-for-byte map comparison needs. A
// file that cannot be opened reads as an empty string, so a missing map shows up as a mismatch and
// not as an exception.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses EXPECT because a gtest ASSERT cannot return from a function with a result. When parsing
// fails, the parser's message is recorded and a blank LevelArt is returned, so the caller runs on
// without touching an empty optional.
LevelArt MustParse(const std::string& text) {
  LevelArtParse parsed = ParseLevelArt(text, "duck.txt");
  EXPECT_TRUE(parsed.art.has_value()) << parsed.error;
  return parsed.art.value_or(LevelArt{});
}

// -----------------------------------------------------------------------------------------------
// Reading

TEST(LevelArtTest, ReadsNamePaletteAndRowsAsWritten) {
  const LevelArt art = MustParse(kSmall);

  EXPECT_EQ(art.displayName, "Duck");
  ASSERT_EQ(art.palette.size(), 2u);
  EXPECT_EQ(art.palette[0], (LevelArt::PaletteEntry{'Y', "#FFD93B", "yellow body"}));
  EXPECT_EQ(art.palette[1], (LevelArt::PaletteEntry{'K', "#1A1A1A", ""}));
  // Rows keep the length they were written with: the first stays three cells long and the blank
  // line stays an empty string. Padding to full width is left to the conversions.
  EXPECT_EQ(art.rows, (std::vector<std::string>{".YY", "YKY.", "", "Y..Y"}));
  // The width is that of the longest row, here the four cells of "YKY." and "Y..Y", not that of
  // the first row.
  EXPECT_EQ(art.Width(), 4);
  EXPECT_EQ(art.Height(), 4);
  // Counted row by row, dots left out: 2 + 3 + 0 + 2 = 7.
  EXPECT_EQ(art.ColouredCells(), 7);
}

TEST(LevelArtTest, WindowsLineEndsReadTheSameAsUnixOnes) {
  std::string crlf;
  // Turns each "\n" of kSmall into "\r\n". A '\r' left behind by the parser would end up in the
  // name, the comments or the rows and make the two results differ.
  for (const char c : std::string(kSmall)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(MustParse(crlf), MustParse(kSmall));
}

TEST(LevelArtTest, TheLargestPictureIsAccepted) {
  std::string text = "# Big\npalette:\nR #FF0000\ngrid:\n";
  // Fills the grid right up to both limits. The refusals of 16 columns and 26 rows further down
  // test the first sizes beyond them.
  for (int row = 0; row < kLevelArtMaxRows; ++row) text += std::string(kLevelArtMaxColumns, 'R') + "\n";
  EXPECT_EQ(MustParse(text).ColouredCells(), kLevelArtMaxColumns * kLevelArtMaxRows);
}

// One refused source. The label is printed when a check fails, which is the quickest way to find
// the case in the table.
struct BadSource {
  const char* fault;
  std::string text;
  const char* message;  ///< the whole message, or its start when it quotes the input
};

std::string WithPalette(const std::string& palette, const std::string& grid = "R\n") {
  return "# Bad\npalette:\n" + palette + "grid:\n" + grid;
}

std::string ManyRows(int rows) {
  std::string grid;
  for (int row = 0; row < rows; ++row) grid += "R\n";
  return grid;
}

std::string ManyEntries(int entries) {
  std::string palette;
  for (int entry = 0; entry < entries; ++entry)
    palette += std::string(1, static_cast<char>('A' + entry)) + " #112233\n";
  return palette;
}

TEST(LevelArtTest, EveryMalformedSourceIsRefusedWithItsFileAndLine) {
  const BadSource cases[] = {
      {"empty file", "", "bad.txt: the file is empty"},
      {"no name marker", "Duck\npalette:\n", "bad.txt:1: the first line must be \"# \" and the display name"},
      {"marker without a name", "# \npalette:\n", "bad.txt:1: the first line must be"},
      {"no palette line", "# Duck\nY #FFD93B\n", "bad.txt:2: the second line must be \"palette:\""},
      {"no grid line", "# Duck\npalette:\nR #FF0000\n", "bad.txt: there is no \"grid:\" line after the palette"},
      {"empty palette", "# Duck\npalette:\ngrid:\nR\n", "bad.txt:3: the palette has no entry before \"grid:\""},
      {"blank palette line", WithPalette("R #FF0000\n\n"), "bad.txt:4: a blank line inside the palette"},
      {"dot as a key", WithPalette(". #FF0000\n"), "bad.txt:3: '.' cannot be a palette key"},
      {"space as a key", WithPalette("  #FF0000\n"), "bad.txt:3: a palette entry starts with its key"},
      {"non-ASCII key", WithPalette("\xC3\xA9 #FF0000\n"), "bad.txt:3: a palette entry starts with its key"},
      {"two-letter key", WithPalette("RR #FF0000\n"), "bad.txt:3: the key 'R' must be a single character"},
      {"key without colour", WithPalette("R\n"), "bad.txt:3: the key 'R' has no colour"},
      {"lower-case hex", WithPalette("R #ff0000\n"), "bad.txt:3: the colour of 'R' must be #RRGGBB"},
      {"short colour", WithPalette("R #F00\n"), "bad.txt:3: the colour of 'R' must be #RRGGBB"},
      {"colour name", WithPalette("R red\n"), "bad.txt:3: the colour of 'R' must be #RRGGBB"},
      {"colour glued to comment", WithPalette("R #FF0000red\n"), "bad.txt:3: the colour of 'R' must be #RRGGBB"},
      {"key defined twice", WithPalette("R #FF0000\nG #00FF00\nR #FF0000\n"),
       "bad.txt:5: the key 'R' is already defined on line 3"},
      {"seventeen entries", WithPalette(ManyEntries(17), "A\n"), "bad.txt:19: more than 16 palette entries"},
      {"unknown key", WithPalette("R #FF0000\n", "R\nR.G\n"), "bad.txt:6: column 3: 'G' is neither"},
      {"tab in the grid", WithPalette("R #FF0000\n", "R\tR\n"), "bad.txt:5: column 2: a tab is neither"},
      {"trailing space", WithPalette("R #FF0000\n", "RR \n"), "bad.txt:5: column 3: a space is neither"},
      {"row too wide", WithPalette("R #FF0000\n", std::string(16, 'R') + "\n"),
       "bad.txt:5: the row is 16 cells wide; at most 15"},
      {"too many rows", WithPalette("R #FF0000\n", ManyRows(26)), "bad.txt:30: the grid has more than 25 rows"},
      {"no rows", WithPalette("R #FF0000\n", ""), "bad.txt: the grid has no rows"},
      {"only empty cells", WithPalette("R #FF0000\n", "...\n"), "bad.txt:4: the grid has no coloured cell"},
      {"empty top row", WithPalette("R #FF0000\n", "..\nRR\n"), "bad.txt:5: the top row is empty"},
      {"blank last line", WithPalette("R #FF0000\n", "RR\n\n"), "bad.txt:6: the bottom row is empty"},
      {"empty left column", WithPalette("R #FF0000\n", ".R\n.R\n"), "bad.txt:4: the leftmost column is empty"},
      {"trailing dots past the picture", WithPalette("R #FF0000\n", "RR.\nR\n"),
       "bad.txt:4: the rightmost column (3) is empty"},
  };
  for (const BadSource& bad : cases) {
    const LevelArtParse parsed = ParseLevelArt(bad.text, "bad.txt");
    // EXPECT lets the remaining cases run after a failure, so one run lists every case that went
    // wrong.
    EXPECT_FALSE(parsed.art.has_value()) << bad.fault;
    EXPECT_TRUE(parsed.error.starts_with(bad.message)) << bad.fault << ": got \"" << parsed.error << "\"";
  }
}

TEST(LevelArtTest, ASourceMustCarryTheCatalogueNameOfItsStem) {
  LevelArt art = MustParse(kSmall);
  EXPECT_EQ(CatalogueMismatch(art, "duck", "duck.txt"), std::nullopt);

  // The name belonging to a stem is not just the stem with a capital: "monster_3" goes with
  // "Monster #3".
  art.displayName = "Monster #3";
  EXPECT_EQ(CatalogueMismatch(art, "monster_3", "monster_3.txt"), std::nullopt);
  // The art still carries "Monster #3", so checking it against "duck" must name both the expected
  // and the found name, on the line that holds the name.
  EXPECT_EQ(CatalogueMismatch(art, "duck", "duck.txt"),
            "duck.txt:1: the display name for \"duck\" is \"Duck\", not \"Monster #3\"");
  // An unknown stem is a fault of the file's name and not of its text, hence a message without a
  // line number.
  EXPECT_EQ(CatalogueMismatch(art, "monster_0", "monster_0.txt"),
            "monster_0.txt: \"monster_0\" is not a stem of the level catalogue");
}

// -----------------------------------------------------------------------------------------------
// Converting

TEST(LevelArtTest, TheMapWritesEveryRowAcrossTheFieldWithThePictureCentred) {
  // Four columns wide: five empty columns on the left and six on the right; the short first row
  // and the blank row are written out in full too.
  const std::string y = "#FFD93B";
  const std::string k = "#1A1A1A";
  // The text the map holds for an empty cell, in place of a colour.
  const std::string e = "#######";
  // Builds the expected line for one row: five empty cells, the picture, then empty cells up to
  // the full width. Passing fewer than four cells works too, because resize fills whatever is
  // left.
  const auto row = [&](const std::vector<std::string>& picture) {
    std::vector<std::string> cells(5, e);
    cells.insert(cells.end(), picture.begin(), picture.end());
    cells.resize(kLevelArtMaxColumns, e);
    std::string text = "{\"pixels\":[";
    for (std::size_t c = 0; c < cells.size(); ++c) text += (c > 0 ? ",\"" : "\"") + cells[c] + "\"";
    return text + "]}";
  };
  // Compared as text, so commas, line breaks and the final newline are part of the expectation,
  // not just the cell values.
  EXPECT_EQ(LevelArtToMapJson(MustParse(kSmall)), "{\"rows\":[\n" + row({e, y, y}) + ",\n" + row({y, k, y, e}) + ",\n" +
                                                      row({}) + ",\n" + row({y, e, e, y}) + "\n]}\n");
}

TEST(LevelArtTest, ANarrowPictureGetsHalfTheSpareColumnsOnTheLeftAndAnOddOneGoesRight) {
  struct Case {
    int width;
    int left;
  };
  // The left padding is half the spare columns, rounded down. Width 14 leaves 1 spare and pads 0
  // on the left; width 4 leaves 11 and pads 5, with 6 on the right.
  const Case cases[] = {{15, 0}, {14, 0}, {13, 1}, {9, 3}, {4, 5}, {1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    const LevelArt art = MustParse("# Bar\npalette:\nR #FF0000\ngrid:\n" + std::string(c.width, 'R') + "\n");
    EXPECT_EQ(LevelArtLeftPadding(art), c.left);

    // Reads the cells back through a JSON parser, so this test depends on where the colours land
    // and not on the layout of the text.
    const std::vector<std::string> cells =
        nlohmann::json::parse(LevelArtToMapJson(art)).at("rows").at(0).at("pixels").get<std::vector<std::string>>();
    std::vector<std::string> expected(kLevelArtMaxColumns, "#######");
    std::fill_n(expected.begin() + c.left, c.width, "#FF0000");
    EXPECT_EQ(cells, expected);
  }
}

TEST(LevelArtTest, TheThumbnailPaintsEachCellAsAnOpaqueSquareAndLeavesTheRestClear) {
  const RgbaImage image = LevelArtThumbnail(MustParse(kSmall));
  // The probes below compute pixel positions from this size, so a wrong size must end the test
  // before they read outside the image.
  ASSERT_EQ(image.width, 4 * kThumbnailCellPixels);
  ASSERT_EQ(image.height, 4 * kThumbnailCellPixels);

  // Returns the RGBA values of one pixel, given its cell and its offset within that cell. Offset
  // 15 stays inside the cell as long as kThumbnailCellPixels is at least 16.
  const auto cell = [&](int column, int row, int dx, int dy) {
    const std::uint8_t* p = image.At(column * kThumbnailCellPixels + dx, row * kThumbnailCellPixels + dy);
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  const std::vector<int> yellow{0xFF, 0xD9, 0x3B, 255};
  const std::vector<int> clear{0, 0, 0, 0};
  EXPECT_EQ(cell(1, 0, 0, 0), yellow);
  EXPECT_EQ(cell(1, 0, 15, 15), yellow);
  EXPECT_EQ(cell(1, 1, 7, 7), (std::vector<int>{0x1A, 0x1A, 0x1A, 255}));
  EXPECT_EQ(cell(0, 0, 15, 15), clear) << "an empty cell";
  EXPECT_EQ(cell(3, 0, 0, 0), clear) << "past the end of a short row";
  EXPECT_EQ(cell(2, 2, 3, 3), clear) << "a blank row";
  EXPECT_EQ(cell(3, 3, 15, 15), yellow) << "the bottom right corner";
}

// -----------------------------------------------------------------------------------------------
// The shipped maps and thumbnails are the converter's output for the sources as they stand now

struct ShippedAssets : ::testing::Test {
  // Must stay the first of these members: the folders below are built from it, and members are
  // initialised in the order they are declared.
  const fs::path assets{PELLOQUAY_SOURCE_ASSETS};
  const fs::path sources = assets / "art/levels";
  const fs::path maps = assets / "LevelMaps";
  const fs::path thumbnails = assets / "Levels";

  // Lists the files of one extension, given with its dot, in no particular order. A folder that
  // does not exist gives an empty list, where directory_iterator would throw.
  std::vector<fs::path> Files(const fs::path& folder, const std::string& extension) const {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
      if (file.path().extension() == extension) files.push_back(file.path());
    }
    return files;
  }
};

TEST_F(ShippedAssets, EachSourceMatchesItsMapAndThumbnail) {
  for (const fs::path& source : Files(sources, ".txt")) {
    SCOPED_TRACE(source.filename().string());
    // The stem ties the three files together: "duck.txt" belongs to "duck.json" and
    // "duck_generated.png".
    const std::string stem = source.stem().string();
    const LevelArtParse parsed = ParseLevelArt(ReadText(source), source.filename().string());
    // The art is dereferenced below, so a source that fails to parse ends the test here with the
    // parser's message.
    ASSERT_TRUE(parsed.art) << parsed.error;
    EXPECT_EQ(CatalogueMismatch(*parsed.art, stem, source.filename().string()), std::nullopt);

    EXPECT_EQ(ReadText(maps / (stem + ".json")), LevelArtToMapJson(*parsed.art))
        << "the map is not the tool's output for this source: run build/level_art from the repository root";

    std::string error;
    const std::optional<RgbaImage> thumbnail = ReadImageFile(thumbnails / (stem + "_generated.png"), error);
    ASSERT_TRUE(thumbnail) << error;
    // Compares decoded pixels, unlike the map above, which must match byte for byte.
    EXPECT_TRUE(*thumbnail == LevelArtThumbnail(*parsed.art))
        << "the thumbnail is not the tool's output for this source: run build/level_art from the repository root";
  }
}

// Covers the other direction: the test above starts from the sources and would not notice a map
// left behind after its source was renamed or deleted.
TEST_F(ShippedAssets, EveryMapHasASource) {
  for (const fs::path& map : Files(maps, ".json")) {
    EXPECT_TRUE(fs::is_regular_file(sources / (map.stem().string() + ".txt")))
        << map.filename() << " has no source in assets/art/levels, so nothing can regenerate it";
  }
}

}  // namespace
