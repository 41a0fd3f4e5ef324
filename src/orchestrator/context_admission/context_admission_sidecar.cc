/*
 * Runs the sidecar as one sequence: check wall time, derive two child contexts, assess, follow the
 * route tree by model replies, ask for a branch preparation and assemble the record. A step gives
 * either its value or an Ending, which end() turns into an error or into one event and a null
 * record. The steps share the caller's ledger and event sequence, along with a start time and two
 * contexts that run() must set before it uses assess(), route() or emit(). Model calls are charged
 * before they are sent, so a soft end still leaves its usage in the ledger.
 */
#include "orchestrator/context_admission/context_admission_sidecar.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "json/parser.h"
#include "json/record.h"
#include "orchestrator/context_admission/blueprint_context_features.h"
#include "orchestrator/context_admission/context_admission_prompts.h"
#include "orchestrator/context_admission/context_branch_preparation.h"
#include "orchestrator/context_admission/context_route_tree.h"
#include "orchestrator/context_admission/ephemeral_context_store.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/model_call_charge.h"
#include "orchestrator/run/operation_checks.h"
#include "orchestrator/run/run_usage.h"
#include "orchestrator/run/runtime_routines.h"

namespace pellrun::orchestrator {

namespace {

using StageResult = std::expected<std::shared_ptr<const ContextAdmissionRecord>, SolveError>;
using contracts::RouteContinuation;

// The first three names are for child contexts of the root and kAssessmentOperationId for a child
// of the sidecar context. The node names label events instead.
constexpr std::string_view kSkippedOperation = "context-admission-skipped";
constexpr std::string_view kSidecarOperation = "context-admission";
constexpr std::string_view kEventOperation = "context-admission-event";
constexpr std::string_view kAssessmentOperationId = "context-assessment";
constexpr std::string_view kSidecarNode = "context-admission";
constexpr std::string_view kBranchNode = "state-policy";
// Part of the object that is hashed for a soft end, so changing it changes those evidence hashes.
constexpr std::string_view kUnavailableVersion = "context-sidecar-unavailable-v1";

// How a step that did not produce its value ends the sidecar: softly with a
// reason and a diagnostic, or with the error that ends the solve.
struct Ending {
  // Set when the solve must end; reason and diagnostic are then empty and end() does not read
  // them.
  std::optional<SolveError> error;
  // Placed in the event text after "skipped because", so it is written as a clause without a
  // closing period.
  std::string reason;
  // Reaches the event only through the evidence hash; the message does not show it.
  std::string diagnostic;

  static Ending fail(SolveError e) { return Ending{std::move(e), {}, {}}; }
  static Ending soft(std::string_view reason, std::string diagnostic) {
    return Ending{std::nullopt, std::string(reason), std::move(diagnostic)};
  }
};

// An error here is not yet a SolveError: the caller has to pass it to end(), which tells soft from
// hard.
template <class T>
using Step = std::expected<T, Ending>;

// For faults in the summary, the tree or the typed walk. Bad model replies do not come through
// here, as they end softly.
SolveError contract_error(const ContextAdmissionError& error) {
  return SolveError::strategy_profile_rejected(context_admission_contract_error(error));
}

std::string port_diagnostic(const core::PortError& error) { return fmt::format("{}: {}", error.code(), error.message()); }

// Stops at zero because the unsigned subtraction would wrap once usage passes the limit: limit
// 120000 with usage 95000 leaves 25000, with usage 130000 it leaves 0.
std::uint64_t remaining_wall_time(const contracts::RequestBudgetLimits& limits,
                                  const contracts::RequestBudgetUsage& usage) {
  return usage.wall_time_ms >= limits.max_wall_time_ms ? 0 : limits.max_wall_time_ms - usage.wall_time_ms;
}

// Any setting other than ProofContextPath becomes CompressedHistoryPath, so a new fallback value
// needs its own case here.
ContextMode fallback_context_mode(ContextFallbackMode mode) noexcept {
  return mode == ContextFallbackMode::ProofContextPath ? ContextMode::ProofContextPath
                                                       : ContextMode::CompressedHistoryPath;
}

// One run of the sidecar, from the gate to the record.
class SidecarRun {
 public:
  // Keeps references only, so all three arguments must outlive the object. run_context_admission
  // meets this by using it as a temporary within one expression.
  SidecarRun(const ContextAdmissionCall& call, const ContextAdmissionOptions& options,
             const ContextAdmissionRoute& settings)
      : call_(call), options_(options), settings_(settings) {}

