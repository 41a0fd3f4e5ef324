"""Stopping a solve from the host: Ctrl-C (SIGINT) while a callback runs or
while the solve waits in native code, and callbacks that raise what is not
an Exception (KeyboardInterrupt, SystemExit, GeneratorExit). The solve ends
with the very exception the host raised, never a RuntimeError that an
`except RuntimeError` would swallow, and the solver stays usable."""

import contextvars
import json
import os
import signal
import sys
import threading
import time

import pytest

import pellrun
from profile_fixtures import fallback_portfolio, profile_text
from solve_fixtures import PLANNER_PREFIX, ScriptedClient, problem_ref_of, materializer_module, tool_plan
from tool_fixtures import AddTools

PROBLEM = "What is 2 + 3*4?"
# A failure the planner retries after a back-off spent in native code: 2 s
# for a plain transient failure, 15 s for a rate limit.
TRANSIENT = "upstream connection reset"
RATE_LIMITED = "status=429 too many requests"


@pytest.fixture
def sigint():
    """SIGINT raises KeyboardInterrupt (whatever the test runner inherited:
    a shell running it in the background ignores SIGINT); `sigint.later(s)`
    sends SIGINT to the process from another thread, which the kernel hands
    to the main thread."""
    timers = []

    class Sender:
        @staticmethod
        def later(delay):
            timer = threading.Timer(delay, os.kill, (os.getpid(), signal.SIGINT))
            timers.append(timer)
            timer.start()

    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        yield Sender
    finally:
        for timer in timers:
            timer.join()
        signal.signal(signal.SIGINT, previous)


# The planner's retry sends the compact prompt.
COMPACT_PLANNER_PREFIX = "Return exactly one compact JSON SolutionBlueprintV1"


class Client(ScriptedClient):
    """The scripted client recording its calls in `events` ("planner",
    "reason"), answering the planner's compact retry prompt too;
    hooks[name], when present, runs first, once."""

    def __init__(self, events, hooks, plan=None):
        super().__init__(**({"plan": plan} if plan else {}))
        self.events = events
        self.hooks = hooks

    def chat(self, messages, temperature, max_tokens):
        prompt = messages[0]["content"]
        name = "planner" if prompt.startswith((PLANNER_PREFIX, COMPACT_PLANNER_PREFIX)) else "reason"
        self.events.append(name)
        hook = self.hooks.pop(name, None)
        if hook is not None:
            hook()
        if prompt.startswith(COMPACT_PLANNER_PREFIX):
            return json.dumps(self.plan(problem_ref_of(prompt)))
        return super().chat(messages, temperature, max_tokens)


def failing_once(message, then=None):
    """A hook that runs `then` and raises an ordinary failure."""

    def hook():
        if then is not None:
            then()
        raise ConnectionError(message)

    return hook


@pytest.mark.parametrize("sender", ["raise_signal", "another-thread"])
def test_ctrl_c_during_a_chat_call_raises_keyboard_interrupt(sigint, sender):
    def interrupted():
        if sender == "raise_signal":
            signal.raise_signal(signal.SIGINT)
        else:
            sigint.later(0.05)
            time.sleep(30)
        pytest.fail("the signal handler did not run in the chat call")

    events = []
    client = Client(events, {"planner": interrupted})
    solver = pellrun.CanonicalSolver(client)
    with pytest.raises(KeyboardInterrupt):
        solver.solve(PROBLEM, "request-1")
    assert events == ["planner"]
    # Nothing of the stopped solve is left behind.
    assert solver.solve(PROBLEM, "request-2")["internal_result"]["answer"] == "14"
    assert events == ["planner", "planner", "reason"]


class Stop(Exception):
    pass


def test_ctrl_c_while_the_solve_waits_in_native_code(sigint):
    # The planner's rate-limited call is retried after 15 s; the signal
    # comes during that wait, where no Python runs. The solve ends without
    # the retry.
    events = []
    client = Client(events, {"planner": failing_once(RATE_LIMITED, then=lambda: sigint.later(0.1))})
    solver = pellrun.CanonicalSolver(client)
    with pytest.raises(KeyboardInterrupt):
        solver.solve(PROBLEM, "request-1")
    assert events == ["planner"]
    assert solver.solve(PROBLEM, "request-2")["internal_result"]["answer"] == "14"


