// Planning foundations per call: validating, compiling and hashing a 6-step
// plan with 10 tool intents, and classifying a 9 KB mathematical text (ASCII
// and mixed-script). Goal: each well under 1 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "json/parser.h"
#include "json/writer.h"
#include "reasoning/blueprint/blueprint_compiler.h"
#include "reasoning/blueprint/blueprint_validator.h"
#include "reasoning/analysis/classification.h"
#include "reasoning/blueprint/graph_records.h"
#include "reasoning/planning/planner_prompt.h"
#include "reasoning/planning/planner_reply.h"

namespace {

using namespace pellrun;

// plan_text() cycles through this list, and the benchmarks pass the same list to the validator,
// compiler, reply parser and prompt renderer, so the plan names no capability outside the list it
// is checked with.
const std::vector<std::string> kCapabilities{"sympy_solve", "sympy_simplify", "pari_gcd", "pari_factor"};

// The number n goes into both the reason and the expression, so two intents that share a
// capability still differ. The capability is pasted in unescaped and must need no JSON escaping.
std::string intent_text(const std::string& capability, bool required, int n) {
  return R"({"capability":")" + capability + R"(","reason":"exact check )" + std::to_string(n) +
         R"(","input_refs":["problem_text"],"required":)" + (required ? "true" : "false") +
         R"(,"parallel_group":"g","args":{"expression":"x^2 - )" + std::to_string(n) + R"( = 0","variable":"x"}})";
}

// Six steps in a diamond-and-chain shape carrying ten tool intents.
std::string plan_text() {
  // The counts add up to ten, which equals max_tool_calls in the budgets below. This array and
  // depends are both indexed by s, so each needs one entry per step.
  const int intents_per_step[] = {2, 2, 2, 2, 1, 1};
  // Each step names only earlier steps: s1 and s2 branch from s0, s3 joins them, then s4 and s5
  // follow in a line.
  const char* depends[] = {"[]", R"(["s0"])", R"(["s0"])", R"(["s1","s2"])", R"(["s3"])", R"(["s4"])"};
  std::string steps = "[";
  int n = 0;
  for (int s = 0; s < 6; ++s) {
    std::string intents = "[";
    // i restarts in each step and decides the commas, while n keeps counting across steps and
    // numbers the intents 0 to 9.
    for (int i = 0; i < intents_per_step[s]; ++i, ++n) {
      if (i > 0) intents += ",";
      // With four capabilities, intent 4 wraps round to sympy_solve. Intents 0, 3, 6 and 9 are
      // optional and the other six are required.
      intents += intent_text(kCapabilities[n % kCapabilities.size()], n % 3 != 0, n);
    }
    intents += "]";
    if (s > 0) steps += ",";
    steps += R"({"step_id":"s)" + std::to_string(s) + R"(","goal":"public subgoal","depends_on":)" + depends[s] +
             R"(,"method":"exact algebra","expected_artifact":"partial result","tool_intents":)" + intents +
             R"(,"completion_condition":"subgoal established","fallback":"manual check"})";
  }
  steps += "]";
  return R"({"schema_version":"v1","blueprint_id":"bp-bench","problem_ref":"problem:bench","revision":0,)"
         R"("math_signature":{"domain":"algebra"},"normalized_goal":"solve the system","assumptions":["x real"],)"
         R"("strategy":"decompose","steps":)" +
         steps +
         R"(,"verification_obligations":[{"obligation_id":"correctness","description":"check"}],)"
         R"("budgets":{"max_model_calls":8,"max_tool_calls":10,"max_nodes":40}})";
}

