// Public envelopes the graph executor uses instead of a model call: one
// projected from the single committed trusted tool observation of a plain
// reason node's inputs, one projected from the terminal verifier commit
// for a synthesize node. Neither calls a model or keeps state; safe on any
// thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/run/candidate_policy.h"

namespace pellrun::orchestrator {

// What a projection gives the executor in place of a reason node's output.
struct PublicEnvelopeProjection {
  std::vector<std::string> evidence_refs;
  json::Value output;  // the public envelope (an object)
  std::string reasoning_summary;

  friend bool operator==(const PublicEnvelopeProjection&, const PublicEnvelopeProjection&) = default;
};

// True when some artifact whose key begins "plan:" is an object whose
// "candidate_policy" is kSympyPostToolCandidatePolicy and whose
// "tool_arguments" object has a key beginning "tool_arguments:sympy_solve:":
// the plan asks for model reasoning after a symbolic-solver observation.
bool has_sympy_post_tool_plan(const json::Object& artifacts) noexcept;

// The envelope {schema_version "v1", status "completed", candidate,
// reasoning_summary, evidence_refs} of the single distinct trusted tool
// value of the artifacts (trusted_tool_values with the problem text), with
// the committed tool evidence references; nothing when there is no such
// value or no reference. When the plan asks for post-tool reasoning over a
// symbolic-solver result, only a complete multi-blank answer of one trusted
// observation allows the projection.
std::optional<PublicEnvelopeProjection> project_tool_observation_envelope(const json::Object& artifacts,
                                                                          std::string_view problem);

// The envelope {schema_version "v1", status "completed", answer (exact copy
// of the committed answer), reasoning_summary, educational_explanation,
// evidence_refs, candidate_ref}, its references being the verification's
// plus the candidate id, sorted and distinct.
PublicEnvelopeProjection project_terminal_verified_envelope(const TerminalCandidateCommit& commit);

}  // namespace pellrun::orchestrator
