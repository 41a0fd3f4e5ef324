"""Wrong answers never complete as verified: whole solves whose scripted
model answers near the right value (a whole unit or more off, several values
at once) must fail closed, while the right value, and the written decimals and
float noise the checks' tolerances exist for, still verify. The scripted
client raises on any prompt but the planner's and the reason node's, so a
candidate that no deterministic check decides fails the run as well."""

import decimal
import fractions
import math
import random

import pytest

import pellrun
from solve_fixtures import ScriptedClient, arithmetic_plan

ROTATION = (
    "A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, and how "
    "long does it take to turn 180 degrees?"
)
PERCENT = (
    "In 2023, a jacket cost 25 percent higher than it did the year before. Find the earlier price if the jacket "
    "now costs $150."
)
SLOPE = "Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2)."
TABLE = "Write the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; x: 3, y: 9."
SYSTEM = (
    "Solve the system of equations $\\left\\{\\begin{array}{l} 2x+3y=7 \\\\ x-y=1 \\end{array}\\right.$ "
    "Give x = [ANS] and y = [ANS]."
)
PERCENT_LARGE = "A lamp now costs $40000000000, which is 100 percent higher than before. Find the old price."
DODECAGON = (
    "Find the number of rectangles that can be formed inside a fixed regular dodecagon (12-gon) where each side of "
    "the rectangle lies on either a side or a diagonal of the dodecagon."
)
# 4788494477891940.80... and 48842643674497796.19... grams: doubles lose units.
MIXTURE_LARGE = (
    "A 57% solution is mixed with a 1% solution to make 53631138152389737 grams of a 6% solution. Grams of each: "
    "[ANS] and [ANS]."
)

# (problem, a wrong candidate): the cases an attack found, and their kin for
# every check that compares numbers.
WRONG = [
    ("What is 5000000000 + 3*1?", "5000000001"),
    ("What is 5000000000 + 3*1?", 5000000001),
    ("What is 1000000000 + 0*1?", "1000000001"),
    ("What is 123456789012345678 + 0*1?", "123456789012345679"),
    ("What is 123456789012345678 + 0*1?", 123456789012345679),
    ("What is 20000000001/2?", "10000000009"),
    ("What is 20000000001/2?", 10000000009),
    ("What is 4^0.5 + 10000000000?", "10000000010"),
    ("What is 10^20/3?", "33333333330000000000"),
    ("What is 10^20/3?", 33333333330000000000),
    ("What is 2 + 3*4?", [14, 15]),
    ("What is 2 + 3*4?", [14, "anything"]),
    ("What is 2 + 3*4?", 15),
    (ROTATION, [12, 15, 99]),
    (PERCENT, 120.02),
    (PERCENT, [120, 150]),
    (PERCENT_LARGE, 20000000010),
    (PERCENT_LARGE, "20000000001"),
    (SLOPE, 4),
    (SLOPE, [3, 4]),
    (TABLE, "y=2x+4"),
    (SYSTEM, "x = 3, y = 1"),
    (SYSTEM, [2, 1, 5]),
    (DODECAGON, 316),
    (DODECAGON, [315, 316]),
    # Values a double cannot hold: fractional powers beside large integers,
    # and a mixture near 1e16.
    ("What is 4^0.5 + 10^20 + 1000000 - 10^20?", "999424"),
    ("What is 144^0.5 * 10^27 + 496?", "12000000012000000000000000496"),
    ("What is 2^0.5 + 9007199255325877?", 9007199255325877),
    (MIXTURE_LARGE, ["4788494477891941", "48842643674497792"]),
]

