/*
 * Exercises Log through its three sinks: the terminal on stderr, the in-memory capture and the
 * file. The tests check which lines reach which sink, that formatting is skipped when no sink
 * wants the line, and that the file is appended to, rotated, and given up with a single notice
 * when it stops taking writes. The last test writes from several threads at once. Most use the
 * fixture's silenced log; those that vary the terminal setting build a fresh Log for each case.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "support/FileSizeLimit.h"

/// An argument that counts how often it is formatted: a line nobody takes must format nothing.
struct CountedArgument {
  // Points at a counter in the test, so the formatter can raise it through a const argument.
  int* formats;
};

template <>
struct fmt::formatter<CountedArgument> : fmt::formatter<int> {
  // Prints the count after raising it, so the text itself shows the order: the first formatting
  // writes 1, the second 2. Parsing the braces is inherited from the int formatter.
  auto format(const CountedArgument& argument, fmt::format_context& context) const {
    return fmt::formatter<int>::format(++*argument.formats, context);
  }
};

namespace platform {
namespace {

namespace fs = std::filesystem;

/// A log that keeps its lines out of the test output, and a scratch folder for log files.
class LogTest : public ::testing::Test {
 protected:
  // The process id and the test name keep tests that run at the same time out of each other's
  // folder. Anything left under that name is removed first, because a log file found there would
  // be appended to.
  void SetUp() override {
    log.SetEchoToStderr(false);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / ("pelloquay-log-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty
  // string.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Log log;
  fs::path folder;
};

TEST_F(LogTest, CapturesLinesAndWarningsFromStartCaptureOn) {
  log.Line("before the capture");
  log.StartCapture();
  log.Line("Level 3 loaded");
  log.Warning("Ad failed to laod");

  const std::vector<Log::Entry> captured = log.Captured();
  ASSERT_EQ(captured.size(), 2u);
  EXPECT_FALSE(captured[0].warning);
  // An entry keeps its text without the prefix and marks a warning by its flag, whereas Contains
  // searches the line with "Warning: " in front.
  EXPECT_EQ(captured[0].text, "Level 3 loaded");
  EXPECT_TRUE(captured[1].warning);
  EXPECT_EQ(captured[1].text, "Ad failed to laod");

  EXPECT_TRUE(log.Contains("Level 3"));
  EXPECT_TRUE(log.Contains("Warning: Ad failed"));
  EXPECT_FALSE(log.Contains("Warning: Level 3"));
  EXPECT_FALSE(log.Contains("before the capture"));

  // Starting again forgets what was captured.
  log.StartCapture();
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(LogTest, EchoesToStderrWithTheWarningPrefixUnlessSilenced) {
  log.SetEchoToStderr(true);
  ::testing::internal::CaptureStderr();
  log.Line("plain");
  log.Warning("careful");
  // Switched off while stderr is still being captured, so the missing "silenced" shows that the
  // setting takes effect at once.
  log.SetEchoToStderr(false);
  log.Line("silenced");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "plain\nWarning: careful\n");
}

TEST_F(LogTest, TheTerminalShowsTheChosenLinesAndTheFileEveryLine) {
  struct Case {
    Log::Terminal terminal;
    const char* shown;
  };
  const Case cases[] = {
      {Log::Terminal::Everything,
       "Missing index (x: 5 y: 16\nWarning: careful\nscreenshot: a.png\nWarning: cannot save\n"},
      {Log::Terminal::PlayerLines, "screenshot: a.png\nWarning: cannot save\n"},
      {Log::Terminal::Nothing, ""},
  };
  const std::string everything =
      "Missing index (x: 5 y: 16\nWarning: careful\nscreenshot: a.png\nWarning: cannot save\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const fs::path path = folder / "game.log";
    // Each case must start without the file, since OpenFile appends and the previous case's lines
    // would stay in it.
    fs::remove(path);
    Log routed;
    ASSERT_TRUE(routed.OpenFile(path.string()));
    routed.SetTerminal(c.terminal);
    routed.StartCapture();
    ::testing::internal::CaptureStderr();
    routed.Line("Missing index (x: 5 y: 16");
    routed.Warning("careful");
    routed.Tell("screenshot: a.png");
    routed.TellWarning("cannot save");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.shown);
    EXPECT_EQ(ReadFile(path), everything);
    ASSERT_EQ(routed.Captured().size(), 4u);
    // Entry 2 came from Tell, which marks a line as meant for the player; that level is what
    // PlayerLines lets through.
    EXPECT_EQ(routed.Captured()[2].level, Log::Level::Player);
    EXPECT_TRUE(routed.Contains("Warning: cannot save"));
  }
}

TEST_F(LogTest, AFormattedLineIsFormattedOnlyWhenASinkTakesIt) {
  struct Case {
    const char* name;
    Log::Terminal terminal;
    bool capture;
    bool file;
    // How often each single line is formatted. The test writes two lines with a counted argument
    // each, so the total must be twice this.
    int formats;
  };
  const Case cases[] = {
      {"nothing prints, captures or keeps a file", Log::Terminal::Nothing, false, false, 0},
      {"the terminal shows only the player's lines", Log::Terminal::PlayerLines, false, false, 0},
      {"the terminal shows every line", Log::Terminal::Everything, false, false, 1},
      {"a test captures", Log::Terminal::Nothing, true, false, 1},
      {"a file is open", Log::Terminal::Nothing, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log routed;
    routed.SetTerminal(c.terminal);
    if (c.capture) routed.StartCapture();
    const fs::path path = folder / "game.log";
    fs::remove(path);
    if (c.file) {
      ASSERT_TRUE(routed.OpenFile(path.string()));
    }
    int formats = 0;
    ::testing::internal::CaptureStderr();
    routed.Line("level {}: {} balls", 3, CountedArgument{&formats});
    routed.Warning("ball {} lost", CountedArgument{&formats});
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(formats, 2 * c.formats);
    // With no sink there is no output to compare.
    if (c.formats == 0) continue;
    // What is written reads as the unformatted calls would have written it.
    const std::string expected = "level 3: 1 balls\nWarning: ball 2 lost\n";
    if (c.terminal == Log::Terminal::Everything) {
      EXPECT_EQ(shown, expected);
    }
    if (c.file) {
      EXPECT_EQ(ReadFile(path), expected);
    }
    if (c.capture) {
      EXPECT_TRUE(routed.Contains("Warning: ball 2 lost"));
    }
  }
}

TEST_F(LogTest, TheFileIsRotatedSoItCannotGrowWithoutEnd) {
  const fs::path path = folder / "game.log";
  const fs::path previous = folder / "game.log.1";
  // Small enough to force several rotations: ten lines of 7 bytes and ninety of 8 make 790 bytes.
  constexpr std::uintmax_t kLimit = 100;
  ASSERT_TRUE(log.OpenFile(path.string(), kLimit));
  for (int i = 0; i < 100; ++i) {
    log.Line("line " + std::to_string(i));
    // Strictly below the limit after every line, so the rotation has to happen within the call
    // that would reach it. file_size throws if the file is missing, so a fresh one must be in
    // place by then too.
    ASSERT_LT(fs::file_size(path), kLimit) << "after line " << i;
  }
  // The newest lines are in the file, the ones before them in the previous one.
  EXPECT_NE(ReadFile(path).find("line 99\n"), std::string::npos);
  EXPECT_LT(fs::file_size(previous), kLimit + 16);
  EXPECT_EQ(ReadFile(previous).find("line 0\n"), std::string::npos) << "older rotations are dropped";

  // A file already past the limit when the game starts is moved aside first.
  { std::ofstream(path, std::ios::trunc) << std::string(kLimit, 'x') << '\n'; }
  ASSERT_TRUE(log.OpenFile(path.string(), kLimit));
  log.Line("a new run");
  EXPECT_EQ(ReadFile(path), "a new run\n");
  // The file moved aside replaces the previous one whole; nothing of the earlier rotation remains.
  EXPECT_EQ(ReadFile(previous), std::string(kLimit, 'x') + '\n');
}

TEST_F(LogTest, AppendsEveryLineToTheFile) {
  const fs::path path = folder / "game.log";
  { std::ofstream(path) << "from an earlier run\n"; }

  ASSERT_TRUE(log.OpenFile(path.string()));
  log.Line("one");
  log.Warning("two");
  // Flushed line by line: readable before the log is closed, as after a crash.
  EXPECT_EQ(ReadFile(path), "from an earlier run\none\nWarning: two\n");
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsReportedAndLoggingGoesOn) {
  log.StartCapture();
  // The parent folder does not exist, and OpenFile is expected to fail rather than create it.
  const std::string path = (folder / "missing-folder" / "game.log").string();
  EXPECT_FALSE(log.OpenFile(path));
  EXPECT_TRUE(log.Contains("Warning: Cannot open the log file " + path));

  log.Line("still logging");
  EXPECT_TRUE(log.Contains("still logging"));
}

// --log /dev/full dropped every line without a word.
TEST_F(LogTest, AFileThatCannotBeWrittenIsToldOnceWithItsReasonAndLoggingGoesOn) {
  const std::string notice =
      "Warning: Cannot write the log file /dev/full: No space left on device; logging to it is off\n";
  struct Case {
    Log::Terminal terminal;
    std::string shown;
  };
  const Case cases[] = {
      {Log::Terminal::Everything, "first\n" + notice + "second\n"},
      {Log::Terminal::PlayerLines, notice},
      {Log::Terminal::Nothing, ""},  // --quiet: nothing on the terminal, whatever happens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Log routed;
    routed.SetTerminal(c.terminal);
    routed.StartCapture();
    // On Linux /dev/full opens normally and fails each write for lack of space, so the trouble
    // shows only at the first line.
    ASSERT_TRUE(routed.OpenFile("/dev/full"));
    ::testing::internal::CaptureStderr();
    routed.Line("first");
    routed.Line("second");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.shown);

    const std::vector<Log::Entry> captured = routed.Captured();
    // The two lines with the notice between them: the line that failed to reach the file is still
    // captured, and the second line brings no second notice.
    ASSERT_EQ(captured.size(), 3u);
    EXPECT_TRUE(captured[1].warning);
    EXPECT_EQ(captured[1].level, Log::Level::Player);
    EXPECT_EQ(captured[2].text, "second");
  }
}

// A disk that fills up while the game runs: a file-size limit makes the writes fail part-way.
TEST_F(LogTest, AFileThatStopsTakingLinesKeepsThoseBeforeAndIsToldOnce) {
  const fs::path path = folder / "game.log";
  constexpr std::uint64_t kRoom = 200;
  // The body answers with a code instead of asserting: 1 if the file did not open, 2 if the notice
  // count is not one, 0 if all went well.
  const int outcome = RunWithFileSizeLimit(kRoom, [&] {
    log.StartCapture();
    if (!log.OpenFile(path.string())) return 1;
    for (int i = 0; i < 100; ++i) log.Line("line " + std::to_string(i));
    int notices = 0;
    for (const Log::Entry& entry : log.Captured()) {
      if (entry.text == "Cannot write the log file " + path.string() + ": File too large; logging to it is off") {
        ++notices;
      }
    }
    return notices == 1 ? 0 : 2;
  });
  EXPECT_EQ(outcome, 0);
  const std::string kept = ReadFile(path);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(kept.rfind("line 0\nline 1\n", 0), 0u) << kept;
  EXPECT_LE(kept.size(), kRoom);
}

TEST_F(LogTest, LinesFromManyThreadsArriveWhole) {
  const fs::path path = folder / "threads.log";
  ASSERT_TRUE(log.OpenFile(path.string()));
  log.StartCapture();

  constexpr int kThreads = 8;
  constexpr int kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, because the loop changes its own copy while the
    // threads run.
    threads.emplace_back([this, t] {
      for (int i = 0; i < kLines; ++i) {
        const std::string text = "thread " + std::to_string(t) + " line " + std::to_string(i);
        if (i % 2 == 0) {
          log.Line(text);
        } else {
          log.Warning(text);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::set<std::string> expected;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kLines; ++i) {
      expected.insert((i % 2 ? "Warning: " : "") + ("thread " + std::to_string(t) + " line " + std::to_string(i)));
    }
  }
  // Counted before the sets are compared, since a set would hide a line captured twice.
  ASSERT_EQ(log.Captured().size(), static_cast<std::size_t>(kThreads * kLines));
  std::set<std::string> captured;
  for (const Log::Entry& entry : log.Captured()) captured.insert((entry.warning ? "Warning: " : "") + entry.text);
  // Threads interleave in no fixed order, so sets are compared. Each text is unique by thread and
  // line number, and a torn or mixed line would appear as an unexpected member.
  EXPECT_EQ(captured, expected);

  std::set<std::string> inFile;
  std::istringstream lines(ReadFile(path));
  for (std::string line; std::getline(lines, line);) inFile.insert(line);
  EXPECT_EQ(inFile, expected);
}

}  // namespace
}  // namespace platform
