// Deterministic readers of the mathematics a public problem text displays:
// a system of equations, one equation (or the polynomial whose roots are
// asked for), a sum over polynomial roots, and the count of subsets of
// {1, 2, ..., n} with a given element-sum parity. Each reader yields a
// complete result or nothing; none ever guesses. Only the problem text is
// read, never a model reply. Pure; thread-safe; linear in the text length.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellrun::reasoning {

struct EquationPair {
  std::string lhs;
  std::string rhs;
  friend bool operator==(const EquationPair&, const EquationPair&) = default;
};

// At least two equations in text order, 2 to 16 one-letter variables.
struct EquationSystem {
  std::vector<EquationPair> equations;
  std::vector<std::string> variables;
  friend bool operator==(const EquationSystem&, const EquationSystem&) = default;
};

struct SingleEquation {
  std::string lhs;
  std::string rhs;
  std::string variable;
  friend bool operator==(const SingleEquation&, const SingleEquation&) = default;
};

// Most variables a displayed system may have.
inline constexpr std::size_t kMaxSystemVariables = 16;
// Largest n of {1, 2, ..., n} the subset-parity count accepts.
inline constexpr std::uint64_t kMaxParitySetSize = 10000;

std::optional<EquationSystem> extract_equation_system(std::string_view problem);
std::optional<SingleEquation> extract_single_equation(std::string_view text);
// "RootSum(Poly((L) - (R), v), Lambda(v, summand))".
std::optional<std::string> extract_root_sum(std::string_view problem);
// "2**(n-1)".
std::optional<std::string> extract_subset_parity_count(std::string_view problem);

// The mathematical expression at the start of `text` (after white space,
// ":" and ";"), cleaned; nothing when there is none.
std::optional<std::string> leading_math_expression(std::string_view text);
// The mathematical expression that forms the whole end of `text`.
std::optional<std::string> trailing_math_expression(std::string_view text);
// The first of x, y, z, t, n, r, a, b, c among the one-letter symbols of
// both sides, else the first symbol, else nothing.
std::optional<std::string> preferred_equation_variable(std::string_view lhs, std::string_view rhs);
// Every one-letter run of ASCII letters and "_" (digits separate runs).
std::vector<std::string> single_letter_symbols(std::string_view text);
// `text` without any white-space character.
std::string collapse_whitespace(std::string_view text);
// Trims white space, strips leading and trailing "$ , : ; `", trims again.
std::string_view clean_math_text(std::string_view text) noexcept;

}  // namespace pellrun::reasoning
