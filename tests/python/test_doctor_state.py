"""The once-only doctor probe: concurrent callers share one probe and its
outcome; waiters let the interpreter lock go; a probe that ends abnormally
(a native unwind) leaves a terminal failure and wakes every waiter, and the
probe never runs again."""

import threading
import time

SYNC_ERROR = "embedded_tool_doctor_sync_error"


def busy(seconds):
    # Busy in Python: needs the interpreter lock the whole time.
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pass


def run_concurrently(probe, state, first_probe, waiters=4):
    started = threading.Event()
    outcomes = {}
    never_run = []

    def first():
        try:
            outcomes["first"] = probe.doctor_ensure(state, first_probe(started))
        except RuntimeError as e:
            outcomes["first"] = e

    def waiter(i):
        outcomes[i] = probe.doctor_ensure(state, lambda: never_run.append(i) or "other")

    threads = [threading.Thread(target=first)]
    threads[0].start()
    assert started.wait(5)
    threads += [threading.Thread(target=waiter, args=(i,)) for i in range(waiters)]
    for t in threads[1:]:
        t.start()
    for t in threads:
        t.join(20)
        assert not t.is_alive(), "a doctor caller never woke"
    assert never_run == []
    return outcomes


def test_states_move_forward_to_ready(probe):
    state = probe.doctor_state()
    assert probe.doctor_label(state) == "unchecked"

    def slow(started):
        def run():
            started.set()
            assert probe.doctor_label(state) == "checking"
            busy(0.2)
            return "core-1"

        return run

    outcomes = run_concurrently(probe, state, slow)
    assert set(outcomes.values()) == {None}
    assert probe.doctor_label(state) == "core-1"


def test_a_failed_probe_is_shared_and_final(probe):
    state = probe.doctor_state()

    def failing(started):
        def run():
            started.set()
            busy(0.2)
            return ("doctor_invalid",)

        return run

    outcomes = run_concurrently(probe, state, failing)
    assert set(outcomes.values()) == {"doctor_invalid"}
    assert probe.doctor_label(state) == "doctor_failed"
    assert probe.doctor_ensure(state, lambda: "later") == "doctor_invalid"


def test_an_unwinding_probe_fails_for_good_and_wakes_every_waiter(probe):
    state = probe.doctor_state()

    def unwinding(started):
        def run():
            started.set()
            busy(0.3)
            raise OSError("native fault")

        return run

    outcomes = run_concurrently(probe, state, unwinding, waiters=5)
    first = outcomes.pop("first")
    assert isinstance(first, RuntimeError) and "native fault" in str(first)
    assert set(outcomes.values()) == {SYNC_ERROR}
    assert probe.doctor_label(state) == "doctor_failed"
    # Never back to Unchecked: the probe does not run again.
    calls = []
    assert probe.doctor_ensure(state, lambda: calls.append(1) or "again") == SYNC_ERROR
    assert calls == []


def test_a_probe_that_asks_for_its_own_outcome_is_refused_rather_than_waiting(probe):
    # doctor() calling back into the solver (a solve that reaches a tool)
    # arrives at the state on the prober's own thread: it cannot wait for
    # itself, so that one call fails and the probe goes on.
    state = probe.doctor_state()
    inner = []

    def reentrant():
        inner.append(probe.doctor_ensure(state, lambda: "nested"))
        return "core-1"

    outcome = []
    caller = threading.Thread(target=lambda: outcome.append(probe.doctor_ensure(state, reentrant)), daemon=True)
    caller.start()
    caller.join(10)
    assert not caller.is_alive(), "the probe waited for itself"
    assert inner == [SYNC_ERROR] and outcome == [None]
    assert probe.doctor_label(state) == "core-1"
