/*
 * Checks small stateless helpers, each by direct calls with literal input: building contract
 * errors, counting branches, recognising short numeric answers, redacting text, and shaping public
 * trace events as JSON. Exact messages and compact JSON are compared, so a change of wording or
 * key order shows up here. The cases lean on the edges, such as empty lists, wrong JSON types,
 * length limits and saturation.
 */
#include "orchestrator/run/runtime_routines.h"

#include <gtest/gtest.h>

#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::orchestrator {
namespace {

json::Value parse(std::string_view text) { return json::parse(text).value(); }

TEST(RuntimeRoutines, ContextAdmissionContractError) {
  reasoning::ContextAdmissionError invalid;
  invalid.kind = reasoning::ContextAdmissionError::Kind::InvalidRouteDecision;
  invalid.message = "missing field `node_id`";
  // The error kind selects the prefix, and the code stays the same for the caller.
  const core::PortError e = context_admission_contract_error(invalid);
  EXPECT_EQ(e.kind(), core::PortErrorKind::InvalidInput);
  EXPECT_EQ(e.code(), "context_admission_contract_invalid");
  EXPECT_EQ(e.message(), "invalid context route decision: missing field `node_id`");

  reasoning::ContextAdmissionError blueprint;
  blueprint.kind = reasoning::ContextAdmissionError::Kind::InvalidBlueprint;
  blueprint.diagnostics.push_back({reasoning::BlueprintDiagnosticCode::DependencyCycle, "s1", "cycle"});
  // A diagnostic without a step id loses the "@" part: the first prints as
  // DependencyCycle@s1:cycle, this one as InvalidBudget:budget, joined by "; ".
  blueprint.diagnostics.push_back({reasoning::BlueprintDiagnosticCode::InvalidBudget, std::nullopt, "budget"});
  EXPECT_EQ(context_admission_contract_error(blueprint).message(),
            "invalid blueprint for context assessment: DependencyCycle@s1:cycle; InvalidBudget:budget");
  // The overload that takes bare diagnostics must give the same text as the full error.
  EXPECT_EQ(context_admission_contract_error(blueprint.diagnostics).message(),
            context_admission_contract_error(blueprint).message());
}

TEST(RuntimeRoutines, CountNonMainBranches) {
  context::ContextBranch main, main2, other, capital;
  main.branch_name = "main";
  main2.branch_name = "main";
  other.branch_name = "context-a";
  capital.branch_name = "Main";
  const context::ContextBranch* three[] = {&main, &main2, &other};
  // The second argument is a count to add to: 5 plus the one branch not named "main" gives 6. The
  // name match is case-sensitive, so "Main" counts below, and a full counter stays at its maximum.
  EXPECT_EQ(count_non_main_branches(three, 5), 6u);
  const context::ContextBranch* with_capital[] = {&capital};
  EXPECT_EQ(count_non_main_branches(with_capital, 0), 1u);
  EXPECT_EQ(count_non_main_branches(three, SIZE_MAX), SIZE_MAX);
}

TEST(RuntimeRoutines, CompactNumericExpressions) {
  // Outer whitespace is ignored, even the no-break space after "1", but a space inside, as in "2
  // pi", is refused. A bare "pi" fails while "2pi" passes, and 80 digits is the longest run
  // accepted. The last literal is split because a hex escape would otherwise swallow the digit
  // that follows it.
  struct Row {
    std::string text;
    bool expected;
  } rows[] = {
      {"3\\sqrt{2}", true}, {"2pi", true},     {" -1/2 ", true},           {"[1,2]", true},
      {"x+1", false},       {"1e5", false},    {"2 pi", false},            {"2*3", false},
      {"", false},          {"   ", false},    {"pi", false},              {std::string(80, '9'), true},
      {std::string(81, '9'), false},           {"1\xC2\xA0", true},        {"\xC3\xA9" "1", false},
  };
  for (const Row& row : rows) EXPECT_EQ(is_compact_numeric_expression(row.text), row.expected) << row.text;
}

TEST(RuntimeRoutines, AnswerEdgeTrimCharacters) {
  for (char32_t c : {U' ', U'\t', U'\u00A0', U'\u3000', U'$', U')', U'*', U',', U'.', U':', U';', U'=', U']', U'`', U'}'}) {
    EXPECT_TRUE(is_answer_edge_trim_char(c)) << static_cast<std::uint32_t>(c);
  }
  // Opening brackets stay although closing ones are trimmed, and the zero-width space does not
  // count as whitespace. A leading minus must survive because it changes the answer.
  for (char32_t c : {U'(', U'[', U'{', U'a', U'1', U'-', U'\u200B'}) {
    EXPECT_FALSE(is_answer_edge_trim_char(c)) << static_cast<std::uint32_t>(c);
  }
}

TEST(RuntimeRoutines, RedactEachText) {
  // Only the value after the key is replaced; order and harmless entries are kept.
  EXPECT_EQ(redact_each_text({"ok", "api_key=abc"}), (std::vector<std::string>{"ok", "api_key=[REDACTED]"}));
}

TEST(RuntimeRoutines, TraceCorrelation) {
  // Missing ids are filled in, and ids that already match are accepted unchanged.
  auto bound = normalize_public_trace_correlation({parse(R"({"kind":"a"})"), parse(R"({"run_id":"r","trace_id":"t"})")},
                                                  "r", "t");
  ASSERT_TRUE(bound);
  EXPECT_EQ(json::to_compact_string((*bound)[0]), R"({"kind":"a","run_id":"r","trace_id":"t"})");
  // Event 1 is bad as well, but checking stops at the first bad event in list order. Positions in
  // the messages count from 0.
  EXPECT_EQ(normalize_public_trace_correlation({parse(R"({"run_id":7})"), parse("3")}, "r", "t").error(),
            "public trace event 0 has non-string run_id");
  EXPECT_EQ(normalize_public_trace_correlation({parse("{}"), parse("[]")}, "r", "t").error(),
            "public trace event 1 must be a JSON object");
  // An id that differs is an error and is not overwritten.
  EXPECT_EQ(normalize_public_trace_correlation({parse(R"({"trace_id":"x"})")}, "r", "t").error(),
            "public trace event 0 has mismatched trace_id");
  EXPECT_TRUE(normalize_public_trace_correlation({}, "r", "t").value().empty());
}

TEST(RuntimeRoutines, PublicEventsToJson) {
  const contracts::PublicTraceEvent events[] = {{1, "run_started", "Run.", {"router://a"}, std::nullopt},
                                                {2, "node", "Node.", {}, "n1"}};
  // An absent node id becomes an explicit null, so the key is present in either case.
  const auto values = public_events_to_json(events);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(json::to_compact_string(values[0]),
            R"({"evidence_refs":["router://a"],"kind":"run_started","node_id":null,"sequence":1,"summary":"Run."})");
  EXPECT_EQ(values[1].find("node_id")->as_string(), "n1");
}

TEST(RuntimeRoutines, FindToolArgumentsRef) {
  // Only the third reference is a key of the committed object. The search passes over the two
  // before it and returns the key together with its value.
  const json::Value committed = parse(R"({"tool_arguments:sympy_solve:s1:0":{"x":1}})");
  auto found = find_tool_arguments_ref({"tool_arguments", "tool_arguments:other", "tool_arguments:sympy_solve:s1:0"},
                                       committed.as_object());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->first, "tool_arguments:sympy_solve:s1:0");
  EXPECT_EQ(found->second, parse(R"({"x":1})"));
  EXPECT_FALSE(find_tool_arguments_ref({"tool_arguments:x"}, committed.as_object()));
}

}  // namespace
}  // namespace pellrun::orchestrator
