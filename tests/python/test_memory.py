"""No reference leak and no crash across many calls: every method runs
100,000 times after a warm-up, and the process's resident memory must stay
flat; reference counts of the arguments must come back to where they were.
The Python thread state of the module's HTTP thread goes when that thread
ends."""

import asyncio
import gc
import subprocess
import sys

import pytest

import pellrun
from chat_standin import Reply
from pellrun import ChatRequest, Client, ContextManager, Message, TokenEstimator

CALLS = 100_000


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * 4096


def growth(fn, calls=CALLS, warmup=20_000):
    for _ in range(warmup):
        fn()
    gc.collect()
    before = resident_bytes()
    for _ in range(calls):
        fn()
    gc.collect()
    return resident_bytes() - before


def failing(fn, exc):
    def run():
        try:
            fn()
        except exc:
            pass
        else:  # pragma: no cover
            raise AssertionError("expected " + exc.__name__)

    return run


def workloads():
    content = "hello world " * 3
    msg = Message("user", content)
    req = ChatRequest("model")
    req.message(msg)
    req.temperature(0.5)
    req.max_tokens(10)
    log = ContextManager("s", 100)
    for i in range(5):
        log.append(Message.user(f"turn {i}"))
    heuristic = TokenEstimator.heuristic()
    tiktoken = TokenEstimator.tiktoken("gpt-4o")

    def build_and_repr():
        r = ChatRequest("m")
        r.message(msg)
        r.message(("assistant", content))
        r.top_p(1.0)
        r.user("u")
        r.build()
        repr(r)

    return {
        "message": lambda: (Message("USER", content).to_dict(), repr(msg), msg.role, msg.content),
        "message_static": lambda: Message.system(content=content),
        "builder": build_and_repr,
        "build_snapshot": lambda: req.build(),
        "context_select": lambda: (log.select(), log.turn_count(), repr(log), log.session_id()),
        "context_append_new_log": lambda: ContextManager("x", 10).append(msg),
        "estimators": lambda: (heuristic.estimate(content), tiktoken.estimate(content), repr(tiktoken), tiktoken.name()),
        "type_errors": failing(lambda: Message(1, content), TypeError),
        "value_errors": failing(lambda: Message("robot", content), ValueError),
        "overflow": failing(lambda: req.max_tokens(-1), OverflowError),
        "parser_errors": failing(lambda: Message("user", content, extra=1), TypeError),
        "builder_errors": failing(lambda: ChatRequest("m").build(), ValueError),
        "no_constructor": failing(lambda: pellrun.ChatRequestRef(), TypeError),
        "client_repr": lambda: repr(Client("token")),
    }


@pytest.mark.parametrize("name", list(workloads()))
def test_no_growth_across_calls(name):
    fn = workloads()[name]
    assert growth(fn) < 2 * 1024 * 1024


def test_argument_reference_counts_come_back():
    content = "some content that is not interned " * 2
    msg = Message("user", content)
    log = ContextManager("s", 10)
    est = TokenEstimator.heuristic()
    before = (sys.getrefcount(content), sys.getrefcount(msg))
    for _ in range(1000):
        Message("user", content)
        ChatRequest("m").message(msg)
        log.append(msg)
        est.estimate(content)
        try:
            Message("nobody", content)
        except ValueError:
            pass
    gc.collect()
    assert (sys.getrefcount(content), sys.getrefcount(msg)) == before


def test_chat_calls_do_not_leak(chat_service):
    service = chat_service(lambda r: Reply.stream(["a", "b"]) if r.body.get("stream") else Reply.completion("ok"))
    client = Client("t")
    req = ChatRequest("m")
    req.message(Message.user("hi"))
    ref = req.build()

    async def many_async(n):
        service.requests.clear()
        return await asyncio.gather(*(client.create_async(ref) for _ in range(n)))

    def mixed():
        service.requests.clear()  # the stand-in's own record would grow
        assert client.create(ref) == "ok"
        assert client.stream_sync(ref, lambda text: None) == "ab"

    before_refs = sys.getrefcount(ref)
    assert growth(mixed, calls=1500, warmup=300) < 3 * 1024 * 1024
    assert growth(lambda: asyncio.run(many_async(50)), calls=60, warmup=10) < 3 * 1024 * 1024
    gc.collect()
    assert sys.getrefcount(ref) == before_refs


# A program whose main thread never calls: threads that each await a call and
# end, one after another. The module's HTTP thread ends after each (nobody who
# called is left), and the Python thread state that its completions kept goes
# with it: the interpreter's thread states come back to the main thread's.
THREAD_STATES_AFTER_THE_HTTP_THREAD_ENDS = r"""
import asyncio, ctypes, threading, time
import pellrun

api = ctypes.pythonapi
api.PyInterpreterState_Main.restype = ctypes.c_void_p
api.PyInterpreterState_ThreadHead.restype = ctypes.c_void_p
api.PyInterpreterState_ThreadHead.argtypes = [ctypes.c_void_p]
api.PyThreadState_Next.restype = ctypes.c_void_p
api.PyThreadState_Next.argtypes = [ctypes.c_void_p]

def thread_states():
    count, state = 0, api.PyInterpreterState_ThreadHead(api.PyInterpreterState_Main())
    while state:
        count, state = count + 1, api.PyThreadState_Next(state)
    return count

def threads():
    with open("/proc/self/status") as status:
        return int(next(line for line in status if line.startswith("Threads:")).split()[1])

req = pellrun.ChatRequest("m")
req.message(pellrun.Message.user("hi"))
ref = req.build()
client = pellrun.Client("t")

async def awaited():
    return await client.create_async(ref)

for _ in range(20):
    thread = threading.Thread(target=lambda: asyncio.run(awaited()))
    thread.start()
    thread.join()
    while threads() > 1:
        time.sleep(0.001)  # until the HTTP thread has ended
print("thread states:", thread_states(), flush=True)
"""


def test_the_http_threads_python_state_goes_when_the_thread_ends(chat_service):
    chat_service(lambda r: Reply.completion("ok"))
    out = subprocess.run([sys.executable, "-c", THREAD_STATES_AFTER_THE_HTTP_THREAD_ENDS], capture_output=True,
                         text=True, timeout=120)
    assert (out.returncode, out.stdout) == (0, "thread states: 1\n"), out.stderr
