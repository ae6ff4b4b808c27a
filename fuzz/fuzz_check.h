#pragma once

// Checks of what every result must satisfy, for the fuzz targets: a failed check prints what
// was expected and aborts, which libFuzzer reports as a finding with the input that caused it.

#include <cstdio>
#include <cstdlib>

#define LIMBRIG_FUZZ_CHECK(condition)                                                    \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
