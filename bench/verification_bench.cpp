// The verifier's deterministic public layer per call (the ten generic checks,
// each reading its problem through its family's template, then the 35-row
// known-problem catalogue) on a 2 KB problem text: a text no check or row
// recognises (every check and row is tried), a recognised catalogue problem,
// and a table of 2 KB read whole; a displayed linear system (with an integer
// and with a fractional solution, which take different residual paths); then
// three short questions that exercise the exact numbers and the enclosures of
// irrational powers. Goal: each well under 1 ms. A last family grows texts
// from 2 KB to 512 KB to show linear cost: a hostile text (unmatched
// parentheses, answer blanks, many trigger phrases), numbers written with
// thousands separators and decimal commas, a table read whole and the same
// table with a last row no template names; three more grow a candidate
// string too long for the checks to read, from 2 KB to 64 KB. Four grow the
// markup the templates read through from 5 KB to 80 KB: marks in the margin
// after line on line of spacing, openers of emphasis that nothing closes, a
// run of emoji, and HTML comments that nothing closes. The last verifies a short problem twice with one layered verifier,
// as a solve's verify nodes do: what a warm solve's verification costs.
// Two measure the templates themselves: what their first use costs (the
// shared rules read, then every family's grammar compiled against them), and
// a match's steps and working set a byte as text that opens the frame's
// shapes at every offset grows from 1 KB to 16 KB.
//
// Compare two builds interleaved, on one machine at one time:
//   verification_bench --benchmark_filter=... --benchmark_repetitions=5
// under each in turn, or count instructions, which repeat exactly:
//   valgrind --tool=callgrind verification_bench --benchmark_filter=...
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/operation_context.h"
#include "core/text.h"
#include "core/port_error.h"
#include "core/validated_json.h"
#include "orchestrator/run/verifier_port.h"
#include "orchestrator/verification/deterministic_public_layer.h"
#include "orchestrator/verification/in_memory_verifier_audit_sink.h"
#include "orchestrator/verification/layered_verifier.h"
#include "orchestrator/verification/problem_families.h"
#include "orchestrator/verification/problem_template.h"

namespace {

using namespace pellrun;
using orchestrator::VerificationRequest;

constexpr std::size_t kProblemBytes = 2048;

// Repeats `filler` before `tail` until the text is `bytes` long.
std::string padded(std::string_view filler, std::string_view tail, std::size_t bytes) {
  std::string text;
  while (text.size() + tail.size() < bytes) text.append(filler);
  text.resize(bytes - tail.size());
  text.append(tail);
  return text;
}

VerificationRequest make_request(std::string problem, std::string_view candidate) {
  return VerificationRequest{"obligation-bench", std::move(problem), "GeneralMathQuestion", {},
                             *core::parse_json_text(std::string(candidate))};
}

const std::string_view kProse =
    "A gardener plants rows of tulips along a winding path; each row holds a few more bulbs than the one before, "
    "and the beds are watered every morning before the market opens. ";

void run_layer(benchmark::State& state, const VerificationRequest& request, bool expect_decision) {
  for (auto _ : state) {
    auto decision = orchestrator::deterministic_public_layer(request);
    if (decision.has_value() != expect_decision) state.SkipWithError("unexpected outcome");
    benchmark::DoNotOptimize(decision);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.problem.size()));
}

void BM_LayerNothingRecognised(benchmark::State& state) {
  const VerificationRequest request =
      make_request(padded(kProse, " How many bulbs are planted in all? [ANS]", kProblemBytes), "42");
  run_layer(state, request, false);
}
BENCHMARK(BM_LayerNothingRecognised);

void BM_LayerCatalogueRow(benchmark::State& state) {
  const VerificationRequest request = make_request(
      padded(kProse,
             " Find the number of rectangles that can be formed inside a fixed regular dodecagon (12-gon) where each "
             "side of the rectangle lies on either a side or a diagonal of the dodecagon.",
             kProblemBytes),
      "315");
  run_layer(state, request, true);
}
BENCHMARK(BM_LayerCatalogueRow);

// The rows (i, 2i + 3) of a table up to `bytes`, then `tail`.
std::string table_problem(std::size_t bytes, std::string_view tail) {
  std::string text = "Find the linear equation through the x-values and y-values of the table: (0, 3)";
  for (int i = 1; text.size() + tail.size() < bytes; ++i) {
    text += ", (" + std::to_string(i) + ", " + std::to_string(2 * i + 3) + ")";
  }
  return text.append(tail);
}

void BM_LayerTable(benchmark::State& state) {
  const VerificationRequest request = make_request(table_problem(kProblemBytes, "."), R"("y=2x+3")");
  run_layer(state, request, true);
}
BENCHMARK(BM_LayerTable);