def test_what_a_custom_handler_raises_is_raised_as_it_is(sigint):
    raised = []

    def handler(signum, frame):
        raised.append(Stop("from the handler"))
        raise raised[-1]

    signal.signal(signal.SIGINT, handler)
    events = []
    client = Client(events, {"planner": failing_once(RATE_LIMITED, then=lambda: sigint.later(0.1))})
    with pytest.raises(Stop) as info:
        pellrun.CanonicalSolver(client).solve(PROBLEM, "request-1")
    assert raised == [info.value]
    assert events == ["planner"]


def test_a_handler_that_raises_nothing_lets_the_solve_go_on(sigint):
    handled = []
    signal.signal(signal.SIGINT, lambda signum, frame: handled.append(threading.get_ident()))
    events = []
    client = Client(events, {"planner": failing_once(TRANSIENT, then=lambda: sigint.later(0.1))})
    delivery = pellrun.CanonicalSolver(client).solve(PROBLEM, "request-1")
    assert delivery["internal_result"]["answer"] == "14"
    # The handler ran once, on the main thread, and the retry followed the
    # back-off as usual.
    assert handled == [threading.main_thread().ident]
    assert events == ["planner", "planner", "reason"]


def test_a_solve_on_another_thread_leaves_signals_to_the_main_thread(sigint):
    events = []
    client = Client(events, {"planner": failing_once(TRANSIENT, then=lambda: sigint.later(0.1))})
    results = []
    done = threading.Event()

    def solve():
        try:
            results.append(pellrun.CanonicalSolver(client).solve(PROBLEM, "request-1"))
        finally:
            done.set()

    worker = threading.Thread(target=solve)
    worker.start()
    interrupts = 0
    while not done.is_set():
        try:
            done.wait()
        except KeyboardInterrupt:
            interrupts += 1
    worker.join()
    # The main thread got the Ctrl-C; the solve went on through its retry.
    assert interrupts == 1
    assert [r["internal_result"]["answer"] for r in results] == ["14"]
    assert events == ["planner", "planner", "reason"]


STOPPING = [
    pytest.param(lambda: KeyboardInterrupt("stop"), id="KeyboardInterrupt"),
    pytest.param(lambda: SystemExit(3), id="SystemExit"),
    pytest.param(lambda: GeneratorExit(), id="GeneratorExit"),
]

# Where a solve calls into Python, in this order: with the tool plan, the
# planner, the doctor (once per solver, before the first materialization),
# the materializer and the tool, whose result is the answer; without
# tools, the planner and the reason node.
TOOL_CALLBACKS = ["planner", "doctor", "materializer", "execute"]
PLAIN_CALLBACKS = ["planner", "reason"]


@pytest.mark.parametrize("where", TOOL_CALLBACKS + ["reason"])
@pytest.mark.parametrize("make", STOPPING)
def test_a_callback_raising_what_is_not_an_exception_stops_the_solve(monkeypatch, where, make):
    exc = make()
    events = []

    def stop():
        raise exc

    hooks = {where: stop}
    callbacks = PLAIN_CALLBACKS if where == "reason" else TOOL_CALLBACKS
    client = Client(events, hooks, plan=None if where == "reason" else tool_plan)

    class Tools(AddTools):
        def doctor(self):
            events.append("doctor")
            if "doctor" in hooks:
                hooks.pop("doctor")()
            return super().doctor()

        def execute(self, tool_id, args):
            events.append("execute")
            if "execute" in hooks:
                hooks.pop("execute")()
            return super().execute(tool_id, args)

    def before(plan):
        events.append("materializer")
        if "materializer" in hooks:
            hooks.pop("materializer")()

    monkeypatch.setitem(sys.modules, "blueprint_tool_materializer", materializer_module(before=before))
    solver = pellrun.CanonicalSolver(client, Tools())
    with pytest.raises(type(exc)) as info:
        solver.solve(PROBLEM, "request-1")
    # The very object, with its exit code; no callback ran after it.
    assert info.value is exc
    if isinstance(exc, SystemExit):
        assert info.value.code == 3
    assert events == callbacks[: callbacks.index(where) + 1]

    # The solver goes on solving.
    events.clear()
    delivery = solver.solve(PROBLEM, "request-2")
    assert delivery["internal_result"]["status"] == "completed"
    if where == "reason":
        assert events == PLAIN_CALLBACKS and delivery["internal_result"]["answer"] == "14"
    elif where == "doctor":
        # The interrupted doctor counts as failed, for good: the tool stays
        # off and the reason node answers.
        assert events == ["planner", "reason"] and delivery["internal_result"]["answer"] == "14"
    else:
        doctor = ["doctor"] if where == "planner" else []
        assert events == ["planner", *doctor, "materializer", "execute"]
        assert delivery["internal_result"]["answer"] == 14


