"""The materializer module that examples/tools.py needs.

Before every tool call (blueprint_direct mode, the mode of the built-in
strategy profile), the solver imports the module `blueprint_tool_materializer`
and calls its materialize_runtime_tool_call(plan, tool_callback=...). This one
sits beside examples/tools.py, so `python3 examples/tools.py` finds it on the
script's own folder. It hands back the arguments the model's plan declared for
the tool, with the two hashes that bind them to the tool's contract.

The plan (schema "runtime-tool-materialization/v1") names the `capability`,
the tool `node` and, under `artifacts`, the committed outputs that node reads;
the plan's declared arguments are in their `tool_arguments` objects.
"""

import hashlib
import json


def compact(value):
    return json.dumps(value, sort_keys=True, separators=(",", ":"), ensure_ascii=False)


def sha256(text):
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def capability_schema_sha256(contract):
    return sha256(compact(contract["args_schema"]))


def capability_contract_sha256(contract):
    return sha256(compact({
        "schema_version": "tool-contract-binding-v1",
        "tool_id": contract["tool_id"], "capability": contract["capability"], "version": contract["version"],
        "args_schema": compact(contract["args_schema"]),  # the schema as one JSON string
        "preconditions": [], "postconditions": [],
        "idempotent": contract["idempotent"], "timeout_ms": contract["timeout_ms"],
    }))


def materialize_runtime_tool_call(plan, tool_callback=None):
    capability = plan["capability"]
    (contract,) = [c for c in tool_callback.contracts() if c["capability"] == capability]
    declared = [args for artifact in plan["artifacts"].values()
                for args in artifact.get("tool_arguments", {}).values()]
    if len(declared) != 1:
        # An exception fails this tool call (python_blueprint_materializer_rejected).
        raise LookupError("expected the arguments of exactly one tool intent")
    return {
        "status": "ready",
        "capability": capability,
        "capability_schema_sha256": capability_schema_sha256(contract),
        "capability_contract_sha256": capability_contract_sha256(contract),
        "args": declared[0],
    }
