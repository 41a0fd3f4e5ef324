// A model port that answers from a script, one turn at a time, and fails
// the test on any turn it was not scripted for (an unexpected model call is
// a fault of the code under test, never a quiet extra reply).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/operation_context.h"
#include "orchestrator/run/model_port.h"

namespace pellrun::orchestrator::testing {

class ScriptedModelPort final : public ModelPort {
 public:
  struct Turn {
    std::string operation;  // the operation the turn expects
    std::expected<std::string, core::PortError> reply;
  };
  struct Call {
    ModelRequest request;
    std::string operation_id;
    std::optional<std::uint64_t> deadline;
    bool cancelled = false;
  };

  ScriptedModelPort() = default;
  explicit ScriptedModelPort(std::vector<Turn> turns) : turns_(turns.begin(), turns.end()) {}

  void expect(std::string operation, std::string reply) { turns_.push_back({std::move(operation), std::move(reply)}); }
  void expect_failure(std::string operation, core::PortError error) {
    turns_.push_back({std::move(operation), std::unexpected(std::move(error))});
  }

  std::expected<std::string, core::PortError> complete(const core::OperationContext& context,
                                                       const ModelRequest& request) override {
    calls.push_back({request, context.operation_id(), context.deadline(), context.cancellation().is_cancelled()});
    if (turns_.empty()) {
      ADD_FAILURE() << "unexpected model turn: operation " << request.operation;
      return std::unexpected(core::PortError(core::PortErrorKind::Internal, "unscripted_model_turn", "unscripted"));
    }
    Turn turn = std::move(turns_.front());
    turns_.pop_front();
    EXPECT_EQ(request.operation, turn.operation);
    return std::move(turn.reply);
  }

  // True when every scripted turn was used.
  bool exhausted() const noexcept { return turns_.empty(); }

  std::vector<Call> calls;

 private:
  std::deque<Turn> turns_;
};

// A root context for unit tests ("run-1", "trace-1").
inline core::OperationContext test_context(core::CancellationToken token = core::CancellationToken(),
                                           std::optional<std::uint64_t> deadline = std::nullopt) {
  return core::OperationContext::root("run-1", "trace-1", deadline, std::move(token)).value();
}

}  // namespace pellrun::orchestrator::testing
