"""Answers given as JSON integers past 64 bits are judged on the integers
written, not on the doubles they round to: whole solves whose scripted model
answers with such an integer verify the right one and refuse a wrong one
that rounds to the same double, as they do for the same digits in a string.
A number the model writes with a fraction or an exponent keeps its JSON
type: it is delivered as the float it reads as, and judged as that float.
Where the float writes back as the number written (1e30, 9007199254740992.0),
that is its literal; where it does not (9007199254740993.0 is delivered as
9007199254740992.0), it is a double like any other. A double that a trusted
tool returns comes without a literal: from 2^53 in magnitude it stands for
every integer that rounds to it, so a check decides on it only where all of
them agree, and otherwise the model verifier does; it verifies nothing by
itself. Integers within 64 bits are exact.

Run as a script for the counts of a generated corpus (the arithmetic,
percent, slope and system checks with values past 2^64 and below -2^63, and
with values from 2^53 up to 2^63 in magnitude; right and near-wrong answers
as JSON integers, some in lists, repeated or written as doubles):
    python3 test_wide_integers.py [problems per family]"""

import json
import random
import re
import sys
from fractions import Fraction

import pytest

import pellrun
from solve_fixtures import REASON_PREFIX, ScriptedClient, is_verifier_prompt, materializer_module, tool_plan
from test_bounded_decisions import outcome
from test_generated_checks import RepairingClient
from tool_fixtures import AddTools, contract


class Literal:
    """A JSON number written as `text` in the reason reply, as a model may
    write digits that no double holds ("9007199254740993.0")."""

    def __init__(self, text):
        self.text = text

    def __repr__(self):
        return self.text


class LiteralClient(RepairingClient):
    """A RepairingClient whose reason reply writes each Literal of its
    candidate as its text."""

    def chat(self, messages, temperature, max_tokens):
        prompt = messages[0]["content"]
        if not prompt.startswith(REASON_PREFIX):
            return super().chat(messages, temperature, max_tokens)
        with self.lock:
            self.prompts.append(prompt)
        reply = {"candidate": self.candidate, "reasoning_summary": "multiplication before addition"}
        text = json.dumps(reply, default=lambda literal: "\0" + literal.text)
        return re.sub(r'"\\u0000([^"]*)"', r"\1", text)


SQUARE_ROOT = "What is 100^0.5 * 10^29 + 866?"
SYSTEM = (
    "Solve the system of equations $\\left\\{\\begin{array}{l} x+y=%d \\\\ x-y=%d \\end{array}\\right.$ "
    "Give x = [ANS] and y = [ANS]."
)


def judged(problem, candidate):
    """"accept", "refuse" or "declined" (the model verifier was asked; it
    votes pass)."""
    client = LiteralClient(verdict="pass")
    return outcome(pellrun.CanonicalSolver(client), client, problem, candidate)


# (problem, candidate, outcome): integers at and past the edges of both
# 64-bit ranges, in both directions. First, two problems whose right answer
# and a wrong one round to the same double (2^70 and 2^70 + 1; 10^30 + 866
# and 10^30 + 865).
TABLE = [
    ("What is 2^70?", 2**70 + 1, "refuse"),
    ("What is 2^70?", 2**70, "accept"),
    (SQUARE_ROOT, 10**30 + 866, "accept"),
    (SQUARE_ROOT, str(10**30 + 866), "accept"),
    (SQUARE_ROOT, 10**30 + 865, "refuse"),
    (SQUARE_ROOT, 10**30, "refuse"),
    ("What is 2^64 - 1?", 2**64 - 1, "accept"),
    ("What is 2^64 - 1?", 2**64, "refuse"),
    ("What is 2^64?", 2**64, "accept"),
    ("What is 2^64?", 2**64 - 1, "refuse"),
    ("What is 2^64?", 2**64 + 1, "refuse"),
    ("What is 2^64 + 1?", 2**64 + 1, "accept"),
    ("What is 2^64 + 1?", 2**64, "refuse"),
    ("What is 0 - 2^63?", -(2**63), "accept"),
    ("What is 0 - 2^63?", -(2**63) - 1, "refuse"),
    ("What is 0 - 2^63 - 1?", -(2**63) - 1, "accept"),
    ("What is 0 - 2^63 - 1?", -(2**63), "refuse"),
    ("What is 0 - 10^30 - 866?", -(10**30) - 866, "accept"),
    ("What is 0 - 10^30 - 866?", -(10**30) - 867, "refuse"),
    # In a list, and the same answer given twice: the integer written decides.
    ("What is 2^70?", [2**70 + 1], "refuse"),
    ("What is 2^70?", [2**70, str(2**70)], "accept"),
    ("What is 2^70?", [2**70 + 1, str(2**70)], "refuse"),
    ("What is 2^70?", [str(2**70), 2**70 + 1], "refuse"),
    # Written with an exponent or a fraction: the number written decides, not
    # its double (the reply holds 1e+30, which is 10^30, and
    # 1.1805916207174113e+21, which is 3,424 short of 2^70).
    ("What is 10^30?", 1e30, "accept"),
    (SQUARE_ROOT, 1e30, "refuse"),
    ("What is 2^70?", float(2**70), "refuse"),
    ("What is 0 - 10^30?", -1e30, "accept"),
]


