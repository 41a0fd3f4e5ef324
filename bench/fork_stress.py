#!/usr/bin/env python3
"""Chat calls in forked children, run many times.

    python3 bench/fork_stress.py [--runs N] [--jobs J] [--timeout S] [CASE ...]

Runs every case of tests/python/test_forked_child.py (or the ones named) N
times (default 100), each run a fresh program: os.fork with a call in
flight in the parent, a fork-method multiprocessing pool, a fork during the
process's first calls, a fork inside a solve's chat callback, a child
forked on a thread that calls and then ends (by returning, by SystemExit,
leaving a thread of its own that never calls, or with an awaited call still
in flight: cancelled as asyncio.run returns, given up by wait_for, or left
on a closed loop), which must end with it;
children forked on a thread whose threads each make a create, start the
next thread and end (every create answered, every child ending); a child
forked inside code on the HTTP thread (a loop's call_soon_threadsafe) that
returns there, which must send none of the parent's calls and end; and
"fork-under-load": 20 children forked one after another while parent
threads keep creates, streams and awaited creates going, some of them
retried after a 503 (with a warning line). Prints, per case, how many runs printed what the test
expects ("ok"), printed something else or failed ("wrong"), or were killed
after S seconds (default 60) as a "hang", and the slowest run. J runs go at
once (default 3).
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "python"))
import test_forked_child  # noqa: E402
from stress_table import run_table  # noqa: E402

VERDICTS = ("ok", "wrong", "hang")

UNDER_LOAD = r"""
import asyncio, itertools
counter = itertools.count()

def busy(request):
    # Every 7th request of the parent is refused: it is retried later.
    parents = request.body["messages"][0]["content"].startswith("parent")
    if parents and next(counter) % 7 == 0:
        return Reply.json({"error": {"message": "busy"}}, status=503)
    return echo(request)

os.environ["PELLRUN_CHAT_BASE_URL"] = ChatStandIn(busy).__enter__().base_url
loaded = pellrun.Client("t")
stop = threading.Event()

def creates():
    while not stop.is_set():
        try:
            loaded.create(ref("parent/create"))
        except RuntimeError:
            pass  # retried too often: the parent's load goes on

def streams():
    while not stop.is_set():
        try:
            loaded.stream_sync(ref("parent/stream"), lambda text: None)
        except RuntimeError:
            pass

def awaited_creates():
    async def main():
        while not stop.is_set():
            await asyncio.gather(*[loaded.create_async(ref("parent/async")) for _ in range(5)],
                                 return_exceptions=True)
    asyncio.run(main())

threads = [threading.Thread(target=work) for work in (creates, creates, streams, awaited_creates)]
for thread in threads:
    thread.start()
bad = 0
for i in range(20):
    time.sleep(0.002 * (i % 5))
    pid = fork()
    if pid == 0:
        try:
            ok = (loaded.create(ref("child/create")) == "child/create"
                  and pellrun.Client("t").stream_sync(ref("child/stream"), lambda text: None) == "child/stream")
        except BaseException as e:
            print("child failed:", repr(e), file=sys.stderr, flush=True)
            ok = False
        os._exit(0 if ok else 1)
    _, status = os.waitpid(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        print("child status", os.waitstatus_to_exitcode(status), file=sys.stderr, flush=True)
        bad += 1
stop.set()
for thread in threads:
    thread.join()
print("children that failed:", bad, flush=True)
"""

CASES = {**test_forked_child.CASES, "fork-under-load": (UNDER_LOAD, ["children that failed: 0"])}


def run(name, timeout):
    body, expected = CASES[name]
    script = test_forked_child.PRELUDE.format(tests=test_forked_child.TESTS) + body
    started = time.monotonic()
    try:
        out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "hang", time.monotonic() - started, ""
    elapsed = time.monotonic() - started
    if (out.returncode, out.stdout.splitlines()) == (0, expected):
        return "ok", elapsed, ""
    return "wrong", elapsed, f"status {out.returncode}\n{out.stdout[-1000:]}\n{out.stderr[-2000:]}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("cases", nargs="*", metavar="CASE", help="cases to run (default: all)")
    parser.add_argument("--runs", type=int, default=100, help="runs per case (default 100)")
    parser.add_argument("--jobs", type=int, default=3, help="runs at once (default 3)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds before a run counts as hung")
    parser.add_argument("--verbose", action="store_true", help="print the output of every failed run")
    args = parser.parse_args()
    names = args.cases or list(CASES)
    unknown = [n for n in names if n not in CASES]
    if unknown:
        parser.error(f"unknown case(s): {', '.join(unknown)}")

    def runs_of(name):
        return [lambda: run(name, args.timeout)] * args.runs

    all_ok = run_table("case", names, VERDICTS, runs_of, args.jobs, args.verbose)
    return 0 if all_ok else 1


if __name__ == "__main__":
    sys.exit(main())
