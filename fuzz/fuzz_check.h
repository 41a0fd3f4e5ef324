// How the fuzz targets state their invariants. A broken one names itself on
// standard error and aborts; libFuzzer reports the abort as a crash and keeps
// the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace pellrun::fuzz {

[[noreturn]] inline void invariant_broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
  std::abort();
}

}  // namespace pellrun::fuzz

// Checked in every build type (unlike assert, which NDEBUG removes).
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::pellrun::fuzz::invariant_broken(#condition, __FILE__, __LINE__))
