#!/usr/bin/env python3
"""The JSON layer beside orjson and Python's json on the same documents.

    python3 bench/json_vs_python.py BUILD_DIR/bench/json_bench [--rounds N] [--runs N] [--gc off|on]

json_bench (built with -DPELLRUN_BUILD_BENCH=ON) generates its documents
(four 1 MiB ones: mixed records, long multilingual texts, numbers, integers
past 64 bits; an issue tracker's list reply; a chat-completion request with
tool calls) and dumps
them, compact and pretty; this script reads the same bytes. The documents'
keys are in the order their producers write them, not sorted, as in real
documents; the script counts how many objects are out of key order and says
so.

Each round times every measure on every side in turn (the order of sides
alternates from round to round): the C++ side in json_bench's timing server
(--serve), the Python sides in this process. A round times a batch of runs
(--runs for a 1 MiB document, proportionally more for smaller ones); the
figure reported is the median over rounds of the time per run, on two clocks
for every side: wall (the monotonic clock) and CPU (the process's CPU time).

What each side does:
- parse: bytes to a value, releasing the value included (the C++ value is
  destroyed, the Python objects are dropped before the next run, so no parsed
  document outlives its run). The C++ value keeps an object's members in key
  byte order, so its parse sorts them; Python's dicts keep the text's order.
- write: a value to compact UTF-8 bytes. The C++ writer writes members in key
  order. The Python writers are timed twice: in their default form (members
  in insertion order) and sorting keys (orjson's OPT_SORT_KEYS, json's
  sort_keys=True), which gives the C++ writer's order; the second is the like
  for like one, the first is what a Python program usually calls.

The cyclic garbage collector: the bench keeps the documents' bytes and the
values the write measure writes; left in the collector's generations they
would be traversed by every full collection that a parse's allocations set
off, a cost of the bench's bookkeeping that no program parsing one document
pays. So after setup they are frozen (gc.freeze(): moved to the permanent
generation, which collections skip). With --gc off (the default) the
collector is also disabled around every timed batch, so the Python figures
are the parsers' and writers' own work and nothing else (the parsed values
hold no cycles: reference counting frees each one when its run drops it).
With --gc on the collector runs during the timed calls, and a Python parse
pays for the collections its own new containers set off, as it would in a
program with the collector on.

Both sides do the same work and the script checks it: the value the C++
parser built (its compact text) must equal what orjson and json read from the
same bytes, integers and doubles told apart, key order aside (and its keys
must be in byte order); the C++ compact text must read back to the value the
Python writers wrote, and its key order must be the one orjson writes with
OPT_SORT_KEYS.

Integers past 64 bits: orjson refuses them, so a document holding them is
parsed by json alone beside this project. Both keep such an integer exactly
(json as an int, the C++ value as its literal beside its nearest double);
the C++ compact text writes the double, so the check reads the document's
integers past 64 bits as their nearest doubles. Such a document is not
written: the two sides' texts of it differ by design.

The C++ figures depend on the allocator's state: glibc hands freed heap top
back to the system and faults it in again on the next parse, which can cost a
tenth of a parse; run with MALLOC_TRIM_THRESHOLD_ set high to see the figures
without it.

orjson is a test-only dependency of this script: the script creates a venv
beside the binary (or at --venv), installs orjson into it once, and runs
itself there. The table gives, per measure and clock, this project's time,
each peer's time and the ratio peer / this project (above 1: this project is
faster).
"""
import argparse
import gc
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

# A batch of runs on a smaller document has as many runs as bring its bytes to
# --runs documents of this size, so each batch lasts about as long.
BATCH_UNIT_BYTES = 1 << 20
# Documents whose pretty text is parsed too: the generated records with their
# whitespace between all tokens (mixed ones and integers past 64 bits), and the
# list reply (replies are often pretty-printed).
PRETTY_DOCUMENTS = ("mixed", "api_reply", "wide_integers")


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