@pytest.mark.parametrize("make", STOPPING)
def test_a_callback_on_a_portfolio_branch_thread_stops_the_solve(make):
    exc = make()
    events = []
    threads = []

    def stop():
        threads.append(threading.get_ident())
        raise exc

    client = Client(events, {"reason": stop})
    solver = pellrun.CanonicalSolver(client, strategy_profile=profile_text(fallback_portfolio()))
    with pytest.raises(type(exc)) as info:
        solver.solve(PROBLEM, "request-1")
    assert info.value is exc
    # The reason node ran on a branch thread; the fallback branch never
    # started.
    assert threads != [threading.get_ident()]
    assert events == ["planner", "reason"]
    assert solver.solve(PROBLEM, "request-2")["internal_result"]["answer"] == "14"


@pytest.mark.parametrize("make", STOPPING)
def test_construction_passes_on_what_is_not_an_exception(make):
    exc = make()

    class Tools(AddTools):
        def contracts(self):
            raise exc

    with pytest.raises(type(exc)) as info:
        pellrun.CanonicalSolver(ScriptedClient(), Tools())
    assert info.value is exc

    class LostChat:
        @property
        def chat(self):
            raise exc

    with pytest.raises(type(exc)) as info:
        pellrun.CanonicalSolver(LostChat())
    assert info.value is exc


def test_callbacks_run_on_the_calling_thread_in_its_context():
    request = contextvars.ContextVar("request")
    seen = []

    class Recording(ScriptedClient):
        def chat(self, messages, temperature, max_tokens):
            seen.append((threading.get_ident(), request.get(None)))
            return super().chat(messages, temperature, max_tokens)

    solver = pellrun.CanonicalSolver(Recording())

    def solve(tag):
        request.set(tag)
        solver.solve(PROBLEM, tag)

    solve("main")
    worker = threading.Thread(target=solve, args=("worker",))
    worker.start()
    worker.join()
    assert seen == [(threading.get_ident(), "main")] * 2 + [(worker.ident, "worker")] * 2


def failure_whose(member, exc):
    """An ordinary failure whose str() (member "str") or `code` attribute
    (member "code") raises `exc` when the port reads it."""

    def raise_it(self):
        raise exc

    body = {"__str__": raise_it} if member == "str" else {"code": property(raise_it)}
    return type("Failure", (Exception,), body)()


@pytest.mark.parametrize(
    "where,member",
    [("reason", "str"), ("planner", "str"), ("execute", "code"), ("materializer", "code")],
)
@pytest.mark.parametrize("make", STOPPING)
def test_a_stop_raised_while_a_failure_is_read_stops_the_solve(monkeypatch, where, member, make):
    # The port turns the failure into a text or a code; what that reading
    # raises is the host's (a Ctrl-C lands in any Python code) and stops
    # the solve like any other.
    exc = make()

    def fail(*args):
        raise failure_whose(member, exc)

    hooks = {where: fail} if where in PLAIN_CALLBACKS else {}
    client = Client([], hooks, plan=None if where == "reason" else tool_plan)
    tools = AddTools(execute=fail if where == "execute" else None)
    before = fail if where == "materializer" else None
    monkeypatch.setitem(sys.modules, "blueprint_tool_materializer", materializer_module(before=before))
    solver = pellrun.CanonicalSolver(client, tools)
    with pytest.raises(type(exc)) as info:
        solver.solve(PROBLEM, "request-1")
    assert info.value is exc
