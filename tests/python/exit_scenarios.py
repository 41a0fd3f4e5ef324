"""Scripts that end the interpreter while daemon threads are inside the
module, and a runner that tells how each run ended.

Each scenario is a small program: it prepares its work, starts it on daemon
threads, sleeps for the run's delay and leaves with sys.exit(EXIT_STATUS)
while the work is in flight. A run is "ok" when the program ends with that
status within the timeout; otherwise it "aborted" (SIGABRT), hit a
"segfault" (SIGSEGV or SIGBUS), was killed as a "hang", or ended "other"wise.
The tests run a few of each; bench/exit_stress.py runs hundreds.
"""

import os
import signal
import subprocess
import sys
import time
from dataclasses import dataclass

EXIT_STATUS = 7
TESTS = os.path.dirname(os.path.abspath(__file__))

PRELUDE = r"""
import os, socket, sys, threading, time
sys.path.insert(0, {tests!r})
import pellrun

def daemon(work):
    def run():
        try:
            work()
        except Exception:
            pass  # a call refused or cancelled by the shutdown
    threading.Thread(target=run, daemon=True).start()

def forever(work):
    return lambda: [work() for _ in iter(int, 1)]

def silent_service():
    # Accepts connections and never answers them.
    server = socket.create_server(("127.0.0.1", 0))
    held = []
    daemon(forever(lambda: held.append(server.accept())))
    return "http://127.0.0.1:%d/api/v1/" % server.getsockname()[1]

def refusing_service():
    # Nothing listens on the port: every connection is refused.
    probe = socket.create_server(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return "http://127.0.0.1:%d/api/v1/" % port

def request():
    req = pellrun.ChatRequest("m")
    req.message(pellrun.Message.user("hi"))
    return req.build()

def answering_service():
    from chat_standin import ChatStandIn, Reply
    return ChatStandIn(lambda r: Reply.completion("ok", delay=0.02)).__enter__().base_url
"""

EXIT = r"""
time.sleep({delay})
sys.exit({status})
"""

# A first create of the process: nothing it uses was imported before.
FIRST_CREATE = r"""
os.environ["PELLRUN_CHAT_BASE_URL"] = {service}()
client = pellrun.Client("t")
ref = request()
assert "asyncio" not in sys.modules
daemon(lambda: client.create(ref))
"""

# A forked child exits while a daemon thread of its own is in a create (its
# parent had one in flight at the fork). The parent ends as the child did:
# with its status or by its signal; a child still there after 5 s is
# killed, and the parent then waits to be counted as a hang.
CHILD_CREATE = r"""
import signal
os.environ["PELLRUN_CHAT_BASE_URL"] = silent_service()
client = pellrun.Client("t")
ref = request()
daemon(lambda: client.create(ref))
time.sleep(0.05)

def end_as_child(pid, wait=5.0):
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            if os.WIFSIGNALED(status):
                os.kill(os.getpid(), os.WTERMSIG(status))
            os._exit(os.waitstatus_to_exitcode(status))
        time.sleep(0.01)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    time.sleep(3600)

pid = os.fork()
if pid:
    end_as_child(pid)
daemon(lambda: client.create(ref))
"""

# Awaitable calls in a loop on daemon threads: their completions enter the
# interpreter from the HTTP engine's thread.
AWAITED_CREATES = r"""
import asyncio
os.environ["PELLRUN_CHAT_BASE_URL"] = answering_service()
client = pellrun.Client("t")
ref = request()
async def calls():
    for _ in iter(int, 1):
        await client.create_async(ref)
for _ in range(3):
    daemon(lambda: asyncio.run(calls()))
"""

# Whole solves in a loop on several threads; `solver()` makes the solver.
SOLVES = r"""
from solve_fixtures import ScriptedClient, materializer_module, tool_plan
from profile_fixtures import profile_text
from tool_fixtures import AddTools
sys.modules["blueprint_tool_materializer"] = materializer_module()
{setup}
def solving():
    s = solver()
    for i in iter(int, 1):
        s.solve("What is 2 + 3*4?", "r%d" % i)
for _ in range({threads}):
    daemon(solving)
"""

