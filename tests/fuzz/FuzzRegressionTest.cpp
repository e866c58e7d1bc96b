// The fuzz targets' entry functions, run by the normal suite: on the cases that matter by hand,
// and on every input a fuzzer found at fault, kept under tests/fuzz_regressions/<target>/.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameScene.h"
#include "app/SimulatedPlatform.h"
#include "inputs/CatalogueInput.h"
#include "inputs/CommandLineInput.h"
#include "inputs/LevelArtInput.h"
#include "inputs/LevelMapInput.h"
#include "inputs/SaveFileInput.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps each byte as stored, NULs and line ends included. A file that cannot be opened
// reads as an empty string, with no error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Every input kept for the target, in name order.
std::vector<fs::path> KeptInputs(const std::string& target) {
  // The kept inputs are found from the source assets folder: its parent also holds `tests`, so the
  // working directory of the run does not matter.
  const fs::path folder = fs::path(PELLOQUAY_SOURCE_ASSETS).parent_path() / "tests" / "fuzz_regressions" / target;
  std::vector<fs::path> files;
  // A target without a folder gives an empty list instead of an exception from the directory
  // iterator; the callers then skip their test.
  if (fs::is_directory(folder)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // The directory iterator promises no order, so sorting makes the runs and their failure output
  // repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

bool AnySays(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(),
                     [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Both maps are one row of two cells. Here neither cell gives a block; in the next map the second
// cell is a colour and gives one.
constexpr const char* kBlankMap = R"({"rows":[{"pixels":["#######","#######"]}]})";
constexpr const char* kOneBlockMap = R"({"rows":[{"pixels":["#######","#FF0000"]}]})";

// -----------------------------------------------------------------------------------------------
// The catalogue: several replaced pictures played in a row

class CatalogueFuzzTest : public ::testing::Test {
 protected:
  CatalogueHarness harness;
};

TEST_F(CatalogueFuzzTest, TenBlankMapsInARowLeaveAnEmptyFieldThatSaysSoAndPaysNothing) {
  // Fills each slot the harness offers with the same blank map, so no picture with a block is left
  // to fall back on. The views point at a string literal, which outlives them.
  const std::vector<std::string_view> maps(CatalogueHarness::kMaxMaps, kBlankMap);
  const CatalogueOutcome outcome = harness.PlayMaps(maps);

  EXPECT_EQ(outcome.blocks, 0);
  EXPECT_EQ(outcome.money, 0) << "no block was broken: no money may come from nowhere";
  EXPECT_GE(outcome.level, 10) << "every blank picture was passed over";
  EXPECT_TRUE(AnySays(outcome.warnings, "has a block to place")) << "the empty field is explained in the log";
}

// The nine bad entries cover three kinds: four blank maps, one map with no rows, and four that
// cannot be read (plain text, an empty file, a number for a pixel, and bytes that are not text).
TEST_F(CatalogueFuzzTest, BlankAndUnreadableMapsArePassedOverAndTheNextRealPictureIsPlayed) {
  // Nine bad pictures, then one block: the game reaches it and earns from it.
  std::vector<std::string_view> maps{kBlankMap,        "not json", "",
                                     R"({"rows":[]})", kBlankMap,  R"({"rows":[{"pixels":[7]}]})",
                                     kBlankMap,        "\xff\xfe", kBlankMap};
  maps.push_back(kOneBlockMap);
  const CatalogueOutcome outcome = harness.PlayMaps(maps);

  EXPECT_GT(outcome.levelsCompleted, 0);
  EXPECT_GT(outcome.money, 0);
  EXPECT_EQ(outcome.money, outcome.totalEarned) << "nothing was bought: all the money was earned";
  EXPECT_TRUE(AnySays(outcome.warnings, "is malformed")) << "an unreadable map is named in the log";
  EXPECT_FALSE(AnySays(outcome.warnings, "has a block to place")) << "some picture always had a block";
}

TEST_F(CatalogueFuzzTest, EveryKeptInputPlaysThrough) {
  const std::vector<fs::path> inputs = KeptInputs("catalogue");
  // Without inputs the loop would pass having checked nothing, so the test reports itself as
  // skipped instead.
  if (inputs.empty()) GTEST_SKIP() << "no kept catalogue input";
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const CatalogueOutcome outcome = harness.Play(ReadBytes(input));
    // The kept bytes can describe any maps, so only rules that hold for every input are checked,
    // not exact results.
    EXPECT_GE(outcome.level, 1);
    EXPECT_EQ(outcome.money, outcome.totalEarned);
  }
}

// -----------------------------------------------------------------------------------------------
// The level-map reader

struct MapCase {
  // Becomes the end of the test's name, so it must be unique in the list and made of letters and
  // digits.
  const char* name;
  // A std::string and not a C string, because a case may hold a NUL byte in its middle.
  std::string text;
  bool readable;
  std::size_t rows;
  // The widest row after the map is cut to the grid, not as written: a row of 40 pixels is
  // expected to give 15.
  std::size_t widest;
  const char* warning;  ///< what the log must say, or "" for nothing at all
};

class LevelMapFuzzTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(LevelMapFuzzTest, ReadsOrRefusesWithOneClearLine) {
  const MapCase& c = GetParam();
  LevelMapHarness harness;
  // Capture has to begin before the read, or the lines the checks below look for would not be in
  // it.
  harness.log().StartCapture();
  const LevelMapOutcome outcome = harness.Read(c.text);

  EXPECT_EQ(outcome.readable, c.readable);
  EXPECT_EQ(outcome.rows, c.rows);
  EXPECT_EQ(outcome.widestRow, c.widest);
  // An empty warning is a strict expectation: the log must not mention the file at all.
  if (*c.warning == '\0') {
    EXPECT_FALSE(harness.log().Contains("fuzzed.json"));
  } else {
    EXPECT_TRUE(harness.log().Contains(c.warning)) << "the log says: " << c.warning;
    EXPECT_TRUE(harness.log().Contains("fuzzed.json")) << "the log names the file";
  }
}

// Builds one row object with the given number of red pixels. The comma goes before each pixel but
// the first, so RowOf(2) gives {"pixels":["#FF0000","#FF0000"]} and RowOf(0) an empty, still valid
// list.
std::string RowOf(int pixels) {
  std::string row = R"({"pixels":[)";
  for (int i = 0; i < pixels; ++i) row += std::string(i > 0 ? "," : "") + "\"#FF0000\"";
  return row + "]}";
}

// NulInside passes its length because a string built from the bare literal would end at the NUL:
// 11 characters of valid JSON, the NUL and one more make 13. In NotAColour the NUL is a JSON
// escape inside a raw string, so the file itself holds no NUL byte and stays readable, with a
// warning about its two colours.
INSTANTIATE_TEST_SUITE_P(
    Maps, LevelMapFuzzTest,
    ::testing::Values(MapCase{"OneBlock", kOneBlockMap, true, 1, 2, ""},
                      MapCase{"NoRows", R"({"rows":[]})", true, 0, 0, ""},
                      MapCase{"EmptyFile", "", false, 0, 0, "missing, empty"},
                      MapCase{"NotJson", "{\"rows\":[", false, 0, 0, "malformed"},
                      MapCase{"WrongType", R"({"rows":[{"pixels":[1]}]})", false, 0, 0, "malformed"},
                      // From a fault: the parser stopped at the NUL and played the text before it as the whole map.
                      MapCase{"NulInside", std::string("{\"rows\":[]}\0x", 13), false, 0, 0, "NUL byte"},
                      MapCase{"TooWide", "{\"rows\":[" + RowOf(40) + "]}", true, 1, 15, "only its top-left part"},
                      MapCase{"NotAColour", R"({"rows":[{"pixels":["#GG0000","\u0000"]}]})", true, 1, 2,
                              "not HTML colours"}),
    [](const ::testing::TestParamInfo<MapCase>& param) { return std::string(param.param.name); });

// One harness reads all the inputs in turn, and each result is compared with the grid size that
// the outcome itself reports. Refused inputs pass through the same two checks as read ones.
TEST(LevelMapKeptInputs, EveryKeptInputIsReadOrRefusedWithinTheGrid) {
  const std::vector<fs::path> inputs = KeptInputs("level_map");
  if (inputs.empty()) GTEST_SKIP() << "no kept level map input";
  LevelMapHarness harness;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const LevelMapOutcome outcome = harness.Read(ReadBytes(input));
    EXPECT_LE(outcome.rows, static_cast<std::size_t>(outcome.gridRows));
    EXPECT_LE(outcome.widestRow, static_cast<std::size_t>(outcome.gridColumns));
  }
}

// -----------------------------------------------------------------------------------------------
// The save file

/// The bytes of a save written by a game that played a minute on a file store.
std::string PlayedSave() {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("pelloquay-fuzz-test-save-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run may exist; its save must not be
  // loaded here.
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    // This block's end matters: the scene goes first, then the store, then the platform, in
    // reverse order of declaration. The file is read only after that, when the store has been
    // closed.
    SimulatedPlatform simulated{3};
    const auto store =
        platform::SaveStore::Open(folder / "save.db", simulated.log, [] { return SimulatedPlatform::kStartTime; });
    // A plain pointer that owns nothing, so the store has to outlive the scene that uses it
    // through the platform.
    simulated.platform.saveStore = store.get();
    platform::Scene scene(simulated.platform, platform::Screen{1125, 2436});
    BuildGameScene(scene);
    scene.RunFor(60.0);
    scene.Quit();
  }
  std::string bytes = ReadBytes(folder / "save.db");
  fs::remove_all(folder);
  return bytes;
}

class SaveFileFuzzTest : public ::testing::Test {
 protected:
  // Made before any harness: the game's singletons follow the last scene built.
  static void SetUpTestSuite() { played = PlayedSave(); }
  // Made once for the suite and shared by its tests, which copy it before damaging it.
  static inline std::string played;
  SaveFileHarness harness;
};

TEST_F(SaveFileFuzzTest, AWholeSaveLoadsAndIsWrittenBackWhole) {
  const SaveFileOutcome outcome = harness.Load(played);
  EXPECT_TRUE(outcome.savesToFile);
  EXPECT_FALSE(outcome.movedAside);
  EXPECT_TRUE(outcome.heldAGame);
  EXPECT_EQ(outcome.damagedReads, 0);
  EXPECT_GT(outcome.money, 0) << "a minute of play earned something";
  EXPECT_TRUE(outcome.reopensWhole);
  // Needed beside the next check: two empty games would also compare equal.
  EXPECT_FALSE(outcome.savedGame.empty());
  EXPECT_EQ(outcome.reloadedGame, outcome.savedGame);
  EXPECT_FALSE(outcome.reloadRepaired);
}

TEST_F(SaveFileFuzzTest, DamagedFilesAreMovedAsideWholeAndANewGameIsSaved) {
  std::string cutShort = played;
  // Half the length stands for a write that was cut off: the beginning is intact and the rest is
  // missing.
  cutShort.resize(cutShort.size() / 2);
  std::string flipped = played;
  // Inverts the bytes at 100, 1097, 2094 and so on, leaving the first 100 as written. Inverting
  // all eight bits changes a byte whatever its value, so each chosen place really is damaged.
  for (std::size_t at = 100; at < flipped.size(); at += 997) flipped[at] = static_cast<char>(~flipped[at]);
  for (const std::string& damaged : {std::string("not a database at all"), cutShort, flipped}) {
    const SaveFileOutcome outcome = harness.Load(damaged);
    EXPECT_TRUE(outcome.originalKept) << "the player's file is kept whole";
    EXPECT_TRUE(outcome.reopensWhole);
    EXPECT_EQ(outcome.reloadedGame, outcome.savedGame);
    EXPECT_GE(outcome.level, 1);
  }
}

// A kept input may be repairable or beyond use, so neither a move aside nor a loaded game is
// demanded. What must hold in both cases is that the original survives and that the game saved
// afterwards reads back equal, without repair.
TEST_F(SaveFileFuzzTest, EveryKeptInputKeepsThePlayersFileAndSavesWhole) {
  const std::vector<fs::path> inputs = KeptInputs("save_file");
  if (inputs.empty()) GTEST_SKIP() << "no kept save input";
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const SaveFileOutcome outcome = harness.Load(ReadBytes(input));
    EXPECT_TRUE(outcome.originalKept);
    EXPECT_TRUE(outcome.reopensWhole);
    EXPECT_EQ(outcome.reloadedGame, outcome.savedGame);
    EXPECT_FALSE(outcome.reloadRepaired);
    EXPECT_GE(outcome.money, 0);
    EXPECT_GE(outcome.level, 1);
  }
}

// -----------------------------------------------------------------------------------------------
// The pixel-art converter and the command line

TEST(LevelArtFuzzTest, ASourceConvertsToTheSamePictureAndABrokenOneSaysWhere) {
  // The second grid row is shorter than the first on purpose: rows of unequal length must still
  // convert.
  const LevelArtOutcome good = ConvertLevelArt("# Duck\npalette:\nY #FFD93B\ngrid:\n.YY\nYY\n");
  EXPECT_TRUE(good.parsed) << good.error;
  EXPECT_TRUE(good.fitsCatalogue);
  EXPECT_TRUE(good.consistent) << good.why;

  // Q has no palette entry. It stands on the fifth line of the source, after the title, the
  // palette heading, its one colour and the grid heading, hence the 5 expected in the error.
  const LevelArtOutcome broken = ConvertLevelArt("# Duck\npalette:\nY #FFD93B\ngrid:\n.YQ\n");
  EXPECT_FALSE(broken.parsed);
  EXPECT_NE(broken.error.find("fuzzed.txt:5"), std::string::npos) << broken.error;
}

TEST(LevelArtFuzzTest, EveryKeptInputIsConvertedConsistentlyOrRefusedWithAReason) {
  const std::vector<fs::path> inputs = KeptInputs("level_art");
  if (inputs.empty()) GTEST_SKIP() << "no kept level art input";
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const LevelArtOutcome outcome = ConvertLevelArt(ReadBytes(input));
    // An input may be refused, but not silently: a failed parse must carry a reason.
    EXPECT_TRUE(outcome.parsed || !outcome.error.empty());
    EXPECT_TRUE(outcome.consistent) << outcome.why;
  }
}

