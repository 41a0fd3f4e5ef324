#!/usr/bin/env python3
"""The JSON layer beside orjson and Python's json on the same documents.

    python3 bench/json_vs_python.py BUILD_DIR/bench/json_bench [--rounds N] [--runs N]

json_bench (built with -DPELLRUN_BUILD_BENCH=ON) generates three 1 MB
documents (mixed records, long multilingual texts, numbers) and dumps them,
compact and pretty; this script reads the same bytes. Each round times every
measure on every side in turn (the order of sides alternates from round to
round): the C++ side in json_bench's timing server (--serve), the Python
sides in this process. A round times a batch of --runs runs; the figure
reported is the median over rounds of the time per run, on two clocks for
every side: wall (the monotonic clock) and CPU (the process's CPU time).

Both sides do the same work and the script checks it: the value the C++
parser built (its compact text) must equal what orjson and json read from the
same bytes, integers and doubles told apart; the C++ compact text must read
back to the value the Python writers wrote. Objects keep the documents' key
order on the Python side; the documents' keys are already sorted, so the C++
writer's key order costs nothing extra here.

A parse on either side includes releasing the value it built (the C++ value
is destroyed, the Python objects are dropped). The C++ figures depend on the
allocator's state: glibc hands freed heap top back to the system and faults
it in again on the next parse, which can cost a tenth of a parse; run with
MALLOC_TRIM_THRESHOLD_ set high to see the figures without it.

orjson is a test-only dependency of this script: the script creates a venv
beside the binary (or at --venv), installs orjson into it once, and runs
itself there. The table gives, per measure and clock, this project's time,
the peer's time and the ratio peer / this project (above 1: this project is
faster).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

DOCUMENTS = ("mixed", "text", "numbers")
# (measure, document): parse compact text, parse the pretty text of the mixed
# document (whitespace between all tokens), write compact text.
MEASURES = ([("parse", d) for d in DOCUMENTS] + [("parse_pretty", "mixed")] +
            [("write", d) for d in DOCUMENTS])


def in_venv(venv_dir):
    return os.path.realpath(sys.prefix) == os.path.realpath(venv_dir)


def enter_venv(venv_dir):
    """Re-runs this script inside a venv holding orjson, creating it first."""
    python = os.path.join(venv_dir, "bin", "python")
    if not os.path.exists(python):
        subprocess.run([sys.executable, "-m", "venv", venv_dir], check=True)
    probe = subprocess.run([python, "-c", "import orjson"], capture_output=True)
    if probe.returncode != 0:
        subprocess.run([python, "-m", "pip", "install", "--quiet", "orjson"], check=True)
    os.execv(python, [python, os.path.abspath(__file__)] + sys.argv[1:])


def same(a, b):
    """Equality that tells integers from doubles, walked without recursion."""
    stack = [(a, b)]
    while stack:
        x, y = stack.pop()
        if type(x) is not type(y):
            return False
        if isinstance(x, dict):
            if list(x.keys()) != list(y.keys()):
                return False
            stack.extend((x[k], y[k]) for k in x)
        elif isinstance(x, list):
            if len(x) != len(y):
                return False
            stack.extend(zip(x, y))
        elif x != y:
            return False
    return True


class CxxServer:
    def __init__(self, binary):
        self.proc = subprocess.Popen([binary, "--serve"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        reply = self.proc.stdout.readline()
        if not reply:
            raise RuntimeError("json_bench --serve stopped")
        return reply.split()

    def time(self, measure, doc, runs):
        wall, cpu = self.ask(f"{measure} {doc} {runs}")
        return float(wall) / runs, float(cpu) / runs

    def output(self, measure, doc, path):
        if self.ask(f"output {measure} {doc} {path}") != ["ok"]:
            raise RuntimeError(f"json_bench could not write its {measure} output")
        with open(path, "rb") as f:
            return f.read()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def time_python(fn, runs):
    cpu0 = time.process_time()
    wall0 = time.perf_counter()
    for _ in range(runs):
        fn()
    wall1 = time.perf_counter()
    cpu1 = time.process_time()
    return (wall1 - wall0) / runs, (cpu1 - cpu0) / runs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary", help="path to json_bench")
    parser.add_argument("--rounds", type=int, default=9, help="interleaved rounds (the median is reported)")
    parser.add_argument("--runs", type=int, default=5, help="runs of a measure timed together in one round")
    parser.add_argument("--venv", help="venv for orjson (default: json_bench_venv beside the binary)")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    venv_dir = args.venv or os.path.join(os.path.dirname(binary), "json_bench_venv")
    if not in_venv(venv_dir):
        enter_venv(venv_dir)
    import orjson

    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([binary, "--dump_documents=" + tmp], check=True)
        raw = {}
        for d in DOCUMENTS:
            for suffix in ("", ".pretty"):
                with open(os.path.join(tmp, d + suffix + ".json"), "rb") as f:
                    raw[d + suffix] = f.read()
        values = {d: orjson.loads(raw[d]) for d in DOCUMENTS}

        def input_of(measure, doc):
            return raw[doc + ".pretty"] if measure == "parse_pretty" else raw[doc]

        peers = {
            "orjson": {"parse": orjson.loads, "write": orjson.dumps},
            "json": {"parse": json.loads,
                     "write": lambda v: json.dumps(v, ensure_ascii=False, separators=(",", ":"))},
        }

        def python_call(peer, measure, doc):
            if measure == "write":
                value = values[doc]
                return lambda: peers[peer]["write"](value)
            data = input_of(measure, doc)
            return lambda: peers[peer]["parse"](data)

        server = CxxServer(binary)
        checks = []
        try:
            # The same work on both sides.
            for measure, doc in MEASURES:
                out = server.output(measure, doc, os.path.join(tmp, "out.json"))
                if measure == "write":
                    ok = same(orjson.loads(out), values[doc]) and same(json.loads(out), values[doc])
                    identical = out == orjson.dumps(values[doc])
                    checks.append(f"write {doc}: C++ text reads back equal: {ok}; "
                                  f"byte-identical to orjson's: {identical}")
                else:
                    data = input_of(measure, doc)
                    mine = json.loads(out)
                    ok = same(mine, orjson.loads(data)) and same(mine, json.loads(data))
                    checks.append(f"{measure} {doc}: C++ value equals orjson's and json's: {ok}")
                if not ok:
                    print("\n".join(checks))
                    print("the two sides did not do the same work")
                    return 1

            samples = {}  # (measure, doc, side) -> list of (wall, cpu)
            sides = ["pellrun", "orjson", "json"]
            for r in range(args.rounds):
                order = sides if r % 2 == 0 else sides[::-1]
                for measure, doc in MEASURES:
                    for side in order:
                        if side == "pellrun":
                            t = server.time(measure, doc, args.runs)
                        else:
                            t = time_python(python_call(side, measure, doc), args.runs)
                        samples.setdefault((measure, doc, side), []).append(t)
        finally:
            server.close()

    def median(measure, doc, side, clock):
        return statistics.median(s[clock] for s in samples[(measure, doc, side)])

    print(f"documents: " + ", ".join(f"{d} {len(raw[d])} bytes (pretty {len(raw[d + '.pretty'])})"
                                     for d in DOCUMENTS))
    print(f"orjson {orjson.__version__}, Python {sys.version.split()[0]}")
    print(f"median of {args.rounds} interleaved rounds of {args.runs} runs; ratio = peer / this project")
    rows = []
    for measure, doc in MEASURES:
        for clock_index, clock in ((0, "wall"), (1, "cpu")):
            mine = median(measure, doc, "pellrun", clock_index)
            for peer in ("orjson", "json"):
                theirs = median(measure, doc, peer, clock_index)
                rows.append((f"{measure} {doc} ({clock})", f"{mine * 1e3:.2f} ms",
                             f"{peer} {theirs * 1e3:.2f} ms", f"{theirs / mine:.2f}x"))
    header = ("measure", "this project", "peer", "ratio")
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(4)]
    line = "  ".join("{:<%d}" % w for w in widths)
    print(line.format(*header))
    print(line.format(*("-" * w for w in widths)))
    for row in rows:
        print(line.format(*row))
    print("work checked:")
    for c in checks:
        print("  " + c)
    return 0


if __name__ == "__main__":
    sys.exit(main())
