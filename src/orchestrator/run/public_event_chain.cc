#include "orchestrator/run/public_event_chain.h"

#include "core/redaction.h"
#include "core/sha256.h"
#include "core/text.h"
#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::orchestrator {

namespace {

// The largest character boundary at or before `limit`.
std::size_t boundary_at_or_before(std::string_view text, std::size_t limit) {
  std::size_t cut = std::min(limit, text.size());
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

json::Value bound_string(const std::string& text, std::size_t depth) {
  std::string out = text;
  const std::string_view trimmed = core::trim_white_space(text);
  if (!trimmed.empty() && (trimmed.front() == '{' || trimmed.front() == '[')) {
    if (auto parsed = json::parse(trimmed)) {
      out = json::to_compact_string(bound_public_json(core::redact_json_value(std::move(*parsed)), depth + 1));
    }
  }
  if (out.size() > kMaxPublicStringBytes) {
    out.resize(boundary_at_or_before(out, kTruncatedStringBytes));
    out += kTruncationMarker;
  }
  return json::Value(std::move(out));
}

// The member every event hash blanks, and the first capacity of a payload
// text (most events are a few hundred bytes).
constexpr std::string_view kEventHashMember = "event_hash";
constexpr std::size_t kPayloadCapacity = 1024;

// The compact text of `event` with its "event_hash" member set to "" (added
// when absent). Members are kept in key order, as the compact writer writes
// them.
void write_with_blank_event_hash(const json::Object& event, std::string& out) {
  bool first = true;
  bool blank_written = false;
  const auto write_key = [&](std::string_view key) {
    if (!first) out += ',';
    first = false;
    json::write_string(key, out);
    out += ':';
  };
  out += '{';
  for (const json::Member& member : event) {
    if (!blank_written && !(std::string_view(member.key) < kEventHashMember)) {
      write_key(kEventHashMember);
      out += R"("")";
      blank_written = true;
      if (member.key == kEventHashMember) continue;
    }
    write_key(member.key);
    json::write_compact(member.value, out);
  }
  if (!blank_written) {
    write_key(kEventHashMember);
    out += R"("")";
  }
  out += '}';
}

}  // namespace

std::string empty_chain_head() { return core::sha256_hex(kEmptyChainSeed); }

std::string public_event_hash(std::uint64_t sequence, std::string_view prev_hash, const json::Value& event) {
  // The payload's compact text is written straight from the event, so the
  // event is not copied: its members in key order, with the empty
  // "event_hash" in its sorted place. The payload's own keys are in order.
  std::string payload;
  payload.reserve(kPayloadCapacity);
  payload += R"({"event":)";
  if (const json::Object* object = event.if_object()) {
    write_with_blank_event_hash(*object, payload);
  } else {
    json::write_compact(event, payload);
  }
  payload += R"(,"prev_hash":)";
  json::write_string(prev_hash, payload);
  payload += R"(,"sequence":)";
  json::write_u64(sequence, payload);
  payload += '}';
  return core::sha256_hex(payload);
}

json::Value bound_public_json(const json::Value& value, std::size_t depth) {
  if (depth >= kMaxPublicJsonDepth) return json::Value("[MAX_DEPTH]");
  if (const std::string* text = value.if_string()) return bound_string(*text, depth);
  if (const json::Array* items = value.if_array()) {
    json::Array out;
    const std::size_t kept = std::min(items->size(), kMaxPublicJsonElements);
    out.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) out.push_back(bound_public_json((*items)[i], depth + 1));
    return json::Value(std::move(out));
  }
  if (const json::Object* object = value.if_object()) {
    json::Object out;
    std::size_t kept = 0;
    for (const json::Member& member : *object) {
      if (kept++ == kMaxPublicJsonElements) break;
      out.push_back_sorted(member.key, bound_public_json(member.value, depth + 1));
    }
    return json::Value(std::move(out));
  }
  return value;
}

json::Value redact_and_bound_json(std::span<const std::string_view> secrets, const json::Value& value) {
  return bound_public_json(core::redact_json_value(value, secrets), 0);
}

std::expected<void, std::string> check_public_event_content(std::span<const std::string_view> secrets,
                                                            const json::Value& event, std::string_view label) {
  if (core::json_survives_redaction(event, secrets) && redact_and_bound_json(secrets, event) == event) return {};
  return std::unexpected(std::string(label) + " contains unsafe public content");
}

}  // namespace pellrun::orchestrator
