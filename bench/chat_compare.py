#!/usr/bin/env python3
"""The chat client against the `openai` Python SDK's synchronous client, on
one loopback stand-in service, in one run:

    python3 bench/chat_compare.py --bench BUILD_DIR/bench/chat_bench

Three sides run as separate worker processes and take turns, round after
round, so that each sees the same machine: this project's client called from
C++ (chat_bench --worker), the Python `Client` (imported from
BUILD_DIR/python), and the SDK. Each round every side makes the same number
of blocking create calls on 1, 4 and 16 threads, and reads one streamed
reply of 10,000 chunks. A worker times itself with the same two clocks: wall
time, and CPU time of its whole process (every thread, user and system). The
stand-in runs in a process of its own, so its CPU is nobody's. The table
shows the median of the rounds.

Same work is checked: every create reply's text must be the stand-in's
answer, every stream must have all its chunks, and the streamed texts of the
three sides must be equal (SHA-256). Both Python sides build their request
from the same Python values on every call (the SDK takes keyword arguments;
the Python Client a ChatRequestRef built per call).

The SDK is installed into this script's own virtual environment
(build/bench-openai-venv, or PELLRUN_BENCH_VENV) on first use; the script then
runs itself again inside it. Nothing else is touched.
"""
import argparse
import hashlib
import json
import os
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
VENV = os.environ.get("PELLRUN_BENCH_VENV", os.path.join(HERE, "..", "build", "bench-openai-venv"))
ANSWER = "The answer is 42."
PROMPT = "What is six times seven?"
THREADS = (1, 4, 16)
STREAM_CHUNKS = 10_000
PROXY_VARIABLES = ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY")


def ensure_openai():
    """Re-runs this script inside a virtual environment that has openai."""
    try:
        import openai  # noqa: F401
        return
    except ImportError:
        pass
    python = os.path.join(VENV, "bin", "python")
    if os.environ.get("PELLRUN_BENCH_IN_VENV") == "1":
        sys.exit("openai could not be imported inside the bench virtual environment")
    if not os.path.exists(python):
        subprocess.check_call([sys.executable, "-m", "venv", VENV])
    subprocess.check_call([python, "-m", "pip", "install", "-q", "--disable-pip-version-check", "openai"])
    env = dict(os.environ, PELLRUN_BENCH_IN_VENV="1")
    os.execve(python, [python, os.path.abspath(__file__)] + sys.argv[1:], env)


# --- the Python workers ------------------------------------------------------------------

def pellrun_side(port):
    os.environ["PELLRUN_CHAT_BASE_URL"] = f"http://127.0.0.1:{port}/api/v1/"
    import pellrun

    client = pellrun.Client("sk-bench-token")

    def request():
        req = pellrun.ChatRequest("bench-model")
        req.message(pellrun.Message.user(PROMPT))
        req.temperature(0.2)
        req.max_tokens(64)
        return req.build()

    def create():
        return client.create(request())

    def stream():
        text = client.stream_sync(request(), lambda whole: None)
        # stream_sync hands over the whole text, not the chunks: the count
        # is that of the deltas in it ("tok <i> " each).
        return text.count("tok "), text

    return create, stream


def sdk_side(port):
    import openai

    client = openai.OpenAI(base_url=f"http://127.0.0.1:{port}/api/v1/", api_key="sk-bench-token", max_retries=0)
    messages = [{"role": "user", "content": PROMPT}]

    def create():
        reply = client.chat.completions.create(model="bench-model", messages=messages, temperature=0.2,
                                               max_tokens=64)
        return reply.choices[0].message.content

    def stream():
        n = 0
        parts = []
        for chunk in client.chat.completions.create(model="bench-model", messages=messages, temperature=0.2,
                                                    max_tokens=64, stream=True):
            if chunk.choices:
                n += 1
                content = chunk.choices[0].delta.content
                if content:
                    parts.append(content)
        return n, "".join(parts)

    return create, stream


def worker(kind, port):
    """Answers 'create THREADS CALLS' and 'stream' lines with one JSON line each."""
    create, stream = (pellrun_side if kind == "pellrun" else sdk_side)(port)
    for line in sys.stdin:
        words = line.split()
        if words[:1] == ["create"]:
            threads, calls = int(words[1]), int(words[2])
            per_thread = calls // threads
            same = [0] * threads

            def run(slot):
                for _ in range(per_thread):
                    if create() == ANSWER:
                        same[slot] += 1

            cpu0, wall0 = time.process_time(), time.perf_counter()
            workers = [threading.Thread(target=run, args=(i,)) for i in range(threads)]
            for w in workers:
                w.start()
            for w in workers:
                w.join()
            wall, cpu = time.perf_counter() - wall0, time.process_time() - cpu0
            out = {"wall": wall, "cpu": cpu, "calls": per_thread * threads, "same": sum(same)}
        elif words[:1] == ["stream"]:
            cpu0, wall0 = time.process_time(), time.perf_counter()
            chunks, text = stream()
            wall, cpu = time.perf_counter() - wall0, time.process_time() - cpu0
            out = {"wall": wall, "cpu": cpu, "chunks": chunks, "sha256": hashlib.sha256(text.encode()).hexdigest()}
        else:
            out = {"error": "unknown command"}
        print(json.dumps(out), flush=True)


