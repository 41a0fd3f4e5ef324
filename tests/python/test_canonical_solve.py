"""Whole solves through CanonicalSolver with scripted clients: the delivery
envelope, failures of the client, tools and the materializer, an inline
strategy profile, concurrent solves with the interpreter lock released, and
no reference leak over many solves."""

import gc
import json
import sys
import threading
import time
import types

import pytest

import pellrun
from profile_fixtures import fallback_portfolio, profile_text
from solve_fixtures import (
    PLANNER_PREFIX,
    REASON_PREFIX,
    ScriptedClient,
    arithmetic_plan,
    keys_sorted_everywhere,
    materializer_module,
    tool_plan,
)
from tool_fixtures import AddTools, ToolError

PROBLEM = "What is 2 + 3*4?"
TOP_LEVEL = ["delivery_version", "internal_result", "public_trace", "runtime"]


def test_a_scripted_client_solves_in_two_calls():
    client = ScriptedClient()
    delivery = pellrun.CanonicalSolver(client).solve(PROBLEM, "request-1")
    assert delivery["internal_result"]["answer"] == "14"
    assert client.calls == 2
    assert client.prompts[0].startswith(PLANNER_PREFIX) and PROBLEM in client.prompts[0]
    assert client.prompts[1].startswith(REASON_PREFIX)
    assert list(delivery) == TOP_LEVEL
    assert delivery["delivery_version"] == "canonical-delivery-v1"
    assert keys_sorted_everywhere(delivery)
    result = delivery["internal_result"]
    assert result["status"] == "completed"
    assert result["request_id"] == "request-1"
    assert result["verification"]["aggregate_status"] == "pass"
    # Without explicit ids the run and trace are named by the request id.
    assert delivery["runtime"]["run_id"] == delivery["runtime"]["trace_id"] == "request-1"
    assert result["trace"] == {"run_id": "request-1", "trace_id": "request-1"}
    # The public trace is hash-chained, one event after another.
    trace = delivery["public_trace"]
    assert trace and all(event["prev_hash"] == before["event_hash"] for before, event in zip(trace, trace[1:]))


def test_explicit_run_and_trace_ids_and_untrimmed_texts():
    client = ScriptedClient()
    solver = pellrun.CanonicalSolver(client)
    delivery = solver.solve("  " + PROBLEM + "\n", " request-2 ", "GeneralMathQuestion", run_id="run-9", trace_id="trace-9")
    assert delivery["runtime"]["run_id"] == "run-9"
    assert delivery["runtime"]["trace_id"] == "trace-9"
    assert delivery["internal_result"]["request_id"] == " request-2 "
    assert delivery["internal_result"]["answer"] == "14"
    # None means absent.
    delivery = solver.solve(PROBLEM, "request-3", run_id=None, trace_id=None)
    assert delivery["runtime"]["run_id"] == delivery["runtime"]["trace_id"] == "request-3"


def test_build_provenance_in_the_envelope(monkeypatch):
    # The source snapshot is returned; the commit goes only to a run manifest, which this solver never writes.
    monkeypatch.setenv("GIT_COMMIT_SHA", "abcdef1234567")
    monkeypatch.setenv("CARNFELD_SOURCE_SNAPSHOT_SHA256", "5" * 64)
    delivery = pellrun.CanonicalSolver(ScriptedClient()).solve(PROBLEM, "request-1")
    assert delivery["runtime"]["source_snapshot_sha256"] == "5" * 64
    assert "abcdef1234567" not in json.dumps(delivery)


def test_ids_of_the_longest_length_solve():
    longest = "\u00e9" * 512  # 1024 bytes of UTF-8
    delivery = pellrun.CanonicalSolver(ScriptedClient()).solve(PROBLEM, longest, run_id=longest, trace_id=longest)
    assert delivery["internal_result"]["answer"] == "14"
    assert delivery["internal_result"]["request_id"] == longest
    assert delivery["runtime"]["run_id"] == delivery["runtime"]["trace_id"] == longest


class Failing:
    """A client whose chat fails in one way; counts its calls."""

    def __init__(self, outcome):
        self.outcome = outcome
        self.calls = 0

    def chat(self, messages, temperature, max_tokens):
        self.calls += 1
        return self.outcome()


def raise_(exc):
    def outcome():
        raise exc

    return outcome


