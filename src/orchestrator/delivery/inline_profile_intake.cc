/*
 * Turns strategy profile text into a configuration paired with a tool dispatch descriptor. The
 * text passes a first-character test and the JSON parser, then goes to one of two readers, chosen
 * by whether the object has a strategy_profile member. Both readers return a descriptor that has
 * passed validation and whose hash covers the configuration hash and the mode. The pair is handed
 * back only after a trial build of the strategy facade succeeds. The built-in descriptor takes no
 * text: it comes from its own facade build and is remembered per thread.
 */
#include "orchestrator/delivery/inline_profile_intake.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "contracts/inline_profile.h"
#include "core/text.h"
#include "json/parser.h"
#include "orchestrator/run/host_limits.h"
#include "orchestrator/strategy/builtin_profile.h"
#include "orchestrator/strategy/strategy_facade.h"
#include "orchestrator/strategy/tool_dispatch_hash.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kNotInlineObject =
    "strategy_profile must be an inline JSON object; paths and URLs are not accepted";
constexpr std::string_view kUnboundDispatchHash =
    "tool dispatch profile_hash must bind strategy_profile.config_hash and mode";
constexpr std::string_view kStatePolicyNotObject = "strategy state_policy must be a JSON object";

// The state-policy members a configuration may set; anything else would
// reach beyond one problem.
constexpr std::array<std::string_view, 5> kStatePolicyMembers = {
    "contract_version", "memory_policy", "history_policy", "max_memory_chars", "max_prompt_tokens"};

// The trimmed text when it can be an inline object.
std::expected<std::string_view, std::string> inline_object_text(std::string_view text) {
  // The result is a view into the caller's text, so it must be used while that text lives; both
  // callers parse it straight away.
  const std::string_view trimmed = core::trim_white_space(text);
  // The empty test comes first because front() on an empty view is undefined. "  {} " passes as
  // "{}", while "[1]" and "profile.json" stop here.
  if (trimmed.empty() || trimmed.front() != '{') return std::unexpected(std::string(kNotInlineObject));
  return trimmed;
}

// The bare configuration of a parsed object, after the state-policy check.
std::expected<contracts::StrategyPortfolioConfigV1, std::string> read_bare_config(const json::Value& value) {
  // This runs on the raw JSON before the reader, so an unknown member gets its own text. An absent
  // state_policy skips the check, but an explicit null is not an object and is refused.
  if (const json::Value* policy = value.find("state_policy")) {
    if (!policy->is_object()) return std::unexpected(std::string(kStatePolicyNotObject));
    // Members are kept in name order, so the first unknown one is named.
    for (const auto& member : policy->as_object()) {
      if (std::find(kStatePolicyMembers.begin(), kStatePolicyMembers.end(), member.key) == kStatePolicyMembers.end()) {
        return std::unexpected(fmt::format(
            "invalid strategy state_policy: unknown field {}; cross-problem scope is not representable", member.key));
      }
    }
  }
  // A reader failure carries the same prefix as the parser failure in
  // parse_strategy_portfolio_config, so the prefix alone does not tell bad syntax from a bad
  // configuration.
  auto config = contracts::StrategyPortfolioConfigV1::deserialize(value);
  if (!config) return std::unexpected(fmt::format("invalid strategy portfolio JSON: {}", config.error().message()));
  return std::move(*config);
}

std::expected<InlineCanonicalProfile, std::string> read_envelope(const json::Value& value) {
  auto document = contracts::InlineCanonicalProfileDocument::deserialize(value);
  if (!document) {
    return std::unexpected(fmt::format("invalid canonical strategy profile envelope: {}", document.error().message()));
  }
  // The expected hash is recomputed from the configuration hash and mode the envelope itself
  // carries, so changing either one without the descriptor's hash is refused. This comes before
  // validate(), so a descriptor that fails both checks reports the binding text.
  const std::string bound = tool_dispatch_profile_hash(document->strategy_profile.config_hash, document->tool_dispatch.mode);
  if (document->tool_dispatch.profile_hash != bound) return std::unexpected(std::string(kUnboundDispatchHash));
  if (auto valid = document->tool_dispatch.validate(); !valid) {
    return std::unexpected(fmt::format("invalid tool dispatch descriptor: {}", valid.error().display()));
  }
  return InlineCanonicalProfile{std::move(document->strategy_profile), std::move(document->tool_dispatch)};
}

