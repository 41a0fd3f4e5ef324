#!/usr/bin/env python3
"""The `openai` Python SDK's synchronous client against the chat stand-in
that bench/chat_bench.cpp started: requests per second and client CPU per
request for create() on 1, 4 and 16 threads, and chunks per second for one
10,000-chunk stream. The SDK is installed into this script's own virtual
environment (build/bench-openai-venv) on first use; nothing else is touched.
"""
import argparse
import os
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
VENV = os.environ.get("PELLRUN_BENCH_VENV", os.path.join(HERE, "..", "build", "bench-openai-venv"))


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, required=True)
    ap.add_argument("--requests", type=int, default=2000)
    ap.add_argument("--chunks", type=int, default=10000)
    ap.add_argument("--ours", default="none")
    ap.add_argument("--ours-chunks-per-s", type=float, default=0.0)
    args = ap.parse_args()
    ensure_openai()
    import openai

    for var in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"):
        os.environ.pop(var, None)
    client = openai.OpenAI(base_url=f"http://127.0.0.1:{args.port}/api/v1/", api_key="sk-bench-token", max_retries=0)
    messages = [{"role": "user", "content": "What is six times seven?"}]

    def one():
        r = client.chat.completions.create(model="bench-model", messages=messages, temperature=0.2, max_tokens=64)
        assert r.choices[0].message.content

    results = {}
    for threads in (1, 4, 16):
        for _ in range(threads):
            one()
        per_thread = args.requests // threads
        rounds = 2
        wall = cpu = 0.0
        for _ in range(rounds):
            c0, t0 = time.process_time(), time.perf_counter()
            workers = [threading.Thread(target=lambda: [one() for _ in range(per_thread)]) for _ in range(threads)]
            for w in workers:
                w.start()
            for w in workers:
                w.join()
            wall += time.perf_counter() - t0
            cpu += time.process_time() - c0
        done = per_thread * threads * rounds
        results[threads] = (done / wall, cpu / done * 1e6)

    t0 = time.perf_counter()
    n = 0
    for chunk in client.chat.completions.create(model="bench-model", messages=messages, stream=True):
        if chunk.choices:
            n += 1
    stream_wall = time.perf_counter() - t0
    if n != args.chunks:
        print(f"warning: streamed {n} chunks, expected {args.chunks}")

    ours = {}
    if args.ours != "none":
        for part in args.ours.split(","):
            threads, rps, cpu_us = part.split(":")
            ours[int(threads)] = (float(rps), float(cpu_us))

    print(f"\nopenai SDK {openai.__version__} (sync client) vs pellrun client, same loopback server")
    print(f"{'threads':>7} {'sdk req/s':>10} {'sdk cpu us/req':>15} {'ours req/s':>11} {'ours cpu us/req':>16} {'cpu ratio':>10}")
    for threads, (rps, cpu_us) in sorted(results.items()):
        o = ours.get(threads)
        if o:
            print(f"{threads:>7} {rps:>10.0f} {cpu_us:>15.1f} {o[0]:>11.0f} {o[1]:>16.1f} {cpu_us / o[1]:>9.1f}x")
        else:
            print(f"{threads:>7} {rps:>10.0f} {cpu_us:>15.1f}")
    line = f"stream: sdk {n / stream_wall:,.0f} chunks/s"
    if args.ours_chunks_per_s:
        line += f", ours {args.ours_chunks_per_s:,.0f} chunks/s ({args.ours_chunks_per_s / (n / stream_wall):.1f}x)"
    print(line)


if __name__ == "__main__":
    main()
