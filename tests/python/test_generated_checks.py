"""The deterministic checks decide as their rules decide on the true values:
attacked with generated problems of every check family that judges a value
(percent change, rotation rate, symbolic slope, table line, compound bound,
cosine-sum roots, double angle, displayed linear system, equivalent
fractions, and the candidate readings through the arithmetic check), with
magnitudes near 2^53 and 1e17 where doubles round or cancel, each whole solve
accepts the right answers, refuses the wrong ones, and leaves to the model
verifier every problem its check's rule does not apply to, and every number
written with thousands separators or a decimal comma that a reading of single
digit runs would take one part of for the whole (a period of 1,000 or 1 000
seconds, a rate of 1'250 or 12,5 percent, a price of $1 250, a bound of 4,000,
a value x = 1,500). The truth is
computed here with exact fractions, or with decimals of 60 digits where a
root or pi is irrational.

Run as a script for the counts of a larger attack:
    python3 test_generated_checks.py [problems per family]"""

import random
import sys
from decimal import Decimal, localcontext
from fractions import Fraction

import pellrun
from solve_fixtures import ScriptedClient
from test_bounded_decisions import decimal_text, outcome

TOLERANCE = Fraction(1, 10**9)
PI = Decimal("3.141592653589793238462643383279502884197169399375105820974944592307816406286")


class RepairingClient(ScriptedClient):
    """A ScriptedClient that answers the planner's repair prompt with the
    skeleton the prompt offers (the domain it asks for)."""

    def chat(self, messages, temperature, max_tokens):
        prompt = messages[0]["content"]
        if prompt.startswith("Your previous output was rejected as SolutionBlueprintV1"):
            with self.lock:
                self.prompts.append(prompt)
            return prompt.strip().splitlines()[-1]
        return super().chat(messages, temperature, max_tokens)


def text(value, digits=40):
    return decimal_text(Fraction(value), digits)


def matches(candidate, truth, tolerance=TOLERANCE):
    """The closeness rule on true values: within a relative tolerance (floor
    one) and less than one unit apart."""
    gap = abs(Fraction(candidate) - Fraction(truth))
    return gap <= tolerance * max(abs(Fraction(candidate)), abs(Fraction(truth)), 1) and gap < 1


def verdict(right):
    return "accept" if right else "refuse"


# The separators of thousands groups: a comma, LaTeX's "{,}" and "\,", a
# blank, a no-break, narrow no-break and thin space, and the apostrophes.
SEPARATORS = [",", "{,}", "\\,", " ", "\u00a0", "\u202f", "\u2009", "'", "\u2019"]


def grouped(integer, separator):
    """An integer written with thousands groups apart by `separator`."""
    return f"{integer:,}".replace(",", separator)


def decimal_comma(value):
    """A value of one or two decimals written with a decimal comma, or None."""
    for places in (1, 2):
        if (value * 10**places).denominator == 1:
            whole, fraction = divmod(abs(value) * 10**places, 10**places)
            return f"{'-' if value < 0 else ''}{whole},{int(fraction):0{places}d}"
    return None


def written_in_parts(rng, value, separators=SEPARATORS):
    """`value` written so that a check reading one number takes it in parts:
    an integer of four digits or more with thousands groups apart by one of
    `separators`, or one or two decimals with a decimal comma; None when it
    cannot be."""
    if value.denominator == 1 and abs(value) >= 1000:
        return grouped(value.numerator, rng.choice(separators))
    return decimal_comma(value)


