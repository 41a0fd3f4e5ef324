/*
 * Builds operation contexts and decides whether an operation may still go on. The two factories,
 * root and child, check their texts, compose the idempotency key and only then reach the private
 * constructor, so bad input comes back as an error value and no half-valid context exists. The
 * activity checks form a chain: check_active reads the clock, check_active_with_clock turns the
 * reading into milliseconds through unix_time_ms, and check_active_at makes the decision.
 * Deadlines are therefore compared in that same unit, milliseconds since the Unix epoch.
 */
#include "core/operation_context.h"

#include <fmt/format.h>

#include <utility>

#include "core/text.h"

namespace pellrun::core {

namespace {

constexpr std::string_view kRootOperationId = "solve";

PortError invalid_input(std::string_view code, std::string_view message) {
  return PortError(PortErrorKind::InvalidInput, code, message);
}

// The extra 2 in the reservation is for the two colons: "r1", "t1" and "solve" need 2 + 2 + 5 + 2
// = 11 bytes for "r1:t1:solve".
std::string compose_key(std::string_view run_id, std::string_view trace_id, std::string_view operation_id) {
  std::string key;
  key.reserve(run_id.size() + trace_id.size() + operation_id.size() + 2);
  key.append(run_id).append(":").append(trace_id).append(":").append(operation_id);
  return key;
}

}  // namespace

std::expected<std::uint64_t, PortError> unix_time_ms(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto since_epoch = time.time_since_epoch();
  // Must come before the unsigned casts below: a negative count would wrap to a huge time and make
  // ordinary deadlines look passed.
  if (since_epoch < system_clock::duration::zero()) {
    // Rounded away from the epoch, so a clock 0.4 ms early does not read as
    // "0 ms before"; floor of a negative count cannot overflow when negated.
    const auto before = -floor<milliseconds>(since_epoch).count();
    return std::unexpected(
        PortError::with_message(PortErrorKind::Internal, "system_clock_before_epoch",
                                fmt::format("system clock reads {} ms before the Unix epoch", before)));
  }
  // Both parts are non-negative here. For 1.2345678 s the split gives 1 s and 234,567,800 ns,
  // hence 1000 + 234 = 1234 ms.
  const auto whole_seconds = duration_cast<seconds>(since_epoch);
  const auto sub_second = duration_cast<nanoseconds>(since_epoch - whole_seconds);
  return static_cast<std::uint64_t>(whole_seconds.count()) * 1000u +
         static_cast<std::uint64_t>(sub_second.count()) / 1'000'000u;
}

std::expected<std::uint64_t, PortError> now_unix_ms() { return unix_time_ms(std::chrono::system_clock::now()); }

// Checks nothing itself; root and child must pass texts that are already validated and a key that
// matches them.
OperationContext::OperationContext(std::optional<std::uint64_t> deadline, std::string run_id, std::string trace_id,
                                   std::string operation_id, std::string idempotency_key,
                                   CancellationToken cancellation) noexcept
    : deadline_(deadline),
      run_id_(std::move(run_id)),
      trace_id_(std::move(trace_id)),
      operation_id_(std::move(operation_id)),
      idempotency_key_(std::move(idempotency_key)),
      cancellation_(std::move(cancellation)) {}

std::expected<OperationContext, PortError> OperationContext::root(std::string run_id, std::string trace_id,
                                                                  std::optional<std::uint64_t> deadline,
                                                                  CancellationToken token) {
  if (is_blank(run_id)) return std::unexpected(invalid_input("empty_run_id", "run id must not be empty"));
  if (is_blank(trace_id)) return std::unexpected(invalid_input("empty_trace_id", "trace id must not be empty"));
  // Composed before the return below, which moves run_id and trace_id away.
  std::string key = compose_key(run_id, trace_id, kRootOperationId);
  // Never blank with a non-blank run id; kept so no context carries a blank key.
  if (is_blank(key)) {
    return std::unexpected(invalid_input("empty_idempotency_key", "idempotency key must not be empty"));
  }
  return OperationContext(deadline, std::move(run_id), std::move(trace_id), std::string(kRootOperationId),
                          std::move(key), std::move(token));
}

std::expected<OperationContext, PortError> OperationContext::child(const OperationContext& parent,
                                                                   std::string operation_id) {
  if (is_blank(operation_id)) {
    return std::unexpected(invalid_input("empty_operation_id", "operation id must not be empty"));
  }
  // Built from the parent's ids rather than its key, so keys do not grow with depth. Two children
  // with the same name under one run and trace get equal keys.
  std::string key = compose_key(parent.run_id_, parent.trace_id_, operation_id);
  if (is_blank(key)) {
    return std::unexpected(invalid_input("empty_idempotency_key", "idempotency key must not be empty"));
  }
  return OperationContext(parent.deadline_, parent.run_id_, parent.trace_id_, std::move(operation_id), std::move(key),
                          parent.cancellation_.child());
}

std::expected<OperationContext, PortError> OperationContext::child_str(const OperationContext& parent,
                                                                       std::string_view operation_id) {
  return child(parent, std::string(operation_id));
}

// Cancellation is tested first, so an operation both cancelled and late reports Cancelled.
std::expected<void, PortError> OperationContext::check_active_at(std::uint64_t now_ms) const {
  if (cancellation_.is_cancelled()) {
    return std::unexpected(PortError::with_message(PortErrorKind::Cancelled, "operation_cancelled",
                                                   fmt::format("operation {} was cancelled", operation_id_)));
  }
  // The deadline itself is already too late: with 5000, a reading of 4999 passes and 5000 fails. A
  // deadline of 0 fails at any reading, while an absent one never expires.
  if (deadline_ && now_ms >= *deadline_) {
    return std::unexpected(PortError::with_message(PortErrorKind::DeadlineExceeded, "deadline_exceeded",
                                                   fmt::format("operation {} exceeded its deadline", operation_id_)));
  }
  return {};
}

std::expected<void, PortError> OperationContext::check_active_with_clock(
    std::chrono::system_clock::time_point wall_now) const {
  auto now = unix_time_ms(wall_now);
  if (!now) return std::unexpected(std::move(now.error()));
  return check_active_at(*now);
}

std::expected<void, PortError> OperationContext::check_active() const {
  return check_active_with_clock(std::chrono::system_clock::now());
}

}  // namespace pellrun::core
