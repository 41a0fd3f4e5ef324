#!/usr/bin/env python3
"""What oversized replies and ids cost a CanonicalSolver solve.

    PYTHONPATH=BUILD_DIR/python python3 bench/host_reply_bounds.py [SCENARIO ...]

Each scenario runs one solve in a fresh child process with a scripted
client (no network) whose reply is built before the solve starts, and
reports the solve's wall time, how far the process's peak resident memory
rose during the solve, and how the solve ended. The figures to expect: a
reply beyond its call's bound (128 bytes for each token the call allows, at
least 1 MiB, never more than 32 MiB) and an id beyond 1,024 bytes are
refused at once, with no growth; a reply at its bound (the "-at-bound"
scenarios, built when the call's allowance is known) costs a small multiple
of its size, and so does a reply of 1 MiB of tiny JSON values (the
"-tiny-items-1mib" scenarios: the most nodes a reply at the floor can
carry); a plan with more steps than the run's node limit admits is refused
right after planning.

Scenarios: planner-200mib, reason-200mib, planner-31mib, reason-31mib,
planner-at-bound, reason-at-bound, planner-tiny-items-at-bound,
planner-tiny-items-1mib, reason-tiny-items-1mib, plan-50000-steps,
run-id-32mib (all by default).
"""

import argparse
import functools
import json
import os
import re
import resource
import subprocess
import sys
import time

PROBLEM = "What is 2 + 3*4?"
MIB = 1 << 20

SCENARIOS = {
    # name: (what the reply carries, size)
    "planner-200mib": ("planner-text", 200 * MIB),
    "reason-200mib": ("reason-text", 200 * MIB),
    "planner-31mib": ("planner-text", 31 * MIB),
    "reason-31mib": ("reason-text", 31 * MIB),
    "planner-at-bound": ("planner-text", None),
    "reason-at-bound": ("reason-text", None),
    "planner-tiny-items-at-bound": ("planner-items", None),
    "planner-tiny-items-1mib": ("planner-items", MIB),
    "reason-tiny-items-1mib": ("reason-items", MIB),
    "plan-50000-steps": ("planner-steps", 50_000),
    "run-id-32mib": ("run-id", 32 * MIB),
}


@functools.cache
def fixtures():
    """The scripted plans of the Python tests (imported on first use, so that
    --help needs nothing)."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "python"))
    import solve_fixtures

    return solve_fixtures


def plan(problem_ref, steps=1, goal="evaluate the expression", extra=None):
    value = fixtures().arithmetic_plan(problem_ref)
    value["normalized_goal"] = goal
    (step,) = value["steps"]
    value["steps"] = [dict(step, step_id=f"s{i}") for i in range(steps)]
    if extra is not None:
        value["extra"] = extra
    return value


def reply_bound(max_tokens):
    """The longest reply a call with this allowance accepts."""
    return min(max(max_tokens * 128, MIB), 32 * MIB)


def run_one(name):
    import pellrun

    carries, size = SCENARIOS[name]
    problem_ref = "problem:request-1"
    kwargs = {}
    if carries == "run-id":
        kwargs["run_id"] = "i" * size

    def planner_reply(bound):
        fill = (size if size is not None else bound) - len(json.dumps(plan(problem_ref)))
        if carries == "planner-text":
            return json.dumps(plan(problem_ref, goal="g" * (fill + len("evaluate the expression"))))
        if carries == "planner-items":
            # Three bytes an item ("0, "), less the member name that holds them.
            return json.dumps(plan(problem_ref, extra=[0] * ((fill - len(', "extra": []')) // 3)))
        if carries == "planner-steps":
            return json.dumps(plan(problem_ref, steps=size))
        return json.dumps(plan(problem_ref))

    def reason_reply(bound):
        reply = {"candidate": "14", "reasoning_summary": "multiplication before addition"}
        fill = (size if size is not None else bound) - len(json.dumps(reply))
        if carries == "reason-text":
            reply["reasoning_summary"] = "r" * (fill + len(reply["reasoning_summary"]))
        if carries == "reason-items":
            reply["extra"] = [0] * ((fill - len(', "extra": []')) // 3)
        return json.dumps(reply)

    # Replies are built before the solve when their size is fixed, and at the
    # call otherwise (the bound depends on the call's allowance); either way
    # once, outside what the solve is charged for as far as possible.
    built = {}

    def reply_for(kind, make, bound):
        if kind not in built:
            built[kind] = make(bound)
        return built[kind]

    if size is not None:
        reply_for("planner", planner_reply, 0)
        reply_for("reason", reason_reply, 0)

    class Client:
        def chat(self, messages, temperature, max_tokens):
            prompt = messages[0]["content"]
            if prompt.startswith(fixtures().PLANNER_PREFIX):
                found = re.search(r'"problem_ref":"([^"]*)"', prompt)
                assert found is None or found.group(1) == problem_ref
                return reply_for("planner", planner_reply, reply_bound(max_tokens))
            if prompt.startswith(fixtures().REASON_PREFIX):
                return reply_for("reason", reason_reply, reply_bound(max_tokens))
            raise RuntimeError("status=401 unexpected prompt")

    solver = pellrun.CanonicalSolver(Client())
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    started = time.perf_counter()
    try:
        delivery = solver.solve(PROBLEM, "request-1", **kwargs)
        outcome = "completed: " + str(delivery["internal_result"]["status"])
    except Exception as error:  # the outcome is reported, not judged
        outcome = f"{type(error).__name__}: {str(error)[:160]}"
    elapsed = time.perf_counter() - started
    growth = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before
    print(f"{name:26} {elapsed:7.2f} s  peak +{growth / 1024:7.0f} MB  {outcome}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scenarios", nargs="*", metavar="SCENARIO", help="scenarios to run (default: all)")
    parser.add_argument("--one", metavar="SCENARIO", help=argparse.SUPPRESS)  # a child's own scenario
    args = parser.parse_args()
    if args.one:
        run_one(args.one)
        return
    names = args.scenarios or list(SCENARIOS)
    unknown = [n for n in names if n not in SCENARIOS]
    if unknown:
        parser.error("unknown scenario: " + ", ".join(unknown))
    for name in names:
        subprocess.run([sys.executable, __file__, "--one", name], check=True)


if __name__ == "__main__":
    main()