  StageResult run();

 private:
  std::chrono::steady_clock::time_point now() const {
    return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
  }
  // Meaningful only after run() has set started_.
  std::uint64_t elapsed() const { return elapsed_ms(started_, now()); }

  // Publishes the soft end on `context` and returns no record.
  StageResult end(const core::OperationContext& context, Ending ending);
  // Skips the sidecar before its contexts exist.
  StageResult skip(std::string_view reason, std::string diagnostic);
  std::expected<void, SolveError> emit(std::string_view kind, std::string_view node, const std::string& message,
                                       std::vector<std::string> evidence);

  // After a failed model call or context check: the root's own failure ends
  // the solve; otherwise the soft end named by the caller follows.
  Ending after_failure(std::string_view reason, const core::PortError& error) const;
  // Charges and makes one model call in a child of the sidecar context.
  Step<std::string> call_model(std::string_view operation_id, std::uint64_t timeout_ms, std::string_view operation,
                               std::string_view schema_id, std::string prompt, std::uint32_t output_tokens,
                               std::string_view unavailable_reason, std::string_view deadline_reason);
  Step<ContextNeedAssessmentV1> assess(const contracts::BlueprintContextSummary& summary,
                                       const contracts::RequestBudgetUsage& usage);
  // The route loop; gives the accepted decisions, the last one a stop.
  Step<std::vector<ContextRouteDecisionV1>> route(const ContextNeedAssessmentV1& assessment,
                                                  const contracts::BlueprintContextSummary& summary,
                                                  const ContextRouteTreeV1& tree, const std::string& tree_hash);