@pytest.mark.parametrize(
    "outcome,message",
    [
        (
            raise_(PermissionError("status=401 unauthorized")),
            "canonical solve failed: planner model failed: Rejected/official_client_model_http_rejected: "
            "official client rejected the request",
        ),
        (
            # An ordinary exception that speaks of cancelling is a failure
            # like any other; only what is not an Exception stops the solve.
            raise_(ConnectionAbortedError("request cancelled by the server")),
            "canonical solve failed: planner model failed: Cancelled/official_client_model_cancelled: "
            "official client call was cancelled",
        ),
        (
            lambda: 42,
            "canonical solve failed: planner model failed: InvalidInput/official_client_model_invalid_response: "
            "official client returned an invalid response",
        ),
        (
            lambda: b"14",
            "canonical solve failed: planner model failed: InvalidInput/official_client_model_invalid_response: "
            "official client returned an invalid response",
        ),
    ],
    ids=["raises-rejected", "raises-cancelled", "returns-int", "returns-bytes"],
)
def test_a_failing_client_fails_the_solve_after_one_call(outcome, message):
    client = Failing(outcome)
    solver = pellrun.CanonicalSolver(client)
    with pytest.raises(RuntimeError) as info:
        solver.solve(PROBLEM, "request-1")
    assert str(info.value) == message
    assert client.calls == 1
    # A failed solve leaves nothing behind: the next one starts afresh.
    with pytest.raises(RuntimeError):
        solver.solve(PROBLEM, "request-2")
    assert client.calls == 2


def reply_bound(max_tokens):
    """128 bytes for each token the call allows, at least 1 MiB, at most 32 MiB."""
    return min(max(max_tokens * 128, 1 << 20), 32 << 20)


class Padded(ScriptedClient):
    """Pads every reply with blanks to its call's bound, plus `extra` bytes."""

    def __init__(self, extra):
        super().__init__()
        self.extra = extra
        self.allowances = []

    def chat(self, messages, temperature, max_tokens):
        self.allowances.append(max_tokens)
        reply = super().chat(messages, temperature, max_tokens)
        return reply + " " * (reply_bound(max_tokens) - len(reply) + self.extra)


def test_a_reply_beyond_its_call_allowance_is_an_invalid_response():
    # At the bound, every reply is taken; one byte beyond it, the planner's
    # reply is refused before it is read.
    client = Padded(0)
    assert pellrun.CanonicalSolver(client).solve(PROBLEM, "request-1")["internal_result"]["answer"] == "14"
    # The calls' allowances are small: their bound is the floor.
    assert all(reply_bound(n) == 1 << 20 for n in client.allowances)
    client = Padded(1)
    with pytest.raises(RuntimeError) as info:
        pellrun.CanonicalSolver(client).solve(PROBLEM, "request-1")
    assert str(info.value) == (
        "canonical solve failed: planner model failed: InvalidInput/official_client_model_invalid_response: "
        "official client returned an invalid response"
    )
    assert client.calls == 1


def test_a_client_that_lacks_chat_is_refused_before_any_solve():
    with pytest.raises(ValueError, match=r"^official client must expose chat\(\.\.\.\)$"):
        pellrun.CanonicalSolver(types.SimpleNamespace(complete=lambda *args: "14"))


@pytest.fixture
def materializer(monkeypatch):
    module = materializer_module()
    monkeypatch.setitem(sys.modules, "blueprint_tool_materializer", module)
    return module


@pytest.fixture
def no_materializer(monkeypatch):
    for name in ["blueprint_tool_materializer", "submission", "submission.blueprint_tool_materializer"]:
        monkeypatch.delitem(sys.modules, name, raising=False)
    monkeypatch.setattr(sys, "path", [p for p in sys.path if p])


def tool_summary(delivery):
    (tool,) = delivery["internal_result"]["tools"]
    return tool


def test_a_tool_call_through_the_materializer(materializer):
    client = ScriptedClient(plan=tool_plan)
    tools = AddTools()
    solver = pellrun.CanonicalSolver(client, tools)
    delivery = solver.solve(PROBLEM, "request-1")
    # The tool's typed result is the candidate: the integer it returned.
    assert delivery["internal_result"]["answer"] == 14
    assert tools.calls == [("portable_core.add", {"a": 2, "b": 12})]
    assert materializer.calls == [tools]
    assert tools.doctor_calls == 1
    assert tool_summary(delivery)["status"] == "completed"
    assert repr(solver) == (
        "CanonicalSolver(<official-client-callback>, tools=in-process:core-1, capabilities=1, strategy=conservative)"
    )
    # The doctor's outcome holds for the solver's later solves.
    solver.solve(PROBLEM, "request-2")
    assert tools.doctor_calls == 1 and len(tools.calls) == 2


