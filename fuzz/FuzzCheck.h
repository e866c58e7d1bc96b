#pragma once

#include <cstdio>
#include <cstdlib>

/// Stops the fuzzer on an input whose outcome breaks a promise of the game, as a crash would, so
/// that libFuzzer keeps the input. The reason goes to standard error first.
inline void FuzzCheck(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", promise);
  std::abort();
}
