#!/usr/bin/env python3
"""How the process ends when the interpreter exits with daemon threads
inside the module.

    python3 bench/exit_stress.py [--runs N] [--jobs J] [--timeout S] [SCENARIO ...]

Runs every scenario of tests/python/exit_scenarios.py (or the ones named)
N times (default 300), each run a fresh child process that starts its work
on daemon threads and exits with status 7 after a random delay drawn from
the scenario's range, while that work is in flight (through the C library's
exit() for the c-exit scenarios; interrupted by SIGINT during the exit for
the interrupted-exit ones). Prints, per scenario, how many runs ended ok
(as the scenario expects: the script's own status, or for an interrupted
exit death by SIGINT with the cause on stderr and the flushed text on
stdout), aborted, segfaulted, hung (killed after S seconds, default 10) or
ended otherwise, and the slowest run. Every run should be ok. J runs go at
once (default: the number of processors). Each scenario installs Python's
own SIGINT handler, so the bench runs alike when started with SIGINT
ignored (`cmd &` in a script, nohup).

Scenarios: create-silent, create-refused, create-async-loop,
child-exits-in-create, solve-chat-creates, solve-chat-counts, solve-plain, solve-portfolio,
solve-tools-doctor; late-import-child, late-import-hook,
late-import-portfolio, late-import-async, late-import-in-hook;
c-exit-<each solve-* scenario>, c-exit-create-async-loop;
interrupted-exit-chat, interrupted-exit-stream, interrupted-exit-handled
(all by default).
"""

import argparse
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "python"))
import exit_scenarios  # noqa: E402
from stress_table import run_table  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scenarios", nargs="*", metavar="SCENARIO", help="scenarios to run (default: all)")
    parser.add_argument("--runs", type=int, default=300, help="runs per scenario (default 300)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="runs at once")
    parser.add_argument("--timeout", type=float, default=10.0, help="seconds before a run counts as hung")
    parser.add_argument("--seed", type=int, default=None, help="seed of the random delays")
    parser.add_argument("--verbose", action="store_true", help="print the end of stderr of every failed run")
    args = parser.parse_args()
    names = args.scenarios or list(exit_scenarios.SCENARIOS)
    unknown = [n for n in names if n not in exit_scenarios.SCENARIOS]
    if unknown:
        parser.error(f"unknown scenario(s): {', '.join(unknown)}")
    rng = random.Random(args.seed)


    def runs_of(name):
        low, high = exit_scenarios.SCENARIOS[name].delays
        delays = [rng.uniform(low, high) for _ in range(args.runs)]
        return [lambda d=d: exit_scenarios.run(name, d, args.timeout) for d in delays]

    all_ok = run_table("scenario", names, exit_scenarios.VERDICTS, runs_of, args.jobs, args.verbose)
    return 0 if all_ok else 1


if __name__ == "__main__":
    sys.exit(main())
