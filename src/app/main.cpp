#include <cstdio>

// The front-ends are wired in as they land; until then the binary only reports its version.
int main() {
  std::printf("pelloquay %s\n", PELLOQUAY_VERSION);
  return 0;
}