def same(a, b, ordered):
    """Equality that tells integers from doubles, walked without recursion;
    with `ordered`, objects must also list their keys in the same order."""
    stack = [(a, b)]
    while stack:
        x, y = stack.pop()
        if type(x) is not type(y):
            return False
        if isinstance(x, dict):
            if len(x) != len(y):
                return False
            if ordered:
                if list(x) != list(y):
                    return False
            elif x.keys() != y.keys():
                return False
            stack.extend((x[k], y[k]) for k in x)
        elif isinstance(x, list):
            if len(x) != len(y):
                return False
            stack.extend(zip(x, y))
        elif x != y:
            return False
    return True


# The integers a C++ value holds as u64 or i64; others are wide integers.
INTEGER_RANGE = range(-(1 << 63), 1 << 64)


def read_int_as_cxx(text):
    """An integer literal as the C++ compact text writes it back: as itself
    within 64 bits, else as its nearest double."""
    n = int(text)
    return n if n in INTEGER_RANGE else float(n)


def has_wide_integers(value):
    stack = [value]
    while stack:
        x = stack.pop()
        if isinstance(x, dict):
            stack.extend(x.values())
        elif isinstance(x, list):
            stack.extend(x)
        elif type(x) is int and x not in INTEGER_RANGE:
            return True
    return False


def key_order(value):
    """(objects with two or more keys, those whose keys are not in byte order)."""
    objects = unsorted = 0
    stack = [value]
    while stack:
        x = stack.pop()
        if isinstance(x, dict):
            if len(x) > 1:
                objects += 1
                keys = [k.encode() for k in x]
                if keys != sorted(keys):
                    unsorted += 1
            stack.extend(x.values())
        elif isinstance(x, list):
            stack.extend(x)
    return objects, unsorted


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


def time_python(fn, runs, collector_off):
    """Times `runs` calls of fn; each call's result is dropped at once. With
    collector_off, no collection runs inside the batch."""
    if collector_off:
        gc.disable()
    try:
        cpu0 = time.process_time()
        wall0 = time.perf_counter()
        for _ in range(runs):
            fn()
        wall1 = time.perf_counter()
        cpu1 = time.process_time()
    finally:
        if collector_off:
            gc.enable()
    return (wall1 - wall0) / runs, (cpu1 - cpu0) / runs


def check_work(server, orjson, tmp, raw, values, measures):
    """The same work on both sides; returns (all held, lines). Everything it
    parses is dropped when it returns."""
    lines = []
    out_path = os.path.join(tmp, "out.json")
    for measure, doc in measures:
        if measure == "write":
            out = server.output("write", doc, out_path)
            mine = orjson.loads(out)
            sorted_text = orjson.dumps(values[doc], option=orjson.OPT_SORT_KEYS)
            ok = (same(mine, values[doc], ordered=False) and same(json.loads(out), values[doc], ordered=False)
                  and same(mine, orjson.loads(sorted_text), ordered=True))
            # The Python writers timed read back to the same value too.
            for text in (orjson.dumps(values[doc]), sorted_text,
                         json.dumps(values[doc], ensure_ascii=False, separators=(",", ":")).encode(),
                         json.dumps(values[doc], ensure_ascii=False, separators=(",", ":"), sort_keys=True).encode()):
                ok = ok and same(orjson.loads(text), values[doc], ordered=False)
            lines.append(f"write {doc}: C++ text reads back equal, keys in OPT_SORT_KEYS order: {ok}; "
                         f"byte-identical to orjson OPT_SORT_KEYS: {out == sorted_text}")
        else:
            data = raw[doc + ".pretty"] if measure == "parse_pretty" else raw[doc]
            out = server.output(measure, doc, out_path)
            mine = json.loads(out)
            if doc in values:
                peer = orjson.loads(data)
                ok = (same(mine, peer, ordered=False) and same(mine, json.loads(data), ordered=False)
                      and key_order(mine)[1] == 0)
                lines.append(f"{measure} {doc}: C++ value equals orjson's and json's (key order aside), "
                             f"its keys in byte order: {ok}")
            else:
                ok = (same(mine, json.loads(data, parse_int=read_int_as_cxx), ordered=False)
                      and key_order(mine)[1] == 0)
                lines.append(f"{measure} {doc}: C++ value equals json's, integers past 64 bits as their nearest "
                             f"doubles (key order aside), its keys in byte order: {ok}")
        if not ok:
            return False, lines
    return True, lines


