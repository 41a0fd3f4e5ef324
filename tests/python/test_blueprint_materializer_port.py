"""The blueprint tool materializer port: the plan goes to the project's
blueprint_tool_materializer.materialize_runtime_tool_call(plan,
tool_callback=...), and every member of the reply is checked against the
admitted request and the frozen catalogue."""

import json
import math
import sys
import types

import pytest

from tool_fixtures import (
    AddTools,
    DumpsSpy,
    ToolError,
    binding_hash,
    contract,
    entry_hash,
    nested_lists,
    schema_hash,
    self_containing_list,
)

ADD = contract("add")
PREFIX = "python_blueprint_materializer_"


def request(plan=None, mode="blueprint_direct", **changes):
    req = {
        "invocation_id": "tool-node-1",
        "capability": "add",
        "plan_schema_hash": "ab" * 32,
        "capability_schema_hash": schema_hash(ADD),
        "capability_contract_hash": binding_hash(ADD),
        "plan": json.dumps({"a": 2, "b": 3} if plan is None else plan),
        "mode": mode,
    }
    req.update(changes)
    return req


def ready(args, **changes):
    reply = {
        "status": "ready",
        "capability": "add",
        "capability_schema_sha256": schema_hash(ADD),
        "capability_contract_sha256": binding_hash(ADD),
        "args": args,
    }
    reply.update(changes)
    return reply


class Materializer:
    """A blueprint_tool_materializer module installed in sys.modules under
    the given names; it records its calls and answers with `answer(plan)`."""

    def __init__(self, monkeypatch, answer, names=("blueprint_tool_materializer",)):
        self.calls = []
        self.answer = answer
        for name in names:
            module = types.ModuleType(name)
            module.materialize_runtime_tool_call = self.materialize
            parent = name.rpartition(".")[0]
            if parent and parent not in sys.modules:
                monkeypatch.setitem(sys.modules, parent, types.ModuleType(parent))
            monkeypatch.setitem(sys.modules, name, module)

    def materialize(self, plan, tool_callback=None):
        self.calls.append((plan, tool_callback))
        return self.answer(plan)


@pytest.fixture
def no_materializer_modules(monkeypatch):
    for name in ["blueprint_tool_materializer", "submission", "submission.blueprint_tool_materializer"]:
        monkeypatch.delitem(sys.modules, name, raising=False)
    # Nothing of that name can be found on the path either.
    monkeypatch.setattr(sys, "path", [p for p in sys.path if p])


def test_a_ready_reply_gives_the_arguments(probe, monkeypatch):
    tools = AddTools()
    handle = probe.tool_callback(tools)
    m = Materializer(monkeypatch, lambda plan: ready({"b": plan["b"], "a": plan["a"]}))
    assert probe.tool_materialize(handle, request()) == (
        "ok",
        '{"a":2,"b":3}',
        13,
        "resolved_by_python_blueprint_tool_materializer",
    )
    assert m.calls == [({"a": 2, "b": 3}, tools)]
    assert m.calls[0][1] is tools
    # The doctor probe ran first, once, and is shared with execute.
    assert tools.doctor_calls == 1
    assert probe.tool_execute(handle, "portable_core.add", '{"a":1,"b":1}') == ("ok", '{"value":2}')
    assert tools.doctor_calls == 1


@pytest.mark.parametrize("mode", ["json_argument_materialization", "model_tool_call_compat"])
def test_other_dispatch_modes_are_refused_before_any_python(probe, monkeypatch, mode):
    tools = AddTools()
    handle = probe.tool_callback(tools)
    m = Materializer(monkeypatch, lambda plan: ready({}))
    assert probe.tool_materialize(handle, request(mode=mode)) == (
        "error",
        "Unavailable",
        PREFIX + "unavailable",
        "Python materializer only handles blueprint_direct mode",
    )
    assert m.calls == [] and tools.doctor_calls == 0
    assert probe.tool_doctor_label(handle) == "unchecked"


def test_identity_checks_come_first(probe, monkeypatch):
    handle = probe.tool_callback(AddTools())
    Materializer(monkeypatch, lambda plan: ready({}))
    assert probe.tool_materialize(handle, request(invocation_id=" "))[2] == "materialization_invocation_missing"
    assert probe.tool_materialize(handle, request(capability="a b"))[2] == "materialization_capability_invalid"
    assert probe.tool_materialize(handle, request(plan_schema_hash="x"))[2] == "materialization_plan_schema_hash_invalid"


def test_a_failed_doctor_stops_every_materialization(probe, monkeypatch):
    tools = AddTools(doctor_answer=RuntimeError("missing dependency"))
    handle = probe.tool_callback(tools)
    m = Materializer(monkeypatch, lambda plan: ready({"a": 1, "b": 1}))
    for _ in range(2):
        assert probe.tool_materialize(handle, request()) == (
            "error",
            "Unavailable",
            PREFIX + "doctor_failed",
            "doctor_failed",
        )
    assert tools.doctor_calls == 1 and m.calls == []


