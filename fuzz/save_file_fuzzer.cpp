// A whole save file: the store's checks at opening, the game's load, a frame, a save, a reopening.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "FuzzCheck.h"
#include "inputs/SaveFileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SaveFileHarness harness;
  const SaveFileOutcome outcome = harness.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  FuzzCheck(outcome.originalKept, "the player's file is kept, moved aside whole or left as it was");
  FuzzCheck(outcome.reopensWhole, "the save the game wrote opens again whole, holding the game");
  // Both games are printed ahead of the check below, since that check is handed only a fixed text
  // and could not show where the two differ.
  if (outcome.reloadedGame != outcome.savedGame)
    std::fprintf(stderr, "saved:    %s\nreloaded: %s\n", outcome.savedGame.c_str(), outcome.reloadedGame.c_str());
  // Both strings are empty when the store did not write to the file or the game's save failed;
  // they then compare equal without a reload.
  FuzzCheck(outcome.reloadedGame == outcome.savedGame, "what the game saved loads back unchanged");
  FuzzCheck(!outcome.reloadRepaired, "what the game saved loads back without a repair");
  FuzzCheck(outcome.money >= 0 && outcome.gems >= 0 && outcome.level >= 1, "a loaded game is in range");
  return 0;
}
