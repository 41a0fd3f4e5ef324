import asyncio
import gc
import json
import os
import signal
import subprocess
import sys
import threading
import time
import weakref

import pytest

import pellrun
from chat_standin import HOLD_LIMIT, Held, Reply, completion_body
from pellrun import ChatRequest, Client, Message


def request_ref(model="m", *messages, **settings):
    req = ChatRequest(model)
    for m in messages or (Message.user("hi"),):
        req.message(m)
    for name, value in settings.items():
        getattr(req, name)(value)
    return req.build()


# --- construction ------------------------------------------------------------------

def test_construction_errors_and_repr(monkeypatch):
    monkeypatch.delenv("PELLRUN_CHAT_BASE_URL", raising=False)
    with pytest.raises(ValueError, match="^auth token is empty$"):
        Client("")
    with pytest.raises(TypeError, match=r"^argument 'token': 'int' object cannot be converted to 'PyString'$"):
        Client(42)
    with pytest.raises(TypeError, match=r"^Client\.__new__\(\) missing 1 required positional argument: 'token'$"):
        Client()
    assert repr(Client(" ")) == "Client(<pellrun>)"
    assert repr(Client(token="sk-secret-value")) == "Client(<pellrun>)"


def test_building_a_client_starts_no_thread():
    # A fresh interpreter: in this one an earlier call may already have
    # started the process-wide HTTP engine.
    code = (
        "import os, pellrun\n"
        "before = len(os.listdir('/proc/self/task'))\n"
        "clients = [pellrun.Client('t') for _ in range(3)]\n"
        "print(before, len(os.listdir('/proc/self/task')))\n"
    )
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout.split()
    assert out[0] == out[1]


def test_bad_base_url_is_a_configuration_error(monkeypatch):
    monkeypatch.setenv("PELLRUN_CHAT_BASE_URL", "ftp://example.invalid/")
    with pytest.raises(ValueError) as info:
        Client("t")
    assert str(info.value) == (
        "invalid configuration: PELLRUN_CHAT_BASE_URL: base_url must start with http:// or https://, "
        "got ftp://example.invalid/"
    )


@pytest.mark.parametrize("url,shown", [("http://127.0.0.1:9/v1/?x=1", "http://127.0.0.1:9/v1/?..."),
                                       ("http://127.0.0.1:9/v1#f", "http://127.0.0.1:9/v1#...")])
def test_base_url_with_a_query_or_fragment_is_refused_when_the_client_is_made(monkeypatch, url, shown):
    # The endpoint's path would land inside the query or the fragment.
    monkeypatch.setenv("PELLRUN_CHAT_BASE_URL", url)
    with pytest.raises(ValueError) as info:
        Client("t")
    assert str(info.value) == (
        f"invalid configuration: PELLRUN_CHAT_BASE_URL: base_url must have no query or fragment, got {shown}"
    )


def test_error_text_with_bytes_that_are_not_utf8_keeps_its_exception_class(monkeypatch):
    # The environment holds bytes; one that is not UTF-8 shows as U+FFFD.
    monkeypatch.setenv("PELLRUN_CHAT_BASE_URL", "ftp://a\udcffb/")
    with pytest.raises(ValueError) as info:
        Client("t")
    assert str(info.value).endswith("got ftp://a\ufffdb/")


def test_base_url_is_read_when_the_client_is_built(chat_service, monkeypatch):
    first = chat_service(lambda r: Reply.completion("first"))
    client = Client("t")
    chat_service(lambda r: Reply.completion("second"))  # moves the variable on
    assert client.create(request_ref()) == "first"
    assert Client("t").create(request_ref()) == "second"
    assert len(first.requests) == 1


# --- create --------------------------------------------------------------------------

@pytest.mark.parametrize(
    "body,text",
    [
        (completion_body(" \u2003word \n"), "word"),  # Unicode white space trimmed
        (completion_body(None), ""),
        (completion_body(None, choices=False), ""),
        (completion_body("keep  inner  space"), "keep  inner  space"),
    ],
)
def test_create_returns_trimmed_first_choice(chat_service, body, text):
    chat_service(lambda r: Reply.json(body))
    assert Client("t").create(request_ref()) == text


def test_create_sends_the_frozen_request(chat_service):
    service = chat_service(lambda r: Reply.completion("ok"))
    client = Client("tok-123")
    ref = request_ref("model-x", Message.system("be brief"), Message.tool("42"), temperature=0.5,
                      max_tokens=7, top_p=1, user="u-1")
    assert client.create(ref) == "ok"
    assert client.create(req=ref) == "ok"
    first, second = service.requests
    assert first.path == "/api/v1/chat/completions"
    assert first.headers["authorization"] == "Bearer tok-123"
    assert first.body == second.body
    body = first.body
    assert body["model"] == "model-x"
    assert body["messages"][0] == {"role": "system", "content": "be brief"}
    # A tool message carries an empty tool-call id; the other roles none.
    assert body["messages"][1] == {"role": "tool", "content": "42", "tool_call_id": ""}
    assert body["temperature"] == 0.5 and body["max_tokens"] == 7 and body["top_p"] == 1.0
    assert body["user"] == "u-1"
    assert "stream" not in body and "n" not in body and "tools" not in body


def test_the_tenant_is_never_sent(chat_service, monkeypatch):
    monkeypatch.setenv("PELLRUN_TENANT_ID", "tenant-7f3a")
    service = chat_service(lambda r: Reply.completion("ok"))
    Client("t").create(request_ref())
    (sent,) = service.requests
    assert "tenant-7f3a" not in sent.path + json.dumps(sent.headers) + json.dumps(sent.body)