RIGHT = [
    ("What is 5000000000 + 3*1?", "5000000003"),
    ("What is 123456789012345678 + 0*1?", 123456789012345678),
    ("What is 2 + 3*4?", "14"),
    ("What is 2 + 3*4?", 14),
    ("What is 2 + 3*4?", "14.0"),
    ("What is 2 + 3*4?", 14.0),
    ("What is 2 + 3*4?", "28/2"),
    ("What is 2 + 3*4?", [14, "14"]),
    # Written decimals and float noise within the checks' tolerances.
    ("What is 2 + 3*4?", "14.00000001"),
    ("What is 2 + 3*4?", 14.00000001),
    ("What is 0.1*30?", "3.0000000000000004"),
    ("What is 1.1*1.1*100?", "121.00000000000001"),
    ("What is 0.1 + 0.2?", "0.30000000000000004"),
    ("What is 1/2?", "0.5000000001"),
    ("What is 2^70?", 2**70),  # a JSON number past 64 bits that its double holds exactly
    ("What is 20000000001/2?", "10000000000.5"),
    (ROTATION, [12, 15]),
    (ROTATION, [12.000000001, 15]),
    (PERCENT, "$120.00"),
    (PERCENT, 120.004),
    (PERCENT_LARGE, 20000000000.5),
    (SLOPE, 3),
    (SLOPE, 3.000000001),
    (TABLE, "y=2x+3"),
    (TABLE, "y=2x+3.000000001"),
    (SYSTEM, "x = 2, y = 1"),
    (SYSTEM, [2, 1]),
    (SYSTEM, [2.000000001, 1]),
    (DODECAGON, 315),
    ("What is 4^0.5 + 10^20 + 1000000 - 10^20?", "1000002"),
    ("What is 144^0.5 * 10^27 + 496?", "12000000000000000000000000496"),
    ("What is 22036758762^1.5?", "3271309057812669.5"),
    ("What is 1125899906842624 + 0?", "2^50.5/2^0.5"),
    (MIXTURE_LARGE, ["4788494477891941", "48842643674497796"]),
]


# The planner asks for the domain it recognises in these problems.
DOMAINS = {TABLE: "algebra", SYSTEM: "algebra", DODECAGON: "geometry"}


def plan_for(problem):
    domain = DOMAINS.get(problem, "general")
    return lambda problem_ref: {**arithmetic_plan(problem_ref), "math_signature": {"domain": domain}}


def solve(problem, candidate, verdict=None):
    """(verified, model verifier calls) of a whole solve. Verified is True when
    the solve completes with verification status pass; False when it fails
    closed at verification (a failed status, or the solver's failure after the
    plan was accepted and the candidate offered). The model verifier, when
    asked, votes `verdict`; without one, being asked fails the solve."""
    client = ScriptedClient(candidate=candidate, plan=plan_for(problem), verdict=verdict)
    try:
        delivery = pellrun.CanonicalSolver(client).solve(problem, "request-1")
    except RuntimeError as error:
        assert str(error).startswith("canonical solve failed: "), error
        assert "verif" in str(error), error  # rejected at verification, not before
        return False, client.verifier_calls
    result = delivery["internal_result"]
    return result["status"] == "completed" and result["verification"]["aggregate_status"] == "pass", (
        client.verifier_calls
    )


def verified(problem, candidate):
    """Whether a solve that must not ask the model verifier verifies."""
    return solve(problem, candidate)[0]


@pytest.mark.parametrize("problem, candidate", WRONG)
def test_a_wrong_answer_never_verifies(problem, candidate):
    assert not verified(problem, candidate)


@pytest.mark.parametrize("problem, candidate", RIGHT)
def test_the_right_answer_still_verifies(problem, candidate):
    assert verified(problem, candidate)


STUDENT = "A student was asked what is 3 + 4? She answered 8. By how much was she off?"
BOARD = "Sam wrote 'What is 7*8?' on the board. How many characters did he write?"
CHAINED = (
    "This year's price, $120, is 20 percent higher than last year's, and last year's was 20 percent higher than "
    "the year before. Find the price two years ago."
)

# A check that judges a question the problem does not ask, or a number read
# from a text that states none: (problem, right answer, wrong answers, whether
# no check applies and the model verifier decides).
ASKED = [
    (STUDENT, "1", ["7"], True),
    (BOARD, "12", ["56"], True),
    (CHAINED, "83.33", ["100"], True),
    ("What is 1400 + 15?", "1,415", ["14, 15", "1 4 1 5"], False),
    ("What is 1400 + 15?", "1 415", ["$14$15", "14,15"], False),
    ("What is 2 + 3*4?", "14", ["1 4", "$1$4"], False),
    ("What is 1234 + 0.5?", "$1,234.50", ["1,2,3,4.5"], False),
    # Answer blanks after the '?' belong to the problem format; a leading zero
    # begins no thousands group.
    ("What is 2 + 3*4? [ANS]", "14", ["15", "0,014", "0 014", "$0,014"], False),
]


