"""What a forked child may do with the module, once its parent has made
chat calls: create, stream_sync and create_async answer in the child, on a
Client made before the fork as on one made in the child, through children
made by os.fork and by a multiprocessing pool (fork start method). The child
never uses a connection of its parent: its requests come on connections of
its own, and the parent's next call comes on a connection it had before.
The parent's own calls go on, one in flight at the fork included. A fork
inside a chat callback of a solve on the main thread ends the child's solve
with a clear error, and the parent's solve goes on. A child forked while a
thread of the parent makes the process's first token counts and solve
counts and solves on its own. A child forked on a thread other than the
main one ends once its last thread has ended, although its calls started
the module's HTTP thread, and its threads' calls are answered while they
hand calling on from one thread to the next. A child forked by code that
runs on the HTTP thread lets go of the parent's HTTP loop when that code
returns, sends none of the parent's calls, and ends with its last thread.

Each case runs as a fresh program against a local stand-in service, so a
child that hangs fails its case instead of stalling the suite."""

import os
import subprocess
import sys

import pytest

TESTS = os.path.dirname(os.path.abspath(__file__))

PRELUDE = r"""
import multiprocessing, os, signal, sys, threading, time
sys.path.insert(0, {tests!r})
import pellrun
from chat_standin import ChatStandIn, Reply

SLOW = "parent/in-flight"

def echo(request):
    # Answers each request with its own text.
    text = request.body["messages"][0]["content"]
    if request.body.get("stream"):
        return Reply.stream([text])
    return Reply.completion(text, delay=0.5 if text == SLOW else 0)

service = ChatStandIn(echo).__enter__()
os.environ["PELLRUN_CHAT_BASE_URL"] = service.base_url

def ref(text):
    req = pellrun.ChatRequest("m")
    req.message(pellrun.Message.user(text))
    return req.build()

async def awaited(client, text):
    return await client.create_async(ref(text))

def three_calls(client, tag):
    import asyncio
    texts = [tag + "/create", tag + "/stream", tag + "/async"]
    got = [client.create(ref(texts[0])), client.stream_sync(ref(texts[1]), lambda text: None),
           asyncio.run(awaited(client, texts[2]))]
    assert got == texts, got

def in_child(tag):
    # The calls of one child: on the parent's client and on a new one.
    three_calls(parent, tag + "/old")
    three_calls(pellrun.Client("t"), tag + "/new")
    return True

def connections(prefix):
    return {{r.peer for r in service.requests if r.body["messages"][0]["content"].startswith(prefix)}}

def report_connections():
    # The children's requests came on connections of their own; the
    # parent's last call on one it had before the fork.
    own = connections("child").isdisjoint(connections("parent"))
    kept = connections("parent/after") == connections("parent/first")
    print("children on own connections:", own, "parent kept its connection:", kept, flush=True)

def limit_child():
    # A child that hangs ends by SIGALRM, so its parent can tell.
    signal.alarm(20)

def fork():
    pid = os.fork()
    if pid == 0:
        limit_child()
    return pid

parent = pellrun.Client("t")
"""

FIRST_CALL = r"""
assert parent.create(ref("parent/first")) == "parent/first"
"""

OS_FORK = FIRST_CALL + r"""
# The parent's client has an idle connection in its pool at the fork; a
# call of another client is in flight.
slow = []
threading.Thread(target=lambda: slow.append(pellrun.Client("t").create(ref(SLOW)))).start()
while not connections(SLOW):
    time.sleep(0.01)  # until the service has the request of the parent's call in flight
pid = fork()
if pid == 0:
    try:
        in_child("child")
    except BaseException as e:
        print("child failed:", repr(e), file=sys.stderr, flush=True)
        os._exit(1)
    sys.exit(0)  # the child's interpreter ends as usual
_, status = os.waitpid(pid, 0)
print("child status", os.waitstatus_to_exitcode(status), flush=True)
for thread in threading.enumerate():
    if thread is not threading.main_thread() and not thread.daemon:
        thread.join()
print("in flight", slow, flush=True)
assert parent.create(ref("parent/after")) == "parent/after"
report_connections()
"""