def test_create_takes_only_a_chat_request_ref(chat_service):
    service = chat_service(lambda r: Reply.completion("ok"))
    client = Client("t")
    builder = ChatRequest("m")
    builder.message(Message.user("hi"))
    with pytest.raises(TypeError, match=r"^argument 'req': 'ChatRequest' object cannot be converted to 'ChatRequestRef'$"):
        client.create(builder)
    with pytest.raises(TypeError, match=r"^argument 'req': 'NoneType' object cannot be converted"):
        client.stream_sync(None, print)
    with pytest.raises(TypeError, match=r"^Client\.stream_sync\(\) missing 1 required positional argument: 'callback'$"):
        client.stream_sync(builder.build())
    assert service.requests == []


def test_service_errors_become_runtime_errors(chat_service):
    chat_service(lambda r: Reply.json({"error": {"message": "no such model"}}, status=404))
    client = Client("t")
    ref = request_ref()
    with pytest.raises(RuntimeError) as info:
        client.create(ref)
    assert str(info.value).startswith("request failed: api: ")
    assert "status=404" in str(info.value)
    # the client and the request stay usable
    with pytest.raises(RuntimeError):
        client.create(ref)


def test_undecodable_reply(chat_service):
    chat_service(lambda r: Reply(status=200, body=b"not json"))
    with pytest.raises(RuntimeError, match="^request failed: decode: "):
        Client("t").create(request_ref())


def test_token_never_reaches_error_texts(chat_service):
    token = "sk-very-secret-token-1234567890"
    chat_service(lambda r: Reply.json({"error": {"message": "bad key " + r.headers["authorization"]}}, status=401))
    with pytest.raises(RuntimeError) as info:
        Client(token).create(request_ref())
    assert token not in str(info.value)


@pytest.mark.parametrize("path", ["C:\\Users\\bob\\a.py", "/home/bob/a.py", "/Users/bob/a.py", "/tmp/a.py"])
def test_private_paths_never_reach_error_texts(chat_service, path):
    # The body is JSON text, in which each backslash of the path is doubled.
    chat_service(lambda r: Reply.json({"error": {"message": path + ", line 3"}}, status=400))
    with pytest.raises(RuntimeError) as info:
        Client("my-token").create(request_ref())
    assert "bob" not in str(info.value) and "a.py" not in str(info.value)
    assert "[REDACTED], line 3" in str(info.value)


def test_create_inside_a_running_loop_is_refused_by_the_host(chat_service):
    service = chat_service(lambda r: Reply.completion("ok"))
    client = Client("t")

    async def main():
        with pytest.raises(RuntimeError, match="another loop is running"):
            client.create(request_ref())
        with pytest.raises(RuntimeError, match="another loop is running"):
            client.stream_sync(request_ref(), lambda text: None)
        await asyncio.sleep(0.2)  # a refused call that had started would arrive by now
        return await client.create_async(request_ref())

    assert asyncio.run(main()) == "ok"
    # The refused calls sent nothing: only the awaitable reached the service.
    assert len(service.requests) == 1


