"""The tool callback port: the frozen contract catalogue and its two tables,
the once-only doctor probe shared by every call, and execute through the
host's json module, with failures as error codes rather than exceptions."""

import json
import math
import threading
import time

import pytest

from tool_fixtures import (
    AddTools,
    DumpsSpy,
    ToolError,
    binding_hash,
    compact,
    contract,
    entry_hash,
    nested_lists,
    self_containing_list,
)


class Contracts:
    def __init__(self, value):
        self.value = value
        self.doctor_calls = 0

    def contracts(self):
        if isinstance(self.value, BaseException):
            raise self.value
        return self.value

    def doctor(self):  # pragma: no cover - never reached
        self.doctor_calls += 1
        return {"profile": "p", "packages": []}


def test_the_catalogue_is_frozen_as_canonical_json_with_both_tables(probe):
    tools = AddTools(extra=[contract("mul", description="product of two integers")])
    handle = probe.tool_callback(tools)
    assert tools.contracts_calls == 1
    ok, text = probe.tool_contracts(handle)
    assert ok == "ok"
    assert text == compact(tools.published)
    entries, bindings = probe.tool_tables(handle)
    assert entries == {c["capability"]: entry_hash(c) for c in tools.published}
    assert bindings == {c["capability"]: binding_hash(c) for c in tools.published}
    # Reading the catalogue again makes no Python call.
    probe.tool_contracts(handle)
    assert tools.contracts_calls == 1
    assert tools.doctor_calls == 0
    assert probe.tool_doctor_label(handle) == "unchecked"


def test_the_tables_read_only_six_members(probe):
    # Only capability, tool_id, version, args_schema, idempotent and
    # timeout_ms are read; a catalogue the embedded tool port would refuse
    # still passes here.
    bare = {"capability": "x", "tool_id": "t", "version": "v", "args_schema": 7, "idempotent": False, "timeout_ms": 0}
    handle = probe.tool_callback(Contracts([bare]))
    entries, bindings = probe.tool_tables(handle)
    assert entries == {"x": entry_hash(bare)}
    assert bindings == {"x": binding_hash(bare)}


def test_an_empty_list_gives_empty_tables(probe):
    handle = probe.tool_callback(Contracts([]))
    assert probe.tool_contracts(handle) == ("ok", "[]")
    assert probe.tool_tables(handle) == ({}, {})


def without(member):
    c = contract("add")
    del c[member]
    return c


@pytest.mark.parametrize(
    "value",
    [
        pytest.param(RuntimeError("no contracts"), id="raises"),
        pytest.param({"capability": "add"}, id="dict"),
        pytest.param([contract("add", timeout_ms=1.5)], id="fractional-timeout"),
        pytest.param([contract("add", timeout_ms=-1)], id="negative-timeout"),
        pytest.param([contract("add", timeout_ms=2**64)], id="timeout-too-large"),
        pytest.param([contract("add", idempotent=1)], id="idempotent-integer"),
        pytest.param([without("timeout_ms")], id="no-timeout"),
        pytest.param([without("args_schema")], id="no-args-schema"),
        pytest.param([contract("add", tool_id=3)], id="tool-id-number"),
        pytest.param([contract("add"), contract("add")], id="duplicate-capability"),
        pytest.param([contract("add", args_schema={"maximum": float("nan")})], id="nan"),
        pytest.param([contract("add", args_schema={"maximum": math.inf})], id="infinity"),
        pytest.param([object()], id="not-serialisable"),
        pytest.param(["add"], id="not-an-object"),
    ],
)
def test_catalogue_refusals(probe, value):
    callback = Contracts(value)
    with pytest.raises(RuntimeError, match="^contracts_failed$"):
        probe.tool_callback(callback)
    assert callback.doctor_calls == 0


def test_a_callback_without_contracts(probe):
    with pytest.raises(RuntimeError, match="^contracts_failed$"):
        probe.tool_callback(object())


def test_execute_runs_the_doctor_once_then_the_tool(probe):
    tools = AddTools()
    handle = probe.tool_callback(tools)
    assert probe.tool_execute(handle, "portable_core.add", '{"b":3,"a":2}') == ("ok", '{"value":5}')
    assert probe.tool_execute(handle, "portable_core.add", '{"a":1,"b":1}') == ("ok", '{"value":2}')
    assert tools.doctor_calls == 1
    assert tools.calls == [("portable_core.add", {"a": 2, "b": 3}), ("portable_core.add", {"a": 1, "b": 1})]
    assert type(tools.calls[0][0]) is str
    assert probe.tool_doctor_label(handle) == "core-1"


