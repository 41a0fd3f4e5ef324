#!/usr/bin/env python3
"""Compares the JSON layer with Python's json module on the same 1 MB document.

The C++ benchmark binary (json_bench, built with -DPELLRUN_BUILD_BENCH=ON)
generates the document deterministically and dumps it; this script times
json.loads and json.dumps on those bytes, runs the C++ benchmarks, and prints
the ratios (Python time / C++ time; above 1 means the C++ side is faster).

Usage: json_vs_python.py PATH/TO/json_bench
"""
import json
import os
import subprocess
import sys
import tempfile
import timeit


def best_seconds(fn, repeat=7, number=5):
    return min(timeit.repeat(fn, repeat=repeat, number=number)) / number


def cxx_times(binary):
    out = subprocess.run(
        [binary, "--benchmark_format=json", "--benchmark_repetitions=5",
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "min" and b.get("aggregate_name") != "median":
            continue
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
            times[b["run_name"]] = b["real_time"] * scale
    return times


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "document.json")
        subprocess.run([binary, "--dump_document=" + path], check=True)
        with open(path, "rb") as f:
            raw = f.read()
    text = raw.decode("utf-8")
    value = json.loads(text)

    py_parse = best_seconds(lambda: json.loads(text))
    py_write = best_seconds(lambda: json.dumps(value, separators=(",", ":"), ensure_ascii=False))
    cxx = cxx_times(binary)

    print(f"document: {len(raw)} bytes")
    rows = [("parse", py_parse, cxx["BM_Parse"]),
            ("compact write", py_write, cxx["BM_WriteCompact"]),
            ("parse + write", py_parse + py_write, cxx["BM_ParseAndWrite"])]
    for name, py, cc in rows:
        print(f"{name:14s} python {py * 1e3:8.2f} ms   c++ {cc * 1e3:8.2f} ms   ratio {py / cc:5.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