# --- the driver ---------------------------------------------------------------------------

class Side:
    def __init__(self, name, argv, env):
        self.name = name
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)

    def ask(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            sys.exit(f"{self.name}: the worker ended")
        return json.loads(line)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def fmt(value):
    return f"{value:,.1f}" if value < 1000 else f"{value:,.0f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bench", help="the chat_bench binary (server and C++ worker)")
    ap.add_argument("--module-dir", help="where `import pellrun` finds the module (default BUILD_DIR/python)")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--calls", type=int, default=2000, help="create calls per side, thread count and round")
    ap.add_argument("--worker", choices=("pellrun", "sdk"))
    ap.add_argument("--port", type=int)
    args = ap.parse_args()
    for var in PROXY_VARIABLES:
        os.environ.pop(var, None)
    if args.worker:
        if args.worker == "sdk":
            ensure_openai()
        return worker(args.worker, args.port)
    if not args.bench:
        sys.exit("--bench BUILD_DIR/bench/chat_bench is required")
    ensure_openai()
    import openai

    bench = os.path.abspath(args.bench)
    module_dir = args.module_dir or os.path.join(os.path.dirname(os.path.dirname(bench)), "python")
    server = subprocess.Popen([bench, "--serve"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    port = int(server.stdout.readline())
    env = dict(os.environ)
    env["PYTHONPATH"] = module_dir + os.pathsep + env.get("PYTHONPATH", "")
    me = [sys.executable, os.path.abspath(__file__), "--port", str(port), "--worker"]
    sides = [Side("C++ client", [bench, "--worker", str(port)], env),
             Side("Python Client", me + ["pellrun"], env),
             Side("openai SDK", me + ["sdk"], env)]
    problems = []
    create = {(s.name, t): [] for s in sides for t in THREADS}
    stream = {s.name: [] for s in sides}
    try:
        for s in sides:  # warm up: a connection per thread, the first stream
            for t in THREADS:
                s.ask(f"create {t} {t}")
            s.ask("stream")
        for r in range(args.rounds):
            order = sides[r % 3:] + sides[:r % 3]
            for t in THREADS:
                for s in order:
                    out = s.ask(f"create {t} {args.calls}")
                    if out["same"] != out["calls"] or out["calls"] != args.calls // t * t:
                        problems.append(f"{s.name}, {t} threads: {out['same']} of {out['calls']} replies as expected")
                    create[(s.name, t)].append((out["wall"] / out["calls"] * 1e6, out["cpu"] / out["calls"] * 1e6))
            digests = set()
            for s in order:
                out = s.ask("stream")
                if out["chunks"] != STREAM_CHUNKS:
                    problems.append(f"{s.name}: streamed {out['chunks']} chunks, expected {STREAM_CHUNKS}")
                digests.add(out["sha256"])
                stream[s.name].append((out["wall"] * 1e3, out["cpu"] * 1e3))
            if len(digests) != 1:
                problems.append(f"round {r + 1}: the streamed texts differ between the sides")
    finally:
        for s in sides:
            s.close()
        server.stdin.close()
        server.wait()

    def median(samples, index):
        return statistics.median(x[index] for x in samples)

    rows = []
    for t in THREADS:
        for index, clock in ((0, "wall"), (1, "CPU")):
            py = median(create[("Python Client", t)], index)
            cpp = median(create[("C++ client", t)], index)
            sdk = median(create[("openai SDK", t)], index)
            rows.append((f"create, {t:>2} thr, {clock:>4} us/call: Python Client | SDK", py, sdk))
            rows.append((f"create, {t:>2} thr, {clock:>4} us/call: C++ client    | SDK", cpp, sdk))
            rows.append((f"create, {t:>2} thr, {clock:>4} us/call: Python Client | C++", py, cpp))
    for index, clock in ((0, "wall"), (1, "CPU")):
        py, cpp, sdk = (median(stream[n], index) for n in ("Python Client", "C++ client", "openai SDK"))
        rows.append((f"stream 10k chunks, {clock:>4} ms: Python Client | SDK", py, sdk))
        rows.append((f"stream 10k chunks, {clock:>4} ms: C++ client    | SDK", cpp, sdk))

    print(f"\nchat client vs openai SDK {openai.__version__} (sync client): median of {args.rounds} interleaved "
          f"rounds, {args.calls} calls per side and thread count; ratio = peer / this project (above 1: this "
          f"project costs less)")
    width = max(len(r[0]) for r in rows)
    print(f"{'measure':<{width}}  {'this project':>12}  {'peer':>10}  {'ratio':>7}")
    for measure, ours, peer in rows:
        print(f"{measure:<{width}}  {fmt(ours):>12}  {fmt(peer):>10}  {peer / ours:>6.2f}x")
    if problems:
        print("\nNOT THE SAME WORK:")
        for p in problems:
            print("  " + p)
        sys.exit(1)
    print("same work: every reply as expected, every stream complete, streamed texts equal on all sides")


if __name__ == "__main__":
    main()
