#!/usr/bin/env python3
"""Token counting beside the reference tokenizer (the `tiktoken` package), both
called from Python on the same texts, in one run:

    PYTHONPATH=BUILD_DIR/python python3 bench/tokens_compare.py

This project's side is `TokenEstimator.tiktoken(model).estimate(text)`, which
counts tokens with every special token allowed. The reference does the same
work with special tokens allowed too, two ways: `encode(text,
allowed_special="all")`, its usual call, which returns a Python list of ids,
and its `encode_to_tiktoken_buffer`, which returns the ids in one buffer (the
encoding without a Python object per token, like for like with a count). The
table shows both; the difference is the reference's cost of its list.

Measured: 1 MiB of English prose (the licence texts under
/usr/share/common-licenses), Python source (the standard library) and
generated mixed-script text, on one thread, for both encodings; and the same
mixed text cut into 1 KiB texts, and English prose cut into 64-byte texts,
counted by 1, 4 and 16 threads. The sides take turns, round after round
(the order alternating), each round timed with the same two clocks: wall
time, and CPU time (of the thread for one thread, of the process for
several). The table shows medians of the rounds. Every count is checked
against the reference's number of ids. tiktoken reads the vocabularies from
src/client/data/bpe; nothing is downloaded.
"""

import argparse
import glob
import os
import random
import statistics
import sysconfig
import tempfile
import threading
import time
from pathlib import Path

import tiktoken
import tiktoken.load

import pellrun

ROOT = Path(__file__).resolve().parents[1]
BPE_DIR = ROOT / "src/client/data/bpe"
SIZE = 1 << 20
MODELS = {"cl100k": ("gpt-4", "cl100k_base"), "o200k": ("gpt-4o", "o200k_base")}


def cut(text, size=SIZE):
    data = text.encode("utf-8")
    while len(data) < size:
        data += data
    return data[:size].decode("utf-8", errors="ignore")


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


def pieces_of(text, size):
    """Consecutive texts of about `size` bytes (cut at character boundaries)."""
    data = text.encode("utf-8")
    out = []
    i = 0
    while i < len(data):
        j = min(i + size, len(data))
        while j < len(data) and (data[j] & 0xC0) == 0x80:
            j += 1
        out.append(data[i:j].decode("utf-8"))
        i = j
    return out


def reference_encodings():
    os.environ["TIKTOKEN_CACHE_DIR"] = tempfile.mkdtemp()
    tiktoken.load.read_file = lambda blobpath: (BPE_DIR / blobpath.rsplit("/", 1)[-1]).read_bytes()
    return {short: tiktoken.get_encoding(name) for short, (_, name) in MODELS.items()}


class Sides:
    """The three ways of counting one text, each returning its count."""

    def __init__(self, short, enc):
        self.ours = pellrun.TokenEstimator.tiktoken(MODELS[short][0]).estimate
        special = enc.special_tokens_set
        core = enc._core_bpe

        def buffer_count(text):
            return memoryview(core.encode_to_tiktoken_buffer(text, special)).nbytes // 4

        def list_count(text):
            return len(enc.encode(text, allowed_special="all"))

        self.all = {"ours": self.ours, "buffer": buffer_count, "list": list_count}


def timed(fn, texts, threads):
    """Counts every text on `threads` threads; (wall s, CPU s, counts)."""
    counts = [0] * len(texts)
    shares = [range(i, len(texts), threads) for i in range(threads)]

    def work(share):
        for i in share:
            counts[i] = fn(texts[i])

    if threads == 1:
        cpu0, wall0 = time.thread_time(), time.perf_counter()
        work(shares[0])
        return time.perf_counter() - wall0, time.thread_time() - cpu0, counts
    workers = [threading.Thread(target=work, args=(s,)) for s in shares]
    cpu0, wall0 = time.process_time(), time.perf_counter()
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    return time.perf_counter() - wall0, time.process_time() - cpu0, counts


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=5)
    args = ap.parse_args()

    corpora = {"prose": prose(), "code": code(), "mixed": mixed()}
    refs = reference_encodings()
    sides = {short: Sides(short, enc) for short, enc in refs.items()}
    cases = []  # (measure, short, texts, threads)
    for short in MODELS:
        for kind, text in corpora.items():
            cases.append((f"{short} {kind} 1 MiB, 1 thread", short, [text], 1))
    for threads in (1, 4, 16):
        cases.append((f"o200k mixed 1 KiB texts, {threads:>2} thr", "o200k", pieces_of(corpora["mixed"], 1024), threads))
    for threads in (1, 4):
        cases.append((f"o200k prose 64 B texts, {threads:>2} thr", "o200k", pieces_of(corpora["prose"][: SIZE // 4], 64),
                      threads))

    samples = {}  # (measure, side) -> [(wall, cpu)]
    problems = []
    for case in cases:  # warm-up: vocabularies, UTF-8 forms of the texts
        for fn in sides[case[1]].all.values():
            timed(fn, case[2][:64], 1)
    for r in range(args.rounds):
        for measure, short, texts, threads in cases:
            names = ["ours", "buffer", "list"]
            if r % 2:
                names.reverse()
            results = {}
            for name in names:
                wall, cpu, counts = timed(sides[short].all[name], texts, threads)
                samples.setdefault((measure, name), []).append((wall, cpu))
                results[name] = counts
            if not (results["ours"] == results["buffer"] == results["list"]):
                problems.append(f"{measure}: the counts differ")

    def med(measure, name, index):
        return statistics.median(s[index] for s in samples[(measure, name)]) * 1e3

    rows = []
    for measure, short, texts, threads in cases:
        for index, clock in ((0, "wall"), (1, "CPU")):
            ours = med(measure, "ours", index)
            rows.append((f"{measure}, {clock:>4} ms: vs ids in a buffer", ours, med(measure, "buffer", index)))
            rows.append((f"{measure}, {clock:>4} ms: vs list of ids", ours, med(measure, "list", index)))
    print(f"\ntoken counts vs tiktoken {tiktoken.__version__}: median of {args.rounds} interleaved rounds; "
          "ratio = peer / this project (above 1: this project is faster)")
    width = max(len(r[0]) for r in rows)
    print(f"{'measure':<{width}}  {'this project':>12}  {'peer':>9}  {'ratio':>6}")
    for measure, ours, peer in rows:
        print(f"{measure:<{width}}  {ours:>12.2f}  {peer:>9.2f}  {peer / ours:>5.2f}x")
    if problems:
        print("\nNOT THE SAME WORK:")
        for p in problems:
            print("  " + p)
        raise SystemExit(1)
    print("same work: every count equals the reference's number of ids")


if __name__ == "__main__":
    main()
