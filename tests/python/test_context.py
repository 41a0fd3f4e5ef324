import subprocess
import sys
import threading
import time

import pytest

import pellrun
from pellrun import ContextManager, Message, TokenEstimator


# --- ContextManager ------------------------------------------------------------

def test_tiny_turn_costs_nothing_and_fits_a_zero_budget():
    log = ContextManager("s", 0)
    assert log.append(Message("user", "hi")) is None
    assert log.select() == [{"role": "user", "content": "hi"}]


def test_turn_count_counts_turns_that_select_leaves_out():
    log = ContextManager("s", 12)
    log.append(Message.system("s"))
    log.append(Message.user("x" * 400))  # 100 tokens: over the budget
    log.append(Message.assistant("ok"))
    assert log.turn_count() == 3
    selected = log.select()
    assert {"role": "user", "content": "x" * 400} not in selected
    assert selected[0] == {"role": "system", "content": "s"}  # system turns first
    assert {"role": "assistant", "content": "ok"} in selected
    for item in selected:
        assert list(item) == ["role", "content"]


def test_select_returns_fresh_lists_and_changes_nothing():
    log = ContextManager("s", 1000)
    for role in ("system", "user", "assistant", "tool"):
        log.append(Message(role, role))
    first = log.select()
    first.clear()
    second = log.select()
    assert sorted(d["role"] for d in second) == ["assistant", "system", "tool", "user"]
    assert log.turn_count() == 4


def test_repr_and_session_id():
    log = ContextManager('a"b', 5)
    assert repr(log) == 'ContextManager(session_id="a\\"b", turns=0)'
    log.append(Message.user("hi"))
    log.append(Message.user("there"))
    assert repr(log) == 'ContextManager(session_id="a\\"b", turns=2)'
    assert log.session_id() == 'a"b'


def test_constructor_arguments():
    with pytest.raises(OverflowError):
        ContextManager("s", -1)
    with pytest.raises(OverflowError):
        ContextManager("s", 2**64)
    ContextManager("s", 2**64 - 1)
    with pytest.raises(TypeError, match=r"^argument 'session_id': 'int' object cannot be converted to 'PyString'$"):
        ContextManager(1, 1)
    with pytest.raises(TypeError, match=r"^argument 'max_tokens': 'float' object cannot be interpreted as an integer$"):
        ContextManager("s", 1.5)
    with pytest.raises(TypeError, match=r"^ContextManager\.__new__\(\) missing 1 required positional argument: 'max_tokens'$"):
        ContextManager("s")


def test_append_takes_only_a_message():
    log = ContextManager("s", 10)
    with pytest.raises(TypeError, match=r"^argument 'm': 'tuple' object cannot be converted to 'Message'$"):
        log.append(("user", "hi"))
    with pytest.raises(TypeError, match=r"^argument 'm': 'ChatRequest' object cannot be converted to 'Message'$"):
        log.append(pellrun.ChatRequest("m"))
    assert log.turn_count() == 0