def test_results_are_rewritten_in_compact_sorted_form(probe):
    handle = probe.tool_callback(AddTools(execute=lambda tool_id, args: {"b": 1, "a": 2}))
    assert probe.tool_execute(handle, "portable_core.add", "{}") == ("ok", '{"a":2,"b":1}')


@pytest.mark.parametrize(
    "result",
    [float("nan"), {"x": math.inf}, {1, 2}, object()],
    ids=["nan", "infinity", "set", "object"],
)
def test_results_that_are_not_strict_json(probe, result):
    handle = probe.tool_callback(AddTools(execute=lambda tool_id, args: result))
    assert probe.tool_execute(handle, "portable_core.add", "{}") == ("error", "invalid_result")


# The embedded tool port refuses a result whose compact text is longer.
TOOL_OUTPUT_LIMIT = 262144
HOST_REPLY_LIMIT = 32 << 20


def padded(size):
    """A result whose compact text, {"value":"x..."}, is `size` bytes."""
    return {"value": "x" * (size - 12)}


@pytest.mark.parametrize(
    "result,expected,written",
    [
        (padded(TOOL_OUTPUT_LIMIT), ("ok", compact(padded(TOOL_OUTPUT_LIMIT))), True),
        (padded(TOOL_OUTPUT_LIMIT + 1), ("error", "embedded_tool_result_too_large"), False),
        # One text referred to three times is written three times.
        (["y" * 100_000] * 3, ("error", "embedded_tool_result_too_large"), False),
        ([0] * 10_000_000, ("error", "embedded_tool_result_too_large"), False),
        # Small compact (the parser reads each as a double), 40 MB of digits.
        ([10**4000] * 10_000, ("error", "embedded_tool_result_too_large"), False),
        # An int key is written as the text "1"; the parser keeps the last of
        # two equal names, so the long member never reaches the compact text.
        ({1: "x" * TOOL_OUTPUT_LIMIT, "1": "y"}, ("ok", '{"1":"y"}'), True),
        (nested_lists(127), ("ok", "[" * 126 + "[]" + "]" * 126), True),
        (nested_lists(128), ("error", "invalid_result"), False),
        # dumps refuses it itself.
        (self_containing_list(), ("error", "invalid_result"), True),
    ],
    ids=[
        "at-the-port-limit",
        "one-byte-over",
        "repeated-text",
        "long-list",
        "repeated-big-int",
        "colliding-names",
        "deepest-readable",
        "too-deep",
        "self-containing",
    ],
)
def test_results_are_bounded_before_dumps_writes_them(probe, monkeypatch, result, expected, written):
    handle = probe.tool_callback(AddTools(execute=lambda tool_id, args: result))
    spy = DumpsSpy(monkeypatch)
    assert probe.tool_execute(handle, "portable_core.add", "{}") == expected
    assert spy.wrote(result) == written


def test_a_catalogue_beyond_the_reply_limit_is_refused_before_dumps(probe, monkeypatch):
    spy = DumpsSpy(monkeypatch)
    callback = Contracts(["x" * HOST_REPLY_LIMIT])
    with pytest.raises(RuntimeError, match="^contracts_failed$"):
        probe.tool_callback(callback)
    assert not spy.wrote(callback.value)


@pytest.mark.parametrize(
    "packages",
    [lambda: ["x" * HOST_REPLY_LIMIT], lambda: nested_lists(127)],
    ids=["too-large", "too-deep"],
)
def test_a_doctor_answer_beyond_the_bounds_is_refused_before_dumps(probe, monkeypatch, packages):
    answer = {"profile": "core", "packages": packages()}
    handle = probe.tool_callback(AddTools(doctor_answer=answer))
    spy = DumpsSpy(monkeypatch)
    assert probe.tool_execute(handle, "portable_core.add", '{"a":1,"b":2}') == ("error", "doctor_invalid")
    assert not spy.wrote(answer)


@pytest.mark.parametrize(
    "code,expected",
    [
        ("rate_limited", "rate_limited"),
        ("a" * 64, "a" * 64),
        ("a" * 65, "execution_failed"),
        ("Bad", "execution_failed"),
        ("bad-code", "execution_failed"),
        ("bad.code", "execution_failed"),
        ("bad code", "execution_failed"),
        ("caf\u00e9", "execution_failed"),
        ("", "execution_failed"),
        (None, "execution_failed"),
        (7, "execution_failed"),
    ],
)
def test_error_codes_named_by_the_raised_exception(probe, code, expected):
    def fail(tool_id, args):
        raise ToolError(code)

    handle = probe.tool_callback(AddTools(execute=fail))
    assert probe.tool_execute(handle, "portable_core.add", "{}") == ("error", expected)