void BM_LayerLinearSystem(benchmark::State& state) {
  const VerificationRequest request = make_request(
      "Solve the system of equations $\\left\\{\\begin{array}{l} 2x+3y=7 \\\\ x-y=1 \\end{array}\\right.$ Give x = "
      "[ANS] and y = [ANS].",
      R"({"x":2,"y":1})");
  run_layer(state, request, true);
}
BENCHMARK(BM_LayerLinearSystem);

// A system whose solution is no integer (x = 1.5, y = 0.2): its residuals
// take the exact rational path, not the integer one.
void BM_LayerLinearSystemFractions(benchmark::State& state) {
  const VerificationRequest request = make_request(
      "Solve the system of equations $\\left\\{\\begin{array}{l} 2x+5y=4 \\\\ x-y=1.3 \\end{array}\\right.$ Give x = "
      "[ANS] and y = [ANS].",
      R"({"x":1.5,"y":0.2})");
  run_layer(state, request, true);
}
BENCHMARK(BM_LayerLinearSystemFractions);

// The exact paths alone: the arithmetic check on a short question whose
// operands pass 2^64 (every step rational), and the percent check, whose base
// is a quotient of decimals. No padding, so the exact arithmetic and the
// comparison are most of the cost.
void BM_ExactArithmetic(benchmark::State& state) {
  const VerificationRequest request = make_request("What is 123456789012345678901234567890 * 3 + 2^70 - 10^20/3?",
                                                   R"("370370368184295324087781673760.6666666667")");
  run_layer(state, request, true);
}
BENCHMARK(BM_ExactArithmetic);

// Fractional powers: rational ones computed exactly (4^0.5), irrational ones
// enclosed (2^0.5, 29037173009^1.5) and the candidate judged against the
// enclosure.
void BM_FractionalPowerArithmetic(benchmark::State& state) {
  const VerificationRequest request = make_request("What is 4^0.5 + 2^0.5 * 10^20 + 29037173009^1.5?",
                                                   R"("141426304257900863603.6197")");
  run_layer(state, request, true);
}
BENCHMARK(BM_FractionalPowerArithmetic);

void BM_ExactPercent(benchmark::State& state) {
  const VerificationRequest request = make_request(
      "In 2023, a jacket cost 25 percent higher than it did the year before. Find the earlier price if the jacket "
      "now costs $150.",
      "120.004");
  run_layer(state, request, true);
}
BENCHMARK(BM_ExactPercent);

// Trigger phrases of several checks, unmatched parentheses, '$' signs,
// answer blanks, "cos" and "xleq" occurrences in every chunk: each scanner
// meets its worst case over and over.
void BM_LayerHostileTextScaling(benchmark::State& state) {
  const std::string_view chunk =
      "((( what is ( slope of the line passing through points ( a , cos theta $ [ANS] x \\leq 3 { \\frac{ "
      "percent higher than $ f(x)=x^2 horner linear system 1 = 2 , ";
  const VerificationRequest request = make_request(
      padded(chunk, " solve the compound inequality 0 \\leq \\theta < 2\\pi", static_cast<std::size_t>(state.range(0))),
      R"("(-infinity, 3]")");
  for (auto _ : state) benchmark::DoNotOptimize(orchestrator::deterministic_public_layer(request));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.problem.size()));
}
BENCHMARK(BM_LayerHostileTextScaling)->RangeMultiplier(4)->Range(2 << 10, 512 << 10)->Complexity(benchmark::oN);

// Numbers written with every thousands separator, mixed kinds, Indian
// groups, decimal commas, fractions, exponents, scale words and units, lists,
// long chains of groups and words that connect two numbers or write a mixed
// number with them, beside the triggers of the checks that read
// numbers (a period, a price, a percentage, a mixture, compound bounds, a
// displayed system, and a table, which reads every number of the text):
// what stands on each side of every number is read, the chains from either
// end, a bounded number of items.
void BM_LayerGroupedNumbersScaling(benchmark::State& state) {
  const std::string_view chunk =
      "every 1 200 1'200 1\u00a0200 1{,}200 12,5 1,2,3,4 (1,5) 1 2 3 4 5 $1 250 x \\leq 4'000 x \\leq 4,5 "
      "percent higher than 1 000 000 000 000 2023,25 solution mixed grams x+y=1'000, 2,000 000 1,00,000 "
      "1~200 1\\;200 1\\thinspace 200 2 minutes 30 seconds 1 1/2 2\u00bd 1e3 10^3 1.2 million 3,14159 "
      "1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9 12 50 000 \\frac{1}{2}x x \\leq 4 (2 marks) linear equation "
      "x-values y-values 3 and 5 $150 in 2024 dollars 2 and 1/2 2 and a half 4 times 10^3 5 per 100 ";
  const VerificationRequest request = make_request(
      padded(chunk, " one complete revolution every 30 seconds, 180 degrees. [ANS] [ANS]",
             static_cast<std::size_t>(state.range(0))),
      "[12, 15]");
  for (auto _ : state) benchmark::DoNotOptimize(orchestrator::deterministic_public_layer(request));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.problem.size()));
}
BENCHMARK(BM_LayerGroupedNumbersScaling)->RangeMultiplier(4)->Range(2 << 10, 512 << 10)->Complexity(benchmark::oN);

