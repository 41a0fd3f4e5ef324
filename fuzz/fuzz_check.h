// What the fuzz targets share: how they state their invariants (a broken one names itself on
// standard error and aborts; libFuzzer reports the abort as a crash and keeps
// the input that caused it), and the capabilities the plan targets use.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pellrun::fuzz {

// The tool capabilities the plan targets tell the validator about: a fixed
// few, so plans that name them (and ones that do not) both occur.
inline const std::vector<std::string>& plan_capabilities() {
  static const std::vector<std::string> names{"sympy_solve", "pari_gcd", "z3_prove"};
  return names;
}

[[noreturn]] inline void invariant_broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
  std::abort();
}

}  // namespace pellrun::fuzz

// Checked in every build type (unlike assert, which NDEBUG removes).
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::pellrun::fuzz::invariant_broken(#condition, __FILE__, __LINE__))
