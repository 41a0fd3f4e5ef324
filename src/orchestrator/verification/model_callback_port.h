// ModelCallbackPort: the ModelPort over the host's model object. Every model
// turn of a solve (planning phases, reason and synthesize nodes, repairs)
// passes through it: the prompt is compacted and the output limited by the
// operation's policy, the call is made once (no retry: retries are the
// caller's decision, by the error kind), failures are mapped to PortErrors
// on the "model" side, and a reply that arrives after the context was
// cancelled or passed its deadline is dropped.
//
// The call has no time limit of its own beyond the context's deadline,
// which is checked before and after the host call (a host call is never cut
// short). Holds only the shared client; safe to call from several threads.
#pragma once

#include <memory>

#include "orchestrator/run/model_port.h"
#include "orchestrator/verification/official_chat_client.h"

namespace pellrun::orchestrator {

// Sampling temperature of every model turn.
inline constexpr float kModelTemperature = 0.2f;

class ModelCallbackPort final : public ModelPort {
 public:
  // `client` must not be null.
  explicit ModelCallbackPort(std::shared_ptr<OfficialChatClient> client);

  // The reply, untrimmed, or: the context's error when it is cancelled or
  // past its deadline before the call or when the reply arrives; Cancelled
  // "callback_model_cancelled" (message: the operation id) when the token
  // turns cancelled between the check and the call; the mapped host failure
  // ("official_client_model_{suffix}"); the structured-output guard's error.
  std::expected<std::string, core::PortError> complete(const core::OperationContext& context,
                                                       const ModelRequest& request) override;

 private:
  std::shared_ptr<OfficialChatClient> client_;
};

}  // namespace pellrun::orchestrator