def test_several_threads_call_one_client(chat_service):
    service = chat_service(lambda r: Reply.completion("echo " + r.body["messages"][0]["content"], delay=0.01))
    client = Client("t")
    results = {}
    errors = []

    def work(n):
        try:
            for i in range(10):
                key = f"{n}/{i}"
                results[key] = client.create(request_ref("m", Message.user(key)))
        except Exception as e:  # pragma: no cover - reported below
            errors.append(e)

    threads = [threading.Thread(target=work, args=(n,)) for n in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert errors == []
    assert results == {f"{n}/{i}": f"echo {n}/{i}" for n in range(8) for i in range(10)}
    assert len(service.requests) == 80


def test_blocking_calls_let_other_threads_run(chat_service):
    # The reply is held until another Python thread has run while the call
    # waits: that thread releases it.
    held = Held(Reply.completion("slow"))
    chat_service(held)
    client = Client("t")

    def other():
        if held.arrived.wait(HOLD_LIMIT):
            held.release.set()

    t = threading.Thread(target=other)
    t.start()
    try:
        assert client.create(request_ref()) == "slow"
    finally:
        held.release.set()
        t.join()
    assert not held.expired


# A blocking call made on a thread other than the main one while no HTTP
# thread runs runs the engine's loop itself while it waits, so it starts no
# thread; a call of another thread made meanwhile goes through that loop,
# and when the first call ends before it, an HTTP thread carries it on.
# Counted in a fresh interpreter whose main thread never calls (there the
# HTTP thread would run on for as long as the main thread lives): the
# threads of the process that are not Python's own.
LEADING_CALLS = r"""
import os, sys, threading, time
sys.path.insert(0, {tests!r})
import pellrun
from chat_standin import ChatStandIn, HOLD_LIMIT, Reply

arrived = {{"a": threading.Event(), "b": threading.Event()}}
release = {{"a": threading.Event(), "b": threading.Event()}}

def held(request):
    text = request.body["messages"][0]["content"]
    arrived[text].set()
    release[text].wait(HOLD_LIMIT)
    return Reply.completion(text)

service = ChatStandIn(held).__enter__()
os.environ["PELLRUN_CHAT_BASE_URL"] = service.base_url
client = pellrun.Client("t")

def native_threads():
    python = {{thread.native_id for thread in threading.enumerate()}}
    return sum(int(tid) not in python for tid in os.listdir("/proc/self/task"))

def call(text):
    req = pellrun.ChatRequest("m")
    req.message(pellrun.Message.user(text))
    print("answer", client.create(req.build()), flush=True)

first = threading.Thread(target=call, args=("a",))
first.start()
arrived["a"].wait()
second = threading.Thread(target=call, args=("b",))
second.start()
arrived["b"].wait()
print("native threads with both calls in flight", native_threads(), flush=True)
release["a"].set()
first.join()
while str(first.native_id) in os.listdir("/proc/self/task"):
    time.sleep(0.001)  # the first thread is gone from Python's list, and soon from the process
print("native threads with the second call left", native_threads(), flush=True)
release["b"].set()
second.join()
"""


def test_a_blocking_call_runs_the_idle_http_loop_itself():
    script = LEADING_CALLS.format(tests=os.path.dirname(os.path.abspath(__file__)))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert (out.returncode, out.stdout.splitlines()) == (
        0,
        [
            "native threads with both calls in flight 0",
            "answer a",
            "native threads with the second call left 1",
            "answer b",
        ],
    ), out.stderr



# While a blocking call leads the HTTP loop, the answer to another thread's
# create_async arrives there. It reaches its caller whatever state the
# leading thread is in, and an exception that the host holds pending for the
# leading thread (as "stop this thread" utilities set one) is raised in that
# thread, not in the other's delivery. Run in a fresh interpreter whose main
# thread has made no call before, so that the leading call finds no HTTP
# thread running.
LEADING_THREAD_STATES = r"""
import asyncio, ctypes, json, os, sys, threading
sys.path.insert(0, {tests!r})
import pellrun
from chat_standin import ChatStandIn, HOLD_LIMIT, Reply

arrived, release = threading.Event(), threading.Event()

def held(request):
    text = request.body["messages"][0]["content"]
    if text == "led":
        arrived.set()
        release.wait(HOLD_LIMIT)
    return Reply.completion(text)

service = ChatStandIn(held).__enter__()
os.environ["PELLRUN_CHAT_BASE_URL"] = service.base_url
client = pellrun.Client("t")

def ref(text):
    req = pellrun.ChatRequest("m")
    req.message(pellrun.Message.user(text))
    return req.build()

def near_the_recursion_limit(call):
    # Runs `call` two frames above the deepest one the recursion limit allows.
    def down():
        try:
            below = down()
        except RecursionError:
            return 2
        if isinstance(below, int):
            return below - 1 if below > 1 else (call(),)
        return below
    return down()[0]

seen = {{}}

def leading():
    try:
        if {state!r} == "near the recursion limit":
            seen["leading call"] = near_the_recursion_limit(lambda: client.create(ref("led")))
        else:
            seen["leading call"] = client.create(ref("led"))
    except KeyError:
        seen["leading call"] = "KeyError"

thread = threading.Thread(target=leading)
thread.start()
arrived.wait()
if {state!r} == "with an exception pending":
    ctypes.pythonapi.PyThreadState_SetAsyncExc(ctypes.c_ulong(thread.ident), ctypes.py_object(KeyError))

async def awaited():
    try:
        return await asyncio.wait_for(client.create_async(ref("awaited")), HOLD_LIMIT)
    except asyncio.TimeoutError:
        return "never answered"

seen["awaited call"] = asyncio.run(awaited())
release.set()
thread.join()
print(json.dumps(seen), flush=True)
"""


@pytest.mark.parametrize("state, leading_call", [
    ("with an exception pending", "KeyError"),
    ("near the recursion limit", "led"),
])
def test_an_answer_that_arrives_while_a_blocking_call_leads_reaches_its_caller(state, leading_call):
    script = LEADING_THREAD_STATES.format(tests=os.path.dirname(os.path.abspath(__file__)), state=state)
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr
    assert json.loads(out.stdout) == {"awaited call": "awaited", "leading call": leading_call}, out.stderr
    assert "Exception ignored" not in out.stderr


# With no thread to be had (a process at its limit of threads), no call
# waits on a loop that nothing runs. The answer to a create_async that
# arrives while a blocking call leads the HTTP loop, which needs a thread to
# be delivered on, is delivered on the leading thread instead, and both
# calls end; a call that finds no loop running fails at once, with a clear
# error; once the limit lifts, calls start the HTTP thread again. The
# limit, RLIMIT_NPROC at 1, holds for any user but root, whom the child
# leaves first; the service runs in the test's own process, as the child
# can start no thread for it.
# A child script's first lines: everything imported, then a child that runs
# as root may become another user, for whom RLIMIT_NPROC holds (a child that
# cannot says so and ends).
CHILD_PRELUDE = r"""
import asyncio, ctypes, os, resource, sys, threading
import pellrun  # everything is imported first: root's files may be closed to the other user

def become_other_user():
    try:
        if os.getuid() == 0:
            os.setgid(65534)
            os.setuid(65534)
    except PermissionError:
        print("no other user", flush=True)
        sys.exit(0)
"""

THREAD_LIMIT = CHILD_PRELUDE + r"""
become_other_user()
client = pellrun.Client("test-token")

def ref(text):
    req = pellrun.ChatRequest("m")
    req.message(pellrun.Message.user(text))
    return req.build()

seen = {{}}

def leading():
    seen["led"] = client.create(ref("led"))

thread = threading.Thread(target=leading)
thread.start()
_, hard = resource.getrlimit(resource.RLIMIT_NPROC)
resource.setrlimit(resource.RLIMIT_NPROC, (1, hard))
try:
    threading.Thread(target=lambda: None).start()
    print("no limit", flush=True)
    sys.exit(0)
except RuntimeError:
    print("ready", flush=True)
sys.stdin.readline()  # the blocking call is at the service

async def awaited(text):
    try:
        return await asyncio.wait_for(client.create_async(ref(text)), {hold})
    except asyncio.TimeoutError:
        return "never answered"
    except RuntimeError as e:
        return str(e)

print("awaited:", asyncio.run(awaited("awaited")), flush=True)
thread.join()
print("led:", seen["led"], flush=True)
try:
    client.create(ref("blocking"))
except RuntimeError as e:
    print("blocking:", e, flush=True)
print("awaited from idle:", asyncio.run(awaited("idle")), flush=True)
resource.setrlimit(resource.RLIMIT_NPROC, (hard, hard))
print("limit lifted:", client.create(ref("lifted")), flush=True)
"""


def test_no_call_waits_on_a_loop_that_nothing_runs_when_no_thread_can_start(chat_service):
    arrived, release = threading.Event(), threading.Event()

    def held(request):
        text = request.body["messages"][0]["content"]
        if text == "led":
            arrived.set()
            release.wait(HOLD_LIMIT)
        return Reply.completion(text)

    chat_service(held)
    child = subprocess.Popen([sys.executable, "-c", THREAD_LIMIT.format(hold=HOLD_LIMIT)], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    watchdog = threading.Timer(4 * HOLD_LIMIT, child.kill)  # only a fault keeps the child that long
    watchdog.start()
    try:
        first = child.stdout.readline().strip()
        if first in ("no other user", "no limit"):
            pytest.skip(f"no thread limit can be set here ({first})")
        assert first == "ready", child.stderr.read()
        assert arrived.wait(HOLD_LIMIT)
        child.stdin.write("go\n")
        child.stdin.flush()
        lines = []
        for line in child.stdout:
            lines.append(line.rstrip("\n"))
            if line.startswith("awaited:"):
                release.set()  # the leading call's answer comes now
        assert child.wait() == 0, (lines, child.stderr.read())
    finally:
        watchdog.cancel()
        release.set()
        if child.poll() is None:
            child.kill()
            child.wait()
    failure = "request failed: http: no thread could be started to run the HTTP loop"
    assert lines == [
        "awaited: awaited",
        "led: led",
        f"blocking: {failure}",
        f"awaited from idle: {failure}",
        "limit lifted: lifted",
    ], child.stderr.read()


# More of the same, each in a child at its thread limit (or, where the case
# says so, without a limit) whose calls are held at the service, each by its
# text, until the script asks: a script prints "wait <texts>" and reads a
# line once those calls are at the service, and "release <text>" to let
# that call's reply go. Replies that nothing released go out only once the
# child has ended (or their hold lapses, which only a fault lets happen).
NO_THREAD_PRELUDE = CHILD_PRELUDE + r"""
if LIMIT:
    become_other_user()
client = pellrun.Client("test-token")
seen = {}

def ref(text):
    req = pellrun.ChatRequest("m")
    req.message(pellrun.Message.user(text))
    return req.build()

def outcome(call):
    try:
        return call()
    except BaseException as e:
        return f"{type(e).__name__}: {e}"

def limit_threads():
    if not LIMIT:
        return
    _, hard = resource.getrlimit(resource.RLIMIT_NPROC)
    resource.setrlimit(resource.RLIMIT_NPROC, (1, hard))
    try:
        threading.Thread(target=lambda: None).start()
    except RuntimeError:
        return
    print("no limit", flush=True)
    sys.exit(0)

def arrived(*texts):
    print("wait", *texts, flush=True)
    sys.stdin.readline()

def release(text):
    print("release", text, flush=True)
"""


def run_with_held_calls(chat_service, body, limit=True):
    """Runs `body` after the prelude in a child; returns its status, the
    lines it printed (but the protocol's), and the texts whose hold lapsed."""
    holds, lock = {}, threading.Lock()

    def hold(text):
        with lock:
            return holds.setdefault(text, Held(Reply.completion(text)))

    def release_all():
        with lock:
            for held in holds.values():
                held.release.set()

    chat_service(lambda request: hold(request.body["messages"][0]["content"])(request))
    child = subprocess.Popen([sys.executable, "-c", f"LIMIT = {limit!r}\n" + NO_THREAD_PRELUDE + body],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    watchdog = threading.Timer(4 * HOLD_LIMIT, child.kill)  # only a fault keeps the child that long
    watchdog.start()
    lines, skipped = [], None
    try:
        for line in child.stdout:
            words = line.split()
            if line.strip() in ("no other user", "no limit"):
                skipped = line.strip()
                release_all()
            elif words and words[0] == "wait":
                for text in words[1:]:
                    assert hold(text).arrived.wait(HOLD_LIMIT), text
                child.stdin.write("go\n")
                child.stdin.flush()
            elif words and words[0] == "release":
                hold(words[1]).release.set()
            else:
                lines.append(line.rstrip("\n"))
        status = child.wait()
        stderr = child.stderr.read()
    finally:
        watchdog.cancel()
        release_all()
        if child.poll() is None:
            child.kill()
            child.wait()
    if skipped:
        pytest.skip(f"no thread limit can be set here ({skipped})")
    lapsed = sorted(text for text, held in holds.items() if held.expired)
    return status, lines, lapsed, stderr


NO_LOOP_THREAD = "RuntimeError: request failed: http: no thread could be started to run the HTTP loop"

# The answer to a create_async that comes while a blocking call leads the
# loop is delivered on the leading thread, as no other can start; an
# exception that the host holds pending for the leading thread (as "stop
# this thread" utilities set one) is raised there, in its own call, and
# never in the other caller's delivery, which gets its answer.
PENDING_ON_THE_LEADER = r"""
leader = threading.Thread(target=lambda: seen.update(led=outcome(lambda: client.create(ref("led")))))
leader.start()
limit_threads()
arrived("led")
ctypes.pythonapi.PyThreadState_SetAsyncExc(ctypes.c_ulong(leader.ident), ctypes.py_object(KeyError))
release("awaited")

async def awaited():
    return await asyncio.wait_for(client.create_async(ref("awaited")), 2 * HOLD)

print("awaited:", outcome(lambda: asyncio.run(awaited())), flush=True)
release("led")
leader.join()
print("led:", seen["led"], flush=True)
"""

# A child forked inside that delivery (a loop whose call_soon_threadsafe
# forks; the limit lifted for the fork alone) is a copy of the leading
# thread, whose own Python state the host does not keep in the child: the
# copy ends, sending nothing, and the child with it; the parent's calls go
# on.
FORKED_IN_A_DELIVERY_ON_THE_LEADER = r"""
children = []

class Loop(asyncio.SelectorEventLoop):
    def call_soon_threadsafe(self, callback, *args, context=None):
        if not children:
            limit = resource.getrlimit(resource.RLIMIT_NPROC)
            resource.setrlimit(resource.RLIMIT_NPROC, (limit[1], limit[1]))
            pid = os.fork()
            if pid == 0:
                return None  # the child's copy goes back into the leading thread's loop
            resource.setrlimit(resource.RLIMIT_NPROC, limit)
            children.append(pid)
        return super().call_soon_threadsafe(callback, *args, context=context)

leader = threading.Thread(target=lambda: seen.update(led=outcome(lambda: client.create(ref("led")))))
leader.start()
limit_threads()
arrived("led")
release("forks")

async def forks():
    return await client.create_async(ref("forks"))

loop = Loop()
print("answer:", outcome(lambda: loop.run_until_complete(forks())), flush=True)
loop.close()
print("child status", os.waitstatus_to_exitcode(os.waitpid(children[0], 0)[1]), flush=True)
release("led")
leader.join()
print("led:", seen["led"], flush=True)
"""


# A blocking call that leads the loop returns once its own call is done,
# though it carries another thread's call whose reply is held: that call,
# which nothing else can carry on, fails at once, clearly.
LEADER_DONE_BEFORE_WHAT_IT_CARRIES = r"""
leader = threading.Thread(target=lambda: seen.update(led=outcome(lambda: client.create(ref("led")))))
leader.start()
limit_threads()
arrived("led")

async def carried():
    future = client.create_async(ref("carried"))
    arrived("carried")
    release("led")
    leader.join()
    print("led:", seen["led"], flush=True)
    return await asyncio.wait_for(future, 2 * HOLD)

print("carried:", outcome(lambda: asyncio.run(carried())), flush=True)
"""

# At exit, the calls of daemon threads are cancelled at once: one that
# leads the loop, one that waits for its call meanwhile, and an awaited one
# that the leading thread carries. The process ends while every reply is
# still held.
DAEMONS_AT_EXIT = r"""
go = threading.Event()

def waiting():
    go.wait()
    outcome(lambda: client.create(ref("waited")))

async def awaited():
    return await client.create_async(ref("carried"))

def awaiting():
    go.wait()
    outcome(lambda: asyncio.run(awaited()))

threads = [threading.Thread(target=lambda: outcome(lambda: client.create(ref("led"))), daemon=True),
           threading.Thread(target=waiting, daemon=True), threading.Thread(target=awaiting, daemon=True)]
for thread in threads:
    thread.start()
limit_threads()
arrived("led")
go.set()
arrived("waited", "carried")
print("exiting", flush=True)
"""


def test_an_exception_pending_on_a_leading_thread_stays_its_own_when_no_thread_can_start(chat_service):
    status, lines, lapsed, stderr = run_with_held_calls(chat_service, PENDING_ON_THE_LEADER.replace("HOLD", "30"))
    assert (status, lines, lapsed) == (0, ["awaited: awaited", "led: KeyError: "], []), stderr


def test_a_child_forked_in_a_delivery_on_a_leading_thread_ends_with_that_thread(chat_service):
    status, lines, lapsed, stderr = run_with_held_calls(chat_service, FORKED_IN_A_DELIVERY_ON_THE_LEADER)
    assert (status, lines, lapsed) == (0, ["answer: forks", "child status 0", "led: led"], []), stderr


def test_a_leading_call_returns_once_done_when_no_thread_can_start_and_what_it_carried_fails(chat_service):
    status, lines, lapsed, stderr = run_with_held_calls(chat_service,
                                                        LEADER_DONE_BEFORE_WHAT_IT_CARRIES.replace("HOLD", "30"))
    assert (status, lines, lapsed) == (0, ["led: led", f"carried: {NO_LOOP_THREAD}"], []), stderr


@pytest.mark.parametrize("limit", [True, False], ids=["no thread can start", "a thread can start"])
def test_daemon_threads_calls_are_cancelled_at_exit_at_once(chat_service, limit):
    status, lines, lapsed, stderr = run_with_held_calls(chat_service, DAEMONS_AT_EXIT, limit=limit)
    assert (status, lines, lapsed) == (0, ["exiting"], []), stderr
    assert "Exception" not in stderr

# --- create_async ----------------------------------------------------------------------

def test_create_async_resolves_with_the_same_text(chat_service):
    chat_service(lambda r: Reply.completion("  async text \n"))
    client = Client("t")

    async def main():
        fut = client.create_async(request_ref())
        assert asyncio.isfuture(fut)
        return await fut

    assert asyncio.run(main()) == "async text"


def test_create_async_many_at_once(chat_service):
    chat_service(lambda r: Reply.completion(r.body["messages"][0]["content"], delay=0.05))
    client = Client("t")

    async def main():
        futs = [client.create_async(request_ref("m", Message.user(str(i)))) for i in range(50)]
        return await asyncio.gather(*futs)

    assert asyncio.run(main()) == [str(i) for i in range(50)]


def test_create_async_failure_is_the_future_exception(chat_service):
    chat_service(lambda r: Reply.json({"error": {"message": "nope"}}, status=404))
    client = Client("t")

    async def main():
        with pytest.raises(RuntimeError, match="^request failed: api: "):
            await client.create_async(request_ref())

    asyncio.run(main())


def test_create_async_needs_a_running_loop(chat_service):
    service = chat_service(lambda r: Reply.completion("x"))
    with pytest.raises(RuntimeError, match="no running event loop"):
        Client("t").create_async(request_ref())
    time.sleep(0.1)
    assert service.requests == []


def test_create_async_starts_without_being_awaited(chat_service):
    service = chat_service(lambda r: Reply.completion("x"))
    client = Client("t")

    async def main():
        fut = client.create_async(request_ref())
        deadline = time.monotonic() + HOLD_LIMIT
        while not fut.done() and time.monotonic() < deadline:
            await asyncio.sleep(0.01)
        return fut.result()

    assert asyncio.run(main()) == "x"
    assert len(service.requests) == 1


def test_cancelled_future_abandons_the_call(chat_service):
    held = Held(Reply.completion("late"))
    service = chat_service(held)
    client = Client("t")

    async def main():
        fut = client.create_async(request_ref())
        # the request is in flight
        assert await asyncio.get_running_loop().run_in_executor(None, held.arrived.wait, HOLD_LIMIT)
        fut.cancel()
        with pytest.raises(asyncio.CancelledError):
            await fut
        held.release.set()  # the reply comes after the cancel
        assert await asyncio.get_running_loop().run_in_executor(None, service.wait_answered, 1)
        assert fut.cancelled()
        # the client goes on working
        return await client.create_async(request_ref())

    try:
        assert asyncio.run(main()) == "late"
    finally:
        held.release.set()
    assert len(service.requests) == 2



def test_a_delivery_that_the_loop_refuses_fails_the_future_with_that_error(chat_service):
    # The answer cannot be handed over; the error that stopped it can, and
    # the caller gets it rather than waiting for ever.
    chat_service(lambda r: Reply.completion("lost"))
    client = Client("t")

    class RefusingOnce(asyncio.SelectorEventLoop):
        refused = False

        def call_soon_threadsafe(self, callback, *args, context=None):
            if not self.refused:
                self.refused = True
                raise ValueError("refused once")
            return super().call_soon_threadsafe(callback, *args, context=context)

    async def main():
        with pytest.raises(ValueError, match="^refused once$"):
            await asyncio.wait_for(client.create_async(request_ref()), HOLD_LIMIT)

    loop = RefusingOnce()
    try:
        loop.run_until_complete(main())
    finally:
        loop.close()
    assert loop.refused

def test_reply_after_the_loop_closed_is_dropped_quietly(chat_service):
    held = Held(Reply.completion("late"))
    chat_service(held)
    client = Client("t")
    loop = asyncio.new_event_loop()
    holder = {}

    async def start():
        holder["fut"] = client.create_async(request_ref())

    loop.run_until_complete(start())
    loop.close()
    loop_ref = weakref.ref(loop)
    fut_ref = weakref.ref(holder.pop("fut"))
    del loop
    held.release.set()  # the completion meets a closed loop
    # The client goes on working, and its calls drain the references the
    # completion let go of, once it has come.
    deadline = time.monotonic() + HOLD_LIMIT
    while True:
        assert client.create(request_ref()) == "late"
        gc.collect()
        if fut_ref() is None or time.monotonic() > deadline:
            break
        time.sleep(0.01)
    assert fut_ref() is None
    assert loop_ref() is None


# --- stream_sync -------------------------------------------------------------------------

def test_stream_concatenates_untrimmed_and_calls_back_once(chat_service):
    service = chat_service(lambda r: Reply.stream(["wo", "rd", " "], pause=0.01))
    seen = []
    assert Client("t").stream_sync(request_ref(), seen.append) == "word "
    assert seen == ["word "]
    body = service.requests[0].body
    assert body["stream"] is True
    assert service.requests[0].headers["accept"] == "text/event-stream"


def test_stream_without_content_gives_empty_text(chat_service):
    chat_service(lambda r: Reply.stream([None, None]))
    seen = []
    assert Client("t").stream_sync(request_ref(), callback=seen.append) == ""
    assert seen == [""]


def test_stream_callback_exception_propagates(chat_service):
    chat_service(lambda r: Reply.stream(["a"]))

    class Boom(Exception):
        pass

    def callback(text):
        raise Boom(text)

    with pytest.raises(Boom, match="^a$"):
        Client("t").stream_sync(request_ref(), callback)


def test_stream_callback_not_callable_is_refused_before_the_request(chat_service):
    service = chat_service(lambda r: Reply.stream(["a"]))
    with pytest.raises(TypeError, match=r"^argument 'callback': 'int' object is not callable$"):
        Client("t").stream_sync(request_ref(), 42)
    assert service.requests == []


def test_stream_broken_midway_raises_and_never_calls_back(chat_service):
    chat_service(lambda r: Reply.stream(["a", "b"], cut=True, done=False))
    seen = []
    with pytest.raises(RuntimeError, match="^request failed: http: error reading response body: "):
        Client("t").stream_sync(request_ref(), seen.append)
    assert seen == []


def test_stream_undecodable_chunk(chat_service):
    frames = [b"data: " + json.dumps({"choices": []}).encode()[:-1] + b"\n\n"]
    chat_service(lambda r: Reply(status=200, headers={"Content-Type": "text/event-stream"}, frames=frames))
    seen = []
    with pytest.raises(RuntimeError, match="^request failed: decode: "):
        Client("t").stream_sync(request_ref(), seen.append)
    assert seen == []


def test_stream_service_error(chat_service):
    chat_service(lambda r: Reply.json({"error": {"message": "bad"}}, status=404))
    seen = []
    with pytest.raises(RuntimeError, match="^request failed: api: "):
        Client("t").stream_sync(request_ref(), seen.append)
    assert seen == []


# --- interruption, loop closing and interpreter shutdown -------------------------------------

def signal_main_thread(signum, arrived, handled):
    """Starts a thread that, once `arrived` is set (the call is in flight),
    sends `signum` to the main thread until `handled` is set. A signal that
    comes just before the call's wait begins is only noted, as in the
    host's own waits, so it is sent again until a handler has run."""

    def send():
        if not arrived.wait(HOLD_LIMIT):
            return
        while not handled.is_set():
            signal.pthread_kill(threading.main_thread().ident, signum)
            handled.wait(0.01)

    sender = threading.Thread(target=send)
    sender.start()
    return sender


def test_interrupted_blocking_call_is_abandoned(chat_service):
    held = Held(Reply.completion("slow"))
    service = chat_service(held)
    client = Client("t")
    handled = threading.Event()

    class Interrupted(Exception):
        pass

    def on_alarm(signum, frame):
        if not handled.is_set():
            handled.set()
            raise Interrupted()

    previous = signal.signal(signal.SIGALRM, on_alarm)
    sender = signal_main_thread(signal.SIGALRM, held.arrived, handled)
    try:
        with pytest.raises(Interrupted):
            client.create(request_ref())
        # The call gave way while the service still held its reply.
        assert not held.expired
    finally:
        handled.set()
        sender.join()
        signal.signal(signal.SIGALRM, previous)
        held.release.set()
    assert client.create(request_ref()) == "slow"
    assert len(service.requests) == 2


def test_signal_handler_runs_during_the_wait_and_the_call_goes_on(chat_service):
    # The service answers once the handler has run: only a handler run
    # while the call waits lets the call end before the hold runs out.
    held = Held(Reply.completion("slow"))
    chat_service(held)
    client = Client("t")
    handled = threading.Event()

    def on_alarm(signum, frame):
        handled.set()
        held.release.set()

    previous = signal.signal(signal.SIGALRM, on_alarm)
    sender = signal_main_thread(signal.SIGALRM, held.arrived, handled)
    try:
        assert client.create(request_ref()) == "slow"
    finally:
        handled.set()
        sender.join()
        signal.signal(signal.SIGALRM, previous)
        held.release.set()
    assert not held.expired


def test_blocking_calls_leave_the_threads_event_loop_alone(chat_service):
    chat_service(lambda r: Reply.stream(["ok"]) if r.body.get("stream") else Reply.completion("ok"))
    client = Client("t")
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    try:
        assert client.create(request_ref()) == "ok"
        assert client.stream_sync(request_ref(), lambda t: None) == "ok"
        assert asyncio.get_event_loop() is loop
        assert not loop.is_closed() and not loop.is_running()
        assert asyncio._get_running_loop() is None

        async def awaited():
            return await client.create_async(request_ref())

        assert loop.run_until_complete(awaited()) == "ok"
    finally:
        asyncio.set_event_loop(None)
        loop.close()


def test_blocking_call_on_a_thread_with_an_event_loop_running_elsewhere(chat_service):
    # A loop running in another thread does not concern this one.
    chat_service(lambda r: Reply.completion("ok"))
    client = Client("t")
    loop = asyncio.new_event_loop()
    runner = threading.Thread(target=loop.run_forever)
    runner.start()
    try:
        assert client.create(request_ref()) == "ok"
        assert asyncio.run_coroutine_threadsafe(asyncio.sleep(0, "alive"), loop).result(5) == "alive"
    finally:
        loop.call_soon_threadsafe(loop.stop)
        runner.join()
        loop.close()


ENGINE_THREAD_SCRIPT = r"""
import asyncio, json, os, sys, threading
sys.path.insert(0, {tests!r})
from chat_standin import ChatStandIn, Reply
import pellrun

service = ChatStandIn(lambda r: Reply.stream(["a"]) if r.body.get("stream") else Reply.completion("ok")).__enter__()
os.environ["PELLRUN_CHAT_BASE_URL"] = service.base_url
client = pellrun.Client("t")
req = pellrun.ChatRequest("m")
req.message(("user", "hi"))
ref = req.build()
called_back = []

async def awaited():
    return await asyncio.wait_for(client.create_async(ref), 30)

call = {{"create": lambda: client.create(ref),
        "stream_sync": lambda: client.stream_sync(ref, called_back.append),
        "create_async": lambda: client.create_async(ref),
        "create_async in a loop run there": lambda: asyncio.run(awaited())}}[{call!r}]
seen = {{}}

class Loop(asyncio.SelectorEventLoop):
    # Called by the awaitable's completion, on pellrun's HTTP thread.
    def call_soon_threadsafe(self, callback, *args, context=None):
        if not seen:
            seen["main thread"] = threading.current_thread() is threading.main_thread()
            try:
                seen["returned"] = repr(call())
            except Exception as error:
                seen["raised"] = [type(error).__name__, str(error)]
        return super().call_soon_threadsafe(callback, *args, context=context)

async def main():
    return await client.create_async(ref)

loop = Loop()
seen["awaited"] = loop.run_until_complete(main())
loop.close()
seen["called back"] = called_back
seen["requests"] = len(service.requests)
print(json.dumps(seen), flush=True)
"""

BLOCKING_ON_THE_ENGINE_THREAD = "invalid argument: blocking chat call made on the HTTP engine thread"


@pytest.mark.parametrize("call, raised", [
    ("create", ["ValueError", BLOCKING_ON_THE_ENGINE_THREAD]),
    ("stream_sync", ["ValueError", BLOCKING_ON_THE_ENGINE_THREAD]),
    ("create_async", ["RuntimeError", "no running event loop"]),
    ("create_async in a loop run there", ["ValueError", BLOCKING_ON_THE_ENGINE_THREAD]),
])
def test_a_call_from_python_code_on_the_http_thread_is_refused_before_it_starts(call, raised):
    # A call waited for there (blocking, or awaited by a loop that holds the
    # thread) would wait for a completion that only that thread delivers. Run
    # in a child so that such a wait fails the test (timeout) instead of
    # holding it.
    import os

    script = ENGINE_THREAD_SCRIPT.format(tests=os.path.dirname(__file__), call=call)
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stderr
    seen = json.loads(out.stdout)
    assert seen == {"main thread": False, "raised": raised, "awaited": "ok", "called back": [], "requests": 1}


SHUTDOWN_SCRIPT = r"""
import asyncio, os, sys, threading, time
sys.path.insert(0, {tests!r})
from chat_standin import ChatStandIn, Reply
import pellrun

service = ChatStandIn(lambda r: Reply.completion("late", delay={delay})).__enter__()
os.environ["PELLRUN_CHAT_BASE_URL"] = service.base_url
client = pellrun.Client("t")
req = pellrun.ChatRequest("m")
req.message(("user", "hi"))
ref = req.build()

# a blocking call in a daemon thread and an awaitable left behind
threading.Thread(target=lambda: client.create(ref), daemon=True).start()
loop = asyncio.new_event_loop()
async def start():
    return client.create_async(ref)
fut = loop.run_until_complete(start())
time.sleep(0.1)
print("exiting", flush=True)
"""


def test_interpreter_exits_cleanly_with_calls_in_flight(tmp_path):
    import os
    import subprocess
    import sys

    # Replies that land before, during and after the interpreter's shutdown.
    for delay in (0.05, 0.1, 0.105, 0.11, 0.115, 0.12, 0.15, 0.3):
        script = SHUTDOWN_SCRIPT.format(tests=os.path.dirname(__file__), delay=delay)
        started = time.monotonic()
        out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=30)
        assert out.returncode == 0, out.stderr
        assert out.stdout.strip() == "exiting"
        assert "Fatal" not in out.stderr
        assert time.monotonic() - started < 10


NATIVE_WORK_SCRIPT = r"""
import sys, threading, time
sys.path.insert(0, {tests!r})
import pellrun
from solve_fixtures import ScriptedClient

class Slow(ScriptedClient):
    def chat(self, messages, temperature, max_tokens):
        time.sleep({delay})
        return super().chat(messages, temperature, max_tokens)

# Daemon threads inside native work with the interpreter lock let go: a solve
# and token counts, still running when the interpreter shuts down.
solver = pellrun.CanonicalSolver(Slow())
threading.Thread(target=lambda: solver.solve("What is 2 + 3*4?", "r1"), daemon=True).start()
estimator = pellrun.TokenEstimator.tiktoken("gpt-4o")
text = "x" * 2_000_000
threading.Thread(target=lambda: [estimator.estimate(text) for _ in range(1000)], daemon=True).start()
time.sleep(0.1)
print("exiting", flush=True)
"""


def test_interpreter_exits_cleanly_with_native_work_on_daemon_threads():
    import os
    import subprocess
    import sys

    # A daemon thread that finishes its native work after shutdown began
    # never takes the interpreter lock back (the host would end it by
    # unwinding through the module's frames, which aborted the process).
    for delay in (0.05, 0.09, 0.1, 0.11, 0.2) * 2:
        script = NATIVE_WORK_SCRIPT.format(tests=os.path.dirname(__file__), delay=delay)
        out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=30)
        assert out.returncode == 0, out.stderr
        assert out.stdout.strip() == "exiting"