def test_without_a_materializer_the_tool_is_unavailable(no_materializer):
    client = ScriptedClient(plan=tool_plan)
    tools = AddTools()
    delivery = pellrun.CanonicalSolver(client, tools).solve(PROBLEM, "request-1")
    summary = tool_summary(delivery)
    assert summary["status"] == "unavailable"
    assert "python_blueprint_materializer_module_unavailable" in summary["summary"]
    assert tools.calls == []
    # The reason node answers without the tool.
    assert delivery["internal_result"]["answer"] == "14" and client.calls == 2


def test_a_failed_doctor_disables_the_tools(materializer):
    client = ScriptedClient(plan=tool_plan)
    tools = AddTools(doctor_answer={"profile": "Core", "packages": []})
    solver = pellrun.CanonicalSolver(client, tools)
    delivery = solver.solve(PROBLEM, "request-1")
    assert "python_blueprint_materializer_doctor_failed" in tool_summary(delivery)["summary"]
    assert tools.calls == [] and materializer.calls == []
    assert repr(solver).startswith("CanonicalSolver(<official-client-callback>, tools=in-process:doctor_failed,")
    solver.solve(PROBLEM, "request-2")
    assert tools.doctor_calls == 1


def raise_tool_error(tool_id, args):
    raise ToolError("resource_exhausted", "secret detail")


@pytest.mark.parametrize(
    "execute,code",
    [
        (raise_tool_error, "embedded_tool_execution_failed"),
        # Refused before dumps writes it, and reported as the port's own
        # bound on a result text.
        (lambda tool_id, args: {"value": "secret detail " * 20_000}, "embedded_tool_result_too_large"),
    ],
    ids=["raises", "result-too-large"],
)
def test_a_failing_tool_is_an_invalid_observation(materializer, execute, code):
    client = ScriptedClient(plan=tool_plan)
    tools = AddTools(execute=execute)
    delivery = pellrun.CanonicalSolver(client, tools).solve(PROBLEM, "request-1")
    summary = tool_summary(delivery)
    assert summary["status"] == "invalid"
    assert code in summary["summary"]
    assert "secret detail" not in str(delivery)
    assert len(tools.calls) == 1
    assert delivery["internal_result"]["answer"] == "14"


def test_a_solve_with_an_inline_strategy_profile():
    client = ScriptedClient()
    config = fallback_portfolio()
    solver = pellrun.CanonicalSolver(client, strategy_profile=profile_text(config))
    delivery = solver.solve(PROBLEM, "request-1")
    assert delivery["internal_result"]["answer"] == "14"
    assert client.calls == 2
    runtime = delivery["runtime"]
    assert runtime["strategy_config_hash"] == config["config_hash"]
    # Portfolio mode: the winner is the entry branch.
    winner = delivery["internal_result"]["provenance"]["strategy_winner"]
    assert winner["branch_id"] == "n-a" and winner["status"] == "pass"
    assert keys_sorted_everywhere(delivery)


