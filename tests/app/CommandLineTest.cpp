/*
 * Runs the command line parser on argument lists and checks the options, exit code and error text
 * it gives back. Each test goes through one helper that builds an argv, captures stderr around the
 * call and returns the result together with the printed text. An empty exit code means the
 * arguments were accepted, and a refusal must carry a nonzero one. Most tests walk a table of
 * rows, and each row is parsed afresh, so rows share no options or output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

/// The arguments after the program's name, parsed as main parses them; what the parser printed
/// on stderr is kept.
struct Parsed {
  ParsedCommandLine result;
  std::string printed;
};

// Puts a program name in front, because argv[0] is not an argument, and hands the parser pointers
// into local strings. Those strings end with this function, while the returned result outlives
// them.
Parsed Parse(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"pelloquay"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken only after the last insertion into `words`: a later one could
  // reallocate the vector and leave them dangling.
  for (std::string& word : words) argv.push_back(word.data());
  ::testing::internal::CaptureStderr();
  Parsed parsed{ParseCommandLine(static_cast<int>(argv.size()), argv.data()), {}};
  // Reading the captured text also ends the capture, which must happen before the next call, since
  // GoogleTest allows only one stderr capture at a time.
  parsed.printed = ::testing::internal::GetCapturedStderr();
  return parsed;
}

// Brackets each word so that empty values and leading blanks show in a failure: "--seconds" with "
// 5" gives " [--seconds] [ 5]".
std::string Joined(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& word : arguments) line += " [" + word + "]";
  return line;
}

// One accepted command line and all three values expected after it. A row that leaves out
// --seconds expects 60, and an empty optional means that the option was not given.
struct Good {
  std::vector<std::string> arguments;
  double seconds;
  std::optional<std::uint64_t> seed;
  std::optional<std::int64_t> startTime;
};

TEST(CommandLine, AcceptsEveryValueInRange) {
  // Includes the ends of the ranges: 315360000 seconds, the largest 64-bit seed and the last
  // second of the year 9999. Both spellings of 1800000000, as a number and as a UTC time, must
  // give the same start time.
  const std::vector<Good> cases{
      {{}, 60.0, std::nullopt, std::nullopt},
      {{"--seconds", "0"}, 0.0, std::nullopt, std::nullopt},
      {{"--seconds", "1.5"}, 1.5, std::nullopt, std::nullopt},
      {{"--seconds", "1e3"}, 1000.0, std::nullopt, std::nullopt},
      {{"--seconds", "315360000"}, CommandLine::kMaxSeconds, std::nullopt, std::nullopt},
      {{"--seed", "0"}, 60.0, 0u, std::nullopt},
      {{"--seed", "18446744073709551615"}, 60.0, UINT64_MAX, std::nullopt},
      {{"--start-time", "0"}, 60.0, std::nullopt, 0},
      {{"--start-time", "1800000000"}, 60.0, std::nullopt, 1'800'000'000},
      {{"--start-time", "2027-01-15T08:00:00Z"}, 60.0, std::nullopt, 1'800'000'000},
      {{"--start-time", "2028-02-29T23:59:59+00:00"}, 60.0, std::nullopt, 1'835'481'599},
      {{"--start-time", "9999-12-31T23:59:59Z"}, 60.0, std::nullopt, 253'402'300'799},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const Parsed parsed = Parse(c.arguments);
    // A failed ASSERT leaves the whole test, so the rows after a wrongly refused one are not
    // tried.
    ASSERT_FALSE(parsed.result.exitCode.has_value()) << parsed.printed;
    // Exact comparison works here because every expected number of seconds in the table is exactly
    // representable as a double.
    EXPECT_EQ(parsed.result.options.seconds, c.seconds);
    // Comparing optionals tells a given 0 from no value at all: "--seed 0" must yield 0, not an
    // empty seed.
    EXPECT_EQ(parsed.result.options.seed, c.seed);
    EXPECT_EQ(parsed.result.options.startTime, c.startTime);
  }
}

TEST(CommandLine, VerboseAndQuietChooseTheTerminalButNotBoth) {
  EXPECT_TRUE(Parse({"--verbose"}).result.options.verbose);
  EXPECT_TRUE(Parse({"--quiet"}).result.options.quiet);
  const Parsed both = Parse({"--quiet", "--verbose"});
  // The exit code has to be present before the next line dereferences it.
  ASSERT_TRUE(both.result.exitCode.has_value());
  EXPECT_NE(*both.result.exitCode, 0);
}

TEST(CommandLine, ExportAndImportNameTheirFileButNotBoth) {
  EXPECT_EQ(Parse({"--export-save", "out.db"}).result.options.exportSavePath, "out.db");
  EXPECT_EQ(Parse({"--import-save", "in.db"}).result.options.importSavePath, "in.db");
  const Parsed both = Parse({"--export-save", "out.db", "--import-save", "in.db"});
  ASSERT_TRUE(both.result.exitCode.has_value());
  EXPECT_NE(*both.result.exitCode, 0);
  EXPECT_NE(both.printed.find("cannot be used together"), std::string::npos) << both.printed;
}

// A refused command line and a piece of the message it must print. The text is searched for within
// stderr, so it need not be the whole output.
struct Bad {
  std::vector<std::string> arguments;
  const char* message;
};

// From runs that played 0 frames and exited 0 with "seconds":null (nan, 1e19, 1e300), ran for
// ever (1e12) or silently seeded with 2^64-1 (-1, 2^64, 1e23).
TEST(CommandLine, RefusesWhatItCannotHoldWithAReadableMessage) {
  const char* seconds = "--seconds must be a number from 0 to 315360000 (ten years)";
  const char* seed = "--seed must be a whole number from 0 to 18446744073709551615, in decimal digits";
  // Stops at "such as", so the example time that follows in the message can change without failing
  // the test.
  const char* start = "--start-time must be Unix seconds (a whole number from 0) or a UTC time such as";
  // Several rows sit just past a limit accepted above: 315360000.5 seconds, seed
  // 18446744073709551616 and start time 253402300800. February 29 is refused for 2027 but accepted
  // for 2028, a leap year.
  const std::vector<Bad> cases{
      {{"--seconds", "nan"}, seconds},
      {{"--seconds", "inf"}, seconds},
      {{"--seconds", "1e19"}, seconds},
      {{"--seconds", "1e300"}, seconds},
      {{"--seconds", "1e12"}, seconds},
      {{"--seconds", "315360000.5"}, seconds},
      {{"--seconds", "-1"}, seconds},
      {{"--seconds", "0x10"}, seconds},
      {{"--seconds", " 5"}, seconds},
      {{"--seconds", "ten"}, seconds},
      {{"--seconds", ""}, seconds},
      {{"--seed", "-1"}, seed},
      {{"--seed", "18446744073709551616"}, seed},
      {{"--seed", "1e23"}, seed},
      {{"--seed", "+5"}, seed},
      {{"--seed", "0x10"}, seed},
      {{"--seed", ""}, seed},
      {{"--start-time", "-5"}, start},
      {{"--start-time", "1.8e9"}, start},
      {{"--start-time", "253402300800"}, start},
      {{"--start-time", "99999999999999999999"}, start},
      {{"--start-time", "2027-02-29T00:00:00Z"}, start},
      {{"--start-time", "2027-01-15T24:00:00Z"}, start},
      {{"--start-time", "2027-01-15T08:00:60Z"}, start},
      {{"--start-time", "2027-13-01T08:00:00Z"}, start},
      {{"--start-time", "2027-01-15T08:00:00"}, start},
      {{"--start-time", "2027-01-15T08:00:00+01:00"}, start},
      {{"--start-time", "2027-01-15 08:00:00Z"}, start},
      {{"--start-time", "1969-12-31T23:59:59Z"}, start},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const Parsed parsed = Parse(c.arguments);
    ASSERT_TRUE(parsed.result.exitCode.has_value());
    EXPECT_NE(*parsed.result.exitCode, 0);
    EXPECT_NE(parsed.printed.find(c.message), std::string::npos) << parsed.printed;
    // Relies on each row ending with the bad value. For an empty value the search is for a bare
    // pair of quotes.
    EXPECT_NE(parsed.printed.find("\"" + c.arguments.back() + "\""), std::string::npos)
        << "the message quotes what was given: " << parsed.printed;
  }
}

// --away takes what --seconds' range allows, but whole seconds only: it is added to a Unix time.
TEST(CommandLine, AwayIsWholeSecondsAndCannotGoWithAStartTime) {
  // Without the option the value is empty, which the next line keeps apart from an explicit 0.
  EXPECT_EQ(Parse({}).result.options.away, std::nullopt);
  EXPECT_EQ(Parse({"--away", "0"}).result.options.away, 0);
  EXPECT_EQ(Parse({"--away", "7200"}).result.options.away, 7200);
  EXPECT_EQ(Parse({"--away", "315360000"}).result.options.away, 315'360'000);

  const char* rule = "--away must be a whole number of seconds from 0 to 315360000 (ten years), in decimal digits";
  for (const char* bad : {"-1", "1.5", "1e3", "+5", "0x10", "315360001", "99999999999999999999", ""}) {
    SCOPED_TRACE(bad);
    const Parsed parsed = Parse({"--away", bad});
    ASSERT_TRUE(parsed.result.exitCode.has_value());
    EXPECT_NE(*parsed.result.exitCode, 0);
    EXPECT_NE(parsed.printed.find(rule), std::string::npos) << parsed.printed;
  }

  // Each value is in range for its own option, so only the combination can cause the refusal.
  const Parsed both = Parse({"--away", "60", "--start-time", "1800000000"});
  ASSERT_TRUE(both.result.exitCode.has_value());
  EXPECT_NE(*both.result.exitCode, 0);
  EXPECT_NE(both.printed.find("--away and --start-time cannot be used together"), std::string::npos) << both.printed;
}

// The balance table records only what the bot plays headless, and the plot is drawn from it.
TEST(CommandLine, CsvAndPlotNeedAHeadlessBotRunAndTwoFiles) {
  const Parsed good = Parse({"--headless", "--bot", "--csv", "run.csv", "--plot", "run.png"});
  ASSERT_FALSE(good.result.exitCode.has_value()) << good.printed;
  EXPECT_EQ(good.result.options.csvPath, "run.csv");
  EXPECT_EQ(good.result.options.plotPath, "run.png");

  const char* needsBot = "--csv and --plot record a run the bot plays headless: add --headless and --bot";
  // The first three rows lack --bot or --headless; the last two have both and break a rule about
  // the files instead. The loop does not look for a quoted value, because here no single argument
  // is at fault.
  const std::vector<Bad> cases{
      {{"--headless", "--csv", "run.csv"}, needsBot},
      {{"--bot", "--csv", "run.csv"}, needsBot},
      {{"--headless", "--plot", "run.png"}, needsBot},
      {{"--headless", "--bot", "--plot", "run.png"}, "--plot draws the table --csv writes: add --csv FILE"},
      {{"--headless", "--bot", "--csv", "run", "--plot", "run"}, "--csv and --plot must name two different files"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const Parsed parsed = Parse(c.arguments);
    ASSERT_TRUE(parsed.result.exitCode.has_value());
    EXPECT_NE(*parsed.result.exitCode, 0);
    EXPECT_NE(parsed.printed.find(c.message), std::string::npos) << parsed.printed;
  }
}

}  // namespace
