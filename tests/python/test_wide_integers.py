"""Answers given as JSON integers past 64 bits are judged on the integers
written, not on the doubles they round to: whole solves whose scripted model
answers with such an integer verify the right one and refuse a wrong one
that rounds to the same double, as they do for the same digits in a string.
A double of that size (1e30) stands for every number that rounds to it, so
no check decides on it where the rounding could hide the difference; the
model verifier does.

Run as a script for the counts of a generated corpus (the arithmetic,
percent, slope and system checks with values past 2^64 and below -2^63,
right and near-wrong answers as JSON integers, some in lists, repeated or
written as doubles):
    python3 test_wide_integers.py [problems per family]"""

import random
import sys
from fractions import Fraction

import pytest

import pellrun
from test_bounded_decisions import outcome
from test_generated_checks import RepairingClient

SQUARE_ROOT = "What is 100^0.5 * 10^29 + 866?"
SYSTEM = (
    "Solve the system of equations $\\left\\{\\begin{array}{l} x+y=%d \\\\ x-y=%d \\end{array}\\right.$ "
    "Give x = [ANS] and y = [ANS]."
)


def judged(problem, candidate):
    """"accept", "refuse" or "declined" (the model verifier was asked; it
    votes pass)."""
    client = RepairingClient(verdict="pass")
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
    # Doubles (an exponent or a fraction makes one): the number written may
    # be any that rounds to them, so the model verifier decides.
    ("What is 10^30?", 1e30, "declined"),
    (SQUARE_ROOT, 1e30, "declined"),
    ("What is 2^70?", float(2**70), "declined"),
    ("What is 0 - 10^30?", -1e30, "declined"),
    # Doubles within 64 bits are read as before.
    ("What is 10^18?", 1e18, "accept"),
    ("What is 10^18 + 1?", 1e18, "refuse"),
]


@pytest.mark.parametrize("problem, candidate, expected", TABLE)
def test_an_integer_past_64_bits_is_judged_on_its_digits(problem, candidate, expected):
    assert judged(problem, candidate) == expected


@pytest.mark.parametrize("verdict", ["pass", "fail"])
def test_a_double_past_64_bits_is_left_to_the_model_verifier(verdict):
    # Whatever the verifier says stands: no check refuses 1e30 for 10^30,
    # nor accepts it for 10^30 + 866.
    for problem in ("What is 10^30?", SQUARE_ROOT):
        client = RepairingClient(candidate=1e30, verdict=verdict)
        got = outcome(pellrun.CanonicalSolver(client), client, problem, 1e30)
        assert got == "declined" and client.verifier_calls == 1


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


def wide(rng, negative=False):
    """An integer past 2^64 (or below -2^63), of up to 40 digits."""
    magnitude = rng.choice([2**64 + rng.randrange(-3, 4), rng.randrange(2**64, 2**70), rng.randrange(2**70, 10**40)])
    return -magnitude if negative else magnitude


def integer_candidates(rng, value):
    """(candidate, true value) pairs: the integer and integers near it, some
    rounding to its double, as JSON numbers, in lists, repeated, and as
    doubles."""
    near = [value, value + 1, value - 1, value + rng.randrange(2, 5000), value - rng.randrange(2, 5000),
            value + 10**rng.randrange(3, 20), 2 * value]
    pairs = [(n, Fraction(n)) for n in near]
    pairs += [([value + 1], Fraction(value + 1)), ([value], Fraction(value)), ([value, str(value)], Fraction(value))]
    # Doubles: the number written is the decimal that json.dumps writes.
    pairs += [(float(n), Fraction(repr(float(n)))) for n in (value, value + 1)]
    return pairs


def arithmetic_cases(rng):
    form = rng.randrange(4)
    if form == 0:
        a, b = rng.randrange(2, 1000), rng.randrange(0, 10**6)
        k = next(k for k in range(2, 200) if a**k >= 2**64)
        k += rng.randrange(0, 3)
        problem, value = f"What is {a}^{k} + {b}?", a**k + b
    elif form == 1:
        r, k, b = rng.choice([4, 9, 100, 144, 10000]), rng.randrange(19, 35), rng.randrange(0, 10**6)
        problem, value = f"What is {r}^0.5 * 10^{k} + {b}?", int(r**0.5) * 10**k + b
    elif form == 2:
        a, b = rng.randrange(2, 1000), rng.randrange(0, 10**6)
        k = next(k for k in range(2, 200) if a**k >= 2**63 + b)
        problem, value = f"What is {b} - {a}^{k}?", b - a**k
    else:
        d = rng.randrange(-3, 4)
        problem, value = (f"What is 2^64 + {d}?", 2**64 + d) if d >= 0 else (f"What is 0 - 2^63 - {-d}?", -(2**63) + d)
    for candidate, truth in integer_candidates(rng, value):
        yield problem, candidate, truth == value


def percent_cases(rng):
    base = wide(rng) * 4
    problem = (f"A coat now costs ${base * 5 // 4}, which is 25 percent higher than last year's price. "
               "Find last year's price.")
    for candidate, truth in integer_candidates(rng, base):
        yield problem, candidate, truth == base


def slope_cases(rng):
    m = wide(rng, negative=rng.random() < 0.3)
    problem = f"Find the slope of the line passing through the points (a, {m}a + 2) and (a + h, {m}(a + h) + 2)."
    for candidate, truth in integer_candidates(rng, m):
        yield problem, candidate, truth == m


def system_cases(rng):
    x, y = wide(rng), wide(rng, negative=rng.random() < 0.5)
    problem = SYSTEM % (x + y, x - y)
    for candidate, truth in [([x, y], True), ([x + 1, y], False), ([x, y - 1], False), ([x + 1, y + 1], False),
                             ([str(x), y], True), ([str(x), y + 1], False)]:
        yield problem, candidate, truth


FAMILIES = {"arithmetic": arithmetic_cases, "percent": percent_cases, "slope": slope_cases, "system": system_cases}


def corpus(problems_per_family, seed=20260114):
    """Counts per family of right and wrong answers accepted, refused and left
    to the model verifier, and the cases a check decided wrongly."""
    rng = random.Random(seed)
    counts, mistakes = {}, []
    for family, cases in FAMILIES.items():
        tally = counts.setdefault(family, {
            "right": 0, "wrong": 0, "right accepted": 0, "right refused": 0, "right declined": 0,
            "wrong refused": 0, "wrong accepted": 0, "wrong declined": 0})
        for _ in range(problems_per_family):
            for problem, candidate, right in cases(rng):
                got = judged(problem, candidate)
                kind = "right" if right else "wrong"
                tally[kind] += 1
                tally[f"{kind} {'accepted' if got == 'accept' else 'refused' if got == 'refuse' else 'declined'}"] += 1
                if (got == "accept") != right and got != "declined":
                    mistakes.append((family, problem, candidate, got))
    return counts, mistakes


if __name__ == "__main__":
    totals, wrongly = corpus(int(sys.argv[1]) if len(sys.argv) > 1 else 40)
    for family, tally in totals.items():
        print(family, tally)
    print("decided wrongly:", len(wrongly))
    for case in wrongly[:: max(1, len(wrongly) // 20)]:
        print(case)
