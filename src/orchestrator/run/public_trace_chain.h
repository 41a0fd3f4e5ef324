// The public trace of a delivery as a hash chain: every event names the run
// and trace it belongs to and carries its position (`seq`, from 1), its
// predecessor's hash (`prev_hash`, "" for the first) and its own hash
// (`event_hash`, public_event_hash of the event with event_hash blanked).
// Events read from the in-memory sink come without chain metadata and get
// it added; events that carry all of it are verified link by link; a
// mixture is refused. Nothing is repaired beyond adding absent ids and
// absent chain metadata.
//
// Errors are texts for people; the delivery reports them as projection
// errors and refuses the whole delivery. Positions in texts count from 0.
// Pure functions; safe on any thread.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pellrun::orchestrator {

// Adds "run_id" and "trace_id" to each event that lacks them and checks
// those present: "public trace event {i} must be a JSON object", "public
// trace event {i} has non-string {member}", "public trace event {i} has
// mismatched {member}" (member "run_id" or "trace_id").
std::expected<std::vector<json::Value>, std::string> bind_public_trace_ids(std::vector<json::Value> events,
                                                                           std::string_view run_id,
                                                                           std::string_view trace_id);

// Binds the ids, then adds the chain (no event has any of seq, prev_hash,
// event_hash; a present "sequence" must equal the position from 1, else
// "public trace event {i} has a non-contiguous source sequence") or
// verifies it (every event has all three): "public trace event {i} has a
// non-contiguous sequence", "... has invalid prev_hash", "... has a broken
// hash link", "... has invalid event_hash" (not 64 lower-case hexadecimal
// digits), "... failed event_hash verification". Any other mixture: "public
// trace hash metadata is incomplete or mixed". An empty list is returned
// unchanged.
std::expected<std::vector<json::Value>, std::string> check_public_trace_chain(std::vector<json::Value> events,
                                                                              std::string_view run_id,
                                                                              std::string_view trace_id);

}  // namespace pellrun::orchestrator
