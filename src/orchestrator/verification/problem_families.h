// The families of problems the deterministic checks answer, each written as
// a template (problem_template.h): the sentences its problems are written
// in, the words of its objects, verbs and questions, and the places of the
// numbers and formulas it reads, with their units. Each grammar is a text
// file of its own, grammars/<family name>.grammar, beside the frame every
// problem is read in (grammars/frame.grammar) and the classes of words an
// open word never is (grammars/word_classes.grammar): data a reader can hold
// against what each check computes.
//
// A check decides only on a problem its family's template reads whole; any
// other problem, however close (a count, another object or unit, a
// direction, a negation, a condition, a correction, a list, a context before
// the question), is left to the model verifier.
//
// The templates are compiled once per process, on first use. Safe on any
// thread.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "orchestrator/verification/problem_template.h"
#include "orchestrator/verification/public_problem.h"

namespace pellrun::orchestrator {

enum class ProblemFamily {
  PublicArithmetic,
  RotationRate,
  TrigDoubleAngle,
  TrigCosSumRoots,
  CompoundUpperBound,
  SymbolicTwoPointSlope,
  PercentHigherBaseValue,
  LinearTableEquation,
  LinearSystemSolution,
  TriangleAngleRelation,
  TreeHeldByWire,
  PowerFunction,
  MixtureOfSolutions,
  TriplingSequence,
  ClosedFormSum,
  EquivalentExpressionLetters,
  PartialFractions,
  HornerSteps,
};

// Every family, in the order above.
std::span<const ProblemFamily> problem_families() noexcept;

// The family's name, as the tests and logs call it.
std::string_view family_name(ProblemFamily family) noexcept;

// The family's grammar text (problem_template.h), and the rules every family
// may use.
std::string_view family_grammar(ProblemFamily family) noexcept;
std::span<const std::string_view> shared_grammar() noexcept;

// Whether the problem states the phrases its family's check names, and has
// as many answer blanks as the family asks.
bool states_family_phrases(ProblemFamily family, const PublicProblem& problem);

// The problem read whole as one of the family's problems, or none: its
// family's phrases are stated (states_family_phrases) and its template reads
// all of it.
std::optional<TemplateMatch> read_as_family(ProblemFamily family, const PublicProblem& problem);

}  // namespace pellrun::orchestrator