def test_module_rule_for_a_package_callback(probe, monkeypatch):
    def module_callback(name):
        module = types.ModuleType(name)
        tools = AddTools()
        module.contracts = tools.contracts
        module.doctor = tools.doctor
        module.execute = tools.execute
        return module

    # pkg.embedded_tools uses pkg.blueprint_tool_materializer and only that.
    top = Materializer(monkeypatch, lambda plan: ready({"a": 1, "b": 1}))
    handle = probe.tool_callback(module_callback("toolpkg.embedded_tools"))
    assert probe.tool_materialize(handle, request())[:3] == ("error", "Unavailable", PREFIX + "module_unavailable")
    assert top.calls == []
    own = Materializer(monkeypatch, lambda plan: ready({"a": 7, "b": 1}), names=["toolpkg.blueprint_tool_materializer"])
    assert probe.tool_materialize(handle, request())[:2] == ("ok", '{"a":7,"b":1}')
    assert len(own.calls) == 1 and top.calls == []

    # A bare "embedded_tools" (no package) takes the top-level name.
    handle = probe.tool_callback(module_callback("embedded_tools"))
    assert probe.tool_materialize(handle, request())[:2] == ("ok", '{"a":1,"b":1}')
    assert len(top.calls) == 1


def test_a_package_name_with_a_nul_is_imported_whole(probe, monkeypatch):
    # The whole name "a\0b.blueprint_tool_materializer" is looked up, never
    # the module named by its text up to the NUL.
    cut = Materializer(monkeypatch, lambda plan: ready({"a": 1, "b": 1}), names=["a"])
    callback = types.ModuleType("a\u0000b.embedded_tools")
    tools = AddTools()
    callback.contracts, callback.doctor, callback.execute = tools.contracts, tools.doctor, tools.execute
    handle = probe.tool_callback(callback)
    assert probe.tool_materialize(handle, request())[:3] == ("error", "Unavailable", PREFIX + "module_unavailable")
    assert cut.calls == []


def test_module_rule_fallback_and_absence(probe, monkeypatch, no_materializer_modules):
    handle = probe.tool_callback(AddTools())
    assert probe.tool_materialize(handle, request()) == (
        "error",
        "Unavailable",
        PREFIX + "module_unavailable",
        "blueprint_tool_materializer module is unavailable",
    )
    fallback = Materializer(
        monkeypatch, lambda plan: ready({"a": 0, "b": 0}), names=["submission.blueprint_tool_materializer"]
    )
    assert probe.tool_materialize(handle, request())[:2] == ("ok", '{"a":0,"b":0}')
    assert len(fallback.calls) == 1


def raising(exc):
    def answer(plan):
        raise exc

    return answer


@pytest.mark.parametrize(
    "answer,expected",
    [
        (raising(ToolError("plan_unsupported")), ("InvalidInput", "rejected", "plan_unsupported")),
        (raising(ValueError("no code")), ("InvalidInput", "rejected", "execution_failed")),
        (lambda plan: {"capability": "add"}, ("InvalidInput", "status_invalid", "materialized call has no ready status")),
        (lambda plan: ready({}, status=1), ("InvalidInput", "status_invalid", "materialized call has no ready status")),
        (lambda plan: ready({}, status="READY"), ("InvalidInput", "not_ready", "materializer returned a non-ready call")),
        (lambda plan: {"status": "ready"}, ("InvalidInput", "capability_invalid", "materialized call has no capability")),
        (
            lambda plan: ready({}, capability="mul"),
            ("InvalidInput", "capability_mismatch", "materialized call capability does not match the admitted request"),
        ),
        (
            lambda plan: {"status": "ready", "capability": "add"},
            ("InvalidInput", "schema_hash_invalid", "materialized call has no capability schema hash"),
        ),
        (
            lambda plan: ready({}, capability_schema_sha256=schema_hash(ADD).upper()),
            ("InvalidInput", "schema_hash_mismatch", "materialized call schema hash does not match the admitted request"),
        ),
        (
            lambda plan: ready({}, capability_contract_sha256=None),
            ("InvalidInput", "contract_hash_invalid", "materialized call has no complete capability contract hash"),
        ),
        (
            lambda plan: {k: v for k, v in ready({}).items() if k != "args"},
            ("InvalidInput", "args_missing", "materialized call has no args object"),
        ),
        (
            lambda plan: ready({1, 2}),
            ("InvalidInput", "args_invalid", "materialized args are not JSON serializable"),
        ),
        (
            lambda plan: ready({"a": math.inf}),
            ("InvalidInput", "args_invalid", "materialized args are not valid opaque JSON"),
        ),
        (lambda plan: None, ("InvalidInput", "status_invalid", "materialized call has no ready status")),
        # A text item longer than any reply may be is not read.
        (
            lambda plan: ready({}, status="r" * ((32 << 20) + 1)),
            ("InvalidInput", "status_invalid", "materialized call has no ready status"),
        ),
    ],
)
def test_reply_refusals(probe, monkeypatch, answer, expected):
    handle = probe.tool_callback(AddTools())
    Materializer(monkeypatch, answer)
    kind, suffix, message = expected
    assert probe.tool_materialize(handle, request()) == ("error", kind, PREFIX + suffix, message)