def test_one_log_shared_by_threads():
    log = ContextManager("s", 10**9)

    def work(n):
        for i in range(200):
            log.append(Message.user(f"{n}-{i}"))
            log.select() if i % 50 == 0 else None

    threads = [threading.Thread(target=work, args=(n,)) for n in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert log.turn_count() == 1600
    assert len(log.select()) == 1600


# --- TokenEstimator --------------------------------------------------------------

def test_heuristic():
    est = TokenEstimator.heuristic()
    assert est.estimate("abcdefgh") == 2
    assert est.estimate("") == 0
    assert est.estimate("abc") == 0
    assert est.estimate("\u4e2d\u6587\u5b57\u7b26") == 1  # code points, not bytes
    assert est.name() == "heuristic"
    assert repr(est) == 'TokenEstimator(name="heuristic")'


def test_constructor_always_refuses():
    with pytest.raises(ValueError, match=r"^use TokenEstimator\.heuristic\(\) or TokenEstimator\.tiktoken\(model\) instead$"):
        TokenEstimator()
    with pytest.raises(TypeError, match=r"^TokenEstimator\.__new__\(\) takes 0 positional arguments but 1 was given$"):
        TokenEstimator("gpt-4o")
    with pytest.raises(TypeError, match=r"^TokenEstimator\.__new__\(\) got an unexpected keyword argument 'model'$"):
        TokenEstimator(model="gpt-4o")


@pytest.mark.parametrize(
    "model,text,count",
    [
        ("gpt-4o", "hello world", 2),
        ("gpt-4", "hello world", 2),
        ("gpt-4", "", 0),
        ("gpt-4o", "<|endoftext|>", 1),  # special tokens are allowed
    ],
)
def test_tiktoken_known_models(model, text, count):
    est = TokenEstimator.tiktoken(model)
    assert est.name() == "tiktoken"
    assert repr(est) == 'TokenEstimator(name="tiktoken")'
    assert est.estimate(text) == count


def test_tiktoken_long_text_matches_short_pieces():
    est = TokenEstimator.tiktoken("gpt-4o")
    piece = "The quick brown fox jumps over the lazy dog.\n"
    assert est.estimate(piece * 2000) > 0
    assert est.estimate(piece * 2000) == est.estimate(piece * 1000) * 2


def test_tiktoken_unknown_model_falls_back_with_one_warning():
    code = (
        "import pellrun\n"
        "e = pellrun.TokenEstimator.tiktoken('no-such-model')\n"
        "print(e.name(), e.estimate('hello world'))\n"
    )
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout.split() == ["tiktoken", "2"]
    assert out.stderr == "token_estimator: unknown model 'no-such-model', falling back to o200k_base\n"


def test_estimator_arguments():
    est = TokenEstimator.heuristic()
    with pytest.raises(TypeError, match=r"^argument 'text': 'bytes' object cannot be converted to 'PyString'$"):
        est.estimate(b"abc")
    with pytest.raises(TypeError, match=r"^argument 'model': 'NoneType' object cannot be converted to 'PyString'$"):
        TokenEstimator.tiktoken(None)
    with pytest.raises(TypeError):
        est.name("x")


def test_estimators_shared_by_threads():
    est = TokenEstimator.tiktoken("gpt-4")
    expected = est.estimate("hello world " * 5000)
    results = []

    def work():
        results.append(est.estimate("hello world " * 5000))

    threads = [threading.Thread(target=work) for _ in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert results == [expected] * 8


@pytest.mark.parametrize("make", [lambda: TokenEstimator.tiktoken("gpt-4o"), TokenEstimator.heuristic])
def test_counts_on_threads_equal_those_on_one(make):
    # Sizes on both sides of where the lock is let go for the count, in
    # several scripts; every thread counts every text, in its own order.
    est = make()
    words = ["hello", "world", "\u4e2d\u6587", "\u043f\u0440\u0438\u0432\u0435\u0442", "\u0928\u092e\u0938\u094d\u0924\u0947", "\U0001f600", "x=1;"]
    texts = []
    for size in (1, 60, 127, 128, 129, 300, 1024, 40_000):
        for shift in range(len(words)):
            text = ""
            while len(text.encode()) < size:
                text += words[(len(text) + shift) % len(words)] + " "
            texts.append(text.encode()[:size].decode(errors="ignore"))
    expected = [est.estimate(t) for t in texts]
    results = {}

    def work(n):
        order = list(range(len(texts)))
        order = order[n:] + order[:n]
        results[n] = {i: est.estimate(texts[i]) for i in order}

    threads = [threading.Thread(target=work, args=(n,)) for n in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for n in range(8):
        assert [results[n][i] for i in range(len(texts))] == expected


def test_a_long_count_lets_other_threads_run():
    est = TokenEstimator.tiktoken("gpt-4o")
    text = "The quick brown fox jumps over the lazy dog. " * 200_000  # 9 MB: a few hundred ms
    ticks = []
    stop = threading.Event()

    def ticker():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.002)

    t = threading.Thread(target=ticker)
    t.start()
    try:
        time.sleep(0.01)
        started = time.monotonic()
        assert est.estimate(text) > 10 * 200_000
        finished = time.monotonic()
    finally:
        stop.set()
        t.join()
    assert sum(1 for tick in ticks if started < tick < finished) >= 5


DEADLOCK_SCRIPT = r"""
import gc, threading, time, pellrun
log = pellrun.ContextManager("s", 10**6)
for i in range(200):
    log.append(pellrun.Message.user(f"m{i}"))

class Sleeper:  # cyclic garbage whose finalizer lets other threads run
    def __init__(self):
        self.me = self
    def __del__(self):
        time.sleep(0.002)

stop = False
def other():
    while not stop:
        log.turn_count()
        repr(log)

t = threading.Thread(target=other)
t.start()
gc.set_threshold(5)
for _ in range(50):
    for _ in range(20):
        Sleeper()
    assert len(log.select()) == 200
stop = True
t.join()
print("done")
"""


def test_select_with_garbage_collection_and_a_busy_thread_does_not_deadlock():
    # Building select's list may run finalizers that let another thread take
    # the interpreter lock and then wait for the log's lock.
    out = subprocess.run([sys.executable, "-c", DEADLOCK_SCRIPT], capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stderr
    assert out.stdout.strip() == "done"


REENTRY_SCRIPT = r"""
import gc, pellrun
log = pellrun.ContextManager("s", 10**6)
for i in range(50):
    log.append(pellrun.Message.user(f"m{i}"))
seen = []

class Toucher:  # cyclic garbage whose finalizer uses the log on the same thread
    def __init__(self):
        self.me = self
    def __del__(self):
        try:
            seen.append(log.turn_count())
        except BaseException as e:
            seen.append(type(e).__name__)

gc.collect()
gc.set_threshold(1)
for _ in range(20):
    Toucher()
for _ in range(5):
    assert len(log.select()) == 50
gc.set_threshold(700)
gc.collect()
assert log.turn_count() == 50 and log.select()[0] == {"role": "user", "content": "m0"}
print("done", sorted(set(map(str, seen))))
"""


def test_finalizer_using_the_log_during_select_fails_instead_of_hanging():
    # A finalizer run by garbage collection while select builds its list runs
    # on the thread that holds the log's lock: its call is refused, the log
    # stays usable. From Python 3.12 on, the collector runs only between
    # bytecodes, never inside select, so there the finalizers' calls succeed.
    out = subprocess.run([sys.executable, "-c", REENTRY_SCRIPT], capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stderr
    assert out.stdout.startswith("done")
    if sys.version_info < (3, 12):
        assert "NativePanicError" in out.stdout
