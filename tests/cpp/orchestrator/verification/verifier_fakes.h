// Scripted stand-ins for the verification ports: a host model object, an
// inner verifier port and an audit sink that record what they were given,
// plus a small context factory.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/operation_context.h"
#include "core/validated_json.h"
#include "orchestrator/run/verifier_port.h"
#include "orchestrator/verification/official_chat_client.h"
#include "orchestrator/verification/verifier_audit_sink.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace verifier_fakes {

inline core::OperationContext context_with(std::optional<std::uint64_t> deadline = std::nullopt,
                                           core::CancellationToken token = {}) {
  return core::OperationContext::root("run-1", "trace-1", deadline, std::move(token)).value();
}

// A deadline `ms` milliseconds from now, on the wall clock in Unix ms.
inline std::uint64_t deadline_in(std::int64_t ms) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(core::now_unix_ms().value()) + ms);
}

inline core::ValidatedJson json_text(std::string_view text) {
  auto parsed = core::parse_json_text(std::string(text));
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed ? *parsed : *core::parse_json_text("null");
}

// A host model object that answers from a script and records each call.
class FakeChatClient final : public OfficialChatClient {
 public:
  struct Call {
    std::string prompt;
    std::uint32_t max_tokens;
    float temperature;
  };
  using Reply = std::expected<std::string, std::string>;

  explicit FakeChatClient(Reply reply) : reply_(std::move(reply)) {}

  // Runs during the call, before the reply is returned (to cancel a token
  // or let a deadline pass mid-call).
  std::function<void()> during_call;

  Reply chat(std::string_view prompt, std::uint32_t max_tokens, float temperature) override {
    {
      std::lock_guard lock(mu_);
      calls_.push_back(Call{std::string(prompt), max_tokens, temperature});
    }
    if (during_call) during_call();
    return reply_;
  }

  std::vector<Call> calls() const {
    std::lock_guard lock(mu_);
    return calls_;
  }

 private:
  Reply reply_;
  mutable std::mutex mu_;
  std::vector<Call> calls_;
};

// An inner verifier port with one scripted answer.
class FakeVerifierPort final : public VerifierPort {
 public:
  explicit FakeVerifierPort(std::expected<VerifierDecision, core::PortError> answer) : answer_(std::move(answer)) {}

  std::expected<VerifierDecision, core::PortError> verify(const core::OperationContext& context,
                                                          const VerificationRequest& request) override {
    operations.push_back(context.operation_id());
    requests.push_back(request);
    return answer_;
  }

  std::vector<std::string> operations;
  std::vector<VerificationRequest> requests;

 private:
  std::expected<VerifierDecision, core::PortError> answer_;
};

// An audit sink that records every write and answers with a scripted
// reference (by default "audit:{n}") or failure.
class RecordingAuditSink final : public VerifierAuditSink {
 public:
  struct Entry {
    VerificationRequest request;
    VerifierDecision decision;
  };

  std::function<std::expected<std::string, std::string>(std::size_t n)> answer = [](std::size_t n) {
    return std::expected<std::string, std::string>("audit:" + std::to_string(n));
  };

  std::expected<std::string, std::string> record(const core::OperationContext&, const VerificationRequest& request,
                                                 const VerifierDecision& decision) override {
    std::lock_guard lock(mu_);
    entries_.push_back(Entry{request, decision});
    return answer(entries_.size());
  }

  std::vector<Entry> entries() const {
    std::lock_guard lock(mu_);
    return entries_;
  }

 private:
  mutable std::mutex mu_;
  std::vector<Entry> entries_;
};

}  // inline namespace verifier_fakes
}  // namespace pellrun::orchestrator::testing