def test_several_threads_solve_on_one_solver_at_once():
    gate = threading.Barrier(4, timeout=20)

    class Client(ScriptedClient):
        def chat(self, messages, temperature, max_tokens):
            if messages[0]["content"].startswith(PLANNER_PREFIX):
                # Every solve must be under way before any goes on.
                gate.wait()
            return super().chat(messages, temperature, max_tokens)

    client = Client()
    solver = pellrun.CanonicalSolver(client)
    results = {}

    def solve(i):
        results[i] = solver.solve(PROBLEM, f"request-{i}")

    threads = [threading.Thread(target=solve, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(60)
        assert not t.is_alive()
    assert sorted(results) == [0, 1, 2, 3]
    for i, delivery in results.items():
        assert delivery["internal_result"]["answer"] == "14"
        assert delivery["runtime"]["run_id"] == f"request-{i}"
    assert client.calls == 8


def test_concurrent_solves_share_one_doctor_probe(materializer):
    started = threading.Event()

    class SlowDoctor(AddTools):
        def doctor(self):
            started.set()
            time.sleep(0.2)
            return super().doctor()

    tools = SlowDoctor()
    solver = pellrun.CanonicalSolver(ScriptedClient(plan=tool_plan), tools)
    results = []
    threads = [
        threading.Thread(target=lambda i=i: results.append(solver.solve(PROBLEM, f"request-{i}"))) for i in range(3)
    ]
    for t in threads:
        t.start()
    for t in threads:
        t.join(60)
        assert not t.is_alive()
    assert started.is_set()
    assert tools.doctor_calls == 1
    assert len(tools.calls) == 3
    assert [r["internal_result"]["answer"] for r in results] == [14, 14, 14]


def test_a_doctor_that_solves_on_its_own_solver(materializer):
    # The inner solve reaches the probe that is running it: its tool is off
    # for that one solve, and the outer solve goes on once doctor() returns.
    inner = []

    class SolvingDoctor(AddTools):
        def doctor(self):
            inner.append(solver.solve(PROBLEM, "inner"))
            return super().doctor()

    solver = pellrun.CanonicalSolver(ScriptedClient(plan=tool_plan), SolvingDoctor())
    outer = []
    caller = threading.Thread(target=lambda: outer.append(solver.solve(PROBLEM, "outer")), daemon=True)
    caller.start()
    caller.join(60)
    assert not caller.is_alive(), "the inner solve waited for the probe running it"
    (inner_delivery,) = inner
    assert "python_blueprint_materializer_doctor_failed" in tool_summary(inner_delivery)["summary"]
    assert outer[0]["internal_result"]["answer"] == 14
    assert repr(solver).startswith("CanonicalSolver(<official-client-callback>, tools=in-process:core-1,")


def test_other_python_threads_run_while_a_solve_runs():
    # With a long switch interval a thread running Python keeps the
    # interpreter lock; the ticker can only run when a solve lets it go.
    ticks = []
    stop = threading.Event()

    def ticker():
        while not stop.is_set():
            ticks.append(1)
            time.sleep(0)

    solver = pellrun.CanonicalSolver(ScriptedClient())
    interval = sys.getswitchinterval()
    sys.setswitchinterval(5.0)
    thread = threading.Thread(target=ticker)
    try:
        thread.start()
        time.sleep(0.05)
        before = len(ticks)
        for i in range(20):
            solver.solve(PROBLEM, f"request-{i}")
        during = len(ticks) - before
    finally:
        stop.set()
        sys.setswitchinterval(interval)
        thread.join()
    # Each solve lets the lock go several times (around the solve and around
    # every call into Python).
    assert during >= 20


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * 4096


def test_no_reference_leak_across_many_solves(materializer):
    # Half the solves go through the tool, its doctor and the materializer,
    # half through the planner and a reason node.
    tool_client = ScriptedClient(plan=tool_plan)
    tools = AddTools()
    client = ScriptedClient()
    solvers = [pellrun.CanonicalSolver(tool_client, tools), pellrun.CanonicalSolver(client)]
    kept = [tool_client.prompts, client.prompts, tools.calls, materializer.calls]

    def run(count, tag):
        for i in range(count):
            delivery = solvers[i % 2].solve(PROBLEM, f"{tag}-{i}")
            # The lists the test keeps would grow; the solver must not.
            for log in kept:
                log.clear()
        return delivery

    run(200, "warm")
    gc.collect()
    objects = [tool_client, tools, client] + solvers
    refs = [sys.getrefcount(o) for o in objects]
    before = resident_bytes()
    last = run(10_000, "request")
    assert last["internal_result"]["answer"] == "14"
    del last
    gc.collect()
    assert [sys.getrefcount(o) for o in objects] == refs
    assert resident_bytes() - before < 32 * 1024 * 1024


def test_a_client_over_the_chat_service(chat_service):
    """The README's client: chat() sends the prompt through pellrun.Client
    to the (stand-in) chat service."""
    from chat_standin import Reply
    from solve_fixtures import problem_ref_of

    def script(request):
        prompt = request.body["messages"][0]["content"]
        if prompt.startswith(PLANNER_PREFIX):
            return Reply.completion(json.dumps(arithmetic_plan(problem_ref_of(prompt))))
        return Reply.completion(json.dumps({"candidate": "14", "reasoning_summary": "multiply first"}))

    service = chat_service(script)

    class ServiceClient:
        def __init__(self, token, model="gpt-4o"):
            self.client = pellrun.Client(token)
            self.model = model

        def chat(self, messages, temperature, max_tokens):
            req = pellrun.ChatRequest(self.model)
            for m in messages:
                req.message((m["role"], m["content"]))
            req.temperature(temperature)
            req.max_tokens(max_tokens)
            return self.client.create(req.build())

    delivery = pellrun.CanonicalSolver(ServiceClient("test-token")).solve(PROBLEM, "request-1")
    assert delivery["internal_result"]["answer"] == "14"
    bodies = [r.body for r in service.requests]
    assert len(bodies) == 2
    assert [b["messages"][0]["role"] for b in bodies] == ["user", "user"]
    assert all(b["model"] == "gpt-4o" for b in bodies)
