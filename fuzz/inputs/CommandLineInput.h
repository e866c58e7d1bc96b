#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"

/// What the command line parser made of one argument list, and whether what it accepted keeps
/// the rules a run relies on.
struct CommandLineOutcome {
  ParsedCommandLine parsed;
  /// Why the options accepted break a rule, or nothing (always nothing when the parse stopped
  /// the program: its options are never used).
  std::optional<std::string> brokenRule;
};

/// Parses `bytes` as the arguments after the program's name, split at every NUL byte (so an
/// empty argument and every byte but NUL are possible, as from a shell).
CommandLineOutcome ParseArgumentBytes(std::string_view bytes);