@pytest.mark.parametrize("args", [[1, 2], 5, "text"], ids=["list", "number", "string"])
def test_arguments_that_are_not_an_object(probe, monkeypatch, args):
    handle = probe.tool_callback(AddTools())
    Materializer(monkeypatch, lambda plan: ready(args))
    assert probe.tool_materialize(handle, request())[2] == "materialization_arguments_not_object"


def test_oversized_arguments(probe, monkeypatch):
    handle = probe.tool_callback(AddTools())
    Materializer(monkeypatch, lambda plan: ready({"pad": "x" * 16384}))
    assert probe.tool_materialize(handle, request())[2] == "materialized_arguments_too_large"


NOT_OPAQUE_JSON = ("InvalidInput", PREFIX + "args_invalid", "materialized args are not valid opaque JSON")


@pytest.mark.parametrize(
    "args,expected",
    [
        (
            lambda: {"pad": [0] * 10_000_000},
            ("InvalidInput", "materialized_arguments_too_large", "materialized arguments exceed the request bound"),
        ),
        (lambda: {"pad": nested_lists(127)}, NOT_OPAQUE_JSON),
    ],
    ids=["long-list", "too-deep"],
)
def test_arguments_beyond_the_bounds_are_refused_before_dumps(probe, monkeypatch, args, expected):
    handle = probe.tool_callback(AddTools())
    value = args()
    Materializer(monkeypatch, lambda plan: ready(value))
    spy = DumpsSpy(monkeypatch)
    assert probe.tool_materialize(handle, request()) == ("error", *expected)
    assert not spy.wrote(value)


def test_self_containing_arguments_are_left_to_dumps(probe, monkeypatch):
    handle = probe.tool_callback(AddTools())
    value = {"pad": self_containing_list()}
    Materializer(monkeypatch, lambda plan: ready(value))
    assert probe.tool_materialize(handle, request()) == (
        "error",
        "InvalidInput",
        PREFIX + "args_invalid",
        "materialized args are not JSON serializable",
    )


def test_a_capability_missing_from_the_frozen_catalogue(probe, monkeypatch):
    handle = probe.tool_callback(AddTools())
    sub = contract("sub")
    Materializer(
        monkeypatch,
        lambda plan: ready(
            {}, capability="sub", capability_schema_sha256=schema_hash(sub), capability_contract_sha256=binding_hash(sub)
        ),
    )
    req = request(capability="sub", capability_contract_hash=binding_hash(sub))
    assert probe.tool_materialize(handle, req) == (
        "error",
        "Unavailable",
        PREFIX + "contract_unavailable",
        "capability is absent from the frozen callback contract catalogue",
    )


def test_contract_drift_names_all_four_hashes(probe, monkeypatch):
    handle = probe.tool_callback(AddTools())
    other = "cd" * 32
    Materializer(monkeypatch, lambda plan: ready({}, capability_contract_sha256=other))
    assert probe.tool_materialize(handle, request()) == (
        "error",
        "InvalidInput",
        PREFIX + "contract_hash_mismatch",
        "materialized call or admitted request drifted from the frozen ToolGate contract: "
        f"materialized={other} exact_catalogue={entry_hash(ADD)} admitted={binding_hash(ADD)} "
        f"expected_port={binding_hash(ADD)}",
    )
    # The admitted request drifting is refused as well.
    Materializer(monkeypatch, lambda plan: ready({}))
    assert probe.tool_materialize(handle, request(capability_contract_hash=other))[2] == PREFIX + "contract_hash_mismatch"


def test_a_cancellation_during_the_python_call_wins(probe, monkeypatch):
    handle = probe.tool_callback(AddTools())
    token = probe.cancellation_token()

    def answer(plan):
        probe.cancel(token)
        return ready({"a": 1, "b": 2})

    Materializer(monkeypatch, answer)
    assert probe.tool_materialize(handle, request(), token)[:3] == ("error", "Cancelled", "operation_cancelled")


def test_a_cancelled_context_calls_no_python(probe, monkeypatch):
    tools = AddTools()
    handle = probe.tool_callback(tools)
    token = probe.cancellation_token()
    probe.cancel(token)
    m = Materializer(monkeypatch, lambda plan: ready({}))
    assert probe.tool_materialize(handle, request(), token)[2] == "operation_cancelled"
    assert m.calls == [] and tools.doctor_calls == 0


def test_a_plan_that_does_not_load(probe, monkeypatch):
    handle = probe.tool_callback(AddTools())
    m = Materializer(monkeypatch, lambda plan: ready({}))

    def refuse(text, *args, **kwargs):
        raise ValueError("cannot load")

    monkeypatch.setattr(json, "loads", refuse)
    assert probe.tool_materialize(handle, request()) == (
        "error",
        "InvalidInput",
        PREFIX + "plan_invalid",
        "materialization plan is not valid JSON",
    )
    assert m.calls == []