TEST(CommandLineFuzzTest, ArgumentsSplitAtNulAreParsedOrRefused) {
  using namespace std::string_literals;
  // The `s` suffix keeps the NULs, which a plain C string would end at. The literal is split
  // before each digit because "\05" would be read as one octal escape, not as a NUL and a 5. The
  // bytes give five arguments: --headless, --seconds, 5, --seed and 9.
  const CommandLineOutcome run = ParseArgumentBytes(
      "--headless\0--seconds\0"s
      "5\0--seed\0"s
      "9"s);
  // Fatal on failure, since the options below mean something only when parsing did not ask the
  // program to stop.
  ASSERT_FALSE(run.parsed.exitCode);
  EXPECT_TRUE(run.parsed.options.headless);
  EXPECT_EQ(run.parsed.options.seconds, 5.0);
  EXPECT_EQ(run.parsed.options.seed, 9u);
  EXPECT_FALSE(run.brokenRule);

  // In order: a number of seconds that is not finite, a negative seed, two options that exclude
  // each other, empty arguments, and a second pair that cannot be combined. Stopping is not
  // enough: the exit code must also differ from zero, which would report success.
  for (const std::string& refused : {"--seconds\0nan"s, "--seed\0-1"s, "--quiet\0--verbose"s, "\0"s,
                                     "--away\0"s
                                     "1\0--start-time\0"s
                                     "2"s}) {
    // Keeps the refusals out of the test output. GoogleTest allows one stderr capture at a time,
    // so each pass must end its own before the next begins.
    testing::internal::CaptureStderr();
    const CommandLineOutcome outcome = ParseArgumentBytes(refused);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(outcome.parsed.exitCode.has_value()) << refused;
    EXPECT_NE(outcome.parsed.exitCode.value_or(0), 0) << refused;
  }
}

TEST(CommandLineFuzzTest, EveryKeptInputStopsWithACodeOrKeepsTheRules) {
  const std::vector<fs::path> inputs = KeptInputs("command_line");
  if (inputs.empty()) GTEST_SKIP() << "no kept command line input";
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    // Unlike the refusals above, these inputs may stop with any code, zero included, so both
    // output streams are captured.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const CommandLineOutcome outcome = ParseArgumentBytes(ReadBytes(input));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(outcome.brokenRule) << outcome.brokenRule.value_or("");
  }
}

}  // namespace
