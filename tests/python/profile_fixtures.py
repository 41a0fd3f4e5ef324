"""Inline strategy profiles for the solver tests: a small fallback portfolio
of two built-in strategies, sealed with its content hash (the SHA-256 of its
compact, key-sorted JSON without config_hash)."""

import hashlib
import json

# Every built-in strategy module as the built-in registry lists it:
# (module_id, version, supports parallel runs and cancellation).
BUILTIN_MODULES = [
    ("best-of-n", "1.0.0", True),
    ("blueprint-only", "1.0.0", True),
    ("critic-reflexion", "1.0.0", False),
    ("direct", "1.0.0", True),
    ("graph-of-thoughts", "0.1.0", True),
    ("plan-execute", "1.0.0", True),
    ("react-tool", "1.0.0", True),
    ("rstar-search", "1.1.0", True),
    ("solver-swarm", "1.0.0", True),
    ("theorem-direct", "1.0.0", True),
    ("tree-of-thoughts", "0.1.0", True),
]


def budget(tokens=120000, tool_calls=4, nodes=64, wall_ms=600000, cost=1000000):
    return {
        "max_tokens": tokens,
        "max_tool_calls": tool_calls,
        "max_nodes": nodes,
        "max_wall_time_ms": wall_ms,
        "max_cost_micro_usd": cost,
    }


def sealed(config):
    body = {k: v for k, v in config.items() if k != "config_hash"}
    text = json.dumps(body, sort_keys=True, separators=(",", ":"), ensure_ascii=False)
    return dict(config, config_hash=hashlib.sha256(text.encode("utf-8")).hexdigest())


def fallback_portfolio():
    """Instances a (direct) and b (plan-execute); n-a the entry node, n-b its
    fallback; both terminal."""
    return sealed(
        {
            "schema_version": "v1",
            "config_id": "python-fallback",
            "config_version": "1",
            "modules": [
                {"instance_id": "a", "module_id": "direct", "module_version": "1.0.0", "params": {},
                 "required_capabilities": []},
                {"instance_id": "b", "module_id": "plan-execute", "module_version": "1.0.0", "params": {},
                 "required_capabilities": []},
            ],
            "composition": {
                "mode": "fallback",
                "entry_nodes": ["n-a"],
                "nodes": [
                    {"node_id": "n-a", "module_ref": "a", "depends_on": [], "terminal": True},
                    {"node_id": "n-b", "module_ref": "b", "depends_on": [], "terminal": True, "fallback_for": "n-a"},
                ],
            },
            "winner_policy": {"selection": "first_verified", "tie_breaker": "config_order"},
            "cancellation_policy": {"mode": "cancel_losers", "grace_period_ms": 0},
            "budget": {
                "initial": budget(),
                "escalation": {"enabled": False, "max_levels": 0, "per_level": budget()},
            },
            "registry_snapshot": {
                "registry_version": "1",
                "modules": [
                    {"module_id": m, "module_version": v, "capabilities": [], "supports_parallel": p,
                     "supports_cancellation": p}
                    for m, v, p in BUILTIN_MODULES
                ],
            },
            "config_patches": [],
        }
    )


def profile_text(config=None):
    return json.dumps(fallback_portfolio() if config is None else config)


def dispatch_hash(config_hash, mode):
    text = json.dumps({"config_hash": config_hash, "mode": mode}, sort_keys=True, separators=(",", ":"))
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def envelope_text(config=None, mode="blueprint_direct", profile_hash=None):
    """The envelope form: the configuration with a tool dispatch descriptor
    bound to its hash and mode."""
    config = fallback_portfolio() if config is None else config
    descriptor = {
        "schema_version": "v1",
        "mode": mode,
        "profile_hash": dispatch_hash(config["config_hash"], mode) if profile_hash is None else profile_hash,
    }
    return json.dumps({"strategy_profile": config, "tool_dispatch": descriptor})


def context_admission_portfolio():
    """The fallback portfolio with context admission on: the model is asked
    for a context-need assessment and route decisions, and a throwaway
    context branch is prepared for the mode it chooses."""
    config = fallback_portfolio()
    config["config_id"] = "python-context-admission"
    config["context_admission_policy"] = {
        "mode": "model_route_tree",
        "assessment_schema": "context-need-assessment-v1",
        "route_tree_schema": "context-route-tree-v1",
        "max_route_decisions": 4,
        "low_confidence_fallback_mode": "proof_context_path",
    }
    return sealed(config)