@pytest.mark.parametrize("problem, candidate, expected", TABLE)
def test_an_integer_past_64_bits_is_judged_on_its_digits(problem, candidate, expected):
    assert judged(problem, candidate) == expected


@pytest.mark.parametrize("verdict", ["pass", "fail"])
def test_a_number_past_64_bits_written_with_an_exponent_is_its_literal(verdict):
    # 1e+30 is 10^30: a check accepts it for 10^30 and refuses it for
    # 10^30 + 866 without asking the model verifier, whatever it would say.
    for problem, expected in (("What is 10^30?", "accept"), (SQUARE_ROOT, "refuse")):
        client = RepairingClient(candidate=1e30, verdict=verdict)
        got = outcome(pellrun.CanonicalSolver(client), client, problem, 1e30)
        assert got == expected and client.verifier_calls == 0


# (problem, candidate, outcome): numbers from 2^53 up to 2^64 in magnitude,
# where one double holds every other integer at most: what the reply wrote
# decides, an integer or digits in a string as written, a decimal as the
# float it is delivered as (by its literal where that float writes back as
# it; else the float stands for the integers that round to it).
FROM_2_53 = [
    ("What is 2^53?", Literal("9007199254740993.0"), "declined"),
    ("What is 2^53 + 1?", Literal("9007199254740993.0"), "declined"),
    ("What is 2^53 + 1?", Literal("9007199254740993e0"), "declined"),
    ("What is 2^53 - 1?", Literal("9007199254740993.0"), "refuse"),
    ("What is 2^60 + 1?", Literal("1152921504606846977.0"), "declined"),
    ("What is 2^53?", Literal("9007199254740992.0"), "accept"),
    ("What is 2^53 + 1?", Literal("9007199254740992.0"), "refuse"),
    ("What is 10^18?", 1e18, "accept"),
    ("What is 10^18 + 1?", 1e18, "refuse"),
    ("What is 0 - 2^53 - 1?", Literal("-9007199254740993.0"), "declined"),
    ("What is 2^63 - 1?", Literal("9223372036854775807.0"), "declined"),
    ("What is 2^53?", Literal("9007199254740996.0"), "refuse"),
    ("What is 2^60?", 2e18, "refuse"),
    # The shortest text of 2^60's double is 1152921504606847000, 24 past it;
    # given beside 2^60 + 1 it is a second answer, and a list of answers is
    # not the answer.
    ("What is 2^60?", 2.0**60, "refuse"),
    ("What is 2^60?", [2.0**60, 2**60 + 1], "refuse"),
    ("What is 2^53 + 1?", 2**53 + 1, "accept"),
    ("What is 2^53?", 2**53 + 1, "refuse"),
    ("What is 2^60 + 1?", [2**60 + 1, str(2**60 + 1)], "accept"),
    ("What is 2^60?", [2**60, 2**60 + 1], "refuse"),
    ("What is 2^63 - 1?", 2**63 - 1, "accept"),
    ("What is 2^53 + 1?", "9007199254740993.0", "accept"),
    ("What is 2^53?", "9007199254740993.0", "refuse"),
    # A string with an exponent that writes an integer is that integer.
    ("What is 2^53 + 1?", "9.007199254740993e15", "accept"),
    ("What is 2^53?", "9.007199254740993e15", "refuse"),
    ("What is 10^20 + 1?", "1.00000000000000000001e20", "accept"),
    ("What is 10^20?", "1.00000000000000000001e20", "refuse"),
    # Below 2^53 as well; within the closeness, less than a unit off passes.
    ("What is 2^53 - 1?", Literal("9007199254740991.0"), "accept"),
    ("What is 2^53 - 2?", Literal("9007199254740991.0"), "refuse"),
    ("What is 2^52 + 1?", 2.0**52 + 1, "accept"),
    ("What is 2^52 + 1?", Literal("4503599627370496.5"), "refuse"),
    ("What is 2^52?", Literal("4503599627370496.5"), "accept"),
    ("What is 2^52 + 2?", Literal("4503599627370496.5"), "refuse"),
    ("What is 1/3?", 0.3333333333333333, "accept"),
]


