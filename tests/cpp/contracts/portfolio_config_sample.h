// A strategy portfolio configuration shared by the configuration and inline
// profile tests.
#pragma once

namespace pellrun::contracts::testing {

// A configuration without policies, quorum, fallback or escalation level.
constexpr const char* kPlainConfig = R"({
  "schema_version": "v1",
  "config_id": "portfolio",
  "config_version": "3",
  "modules": [{"instance_id": "a", "module_id": "best_of_n", "module_version": "1.0.0",
               "params": {"kind": "best_of_n", "samples": 4}, "required_capabilities": ["sympy"]}],
  "composition": {"mode": "budget_escalation", "entry_nodes": ["n1"],
                  "nodes": [{"node_id": "n1", "module_ref": "a", "depends_on": [], "terminal": true}]},
  "winner_policy": {"selection": "first_verified", "tie_breaker": "lowest_cost"},
  "cancellation_policy": {"mode": "cancel_losers", "grace_period_ms": -5},
  "budget": {"initial": {"max_tokens": 1000}, "escalation": {"enabled": false, "max_levels": 0, "per_level": {}}},
  "registry_snapshot": {"registry_version": "r1", "modules": [{"module_id": "best_of_n", "module_version": "1.0.0",
                        "capabilities": [], "supports_parallel": true, "supports_cancellation": false}]},
  "config_patches": [{"source": "environment", "environment_variable": "PELLRUN_X", "json_pointer": "/a",
                      "value": null, "applied": true}],
  "config_hash": "not-checked-here"
})";

}  // namespace pellrun::contracts::testing