POOL = FIRST_CALL + r"""
with multiprocessing.get_context("fork").Pool(3, initializer=limit_child) as pool:
    answers = pool.map_async(in_child, ["child-%d" % i for i in range(6)]).get(timeout=30)
print("pool", answers, flush=True)
assert parent.create(ref("parent/after")) == "parent/after"
report_connections()
"""

# The process's first calls are on other threads, importing what they need,
# at the fork. (The child only makes blocking calls: a module that another
# thread was importing at the fork can never be imported in the child.)
FORK_IN_FIRST_CALLS = r"""
def calling():
    for _ in range(20):
        assert parent.create(ref("parent/first")) == "parent/first"
threads = [threading.Thread(target=calling) for _ in range(3)]
for thread in threads:
    thread.start()
while "asyncio" not in sys.modules and not service.requests:
    pass  # the fork comes while the first calls run: as one imports something, or sends
pid = fork()
if pid == 0:
    streamed = pellrun.Client("t").stream_sync(ref("child/stream"), lambda text: None)
    os._exit(0 if (parent.create(ref("child/create")), streamed) == ("child/create", "child/stream") else 1)
_, status = os.waitpid(pid, 0)
print("child status", os.waitstatus_to_exitcode(status), flush=True)
for thread in threads:
    thread.join()
"""

FORK_IN_CHAT = r"""
from solve_fixtures import ScriptedClient
main_pid = os.getpid()

class Chat(ScriptedClient):
    child = None
    def chat(self, messages, temperature, max_tokens):
        if Chat.child is None:
            Chat.child = fork()
        return super().chat(messages, temperature, max_tokens)

try:
    outcome = pellrun.CanonicalSolver(Chat()).solve("What is 2 + 3*4?", "r")["internal_result"]["answer"]
except RuntimeError as e:
    outcome = str(e)
if os.getpid() != main_pid:
    print("child:", outcome, flush=True)
    os._exit(0)
_, status = os.waitpid(Chat.child, 0)
print("child status", os.waitstatus_to_exitcode(status), flush=True)
print("parent:", outcome, flush=True)
"""

# A thread's first token counts and first solve, which build the process's
# tables, run while children are forked one after another; each child counts
# and solves on its own. (The first token count builds a table for tens of
# milliseconds, so some of the forks come while a thread of the parent holds
# what the child needs next.)
FORK_IN_FIRST_USES = r"""
from solve_fixtures import ScriptedClient

def count_and_solve():
    counts = [pellrun.TokenEstimator.tiktoken(model).estimate("hello world") for model in ("gpt-4o", "gpt-4")]
    answer = pellrun.CanonicalSolver(ScriptedClient()).solve("What is 2 + 3*4?", "r")["internal_result"]["answer"]
    return counts, answer

first = threading.Thread(target=count_and_solve)
first.start()
failed = 0
children = 0
while first.is_alive() and children < 40:
    pid = fork()
    if pid == 0:
        os._exit(0 if count_and_solve() == ([2, 2], "14") else 1)
    children += 1
    failed += os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]) != 0
first.join()
print("children that failed:", failed, flush=True)
"""

# A child forked on a thread other than the main one: that thread is the
# child's only one, and when it ends (by returning, or by SystemExit, which
# ends a thread quietly) the child ends with status 0 as Python's own
# processes do once their last thread has ended; with a thread of its own
# left, once that one ends; and so it does when an awaited call of the
# thread is still in flight as it ends. The module's HTTP thread, which the
# child's create started, keeps it alive neither way. A child still running
# after 10 s is killed.
FORKED_ON_A_THREAD = FIRST_CALL + r"""
forked = []
def forker():
    pid = fork()
    if pid == 0:
        print("child:", parent.create(ref("child/create")), flush=True)
{end}
    forked.append(pid)
thread = threading.Thread(target=forker)
thread.start()
thread.join()
deadline = time.monotonic() + 10
while time.monotonic() < deadline:
    done, status = os.waitpid(forked[0], os.WNOHANG)
    if done:
        print("child status", os.waitstatus_to_exitcode(status), flush=True)
        break
    time.sleep(0.01)
else:
    os.kill(forked[0], signal.SIGKILL)
    os.waitpid(forked[0], 0)
    print("child still running after 10 s", flush=True)
"""

