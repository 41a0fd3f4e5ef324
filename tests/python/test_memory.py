"""No reference leak and no crash across many calls: every method runs
100,000 times after a warm-up, and the process's resident memory must stay
flat; reference counts of the arguments must come back to where they were."""

import asyncio
import gc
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