def test_an_exception_without_code_and_a_missing_execute(probe):
    def fail(tool_id, args):
        raise ValueError("no code here")

    handle = probe.tool_callback(AddTools(execute=fail))
    assert probe.tool_execute(handle, "portable_core.add", "{}") == ("error", "execution_failed")

    class NoExecute:
        def contracts(self):
            return [contract("add")]

        def doctor(self):
            return {"profile": "p", "packages": []}

    handle = probe.tool_callback(NoExecute())
    assert probe.tool_execute(handle, "portable_core.add", "{}") == ("error", "execution_failed")


def test_arguments_that_do_not_load(probe, monkeypatch):
    handle = probe.tool_callback(AddTools())

    def refuse(text, *args, **kwargs):
        raise ValueError("cannot load")

    monkeypatch.setattr(json, "loads", refuse)
    assert probe.tool_execute(handle, "portable_core.add", "{}") == (
        "error",
        "project tool callback input: ValueError: cannot load",
    )


@pytest.mark.parametrize(
    "answer,code",
    [
        (RuntimeError("broken"), "doctor_failed"),
        ({"profile": "Core", "packages": []}, "doctor_invalid"),
        ({"profile": "a" * 65, "packages": []}, "doctor_invalid"),
        ({"profile": "", "packages": []}, "doctor_invalid"),
        ({"profile": "core", "packages": {}}, "doctor_invalid"),
        ({"profile": "core"}, "doctor_invalid"),
        ({"packages": []}, "doctor_invalid"),
        ({"profile": "core", "packages": [], "load": float("nan")}, "doctor_invalid"),
        ({"profile": "core", "packages": [object()]}, "doctor_invalid"),
        (["core"], "doctor_invalid"),
    ],
)
def test_a_failed_doctor_is_remembered_and_never_retried(probe, answer, code):
    tools = AddTools(doctor_answer=answer)
    handle = probe.tool_callback(tools)
    assert probe.tool_execute(handle, "portable_core.add", '{"a":1,"b":2}') == ("error", code)
    assert probe.tool_execute(handle, "portable_core.add", '{"a":1,"b":2}') == ("error", code)
    assert tools.doctor_calls == 1
    assert tools.calls == []
    assert probe.tool_doctor_label(handle) == "doctor_failed"


def test_doctor_profiles_that_pass(probe):
    for profile in ["core-1", "a" * 64, "x_y-9"]:
        tools = AddTools(doctor_answer={"profile": profile, "packages": ["numpy"]})
        handle = probe.tool_callback(tools)
        assert probe.tool_execute(handle, "portable_core.add", '{"a":1,"b":2}') == ("ok", '{"value":3}')
        assert probe.tool_doctor_label(handle) == profile


def test_a_missing_doctor(probe):
    class NoDoctor:
        def contracts(self):
            return [contract("add")]

        def execute(self, tool_id, args):  # pragma: no cover - never reached
            raise AssertionError("executed without doctor")

    handle = probe.tool_callback(NoDoctor())
    assert probe.tool_execute(handle, "portable_core.add", "{}") == ("error", "doctor_failed")


def test_concurrent_first_calls_share_one_doctor_probe(probe):
    started = threading.Event()

    class SlowDoctor(AddTools):
        def doctor(self):
            started.set()
            # Busy in Python: needs the interpreter lock, which the waiting
            # callers must have let go.
            deadline = time.monotonic() + 0.3
            while time.monotonic() < deadline:
                pass
            return super().doctor()

    tools = SlowDoctor()
    handle = probe.tool_callback(tools)
    results = []

    def call(a):
        results.append(probe.tool_execute(handle, "portable_core.add", json.dumps({"a": a, "b": 1})))

    threads = [threading.Thread(target=call, args=(i,)) for i in range(6)]
    threads[0].start()
    started.wait(5)
    for t in threads[1:]:
        t.start()
    for t in threads:
        t.join(20)
        assert not t.is_alive()
    assert tools.doctor_calls == 1
    assert sorted(results) == sorted(("ok", json.dumps({"value": i + 1}, separators=(",", ":"))) for i in range(6))


def test_other_python_threads_run_while_a_tool_runs(probe):
    # The port is entered without the interpreter lock and takes it only
    # for the Python call; another thread runs meanwhile: the tool waits
    # until that thread has seen it running.
    running = threading.Event()
    seen = threading.Event()

    def watch():
        if running.wait(30):
            seen.set()

    def slow(tool_id, args):
        running.set()
        return {"value": 1 if seen.wait(30) else 0}

    handle = probe.tool_callback(AddTools(execute=slow))
    watcher = threading.Thread(target=watch)
    watcher.start()
    try:
        assert probe.tool_execute(handle, "portable_core.add", "{}") == ("ok", '{"value":1}')
    finally:
        running.set()
        watcher.join()
