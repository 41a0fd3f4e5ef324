// Fuzzes the reading of a planning reply with the input as the model's reply.
// - The fence stripper returns a part of its input.
// - A reply either gives a blueprint the strict validator accepts (an object
//   with no hidden-reasoning or answer-like member) or non-empty findings,
//   each with its message.
// - Reading is idempotent: the blueprint's compact text, bare or in a ```json
//   fence, reads back as the same blueprint (the lenient rewrites have
//   nothing left to change).
// Seeds: fuzz/corpus/planner_reply_fuzz.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "json/writer.h"
#include "reasoning/blueprint/blueprint_validator.h"
#include "reasoning/planning/planner_reply.h"

namespace {

using namespace pellrun;
using namespace pellrun::reasoning;

bool is_part_of(std::string_view part, std::string_view whole) {
  if (part.empty()) return true;
  const std::less_equal<const char*> at_or_before;
  return at_or_before(whole.data(), part.data()) && at_or_before(part.data() + part.size(), whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);

  FUZZ_CHECK(is_part_of(strip_code_fence(reply), reply));

  const auto plan = parse_planner_reply(reply, pellrun::fuzz::plan_capabilities());
  if (!plan) {
    FUZZ_CHECK(!plan.error().empty());
    for (const auto& finding : plan.error()) FUZZ_CHECK(!finding.message.empty());
    return 0;
  }
  FUZZ_CHECK(plan->is_object());
  FUZZ_CHECK(validate_blueprint_signature(*plan, pellrun::fuzz::plan_capabilities()).has_value());
  FUZZ_CHECK(!scan_hidden_reasoning_keys(*plan) && !scan_answer_like_keys(*plan));

  const std::string compact = json::to_compact_string(*plan);
  for (const std::string& again : {compact, "```json\n" + compact + "\n```"}) {
    const auto reread = parse_planner_reply(again, pellrun::fuzz::plan_capabilities());
    FUZZ_CHECK(reread.has_value() && *reread == *plan);
  }
  return 0;
}