def print_table(header, rows, checks):
    """Prints rows under their header in aligned columns, then the work each
    side was checked to have done."""
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
    line = "  ".join("{:<%d}" % w for w in widths)
    for row in [header, ["-" * w for w in widths]] + rows:
        print(line.format(*row).rstrip())
    print("work checked:")
    for c in checks:
        print("  " + c)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary", help="path to json_bench")
    parser.add_argument("--rounds", type=int, default=9, help="interleaved rounds (the median is reported)")
    parser.add_argument("--runs", type=int, default=5, help="runs of a measure on a 1 MiB document timed together")
    parser.add_argument("--gc", choices=("off", "on"), default="off",
                        help="Python's cyclic collector during the timed calls (the bench's own data is frozen "
                             "either way): disabled (default) or running")
    parser.add_argument("--venv", help="venv for orjson (default: json_bench_venv beside the binary)")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    venv_dir = args.venv or os.path.join(os.path.dirname(binary), "json_bench_venv")
    if not in_venv(venv_dir):
        enter_venv(venv_dir)
    import orjson

    with tempfile.TemporaryDirectory() as tmp:
        dumped = subprocess.run([binary, "--dump_documents=" + tmp], check=True, capture_output=True, text=True)
        names = dumped.stdout.split()
        raw = {}
        for d in names:
            for suffix in ("", ".pretty"):
                with open(os.path.join(tmp, d + suffix + ".json"), "rb") as f:
                    raw[d + suffix] = f.read()
        # The values the write measure writes, read from the documents' text,
        # so their dicts keep the documents' key order.
        read = {d: json.loads(raw[d]) for d in names}
        wide = {d for d in names if has_wide_integers(read[d])}
        values = {d: orjson.loads(raw[d]) for d in names if d not in wide}
        order = {d: key_order(read[d]) for d in names}
        del read
        runs = {d: max(args.runs, round(args.runs * BATCH_UNIT_BYTES / len(raw[d]))) for d in names}
        measures = ([("parse", d) for d in names] + [("parse_pretty", d) for d in names if d in PRETTY_DOCUMENTS] +
                    [("write", d) for d in names if d not in wide])

        # (side, measure) -> the call timed. The json module's writer returns
        # str; it is encoded so that every writer ends with UTF-8 bytes.
        def python_call(side, measure, doc):
            if measure.startswith("parse"):
                data = raw[doc + ".pretty"] if measure == "parse_pretty" else raw[doc]
                parse = orjson.loads if side == "orjson" else json.loads
                return lambda: parse(data)
            value = values[doc]
            if side == "orjson":
                return lambda: orjson.dumps(value)
            if side == "orjson sorted":
                return lambda: orjson.dumps(value, option=orjson.OPT_SORT_KEYS)
            if side == "json":
                return lambda: json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode()
            return lambda: json.dumps(value, ensure_ascii=False, separators=(",", ":"), sort_keys=True).encode()

        def sides_of(measure, doc):
            if measure == "write":
                return ["pellrun", "orjson", "orjson sorted", "json", "json sorted"]
            return ["pellrun", "json"] if doc in wide else ["pellrun", "orjson", "json"]

        server = CxxServer(binary)
        try:
            ok, checks = check_work(server, orjson, tmp, raw, values, measures)
            if not ok:
                print("\n".join(checks))
                print("the two sides did not do the same work")
                return 1

            # What the bench holds from here on (the documents' bytes, the
            # values to write, its own bookkeeping) is frozen, so that no
            # collection set off by a timed call (--gc on) walks it; the
            # checks' parsed documents are gone with check_work's frame.
            gc.collect()
            gc.freeze()
            frozen = gc.get_freeze_count()

            samples = {}  # (measure, doc, side) -> list of (wall, cpu)
            for r in range(args.rounds):
                for measure, doc in measures:
                    sides = sides_of(measure, doc)
                    for side in (sides if r % 2 == 0 else sides[::-1]):
                        if side == "pellrun":
                            t = server.time(measure, doc, runs[doc])
                        else:
                            t = time_python(python_call(side, measure, doc), runs[doc], args.gc == "off")
                        samples.setdefault((measure, doc, side), []).append(t)
        finally:
            server.close()
        gc.unfreeze()

    def median(measure, doc, side, clock):
        return statistics.median(s[clock] for s in samples[(measure, doc, side)])

    def clock_name(name):
        return time.get_clock_info(name).implementation

    print("What is measured")
    print("  documents (generated by json_bench, compact / pretty bytes, objects with 2+ keys whose keys are "
          "not in byte order, runs per batch):")
    for d in names:
        objects, unsorted = order[d]
        print(f"    {d:<14} {len(raw[d]):>8} / {len(raw[d + '.pretty']):>8} bytes; keys unsorted in "
              f"{unsorted} of {objects} objects; {runs[d]} runs")
    print("  parse: bytes to a value and its release; the C++ value puts each object's members in key byte order "
          "(a sort), Python dicts keep the text's order; pretty text for " + ", ".join(PRETTY_DOCUMENTS))
    print("  write: value to compact UTF-8 bytes; C++ writes keys in byte order; each Python writer both in "
          "insertion order and with keys sorted (orjson OPT_SORT_KEYS, json sort_keys=True), the like-for-like row")
    collector = ("collector disabled (gc.disable()) around every timed batch" if args.gc == "off"
                 else "collector running during the timed calls (a parse pays for the collections its own objects "
                      "set off)")
    print(f"  Python collector: the bench's own data frozen (gc.freeze(), {frozen} objects) after setup; "
          f"{collector}; no parsed document outlives its run")
    print(f"  clocks: wall = C++ steady_clock, Python perf_counter ({clock_name('perf_counter')}); "
          f"cpu = C++ clock_gettime(CLOCK_PROCESS_CPUTIME_ID), Python process_time ({clock_name('process_time')})")
    print(f"  statistic: median over {args.rounds} interleaved rounds (side order alternating) of a batch's time "
          f"per run, on every side")
    print(f"  orjson {orjson.__version__}, Python {sys.version.split()[0]}; ratio = peer / this project "
          f"(above 1: this project is faster)")
    print()

    rows = []
    for measure, doc in measures:
        if measure == "write":
            variants = (("write, peers keep order", "orjson", "json"),
                        ("write, peers sort keys", "orjson sorted", "json sorted"))
        else:
            variants = ((measure.replace("_", " "), "orjson", "json"),)
        for label, orjson_side, json_side in variants:
            for clock_index, clock in ((0, "wall"), (1, "cpu")):
                mine = median(measure, doc, "pellrun", clock_index)
                row = [label, doc, clock, f"{mine * 1e3:.3f} ms"]
                for side in (orjson_side, json_side):
                    if (measure, doc, side) not in samples:
                        row += ["-", "-"]  # orjson cannot read the document
                        continue
                    theirs = median(measure, doc, side, clock_index)
                    row += [f"{theirs * 1e3:.3f} ms", f"{theirs / mine:.2f}x"]
                rows.append(row)
    header = ["measure", "document", "clock", "this project", "orjson", "ratio", "json", "ratio"]
    print_table(header, rows, checks)
    return 0


if __name__ == "__main__":
    sys.exit(main())
