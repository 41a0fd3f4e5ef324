// Fixtures for the embedded tool tests: a published contract that meets the
// portable profile exactly, the catalogue text of a list of contracts, a
// scripted tool callback and operation contexts.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cancellation.h"
#include "core/operation_context.h"
#include "core/validated_json.h"
#include "json/parser.h"
#include "json/value.h"
#include "orchestrator/tools/embedded_tool_callback.h"

namespace pellrun::orchestrator::testing {

// Parses test-authored JSON; a typo fails the test that wrote it.
inline json::Value parse_json(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.has_value()) << text;
  // EXPECT_TRUE records the failure but does not stop the caller, so text that fails to parse
  // yields a default Value here.
  return value ? std::move(*value) : json::Value();
}

// Encodes a parsed value as validated JSON. Precondition: the encoder accepts the value, since the
// text is moved out of the result.
inline core::ValidatedJson validated(const json::Value& value) {
  auto text = core::encode_json(value);
  EXPECT_TRUE(text.has_value());
  return std::move(*text);
}

// Goes through the parser and then the encoder, so the result holds the encoder's rendering rather
// than the characters as typed.
inline core::ValidatedJson validated_text(std::string_view text) { return validated(parse_json(text)); }

// A closed object: {"expression":"x+1"} fits, while {} lacks the required member and
// {"expression":"x","y":1} carries an undeclared one.
constexpr std::string_view kArgsSchema =
    R"({"type":"object","properties":{"expression":{"type":"string","maxLength":256}},)"
    R"("required":["expression"],"additionalProperties":false})";
// Takes {"value":12}, {"value":2.5} and {"value":"1/2"}, but not {"value":true}, because boolean
// is missing from the type list.
constexpr std::string_view kResultSchema =
    R"({"type":"object","properties":{"value":{"type":["integer","number","string"]}},)"
    R"("required":["value"],"additionalProperties":false})";

// A contract with every profile value exact, for `capability`.
inline json::Value profile_contract(std::string_view capability = "sympy_solve", std::uint64_t timeout_ms = 30000) {
  // Holds the members that do not depend on the arguments. The soft_deadline_ms written here is
  // only a placeholder, replaced further down.
  json::Value contract = parse_json(R"({
    "schema_version": "v1",
    "version": "1.0.0",
    "preconditions": ["portable_core dependency doctor passes", "arguments validate against args_schema"],
    "postconditions": ["result is bounded JSON", "result validates against result_schema"],
    "deterministic": true,
    "idempotent": true,
    "side_effect_class": "none",
    "trust_source": "local_verified",
    "error_codes": ["invalid_arguments", "input_too_large", "execution_failed", "resource_exhausted",
                    "result_too_large", "invalid_result"],
    "safety_class": "guarded",
    "complexity_policy": {"class": "polynomial", "handler_bound": "one symbolic solve", "max_input_bytes": 65536,
                          "max_json_depth": 10, "max_json_nodes": 4096, "max_output_bytes": 262144},
    "deadline_policy": {"mode": "soft_no_late_commit", "soft_deadline_ms": 30000, "hard_kill": false}
  })");
  json::Object& members = contract.as_object();
  members.insert_or_assign("capability", json::Value(capability));
  // The id is the capability behind a fixed prefix, so the default gives
  // "portable_core.sympy_solve".
  members.insert_or_assign("tool_id", json::Value("portable_core." + std::string(capability)));
  members.insert_or_assign("args_schema", parse_json(kArgsSchema));
  members.insert_or_assign("result_schema", parse_json(kResultSchema));
  members.insert_or_assign("timeout_ms", json::Value(timeout_ms));
  // The soft deadline follows timeout_ms so that the two agree: a timeout of 500 gives 500 in both
  // places, not 500 beside the literal's 30000.
  members["deadline_policy"].as_object().insert_or_assign("soft_deadline_ms", json::Value(timeout_ms));
  return contract;
}

// The catalogue text of these contracts, in order.
inline core::ValidatedJson catalogue_text(std::vector<json::Value> contracts) {
  return validated(json::Value(json::Array(std::move(contracts))));
}

