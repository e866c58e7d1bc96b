// The converter of pixel-art sources (assets/art/levels/*.txt) into level maps and thumbnails.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "inputs/LevelArtInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const LevelArtOutcome outcome = ConvertLevelArt(std::string_view(reinterpret_cast<const char*>(data), size));
  FuzzCheck(outcome.parsed || !outcome.error.empty(), "a refused source says why");
  if (!outcome.consistent) FuzzCheck(false, outcome.why.c_str());
  return 0;
}