WHEEL = (
    "A wheel makes one complete revolution every {} seconds. How many degrees does it turn per second, and how long "
    "does it take to turn 180 degrees?"
)
COAT = "A coat now costs {}, which is 25 percent higher than last year's price. Find last year's price."
COMPOUND = "Solve the compound inequality $x \\leq {}$ and $x \\leq {}$."
CLOSED = "Find a closed form for $\\sum\\limits_{{k=1}}^{{n}} {}\\left(\\frac{{k}}{{n}}\\right)$ = [ANS]"
RATE = "This year the price is {} percent higher than last year. Find last year's price if the price is now $1000."
RUN_ON = "Solve the compound inequality x \u2264 7 and x \u2264 4{}."
MIXTURE = (
    "A 10% solution is mixed with a 40% solution to make {} grams of a 20% solution. Grams of each: [ANS] and "
    "[ANS]."
)

# A number written with another thousands separator than a comma, or with a
# decimal comma, is no single number for a check that reads one: the model
# verifier decides, not the check on its first group. Lists, coordinates and
# the thousands commas a check reads keep their decisions.
WRITTEN_IN_PARTS = [
    *((WHEEL.format(period), [0.3, 600], [[360, 0.5]], True)
      for period in ["1{,}200", "1 200", "1\u00a0200", "1\u202f200", "1\u2009200", "1'200", "1\u2019200",
                     "1\\,200"]),
    (WHEEL.format("12,5"), [28.8, 6.25], [[30, 6]], True),
    (WHEEL.format("12{,}5"), [28.8, 6.25], [[30, 6]], True),
    (COAT.format("$1 250"), "1000", ["0.8"], True),
    (COAT.format("$1'250"), "1000", ["0.8"], True),
    (COAT.format("$12,50"), "10", ["9.6"], True),
    # Read in parts, 1 500 grams gave 1 and 500 (the grams -15.33 and 16.33),
    # 12,5 grams 12 and 5.
    (MIXTURE.format("1 500"), ["1000", "500"], [["-15.333333333333", "16.333333333333"]], True),
    (MIXTURE.format("12,5"), ["8.333333333333", "4.166666666667"], [["14", "-2"]], True),
    # The compound check reads its bounds across thousands commas and blanks.
    (COMPOUND.format("4'000", "7'000"), "(-infinity, 4000]", ["(-infinity, 4]"], True),
    (COMPOUND.format("4,5", "7"), "(-infinity, 4.5]", ["(-infinity, 7]"], True),
    (COMPOUND.format("4 000", "7 000"), "(-infinity, 4000]", ["(-infinity, 4]", "(-infinity, 4 000]"], False),
    (COAT.format("\\$1{,}250"), "1000", ["0.8", "1001"], False),
    (COAT.format("$1,234.50"), "987.6", ["1234.5", "988"], False),
    # A sentence its family does not name leaves a problem to the model
    # verifier, whatever numbers it holds.
    (WHEEL.format("30") + " Count 1,2,3.", [12, 15], [[15, 12]], True),
    (MIXTURE.format("30") + " See point (1,500).", ["20", "10"], [["10", "20"]], True),
    # Nor, whatever separator parts it, is any number a check reads only in
    # part: mixed kinds, decimal commas of any length, other groupings and
    # separators, fractions, exponents, scale words and units.
    *((WHEEL.format(period), [0.3, 600], [[360, 0.5]], True)
      for period in ["1~200", "1\u2007200", "1\u2008200", "1\u3000200", "1\t200", "1  200", "1\\;200", "1\\:200",
                     "1\\ 200", "1{\\,}200", "1\\thinspace 200", "1{'}200", "1\u02bc200", "1\u2032200",
                     "1\u066c200", "1\uff0c200", "1_200", "1\u00b7200"]),
    *((WHEEL.format(period), [360 / value, value / 2], [[360 / part, part / 2]], True)
      for period, value, part in [("1,00,000", 100000, 1), ("3,14159", 3.14159, 3), ("12,5000", 12.5, 12),
                                  ("2\u00bd", 2.5, 2), ("1 1/2", 1.5, 1), ("12 1/2", 12.5, 12), ("3/4", 0.75, 3),
                                  ("1e3", 1000, 1), ("10^3", 1000, 10), ("2 minutes 30", 150, 2), ("1{.}5", 1.5, 1)]),
    (CLOSED.format("2,000 000"), "2000000*(n+1)/2", ["0*(n+1)/2"], True),
    (CLOSED.format("971,000'000"), "971000000*(n+1)/2", ["0*(n+1)/2", "971000*(n+1)/2"], True),
    *((COAT.format(price), "800000", ["800", "0.8"], True)
      for price in ["$1,000 000", "$1,000\u00a0000", "$1,000'000"]),
    (COAT.format("$1.2 million"), "960000", ["0.96"], True),
    (RATE.format("0,125"), "998.751560549313", ["444.44"], True),
    (COMPOUND.format("803 089'000", "900000000"), "(-infinity, 803089000]", ["(-infinity, 803089]"], True),
    (COMPOUND.format("1,2345", "7"), "(-infinity, 1.2345]", ["(-infinity, 12345]", "(-infinity, 7]"], True),
    (COMPOUND.format("4.2345", "7"), "(-\u221e, 4,2345]", ["(-\u221e, 4]"], True),
    # A compound bound is read alone where a mark follows it; anything else
    # after it ("8 \\geq x" bounds x too) is no problem of the family.
    *((RUN_ON.format(after), "(-\u221e, 4]", ["(-\u221e, 7]", "(-\u221e, 42]", "(-\u221e, 48]"], False)
      for after in [" (2 marks)", " [3 pts]"]),
    *((RUN_ON.format(after), "(-\u221e, 4]", ["(-\u221e, 7]", "(-\u221e, 42]", "(-\u221e, 48]"], True)
      for after in [", 2 marks", "; 2", ", 8 \\geq x"]),
]