THREAD_ENDS = {
    "returns": "        return",
    "raises-systemexit": "        raise SystemExit(3)",
    "leaves-a-thread-that-never-calls": (
        "        threading.Thread(target=time.sleep, args=(0.5,)).start()\n"
        "        return"
    ),
    # An awaited call still in flight as the thread ends: asyncio.run
    # cancels the task that awaits it, wait_for gives it up, or the loop is
    # closed with the call left to come in after the thread has ended.
    "leaves-an-awaited-call-pending": (
        "        import asyncio\n"
        "        async def main():\n"
        "            asyncio.ensure_future(awaited(parent, SLOW))\n"
        "            await asyncio.sleep(0)  # the task starts the call\n"
        "        asyncio.run(main())\n"
        "        return"
    ),
    "gives-an-awaited-call-up": (
        "        import asyncio\n"
        "        try:\n"
        "            asyncio.run(asyncio.wait_for(awaited(parent, SLOW), 0.05))\n"
        "        except asyncio.TimeoutError:\n"
        "            return"
    ),
    "closes-its-loop-with-an-awaited-call-in-flight": (
        "        import asyncio\n"
        "        async def start():\n"
        "            global in_flight\n"
        "            in_flight = parent.create_async(ref(SLOW))\n"
        "        loop = asyncio.new_event_loop()\n"
        "        loop.run_until_complete(start())\n"
        "        loop.close()\n"
        "        return"
    ),
}

# Children forked on a thread other than the main one, in each of which
# threads hand the calls on: each makes a create, starts the next thread and
# ends, so that at times the only thread of the child that will call again
# has not called yet. Every create is answered, and each child ends with its
# last thread; one that hangs ends by SIGALRM. The children run a few at once.
HANDED_ON = FIRST_CALL + r"""
CHILDREN, AT_ONCE, THREADS = 120, 8, 50

def hand_on(left):
    if parent.create(ref("child/create")) != "child/create":
        os._exit(1)
    if left:
        threading.Thread(target=hand_on, args=(left - 1,)).start()

def forker(pids):
    pid = fork()
    if pid == 0:
        hand_on(THREADS - 1)
        return
    pids.append(pid)

statuses = []
for _ in range(CHILDREN // AT_ONCE):
    pids = []
    for _ in range(AT_ONCE):
        thread = threading.Thread(target=forker, args=(pids,))
        thread.start()
        thread.join()
    statuses += [os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]) for pid in pids]
print("children that failed:", sum(status != 0 for status in statuses), flush=True)
"""

