"""Scripted clients for whole solves: they answer each prompt by what it
starts with, and count their calls."""

import json
import re
import threading
import types

from tool_fixtures import binding_hash, contract, schema_hash

PLANNER_PREFIX = "Produce exactly one compact public"
REASON_PREFIX = "INSTRUCTION:"


def problem_ref_of(prompt):
    """The problem_ref the planner's prompt shows in its example plan."""
    found = re.search(r'"problem_ref":("[^"]*")', prompt)
    return json.loads(found.group(1)) if found else None


def arithmetic_plan(problem_ref):
    """A plan the planner accepts as it is: one reasoning step and one
    correctness obligation, no tools."""
    return {
        "schema_version": "v1",
        "blueprint_id": "bp-1",
        "problem_ref": problem_ref,
        "revision": 0,
        "math_signature": {"domain": "general"},
        "normalized_goal": "evaluate the expression",
        "assumptions": [],
        "strategy": "direct",
        "steps": [
            {
                "step_id": "solve",
                "goal": "evaluate the expression",
                "depends_on": [],
                "method": "order of operations",
                "expected_artifact": "candidate",
                "tool_intents": [],
                "completion_condition": "value found",
                "fallback": "recompute",
            }
        ],
        "verification_obligations": [{"obligation_id": "correctness", "description": "check the value"}],
        "budgets": {"max_model_calls": 2, "max_tool_calls": 0, "max_verifier_calls": 1, "max_nodes": 8},
    }


def tool_plan(problem_ref):
    """The arithmetic plan with one "add" tool intent."""
    plan = arithmetic_plan(problem_ref)
    plan["steps"][0]["tool_intents"] = [
        {
            "capability": "add",
            "reason": "add exactly",
            "input_refs": [],
            "required": True,
            "parallel_group": None,
            "args": {"a": 2, "b": 12},
        }
    ]
    plan["budgets"]["max_tool_calls"] = 1
    return plan


def materializer_module(before=None):
    """A blueprint_tool_materializer module (to put in sys.modules) that
    answers with the plan's declared arguments and the hashes of the "add"
    contract, recording the tool callback of each call; `before(plan)`, when
    given, runs first."""
    module = types.ModuleType("blueprint_tool_materializer")
    module.calls = []
    # Hashed once: a call hashes nothing in Python (the exit scenarios end
    # the process with a C-level exit() while calls run, and the host's own
    # hashlib does not survive OpenSSL's exit handler).
    add = contract("add")
    hashes = {"capability_schema_sha256": schema_hash(add), "capability_contract_sha256": binding_hash(add)}

    def materialize_runtime_tool_call(plan, tool_callback=None):
        module.calls.append(tool_callback)
        if before is not None:
            before(plan)
        (arguments,) = plan["artifacts"].values()
        return {
            "status": "ready",
            "capability": "add",
            **hashes,
            "args": arguments["tool_arguments"][next(iter(arguments["tool_arguments"]))],
        }

    module.materialize_runtime_tool_call = materialize_runtime_tool_call
    return module


def is_verifier_prompt(prompt):
    """Whether a prompt asks the model verifier for its verdict."""
    try:
        return json.loads(prompt).get("role") == "mathematical process verifier"
    except (ValueError, AttributeError):
        return False


class ScriptedClient:
    """Answers the planner with a plan and a reason node with a candidate;
    the model verifier, when a `verdict` ("pass" or "fail") is given, with
    that verdict. Any other prompt raises, so an unexpected call fails the
    solve."""

    def __init__(self, candidate="14", plan=arithmetic_plan, verdict=None):
        self.candidate = candidate
        self.plan = plan
        self.verdict = verdict
        self.prompts = []
        self.lock = threading.Lock()

    def chat(self, messages, temperature, max_tokens):
        prompt = messages[0]["content"]
        with self.lock:
            self.prompts.append(prompt)
        if prompt.startswith(PLANNER_PREFIX):
            return json.dumps(self.plan(problem_ref_of(prompt)))
        if prompt.startswith(REASON_PREFIX):
            return json.dumps({"candidate": self.candidate, "reasoning_summary": "multiplication before addition"})
        if self.verdict is not None and is_verifier_prompt(prompt):
            return json.dumps({"status": self.verdict, "summary": "scripted verdict", "evidence_refs": []})
        raise RuntimeError("status=401 unexpected prompt: " + prompt[:60])

    @property
    def verifier_calls(self):
        with self.lock:
            return sum(1 for prompt in self.prompts if is_verifier_prompt(prompt))

    @property
    def calls(self):
        with self.lock:
            return len(self.prompts)


class ContextAdmissionClient(ScriptedClient):
    """A ScriptedClient that also answers the context admission prompts: an
    assessment recommending the proof-context path, then the route from the
    tree's root down to that mode, so that the solve prepares a context
    branch."""

    ROUTE = {"blueprint_integrity": "dependency_depth", "dependency_depth": "proof_context_path"}

    def chat(self, messages, temperature, max_tokens):
        prompt = messages[0]["content"]
        kind = json.loads(prompt).get("schema_version") if prompt.startswith("{") else None
        if kind == "context-admission-prompt-v1":
            return json.dumps({
                "schema_version": "context-need-assessment-v1", "reasoning_horizon": "medium",
                "estimated_dependency_depth": 3, "branching_risk": "low", "obligation_density": "medium",
                "tool_dependency_risk": "low", "verifier_risk": "medium",
                "recommended_context_mode": "proof_context_path", "confidence": 0.8,
                "public_rationale_summary": "multi-step derivation with checks",
            })
        if kind == "context-route-decision-prompt-v1":
            node = json.loads(prompt)["current_node"]["node_id"]
            child = self.ROUTE.get(node)
            return json.dumps({"node_id": node, "selected_child": child, "confidence": 0.9,
                               "public_reason": "structure fits", "stop_or_continue": "continue" if child else "stop"})
        return super().chat(messages, temperature, max_tokens)


def keys_sorted_everywhere(value):
    """Every dict, at every depth, has its keys in sorted order."""
    stack = [value]
    while stack:
        item = stack.pop()
        if isinstance(item, dict):
            if list(item) != sorted(item):
                return False
            stack.extend(item.values())
        elif isinstance(item, list):
            stack.extend(item)
    return True