PRICE = "This year the price is 20 percent higher than last year. Find last year's price if the price is now {}."
LINES = "Find the linear equation through the x-values and y-values of the table: {}."
DISPLAYED = "Solve the system of equations $\\left\\{{\\begin{{array}}{{l}} {} \\end{{array}}\\right.$ {}"

# A word that connects two numbers ("and", "in") is no unit between them:
# each is read whole, and the check decides where its family's template names
# the word beside its number (a table's "1 and 5"); words the family does not
# name leave the problem to the model verifier, and so does a number beside
# a price that the formula does not take ("$150 in 2024 dollars").
# "and" before a fraction writes one number, which no check reads. A letter
# after a number is the variable a displayed system names ("3k", "2M"), and
# an amount where the system names others.
CONNECTED = [
    (PRICE.format("$150 in 2024 dollars"), "125", ["150", "120"], True),
    ("Prices in 2024 are 20 percent higher than in 2023. Find the 2023 price if the price is now $150.", "125",
     ["100", "1687.5"], False),
    ("Solve the compound inequality x \u2264 7 and 8 \u2265 x and x \u2264 4.", "(-\u221e, 4]",
     ["(-\u221e, 7]", "(-\u221e, 8]"], True),
    *(("Solve the compound inequality x \u2264 7 and x \u2264 4 " + after + ".", "(-\u221e, 4]",
       ["(-\u221e, 7]", "(-\u221e, 2]"], True) for after in ["in 2 steps", "for 3 marks"]),
    # "and" before another number may go on with the amount ("$120 and 50
    # cents"): the first prize is left to the model verifier.
    ("The first prize is \\$100 and 9 more prizes follow; each additional prize triples the last. Write the function "
     "[ANS].", "100*3**(n-1)", ["300*3**(n-1)", "9*3**(n-1)"], True),
    ("The first prize is \\$100; 9 more prizes follow and each additional prize triples the last. Write the function "
     "[ANS].", "100*3**(n-1)", ["300*3**(n-1)", "9*3**(n-1)"], True),
    (LINES.format("1 and 5, 2 and 7, 3 and 9"), "y=2x+3", ["y=2x+4", "y=3x+2"], False),
    *((WHEEL.format(period), [144, 1.25], [[180, 1], [360, 0.5]], True)
      for period in ["2 and 1/2", "2 and a half", "2 and \u00bd", "2 and \\frac{1}{2}"]),
    (DISPLAYED.format("3k+2m=11 \\\\ k-m=2", "k = [ANS], m = [ANS]"), "k = 3, m = 1", ["k = 2, m = 1"], False),
    (DISPLAYED.format("2M+3B=7 \\\\ M-B=1", "M = [ANS], B = [ANS]"), "m = 2, b = 1", ["m = 1, b = 1"], False),
    (DISPLAYED.format("x+y=156k \\\\ x-y=0", "x = [ANS], y = [ANS]"), "x = 78000, y = 78000",
     ["x = 78, y = 78", "x = 0, y = 0"], True),
]
DOMAINS.update((problem, "algebra") for problem, *_ in WRITTEN_IN_PARTS + CONNECTED
               if problem.startswith(("Solve the compound", "Solve the system", "Find the linear")))