// Both variants are cut to the same byte size, so their timings differ by content, not by length,
// save for a few bytes trimmed at the end.
std::string math_text(bool mixed_script) {
  const std::string para =
      mixed_script
          ? "Let ΣΟΦΟΣ be the sequence defined by a_{n+1} = a_n^2 + 1 for all n ≥ 1. 求证：对任意正整数n，a_n 不可约. "
            "Find all positive integers m, n such that m + n divides the polynomial x^3 - 2x + 1, "
            "and compute the remainder modulo 7; discuss the parameter lambda. "
          : "Let a_1, a_2, ... be the sequence defined by a_{n+1} = a_n^2 + 1 for all n >= 1. Prove that for all "
            "positive integers n the polynomial x^n - a_n is irreducible, find all positive integers m, n such that "
            "m + n divides it, and compute the remainder modulo 7; discuss the parameter \\lambda. ";
  std::string text;
  while (text.size() < 9 * 1024) text += para;
  // The loop overshoots by up to one paragraph. This cuts by bytes, to 9216, and so can split a
  // Greek or Chinese character.
  text.resize(9 * 1024);
  // Keep the cut on a character boundary.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  // Once the continuation bytes are gone, their lead byte is last and must go too. A three-byte
  // character ending exactly at the cut is also removed, leaving 9213 bytes; ASCII text keeps all
  // 9216.
  if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
  return text;
}

void BM_ValidatePlan(benchmark::State& state) {
  // Parsed once before the loop, so the timing covers validation alone.
  const json::Value plan = *json::parse(plan_text());
  for (auto _ : state) {
    auto r = reasoning::validate_blueprint_signature(plan, kCapabilities);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ValidatePlan);

void BM_CompileAndHashPlan(benchmark::State& state) {
  const json::Value plan = *json::parse(plan_text());
  for (auto _ : state) {
    auto graph = reasoning::compile_blueprint_graph(plan, kCapabilities);
    benchmark::DoNotOptimize(graph);
  }
}
BENCHMARK(BM_CompileAndHashPlan);

void BM_ParseReplyValidateCompile(benchmark::State& state) {
  // The plan is wrapped in a Markdown json fence, so the reply parser has to get past the fence on
  // each iteration.
  const std::string reply = "```json\n" + plan_text() + "\n```";
  for (auto _ : state) {
    // Starts from raw text, so unlike the two benchmarks above, each iteration also pays for
    // parsing the JSON.
    auto plan = reasoning::parse_planner_reply(reply, kCapabilities);
    auto graph = reasoning::compile_blueprint_graph(*plan, kCapabilities);
    benchmark::DoNotOptimize(graph);
  }
}
BENCHMARK(BM_ParseReplyValidateCompile);

void BM_GraphHash(benchmark::State& state) {
  // The graph is compiled before the loop, so only hashing is timed.
  const json::Value graph = *reasoning::compile_blueprint_graph(*json::parse(plan_text()), kCapabilities);
  for (auto _ : state) benchmark::DoNotOptimize(reasoning::graph_hash(graph));
  // Throughput is counted against the graph's compact JSON size, worked out once after the timed
  // loop.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(json::to_compact_string(graph).size()));
}
BENCHMARK(BM_GraphHash);

void BM_ClassifyMathDomain(benchmark::State& state) {
  const std::string text = math_text(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(reasoning::classify_math_domain(text));
  // Uses the real size, since trimming can leave the mixed text shorter than 9216 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
// Registers two runs: 0 selects the ASCII text and 1 the mixed-script one.
BENCHMARK(BM_ClassifyMathDomain)->ArgName("mixed_script")->Arg(0)->Arg(1);

// Domain, score and bucket: the whole per-solve classification.
void BM_ClassifyDifficulty(benchmark::State& state) {
  const std::string text = math_text(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(reasoning::classify_difficulty(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ClassifyDifficulty)->ArgName("mixed_script")->Arg(0)->Arg(1);

void BM_RenderPlannerPrompt(benchmark::State& state) {
  // The ASCII variant is used, so cutting at 2000 bytes cannot split a character.
  const reasoning::PlannerRequest request{"problem:bench", math_text(false).substr(0, 2000), "general"};
  for (auto _ : state) {
    auto prompt = reasoning::render_planner_prompt(request, kCapabilities, 12000, 32);
    benchmark::DoNotOptimize(prompt);
  }
}
BENCHMARK(BM_RenderPlannerPrompt);

}  // namespace

// This defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
