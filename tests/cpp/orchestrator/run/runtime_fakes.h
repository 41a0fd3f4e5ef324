// Stand-in ports for runtime tests: a tool port with a scripted capability
// list, ports that refuse every call, and an event sink that records every
// attempt and can refuse chosen events.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/in_memory_public_event_sink.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace run_fakes {

inline core::PortError unused_port() {
  return core::PortError(core::PortErrorKind::Unavailable, "fake_port_unused", "this fake port is not scripted");
}

class FakeModelPort final : public ModelPort {
 public:
  std::expected<std::string, core::PortError> complete(const core::OperationContext&, const ModelRequest&) override {
    return std::unexpected(unused_port());
  }
};

class FakeVerifierPort final : public VerifierPort {
 public:
  std::expected<VerifierDecision, core::PortError> verify(const core::OperationContext&,
                                                          const VerificationRequest&) override {
    return std::unexpected(unused_port());
  }
};

class FakeCompilePort final : public CompilePort {
 public:
  std::expected<ValidatedContract, core::PortError> compile(const core::OperationContext&, const ValidatedContract&,
                                                            std::span<const std::string>) override {
    return std::unexpected(unused_port());
  }
};

class FakeReasonPort final : public ReasonPort {
 public:
  std::expected<ReasonNodeOutput, core::PortError> run(const core::OperationContext&, ReasonNodeRequest) override {
    return std::unexpected(unused_port());
  }
};

// Answers `capabilities` with the scripted names or error; counts the
// calls and remembers the context's operation id.
class FakeToolPort final : public ToolPort {
 public:
  std::expected<std::vector<std::string>, core::PortError> capabilities(
      const core::OperationContext& context) override {
    ++calls;
    last_operation_id = context.operation_id();
    if (error) return std::unexpected(*error);
    return names;
  }
  std::expected<RuntimeToolContract, core::PortError> contract(const core::OperationContext&,
                                                               std::string_view) override {
    return std::unexpected(unused_port());
  }
  std::expected<ToolObservation, core::PortError> execute(const core::OperationContext&,
                                                          ToolExecutionRequest) override {
    return std::unexpected(unused_port());
  }
  std::expected<void, core::PortError> audit(const core::OperationContext&, const ToolCallRecord&) override {
    return std::unexpected(unused_port());
  }

  std::vector<std::string> names;
  std::optional<core::PortError> error;
  int calls = 0;
  std::string last_operation_id;
};

// The in-memory sink behind a log of every attempted event (kept or not).
// Refuses, with IdempotencyConflict "fake_sink_refused", every event whose
// kind is in `refused_kinds`, and every event from the `refuse_from`-th
// attempt on (1-based) when that is set. `after_record`, when set, runs
// after each attempt, outside the sink's lock.
class RecordingSink final : public PublicEventSink {
 public:
  std::expected<void, core::PortError> record(const core::OperationContext& context,
                                              PublicTraceEvent event) override {
    std::expected<void, core::PortError> result;
    {
      std::lock_guard lock(mutex_);
      attempts.push_back(event);
      const bool refused = refused_kinds.contains(event.kind) || (refuse_from && attempts.size() >= *refuse_from);
      if (refused) {
        result = std::unexpected(
            core::PortError(core::PortErrorKind::IdempotencyConflict, "fake_sink_refused", "event refused"));
      } else {
        result = inner_.record(context, std::move(event));
      }
    }
    if (after_record) after_record(attempts.back());
    return result;
  }

  std::vector<PublicTraceEvent> kept() const { return inner_.events().value(); }
  std::vector<std::string> kept_kinds() const {
    std::vector<std::string> kinds;
    for (const auto& e : kept()) kinds.push_back(e.kind);
    return kinds;
  }
  // How many attempts named `kind`.
  std::size_t attempts_of(std::string_view kind) const {
    std::size_t n = 0;
    for (const auto& e : attempts) n += e.kind == kind ? 1 : 0;
    return n;
  }

  std::vector<PublicTraceEvent> attempts;
  std::set<std::string, std::less<>> refused_kinds;
  std::optional<std::size_t> refuse_from;
  std::function<void(const PublicTraceEvent&)> after_record;

 private:
  std::mutex mutex_;
  InMemoryPublicEventSink inner_;
};

// A runtime over fakes; the test keeps handles to the tool port and sink.
struct FakeRuntime {
  std::shared_ptr<FakeToolPort> tool = std::make_shared<FakeToolPort>();
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::unique_ptr<CanonicalRuntime> runtime = std::make_unique<CanonicalRuntime>(RuntimePorts{
      .model = std::make_shared<FakeModelPort>(),
      .tool = tool,
      .verifier = std::make_shared<FakeVerifierPort>(),
      .event_sink = sink,
      .compile = std::make_shared<FakeCompilePort>(),
      .reason = std::make_shared<FakeReasonPort>(),
  });

  // Installs request controls: no deadline, a fresh token, `limits`.
  void set_host_limits(const CanonicalHostLimits& limits) {
    runtime->with_request_controls(RequestControls{
        .deadline = std::nullopt,
        .cancellation = core::CancellationToken(),
        .host_limits = limits,
    });
  }
};

// A root context for unit tests ("run-1", "trace-1", no deadline).
inline core::OperationContext test_root(core::CancellationToken token = core::CancellationToken(),
                                        std::optional<std::uint64_t> deadline = std::nullopt) {
  return core::OperationContext::root("run-1", "trace-1", deadline, std::move(token)).value();
}

}  // inline namespace run_fakes
}  // namespace pellrun::orchestrator::testing
