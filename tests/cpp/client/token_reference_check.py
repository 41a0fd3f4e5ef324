"""Token counts of the built-in byte-pair encodings against the reference
tokenizer (the `tiktoken` package, a test-only dependency).

Run by ctest (client.token_counts_match_reference), which passes the tool that
prints our tokens in PELLRUN_TOKEN_COUNT_TOOL and the vocabulary folder in
PELLRUN_BPE_DIR. The reference is built by tiktoken's own registered
constructors; its file reader is replaced by one that serves the local
vocabulary files, and tiktoken still checks their SHA-256. Nothing is
downloaded.
"""

import os
import random
import subprocess
import tempfile
import unicodedata
from pathlib import Path

import pytest

import tiktoken  # test-only dependency, installed by scripts/bootstrap
import tiktoken.load

TOOL = os.environ.get("PELLRUN_TOKEN_COUNT_TOOL")
BPE_DIR = Path(os.environ.get("PELLRUN_BPE_DIR", Path(__file__).resolve().parents[3] / "src/client/data/bpe"))
ENCODINGS = ["cl100k_base", "o200k_base"]


def _serve_local(blobpath: str) -> bytes:
    name = blobpath.rsplit("/", 1)[-1]
    local = BPE_DIR / name
    if not local.is_file():
        raise RuntimeError(f"network access refused in tests: {blobpath}")
    return local.read_bytes()


@pytest.fixture(scope="module")
def reference(tmp_path_factory):
    cache = tmp_path_factory.mktemp("tiktoken_cache")
    saved_env = os.environ.get("TIKTOKEN_CACHE_DIR")
    saved_reader = tiktoken.load.read_file
    os.environ["TIKTOKEN_CACHE_DIR"] = str(cache)
    tiktoken.load.read_file = _serve_local
    try:
        yield {name: tiktoken.get_encoding(name) for name in ENCODINGS}
    finally:
        tiktoken.load.read_file = saved_reader
        if saved_env is None:
            os.environ.pop("TIKTOKEN_CACHE_DIR", None)
        else:
            os.environ["TIKTOKEN_CACHE_DIR"] = saved_env


# ---------------------------------------------------------------- generators

WORDS = (
    "the of and to in is was he for it with as his on be at by I this had not are but from or have an they which "
    "one you were her all she there would their we him been has when who will more no if out so said what up its "
    "about into than them can only other new some could time these two may then do first any my now such like our "
    "over man me even most made after also did many before must through back years where much your way well down "
    "should because each just those people Mr how too little state good very make world still own see men work "
    "long get here between both life being under never day same another know while last might us great old year "
    "off come since against go came right used take three don't it's I'm you're we've they'll she'd isn't "
    "DON'T IT'S We'LL They'Re"
).split()
SCRIPTS = {
    "latin": "àáâãäåæçèéêëìíîïñòóôõöøùúûüýÿœšžßĀāĒēĪīŌōŪū",
    "greek": "αβγδεζηθικλμνξοπρστυφχψωΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩάέήίόύώ",
    "cyrillic": "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
    "cjk": "的一是不了人我在有他这为之大来以个中上们到说国和地也子时道出而要于就下得可你年生自会那后能对着事其里所去行过家十用发天如然作方成者多日都三小军二无同么经法当起与好看学进种将还分此心前面又定见只主没公从",
    "kana": "あいうえおかきくけこさしすせそたちつてとなにぬねのアイウエオカキクケコサシスセソタチツテト",
    "hangul": "가나다라마바사아자차카타파하한국어문장입니다",
    "arabic": "ابتثجحخدذرزسشصضطظعغفقكلمنهوي",
    "hebrew": "אבגדהוזחטיכלמנסעפצקרשת",
    "devanagari": "अआइईउऊएऐओऔकखगघचछजझटठडढणतथदधनपफबभमयरलवशषसह्ािीुूेैोौं",
    "thai": "กขคงจฉชซญดตถทธนบปผพฟภมยรลวศษสหอฮะาิีึืุูเแโใไ",
}
EMOJI = ["😀", "🎉", "👍🏽", "👨‍👩‍👧‍👦", "🏳️‍🌈", "❤️", "🇫🇷", "🤖", "✨", "🧑🏿‍🚀", "🙂", "🔥", "⭐"]
SPACES = [" ", "  ", "\t", "\n", "\r\n", "\n\n", "\u00a0", "\u3000", "\u2009", "\u180e", "\u200b", "\u2028", "\x0b", "\x0c", "\x85"]
PUNCT = list(".,;:!?-—–'\"()[]{}<>/\\|@#$%^&*_+=~`…«»“”‘’")
SPECIALS = ["<|endoftext|>", "<|fim_prefix|>", "<|fim_middle|>", "<|fim_suffix|>", "<|endofprompt|>", "<|endoftext", "<|", "|>"]
CODE = [
    "def f(x):\n    return x * 2\n",
    "for (int i = 0; i < n; ++i) {\n\tsum += a[i];\n}\n",
    "    if err != nil {\n        return nil, err\n    }\n",
    "const x = await fetch(`${base}/api/v1?q=${encodeURIComponent(q)}`);\n",
    "#include <vector>\nstd::vector<int> v{1, 2, 3};\n",
    "SELECT id, name FROM users WHERE age >= 18 ORDER BY name;\n",
    "<div class=\"row\"><span>{{ item.title }}</span></div>\n",
    "    // TODO: handle the edge case\n\n\n",
    "x=1;y=2;z=x+y;print(z)\r\n",
]