@pytest.mark.parametrize("problem, candidate, expected", FROM_2_53)
def test_a_number_from_2_53_is_judged_on_what_was_written(problem, candidate, expected):
    assert judged(problem, candidate) == expected


# (problem, the number the reply writes, the answer delivered or None): a
# check that accepts a number written with a fraction or an exponent, with no
# verifier call, accepts the float the caller is given, which writes back as
# the number judged; one whose float is another number is the model
# verifier's to judge (it votes fail here) or is refused.
DELIVERED = [
    ("What is 2^53 + 1?", "9007199254740993.0", None),
    ("What is 2^53 + 1?", "9007199254740993e0", None),
    ("What is 2^53?", "9007199254740992.0", 2**53),
    ("What is 2^52 + 1?", "4503599627370496.5", None),
    ("What is 10^30?", "1e30", 10**30),
    ("What is 1?", "1.000000001", Fraction("1.000000001")),
]


@pytest.mark.parametrize("problem, written, answer", DELIVERED)
def test_what_is_delivered_is_what_was_verified(problem, written, answer):
    client = LiteralClient(verdict="fail")
    client.candidate = Literal(written)
    try:
        result = pellrun.CanonicalSolver(client).solve(problem, "request-1")["internal_result"]
    except RuntimeError as error:
        assert "verif" in str(error), error
        assert answer is None
        return
    assert client.verifier_calls == 0 and result["verification"]["aggregate_status"] == "pass"
    assert isinstance(result["answer"], float) and Fraction(repr(result["answer"])) == answer


# (problem, the integer the reply writes): a JSON integer of any size is
# judged on its digits and delivered as the int it is, not as the float
# nearest to it (2^70 + 1 is no float).
DELIVERED_INTEGERS = [
    ("What is 2^70 + 1?", 2**70 + 1),
    ("What is 2^64?", 2**64),
    ("What is 0 - 2^63 - 1?", -(2**63) - 1),
    ("What is 0 - 10^30 - 866?", -(10**30) - 866),
    ("What is 2^70?", [2**70, str(2**70)]),
]


@pytest.mark.parametrize("problem, integer", DELIVERED_INTEGERS)
def test_an_integer_past_64_bits_is_delivered_as_the_int_verified(problem, integer):
    client = LiteralClient(verdict="fail")
    client.candidate = integer
    result = pellrun.CanonicalSolver(client).solve(problem, "request-1")["internal_result"]
    assert client.verifier_calls == 0 and result["verification"]["aggregate_status"] == "pass"
    assert result["answer"] == integer
    first = result["answer"][0] if isinstance(integer, list) else result["answer"]
    assert type(first) is int


# (problem no check reads, the candidate): the model verifier judges the
# candidate's text as it is delivered, digit for digit, in lists too.
JUDGED_AS_DELIVERED = [
    ("Compute ten to the fortieth power.", 10**40 + 1),
    ("Compute two to the seventieth power plus one.", 2**70 + 1),
    ("Compute two to the seventieth power and its negative.", [2**70 + 1, [-(2**70) - 1, 3]]),
    ("Compute one tenth.", Literal("0.1000000000000000000001")),
]


@pytest.mark.parametrize("problem, candidate", JUDGED_AS_DELIVERED)
def test_the_model_verifier_judges_the_candidate_as_delivered(problem, candidate):
    client = LiteralClient(verdict="pass")
    client.candidate = candidate
    result = pellrun.CanonicalSolver(client).solve(problem, "request-1")["internal_result"]
    shown = [json.loads(prompt)["candidate"] for prompt in client.prompts if is_verifier_prompt(prompt)]
    assert shown and all(text == json.dumps(result["answer"], separators=(",", ":")) for text in shown)


def test_a_tools_integer_past_64_bits_is_delivered_as_the_int_it_returned(materializer):
    client = ScriptedClient(plan=tool_plan, verdict="fail")
    tools = AddTools(execute=lambda tool_id, args: {"value": 2**70 + 1})
    tools.published = [NUMBER_TOOL]
    result = pellrun.CanonicalSolver(client, tools).solve("What is 2^70 + 1?", "request-1")["internal_result"]
    assert type(result["answer"]) is int and result["answer"] == 2**70 + 1


