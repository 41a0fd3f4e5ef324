#!/usr/bin/env python3
"""What a call costs when it has to start the HTTP thread again, beside a
call that finds it running.

    python3 bench/restart_cost.py [--rounds R] [--side NAME=DIR ...]

Every call is a create on a thread of its own that starts, makes the call
and ends, as in a server that runs a thread per request, against a local
stand-in service on 127.0.0.1 that runs in this process (so its CPU is not
counted). Two kinds of call, taking turns in a fresh random order each
round, in one measuring program per side:

- "warm": another thread that has made a call is alive, so the HTTP thread
  runs when the call starts;
- "restarted": no thread that has called is alive, and the HTTP thread has
  ended (the program waits until the process has no thread but its main
  one): the call starts it again.

Wall is the call's own time (time.perf_counter around create in its
thread). CPU is the process's (every thread, time.process_time) from just
before the calling thread starts until the process has settled again: the
calling thread joined and, for a restarted call, the HTTP thread ended.
Prints per side and kind the p50 and p90 of each over R rounds (default
400), and the restarted call's p50 minus the warm one's.

Each side is a build of the module: DIR is put first on sys.path so that
`import pellrun` finds that build there (default: one side, the pellrun the
running python imports).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "python"))
from chat_standin import ChatStandIn, Reply  # noqa: E402

PROGRAM = r"""
import asyncio, json, os, random, sys, threading, time
side = {side!r}
if side:
    sys.path.insert(0, side)
import pellrun

req = pellrun.ChatRequest("m")
req.message(pellrun.Message.user("hi"))
ref = req.build()
client = pellrun.Client("t")

def threads():
    return len(os.listdir("/proc/self/task"))

def settle(count):
    # Until the process has `count` threads (the HTTP thread has ended, or
    # is the only other one left).
    while threads() != count:
        time.sleep(0.0002)

def measured_call(settled_threads):
    got = []
    def call():
        started = time.perf_counter()
        text = client.create(ref)
        got.append((time.perf_counter() - started, text))
    cpu = time.process_time()
    thread = threading.Thread(target=call)
    thread.start()
    thread.join()
    settle(settled_threads)
    wall, text = got[0]
    assert text == "ok", text
    return wall, time.process_time() - cpu

async def awaited():
    return await client.create_async(ref)

class Keeper:
    # A thread that has made a call and stays alive: the HTTP thread that
    # its awaited call started runs on.
    def __enter__(self):
        self.called = threading.Event()
        self.stop = threading.Event()
        def keep():
            asyncio.run(awaited())
            self.called.set()
            self.stop.wait()
        self.thread = threading.Thread(target=keep)
        self.thread.start()
        self.called.wait()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()

def warm():
    with Keeper():
        settle(3)  # main, keeper, HTTP thread
        return measured_call(3)

def restarted():
    settle(1)
    return measured_call(1)

kinds = {{"warm": warm, "restarted": restarted}}
for kind in kinds.values():
    kind()  # warm-up: the connection is pooled, the code paged in
samples = {{name: [] for name in kinds}}
rng = random.Random()
for _ in range({rounds}):
    for name in rng.sample(list(kinds), len(kinds)):
        samples[name].append(kinds[name]())
print(json.dumps(samples))
"""


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=400)
    parser.add_argument("--side", action="append", default=[], metavar="NAME=DIR",
                        help="a build of the module to measure (repeatable; default: the one imported)")
    args = parser.parse_args()
    sides = [tuple(s.split("=", 1)) for s in args.side] or [("imported", "")]

    results = {}
    with ChatStandIn(lambda request: Reply.completion("ok")) as service:
        env = dict(os.environ, PELLRUN_CHAT_BASE_URL=service.base_url)
        for name, side in sides:
            program = PROGRAM.format(side=side, rounds=args.rounds)
            out = subprocess.run([sys.executable, "-c", program], env=env, capture_output=True, text=True)
            if out.returncode != 0:
                raise SystemExit(f"the measuring program of {name} failed:\n{out.stderr}")
            results[name] = json.loads(out.stdout)

    print(f"create on a thread of its own, {args.rounds} rounds (ms)")
    print(f"  {'side':<12}{'call':<11}{'wall p50':>9}{'wall p90':>9}{'CPU p50':>9}{'CPU p90':>9}")
    for name, samples in results.items():
        p50 = {}
        for kind, pairs in samples.items():
            walls = [w * 1000 for w, _ in pairs]
            cpus = [c * 1000 for _, c in pairs]
            p50[kind] = (statistics.median(walls), statistics.median(cpus))
            print(f"  {name:<12}{kind:<11}{p50[kind][0]:9.3f}{percentile(walls, 90):9.3f}"
                  f"{p50[kind][1]:9.3f}{percentile(cpus, 90):9.3f}")
        print(f"  {name:<12}{'difference':<11}{p50['restarted'][0] - p50['warm'][0]:9.3f}{'':9}"
              f"{p50['restarted'][1] - p50['warm'][1]:9.3f}")


if __name__ == "__main__":
    main()