def assigned_random_char(rng):
    # Characters assigned in the Unicode version this interpreter knows;
    # letters, marks, numbers, symbols and punctuation from every plane in use.
    while True:
        cp = rng.choice([rng.randint(0x80, 0x2FFF), rng.randint(0x3000, 0xD7FF), rng.randint(0xE000, 0xFFFD),
                         rng.randint(0x10000, 0x1FAFF), rng.randint(0x20000, 0x2A6DF)])
        ch = chr(cp)
        if unicodedata.category(ch) not in ("Cn", "Cs", "Co"):
            return ch


def word(rng):
    kind = rng.random()
    if kind < 0.55:
        w = rng.choice(WORDS)
    elif kind < 0.8:
        alphabet = SCRIPTS[rng.choice(list(SCRIPTS))]
        w = "".join(rng.choice(alphabet) for _ in range(rng.randint(1, 8)))
    elif kind < 0.88:
        w = str(rng.randint(0, 10 ** rng.randint(1, 12)))
    elif kind < 0.93:
        w = rng.choice(EMOJI)
    else:
        w = "".join(assigned_random_char(rng) for _ in range(rng.randint(1, 4)))
    r = rng.random()
    if r < 0.1:
        w = w.upper()
    elif r < 0.2:
        w = w.capitalize()
    return w