# (problem, double, outcome): a trusted tool's double from 2^53 up stands for the integers
# that round to it, those within half a gap of it on each side (the gap below
# a power of two is half the one above), a tie going to the neighbour whose
# significand is even. A check decides where all of them agree, both ways:
# it refuses the double when none of them is the answer and accepts it when
# the one it stands for is; otherwise the model verifier decides.
ROUNDING = [
    # 2^53 stands for 2^53 and 2^53 + 1 (half a gap below it, 2^53 - 1/2, is
    # no integer).
    ("What is 2^53 + 1?", 2.0**53, "declined"),
    ("What is 2^53?", 2.0**53, "declined"),
    ("What is 2^53 - 1?", 2.0**53, "refuse"),
    # 2^53 + 2, whose significand is odd, for itself alone: the ties 2^53 + 1
    # and 2^53 + 3 round to its even neighbours.
    ("What is 2^53 + 1?", 2.0**53 + 2, "refuse"),
    ("What is 2^53 + 3?", 2.0**53 + 2, "refuse"),
    ("What is 2^53 + 2?", 2.0**53 + 2, "accept"),
    # 2^53 + 4, whose significand is even, for both its ties.
    ("What is 2^53 + 3?", 2.0**53 + 4, "declined"),
    ("What is 2^53 + 5?", 2.0**53 + 4, "declined"),
    # The powers of two, whose ties are theirs, beside their odd neighbours.
    ("What is 2^54 - 1?", 2.0**54, "declined"),
    ("What is 2^54 + 2?", 2.0**54, "declined"),
    ("What is 2^54 - 1?", 2.0**54 - 2, "refuse"),
    ("What is 2^54 - 3?", 2.0**54 - 2, "refuse"),
    ("What is 2^54 + 2?", 2.0**54 + 4, "refuse"),
    ("What is 2^60 - 64?", 2.0**60, "declined"),
    ("What is 2^60 - 64?", 2.0**60 - 128, "refuse"),
    ("What is 2^60 + 128?", 2.0**60 + 256, "refuse"),
    ("What is 2^63 - 512?", 2.0**63, "declined"),
    ("What is 2^63 + 1024?", 2.0**63, "declined"),
    ("What is 2^63 - 512?", 2.0**63 - 1024, "refuse"),
    ("What is 2^63 + 1024?", 2.0**63 + 2048, "refuse"),
    ("What is 2^64 - 1024?", 2.0**64, "declined"),
    ("What is 2^64 - 1024?", 2.0**64 - 2048, "refuse"),
    ("What is 2^64 + 2048?", 2.0**64 + 4096, "refuse"),
    # Below zero, mirrored.
    ("What is 0 - 2^53 + 1?", -(2.0**53), "refuse"),
    ("What is 0 - 2^53 - 1?", -(2.0**53), "declined"),
    ("What is 0 - 2^53 - 1?", -(2.0**53 + 2), "refuse"),
    ("What is 0 - 2^53 - 2?", -(2.0**53 + 2), "accept"),
    ("What is 0 - 2^63 + 512?", -(2.0**63 - 1024), "refuse"),
    ("What is 0 - 2^63 - 1024?", -(2.0**63), "declined"),
]

# An "add" tool whose result is any JSON number.
NUMBER_TOOL = contract("add", result_schema={
    "type": "object", "properties": {"value": {"type": "number"}}, "required": ["value"],
    "additionalProperties": False})


@pytest.fixture
def materializer(monkeypatch):
    monkeypatch.setitem(sys.modules, "blueprint_tool_materializer", materializer_module())


def tool_judged(problem, value, verdict="pass", answer="12345"):
    """judged for a value that a trusted tool returns, which is the answer
    whatever the model says (`answer`)."""
    client = ScriptedClient(plan=tool_plan, verdict=verdict)
    tools = AddTools(execute=lambda tool_id, args: {"value": value})
    tools.published = [NUMBER_TOOL]
    return outcome(pellrun.CanonicalSolver(client, tools), client, problem, answer)


@pytest.mark.parametrize("problem, value, expected", ROUNDING)
def test_a_tools_double_from_2_53_stands_for_the_integers_that_round_to_it(materializer, problem, value, expected):
    assert tool_judged(problem, value) == expected


