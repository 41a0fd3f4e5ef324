// Inline strategy profile intake: how a solver takes in its optional
// strategy_profile argument. The argument must be inline JSON text: either
// a bare strategy portfolio configuration, or the envelope
// {"strategy_profile": configuration, "tool_dispatch": descriptor} whose
// descriptor is bound to exactly that configuration by the tool dispatch
// hash. A path, a URL or any other text is refused without being opened or
// fetched. The configuration is preflighted once (the strategy facade is
// built and dropped), so a bad profile is refused when the solver is built
// and never reaches a solve. Without the argument the solver takes the
// built-in descriptor of the built-in conservative configuration.
//
// Errors are texts for the caller (the host raises them); each comes from
// the first failing check, and nothing partial is returned. Pure apart from
// the host limits read from the environment; safe on any thread.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "contracts/strategy_portfolio_config.h"
#include "core/port_error.h"
#include "core/tool_dispatch.h"

namespace pellrun::orchestrator {

// A configuration with the dispatch descriptor bound to it.
struct InlineCanonicalProfile {
  contracts::StrategyPortfolioConfigV1 config;
  core::ToolDispatchDescriptorV1 tool_dispatch;

  friend bool operator==(const InlineCanonicalProfile&, const InlineCanonicalProfile&) = default;
};

// The profile of `text` for a solver whose tools offer `capabilities`
// (empty without a tool callback). In this order:
//  - trimmed text empty or not starting with '{': "strategy_profile must be
//    an inline JSON object; paths and URLs are not accepted";
//  - "invalid strategy profile JSON: {parser's message}";
//  - an object with a `strategy_profile` member is the envelope:
//    "invalid canonical strategy profile envelope: {reader's message}",
//    "tool dispatch profile_hash must bind strategy_profile.config_hash and
//    mode" (compared byte for byte with the lower-case digest), "invalid tool
//    dispatch descriptor: {PortError display}";
//  - otherwise a bare configuration (parse_strategy_portfolio_config's
//    texts) with the derived descriptor ("invalid derived tool dispatch
//    descriptor: {PortError display}" should it not validate);
//  - the preflight: "strategy portfolio preflight failed: {PortError
//    display}" when build_strategy_facade refuses the configuration.
std::expected<InlineCanonicalProfile, std::string> parse_inline_canonical_profile(
    std::string_view text, std::span<const std::string> capabilities);

// A bare configuration from inline JSON text: the inline-object text as
// above; "invalid strategy portfolio JSON: {parser's message}"; a
// `state_policy` member that is not an object: "strategy state_policy must
// be a JSON object"; its first member (in name order) other than
// contract_version, memory_policy, history_policy, max_memory_chars and
// max_prompt_tokens: "invalid strategy state_policy: unknown field {name};
// cross-problem scope is not representable"; then the configuration reader:
// "invalid strategy portfolio JSON: {reader's message}".
std::expected<contracts::StrategyPortfolioConfigV1, std::string> parse_strategy_portfolio_config(std::string_view text);

// {schema_version "v1", mode blueprint_direct, profile_hash =
// tool_dispatch_profile_hash(config.config_hash, blueprint_direct)}.
core::ToolDispatchDescriptorV1 derived_tool_dispatch(const contracts::StrategyPortfolioConfigV1& config);

// The descriptor of the built-in conservative configuration: the built-in
// strategy facade (no configuration, no capabilities, the host limits) and
// the derived blueprint_direct descriptor of its configuration hash. The
// built-in configuration is fixed and passes its checks in a correct build;
// should it ever not, the facade's Internal error is returned rather than
// stopping the process.
std::expected<core::ToolDispatchDescriptorV1, core::PortError> builtin_conservative_profile();

}  // namespace pellrun::orchestrator
