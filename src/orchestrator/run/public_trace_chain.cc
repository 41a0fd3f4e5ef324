/*
 * Sorts a list of trace events by how many of the three chain members each one has, then either
 * computes the hashes or recomputes and compares them. The ids are bound first: they are part of
 * the hashed text, and that step also proves that every event is an object, which the later
 * as_object() calls rely on. Both chain passes walk the list once from the front, carrying the
 * previous hash forward from an empty string. The list is moved in and handed back only on
 * success; on failure the caller gets just the text.
 */
#include "orchestrator/run/public_trace_chain.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "core/hex_hash.h"
#include "orchestrator/run/public_event_chain.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::array<std::string_view, 3> kChainMembers = {"seq", "prev_hash", "event_hash"};

std::string event_error(std::size_t position, std::string_view what) {
  return fmt::format("public trace event {} {}", position, what);
}

// True when the member is present and is the unsigned integer `expected`.
bool is_position(const json::Value* member, std::uint64_t expected) {
  return member != nullptr && member->is_u64() && member->as_u64() == expected;
}

// Gives 0 to 3 by presence alone. A member that holds null or a wrong type still counts, and
// verify_chain then judges its value.
std::size_t chain_member_count(const json::Object& event) {
  std::size_t count = 0;
  for (std::string_view member : kChainMembers) count += event.contains(member) ? 1 : 0;
  return count;
}

// Works in place, so a failure at one event leaves those before it already chained; the caller
// then returns the error and drops the list.
std::expected<void, std::string> add_chain(std::vector<json::Value>& events) {
  std::string previous;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::uint64_t n = i + 1;
    json::Object& event = events[i].as_object();
    // An absent "sequence" is accepted. For the third event (i = 2, n = 3) a present one must be
    // the unsigned integer 3.
    if (const json::Value* sequence = event.find("sequence"); sequence != nullptr && !is_position(sequence, n)) {
      return std::unexpected(event_error(i, "has a non-contiguous source sequence"));
    }
    // The hash covers the whole event, so "seq" and "prev_hash" must be in place before it is
    // computed. Adding them afterwards would make verify_chain compute a different hash.
    event.insert_or_assign("seq", json::Value(n));
    event.insert_or_assign("prev_hash", json::Value(previous));
    event.insert_or_assign("event_hash", json::Value(""));
    // public_event_hash is total, so the chain never fails to compute.
    std::string hash = public_event_hash(n, previous, events[i]);
    event.insert_or_assign("event_hash", json::Value(hash));
    previous = std::move(hash);
  }
  return {};
}

// Stops at the first event that fails. The caller must have found all three chain members in every
// event, because the results of find are used directly below.
std::expected<void, std::string> verify_chain(const std::vector<json::Value>& events) {
  std::string previous;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::uint64_t n = i + 1;
    const json::Object& event = events[i].as_object();
    if (!is_position(event.find("seq"), n)) return std::unexpected(event_error(i, "has a non-contiguous sequence"));
    const std::string* prev_hash = event.find("prev_hash")->if_string();
    if (prev_hash == nullptr) return std::unexpected(event_error(i, "has invalid prev_hash"));
    if (*prev_hash != previous) return std::unexpected(event_error(i, "has a broken hash link"));
    const std::string* event_hash = event.find("event_hash")->if_string();
    if (event_hash == nullptr || !core::is_lower_hex_hash64(*event_hash)) {
      return std::unexpected(event_error(i, "has invalid event_hash"));
    }
    // Recomputed from the event as it stands, so a changed value in any member, the ids included,
    // no longer matches.
    if (public_event_hash(n, previous, events[i]) != *event_hash) {
      return std::unexpected(event_error(i, "failed event_hash verification"));
    }
    // Already equal to the recomputed hash here, so the next link is compared with a verified
    // value.
    previous = *event_hash;
  }
  return {};
}

}  // namespace

std::expected<std::vector<json::Value>, std::string> bind_public_trace_ids(std::vector<json::Value> events,
                                                                           std::string_view run_id,
                                                                           std::string_view trace_id) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    json::Object* event = events[i].if_object();
    if (event == nullptr) return std::unexpected(event_error(i, "must be a JSON object"));
    // An id that is present is compared and never overwritten. "run_id" comes first, so it is the
    // one named when both are wrong.
    for (const auto& [member, id] : {std::pair{std::string_view("run_id"), run_id},
                                     std::pair{std::string_view("trace_id"), trace_id}}) {
      const json::Value* present = event->find(member);
      if (present == nullptr) {
        event->insert_or_assign(std::string(member), json::Value(id));
        continue;
      }
      const std::string* text = present->if_string();
      if (text == nullptr) return std::unexpected(event_error(i, fmt::format("has non-string {}", member)));
      if (*text != id) return std::unexpected(event_error(i, fmt::format("has mismatched {}", member)));
    }
  }
  return events;
}

std::expected<std::vector<json::Value>, std::string> check_public_trace_chain(std::vector<json::Value> events,
                                                                              std::string_view run_id,
                                                                              std::string_view trace_id) {
  auto bound = bind_public_trace_ids(std::move(events), run_id, trace_id);
  // An empty list has to leave here: with no events both flags below would stay true and it would
  // be taken for a bare list.
  if (!bound || bound->empty()) return bound;

  // Each flag survives only if every event agrees. Counts of 0 and 3 in one list clear both flags,
  // and so does a single event with a count of 2.
  bool all_bare = true;
  bool all_chained = true;
  for (const json::Value& event : *bound) {
    const std::size_t count = chain_member_count(event.as_object());
    all_bare = all_bare && count == 0;
    all_chained = all_chained && count == kChainMembers.size();
  }
  if (all_bare) {
    if (auto added = add_chain(*bound); !added) return std::unexpected(std::move(added.error()));
  } else if (all_chained) {
    if (auto verified = verify_chain(*bound); !verified) return std::unexpected(std::move(verified.error()));
  } else {
    return std::unexpected(std::string("public trace hash metadata is incomplete or mixed"));
  }
  return bound;
}

}  // namespace pellrun::orchestrator