def percent_cases(rng):
    scale = rng.choice([10**3, 10**7, 10**12, 9 * 10**15])
    cents = rng.randrange(100, scale * 100)
    price = Fraction(cents, 100)
    rate = Fraction(rng.randrange(1, 100000), rng.choice([1, 10, 100, 1000]))
    # A rate or a price written with thousands separators or a decimal comma
    # is no single run of digits: the check leaves it alone. A price's
    # thousands commas are read.
    parted_rate = written_in_parts(rng, rate) if rng.random() < 0.5 else None
    shape = rng.random()
    if shape < 0.2:
        price_text = f"{cents // 100:,}.{cents % 100:02d}"
    elif shape < 0.4:
        # "{,}" is read as a thousands comma there.
        other = [s for s in SEPARATORS if s not in (",", "{,}")]
        price_text = written_in_parts(rng, price if rng.random() < 0.5 else Fraction(cents // 100), other)
    else:
        price_text = f"{cents // 100}.{cents % 100:02d}"
    problem = (
        f"This year the price is {parted_rate or text(rate, 30)} percent higher than last year. Find last year's "
        f"price if the price is now ${price_text} today."
    )
    declined = parted_rate is not None or 0.2 <= shape < 0.4
    base = price / (1 + rate / 100)
    for c in sorted({text(base), text(round(base * 100) / Fraction(100)), text(base + Fraction(4, 1000)),
              text(base - Fraction(2, 100)), str(round(base)), text(Fraction(float(base))), text(base + 1)}):
        gap = abs(Fraction(c) - base)
        bound = max(base * TOLERANCE, Fraction(1, 100))
        if min(abs(gap - bound), abs(gap - 1)) > Fraction(1, 10**30):
            yield problem, c, "declined" if declined else verdict(gap <= bound and gap < 1)


def rotation_cases(rng):
    period = rng.choice([
        Fraction(rng.randrange(1, 1000)),
        Fraction(rng.randrange(1, 10**6), rng.choice([10, 100, 1000])),
        Fraction(rng.randrange(10**15, 10**18)),
    ])
    parted = written_in_parts(rng, period) if rng.random() < 0.3 else None
    problem = (
        f"A wheel makes one complete revolution every {parted or text(period)} seconds. How many degrees does it "
        "turn per second, and how many seconds does it take to turn 180 degrees?"
    )
    d, s = 360 / period, period / 2
    for pair in [(d, s), (Fraction(float(d)), Fraction(float(s))), (d + 1, s), (d, s + Fraction(1, 2)),
                 (d * (1 + Fraction(3, 10**9)), s), (s, d)]:
        right = matches(pair[0], d) and matches(pair[1], s)
        yield problem, [text(v) for v in pair], "declined" if parted else verdict(right)


def slope_cases(rng):
    k = Fraction(rng.randrange(-50, 50), rng.choice([1, 2, 4, 5]))
    c = rng.randrange(-10**6, 10**6)
    big = rng.choice([0, 10**17, 10**20, 2**53])
    off = rng.choice([0, 0, 1, 3])  # a constant in the x difference besides h
    x1, x2 = (f"{big + off} + a", f"{big} + a + h") if big or off else ("a", "a + h")
    problem = (
        f"Find the slope of the line passing through the points ({x1}, {text(k)}a + {c}) and "
        f"({x2}, {text(k)}(a + h) + {c})."
    )
    for candidate in sorted({text(k), text(k + Fraction(1, 2)), text(k + 1)}):
        yield problem, candidate, verdict(matches(candidate, k)) if off == 0 else "declined"


def table_line(xs, ys):
    """The table check's line on the true values, or None when the rule
    finds no line: the first point whose x differs, and every point within
    the closeness of the line through the first two."""
    other = next((i for i in range(1, len(xs)) if abs(xs[i] - xs[0]) > TOLERANCE * max(abs(xs[0]), abs(xs[i]), 1)),
                 None)
    if other is None:
        return None
    m = (ys[other] - ys[0]) / (xs[other] - xs[0])
    b = ys[0] - xs[0] * m
    for x, y in zip(xs, ys):
        p = x * m + b
        if abs(y - p) > TOLERANCE * max(abs(p), abs(y), 1):
            return None
    return m, b


def table_cases(rng):
    if rng.random() < 0.5:
        m, b = Fraction(rng.randrange(-20, 20), rng.choice([1, 2, 4])), Fraction(rng.randrange(-10**6, 10**6))
        big = rng.choice([1, 10**8, 10**16])
        start, step = rng.randrange(-5, 5) * big, rng.choice([1, 7, big])
        xs = [Fraction(start + i * step) for i in range(3)]
        ys = [m * x + b for x in xs]
        ys[2] += rng.choice([0, 0, 1, 100])
    else:
        # Near 1e17 the line's value at the third point cancels in doubles.
        x0, k = Fraction(10**17 * rng.randrange(1, 9)), rng.choice([1, 2, 3])
        xs = [x0, x0 + 10**17, x0 + rng.randrange(1, 15)]
        ys = [Fraction(0), Fraction(k * 10**17), rng.choice([Fraction(0), k * (xs[2] - x0)])]
        m, b = Fraction(k), -k * x0
    rows = ", ".join(f"({text(x)}, {text(y)})" for x, y in zip(xs, ys))
    problem = f"Find the linear equation through the x-values and y-values of the table: {rows}."
    line = table_line(xs, ys)
    for mm, bb in sorted({(m, b), (m, b + 1), (m + Fraction(1, 2), b)}):
        candidate = f"y={text(mm)}x+{text(bb)}".replace("+-", "-")
        yield problem, candidate, verdict(matches(mm, line[0]) and matches(bb, line[1])) if line else "declined"


def compound_cases(rng):
    bounds = [Fraction(rng.randrange(-10**6, 10**6), rng.choice([1, 10, 100])) for _ in range(rng.randrange(2, 4))]
    if rng.random() < 0.3:
        bounds = [Fraction(2**53 + rng.randrange(-5, 5)) for _ in bounds]
    sign = rng.choice(["\\leq", "\u2264", "<="])
    # Bounds written with thousands groups or a decimal comma: the check reads
    # them from a form that drops commas and white space, so it reads "4,000"
    # and "4 000" whole, and leaves alone a number it would not ("4'000",
    # "4{,}000", the decimal comma of "4,5").
    shown = [text(b) for b in bounds]
    parted = False
    if rng.random() < 0.3:
        separator = rng.choice(SEPARATORS)
        shown = [grouped(b.numerator, separator) if b.denominator == 1 else text(b) for b in bounds]
        parted = separator in ("{,}", "'", "\u2019") and any(abs(b) >= 1000 for b in bounds if b.denominator == 1)
    elif rng.random() < 0.2:
        shown = [decimal_comma(b) or text(b) for b in bounds]
        parted = any("," in w for w in shown)
    problem = "Solve the compound inequality: " + " and ".join(f"$x {sign} {w}$" for w in shown) + "."
    tightest = min(bounds)
    for u in sorted({tightest, max(bounds), tightest + 1, tightest + Fraction(1, 10**12), tightest - 1}):
        yield problem, f"(-infinity, {text(u)}]", "declined" if parted else verdict(matches(u, tightest))
        # A candidate's bound written with thousands separators or a decimal
        # comma is left alone.
        written = written_in_parts(rng, u)
        if written is not None:
            yield problem, f"(-infinity, {written}]", "declined"


def cos_sum_cases(rng):
    a, b = rng.sample(range(1, 13), 2)
    problem = f"Solve $\\cos({a}\\theta) + \\cos({b}\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$."
    fractions = sorted({Fraction(2 * k + 1, m) for m in (a + b, abs(a - b)) for k in range(m)})
    with localcontext() as ctx:
        ctx.prec = 60
        roots = [format((Decimal(f.numerator) * PI / f.denominator).quantize(Decimal("0.000001")), "f")
                 for f in fractions]
    shuffled = rng.sample(roots, len(roots))
    moved = list(roots)
    moved[rng.randrange(len(moved))] = format(Decimal(roots[0]) + Decimal("0.01"), "f")
    yield problem, shuffled, "accept"
    yield problem, [", ".join(roots)], "accept"
    yield problem, moved, "refuse"
    yield problem, roots + roots[:1], "refuse"


def double_angle_cases(rng):
    digits = rng.randrange(1, 8)
    s = Fraction(rng.randrange(-10**digits, 10**digits + 1), 10**digits)
    negative = rng.random() < 0.5
    problem = (
        f"Given sin(a)={text(s, 30) if s else '0'} and cos(a) {'<' if negative else '>'} 0, find cos(a), sin(2a), "
        "cos(2a), tan(2a) and the quadrant of 2a."
    )
    with localcontext() as ctx:
        ctx.prec = 60
        sd = Decimal(s.numerator) / s.denominator
        c = (1 - sd * sd).sqrt() * (-1 if negative else 1)
        sin2, cos2 = 2 * sd * c, 1 - 2 * sd * sd
        if abs(cos2) <= Decimal(2) ** -52:
            yield problem, ["0", "0", "0", "0", "I"], "declined"
            return
        values = [c, sin2, cos2, sin2 / cos2]
    quadrant = ("I" if sin2 >= 0 else "IV") if cos2 >= 0 else ("II" if sin2 >= 0 else "III")
    for significant, label in ((6, quadrant), (3, quadrant), (6, "II" if quadrant == "I" else "I")):
        with localcontext() as ctx:
            ctx.prec = significant
            texts = [format(+v, "f") for v in values]
        right = label == quadrant and all(
            abs(Fraction(t) - Fraction(v)) <= Fraction(7, 10000) * max(abs(Fraction(t)), abs(Fraction(v)), 1)
            for t, v in zip(texts, values))
        yield problem, texts + [label], verdict(right)


def determinant(rows):
    if len(rows) == 2:
        return rows[0][0] * rows[1][1] - rows[0][1] * rows[1][0]
    return sum((-1) ** j * rows[0][j] * determinant([r[:j] + r[j + 1:] for r in rows[1:]]) for j in range(len(rows)))


def term(coefficient, letter):
    magnitude = text(abs(coefficient), 30)
    return ("-" if coefficient < 0 else "+") + ("" if magnitude == "1" else magnitude) + letter


def system_cases(rng):
    size = rng.choice([2, 3])
    letters = "xyz"[:size]
    while True:
        rows = [[Fraction(rng.choice([-1, 1]) * rng.randrange(1, 10)) * rng.choice([1, Fraction(1, 2), Fraction(3, 10)])
                 for _ in range(size)] for _ in range(size)]
        if determinant(rows) != 0:
            break
    scale = rng.choice([1, 10**6, 10**15, 10**17])
    solution = [Fraction(rng.randrange(-scale * 10, scale * 10), rng.choice([1, 2, 3, 7])) for _ in range(size)]
    sides = [sum(c * v for c, v in zip(row, solution)) for row in rows]
    # Integer sides written with thousands groups: the system drops blanks and
    # "\," and reads the rest, but cuts a number at any other separator.
    separator = rng.choice(SEPARATORS) if rng.random() < 0.3 else None
    shown = [grouped(side.numerator, separator) if separator and side.denominator == 1 else text(side)
             for side in sides]
    parted_body = separator not in (None, " ", "\\,") and any(abs(side) >= 1000 for side in sides
                                                               if side.denominator == 1)
    body = " \\\\ ".join("".join(term(c, l) for c, l in zip(row, letters)).lstrip("+") + "=" + side
                         for row, side in zip(rows, shown))
    problem = (
        f"Solve the system of equations $\\left\\{{\\begin{{array}}{{l}} {body} \\end{{array}}\\right.$ "
        + ", ".join(f"{l} = [ANS]" for l in letters)
    )
    for values in [solution, [Fraction(float(v)) for v in solution], [solution[0] + 1] + solution[1:],
                   [solution[0] + Fraction(1, 10**6)] + solution[1:]]:
        residuals = [sum(c * v for c, v in zip(row, values)) - side for row, side in zip(rows, sides)]
        if any(abs(abs(r) - Fraction(1, 10**8)) < Fraction(1, 10**40) for r in residuals):
            continue
        right = all(abs(r) <= Fraction(1, 10**8) for r in residuals) and all(
            abs(v - s) < 1 for v, s in zip(values, solution))
        if parted_body:
            yield problem, [text(v) for v in values], "declined"
            continue
        written = [f"{v.numerator}/{v.denominator}" if v.denominator > 1 else str(v.numerator) for v in values]
        yield problem, ", ".join(f"{l} = {w}" for l, w in zip(letters, written)), verdict(right)
        yield problem, [text(v) for v in values], verdict(right)
        if all(v.denominator == 1 for v in values) and any(abs(v) >= 1000 for v in values):
            # Values are cut at commas: one written with thousands commas is
            # left alone, and so is one whose groups a character of no
            # number parts. Blanks part only thousands there: "1 500" is read.
            separator = rng.choice([s for s in SEPARATORS if s != " "])
            parted = ", ".join(f"{l} = {'-' if v < 0 else ''}{grouped(abs(v.numerator), separator)}"
                               for l, v in zip(letters, values))
            yield problem, parted, "declined"
            blanks = ", ".join(f"{l} = {'-' if v < 0 else ''}{grouped(abs(v.numerator), ' ')}"
                               for l, v in zip(letters, values))
            yield problem, blanks, verdict(right)
        written = [decimal_comma(v) for v in values]
        if all(written):  # a decimal comma is cut at too
            yield problem, ", ".join(f"{l} = {w}" for l, w in zip(letters, written)), "declined"


def linear_text(constant, coefficient):
    return f"{text(coefficient)}x" + (f"+{text(constant)}" if constant >= 0 else f"-{text(-constant)}")


def equivalence_cases(rng):
    p0, p1, q0 = (Fraction(rng.choice([-1, 1]) * rng.randrange(1, 10)) for _ in range(3))
    if rng.random() < 0.5:
        # q0*p1 + p0*q1 = 0: an option a unit off in its numerator's x term
        # then differs from the target in a middle cross product of a unit
        # or so, which doubles of 1e17 and more cancel to 0.
        p0 = Fraction(rng.choice([-1, 1]))
        q1 = -q0 * p1 / p0
    else:
        q1 = Fraction(rng.choice([-1, 1]) * rng.randrange(1, 10))
    target = (p0, p1, q0, q1)
    if p0 * q1 == p1 * q0:
        return

    def agree(u, v):
        return abs(u - v) <= TOLERANCE * max(1, abs(u), abs(v))

    def equivalent(r0, r1, s0, s1):
        return agree(q0 * r0, p0 * s0) and agree(q0 * r1 + r0 * q1, s0 * p1 + p0 * s1) and agree(r1 * q1, s1 * p1)

    options = []
    exact = rng.randrange(4)  # one option at least is a multiple of the target
    for i in range(4):
        k = rng.choice([2, 3, Fraction(1, 2), 10**8, 10**17, 2**53])
        option = [v * k for v in target]
        if i != exact and rng.random() < 0.7:
            option[rng.choice([1, 1, 0, 2, 3])] += 1
        options.append(tuple(option))
    letters = "".join(letter for letter, option in zip("ABCD", options) if equivalent(*option))
    shown = " ".join(f"{letter}. \\frac{{{linear_text(o[0], o[1])}}}{{{linear_text(o[2], o[3])}}}"
                     for letter, o in zip("ABCD", options))
    problem = (
        f"Which choice is equivalent to the expression \\frac{{{linear_text(p0, p1)}}}{{{linear_text(q0, q1)}}}? "
        f"Letter(s): [ANS] {shown}"
    )
    if not letters:
        yield problem, "A", "declined"
        return
    for candidate in sorted({letters, letters.lower(), letters[:1], "ABCD"}):
        yield problem, candidate, verdict(candidate.upper() == letters)


def candidate_reading_cases(rng):
    a, b = rng.randrange(10**3, 10**12), rng.randrange(10**3, 10**12)
    total = a + b
    grouped = f"{total:,}"
    problem = f"What is {a} + {b}?"
    digits = str(total)
    for candidate, right in [
        (grouped, True), ("$" + grouped, True), (grouped.replace(",", " "), True), (f"{grouped}.00", True),
        (f"{total}.0", True), (f"{a}+{b}", True), ([digits, total], True),
        (f"{total},5", False), (f"{total - 1:,}", False), (digits[:-3] + "," + digits[-3:-1], False),
        ([digits, total + 1], False), (f"{total}e0", False),
    ]:
        yield problem, candidate, verdict(right)


FAMILIES = {
    "percent": percent_cases, "rotation": rotation_cases, "slope": slope_cases, "table": table_cases,
    "compound": compound_cases, "cos_sum": cos_sum_cases, "double_angle": double_angle_cases,
    "system": system_cases, "equivalence": equivalence_cases, "candidate_reading": candidate_reading_cases,
}


def attack(problems_per_family, seed=20261214):
    """Counts of outcomes per family, and the cases decided otherwise than
    their rule on the true values decides."""
    rng = random.Random(seed)
    client = RepairingClient(verdict="pass")
    solver = pellrun.CanonicalSolver(client)
    counts, wrong = {}, []
    for family, cases in FAMILIES.items():
        tally = counts.setdefault(family, {"cases": 0, "accept": 0, "refuse": 0, "declined": 0, "wrong": 0})
        for _ in range(problems_per_family):
            for problem, candidate, expected in cases(rng):
                got = outcome(solver, client, problem, candidate)
                tally["cases"] += 1
                tally[got] += 1
                if got != expected:
                    tally["wrong"] += 1
                    wrong.append((family, problem, candidate, expected, got))
    return counts, wrong


def test_every_check_family_decides_as_its_rule_on_the_true_values():
    counts, wrong = attack(8)
    assert wrong == [], wrong[:10]
    assert all(tally["cases"] > 0 for tally in counts.values()), counts


if __name__ == "__main__":
    totals, mistakes = attack(int(sys.argv[1]) if len(sys.argv) > 1 else 100)
    for family, tally in totals.items():
        print(family, tally)
    for case in mistakes[:: max(1, len(mistakes) // 20)]:
        print(case)
