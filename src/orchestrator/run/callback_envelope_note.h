// The note the reason node attaches to a callback envelope.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellrun::orchestrator {

inline constexpr std::string_view kSynthesisCallbackEnvelopeNote =
    "Terminal synthesis callback returned an envelope requiring canonical validation.";

// The given note when present; otherwise, for the node kind exactly
// "synthesize", the synthesis note above; otherwise nothing.
inline std::optional<std::string> callback_envelope_note(std::optional<std::string> note, std::string_view node_kind) {
  if (note) return note;
  if (node_kind == "synthesize") return std::string(kSynthesisCallbackEnvelopeNote);
  return std::nullopt;
}

}  // namespace pellrun::orchestrator