SOLVE_SETUPS = {
    # The chat callback calls the module's own blocking chat client.
    "solve-chat-creates": r"""
os.environ["PELLRUN_CHAT_BASE_URL"] = answering_service()
service = pellrun.Client("t")
ref = request()
class Chat(ScriptedClient):
    def chat(self, messages, temperature, max_tokens):
        service.create(ref)
        return super().chat(messages, temperature, max_tokens)
solver = lambda: pellrun.CanonicalSolver(Chat())
""",
    # The chat callback counts tokens, letting the interpreter lock go.
    "solve-chat-counts": r"""
estimator = pellrun.TokenEstimator.tiktoken("gpt-4o")
text = "twelve plus two " * 4000
class Chat(ScriptedClient):
    def chat(self, messages, temperature, max_tokens):
        estimator.estimate(text)
        return super().chat(messages, temperature, max_tokens)
solver = lambda: pellrun.CanonicalSolver(Chat())
""",
    "solve-plain": r"""
solver = lambda: pellrun.CanonicalSolver(ScriptedClient())
""",
    "solve-portfolio": r"""
solver = lambda: pellrun.CanonicalSolver(ScriptedClient(), strategy_profile=profile_text())
""",
    # One solver per round, shared by the round's threads: they meet at its
    # doctor probe, which counts tokens and sleeps.
    "solve-tools-doctor": r"""
estimator = pellrun.TokenEstimator.tiktoken("gpt-4o")
text = "twelve plus two " * 4000
class Tools(AddTools):
    def doctor(self):
        estimator.estimate(text)
        time.sleep(0.01)
        return super().doctor()
round_lock = threading.Lock()
current = [None, 0]
def solver():
    with round_lock:
        if current[1] % 3 == 0:
            current[0] = pellrun.CanonicalSolver(ScriptedClient(plan=tool_plan), Tools())
        current[1] += 1
        return current[0]
""",
}


@dataclass(frozen=True)
class Scenario:
    body: str
    # The exit comes after a delay drawn from this range, in seconds: where
    # the work is in flight.
    delays: tuple


def _solves(name, threads=3):
    return Scenario(SOLVES.format(setup=SOLVE_SETUPS[name], threads=threads), (0.0, 0.3))


SCENARIOS = {
    "create-silent": Scenario(FIRST_CREATE.format(service="silent_service"), (0.0, 0.05)),
    "create-refused": Scenario(FIRST_CREATE.format(service="refusing_service"), (0.0, 0.05)),
    "create-async-loop": Scenario(AWAITED_CREATES, (0.0, 0.3)),
    "child-exits-in-create": Scenario(CHILD_CREATE, (0.0, 0.05)),
    **{name: _solves(name) for name in SOLVE_SETUPS},
}

VERDICTS = ("ok", "abort", "segfault", "hang", "other")


def script(name, delay):
    """The program of one run of scenario `name`."""
    return PRELUDE.format(tests=TESTS) + SCENARIOS[name].body + EXIT.format(delay=delay, status=EXIT_STATUS)


def run(name, delay, timeout=10.0):
    """Runs scenario `name` once with the given delay before the exit.
    Returns (verdict, seconds, detail): detail is the end of standard error
    when the run was not ok."""
    started = time.monotonic()
    try:
        out = subprocess.run([sys.executable, "-c", script(name, delay)], capture_output=True, text=True,
                             timeout=timeout)
    except subprocess.TimeoutExpired as e:
        stderr = e.stderr.decode(errors="replace") if isinstance(e.stderr, bytes) else (e.stderr or "")
        return "hang", time.monotonic() - started, stderr[-2000:]
    elapsed = time.monotonic() - started
    if out.returncode == EXIT_STATUS:
        return "ok", elapsed, ""
    if out.returncode == -signal.SIGABRT:
        verdict = "abort"
    elif out.returncode in (-signal.SIGSEGV, -signal.SIGBUS):
        verdict = "segfault"
    else:
        verdict = "other"
    return verdict, elapsed, f"status {out.returncode}\n{out.stderr[-2000:]}"
