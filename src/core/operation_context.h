// OperationContext: what every port call carries. The identity of the run
// and trace, the name of the operation, an idempotency key derived from those
// three, an optional absolute deadline and a cancellation token.
//
// A context is an immutable value. Copies own their texts and share the
// cancellation token, so cancelling through a copy cancels the original and
// every child of either. Contexts may be copied or moved to other threads;
// the token is the only shared state.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/cancellation.h"
#include "core/port_error.h"

namespace pellrun::core {

// The wall clock in whole milliseconds since the Unix epoch (sub-millisecond
// part truncated). Internal "system_clock_before_epoch" when the time point
// lies before the epoch.
std::expected<std::uint64_t, PortError> unix_time_ms(std::chrono::system_clock::time_point time);
// unix_time_ms of the system clock's current reading.
std::expected<std::uint64_t, PortError> now_unix_ms();

class OperationContext {
 public:
  // The root context of a run, with the operation id "solve" and the key
  // "{run_id}:{trace_id}:solve". The deadline and the token are stored as
  // given (the token is the run's own, not a child of it). InvalidInput
  // "empty_run_id", then "empty_trace_id", then "empty_idempotency_key" when
  // that text is blank (Unicode White_Space). Texts are stored untrimmed.
  static std::expected<OperationContext, PortError> root(std::string run_id, std::string trace_id,
                                                         std::optional<std::uint64_t> deadline,
                                                         CancellationToken token);

  // A child of `parent` named `operation_id`: the parent's run id, trace id
  // and deadline, the key "{run_id}:{trace_id}:{operation_id}" (the parent's
  // operation id takes no part in it) and a child of the parent's token.
  // InvalidInput "empty_operation_id" when the name is blank, then
  // "empty_idempotency_key" when the key is blank.
  static std::expected<OperationContext, PortError> child(const OperationContext& parent, std::string operation_id);
  // The same rules for a borrowed name, which is copied.
  static std::expected<OperationContext, PortError> child_str(const OperationContext& parent,
                                                              std::string_view operation_id);

  // A copy sharing the same token (both of its shared parts).
  OperationContext clone() const { return *this; }

  // Checks, in this order: cancelled token gives Cancelled
  // "operation_cancelled" ("operation {id} was cancelled"); a deadline at or
  // before `now_ms` gives DeadlineExceeded "deadline_exceeded" ("operation
  // {id} exceeded its deadline"); otherwise success.
  std::expected<void, PortError> check_active_at(std::uint64_t now_ms) const;

  // Reads the system wall clock and checks with check_active_at. A clock
  // before the Unix epoch gives Internal "system_clock_before_epoch" without
  // looking at cancellation or deadline.
  std::expected<void, PortError> check_active() const;

  // check_active with the wall clock reading `wall_now` instead of the system
  // clock: the same conversion and the same errors.
  std::expected<void, PortError> check_active_with_clock(std::chrono::system_clock::time_point wall_now) const;

  // Absolute deadline in milliseconds since the Unix epoch; none when absent.
  const std::optional<std::uint64_t>& deadline() const noexcept { return deadline_; }
  const std::string& run_id() const noexcept { return run_id_; }
  const std::string& trace_id() const noexcept { return trace_id_; }
  const std::string& operation_id() const noexcept { return operation_id_; }
  // "{run_id}:{trace_id}:{operation_id}", composed once; never blank.
  const std::string& idempotency_key() const noexcept { return idempotency_key_; }
  const CancellationToken& cancellation() const noexcept { return cancellation_; }

 private:
  OperationContext(std::optional<std::uint64_t> deadline, std::string run_id, std::string trace_id,
                   std::string operation_id, std::string idempotency_key, CancellationToken cancellation) noexcept;

  std::optional<std::uint64_t> deadline_;
  std::string run_id_;
  std::string trace_id_;
  std::string operation_id_;
  std::string idempotency_key_;
  CancellationToken cancellation_;
};

}  // namespace pellrun::core