// A table read whole, every row a place of its template, and the same table
// whose last row is no row of it ("(7, 17 apples)"): the matcher reads the
// whole text either way, and backs out of the failing row in bounded steps.
void table_scaling(benchmark::State& state, std::string_view tail, bool expect_decision) {
  const VerificationRequest request =
      make_request(table_problem(static_cast<std::size_t>(state.range(0)), tail), R"("y=2x+3")");
  for (auto _ : state) {
    auto decision = orchestrator::deterministic_public_layer(request);
    if (decision.has_value() != expect_decision) state.SkipWithError("unexpected outcome");
    benchmark::DoNotOptimize(decision);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.problem.size()));
}
void BM_LayerTableScaling(benchmark::State& state) { table_scaling(state, ".", true); }
BENCHMARK(BM_LayerTableScaling)->RangeMultiplier(4)->Range(2 << 10, 512 << 10)->Complexity(benchmark::oN);
void BM_LayerTableWithAStrayRowScaling(benchmark::State& state) { table_scaling(state, ", (7, 17 apples).", false); }
BENCHMARK(BM_LayerTableWithAStrayRowScaling)->RangeMultiplier(4)->Range(2 << 10, 512 << 10)->Complexity(benchmark::oN);

// A candidate string longer than the checks read, up to the layered
// verifier's 64 KB, which the check leaves to the model verifier once it sees
// that the string would read as a number: 2^500 followed by a point and
// zeros (read for its double), and sums of large fractions and of irrational
// roots, which are not evaluated (evaluated, the roots took 2 us a byte).
void long_candidate(benchmark::State& state, std::string text) {
  const VerificationRequest request = make_request("What is 2^500?", "\"" + text + "\"");
  for (auto _ : state) {
    auto decision = orchestrator::deterministic_public_layer(request);
    if (decision.has_value()) state.SkipWithError("a check decided on a number it cannot read");
    benchmark::DoNotOptimize(decision);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void BM_LayerLongCandidateDigits(benchmark::State& state) {
  std::string text =
      "3273390607896141870013189696827599152216642046043064789483291368096133796404674554883270092325904157150886684127"
      "560071009217256545885393053328527589376.";
  text.resize(static_cast<std::size_t>(state.range(0)), '0');
  long_candidate(state, std::move(text));
}
BENCHMARK(BM_LayerLongCandidateDigits)->RangeMultiplier(2)->Range(2 << 10, 64 << 10)->Complexity(benchmark::oN);
// Whole terms up to the size, then the tail.
std::string terms(std::string_view term, std::string_view tail, std::size_t bytes) {
  std::string text;
  while (text.size() + term.size() + tail.size() <= bytes) text.append(term);
  return text.append(tail);
}
void BM_LayerLongCandidateArithmetic(benchmark::State& state) {
  long_candidate(state, terms("(2^1000+1)/(2^999+3)-(2^1000+1)/(2^999+3)+", "2^500",
                              static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_LayerLongCandidateArithmetic)->RangeMultiplier(2)->Range(2 << 10, 64 << 10)->Complexity(benchmark::oN);
void BM_LayerLongCandidateRoots(benchmark::State& state) {
  long_candidate(state, terms("7^(1/97)-7^(1/97)+", "2^500", static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_LayerLongCandidateRoots)->RangeMultiplier(2)->Range(2 << 10, 64 << 10)->Complexity(benchmark::oN);

// "What is 2 + 3*4?" and then `piece` as often as fits in `bytes`.
std::string after_question(std::string_view piece, std::size_t bytes) {
  return terms(piece, "", bytes - 16).insert(0, "What is 2 + 3*4?");
}
void markup_scaling(benchmark::State& state, std::string_view piece) {
  const VerificationRequest request =
      make_request(after_question(piece, static_cast<std::size_t>(state.range(0))), "14");
  for (auto _ : state) benchmark::DoNotOptimize(orchestrator::deterministic_public_layer(request));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.problem.size()));
}
// 5, 10, 20, 40 and 80 KB.
void markup_sizes(benchmark::internal::Benchmark* bench) {
  for (int kilobytes : {5, 10, 20, 40, 80}) bench->Arg(kilobytes << 10);
}
// Each mark ends a line of LaTeX's spacing after the question's sentence:
// each is looked back from over the spacing to the sentence.
void BM_LayerMarginMarksScaling(benchmark::State& state) { markup_scaling(state, "\n\\quad(3)"); }
BENCHMARK(BM_LayerMarginMarksScaling)->Apply(markup_sizes)->Complexity(benchmark::oN);
// Each "*" could close emphasis, and no opener before it is its kind.
void BM_LayerUnpairedEmphasisScaling(benchmark::State& state) { markup_scaling(state, " **a*"); }
BENCHMARK(BM_LayerUnpairedEmphasisScaling)->Apply(markup_sizes)->Complexity(benchmark::oN);
// Each emoji of the run is looked ahead from to what follows the run.
void BM_LayerPictographRunScaling(benchmark::State& state) { markup_scaling(state, "\U0001F600"); }
BENCHMARK(BM_LayerPictographRunScaling)->Apply(markup_sizes)->Complexity(benchmark::oN);
// Each "<!--" is looked ahead from for a "-->" that never comes.
void BM_LayerUnclosedCommentsScaling(benchmark::State& state) { markup_scaling(state, "<!--"); }
BENCHMARK(BM_LayerUnclosedCommentsScaling)->Apply(markup_sizes)->Complexity(benchmark::oN);

// The language-model verifier behind the layered one; the public arithmetic
// check settles the problem first, so it is never asked.
class UnaskedVerifierPort final : public orchestrator::VerifierPort {
 public:
  std::expected<orchestrator::VerifierDecision, core::PortError> verify(const core::OperationContext&,
                                                                        const VerificationRequest&) override {
    return std::unexpected(core::PortError(core::PortErrorKind::Unavailable, "bench_verifier_unasked", "unasked"));
  }
};

// A solve's verifications: a fresh layered verifier and audit sink (a solve
// gets its own), and the candidate verified twice, as the solve's two verify
// nodes verify it.
void BM_SolveVerifications(benchmark::State& state) {
  const VerificationRequest request = make_request("What is 2 + 3*4?", "14");
  const core::OperationContext context = core::OperationContext::root("run-1", "trace-1", std::nullopt, {}).value();
  for (auto _ : state) {
    const std::shared_ptr<orchestrator::VerifierPort> verifier = orchestrator::layered_verifier_port(
        std::make_shared<UnaskedVerifierPort>(), std::make_shared<orchestrator::InMemoryVerifierAuditSink>());
    for (int node = 0; node < 2; ++node) {
      auto decision = verifier->verify(context, request);
      if (!decision || decision->status != orchestrator::VerificationStatus::Pass) {
        state.SkipWithError("the arithmetic check did not pass 14");
        return;
      }
      benchmark::DoNotOptimize(decision);
    }
  }
}
BENCHMARK(BM_SolveVerifications);

// The templates' first use in a process: the shared rules read, and every
// family's grammar compiled against them.
void BM_TemplatesFirstUse(benchmark::State& state) {
  for (auto _ : state) {
    const auto shared = orchestrator::TemplateRules::read(orchestrator::shared_grammar());
    if (!shared) {
      state.SkipWithError("the shared rules do not read");
      return;
    }
    for (orchestrator::ProblemFamily family : orchestrator::problem_families()) {
      auto compiled = orchestrator::ProblemTemplate::compile(orchestrator::family_grammar(family), *shared);
      if (!compiled) {
        state.SkipWithError("a family's grammar does not compile");
        return;
      }
      benchmark::DoNotOptimize(compiled);
    }
  }
}
BENCHMARK(BM_TemplatesFirstUse)->Unit(benchmark::kMillisecond);

// A percent problem after a greeting repeated to the size asked: the frame's
// greeting starts at every offset. Counters: steps and search bytes a byte.
void BM_TemplateMatchScaling(benchmark::State& state) {
  const auto compiled = orchestrator::ProblemTemplate::compile(
      orchestrator::family_grammar(orchestrator::ProblemFamily::PercentHigherBaseValue),
      orchestrator::shared_grammar());
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "Hello, ";
  text += "A coat now costs $150, which is 25 percent higher than last year's price. Find last year's price.";
  const std::string lowered = core::ascii_lower(text);
  orchestrator::MatchSteps cost;
  for (auto _ : state) benchmark::DoNotOptimize(compiled->match(text, lowered, &cost));
  state.counters["steps_per_byte"] = static_cast<double>(cost.steps) / static_cast<double>(text.size());
  state.counters["search_bytes_per_byte"] = static_cast<double>(cost.search_bytes) / static_cast<double>(text.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TemplateMatchScaling)->RangeMultiplier(2)->Range(1 << 10, 16 << 10)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
