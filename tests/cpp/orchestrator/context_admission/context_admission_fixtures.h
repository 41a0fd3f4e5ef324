// Builders for context admission tests: a scripted model port, blueprint
// documents, model replies, request limits, a strategy with context
// admission settings, scratch directories and what another user may plant
// in place of this user's parent of context stores.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contracts/budget.h"
#include "core/operation_context.h"
#include "core/port_error.h"
#include "cpp/orchestrator/run/runtime_fakes.h"
#include "json/parser.h"
#include "json/value.h"
#include "orchestrator/context_admission/ephemeral_context_store.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/strategy/execution_strategy.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace context_admission_fakes {

// Answers each call with the next scripted reply; an exhausted script
// answers Unavailable "script_exhausted". Records every request with the
// operation id of its context.
class ScriptedModelPort final : public ModelPort {
 public:
  using Reply = std::function<std::expected<std::string, core::PortError>(const core::OperationContext&)>;

  std::expected<std::string, core::PortError> complete(const core::OperationContext& context,
                                                       const ModelRequest& request) override {
    requests.push_back(request);
    operation_ids.push_back(context.operation_id());
    deadlines.push_back(context.deadline());
    if (replies.empty()) {
      return std::unexpected(core::PortError(core::PortErrorKind::Unavailable, "script_exhausted", "no reply left"));
    }
    Reply reply = std::move(replies.front());
    replies.pop_front();
    return reply(context);
  }

  void text(std::string reply) {
    replies.push_back([reply = std::move(reply)](const core::OperationContext&) { return reply; });
  }
  void failure(core::PortError error) {
    replies.push_back([error = std::move(error)](const core::OperationContext&) {
      return std::expected<std::string, core::PortError>(std::unexpected(error));
    });
  }

  std::deque<Reply> replies;
  std::vector<ModelRequest> requests;
  std::vector<std::string> operation_ids;
  std::vector<std::optional<std::uint64_t>> deadlines;
};

// A runtime over the scripted model port and the recording sink.
struct SidecarRuntime {
  std::shared_ptr<ScriptedModelPort> model = std::make_shared<ScriptedModelPort>();
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::unique_ptr<CanonicalRuntime> runtime = std::make_unique<CanonicalRuntime>(RuntimePorts{
      .model = model,
      .tool = std::make_shared<FakeToolPort>(),
      .verifier = std::make_shared<FakeVerifierPort>(),
      .event_sink = sink,
      .compile = std::make_shared<FakeCompilePort>(),
      .reason = std::make_shared<FakeReasonPort>(),
  });
};

inline json::Value parse_json(std::string_view text) {
  auto value = json::parse(text);
  if (!value) throw std::runtime_error(value.error().message());
  return std::move(*value);
}

// One blueprint step; `extra` adds members (after a comma).
inline std::string blueprint_step(std::string_view id, std::string_view depends_on = "[]",
                                  std::string_view method = "direct", std::string_view completion = "done",
                                  std::string_view tool_intents = "[]") {
  return std::string(R"({"step_id":")") + std::string(id) + R"(","goal":"g","depends_on":)" +
         std::string(depends_on) + R"(,"method":")" + std::string(method) +
         R"(","expected_artifact":"a","tool_intents":)" + std::string(tool_intents) +
         R"(,"completion_condition":")" + std::string(completion) + R"(","fallback":"f"})";
}

// A blueprint with the given steps array and math domain.
inline std::string blueprint_text(std::string_view steps, std::string_view domain = "algebra") {
  return std::string(R"({"schema_version":"v1","blueprint_id":"bp-1","problem_ref":"problem:1","revision":0,)") +
         R"("math_signature":{"domain":")" + std::string(domain) +
         R"("},"normalized_goal":"find x","assumptions":[],"strategy":"direct","steps":)" + std::string(steps) +
         R"(,"verification_obligations":[{"obligation_id":"correctness","description":"check"}],)"
         R"("budgets":{"max_model_calls":2,"max_tool_calls":1,"max_nodes":8}})";
}

inline json::Value one_step_blueprint(std::string_view domain = "algebra") {
  return parse_json(blueprint_text("[" + blueprint_step("solve") + "]", domain));
}

// A context-need assessment reply.
inline std::string assessment_reply(std::string_view mode = "proof_context_path", double confidence = 0.8,
                                    std::string_view rationale = "multi-step derivation with checks") {
  return std::string(R"({"schema_version":"context-need-assessment-v1","reasoning_horizon":"medium",)") +
         R"("estimated_dependency_depth":3,"branching_risk":"low","obligation_density":"medium",)"
         R"("tool_dependency_risk":"low","verifier_risk":"medium","recommended_context_mode":")" +
         std::string(mode) + R"(","confidence":)" + std::to_string(confidence) +
         R"(,"public_rationale_summary":")" + std::string(rationale) + R"("})";
}

// A route decision reply: a stop without a child, or a continue to `child`.
inline std::string decision_reply(std::string_view node, std::optional<std::string_view> child,
                                  double confidence = 0.9) {
  const std::string selected = child ? "\"" + std::string(*child) + "\"" : "null";
  return std::string(R"({"node_id":")") + std::string(node) + R"(","selected_child":)" + selected +
         R"(,"confidence":)" + std::to_string(confidence) + R"(,"public_reason":"structure fits","stop_or_continue":")" +
         (child ? "continue" : "stop") + "\"}";
}

