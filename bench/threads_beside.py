#!/usr/bin/env python3
"""What a chat call and the idle HTTP thread cost beside many idle threads.

    python3 bench/threads_beside.py [--side NAME=DIR ...] [--threads N ...]
                                    [--rounds R] [--calls K] [--idle-seconds S]

Neither should grow with the number of threads in the process. Each side is
a build of the module: DIR is put first on sys.path so that `import pellrun`
finds that build there (default: one side, the pellrun the running python
imports). Every measurement is a fresh program with N idle threads (default
3, 500 and 2,000; each waits on an event) against a local stand-in service
that runs in this process, so its CPU is not counted:

- "create on a fresh thread": K creates (default 200), each on a thread of
  its own that starts, makes the create and ends; CPU time of the process
  (user + system, every thread: the caller's and the HTTP thread's) per
  create, after a warm-up. Two forms: the main thread made a call first
  ("main called"), or no thread but the fresh ones ever calls ("only fresh
  threads"), so that no thread that has called is alive between two creates.
- "idle HTTP thread": the main thread makes one call, then the process
  sleeps S seconds (default 60) while the HTTP thread has nothing to do; CPU
  time of the process over the sleep, per minute.

The sides are interleaved fairly: each round runs every (N, form) once per
side, the sides in a fresh random order each time; the idle runs of one
round go at once, every side and N side by side, so they share the same
machine load. Prints the median over R rounds (default 5) and the spread
(lowest-highest), and each side's ratio to the first side.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "python"))
from chat_standin import ChatStandIn, Reply  # noqa: E402

PROGRAM = r"""
import os, sys, threading, time
side = {side!r}
if side:
    sys.path.insert(0, side)
import pellrun

stop = threading.Event()
idle = [threading.Thread(target=stop.wait, daemon=True) for _ in range({threads})]
for thread in idle:
    thread.start()
req = pellrun.ChatRequest("m")
req.message(pellrun.Message.user("hi"))
ref = req.build()
client = pellrun.Client("t")

def cpu():
    return time.process_time()  # every thread's user and system time, in ns steps

def on_a_fresh_thread():
    thread = threading.Thread(target=client.create, args=(ref,))
    thread.start()
    thread.join()

if {mode!r} == "idle":
    client.create(ref)
    time.sleep(0.5)  # the call's own work is over
    before = cpu()
    time.sleep({seconds})
    print((cpu() - before) * 1000 * 60 / {seconds})  # ms a minute
else:
    if {mode!r} == "main called":
        client.create(ref)
    for _ in range(20):
        on_a_fresh_thread()
    before = cpu()
    for _ in range({calls}):
        on_a_fresh_thread()
    print((cpu() - before) * 1e6 / {calls})  # us a create
stop.set()
"""

CALL_FORMS = ("main called", "only fresh threads")


def start(side, threads, mode, calls, seconds):
    program = PROGRAM.format(side=side, threads=threads, mode=mode, calls=calls, seconds=seconds)
    return subprocess.Popen([sys.executable, "-c", program], stdout=subprocess.PIPE, text=True)


def finish(proc):
    out, _ = proc.communicate()
    if proc.returncode != 0:
        raise SystemExit(f"a measuring program failed with status {proc.returncode}")
    return float(out.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--side", action="append", default=[], metavar="NAME=DIR",
                        help="a build of the module to measure (repeatable; default: the one imported)")
    parser.add_argument("--threads", type=int, action="append", metavar="N", help="idle threads (repeatable)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--calls", type=int, default=200, help="creates per program")
    parser.add_argument("--idle-seconds", type=float, default=60.0)
    parser.add_argument("--no-idle", action="store_true", help="measure the creates only")
    args = parser.parse_args()
    sides = [tuple(s.split("=", 1)) for s in args.side] or [("imported", "")]
    counts = args.threads or [3, 500, 2000]
    rng = random.Random()

    calls = {(n, form, name): [] for n in counts for form in CALL_FORMS for name, _ in sides}
    idle = {(n, name): [] for n in counts for name, _ in sides}
    with ChatStandIn(lambda request: Reply.completion("ok")) as service:
        os.environ["PELLRUN_CHAT_BASE_URL"] = service.base_url
        for round_ in range(args.rounds):
            for n in counts:
                for form in CALL_FORMS:
                    for name, side in rng.sample(sides, len(sides)):
                        service.requests.clear()
                        calls[(n, form, name)].append(finish(start(side, n, form, args.calls, 0)))
            if not args.no_idle:
                runs = [(n, name, start(side, n, "idle", 0, args.idle_seconds)) for n in counts
                        for name, side in rng.sample(sides, len(sides))]
                for n, name, proc in runs:
                    idle[(n, name)].append(finish(proc))
            print(f"round {round_ + 1} of {args.rounds} done", file=sys.stderr, flush=True)

    def table(title, unit, keys, values):
        print(f"\n{title} ({unit}; median, lowest-highest, ratio to {sides[0][0]})", flush=True)
        for key in keys:
            first = statistics.median(values[key + (sides[0][0],)])
            cells = []
            for name, _ in sides:
                got = values[key + (name,)]
                median = statistics.median(got)
                ratio = f"x{median / first:.2f}" if first > 0 else "x-"
                cells.append(f"{name} {median:8.1f} ({min(got):.1f}-{max(got):.1f}) {ratio}")
            print(f"  {' / '.join(str(k) for k in key):<28}" + "   ".join(cells))

    table("CPU of a create on a fresh thread", "us", [(n, form) for form in CALL_FORMS for n in counts], calls)
    if not args.no_idle:
        table("CPU of the idle HTTP thread", "ms a minute", [(n,) for n in counts], idle)


if __name__ == "__main__":
    main()
