#!/usr/bin/env python3
"""What a solve on the main thread costs against one on another thread,
with a scripted client that answers at once (no network):

    PYTHONPATH=BUILD_DIR/python python3 bench/solve_threads.py [--solves N] [--rounds R]

On the main thread the solve's native work runs on a worker while the main
thread waits, answers signals and runs the calls into Python (so Ctrl-C
ends a solve promptly); on any other thread the solve runs on that thread
itself. Each round times N solves on each side, taking turns, with two
clocks: wall time, and CPU time of the whole process (every thread, user
and system). The table shows the medians per solve. The difference is the
price of answering signals; a real model's call lasts far longer.
"""
import argparse
import os
import statistics
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))

PROBLEM = "What is 2 + 3*4?"


def timed(solver, count):
    wall, cpu = time.perf_counter(), time.process_time()
    for i in range(count):
        delivery = solver.solve(PROBLEM, f"request-{i}")
    # Same work on both sides: every solve answers.
    assert delivery["internal_result"]["answer"] == "14"
    return (time.perf_counter() - wall) / count, (time.process_time() - cpu) / count


def on_another_thread(solver, count):
    out = []
    thread = threading.Thread(target=lambda: out.append(timed(solver, count)))
    thread.start()
    thread.join()
    return out[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--solves", type=int, default=2000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    import pellrun

    # The scripted client of the Python tests.
    sys.path.insert(0, os.path.join(HERE, "..", "tests", "python"))
    from solve_fixtures import ScriptedClient

    solver = pellrun.CanonicalSolver(ScriptedClient())
    timed(solver, 200)  # warm-up
    sides = {"main thread": [], "other thread": []}
    for _ in range(args.rounds):
        sides["main thread"].append(timed(solver, args.solves))
        sides["other thread"].append(on_another_thread(solver, args.solves))
    print(f"{'side':<14}{'wall us/solve':>15}{'cpu us/solve':>15}")
    for name, samples in sides.items():
        wall = statistics.median(s[0] for s in samples) * 1e6
        cpu = statistics.median(s[1] for s in samples) * 1e6
        print(f"{name:<14}{wall:>15.0f}{cpu:>15.0f}")


if __name__ == "__main__":
    main()
