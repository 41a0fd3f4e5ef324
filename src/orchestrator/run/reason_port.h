// ReasonPort: runs one reason or synthesize node of a graph through the
// model and returns its public output.
//
// Ports are shared (std::shared_ptr) for the life of one solve and must be
// safe to call from several threads of that solve at once.
#pragma once

#include <expected>
#include <map>
#include <string>
#include <vector>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "core/validated_json.h"

namespace pellrun::orchestrator {

struct ReasonNodeRequest {
  std::string node_id;                   // the graph node's id (a feedback patch's id for a patch)
  std::string kind;                      // "reason" or "synthesize"
  std::vector<std::string> input_refs;   // the node's input references, as written in the node
  std::vector<std::string> output_slots; // the node's declared output slots, in order
  std::string problem;                   // the whole problem statement
  // The node's input artifacts by name, in key order, as compact JSON.
  std::map<std::string, core::ValidatedJson, std::less<>> artifacts;

  friend bool operator==(const ReasonNodeRequest&, const ReasonNodeRequest&) = default;
};

struct ReasonNodeOutput {
  std::string reasoning_summary;          // public one-line summary; never empty on success
  std::vector<std::string> evidence_refs; // public evidence references of the step
  core::ValidatedJson output;             // the public output value

  friend bool operator==(const ReasonNodeOutput&, const ReasonNodeOutput&) = default;
};

class ReasonPort {
 public:
  ReasonPort() = default;
  ReasonPort(const ReasonPort&) = delete;
  ReasonPort& operator=(const ReasonPort&) = delete;
  virtual ~ReasonPort() = default;

  // Consumes the request. A PortError's code tells the cause.
  virtual std::expected<ReasonNodeOutput, core::PortError> run(const core::OperationContext& context,
                                                               ReasonNodeRequest request) = 0;
};

}  // namespace pellrun::orchestrator
