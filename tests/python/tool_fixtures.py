"""Tool callbacks and contract helpers shared by the solver and port tests.

A contract here is a complete published v1 portable contract, so the same
callbacks also pass the embedded tool port's checks when a solver is built.
The hashes are computed as a Python materializer computes them: compact
JSON with sorted keys (json.dumps with sort_keys, compact separators and
ensure_ascii=False), integer-only schemas."""

import hashlib
import json


def compact(value):
    return json.dumps(value, sort_keys=True, separators=(",", ":"), ensure_ascii=False)


def sha256(text):
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def contract(capability, args_schema=None, result_schema=None, **changes):
    if args_schema is None:
        args_schema = {
            "type": "object",
            "properties": {"a": {"type": "integer"}, "b": {"type": "integer"}},
            "required": ["a", "b"],
            "additionalProperties": False,
        }
    if result_schema is None:
        result_schema = {
            "type": "object",
            "properties": {"value": {"type": "integer"}},
            "required": ["value"],
            "additionalProperties": False,
        }
    published = {
        "schema_version": "v1",
        "tool_id": "portable_core." + capability,
        "capability": capability,
        "version": "1.0.0",
        "args_schema": args_schema,
        "result_schema": result_schema,
        "preconditions": ["portable_core dependency doctor passes", "arguments validate against args_schema"],
        "postconditions": ["result is bounded JSON", "result validates against result_schema"],
        "deterministic": True,
        "idempotent": True,
        "side_effect_class": "none",
        "trust_source": "local_verified",
        "timeout_ms": 1000,
        "error_codes": [
            "invalid_arguments",
            "input_too_large",
            "execution_failed",
            "resource_exhausted",
            "result_too_large",
            "invalid_result",
        ],
        "safety_class": "guarded",
        "complexity_policy": {
            "class": "constant",
            "handler_bound": "two integers",
            "max_input_bytes": 65536,
            "max_json_depth": 10,
            "max_json_nodes": 4096,
            "max_output_bytes": 262144,
        },
        "deadline_policy": {"mode": "soft_no_late_commit", "soft_deadline_ms": 1000, "hard_kill": False},
    }
    published.update(changes)
    return published


def entry_hash(published):
    """The catalogue entry hash: SHA-256 of the entry's compact sorted JSON."""
    return sha256(compact(published))


def schema_hash(published):
    """capability_schema_sha256: SHA-256 of the compact args_schema text."""
    return sha256(compact(published["args_schema"]))


def binding_hash(published):
    """capability_contract_sha256: the tool-contract-binding-v1 record with
    args_schema as a JSON string and empty pre- and postconditions."""
    record = {
        "schema_version": "tool-contract-binding-v1",
        "tool_id": published["tool_id"],
        "capability": published["capability"],
        "version": published["version"],
        "args_schema": compact(published["args_schema"]),
        "preconditions": [],
        "postconditions": [],
        "idempotent": published["idempotent"],
        "timeout_ms": published["timeout_ms"],
    }
    return sha256(compact(record))


class ToolError(Exception):
    def __init__(self, code, message="tool failed"):
        super().__init__(message)
        self.code = code


class AddTools:
    """A tool callback offering "add" (and any extra contracts), counting its
    calls. doctor_answer may be a value, or an exception to raise."""

    def __init__(self, extra=(), doctor_answer=None, execute=None):
        self.published = [contract("add")] + list(extra)
        self.doctor_answer = {"profile": "core-1", "packages": []} if doctor_answer is None else doctor_answer
        self.doctor_calls = 0
        self.contracts_calls = 0
        self.calls = []
        self._execute = execute

    def contracts(self):
        self.contracts_calls += 1
        return self.published

    def doctor(self):
        self.doctor_calls += 1
        if isinstance(self.doctor_answer, BaseException):
            raise self.doctor_answer
        return self.doctor_answer

    def execute(self, tool_id, args):
        self.calls.append((tool_id, args))
        if self._execute is not None:
            return self._execute(tool_id, args)
        return {"value": args["a"] + args["b"]}


class DumpsSpy:
    """Records what the host json module's dumps is called on. The ports
    look dumps up on the module at every call, so patching the module
    attribute reaches them."""

    def __init__(self, monkeypatch):
        self.values = []
        original = json.dumps

        def dumps(value, *args, **kwargs):
            self.values.append(value)
            return original(value, *args, **kwargs)

        monkeypatch.setattr(json, "dumps", dumps)

    def wrote(self, value):
        return any(seen is value for seen in self.values)


def nested_lists(depth):
    """Lists nested `depth` deep, the outermost counted as 1."""
    value = []
    for _ in range(depth - 1):
        value = [value]
    return value


def self_containing_list():
    value = []
    value.append(value)
    return value