  const ContextAdmissionCall& call_;
  const ContextAdmissionOptions& options_;
  const ContextAdmissionRoute& settings_;
  std::chrono::steady_clock::time_point started_{};
  // Parent of the model call contexts, created with the sidecar's own timeout. Empty until run()
  // has passed its wall-time checks, and call_model dereferences it without a test.
  std::optional<core::OperationContext> sidecar_;
  // Child of the root and not of the sidecar context, so that events, the soft end included, can
  // still be published when the sidecar's time is used up.
  std::optional<core::OperationContext> event_;
};

// A soft end is itself fallible: if its event cannot be published, the solve ends with that error.
// The null pointer is a success value, meaning that the solve goes on without a record.
StageResult SidecarRun::end(const core::OperationContext& context, Ending ending) {
  if (ending.error) return std::unexpected(std::move(*ending.error));
  if (auto emitted = context_admission_unavailable(call_.runtime, context, call_.event_sequence, call_.request,
                                                   ending.reason, ending.diagnostic);
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }
  return nullptr;
}

// Derives a context of its own because both wall-time checks come before event_ is filled. If that
// fails, the skip turns into an error.
StageResult SidecarRun::skip(std::string_view reason, std::string diagnostic) {
  auto context = core::OperationContext::child_str(call_.root, kSkippedOperation);
  if (!context) return std::unexpected(SolveError::planner_model(std::move(context).error()));
  return end(*context, Ending::soft(reason, std::move(diagnostic)));
}

// Requires event_ to be filled. The event sequence is the caller's, passed by reference, so these
// events share one numbering with the rest of the run.
std::expected<void, SolveError> SidecarRun::emit(std::string_view kind, std::string_view node,
                                                 const std::string& message, std::vector<std::string> evidence) {
  return call_.runtime.emit_event(*event_, call_.event_sequence, kind, message, std::move(evidence), node);
}

// The root is asked first because its cancellation or deadline can also be what made the call
// fail. A route call that overruns its 2000 ms under an active root ends softly; the same failure
// under a cancelled root ends the solve.
Ending SidecarRun::after_failure(std::string_view reason, const core::PortError& error) const {
  if (auto root = call_.root.check_active(); !root) return Ending::fail(SolveError::planner_model(root.error()));
  return Ending::soft(reason, port_diagnostic(error));
}

Step<std::string> SidecarRun::call_model(std::string_view operation_id, std::uint64_t timeout_ms,
                                         std::string_view operation, std::string_view schema_id, std::string prompt,
                                         std::uint32_t output_tokens, std::string_view unavailable_reason,
                                         std::string_view deadline_reason) {
  // The charge depends on the prompt's size in bytes, so it must be computed before the prompt is
  // moved into the request. A prompt that cannot be charged ends the solve and is not sent.
  auto charge = model_call_charge(prompt.size(), output_tokens);
  if (!charge) return std::unexpected(Ending::fail(std::move(charge).error()));
  // Committed before the call is made, and not given back here when the call fails or its reply is
  // rejected. Later usage snapshots therefore include failed calls.
  if (auto committed = reserve_and_commit(call_.ledger, *charge); !committed) {
    return std::unexpected(Ending::fail(std::move(committed).error()));
  }
  auto context = child_str_with_timeout(*sidecar_, operation_id, timeout_ms);
  if (!context) return std::unexpected(Ending::fail(SolveError::planner_model(std::move(context).error())));
  auto reply = call_.runtime.model_port().complete(
      *context, ModelRequest{std::string(operation), std::move(prompt), std::string(schema_id)});
  if (!reply) return std::unexpected(after_failure(unavailable_reason, reply.error()));
  // A reply may come back after the call's time has run out. Checking the context again discards
  // such a late reply, with a reason that differs from that of a failed call.
  if (auto active = context->check_active(); !active) {
    return std::unexpected(after_failure(deadline_reason, active.error()));
  }
  return std::move(*reply);
}

// Gets its value by one model call followed by JSON parsing and typed reading against the same
// summary that the prompt showed. Both reading failures are soft. The usage given to the prompt
// was taken before this call was charged, so it does not include the call itself.
Step<ContextNeedAssessmentV1> SidecarRun::assess(const contracts::BlueprintContextSummary& summary,
                                                 const contracts::RequestBudgetUsage& usage) {
  std::string prompt =
      context_assessment_prompt(summary, call_.graph_capabilities, call_.limits, usage, settings_);
  auto reply = call_model(kAssessmentOperationId, kAssessmentTimeBoundMs, kContextAssessmentOperation,
                          kContextAssessmentSchemaId, std::move(prompt), kContextAssessmentOutputTokens,
                          "context assessment model call was unavailable or timed out",
                          "context assessment exceeded its sidecar deadline");
  if (!reply) return std::unexpected(std::move(reply).error());
  auto parsed = json::parse(*reply);
  if (!parsed) {
    return std::unexpected(Ending::soft("context assessment was not valid JSON", parsed.error().message()));
  }
  auto assessment = reasoning::parse_context_need_assessment(std::move(*parsed), summary);
  if (!assessment) {
    return std::unexpected(Ending::soft("context assessment failed typed validation", assessment.error().display()));
  }
  return std::move(*assessment);
}

// Visits one node per turn and makes one model call for it. The accepted list serves both as the
// history shown in the next prompt and as the result, so a decision joins it only after its checks
// have passed.
Step<std::vector<ContextRouteDecisionV1>> SidecarRun::route(const ContextNeedAssessmentV1& assessment,
                                                            const contracts::BlueprintContextSummary& summary,
                                                            const ContextRouteTreeV1& tree,
                                                            const std::string& tree_hash) {
  const std::string& request_id = call_.request.request_id;
  std::vector<ContextRouteDecisionV1> accepted;
  std::string current = tree.root_node;
  // The final stop counts toward the bound. With a bound of 3, Continue, Continue, Stop returns
  // three decisions on the third turn, while a third Continue leaves the loop and ends softly. A
  // bound of 0 makes no call and ends softly too.
  for (std::uint8_t number = 0; number < settings_.max_route_decisions; ++number) {
    const auto found = tree.nodes.find(current);
    // The name is either the tree's root or a child its parent lists, so a miss is a fault of the
    // tree and not of the model. That is why it ends the solve.
    if (found == tree.nodes.end()) {
      return std::unexpected(Ending::fail(contract_error(ContextAdmissionError{
          ContextAdmissionError::Kind::InvalidRouteTree, fmt::format("route node {} missing", current), {}})));
    }
    const ContextRouteTreeNode& node = found->second;

    // Taken anew on each turn so that the prompt and the time check below see the charges of the
    // calls before.
    auto usage = call_.ledger.final_usage();
    if (!usage) return std::unexpected(Ending::fail(std::move(usage).error()));
    std::string prompt = route_decision_prompt(RouteDecisionPromptInput{
        .assessment = assessment,
        .summary = summary,
        .route_tree_hash = tree_hash,
        .current_node = node,
        .tree = tree,
        .decisions_so_far = accepted,
        .limits = call_.limits,
        .usage = *usage,
    });
    const std::uint64_t remaining = remaining_wall_time(call_.limits, *usage);
    // Tested before the call is charged. Time counts from started_, so the assessment uses part of
    // it: at 11999 ms another call may start, at 12000 ms it may not. Likewise 30000 ms of
    // remaining request time passes and 29999 ms stops the walk. The diagnostic reads the clock
    // again and can show a slightly later value than the one tested.
    if (elapsed() >= kSidecarTimeBoundMs || remaining < kMinRemainingWallTimeMs) {
      return std::unexpected(
          Ending::soft("context route tree exceeded its bounded sidecar budget",
                       fmt::format("elapsed_ms={} remaining_wall_time_ms={}", elapsed(), remaining)));
    }

    // The turn number keeps the operation ids of successive calls apart, starting at
    // route-decision-0.
    auto reply = call_model(fmt::format("route-decision-{}", number), kRouteDecisionTimeBoundMs,
                            kRouteDecisionOperation, kRouteDecisionSchemaId, std::move(prompt),
                            kContextRouteDecisionOutputTokens, "context route decision model call was unavailable or timed out",
                            "context route decision exceeded its sidecar deadline");
    if (!reply) return std::unexpected(std::move(reply).error());
    auto parsed = json::parse(*reply);
    if (!parsed) {
      return std::unexpected(Ending::soft("context route decision was not valid JSON", parsed.error().message()));
    }
    // Must come before the parsed value is moved into the typed reader. The hash covers the
    // reply's JSON as received, unlike the assessment's hash, which is taken from the typed value.
    const std::string reply_hash = canonical_json_sha256(*parsed);
    auto decision = reasoning::parse_context_route_decision(std::move(*parsed));
    if (!decision) {
      return std::unexpected(
          Ending::soft("context route decision failed typed validation", decision.error().display()));
    }
    // The reply must name the node it was asked about; otherwise its child choice would be checked
    // against the wrong node's children.
    if (decision->node_id != current) {
      return std::unexpected(Ending::soft(
          "context route decision selected an unexpected node",
          fmt::format("route decision node {} does not match expected {}", decision->node_id, current)));
    }
    const bool proceeds = decision->stop_or_continue == RouteContinuation::Continue;
    const std::string message =
        fmt::format("Context route node {} selected {} with confidence {:.2f}; no tool, verifier, or answer "
                    "authority granted.",
                    decision->node_id, proceeds ? "Continue" : "Stop", decision->confidence);
    // Published before the child is checked. A Continue with a missing or disallowed child thus
    // leaves this event first and the soft end's event after it.
    if (auto emitted = emit("context_route_decision", kSidecarNode, message,
                            {fmt::format("context-route-decision://{}/{}", request_id, reply_hash)});
        !emitted) {
      return std::unexpected(Ending::fail(std::move(emitted).error()));
    }

    // A stop is stored before returning, so a returned list is never empty and its last entry is
    // the stop. Its selected_child is not looked at here.
    if (!proceeds) {
      accepted.push_back(std::move(*decision));
      return accepted;
    }
    if (!decision->selected_child) {
      return std::unexpected(Ending::soft("context route decision omitted selected_child",
                                          "continue decision requires selected_child"));
    }
    const std::string& child = *decision->selected_child;
    // Only direct children of the present node are accepted, so a reply cannot jump to another
    // part of the tree even if it names an existing node.
    if (std::find(node.children.begin(), node.children.end(), child) == node.children.end()) {
      return std::unexpected(
          Ending::soft("context route decision selected a disallowed child",
                       fmt::format("selected child {} is not allowed from node {}", child, current)));
    }
    // This copy has to precede the push_back, because child refers into the decision that the next
    // line moves away.
    current = child;
    accepted.push_back(std::move(*decision));
  }
  return std::unexpected(Ending::soft("context route tree did not reach a terminal decision",
                                      "context route tree exhausted max_route_decisions before stop"));
}

// Steps run in a fixed order: the cheap time checks come before anything is charged, and hashes
// and messages are made before the values move into the record. Model faults leave through end(),
// while other failures return their SolveError directly.
StageResult SidecarRun::run() {
  const contracts::RequestBudgetLimits& limits = call_.limits;
  const std::string& request_id = call_.request.request_id;
  // Looks at the configured limit and not at usage, so a limit of 119999 skips the sidecar before
  // the clock, the summary or the ledger is touched; 120000 passes.
  if (limits.max_wall_time_ms < kMinRequestWallTimeMs) {
    return skip("the request wall-time envelope is reserved for the canonical solve path",
                fmt::format("max_wall_time_ms={} min_required_ms={}", limits.max_wall_time_ms, kMinRequestWallTimeMs));
  }

  // Set before the summary is built, so that work also counts toward the route loop's elapsed
  // bound.
  started_ = now();
  // Comes before the remaining-time check, so an invalid blueprint summary ends the solve even
  // when too little time is left for the sidecar.
  auto summary = context_admission_features(call_.effective_blueprint, call_.run_capabilities);
  if (!summary) return std::unexpected(contract_error(summary.error()));

  auto usage = call_.ledger.final_usage();
  if (!usage) return std::unexpected(std::move(usage).error());
  const std::uint64_t remaining = remaining_wall_time(limits, *usage);
  // Time already spent by the solve counts here: a limit of 120000 with 95000 used leaves 25000,
  // which is below 30000 and skips.
  if (remaining < kMinRemainingWallTimeMs) {
    return skip("remaining wall-time is reserved for the canonical solve path",
                fmt::format("remaining_wall_time_ms={} min_required_ms={}", remaining, kMinRemainingWallTimeMs));
  }

  // From here on event_ and sidecar_ are filled, and soft ends go through event_ instead of
  // skip().
  auto sidecar = child_str_with_timeout(call_.root, kSidecarOperation, kSidecarTimeBoundMs);
  if (!sidecar) return std::unexpected(SolveError::planner_model(std::move(sidecar).error()));
  sidecar_.emplace(std::move(*sidecar));
  auto event = core::OperationContext::child_str(call_.root, kEventOperation);
  if (!event) return std::unexpected(SolveError::planner_model(std::move(event).error()));
  event_.emplace(std::move(*event));

  // The assessment.
  auto assessment = assess(*summary, *usage);
  if (!assessment) return end(*event_, std::move(assessment).error());
  const ContextMode fallback = fallback_context_mode(settings_.low_confidence_fallback_mode);
  // Used only for the event text below. The record keeps the assessment as it was read, and the
  // walk receives the assessment and the fallback separately.
  const ContextMode assessment_mode =
      low_confidence_mode(assessment->recommended_context_mode, assessment->confidence, fallback);
  const std::string assessment_hash = canonical_json_sha256(json::to_value(*assessment));
  if (auto emitted = emit("context_assessment", kSidecarNode,
                          fmt::format("Typed context assessment selected {} with confidence {:.2f}; request ledger "
                                      "remains shared.",
                                      json::spelling(assessment_mode), assessment->confidence),
                          {fmt::format("context-assessment://{}/{}", request_id, assessment_hash)});
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }

  // The route tree and its walk.
  ContextRouteTreeV1 tree = default_context_route_tree();
  // Checked before the first route call, so that a broken tree costs no route charges and route()
  // can rely on its structure.
  if (auto valid = validate_context_route_tree(tree); !valid) return std::unexpected(contract_error(valid.error()));
  // Computed once and used in the route prompts, the branch request, the final event and the
  // record, so all of them refer to the same tree.
  const std::string tree_hash = canonical_json_sha256(json::to_value(tree));
  auto decisions = route(*assessment, *summary, tree, tree_hash);
  if (!decisions) return end(*event_, std::move(decisions).error());
  // The admitted mode comes from this pass over the complete decision list, not from the loop.
  // Unusable replies have already ended softly in route(), so an error here counts as a contract
  // violation and ends the solve.
  auto artifact = walk_context_route_tree(*assessment, tree, *decisions, fallback);
  if (!artifact) return std::unexpected(contract_error(artifact.error()));
  const std::string artifact_hash = canonical_json_sha256(json::to_value(*artifact));

  // The branch.
  const std::string_view profile_hash = call_.strategy.effective_config_hash();
  const std::filesystem::path temporary_directory =
      options_.temporary_directory ? *options_.temporary_directory : system_temporary_directory();
  auto branch = prepare_context_branch(
      ContextBranchRequest{
          .request = call_.request,
          .effective_config_hash = profile_hash,
          .route_tree_hash = tree_hash,
          .artifact = *artifact,
          .temporary_directory = temporary_directory,
      },
      call_.ledger);
  // The result has two layers: an outer error ends the solve, while an empty optional inside a
  // success means that no branch was prepared, which is a normal outcome.
  if (!branch) return std::unexpected(std::move(branch).error());
  const std::string_view mode_text = json::spelling(artifact->selected_context_mode);
  // With no branch this event is left out, but the choice event that follows is still published.
  if (*branch) {
    const PreparedContextBranch& prepared = **branch;
    if (auto emitted =
            emit("context_branch_prepared", kBranchNode,
                 fmt::format("Brimsel-context branch {} prepared for {} and cleaned before return.",
                             prepared.branch_id, mode_text),
                 {fmt::format("brimsel-context-branch://{}/{}", request_id, prepared.branch_key_sha256)});
        !emitted) {
      return std::unexpected(std::move(emitted).error());
    }
  }
  // The count includes the stop: a Continue followed by a Stop is reported as 2 decisions.
  if (auto emitted = emit("context_branch_choice", kSidecarNode,
                          fmt::format("Context route tree admitted {} after {} typed decision(s).", mode_text,
                                      decisions->size()),
                          {fmt::format("context-route-tree://{}/{}", request_id, tree_hash),
                           fmt::format("context-admission://{}/{}", request_id, artifact_hash)});
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }

  // Taken after the branch preparation, which also receives the ledger, so the record shows usage
  // up to this point.
  auto final_usage = call_.ledger.final_usage();
  if (!final_usage) return std::unexpected(std::move(final_usage).error());
  // The values are moved from here on, so anything that still needs to read them, such as a new
  // hash or event, belongs above this line.
  auto record = std::make_shared<ContextAdmissionRecord>();
  record->assessment = std::move(*assessment);
  record->assessment_hash = assessment_hash;
  record->route_tree = std::move(tree);
  record->route_tree_hash = tree_hash;
  record->route_decisions = std::move(*decisions);
  record->route_admission = std::move(*artifact);
  record->context_branch = std::move(*branch);
  record->profile_hash = std::string(profile_hash);
  record->budget_usage_after_assessment = *final_usage;
  record->max_route_decisions = settings_.max_route_decisions;
  return record;
}

}  // namespace

std::expected<void, SolveError> context_admission_unavailable(CanonicalRuntime& runtime,
                                                              const core::OperationContext& context,
                                                              std::uint64_t& event_sequence,
                                                              const SolveRequest& request, std::string_view reason,
                                                              std::string_view diagnostic) {
  // The reason and the diagnostic are both hashed, so two soft ends with the same pair give the
  // same hash; the request id in the evidence string keeps different requests apart.
  const json::Value unavailable(json::Object{
      {"schema_version", json::Value(kUnavailableVersion)},
      {"reason", json::Value(reason)},
      {"diagnostic", json::Value(diagnostic)},
  });
  const std::string hash = canonical_json_sha256(unavailable);
  return runtime.emit_event(
      context, event_sequence, "context_admission_unavailable",
      fmt::format("Context-engineering sidecar skipped because {}; canonical Brimsel solve continues without a "
                  "context branch.",
                  reason),
      {fmt::format("context-admission-unavailable://{}/{}", request.request_id, hash)}, kSidecarNode);
}

std::expected<std::shared_ptr<const ContextAdmissionRecord>, SolveError> run_context_admission(
    const ContextAdmissionCall& call, const ContextAdmissionOptions& options) {
  // Bound by reference into the strategy. Absent settings return null before any context, charge
  // or event is made.
  const std::optional<ContextAdmissionRoute>& settings = call.strategy.context_admission_route;
  if (!settings) return nullptr;
  return SidecarRun(call, options, *settings).run();
}

ContextAdmissionStage make_context_admission_stage(ContextAdmissionOptions options) {
  // The returned function owns its options, so it can be kept and called for many runs. Per-run
  // state lives in the SidecarRun that each call creates.
  return [options = std::move(options)](const RunScope& scope, const ContextAdmissionInput& input) -> StageResult {
    // Must precede the call built below, which dereferences the strategy.
    if (!input.strategy) return nullptr;
    return run_context_admission(
        ContextAdmissionCall{
            .runtime = scope.runtime,
            .root = scope.root,
            .event_sequence = scope.event_sequence,
            .request = input.admitted_request,
            .effective_blueprint = input.effective_blueprint,
            .run_capabilities = input.run_capabilities,
            .graph_capabilities = input.graph_capabilities,
            .strategy = *input.strategy,
            .ledger = input.ledger,
            .limits = input.limits,
        },
        options);
  };
}

}  // namespace pellrun::orchestrator