@pytest.mark.parametrize("verdict", ["pass", "fail"])
@pytest.mark.parametrize("answer", ["12345", "9007199254740993"])
def test_a_trusted_tools_double_is_left_to_the_model_verifier(materializer, verdict, answer):
    # 9007199254740992.0 stands for 2^53 + 1 and for 2^53 alike: the tool's
    # value verifies nothing by itself, whatever the model answered, and the
    # verifier's verdict stands.
    client = ScriptedClient(candidate=answer, plan=tool_plan, verdict=verdict)
    tools = AddTools(execute=lambda tool_id, args: {"value": 2.0**53})
    tools.published = [NUMBER_TOOL]
    solver = pellrun.CanonicalSolver(client, tools)
    if verdict == "pass":
        result = solver.solve("What is 2^53 + 1?", "request-1")["internal_result"]
        assert result["answer"] == 2.0**53 and result["verification"]["aggregate_status"] == "pass"
    else:
        with pytest.raises(RuntimeError, match="verification rejected .* with status fail"):
            solver.solve("What is 2^53 + 1?", "request-1")
    assert client.verifier_calls == 1 and len(tools.calls) == 1


@pytest.mark.parametrize(
    "problem, right, wrong",
    [
        # The other checks that judge a number take the digits as well.
        ("A coat now costs $%d, which is 25 percent higher than last year's price. Find last year's price."
         % (5 * 2**70), 4 * 2**70, 4 * 2**70 + 1),
        ("Find the slope of the line passing through the points (a, %da + 2) and (a + h, %d(a + h) + 2)."
         % (2**70, 2**70), 2**70, 2**70 + 1),
        (SYSTEM % (2**71, 2), [2**70 + 1, 2**70 - 1], [2**70 + 2, 2**70 - 1]),
        ("A wheel makes one complete revolution every %d seconds. How many degrees does it turn per second, and "
         "how long does it take to turn 180 degrees?" % 2**72,
         ["360/%d" % 2**72, 2**71], ["360/%d" % 2**72, 2**71 + 1]),
    ],
)
def test_every_check_judges_the_digits(problem, right, wrong):
    assert judged(problem, right) == "accept"
    assert judged(problem, wrong) == "refuse"


# ---- the generated corpus (python3 test_wide_integers.py) ----


class Size:
    """A range of magnitudes: integers past 64 bits (past 2^64, below -2^63),
    or from 2^53 up to 2^63, where JSON integers are exact but a double holds
    every other integer at most. `edge` and `negative_edge` are the powers of
    two it starts from, `roots` the powers of ten that a root times one
    reaches it with."""

    def __init__(self, name, edge, negative_edge, roots, top):
        self.name, self.edge, self.negative_edge, self.roots, self.top = name, edge, negative_edge, roots, top

    def integer(self, rng, negative=False):
        """An integer of this size (up to 40 digits past 64 bits)."""
        low = 2**self.edge
        magnitude = rng.choice([low + rng.randrange(-3, 4), rng.randrange(low, 64 * low),
                                rng.randrange(64 * low, self.top)])
        return -magnitude if negative else magnitude


SIZES = [
    Size("past 64 bits", 64, 63, range(19, 35), 10**40),
    Size("2^53 to 2^63", 53, 53, range(16, 18), 2**63),
]


def written(candidate):
    """The numbers a candidate writes: a double as the decimal that json.dumps
    writes, a Literal or a string as its digits."""
    if isinstance(candidate, list):
        return [n for item in candidate for n in written(item)]
    if isinstance(candidate, float):
        return [Fraction(repr(candidate))]
    if isinstance(candidate, Literal):
        return [Fraction(candidate.text)]
    return [Fraction(candidate)]


def integer_candidates(rng, value):
    """(candidate, right) pairs: the integer and integers near it, some
    rounding to its double, as JSON numbers, in lists, repeated, and as
    doubles: the ones json.dumps writes, and the integer's own digits with a
    ".0", which no double of that size may hold. Right when every number
    written is the value."""
    near = [value, value + 1, value - 1, value + rng.randrange(2, 5000), value - rng.randrange(2, 5000),
            value + 10**rng.randrange(3, 20), 2 * value]
    candidates = near + [[value + 1], [value], [value, str(value)]]
    candidates += [float(n) for n in (value, value + 1)]
    candidates += [Literal(f"{n}.0") for n in (value, value + 1, value - 1)]
    candidates += [[float(value), value + 1], [float(value + 1), value]]
    return [(c, all(n == value for n in written(c))) for c in candidates]