// A tool callback whose answers the test scripts. Counts its calls and keeps
// the tool ids it was asked to run.
class FakeToolCallback final : public EmbeddedToolCallback {
 public:
  using Result = std::expected<core::ValidatedJson, ToolCallbackFailure>;
  using CatalogueResult = std::expected<core::ValidatedJson, std::string>;

  explicit FakeToolCallback(CatalogueResult contracts) : contracts_(std::move(contracts)) {}

  CatalogueResult contracts() override {
    // Counted before the lock and before a possible throw, so a call that throws still shows in
    // the total.
    ++contracts_calls;
    std::lock_guard lock(mutex_);
    if (throw_on_contracts) throw std::runtime_error("callback fault");
    // Returns a copy, so the scripted answer stays in place for later calls.
    return contracts_;
  }

  Result execute(std::string_view tool_id, const core::ValidatedJson& arguments) override {
    ++execute_calls;
    // The handler is copied under the lock and run after it is released. A handler may therefore
    // call set_handler or tool_ids on this object; with the non-recursive mutex still held, that
    // would deadlock.
    std::function<Result(const core::ValidatedJson&)> handler;
    {
      std::lock_guard lock(mutex_);
      tool_ids_.emplace_back(tool_id);
      handler = handler_;
    }
    // With no handler set, a call fails with this code, but its count and tool id have already
    // been recorded.
    if (!handler) return std::unexpected(std::string("execution_failed"));
    return handler(arguments);
  }

  // Replaces the catalogue for later calls. Passing std::unexpected with a string scripts a
  // returned failure, as opposed to the exception of throw_on_contracts.
  void set_contracts(CatalogueResult contracts) {
    std::lock_guard lock(mutex_);
    contracts_ = std::move(contracts);
  }
  void set_handler(std::function<Result(const core::ValidatedJson&)> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  // Every call answers with this text.
  void answer(std::string_view result) {
    // Parsed once, up front, so a typo in the scripted text is reported where the test sets it and
    // not during a later call.
    core::ValidatedJson text = validated_text(result);
    set_handler([text](const core::ValidatedJson&) -> Result { return text; });
  }
  void fail_with(std::string error) {
    set_handler([error](const core::ValidatedJson&) -> Result { return std::unexpected(error); });
  }
  // Returns a copy taken under the lock, in the order the calls arrived; repeated ids are kept.
  std::vector<std::string> tool_ids() {
    std::lock_guard lock(mutex_);
    return tool_ids_;
  }

  // Atomic because the counters are raised outside the mutex and tests read them directly.
  std::atomic<int> contracts_calls{0};
  std::atomic<int> execute_calls{0};
  bool throw_on_contracts = false;

 private:
  // Guards the scripted answers and the list of tool ids below.
  std::mutex mutex_;
  CatalogueResult contracts_;
  std::function<Result(const core::ValidatedJson&)> handler_;
  std::vector<std::string> tool_ids_;
};

// A context of run "run-1", trace "trace-1", named `operation`.
inline core::OperationContext tool_context(std::string operation = "tool-node-1",
                                           std::optional<std::uint64_t> deadline = std::nullopt,
                                           std::string run_id = "run-1",
                                           core::CancellationToken token = core::CancellationToken()) {
  auto root = core::OperationContext::root(std::move(run_id), "trace-1", deadline, std::move(token));
  EXPECT_TRUE(root.has_value());
  // The operation name belongs to a child of the root context, which is where the run id, trace
  // id, deadline and token are given.
  auto child = core::OperationContext::child(*root, std::move(operation));
  EXPECT_TRUE(child.has_value());
  return std::move(*child);
}

// Now plus `ms`, in Unix milliseconds.
inline std::uint64_t deadline_in(std::uint64_t ms) {
  auto now = core::now_unix_ms();
  EXPECT_TRUE(now.has_value());
  return *now + ms;
}

}  // namespace pellrun::orchestrator::testing