// Generous limits: the sidecar runs and every call fits.
inline contracts::RequestBudgetLimits roomy_limits() {
  return contracts::RequestBudgetLimits{
      .max_model_calls = 64,
      .max_tokens = 1000000,
      .max_tool_calls = 4,
      .max_verifier_calls = 4,
      .max_nodes = 64,
      .max_internal_concurrency = 1,
      .max_wall_time_ms = 1200000,
      .max_cost_micro_usd = 100000000,
  };
}

inline const std::string& test_profile_hash() {
  static const std::string hash(64, 'a');
  return hash;
}

// A strategy with context admission settings, or without any.
inline ExecutionStrategy strategy_with(std::optional<ContextAdmissionRoute> route) {
  ExecutionStrategy strategy;
  strategy.profile_hash = test_profile_hash();
  strategy.context_admission_route = route;
  return strategy;
}

inline ContextAdmissionRoute route_settings(std::uint8_t max_route_decisions = 4,
                                            ContextFallbackMode fallback = ContextFallbackMode::ProofContextPath) {
  return ContextAdmissionRoute{.low_confidence_fallback_mode = fallback, .max_route_decisions = max_route_decisions};
}

// A fresh, empty scratch directory below the test area's temporary root.
inline std::filesystem::path scratch_dir(std::string_view name) {
  const char* base = std::getenv("PELLRUN_TEST_TMPDIR");
  std::filesystem::path dir = std::filesystem::path(base ? base : "test-tmp") / "context_admission" / name;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return std::filesystem::absolute(dir);
}

// The entries of a directory, or none when it is missing.
inline std::vector<std::string> entries_of(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Something that stands at this user's parent of context stores below a
// temporary directory before any store is made there, as another user may
// plant it in a shared one.
struct PlantedParent {
  std::string name;
  // Plants it below `tmp`; false when it cannot be set up here (another
  // owner needs root).
  std::function<bool(const std::filesystem::path& tmp)> plant;
  // Why the parent is refused, as the warning says it.
  std::string reason;
  // Whether what was planted is as it was, with nothing made in or through it.
  std::function<bool(const std::filesystem::path& tmp)> untouched;
  // The entries of `tmp` that planting made.
  std::vector<std::string> entries;
};

inline std::filesystem::path planted_parent_in(const std::filesystem::path& tmp) {
  return tmp / context_store_parent_name();
}

inline bool is_private_empty_dir(const std::filesystem::path& dir, mode_t mode, uid_t owner) {
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 07777) == mode &&
         st.st_uid == owner && entries_of(dir).empty();
}

// An id other than this user's.
inline uid_t other_user_id() { return ::geteuid() == 65534 ? 65533 : 65534; }

inline std::vector<PlantedParent> planted_parents() {
  namespace fs = std::filesystem;
  return {
      {"link",
       [](const fs::path& tmp) {
         fs::create_directories(tmp / "elsewhere");
         fs::permissions(tmp / "elsewhere", fs::perms::owner_all, fs::perm_options::replace);
         fs::create_directory_symlink(tmp / "elsewhere", planted_parent_in(tmp));
         return true;
       },
       "is a symbolic link",
       [](const fs::path& tmp) {
         return fs::is_symlink(planted_parent_in(tmp)) && is_private_empty_dir(tmp / "elsewhere", 0700, ::geteuid());
       },
       {context_store_parent_name(), "elsewhere"}},
      {"plain-file",
       [](const fs::path& tmp) {
         std::ofstream(planted_parent_in(tmp)) << "planted";
         return true;
       },
       "is not a directory",
       [](const fs::path& tmp) {
         std::ifstream in(planted_parent_in(tmp));
         const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         return fs::is_regular_file(fs::symlink_status(planted_parent_in(tmp))) && text == "planted";
       },
       {context_store_parent_name()}},
      {"open-mode",
       [](const fs::path& tmp) {
         fs::create_directories(planted_parent_in(tmp));
         return ::chmod(planted_parent_in(tmp).c_str(), 0755) == 0;
       },
       "has mode 0755, not 0700",
       [](const fs::path& tmp) { return is_private_empty_dir(planted_parent_in(tmp), 0755, ::geteuid()); },
       {context_store_parent_name()}},
      {"other-owner",
       [](const fs::path& tmp) {
         const fs::path parent = planted_parent_in(tmp);
         fs::create_directories(parent);
         return ::chmod(parent.c_str(), 0700) == 0 && ::geteuid() == 0 &&
                ::chown(parent.c_str(), other_user_id(), other_user_id()) == 0;
       },
       "is owned by another user",
       [](const fs::path& tmp) { return is_private_empty_dir(planted_parent_in(tmp), 0700, other_user_id()); },
       {context_store_parent_name()}},
  };
}

// The entries of a directory, in byte order.
inline std::vector<std::string> sorted_entries_of(const std::filesystem::path& dir) {
  std::vector<std::string> names = entries_of(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // inline namespace context_admission_fakes
}  // namespace pellrun::orchestrator::testing
