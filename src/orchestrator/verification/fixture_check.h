// The verifier port's fixture check: with the benchmark-fixtures switch on,
// the language-model verifier port settles known public problems from the
// known-problem catalogue before any model call. Unlike the layered
// verifier's deterministic public layer it consults only the catalogue (no
// generic checks) and answers with a VerifierDecision. It only ever accepts.
//
// Pure apart from reading the environment; safe on any thread.
#pragma once

#include <optional>

#include "orchestrator/run/verifier_port.h"

namespace pellrun::orchestrator {

// The switch. It affects only the fixture check of the verifier port.
inline constexpr const char* kBenchmarkPublicFixturesVariable = "PELLRUN_ENABLE_BENCHMARK_PUBLIC_FIXTURES";

// env_flag_enabled of the switch, read afresh on every call (the port asks on
// every verify call, so a change takes effect with the next one).
bool benchmark_public_fixtures_enabled() noexcept;

// {pass, the accepting row's message, no evidence references} when a
// catalogue row accepts the request's candidate; none otherwise (the port
// then continues as with the switch off). Does not read the switch: the port
// calls it only while benchmark_public_fixtures_enabled() holds.
std::optional<VerifierDecision> deterministic_public_checks(const VerificationRequest& request);

}  // namespace pellrun::orchestrator
