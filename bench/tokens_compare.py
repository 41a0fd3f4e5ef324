#!/usr/bin/env python3
"""Encode throughput of the built-in byte-pair encodings beside the reference
tokenizer (tiktoken's encode_ordinary), on the same 1 MB texts, in one run.

    python3 bench/tokens_compare.py BUILD_DIR/bench/tokens_bench

Writes three corpora to a temporary folder (English prose from the licence
texts under /usr/share/common-licenses, Python source from the interpreter's
standard library, generated mixed-script text), times tiktoken on them (one
thread, best of several runs), runs tokens_bench on the same files and prints
tokens per second for both, the ratio, and whether the token counts agree.
tiktoken reads the vocabularies from src/client/data/bpe; nothing is
downloaded.
"""

import glob
import json
import os
import random
import subprocess
import sys
import sysconfig
import tempfile
import time
from pathlib import Path

import tiktoken
import tiktoken.load

ROOT = Path(__file__).resolve().parents[1]
BPE_DIR = ROOT / "src/client/data/bpe"
SIZE = 1 << 20


def cut(text):
    data = text.encode("utf-8")
    while len(data) < SIZE:
        data += data
    return data[:SIZE].decode("utf-8", errors="ignore")


def prose():
    files = sorted(f for f in glob.glob("/usr/share/common-licenses/*") if os.path.isfile(f))
    return cut("".join(Path(f).read_text(errors="replace") for f in files))


def code():
    out = ""
    for f in sorted(glob.glob(sysconfig.get_paths()["stdlib"] + "/*.py")):
        out += Path(f).read_text(errors="replace")
        if len(out) > SIZE:
            break
    return cut(out)


def mixed():
    rng = random.Random(5)
    scripts = [
        "abcdefghijklmnopqrstuvwxyz", "àáâãäåæçèéêëìíîïñòóôõöøùúûüýÿ",
        "абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "αβγδεζηθικλμνξοπρστυφχψω",
        "的一是不了人我在有他这为之大来以个中上们到说国和地也子时道出而要于就下得可你年生自会那后能",
        "あいうえおかきくけこさしすせそたちつてとなにぬねの", "가나다라마바사아자차카타파하한국어문장",
        "ابتثجحخدذرزسشصضطظعغفقكلمنهوي", "अआइईउऊएऐओऔकखगघचछजझटठडढणतथदधनपफबभमयरलवशषसह्ािीुूेैोौं",
    ]
    emoji = ["😀", "🎉", "👍🏽", "👨‍👩‍👧", "❤️", "🇯🇵", "🤖"]
    parts = []
    size = 0
    while size < SIZE:
        if rng.random() < 0.08:
            w = rng.choice(emoji)
        else:
            alphabet = rng.choice(scripts)
            w = "".join(rng.choice(alphabet) for _ in range(rng.randint(2, 9)))
        w += rng.choice([" ", " ", " ", ", ", ". ", "\n"])
        parts.append(w)
        size += len(w.encode())
    return cut("".join(parts))


def reference_encodings():
    os.environ["TIKTOKEN_CACHE_DIR"] = tempfile.mkdtemp()
    tiktoken.load.read_file = lambda blobpath: (BPE_DIR / blobpath.rsplit("/", 1)[-1]).read_bytes()
    return {name: tiktoken.get_encoding(name) for name in ("cl100k_base", "o200k_base")}


def time_reference(enc, text, repeats=5):
    best = float("inf")
    tokens = 0
    for _ in range(repeats):
        start = time.perf_counter()
        tokens = len(enc.encode_ordinary(text))
        best = min(best, time.perf_counter() - start)
    return tokens, tokens / best


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    bench = sys.argv[1]
    folder = Path(tempfile.mkdtemp(prefix="tokens_bench_"))
    corpora = {"prose": prose(), "code": code(), "mixed": mixed()}
    for kind, text in corpora.items():
        (folder / f"{kind}.txt").write_text(text, encoding="utf-8")

    ref = reference_encodings()
    reference = {}
    for short, name in (("cl100k", "cl100k_base"), ("o200k", "o200k_base")):
        for kind, text in corpora.items():
            reference[f"{short}_{kind}"] = time_reference(ref[name], text)

    env = dict(os.environ, PELLRUN_TOKENS_BENCH_DIR=str(folder))
    out = subprocess.run([bench, "--benchmark_filter=BM_Encode|BM_PrepareEncoding|BM_MakeEstimator|BM_LongWord",
                          "--benchmark_format=json", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"],
                         env=env, capture_output=True, text=True, check=True).stdout
    results = json.loads(out)["benchmarks"]

    print(f"{'text':<14}{'tokens':>9}{'ours Mtok/s':>13}{'tiktoken Mtok/s':>17}{'ratio':>8}  counts")
    for r in results:
        if not r["name"].startswith("BM_Encode/") or r.get("aggregate_name") != "median":
            continue
        key = r["name"].split("/")[1].split("_median")[0]
        ours_tokens = int(r["tokens"])
        ours_rate = r["tokens_per_second"]
        ref_tokens, ref_rate = reference[key]
        same = "same" if ours_tokens == ref_tokens else f"DIFFER ({ref_tokens})"
        print(f"{key:<14}{ours_tokens:>9}{ours_rate / 1e6:>13.2f}{ref_rate / 1e6:>17.2f}{ours_rate / ref_rate:>8.2f}  {same}")
    for r in results:
        if r.get("aggregate_name") == "median" and not r["name"].startswith("BM_Encode/"):
            print(f"{r['name']:<40}{r['real_time']:>12.4g} {r['time_unit']}")


if __name__ == "__main__":
    main()
