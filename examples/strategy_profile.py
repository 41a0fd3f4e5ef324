"""Solves one arithmetic problem under a strategy profile of its own.

    python3 examples/strategy_profile.py "What is 2 + 3*4?"
    python3 examples/strategy_profile.py --print      # only print the profile text

A strategy profile replaces the solver's built-in conservative profile. It is
inline JSON text, in one of two forms:

- a bare configuration, a StrategyPortfolioConfigV1 (portfolio() below): the
  strategy modules, how they are composed, which result wins, when losers are
  cancelled, the budget, the registry snapshot the modules come from, and
  config_hash, the SHA-256 of the configuration's compact JSON with sorted keys
  and without config_hash itself (seal() computes it; a configuration edited
  after sealing is refused with config_hash_mismatch);
- an envelope (envelope() below) {"strategy_profile": configuration,
  "tool_dispatch": {"schema_version": "v1", "mode": ..., "profile_hash": ...}}
  whose profile_hash binds the dispatch mode to that configuration: the
  SHA-256 of {"config_hash": ..., "mode": ...} as compact JSON with sorted
  keys. Only an envelope can choose a mode other than "blueprint_direct".

This profile runs the "direct" strategy and falls back to "plan-execute"
when it does not verify. The stand-in model of examples/solve.py plays the
language model.
"""

import argparse
import hashlib
import json

import pellrun
from solve import FAILURES, StandInModel, exit_with_error, print_rounding


def budget():
    """One budget level: every member is required."""
    return {"max_tokens": 120000, "max_tool_calls": 4, "max_nodes": 64, "max_wall_time_ms": 600000,
            "max_cost_micro_usd": 1000000}


def canonical_sha256(document):
    text = json.dumps(document, sort_keys=True, separators=(",", ":"), ensure_ascii=False)
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def seal(config):
    """The configuration with its config_hash."""
    body = {key: value for key, value in config.items() if key != "config_hash"}
    return dict(body, config_hash=canonical_sha256(body))


def portfolio():
    """A complete StrategyPortfolioConfigV1; every member shown is required
    except where a comment says otherwise."""
    return seal({
        "schema_version": "v1",
        "config_id": "example-fallback",
        "config_version": "1",  # a text
        # Optional members, left out here: "routing_policy", "state_policy" and
        # "context_admission_policy" ({"mode": "model_route_tree",
        # "assessment_schema": "context-need-assessment-v1", "route_tree_schema":
        # "context-route-tree-v1", "max_route_decisions": 1 to 6,
        # "low_confidence_fallback_mode": "proof_context_path" or
        # "compressed_history_path"}), which makes every solve ask the model for
        # a context assessment once it has a plan.
        #
        # The strategy instances: a built-in module each, by id and version.
        "modules": [
            {"instance_id": "first", "module_id": "direct", "module_version": "1.0.0", "params": {},
             "required_capabilities": []},
            {"instance_id": "second", "module_id": "plan-execute", "module_version": "1.0.0", "params": {},
             "required_capabilities": []},
        ],
        # How they run: mode "single", "sequential", "fallback", "parallel",
        # "quorum" or "budget_escalation"; a node per instance.
        "composition": {
            "mode": "fallback",
            "entry_nodes": ["n-first"],
            "nodes": [
                {"node_id": "n-first", "module_ref": "first", "depends_on": [], "terminal": True},
                {"node_id": "n-second", "module_ref": "second", "depends_on": [], "terminal": True,
                 "fallback_for": "n-first"},
            ],
        },
        # selection: "first_verified", "highest_verification_score",
        # "quorum_equivalent", "lowest_cost_verified" or "all_complete";
        # tie_breaker: "config_order", "lowest_cost" or "stable_instance_id".
        "winner_policy": {"selection": "first_verified", "tie_breaker": "config_order"},
        # mode: "cancel_losers", "await_all" or "keep_fallbacks".
        "cancellation_policy": {"mode": "cancel_losers", "grace_period_ms": 0},
        "budget": {"initial": budget(), "escalation": {"enabled": False, "max_levels": 0, "per_level": budget()}},
        # The registry the modules were chosen from: each module used must be
        # listed, as the built-in registry describes it.
        "registry_snapshot": {
            "registry_version": "1",
            "modules": [
                {"module_id": "direct", "module_version": "1.0.0", "capabilities": [], "supports_parallel": True,
                 "supports_cancellation": True},
                {"module_id": "plan-execute", "module_version": "1.0.0", "capabilities": [],
                 "supports_parallel": True, "supports_cancellation": True},
            ],
        },
        "config_patches": [],
    })


def envelope(config, mode="blueprint_direct"):
    """The envelope form: the configuration and a tool dispatch descriptor
    bound to its hash and the mode ("blueprint_direct",
    "json_argument_materialization" or "model_tool_call_compat")."""
    profile_hash = canonical_sha256({"config_hash": config["config_hash"], "mode": mode})
    return {"strategy_profile": config,
            "tool_dispatch": {"schema_version": "v1", "mode": mode, "profile_hash": profile_hash}}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("problem", nargs="?", default="What is 2 + 3*4?",
                        help="a problem with one arithmetic expression (default: %(default)s)")
    parser.add_argument("--print", action="store_true", help="print the profile text and solve nothing")
    arguments = parser.parse_args()
    profile = json.dumps(envelope(portfolio()))
    if arguments.print:
        print(profile)
        return
    request_id = "example-1"
    try:
        model = StandInModel(arguments.problem, request_id)
        solver = pellrun.CanonicalSolver(model, strategy_profile=profile)
        delivery = solver.solve(arguments.problem, request_id)
    except FAILURES as error:
        exit_with_error(parser.prog, error)
    print("answer: ", delivery["internal_result"]["answer"])
    print_rounding(model.answer, delivery["internal_result"]["answer"])
    print("status: ", delivery["internal_result"]["status"])
    print("modules:", ", ".join(delivery["runtime"]["module_path"]))


if __name__ == "__main__":
    main()
