/*
 * Turns the program's arguments into a filled options struct, or into an exit code when the run
 * should stop at once. Options are declared to CLI11 first; parsing then writes their values into
 * the struct, and the rules that span several options are checked once all of them are in. Numbers
 * and times pass as raw text through strict readers that return nothing for text they refuse, and
 * one shared helper turns that into an error sentence. Errors from the library, the readers and
 * the combined checks are thrown and end in the same catch.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/Clock.h"

namespace {

// The latest start the ISO form can write: 9999-12-31T23:59:59Z.
constexpr std::int64_t kLatestStartTime = 253'402'300'799;

// Empty text counts as no digits, so callers need no separate test for it. A sign, a blank or a
// point is refused too.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// A plain decimal number: digits, a point and an exponent. strtod alone would also take "nan",
/// "inf", hexadecimal and leading blanks.
std::optional<double> ParseSeconds(const std::string& text) {
  // This filter looks at characters, not at their order: "1e3" passes and reads as 1000, but so
  // does "1-2", which the end check below has to refuse.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "1-2" leaves `end` after the 1. A number
  // too large for a double, such as "1e999", comes back infinite.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  if (value < 0.0 || value > CommandLine::kMaxSeconds) return std::nullopt;
  return value + 0.0;  // -0 becomes 0, so the summary never says "-0.0"
}

/// Decimal digits only: "-1" would wrap and "1e23" or 2^64 would saturate to the same seed.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
  if (!AllDigits(text)) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone do not ensure a fit: 18446744073709551616 is one past the largest value, and
  // from_chars reports it as out of range instead of wrapping.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// Whole seconds in decimal digits, at most ten years (as --seconds).
std::optional<std::int64_t> ParseAway(const std::string& text) {
  if (!AllDigits(text)) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Only reached by values that fit 64 bits; longer digit strings were refused above.
  if (static_cast<double>(value) > CommandLine::kMaxSeconds) return std::nullopt;
  return value;
}

/// A fixed-width field of digits inside the ISO form.
std::optional<int> Field(std::string_view text, std::size_t at, std::size_t width) {
  // substr shortens the field when the text ends early, hence the width test below, but throws
  // when `at` lies past the end. The caller must check the length of the text first.
  const std::string_view digits = text.substr(at, width);
  if (digits.size() != width || !AllDigits(digits)) return std::nullopt;
  int value = 0;
  // The result needs no check: the fields are two or four digits wide, which an int holds.
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

/// Unix seconds in digits, or a UTC time written 2027-01-15T08:00:00Z (or with +00:00).
std::optional<std::int64_t> ParseStartTime(const std::string& text) {
  // Digits alone are read as seconds, never as a year: "2027" means 33 minutes and 47 seconds
  // after the start of 1970.
  if (AllDigits(text)) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > kLatestStartTime) return std::nullopt;
    return value;
  }

  const std::string_view iso = text;
  // The date and time take exactly 19 characters, so the zone is whatever follows. Fractions of a
  // second land in it and are refused: "08:00:00.5Z" leaves ".5Z".
  const std::string_view zone = iso.size() > 19 ? iso.substr(19) : std::string_view();
  // The length test must stay first, since it keeps the index reads after it inside the text.
  if (iso.size() < 20 || iso[4] != '-' || iso[7] != '-' || iso[10] != 'T' || iso[13] != ':' || iso[16] != ':' ||
      (zone != "Z" && zone != "+00:00")) {
    return std::nullopt;
  }
  const auto year = Field(iso, 0, 4), month = Field(iso, 5, 2), day = Field(iso, 8, 2);
  const auto hour = Field(iso, 11, 2), minute = Field(iso, 14, 2), second = Field(iso, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The day has no upper limit here because that depends on the month and the year; the round trip
  // below settles it. A leap second, written as 60, is refused.
  if (*year < 1970 || *month < 1 || *month > 12 || *day < 1 || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  const platform::LocalDateTime fields{*year, *month, *day, *hour, *minute, *second};
  const std::int64_t seconds = platform::UtcFromCivil(fields);
  // A day the month does not have (February 30th) comes back as another date.
  if (platform::CivilFromUtc(static_cast<double>(seconds), 0) != fields) return std::nullopt;
  return seconds;
}

/// An option whose text is read by `parse`; a text it refuses stops the parse with `rule`, the
/// whole sentence the player reads.
template <typename T>
CLI::Option* AddChecked(CLI::App& app, const std::string& name, const std::string& typeName,
                        const std::string& description, const std::string& rule,
                        std::function<std::optional<T>(const std::string&)> parse, std::function<void(T)> assign) {
  // CLI11 calls the lambda later, during the parse, so it holds its own copies of the name, rule
  // and functions. Whatever `assign` refers to must still exist then.
  CLI::Option* option = app.add_option(
      name,
      [name, rule, parse, assign](const CLI::results_t& results) {
        const std::string& text = results.back();
        const std::optional<T> value = parse(text);
        // Throwing here keeps the wording ours; returning false would make CLI11 report its own
        // conversion error. For "--seed abc" the sentence starts with "--seed must be a whole
        // number" and ends with: not "abc".
        if (!value) throw CLI::ValidationError(fmt::format("{} {}, not \"{}\"", name, rule, text));
        assign(*value);
        return true;
      },
      description);
  option->type_name(typeName);
  return option;
}

/// The balance table records a bot's headless run: a person's play in a window is no measure of
/// the game's pace, and a run without --headless may open a window.
void CheckBalanceOptions(const CommandLine& options) {
  if (options.csvPath.empty() && options.plotPath.empty()) return;
  if (!options.headless || !options.bot)
    throw CLI::ValidationError("--csv and --plot record a run the bot plays headless: add --headless and --bot");
  if (!options.plotPath.empty() && options.csvPath.empty())
    throw CLI::ValidationError("--plot draws the table --csv writes: add --csv FILE");
  // The table's path is known to be set by now, so an absent plot path cannot match it.
  if (options.plotPath == options.csvPath) throw CLI::ValidationError("--csv and --plot must name two different files");
}

}  // namespace

// The option targets and lambdas refer to `parsed.options`, which therefore has to outlive the
// parse. After an error the options may be only partly filled, so callers should look at the exit
// code before using them.
ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  ParsedCommandLine parsed;
  CommandLine& options = parsed.options;
  CLI::App app{"Pelloquay: an idle brick-breaker. Balls bounce by themselves and break pixel-art levels for money."};

  app.set_version_flag("--version", std::string("pelloquay ") + PELLOQUAY_VERSION);
  app.add_flag("--headless", options.headless, "Play with no window, on a simulated clock, as fast as possible");
  AddChecked<double>(app, "--seconds", "SECONDS",
                     "Seconds of game time a headless run plays (default 60; at most ten years)",
                     fmt::format("must be a number from 0 to {:.0f} (ten years)", CommandLine::kMaxSeconds),
                     ParseSeconds, [&options](double value) { options.seconds = value; });
  AddChecked<std::int64_t>(
      app, "--start-time", "TIME",
      "UTC time the clock of a headless run starts at: Unix seconds, or like 2027-01-15T08:00:00Z (default: now)",
      "must be Unix seconds (a whole number from 0) or a UTC time such as 2027-01-15T08:00:00Z, "
      "from 1970 to 9999",
      ParseStartTime, [&options](std::int64_t value) { options.startTime = value; });
  AddChecked<std::int64_t>(
      app, "--away", "SECONDS",
      "Start the clock of a headless run this many seconds after the save was last written, to try offline "
      "earnings and timed bonuses",
      fmt::format("must be a whole number of seconds from 0 to {:.0f} (ten years), in decimal digits",
                  CommandLine::kMaxSeconds),
      ParseAway, [&options](std::int64_t value) { options.away = value; });
  // The paths here are stored as given, with no check that a file exists or can be written.
  app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file (works with no display)");
  app.add_option("--save", options.savePath, "The save file (default: the user's data folder)");
  app.add_option("--assets", options.assetsPath, "The assets folder (default: found beside the program)");
  app.add_option("--log", options.logPath, "Write the full log to this file (default: pelloquay.log beside the save)");
  AddChecked<std::uint64_t>(app, "--seed", "SEED", "Random seed, for a repeatable run (0 to 18446744073709551615)",
                            "must be a whole number from 0 to 18446744073709551615, in decimal digits", ParseSeed,
                            [&options](std::uint64_t value) { options.seed = value; });
  app.add_flag("--bot", options.bot,
               "Let the computer play: it presses the buttons a player would (headless or in the window)");
  app.add_option("--export-save", options.exportSavePath,
                 "Copy the save (--save, or the default one) to this file, then stop without playing")
      ->type_name("FILE");
  app.add_option("--import-save", options.importSavePath,
                 "Replace the save (--save, or the default one) with this file once it is checked, keeping a backup "
                 "of the old one, then stop without playing")
      ->type_name("FILE");
  app.add_option("--csv", options.csvPath,
                 "With --headless --bot: write one row of the game's figures per minute of game time to this CSV file")
      ->type_name("FILE");
  app.add_option("--plot", options.plotPath,
                 "With --csv: draw level, money and income over time from it into this PNG file (needs Python 3 with "
                 "matplotlib)")
      ->type_name("FILE.png");
  app.add_flag("--quiet", options.quiet, "Nothing on standard error");
  app.add_flag("--verbose", options.verbose, "The full log on standard error, every diagnostic included");

  try {
    // Every option's callback has run when this returns, so the checks below see the final values
    // whatever order the arguments came in.
    app.parse(argc, argv);
    // Checked here rather than with CLI11's excludes(), which clutters the help of both flags.
    if (options.quiet && options.verbose) throw CLI::ValidationError("--quiet and --verbose cannot be used together");
    if (!options.exportSavePath.empty() && !options.importSavePath.empty())
      throw CLI::ValidationError("--export-save and --import-save cannot be used together");
    // Both say where the clock starts.
    if (options.away && options.startTime)
      throw CLI::ValidationError("--away and --start-time cannot be used together");
    // Stays inside the try, because the errors it throws are ParseErrors as well and need the same
    // handling.
    CheckBalanceOptions(options);
  } catch (const CLI::ParseError& error) {
    // CLI11 also throws for --help and --version, so those runs arrive here too, with code 0.
    // `exit` prints the text or the error message and returns the code; it does not end the
    // process.
    parsed.exitCode = app.exit(error);
  }
  return parsed;
}
