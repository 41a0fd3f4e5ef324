// The ports of one solve as a host wires them: the model port over the
// host's model object, the language-model verifier over the same object
// (its decisions written to an in-memory audit sink) inside the layered
// verifier, the tool port over the host's tool callback (or the port that
// offers no tools), and a fresh in-memory public event sink. Hand them to
// CanonicalFacade::builder.
//
// Built anew for every solve; the handles are shared by the solve's
// threads and released with it.
#pragma once

#include <memory>

#include "core/cancellation.h"
#include "orchestrator/run/in_memory_public_event_sink.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/run/tool_port.h"
#include "orchestrator/run/verifier_port.h"
#include "orchestrator/tools/embedded_tool_callback.h"
#include "orchestrator/verification/in_memory_verifier_audit_sink.h"
#include "orchestrator/verification/official_chat_client.h"

namespace pellrun::orchestrator {

struct HostSolvePorts {
  std::shared_ptr<ModelPort> model;
  std::shared_ptr<ToolPort> tool;
  // The layered verifier over the language-model verifier.
  std::shared_ptr<VerifierPort> verifier;
  std::shared_ptr<InMemoryPublicEventSink> events;
  // The audit sink both verifier layers write to.
  std::shared_ptr<InMemoryVerifierAuditSink> audit;
};

// The ports over `client` (not null) and `tools` (null: no tools).
// `cancellation` is the solve's token: the verifier port holds it, and the
// facade must be given the same one (with_limits), so cancelling it stops
// both.
HostSolvePorts make_host_solve_ports(std::shared_ptr<OfficialChatClient> client,
                                     std::shared_ptr<EmbeddedToolCallback> tools, core::CancellationToken cancellation);

}  // namespace pellrun::orchestrator