def arithmetic_cases(rng, size):
    form = rng.randrange(4)
    if form == 0:
        a, b = rng.randrange(2, 1000), rng.randrange(0, 10**6)
        k = next(k for k in range(2, 200) if a**k >= 2**size.edge)
        if size.edge == 64:
            k += rng.randrange(0, 3)
        problem, value = f"What is {a}^{k} + {b}?", a**k + b
    elif form == 1:
        r, k, b = rng.choice([4, 9, 100, 144, 10000]), rng.choice(size.roots), rng.randrange(0, 10**6)
        problem, value = f"What is {r}^0.5 * 10^{k} + {b}?", int(r**0.5) * 10**k + b
    elif form == 2:
        a, b = rng.randrange(2, 1000), rng.randrange(0, 10**6)
        k = next(k for k in range(2, 200) if a**k >= 2**size.negative_edge + b)
        problem, value = f"What is {b} - {a}^{k}?", b - a**k
    else:
        d, e, n = rng.randrange(-3, 4), size.edge, size.negative_edge
        problem, value = (f"What is 2^{e} + {d}?", 2**e + d) if d >= 0 else (f"What is 0 - 2^{n} - {-d}?", -(2**n) + d)
    yield from ((problem, candidate, right) for candidate, right in integer_candidates(rng, value))


def percent_cases(rng, size):
    base = size.integer(rng) // 4 * 4
    problem = (f"A coat now costs ${base * 5 // 4}, which is 25 percent higher than last year's price. "
               "Find last year's price.")
    yield from ((problem, candidate, right) for candidate, right in integer_candidates(rng, base))


def slope_cases(rng, size):
    m = size.integer(rng, negative=rng.random() < 0.3)
    problem = f"Find the slope of the line passing through the points (a, {m}a + 2) and (a + h, {m}(a + h) + 2)."
    yield from ((problem, candidate, right) for candidate, right in integer_candidates(rng, m))


def system_cases(rng, size):
    x, y = size.integer(rng), size.integer(rng, negative=rng.random() < 0.5)
    problem = SYSTEM % (x + y, x - y)
    for candidate, right in [([x, y], True), ([x + 1, y], False), ([x, y - 1], False), ([x + 1, y + 1], False),
                             ([str(x), y], True), ([str(x), y + 1], False), ([Literal(f"{x}.0"), y], True),
                             ([Literal(f"{x + 1}.0"), y], False), ([float(x), y], Fraction(repr(float(x))) == x)]:
        yield problem, candidate, right


FAMILIES = {"arithmetic": arithmetic_cases, "percent": percent_cases, "slope": slope_cases, "system": system_cases}
OUTCOME_NAMES = {"accept": "accepted", "refuse": "refused", "declined": "declined"}


def corpus(problems_per_family, seed=20260114):
    """Counts per family and size of right and wrong answers accepted, refused
    and left to the model verifier, and the cases a check decided wrongly.
    Each double among the candidates is judged a second time as the value of
    a trusted tool ("..., tool's double"; the materializer module must be
    in sys.modules)."""
    rng = random.Random(seed)
    counts, mistakes = {}, []

    def record(name, problem, candidate, right, got):
        tally = counts.setdefault(name, {
            "right": 0, "wrong": 0, "right accepted": 0, "right refused": 0, "right declined": 0,
            "wrong refused": 0, "wrong accepted": 0, "wrong declined": 0})
        kind = "right" if right else "wrong"
        tally[kind] += 1
        tally[f"{kind} {OUTCOME_NAMES[got]}"] += 1
        if (got == "accept") != right and got != "declined":
            mistakes.append((name, problem, candidate, got))

    for size in SIZES:
        for family, cases in FAMILIES.items():
            for _ in range(problems_per_family):
                for problem, candidate, right in cases(rng, size):
                    record(f"{family}, {size.name}", problem, candidate, right, judged(problem, candidate))
                    if isinstance(candidate, float):
                        record(f"{family}, {size.name}, tool's double", problem, candidate, right,
                               tool_judged(problem, candidate))
    return counts, mistakes


if __name__ == "__main__":
    sys.modules["blueprint_tool_materializer"] = materializer_module()
    totals, wrongly = corpus(int(sys.argv[1]) if len(sys.argv) > 1 else 40)
    for family, tally in totals.items():
        print(family, tally)
    print("decided wrongly:", len(wrongly))
    for case in wrongly[:: max(1, len(wrongly) // 20)]:
        print(case)