@pytest.mark.parametrize("problem, right, wrong, model_decides", ASKED + WRITTEN_IN_PARTS + CONNECTED)
def test_checks_judge_only_the_question_asked(problem, right, wrong, model_decides):
    # With the model verifier voting pass, the right answer verifies: no check
    # refuses it...
    assert solve(problem, right, verdict="pass") == (True, 1 if model_decides else 0)
    # ...and with it voting fail, no check verifies a wrong one.
    for candidate in wrong:
        assert not solve(problem, candidate, verdict="fail")[0], candidate


def near_misses(rng, right):
    """Wrong candidates near an integer `right`, in the forms a model might
    write them: a whole unit or more off, half a unit off where that is beyond
    the relative tolerance, or several values at once."""
    text = str(right)
    misses = [
        right + 1,
        right - 1,
        str(right + rng.choice([1, -1]) * rng.randint(1, 10**6)),
        [right, right + 1],
        [text, "anything"],
        [right, right, right + 1],
    ]
    if abs(right) < 10**8:
        misses.append(text + ".5")
    if abs(right) < 2**52:
        misses.append(float(right) + 1.0)
    return misses


def near_hits(right):
    """Candidates that state an integer `right` within the tolerance."""
    text = str(right)
    hits = [text, text + ".0000000001"]
    if abs(right) < 2**53:
        hits.append(float(right))
    return hits


def test_random_near_misses_never_verify():
    """A few thousand solves of random sums and products (small and past 2^64)
    with candidates near the right integer: no wrong one verifies, and the
    right one does, also written with a negligible fraction."""
    rng = random.Random(20240601)
    solver_client = ScriptedClient()
    solver = pellrun.CanonicalSolver(solver_client)
    refused = 0
    for _ in range(300):
        digits = rng.choice([1, 3, 9, 12, 16, 19, 25])
        a = rng.randrange(10 ** (digits - 1), 10**digits)
        b = rng.randrange(1, 10**3)
        c = rng.randrange(0, 10**3)
        op = rng.choice(["+", "-", "*"])
        problem = f"What is {a} {op} {b}*{c}?"
        right = a + b * c if op == "+" else a - b * c if op == "-" else a * b * c
        for candidate in near_misses(rng, right):
            solver_client.candidate = candidate
            try:
                delivery = solver.solve(problem, "request-1")
            except RuntimeError as error:
                assert str(error).startswith("canonical solve failed: ") and "verif" in str(error), error
                refused += 1
                continue
            result = delivery["internal_result"]
            assert not (result["status"] == "completed" and result["verification"]["aggregate_status"] == "pass"), (
                problem,
                candidate,
            )
            refused += 1
        for candidate in near_hits(right):
            solver_client.candidate = candidate
            result = solver.solve(problem, "request-1")["internal_result"]
            assert result["verification"]["aggregate_status"] == "pass", (problem, candidate)
    assert refused >= 1800


DOUBLE_EPSILON = 2.0**-52


def double_angle_truth(s_text, cos_negative):
    """cos(a), sin(2a), cos(2a), tan(2a) and the quadrant label of 2a for
    sin(a) = s_text, to 60 digits (cos(2a) = 1 - 2s^2 exactly); None where
    |cos(2a)| is at most the double epsilon (no check applies)."""
    with decimal.localcontext() as context:
        context.prec = 60
        s = decimal.Decimal(s_text)
        cos2 = 1 - 2 * s * s
        if abs(fractions.Fraction(cos2)) <= DOUBLE_EPSILON:
            return None
        c = (1 - s * s).sqrt() * (-1 if cos_negative else 1)
        sin2 = 2 * s * c
        quadrant = ("I" if sin2 >= 0 else "IV") if cos2 >= 0 else ("II" if sin2 >= 0 else "III")
        return [float(c), float(sin2), float(cos2), float(sin2 / cos2)], quadrant


def double_angle_in_doubles(s_text, cos_negative):
    """The same values as c*c - s*s gives them in doubles."""
    s = float(s_text)
    c = math.sqrt(1 - s * s) * (-1 if cos_negative else 1)
    cos2 = c * c - s * s
    return [c, (s + s) * c, cos2, (s + s) * c / cos2]


def relatively_close(x, y, tolerance=0.0007):
    return abs(x - y) <= tolerance * max(abs(x), abs(y), 1)


