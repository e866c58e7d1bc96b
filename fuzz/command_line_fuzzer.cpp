// The command line: the input is the argument list, split at NUL bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "inputs/CommandLineInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CommandLineOutcome outcome = ParseArgumentBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  if (outcome.brokenRule) FuzzCheck(false, outcome.brokenRule->c_str());
  return 0;
}