def text_of(rng, kind):
    if kind == "ascii":
        return " ".join(rng.choice(WORDS) for _ in range(rng.randint(0, 60))) + rng.choice(["", ".", "!\n", "?\n\n"])
    if kind == "mixed":
        parts = []
        for _ in range(rng.randint(1, 40)):
            parts.append(word(rng))
            parts.append(rng.choice(SPACES) if rng.random() < 0.3 else (rng.choice(PUNCT) if rng.random() < 0.2 else " "))
        return "".join(parts)
    if kind == "code":
        return "".join(rng.choice(CODE) for _ in range(rng.randint(1, 6)))
    if kind == "runs":
        unit = rng.choice([" ", "\n", "\t", "0", "9", "1234567890", " \n", "\r\n", "a", "Ab", "!", "'s", "\u00a0"])
        return rng.choice(["", "x", "word "]) + unit * rng.randint(1, 3000) + rng.choice(["", "x", " end", "\n"])
    if kind == "long_word":
        alphabet = rng.choice(list(SCRIPTS.values()) + ["abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "aB"])
        return "".join(rng.choice(alphabet) for _ in range(rng.randint(300, 5000)))
    if kind == "long_piece":
        # Longer than one merge window (32 KiB): merged window by window.
        length = rng.randint(40_000, 250_000)
        style = rng.choice(["random", "runs", "pattern"])
        alphabet = rng.choice(list(SCRIPTS.values()) + ["abcdefghijklmnopqrstuvwxyz", "aB", "a", "!=-*#_.", "etaoin"])
        if style == "random":
            body = "".join(rng.choice(alphabet) for _ in range(length // 2))
        elif style == "runs":
            body = "".join(rng.choice(alphabet) * rng.randint(1, 40) for _ in range(length // 40))
        else:
            unit = "".join(rng.choice(alphabet) for _ in range(rng.randint(1, 7)))
            body = unit * (length // (2 * len(unit)))
        return rng.choice(["", "x", " ", "'"]) + body + rng.choice(["", " end", "\n", "9"])
    if kind == "special":
        parts = []
        for _ in range(rng.randint(1, 12)):
            parts.append(rng.choice([word(rng), rng.choice(SPECIALS), rng.choice(SPACES), " " + rng.choice(SPECIALS)]))
        return "".join(parts)
    if kind == "noise":
        alphabet = SPACES + PUNCT + ["'", "S", "s", "LL", "ſ", "\u212a", "k", "1", "a", "é", "\u0301", "😀"] + list(SPECIALS[0])
        return "".join(rng.choice(alphabet) for _ in range(rng.randint(0, 40)))
    raise AssertionError(kind)


KINDS = {"ascii": 500, "mixed": 1200, "code": 200, "runs": 200, "long_word": 60, "long_piece": 24, "special": 500,
         "noise": 1500}


def generated_texts():
    rng = random.Random(20261213)
    texts = ["", " ", "\n", "hello", "<|endoftext|>", "a<|endoftext|>b", "  \n  ", "x\n  ", "'S 'll 'LL ſ"]
    for kind, n in KINDS.items():
        texts.extend(text_of(rng, kind) for _ in range(n))
    return texts


# ---------------------------------------------------------------- comparison

def ill_formed_texts():
    # Byte strings that are mostly not UTF-8: truncated, overlong, surrogate
    # and out-of-range sequences, stray bytes, mixed with text and specials.
    rng = random.Random(20261214)
    parts = [b"\xff", b"\x80", b"\xc3", b"\xc3\xa9", b"\xe6\x9d", b"\xe6\x9d\xb1", b"\xf0\x9f\x98",
             b"\xf0\x9f\x98\x80", b"\xed\xa0\x80", b"\xc0\xaf", b"\xe0\x80\x80", b"\xf4\x90\x80\x80",
             b"\xef\xbf\xbd", b" ", b"a", b"A", b"'s", b"\n", b"1", b"!", b"<|endoftext|>", b"<|"]
    texts = [b"".join(rng.choice(parts) for _ in range(rng.randint(0, 60))) for _ in range(1500)]
    texts += [bytes(rng.randrange(256) for _ in range(rng.randint(0, 300))) for _ in range(200)]
    return texts


def run_tool(encoding, mode, texts, tmp_path):
    path = tmp_path / f"{encoding}-{mode}.bin"
    with open(path, "wb") as f:
        for t in texts:
            data = t if isinstance(t, bytes) else t.encode("utf-8")
            f.write(f"{len(data)}\n".encode())
            f.write(data)
    proc = subprocess.run([TOOL, encoding, mode, str(path)], capture_output=True, timeout=300)
    assert proc.returncode == 0, proc.stderr.decode(errors="replace")
    lines = proc.stdout.decode().split("\n")[: len(texts)]
    assert len(lines) == len(texts)
    out = []
    for line in lines:
        fields = [int(x) for x in line.split()]
        out.append((fields[0], fields[1:]))
    return out


needs_tool = pytest.mark.skipif(not TOOL, reason="run through ctest, which builds the tool")


@needs_tool
@pytest.mark.parametrize("encoding", ENCODINGS)
@pytest.mark.parametrize("mode", ["special", "ordinary"])
def test_tokens_match_reference(reference, encoding, mode, tmp_path):
    texts = generated_texts()
    ours = run_tool(encoding, mode, texts, tmp_path)
    enc = reference[encoding]
    mismatches = []
    for text, (count, tokens) in zip(texts, ours):
        expected = enc.encode(text, allowed_special="all") if mode == "special" else enc.encode_ordinary(text)
        if count != len(expected) or tokens != expected:
            mismatches.append((text[:80], count, len(expected)))
    assert not mismatches, f"{len(mismatches)} of {len(texts)} texts differ, e.g. {mismatches[:5]}"


@needs_tool
@pytest.mark.parametrize("encoding", ENCODINGS)
def test_ill_formed_utf8_reads_as_replacement_characters(reference, encoding, tmp_path):
    # Each ill-formed part counts as one U+FFFD, as Python's "replace" decoding
    # reads it (the maximal-subpart rule).
    texts = ill_formed_texts()
    ours = run_tool(encoding, "special", texts, tmp_path)
    enc = reference[encoding]
    mismatches = []
    for data, (count, tokens) in zip(texts, ours):
        expected = enc.encode(data.decode("utf-8", "replace"), allowed_special="all")
        if count != len(expected) or tokens != expected:
            mismatches.append((data[:40], count, len(expected)))
    assert not mismatches, f"{len(mismatches)} of {len(texts)} texts differ, e.g. {mismatches[:5]}"