std::expected<InlineCanonicalProfile, std::string> read_bare(const json::Value& value) {
  auto config = read_bare_config(value);
  if (!config) return std::unexpected(std::move(config.error()));
  // The descriptor is computed from the configuration just read, so there is no supplied hash to
  // compare as in read_envelope.
  core::ToolDispatchDescriptorV1 descriptor = derived_tool_dispatch(*config);
  if (auto valid = descriptor.validate(); !valid) {
    return std::unexpected(fmt::format("invalid derived tool dispatch descriptor: {}", valid.error().display()));
  }
  return InlineCanonicalProfile{std::move(*config), std::move(descriptor)};
}

// Decides whether builtin_conservative_profile may reuse its stored descriptor. A limit added to
// CanonicalHostLimits must be compared here too, or a descriptor built under other limits could be
// returned.
bool same_host_limits(const CanonicalHostLimits& a, const CanonicalHostLimits& b) noexcept {
  return a.max_tokens == b.max_tokens && a.max_tool_calls == b.max_tool_calls && a.max_nodes == b.max_nodes &&
         a.max_wall_time_ms == b.max_wall_time_ms && a.max_cost_micro_usd == b.max_cost_micro_usd;
}

}  // namespace

core::ToolDispatchDescriptorV1 derived_tool_dispatch(const contracts::StrategyPortfolioConfigV1& config) {
  // The mode field and the mode fed to the hash must stay the same value, since the hash binds the
  // descriptor to its mode.
  return core::ToolDispatchDescriptorV1{
      .schema_version = std::string(core::kToolDispatchDescriptorSchemaVersion),
      .mode = core::ToolDispatchMode::BlueprintDirect,
      .profile_hash = tool_dispatch_profile_hash(config.config_hash, core::ToolDispatchMode::BlueprintDirect),
  };
}

// Stops short of the facade build, so a configuration accepted here can still be refused by
// parse_inline_canonical_profile.
std::expected<contracts::StrategyPortfolioConfigV1, std::string> parse_strategy_portfolio_config(std::string_view text) {
  auto trimmed = inline_object_text(text);
  if (!trimmed) return std::unexpected(std::move(trimmed.error()));
  auto value = json::parse(*trimmed);
  if (!value) return std::unexpected(fmt::format("invalid strategy portfolio JSON: {}", value.error().message()));
  return read_bare_config(*value);
}

std::expected<InlineCanonicalProfile, std::string> parse_inline_canonical_profile(
    std::string_view text, std::span<const std::string> capabilities) {
  auto trimmed = inline_object_text(text);
  if (!trimmed) return std::unexpected(std::move(trimmed.error()));
  auto value = json::parse(*trimmed);
  if (!value) return std::unexpected(fmt::format("invalid strategy profile JSON: {}", value.error().message()));
  // The text starts with '{', so what parsed is an object.
  auto profile = value->find("strategy_profile") != nullptr ? read_envelope(*value) : read_bare(*value);
  if (!profile) return profile;

  // The configuration is not moved out of profile, because profile is still returned after the
  // trial build.
  const StrategyConfig config = profile->config;
  auto facade = build_strategy_facade(builtin_strategy_registry_entry(), config, kFacadeRoutingSignature,
                                      kFacadeRoutingRisk, capabilities, canonical_host_limits());
  if (!facade) return std::unexpected(fmt::format("strategy portfolio preflight failed: {}", facade.error().display()));
  return profile;
}

std::expected<core::ToolDispatchDescriptorV1, core::PortError> builtin_conservative_profile() {
  const CanonicalHostLimits limits = canonical_host_limits();
  // The descriptor depends on the host limits alone (the built-in
  // configuration is fixed), and building the facade costs far more than the
  // rest of a facade's construction; so each thread keeps the last one it
  // built, with the limits it was built for.
  thread_local std::optional<std::pair<CanonicalHostLimits, core::ToolDispatchDescriptorV1>> last;
  // The limits are read afresh on each call, so a change in them forces a rebuild. Only one entry
  // is kept: limits A, then B, then A again build three times.
  if (last && same_host_limits(last->first, limits)) return last->second;
  auto facade = build_builtin_strategy_facade(limits);
  // A failed build leaves the stored entry as it was, and nothing records the failure, so the next
  // call with these limits tries again.
  if (!facade) return std::unexpected(std::move(facade.error()));
  core::ToolDispatchDescriptorV1 descriptor{
      .schema_version = std::string(core::kToolDispatchDescriptorSchemaVersion),
      .mode = core::ToolDispatchMode::BlueprintDirect,
      .profile_hash = tool_dispatch_profile_hash(facade->config_hash(), core::ToolDispatchMode::BlueprintDirect),
  };
  // Limits and descriptor are replaced together, so the stored pair always belongs to one build.
  last.emplace(limits, descriptor);
  return descriptor;
}

}  // namespace pellrun::orchestrator
