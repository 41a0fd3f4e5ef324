#!/usr/bin/env python3
"""What a small module call costs in two builds of the module, side by side
in one process:

    python3 bench/call_overhead.py --baseline OTHER/_pellrun.abi3.so [--rounds R] [--calls N]

Every module call passes the module's own frame (the exit gate's count, the
call depth, the queued references) around work that is small for these
calls: Message.user("hi"), a message's .role and ChatRequest("m"). The
installed package is one side; the given _pellrun shared object (a build of
another revision) is loaded beside it under its own name. Each round times
N calls of each case on each side, the sides taking turns in a fresh random
order per round, with the same clock (time.perf_counter). The table shows
per case and side the median and the best round in nanoseconds per call,
and the median difference (installed minus baseline).
"""
import argparse
import importlib.util
import random
import statistics
import sys
import timeit


def load_baseline(path):
    # The module's name must end in "_pellrun": its init function is found
    # by that name.
    spec = importlib.util.spec_from_file_location("_pellrun", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def cases(module):
    message = module.Message.user("hi")
    # Same work on both sides.
    assert message.role == "user"
    return {
        "Message.user": lambda: module.Message.user("hi"),
        "Message.role": lambda: message.role,
        "ChatRequest()": lambda: module.ChatRequest("m"),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--baseline", required=True, help="the other build's _pellrun shared object")
    parser.add_argument("--rounds", type=int, default=30)
    parser.add_argument("--calls", type=int, default=200000)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    import pellrun

    sides = {"installed": cases(pellrun), "baseline": cases(load_baseline(args.baseline))}
    rng = random.Random(args.seed)
    times = {(side, case): [] for side in sides for case in sides[side]}
    for _ in range(args.rounds):
        order = [(side, case) for side in sides for case in sides[side]]
        rng.shuffle(order)
        for side, case in order:
            seconds = timeit.Timer(sides[side][case]).timeit(args.calls)
            times[side, case].append(seconds / args.calls * 1e9)

    print(f"{'case':<16}{'side':<12}{'median ns':>11}{'best ns':>10}")
    for case in sides["installed"]:
        for side in sides:
            ns = times[side, case]
            print(f"{case:<16}{side:<12}{statistics.median(ns):>11.1f}{min(ns):>10.1f}")
        diffs = [a - b for a, b in zip(times["installed", case], times["baseline", case])]
        base = statistics.median(times["baseline", case])
        print(f"{case:<16}{'difference':<12}{statistics.median(diffs):>+11.1f}"
              f"{'':>10}  ({statistics.median(diffs) / base:+.1%})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