def test_generated_double_angle_values_are_judged_to_four_digits():
    """Hundreds of sines of 11 to 17 digits, most near 45 degrees where c*c -
    s*s cancels in doubles: the true values to six digits verify with no
    model verifier call; values 0.3% off, and the cancelled doubles where they
    are off by more than the tolerance, are refused by the check. Where
    cos(2a) is at most the double epsilon, no check decides."""
    rng = random.Random(20240640)
    root_half = decimal.Decimal(2).sqrt() / 2
    cancelled = 0
    for _ in range(300):
        digits = rng.randint(11, 17)
        if rng.random() < 0.75:
            near = round(root_half, digits) + rng.randint(-30, 30) * decimal.Decimal(10) ** -digits
        else:
            near = round(decimal.Decimal(rng.uniform(-1, 1)), digits)
        s_text = f"{near:.{digits}f}"
        cos_negative = rng.random() < 0.5
        problem = (
            f"Given sin(A)={s_text} and cos(A){'<' if cos_negative else '>'}0, find cos(A), sin(2A), cos(2A), "
            "tan(2A) and the quadrant of 2A."
        )
        truth = double_angle_truth(s_text, cos_negative)
        if truth is None:  # cos(2a) counts as zero: the model verifier decides
            assert solve(problem, [0.7071, 1, 0, 0, "I"], verdict="pass") == (True, 1), problem
            continue
        values, quadrant = truth
        right = [float(f"{v:.6g}") for v in values] + [quadrant]
        assert solve(problem, right, verdict="pass") == (True, 0), (problem, right)
        off = values[:2] + [values[2] * 1.003, values[3] * 1.003]
        assert solve(problem, off + [quadrant], verdict="pass") == (False, 0), (problem, off)
        doubles = double_angle_in_doubles(s_text, cos_negative)
        if not all(relatively_close(d, v) for d, v in zip(doubles, values)):
            cancelled += 1
            assert solve(problem, doubles + [quadrant], verdict="pass") == (False, 0), (problem, doubles)
    assert cancelled >= 50  # the generator reaches the cancelling sines it is for


def integer_system(rng, size, magnitude):
    """A system of `size` equations in x, y (and z) with coefficients from 1 to
    9 in size and an integer solution of at most `magnitude` in size: (problem,
    the solution's values in letter order)."""
    letters = "xyz"[:size]
    solution = [rng.randint(-magnitude, magnitude) for _ in letters]
    while True:
        rows = [[rng.choice([-1, 1]) * rng.randint(1, 9) for _ in letters] for _ in letters]
        matrix = [[fractions.Fraction(c) for c in row] for row in rows]
        determinant = matrix[0][0] * matrix[1][1] - matrix[0][1] * matrix[1][0] if size == 2 else (
            matrix[0][0] * (matrix[1][1] * matrix[2][2] - matrix[1][2] * matrix[2][1])
            - matrix[0][1] * (matrix[1][0] * matrix[2][2] - matrix[1][2] * matrix[2][0])
            + matrix[0][2] * (matrix[1][0] * matrix[2][1] - matrix[1][1] * matrix[2][0])
        )
        if determinant != 0:
            break
    equations = []
    for row in rows:
        terms = "".join(f"{'+' if c > 0 else '-'}{abs(c) if abs(c) != 1 else ''}{v}" for c, v in zip(row, letters))
        equations.append(f"{terms.lstrip('+')}={sum(c * s for c, s in zip(row, solution))}")
    blanks = ", ".join(f"{v} = [ANS]" for v in letters)
    problem = (
        "Solve the system of equations $\\left\\{\\begin{array}{l} " + " \\\\ ".join(equations)
        + f" \\end{{array}}\\right.$ Give {blanks}."
    )
    return problem, solution


def test_generated_integer_systems_are_judged_exactly():
    """Integer systems whose solutions range from units to past 2^53, and
    whose products and sums pass 2^53 with values below it (where doubles
    round): the solution verifies, and a value one off is refused, both by
    the check alone."""
    rng = random.Random(20240653)
    for _ in range(150):
        magnitude = rng.choice([10, 10**4, 10**8, 10**15, 2**53 - 1, 10**17])
        problem, solution = integer_system(rng, rng.choice([2, 3]), magnitude)
        DOMAINS[problem] = "algebra"
        assert solve(problem, solution, verdict="pass") == (True, 0), (problem, solution)
        off = list(solution)
        off[rng.randrange(len(off))] += rng.choice([-1, 1])
        assert solve(problem, off, verdict="pass") == (False, 0), (problem, off)
        del DOMAINS[problem]