# A child forked by Python code that runs on the module's HTTP thread (a
# loop's call_soon_threadsafe, which an awaited call's answer calls there),
# which then returns into the HTTP loop as the copy of that thread: the
# copy lets go of the parent's loop, so the parent's call in flight at the
# fork is sent once, by the parent, and the child ends with its last
# thread, the copy. A child still running after 30 s is killed.
FORKED_ON_THE_HTTP_THREAD = r"""
import asyncio
from chat_standin import HOLD_LIMIT
in_flight, release = threading.Event(), threading.Event()

def held(request):
    text = request.body["messages"][0]["content"]
    if text == "in flight":
        in_flight.set()
        release.wait(HOLD_LIMIT)
    else:
        in_flight.wait(HOLD_LIMIT)  # answered once the other call is in flight
    return Reply.completion(text)

held_service = ChatStandIn(held).__enter__()
os.environ["PELLRUN_CHAT_BASE_URL"] = held_service.base_url
client = pellrun.Client("t")
children = []

class Loop(asyncio.SelectorEventLoop):
    def call_soon_threadsafe(self, callback, *args, context=None):
        if not children:
            pid = fork()
            if pid == 0:
                return None  # the child goes back into the HTTP loop
            children.append(pid)
        return super().call_soon_threadsafe(callback, *args, context=context)

async def main():
    # The main thread's awaited call starts the HTTP thread; the blocking
    # call of another thread goes through it.
    future = client.create_async(ref("forks"))
    calling = threading.Thread(target=client.create, args=(ref("in flight"),))
    calling.start()
    return calling, await future

loop = Loop()
calling, answer = loop.run_until_complete(main())
loop.close()
print("answer:", answer, flush=True)
deadline = time.monotonic() + 30
while time.monotonic() < deadline:
    done, status = os.waitpid(children[0], os.WNOHANG)
    if done:
        print("child status", os.waitstatus_to_exitcode(status), flush=True)
        break
    time.sleep(0.01)
else:
    os.kill(children[0], signal.SIGKILL)
    os.waitpid(children[0], 0)
    print("child still running after 30 s", flush=True)
release.set()
calling.join()
print("requests:", sorted(r.body["messages"][0]["content"] for r in held_service.requests), flush=True)
"""

FORKED_SOLVE = (
    "the process forked inside a callback of this solve: the solve's threads are in the parent process only, "
    "so the solve cannot go on in the child"
)
CONNECTIONS = "children on own connections: True parent kept its connection: True"

CASES = {
    "os-fork-with-a-call-in-flight": (OS_FORK, ["child status 0", "in flight ['parent/in-flight']", CONNECTIONS]),
    "multiprocessing-pool": (POOL, ["pool [True, True, True, True, True, True]", CONNECTIONS]),
    "os-fork-during-the-first-calls": (FORK_IN_FIRST_CALLS, ["child status 0"]),
    "fork-during-the-first-token-counts-and-solve": (FORK_IN_FIRST_USES, ["children that failed: 0"]),
    "fork-in-a-chat-callback": (FORK_IN_CHAT, ["child: " + FORKED_SOLVE, "child status 0", "parent: 14"]),
    **{
        "forked-on-a-thread-that-" + name: (
            FORKED_ON_A_THREAD.format(end=end),
            ["child: child/create", "child status 0"],
        )
        for name, end in THREAD_ENDS.items()
    },
    "forked-on-a-thread-whose-threads-hand-calls-on": (HANDED_ON, ["children that failed: 0"]),
    "forked-inside-code-on-the-http-thread": (
        FORKED_ON_THE_HTTP_THREAD,
        ["answer: forks", "child status 0", "requests: ['forks', 'in flight']"],
    ),
}


@pytest.mark.parametrize("name", list(CASES))
def test_a_forked_child_calls_on_its_own_and_the_parent_goes_on(name):
    body, expected = CASES[name]
    script = PRELUDE.format(tests=TESTS) + body
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert (out.returncode, out.stdout.splitlines()) == (0, expected), out.stderr



# A thread without the interpreter lock drops references (they queue until
# the next module call) while children are forked; each child then makes a
# module call, which releases the queue.
REFERENCES_DROPPED_AT_THE_FORK = r"""
import os, signal, sys
sys.path.insert(0, {probe_folder!r})
import _pellrun_probe as probe
probe.drop_references_on_a_thread(object(), 5_000_000)
hung = 0
for _ in range(30):
    pid = os.fork()
    if pid == 0:
        signal.alarm(10)
        probe.cancellation_token()
        os._exit(0)
    hung += os.waitpid(pid, 0)[1] != 0
    probe.cancellation_token()  # the parent's queue goes too
probe.wait_for_reference_dropper()
print("children that hung:", hung, flush=True)
"""


def test_a_child_makes_module_calls_while_a_thread_of_the_parent_was_dropping_references(probe):
    script = REFERENCES_DROPPED_AT_THE_FORK.format(probe_folder=os.path.dirname(probe.__file__))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert (out.returncode, out.stdout) == (0, "children that hung: 0\n"), out.stderr
