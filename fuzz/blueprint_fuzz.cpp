// Fuzzes the blueprint reader, its identity, the strict validator and the
// graph compiler with the input as blueprint text.
// - The reader accepts exactly the texts that parse to an object, as that
//   object; otherwise it gives one finding: InvalidJson when the text does
//   not parse, InvalidShape when it is not an object.
// - The identity is "uuidv5:" and 32 lower-case hex digits, and the compact
//   and pretty texts of the blueprint read back to the same identity.
// - The validator is deterministic, never returns an empty list of findings,
//   and a blueprint it accepts holds no hidden-reasoning or answer-like
//   member; the signature check adds only the math signature's own finding.
// - The compiler reports the findings of the validator and signature check as
//   they are, and gives the same graph twice.
// Seeds: fuzz/corpus/blueprint_fuzz.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "json/parser.h"
#include "json/writer.h"
#include "reasoning/blueprint/blueprint.h"
#include "reasoning/blueprint/blueprint_compiler.h"
#include "reasoning/blueprint/blueprint_validator.h"

namespace {

using namespace pellrun;
using namespace pellrun::reasoning;

bool is_identity(std::string_view id) {
  constexpr std::string_view kPrefix = "uuidv5:";
  constexpr std::size_t kHexDigits = 32;
  if (!id.starts_with(kPrefix) || id.size() != kPrefix.size() + kHexDigits) return false;
  for (char c : id.substr(kPrefix.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void check_findings(const Diagnostics& findings) {
  FUZZ_CHECK(!findings.empty());
  for (const auto& finding : findings) {
    FUZZ_CHECK(!finding.message.empty());
    FUZZ_CHECK(format_diagnostic(finding).starts_with(diagnostic_code_name(finding.code)));
  }
}

void check_validation(const json::Value& blueprint) {
  const auto validated = validate_solution_blueprint(blueprint, pellrun::fuzz::plan_capabilities());
  FUZZ_CHECK(validate_solution_blueprint(blueprint, pellrun::fuzz::plan_capabilities()) == validated);
  const auto signed_domain = validate_blueprint_signature(blueprint, pellrun::fuzz::plan_capabilities());
  if (!validated) {
    check_findings(validated.error());
    FUZZ_CHECK(!signed_domain.has_value() && signed_domain.error() == validated.error());
  } else {
    FUZZ_CHECK(!scan_hidden_reasoning_keys(blueprint));
    FUZZ_CHECK(!scan_answer_like_keys(blueprint));
    const json::Value* signature = blueprint.find("math_signature");
    FUZZ_CHECK(signature != nullptr);
    const auto domain = parse_exact_math_signature(*signature);
    if (domain) {
      FUZZ_CHECK(signed_domain.has_value() && *signed_domain == *domain);
    } else {
      FUZZ_CHECK(!signed_domain.has_value() && signed_domain.error() == domain.error());
      FUZZ_CHECK(domain.error().size() == 1 &&
                 domain.error()[0].code == BlueprintDiagnosticCode::InvalidMathSignature);
    }
  }

  const auto graph = compile_blueprint_graph(blueprint, pellrun::fuzz::plan_capabilities());
  FUZZ_CHECK(compile_blueprint_graph(blueprint, pellrun::fuzz::plan_capabilities()) == graph);
  if (!signed_domain) {
    FUZZ_CHECK(!graph.has_value() && graph.error().kind == BlueprintCompileError::Kind::Validation &&
               graph.error().diagnostics == signed_domain.error());
  } else if (!graph) {
    FUZZ_CHECK(graph.error().kind == BlueprintCompileError::Kind::InvalidField && !graph.error().field.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto blueprint = parse_blueprint_json(text);
  const auto parsed = json::parse(text);
  if (!blueprint) {
    check_findings(blueprint.error());
    FUZZ_CHECK(blueprint.error().size() == 1);
    const BlueprintDiagnostic& finding = blueprint.error()[0];
    FUZZ_CHECK(!finding.step.has_value());
    if (parsed) {
      FUZZ_CHECK(!parsed->is_object() && finding.code == BlueprintDiagnosticCode::InvalidShape);
    } else {
      FUZZ_CHECK(finding.code == BlueprintDiagnosticCode::InvalidJson);
    }
    return 0;
  }
  FUZZ_CHECK(parsed.has_value() && *parsed == *blueprint && blueprint->is_object());

  const std::string id = blueprint_identity(*blueprint);
  FUZZ_CHECK(is_identity(id));
  for (const std::string& again : {json::to_compact_string(*blueprint), json::to_pretty_string(*blueprint)}) {
    const auto reread = parse_blueprint_json(again);
    FUZZ_CHECK(reread.has_value() && *reread == *blueprint);
    FUZZ_CHECK(blueprint_identity(*reread) == id);
  }

  check_validation(*blueprint);
  return 0;
}
