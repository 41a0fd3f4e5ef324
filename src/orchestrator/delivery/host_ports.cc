/*
 * Wires the ports of one solve so that the model port and the verifier share one chat client, and
 * both verifier layers share the audit sink handed back to the host.
 */
#include "orchestrator/delivery/host_ports.h"

#include <cassert>
#include <utility>

#include "orchestrator/tools/embedded_tool_port.h"
#include "orchestrator/tools/unavailable_tool_port.h"
#include "orchestrator/verification/layered_verifier.h"
#include "orchestrator/verification/model_callback_port.h"
#include "orchestrator/verification/verifier_adapter.h"

namespace pellrun::orchestrator {

HostSolvePorts make_host_solve_ports(std::shared_ptr<OfficialChatClient> client,
                                     std::shared_ptr<EmbeddedToolCallback> tools, core::CancellationToken cancellation) {
  assert(client != nullptr);
  HostSolvePorts ports;
  // Copies the client handle, because the verifier below takes it by move; the model port must
  // therefore be built first.
  ports.model = std::make_shared<ModelCallbackPort>(client);
  ports.audit = std::make_shared<InMemoryVerifierAuditSink>();
  auto language_model_verifier =
      std::make_shared<VerifierAdapter>(VerifierBackend(std::move(client)), std::move(cancellation), ports.audit);
  ports.verifier = layered_verifier_port(std::move(language_model_verifier), ports.audit);
  // A null callback selects the port without tools, so the tool handle is set either way, as the
  // facade's builder requires.
  if (tools) {
    ports.tool = std::make_shared<EmbeddedToolPort>(std::move(tools));
  } else {
    ports.tool = std::make_shared<UnavailableToolPort>();
  }
  ports.events = std::make_shared<InMemoryPublicEventSink>();
  return ports;
}

}  // namespace pellrun::orchestrator
