// EmbeddedToolCallback: the host program's tools, as the embedded tool port
// sees them. Two operations, in this slot order: `contracts` returns the
// published contract catalogue, `execute` runs one tool. The port treats
// everything a callback returns as untrusted and checks it.
//
// Failures are values, never exceptions: a text, which is a short
// snake_case tool error code ("contracts_failed", "doctor_failed",
// "invalid_arguments", "execution_failed", "invalid_result", ...) or a
// message (the port never shows such a text; it only looks for the known
// codes in it); or, from `execute`, ToolResultTooLarge.
//
// An implementation is shared (std::shared_ptr) by every port built over it,
// possibly by several solves at once, so both operations must be safe to
// call from any thread. They must not throw: the port treats an exception
// escaping a callback as a broken callback and poisons the store it was
// holding. An implementation that needs a dependency check ("doctor") runs
// it itself, once, before its first `execute`, and reports its failure as
// the text "doctor_failed" from that and every later `execute`.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "core/validated_json.h"

namespace pellrun::orchestrator {

// `execute` found the result's JSON text sure to be longer than the port's
// result bound (kMaxToolOutputBytes) and stopped before writing it. The port
// reports it as it reports a result text over that bound.
struct ToolResultTooLarge {
  bool operator==(const ToolResultTooLarge&) const = default;
};

// Why `execute` gave no result: the callback's failure text, or the bound.
using ToolCallbackFailure = std::variant<std::string, ToolResultTooLarge>;

class EmbeddedToolCallback {
 public:
  EmbeddedToolCallback() = default;
  EmbeddedToolCallback(const EmbeddedToolCallback&) = delete;
  EmbeddedToolCallback& operator=(const EmbeddedToolCallback&) = delete;
  virtual ~EmbeddedToolCallback() = default;

  // The published contract catalogue: a JSON array of contract objects, or
  // an error text.
  virtual std::expected<core::ValidatedJson, std::string> contracts() = 0;

  // Runs the tool named `tool_id` ("portable_core." followed by the
  // capability) on the argument object; the result, or why there is none.
  // The call is not interrupted: the port refuses a result that comes back
  // after the call's deadline.
  virtual std::expected<core::ValidatedJson, ToolCallbackFailure> execute(std::string_view tool_id,
                                                                          const core::ValidatedJson& arguments) = 0;
};

}  // namespace pellrun::orchestrator
