"""The deterministic checks decide as their rules decide on the true values:
attacked with generated problems of every check family that judges a value
(percent change, rotation rate, symbolic slope, table line, compound bound,
cosine-sum roots, double angle, displayed linear system, equivalent
fractions, the structural forms that read one number, and the candidate
readings through the arithmetic check), with magnitudes near 2^53 and 1e17
where doubles round or cancel, each whole solve accepts the right answers,
refuses the wrong ones, and leaves to the model verifier every problem its
check's rule does not apply to. The numbers a check reads are written in
every spelling of SPELLINGS (thousands groups of every separator and of two
kinds mixed, Indian groups, decimal commas and other decimal separators,
fractions, mixed numbers written with "and", exponents, powers of ten, scale
words and units): a check decides on such a number only where its own reader
takes that spelling whole (a price's thousands commas, a bound's commas and
blanks, a displayed side's blanks and arithmetic), and otherwise leaves the
answer to the model verifier. A spelling added to the table is tried by
every family. The problems also set their numbers beside words that the
check's pattern names ("$150 in 2024 dollars", "x \\leq 4 in 2 steps", "1 and
5"), and name a displayed system's variables with letters that write scales
elsewhere (k, M, T): the checks decide on those as on any other.

Every number a check reads is also written, in each place it stands (a rate
and a price, a mixture's strengths and grams, a tree's distance and wire,
...), as a quantity of QUANTITIES whose first or last number is one term:
arithmetic in words and signs, constants, compound amounts and scale
abbreviations no list names ("3 times 4", "2\\pi", "8 feet and 6 inches",
"$1.25m"). The checks leave those to the model verifier, but for the plain
arithmetic that a displayed side or a point evaluates; each such problem also
offers the answers computed on the terms, which verify only where a check
takes a term for the quantity. A quantity added to the table is tried in
every place. The truth is computed here with exact fractions, or with
decimals of 60 digits where a root, pi or e is irrational.

Run as a script for the counts of a larger attack:
    python3 test_generated_checks.py [problems per family]"""

import itertools
import math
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


# The readers that take some spellings whole, as their rules state: "$" a
# dollar amount (thousands commas, "{,}", other braces dropped), "<=" the
# bound of a compound inequality (thousands commas, a blank, a no-break,
# narrow no-break or thin space, "\,"), "=" a side of a displayed system (blanks and "\," dropped,
# arithmetic evaluated), "x=" a candidate's value of a variable (blanks
# between thousands groups, arithmetic) and "(,)" a coordinate of a point
# (arithmetic of + - * / and parentheses). Every other reader of a number
# takes one run of digits, and none of these spellings whole.
NBSP, NNBSP, THIN = "\u00a0", "\u202f", "\u2009"

# Thousands separators, each with the readers that take groups written with
# it whole.
GROUP_SEPARATORS = {
    ",": {"$", "<="}, "{,}": {"$"}, "\\,": {"<=", "="}, " ": {"<=", "=", "x="}, NBSP: {"<="}, NNBSP: {"<="},
    THIN: {"<="}, "'": set(), "\u2019": set(), "\u2007": set(), "\u2008": set(), "\u3000": set(), "\t": set(),
    "  ": set(), "~": set(), "\\;": set(), "\\:": set(), "\\ ": set(), "{\\,}": set(), "\\thinspace ": set(),
    "{'}": set(), "\u02bc": set(), "\u2032": set(), "\u00b7": set(), "\u066c": set(), "\uff0c": set(), "_": set(),
}
# Decimal separators other than the point.
DECIMAL_SEPARATORS = {",": set(), "{,}": set(), "\u00b7": set(), "\u066b": set(), "{.}": {"$"}}
# Thousands separators that numbers mixing two kinds are written with.
MIXED = [",", " ", "'", NBSP, "{,}", "\\,"]
VULGAR = {Fraction(1, 2): "\u00bd", Fraction(1, 4): "\u00bc", Fraction(3, 4): "\u00be", Fraction(1, 3): "\u2153",
          Fraction(2, 3): "\u2154", Fraction(1, 8): "\u215b"}
IN_WORDS = {Fraction(1, 2): "a half", Fraction(1, 4): "a quarter", Fraction(3, 4): "three quarters",
            Fraction(1, 3): "a third", Fraction(2, 3): "two thirds", Fraction(1, 8): "an eighth"}


def grouped(integer, separator):
    """An integer written with thousands groups apart by `separator`."""
    return f"{integer:,}".replace(",", separator)


def mixed_groups(integer, first, rest):
    """An integer whose first thousands separator is `first` and the others `rest`."""
    groups = f"{integer:,}".split(",")
    return groups[0] + first + rest.join(groups[1:])


def indian(integer, separator):
    """An integer with a last group of three digits and groups of two before it."""
    head, tail = str(integer)[:-3], str(integer)[-3:]
    pairs = []
    while len(head) > 2:
        pairs.insert(0, head[-2:])
        head = head[:-2]
    return separator.join(([head] if head else []) + pairs + [tail])


def decimal_places(value):
    """The decimals of a Fraction, or None when it has no finite expansion."""
    for places in range(30):
        if (value * 10**places).denominator == 1:
            return places
    return None


def decimal_digits(value):
    """A Fraction with a finite decimal expansion written in full."""
    places = decimal_places(value)
    whole, fraction = divmod(value.numerator * 10**places // value.denominator, 10**places)
    return f"{whole}.{fraction:0{places}d}" if places else str(whole)


def trailing_zeros(integer):
    zeros = 0
    while integer and integer % 10 == 0:
        integer, zeros = integer // 10, zeros + 1
    return integer, zeros


def whole_part(value):
    return value.numerator // value.denominator


def fraction_part(value):
    return value - whole_part(value)


class Spelling:
    """A way of writing a positive number: `fits(value)` tells whether it can
    write it, `sample(rng)` draws such a value, `write(value)` writes it,
    `whole` names the readers that take it whole, `only` the families it
    belongs to (None: every family), and `negative` whether a '-' before it
    negates it for those readers (not before "10^2", which reads (-10)^2)."""

    def __init__(self, name, fits, sample, write, whole=(), only=None, negative=True):
        self.name, self.fits, self.sample, self.write = name, fits, sample, write
        self.whole, self.only, self.negative = frozenset(whole), only, negative

    def __repr__(self):
        return f"Spelling({self.name!r})"

    def parts(self, value):
        """The numbers of `value` written so that a reader of one run of
        digits would take for it (none for a numeral)."""
        return []


def is_integer(v, at_least):
    return v.denominator == 1 and v >= at_least


def spellings():
    def integers(low):
        return lambda rng: Fraction(rng.randrange(low, 10**12))

    def decimals(rng):
        while True:
            value = Fraction(rng.randrange(1, 10**7), 10 ** rng.randrange(1, 6))
            if is_decimal(value):
                return value

    def fractions(rng):
        while True:
            value = Fraction(rng.randrange(1, 1000), rng.randrange(2, 100))
            if value.denominator > 1:
                return value

    def mixed(rng):
        while True:
            part = Fraction(rng.randrange(1, 16), rng.randrange(2, 17))
            if part < 1 and part.denominator > 1:
                return rng.randrange(1, 100) + part

    def mixed_number(name, joiner):
        # "2 1/2", "2 and 1/2".
        return Spelling(name, lambda v: v > 1 and v.denominator > 1, mixed,
                        lambda v: f"{whole_part(v)}{joiner}{fraction_part(v).numerator}/{fraction_part(v).denominator}")

    def whole_and_part(name, joiner, parts):
        # A whole part, then its fraction written by `parts` ("2½",
        # "2 and a half").
        return Spelling(name, lambda v: v > 1 and fraction_part(v) in parts,
                        lambda rng: rng.randrange(1, 100) + rng.choice(list(parts)),
                        lambda v: f"{whole_part(v)}{joiner}{parts[fraction_part(v)]}")

    def round_numbers(rng):
        return Fraction(rng.randrange(1, 99) * 10 ** rng.randrange(2, 13))

    def scaled(scale):
        return lambda rng: Fraction(rng.randrange(1, 1000), rng.choice([1, 10, 100])) * scale

    def is_decimal(v):
        # Three decimals after a whole part are a thousands group as well
        # ("1,250"), which the readers of thousands commas take for one.
        places = decimal_places(v)
        return v.denominator > 1 and places is not None and (places != 3 or v < 1)

    def is_round(v):
        return v.denominator == 1 and trailing_zeros(v.numerator)[1] >= 2

    def with_exponent(v, letter):
        n, k = trailing_zeros(v.numerator)
        return f"{n}{letter}{k}"

    def times_ten(v, sign):
        n, k = trailing_zeros(v.numerator)
        return f"{n}{sign}10^{k}"

    def scale_word(scale, word):
        return Spelling(f"scale {word!r}", lambda v: v > 0 and decimal_places(v / scale) is not None
                        and v / scale < 10**6, scaled(scale), lambda v: decimal_digits(v / scale) + word)

    table = []
    for separator, whole in GROUP_SEPARATORS.items():
        table.append(Spelling(f"groups {separator!r}", lambda v: is_integer(v, 1000), integers(1000),
                              lambda v, s=separator: grouped(v.numerator, s), whole))
    for first in MIXED:
        for rest in MIXED:
            if first != rest:
                kinds = {first, rest}
                whole = {"$"} if kinds <= {",", "{,}"} else {"="} if kinds <= {" ", "\\,"} else set()
                table.append(Spelling(f"groups {first!r} then {rest!r}", lambda v: is_integer(v, 10**6),
                                      integers(10**6), lambda v, a=first, b=rest: mixed_groups(v.numerator, a, b),
                                      whole))
    for separator in [",", " ", "'"]:
        table.append(Spelling(f"Indian groups {separator!r}", lambda v: is_integer(v, 10**5), integers(10**5),
                              lambda v, s=separator: indian(v.numerator, s)))
    for separator, whole in DECIMAL_SEPARATORS.items():
        table.append(Spelling(f"decimal {separator!r}", is_decimal, decimals,
                              lambda v, s=separator: decimal_digits(v).replace(".", s), whole))
    table += [
        mixed_number("mixed number", " "),
        whole_and_part("vulgar fraction", "", VULGAR),
        whole_and_part("blank and vulgar fraction", " ", VULGAR),
        mixed_number("mixed number with and", " and "),
        whole_and_part("vulgar fraction after and", " and ", VULGAR),
        whole_and_part("fraction in words after and", " and ", IN_WORDS),
        Spelling("fraction", lambda v: v.denominator > 1, fractions, lambda v: f"{v.numerator}/{v.denominator}",
                 {"=", "x=", "(,)"}),
        Spelling("exponent", is_round, round_numbers, lambda v: with_exponent(v, "e")),
        Spelling("signed exponent", is_round, round_numbers, lambda v: with_exponent(v, "E+")),
        Spelling("power of ten", lambda v: is_round(v) and trailing_zeros(v.numerator)[0] == 1,
                 lambda rng: Fraction(10 ** rng.randrange(2, 16)),
                 lambda v: f"10^{trailing_zeros(v.numerator)[1]}", {"=", "x="}, negative=False),
        Spelling("times a power of ten", is_round, round_numbers, lambda v: times_ten(v, " * "), {"=", "x="}),
        Spelling("LaTeX times a power of ten", is_round, round_numbers, lambda v: times_ten(v, " \\times ")),
        Spelling("times sign and a power of ten", is_round, round_numbers, lambda v: times_ten(v, "\u00d7")),
        scale_word(10**6, " million"),
        scale_word(10**3, " thousand"),
        scale_word(10**6, "M"),
        scale_word(10**3, "k"),
        scale_word(10**6, "\\text{ million}"),
        Spelling("minutes and seconds", lambda v: False,
                 lambda rng: Fraction(60 * rng.randrange(1, 60) + rng.randrange(1, 60)),
                 lambda v: f"{v.numerator // 60} minutes {v.numerator % 60}", only={"rotation"}),
        Spelling("feet and inches", lambda v: False,
                 lambda rng: rng.randrange(1, 40) + Fraction(rng.randrange(1, 12), 12),
                 lambda v: f"{whole_part(v)}'{fraction_part(v) * 12}\"", only={"structural"}),
    ]
    return table


SPELLINGS = spellings()


class Quantity(Spelling):
    """A quantity that the problem states where a check reads one number,
    written with two numbers or a number and a constant: `draw(rng)` gives
    its value, its text and the numbers written in it (the first and the
    last, which a reader of one run of digits takes for the quantity). No
    candidate writes one."""

    def __init__(self, name, draw, whole=(), only=None):
        self.drawn = {}

        def sample(rng):
            value, written, parts = draw(rng)
            self.drawn[value] = written, parts
            return value

        super().__init__(name, lambda v: False, sample, lambda v: self.drawn[v][0], whole, only, negative=False)

    def __repr__(self):
        return f"Quantity({self.name!r})"

    def parts(self, value):
        return self.drawn[value][1]


E = Decimal("2.718281828459045235360287471352662497757247093699959574966967627724076630353")


def quantities():
    """The quantities whose terms the checks must not take for them:
    arithmetic in words and in signs, constants, compound amounts and scale
    abbreviations that no list of scale words names. A displayed system's
    side reads plain arithmetic ("2*3", "3 + 4") whole, and so does a point's
    coordinate."""

    def decimal_number(rng):
        return Fraction(rng.randrange(2, 10**4), rng.choice([1, 1, 10, 100]))

    def small(rng):
        return Fraction(rng.randrange(2, 13))

    def quantity(name, value, template, numbers=lambda rng: (decimal_number(rng), small(rng)), whole=(), only=None):
        # `template` writes the numbers' texts; value(*numbers) is the
        # quantity, its first and last numbers the terms read for it.
        def draw(rng):
            xs = numbers(rng)
            written = template(*map(text, xs)) if callable(template) else template.format(*map(text, xs))
            return Fraction(value(*xs)), written, [xs[0], xs[-1]]

        return Quantity(name, draw, whole, only)

    def irrational(constant):
        return lambda a: Fraction(Decimal(a.numerator) * constant / a.denominator)

    def one(rng):
        return (decimal_number(rng),)

    def difference(rng):
        b = small(rng)
        return decimal_number(rng) + b, b

    def quotient(rng):
        b = small(rng)
        return decimal_number(rng) * b, b

    def power(rng):
        return Fraction(rng.randrange(2, 13)), Fraction(rng.randrange(2, 5))

    def share(rng):
        b = Fraction(rng.choice([2, 4, 5, 8, 10, 20, 25]))
        return Fraction(rng.randrange(1, int(b))), b

    def factorial(rng):
        return (Fraction(rng.randrange(3, 10)),)

    def clock(rng):
        return Fraction(rng.randrange(1, 60)), Fraction(rng.randrange(10, 60))

    def feet(rng):
        return Fraction(rng.randrange(1, 100)), Fraction(rng.randrange(1, 12))

    def cents(rng):
        return Fraction(rng.randrange(1, 10**4)), Fraction(rng.randrange(1, 100))

    def integer(rng):
        return (Fraction(rng.randrange(1, 100)),)

    def scaled(scale):
        return lambda a: a * scale

    ordinal = {2: "nd", 3: "rd"}
    arithmetic = {"=", "(,)"}
    not_displayed = set(SPELLED) - {"system"}
    table = [
        # Arithmetic in words.
        quantity("times", lambda a, b: a * b, "{} times {}"),
        quantity("minus", lambda a, b: a - b, "{} minus {}", difference),
        quantity("divided by", lambda a, b: a / b, "{} divided by {}", quotient),
        quantity("to the power", lambda a, b: a**int(b), "{} to the power {}", power),
        quantity("to the nth power", lambda a, b: a**int(b),
                 lambda a, b: f"{a} to the {b}{ordinal.get(int(b), 'th')} power", power),
        quantity("out of", lambda a, b: a / b, "{} out of {}", share),
        quantity("half of", lambda a: a / 2, "half of {}", one),
        # Signs.
        quantity("product *", lambda a, b: a * b, "{}*{}", whole=arithmetic),
        quantity("product \u00d7", lambda a, b: a * b, "{} \u00d7 {}"),
        quantity("product \\times", lambda a, b: a * b, "{} \\times {}"),
        quantity("product \\cdot", lambda a, b: a * b, "{} \\cdot {}"),
        quantity("quotient \u00f7", lambda a, b: a / b, "{} \u00f7 {}", quotient),
        quantity("sum +", lambda a, b: a + b, "{} + {}", whole=arithmetic),
        quantity("difference -", lambda a, b: a - b, "{} - {}", difference, whole=arithmetic),
        quantity("power **", lambda a, b: a**int(b), "{} ** {}", power),
        quantity("factorial", lambda a: math.factorial(int(a)), "{}!", factorial),
        # Constants.
        quantity("times \\pi", irrational(PI), "{}\\pi", one),
        quantity("times \u03c0", irrational(PI), "{}\u03c0", one),
        quantity("times e", irrational(E), "{}e", one),
        # Compound amounts.
        quantity("minutes and seconds", lambda m, s: 60 * m + s, "{} minutes and {} seconds", clock),
        quantity("minutes, seconds", lambda m, s: 60 * m + s, "{} minutes, {}", clock),
        quantity("minutes:seconds", lambda m, s: 60 * m + s, lambda m, s: f"{m}:{int(s):02d} (minutes:seconds)", clock),
        quantity("feet and inches", lambda f, i: f + i / 12, "{} feet and {} inches", feet),
        quantity("and cents", lambda d, c: d + c / 100, "{} and {} cents", cents),
        quantity("and one-half", lambda a: a + Fraction(1, 2), "{} and one-half", integer),
        quantity("and three-quarters", lambda a: a + Fraction(3, 4), "{} and three-quarters", integer),
        quantity("and \\frac", lambda a: a + Fraction(1, 2), "{} and $\\frac{{1}}{{2}}$", integer),
        quantity("and (1/2)", lambda a: a + Fraction(1, 2), "{} and (1/2)", integer),
        # A displayed side reads the hyphenated mixed number as a difference.
        quantity("hyphenated mixed number", lambda a: a + Fraction(1, 2), "{}-1/2", integer, {"(,)"}, not_displayed),
        # Scale abbreviations that no list names.
        quantity("scale m", scaled(10**6), "{}m", one),
        quantity("scale mil", scaled(10**6), "{} mil", one),
        quantity("scale mm", scaled(10**6), "{}mm", one),
        quantity("scale mln", scaled(10**6), "{} mln", one),
        quantity("scale bil", scaled(10**9), "{} bil", one),
        quantity("scale b", scaled(10**9), "{}b", one),
        quantity("scale grand", scaled(10**3), "{} grand", one),
        quantity("scale lac", scaled(10**5), "{} lac", one),
    ]
    return table


def spelling_for(rng, family):
    """A spelling of the table or a quantity that `family` may use, or None
    (plain decimals) half the time."""
    if rng.random() < 0.5:
        return None
    return rng.choice([s for s in SPELLINGS + QUANTITIES if s.only is None or family in s.only])


def spelled(value, spelling):
    """`value` written in `spelling` (its magnitude, a '-' before it when
    negative), or plainly when `spelling` is None."""
    if spelling is None:
        return text(value)
    return ("-" if value < 0 else "") + spelling.write(abs(value))


def candidate_spelling(rng, value, reader):
    """`value` written in a spelling drawn from those that can write it:
    (text, whether `reader` takes it whole), or None when none can."""
    fitting = [s for s in SPELLINGS if s.only is None and s.fits(abs(value)) and (value >= 0 or s.negative)]
    if not fitting:
        return None
    spelling = rng.choice(fitting)
    return spelled(value, spelling), reader in spelling.whole


def expected(right, declined=False):
    """The outcome a case expects, and the one its rule decides on the true
    values."""
    return ("declined" if declined else verdict(right)), verdict(right)


def misread(spelling, value):
    """The numbers that a reader of one run of digits would take for a
    quantity written with `spelling`: each family adds the answers computed
    on them, which verify only where the check reads a term for the whole."""
    return [] if spelling is None else [p for p in spelling.parts(value) if p != value]


# The places where a family's problems state a number that a check reads,
# for the families with more than one (a compound bound, a side of a system
# and a value of a table are drawn among alike places): a spelling is written
# in one of them.
PLACES = {
    "percent": ["rate", "price"], "structural": ["closed", "tripling", "mixture strength", "mixture grams",
                                                 "triangle", "tree distance", "tree wire"],
}


def place_for(rng, family, spelling, place):
    return place if place or spelling is None else rng.choice(PLACES.get(family, [None]))


def percent_cases(rng, spelling=None, place=None):
    scale = rng.choice([10**3, 10**7, 10**12, 9 * 10**15])
    cents = rng.randrange(100, scale * 100)
    price = Fraction(cents, 100)
    rate = Fraction(rng.randrange(1, 100000), rng.choice([1, 10, 100, 1000]))
    # The rate or the price written in a spelling: the rate's reader takes
    # one run of digits, the price's reads thousands commas and "{,}".
    place = place_for(rng, "percent", spelling, place)
    bases = []
    if place == "rate":
        rate = spelling.sample(rng)
        rate_text, price_text, declined = spelling.write(rate), decimal_digits(price), True
        bases = [price / (1 + r / 100) for r in misread(spelling, rate)]
    elif place == "price":
        price = spelling.sample(rng)
        rate_text, price_text, declined = text(rate, 30), spelling.write(price), "$" not in spelling.whole
        bases = [p / (1 + rate / 100) for p in misread(spelling, price)]
    else:
        shape = rng.random()
        rate_text, declined = text(rate, 30), False
        price_text = f"{cents // 100:,}.{cents % 100:02d}" if shape < 0.3 else f"{cents // 100}.{cents % 100:02d}"
    # Words that the check's pattern names stand beside the numbers ("$150 in
    # 2024 dollars", "in 2024 are 20 percent"): each is read whole.
    opening = rng.choice(["This year the price is {} percent higher than last year",
                          "Prices in 2024 are {} percent higher than in 2023"])
    ending = rng.choice([" today", " in 2024 dollars", " for 2 tickets"])
    problem = (
        f"{opening.format(rate_text)}. Find last year's price if the price is now ${price_text}{ending}."
    )
    base = price / (1 + rate / 100)
    candidates = [text(b) for b in bases] + sorted(
        {text(base), text(round(base * 100) / Fraction(100)), text(base + Fraction(4, 1000)),
         text(base - Fraction(2, 100)), str(round(base)), text(Fraction(float(base))), text(base + 1)})
    for c in dict.fromkeys(candidates):
        gap = abs(Fraction(c) - base)
        bound = max(base * TOLERANCE, Fraction(1, 100))
        if min(abs(gap - bound), abs(gap - 1)) > Fraction(1, 10**30):
            yield problem, c, *expected(gap <= bound and gap < 1, declined)


def rotation_cases(rng, spelling=None, place=None):
    period = rng.choice([
        Fraction(rng.randrange(1, 1000)),
        Fraction(rng.randrange(1, 10**6), rng.choice([10, 100, 1000])),
        Fraction(rng.randrange(10**15, 10**18)),
    ]) if spelling is None else spelling.sample(rng)
    problem = (
        f"A wheel makes one complete revolution every {spelled(period, spelling)} seconds. How many degrees does it "
        "turn per second, and how many seconds does it take to turn 180 degrees?"
    )
    d, s = 360 / period, period / 2
    terms = [(360 / p, p / 2) for p in misread(spelling, period) if p]
    for pair in terms + [(d, s), (Fraction(float(d)), Fraction(float(s))), (d + 1, s), (d, s + Fraction(1, 2)),
                         (d * (1 + Fraction(3, 10**9)), s), (s, d)]:
        right = matches(pair[0], d) and matches(pair[1], s)
        yield problem, [text(v) for v in pair], *expected(right, spelling is not None)


def slope_cases(rng, spelling=None, place=None):
    k = Fraction(rng.randrange(-50, 50), rng.choice([1, 2, 4, 5]))
    c = rng.randrange(-10**6, 10**6)
    big = rng.choice([0, 10**17, 10**20, 2**53])
    off = rng.choice([0, 0, 1, 3])  # a constant in the x difference besides h
    x1, x2 = (f"{big + off} + a", f"{big} + a + h") if big or off else ("a", "a + h")
    # A constant of the y coordinates written in a spelling: the points'
    # reader takes fractions and arithmetic whole, and no other spelling.
    constant = spelled(spelling.sample(rng), spelling) if spelling else str(c)
    declined = off != 0 or (spelling is not None and "(,)" not in spelling.whole)
    problem = (
        f"Find the slope of the line passing through the points ({x1}, {text(k)}a + {constant}) and "
        f"({x2}, {text(k)}(a + h) + {constant})."
    )
    for candidate in sorted({text(k), text(k + Fraction(1, 2)), text(k + 1)}):
        yield problem, candidate, *expected(matches(candidate, k), declined)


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


def table_cases(rng, spelling=None, place=None):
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
    shown = [[text(x), text(y)] for x, y in zip(xs, ys)]
    lines = {(m, b), (m, b + 1), (m + Fraction(1, 2), b)}
    if spelling is not None:
        # One value written in a spelling: the table's reader takes none whole.
        row, column = rng.randrange(3), rng.randrange(2)
        value = spelling.sample(rng)
        for part in misread(spelling, value):
            (xs if column == 0 else ys)[row] = part
            lines.add(table_line(xs, ys) or (m, b))
        (xs if column == 0 else ys)[row] = value
        shown[row][column] = spelling.write(value)
    rows = ", ".join((f"({x}, {y})", f"{x} and {y}")[rng.random() < 0.3] for x, y in shown)
    problem = f"Find the linear equation through the x-values and y-values of the table: {rows}."
    line = table_line(xs, ys)
    for mm, bb in sorted(lines):
        candidate = f"y={text(mm)}x+{text(bb)}".replace("+-", "-")
        right = bool(line) and matches(mm, line[0]) and matches(bb, line[1])
        yield problem, candidate, *expected(right, not line or spelling is not None)


# What may follow a bound without continuing it: the check still reads the
# bound alone.
AFTER_BOUND = ["", " (2 marks)", ", 2 marks", " [3 pts]", "; 2", ", 8 \\geq x", " (20 marks)", " in 2 steps",
               " for 3 marks", " and 8 \\geq x"]


def compound_cases(rng, spelling=None, place=None):
    bounds = [Fraction(rng.randrange(-10**6, 10**6), rng.choice([1, 10, 100])) for _ in range(rng.randrange(2, 4))]
    if rng.random() < 0.3:
        bounds = [Fraction(2**53 + rng.randrange(-5, 5)) for _ in bounds]
    sign = rng.choice(["\\leq", "\u2264", "<="])
    # Bounds written in a spelling: the check reads thousands commas, blanks,
    # thin spaces and "\," whole, and leaves alone a number it would read in
    # part. What follows a bound is not read with it.
    shown = [text(b) for b in bounds]
    declined, terms = False, []
    if spelling is not None:
        for i in rng.sample(range(len(bounds)), rng.randrange(1, len(bounds) + 1)):
            bounds[i] = (-1 if bounds[i] < 0 and spelling.negative else 1) * spelling.sample(rng)
            shown[i] = spelled(bounds[i], spelling)
            terms += [min(bounds[:i] + [part] + bounds[i + 1:]) for part in misread(spelling, bounds[i])]
        declined = "<=" not in spelling.whole
    afters = [rng.choice(AFTER_BOUND) for _ in bounds]
    problem = "Solve the compound inequality " + " and ".join(f"x {sign} {w}{after}"
                                                           for w, after in zip(shown, afters)) + "."
    tightest = min(bounds)
    for u in dict.fromkeys(terms + sorted({tightest, max(bounds), tightest + 1, tightest + Fraction(1, 10**12),
                                           tightest - 1})):
        yield problem, f"(-infinity, {text(u)}]", *expected(matches(u, tightest), declined)
        # A candidate's bound written in a spelling: its reader takes one
        # number and none of them whole.
        written = candidate_spelling(rng, u, "interval")
        if written is not None:
            yield problem, f"(-infinity, {written[0]}]", "declined", None


def cos_sum_roots(a, b):
    fractions = sorted({Fraction(2 * k + 1, m) for m in (a + b, abs(a - b)) for k in range(m)})
    with localcontext() as ctx:
        ctx.prec = 60
        return [format((Decimal(f.numerator) * PI / f.denominator).quantize(Decimal("0.000001")), "f")
                for f in fractions]


def cos_sum_cases(rng, spelling=None, place=None):
    a, b = rng.sample(range(1, 13), 2)
    # A coefficient written in a spelling is not read.
    shown = str(a)
    terms = []
    if spelling:
        value = spelling.sample(rng)
        shown = spelling.write(value)
        terms = [cos_sum_roots(int(p), b) for p in misread(spelling, value)
                 if p.denominator == 1 and 0 < p < 13 and p != b]
    problem = f"Solve $\\cos({shown}\\theta) + \\cos({b}\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$."
    roots = cos_sum_roots(a, b)
    shuffled = rng.sample(roots, len(roots))
    moved = list(roots)
    moved[rng.randrange(len(moved))] = format(Decimal(roots[0]) + Decimal("0.01"), "f")
    for candidate in terms:
        yield problem, candidate, "declined", "refuse"
    for candidate, right in zip([shuffled, [", ".join(roots)], moved, roots + roots[:1]], [True, True, False, False]):
        yield problem, candidate, *(("declined", None) if spelling else expected(right))
    # Roots written with decimal commas are not read as two numbers each.
    yield problem, [", ".join(r.replace(".", ",") for r in roots)], "declined", None


def double_angle_values(s, negative):
    """cos(a), sin(2a), cos(2a), tan(2a) of sin(a) = s with the sign of cos(a)
    (60 digits), or None when cos(2a) is zero to double precision."""
    with localcontext() as ctx:
        ctx.prec = 60
        sd = Decimal(s.numerator) / s.denominator
        c = (1 - sd * sd).sqrt() * (-1 if negative else 1)
        sin2, cos2 = 2 * sd * c, 1 - 2 * sd * sd
        if abs(cos2) <= Decimal(2) ** -52:
            return None
        return [c, sin2, cos2, sin2 / cos2]


def quadrant_of(values):
    _, sin2, cos2, _ = values
    return ("I" if sin2 >= 0 else "IV") if cos2 >= 0 else ("II" if sin2 >= 0 else "III")


def rounded(values, significant):
    with localcontext() as ctx:
        ctx.prec = significant
        return [format(+v, "f") for v in values]


def double_angle_cases(rng, spelling=None, place=None):
    digits = rng.randrange(1, 8)
    s = Fraction(rng.randrange(-10**digits, 10**digits + 1), 10**digits)
    negative = rng.random() < 0.5
    # A sine written in a spelling is not read.
    terms = []
    if spelling:
        value = spelling.sample(rng)
        shown = spelling.write(value)
        for part in misread(spelling, value):
            values = double_angle_values(part, negative) if abs(part) <= 1 else None
            if values:
                terms.append(rounded(values, 6) + [quadrant_of(values)])
    else:
        shown = text(s, 30) if s else "0"
    problem = (
        f"Given sin(a)={shown} and cos(a) {'<' if negative else '>'} 0, find cos(a), sin(2a), "
        "cos(2a), tan(2a) and the quadrant of 2a."
    )
    values = None if spelling else double_angle_values(s, negative)
    if values is None:
        for candidate in terms:
            yield problem, candidate, "declined", "refuse"
        yield problem, ["0", "0", "0", "0", "I"], "declined", None
        return
    quadrant = quadrant_of(values)
    for significant, label in ((6, quadrant), (3, quadrant), (6, "II" if quadrant == "I" else "I")):
        texts = rounded(values, significant)
        right = label == quadrant and all(
            abs(Fraction(t) - Fraction(v)) <= Fraction(7, 10000) * max(abs(Fraction(t)), abs(Fraction(v)), 1)
            for t, v in zip(texts, values))
        yield problem, texts + [label], *expected(right)


def determinant(rows):
    if len(rows) == 2:
        return rows[0][0] * rows[1][1] - rows[0][1] * rows[1][0]
    return sum((-1) ** j * rows[0][j] * determinant([r[:j] + r[j + 1:] for r in rows[1:]]) for j in range(len(rows)))


def term(coefficient, letter):
    magnitude = text(abs(coefficient), 30)
    return ("-" if coefficient < 0 else "+") + ("" if magnitude == "1" else magnitude) + letter


def solve(rows, sides):
    """The solution of a square system with a non-zero determinant (Cramer)."""
    d = determinant(rows)
    return [determinant([row[:j] + [side] + row[j + 1:] for row, side in zip(rows, sides)]) / d
            for j in range(len(rows))]


def system_cases(rng, spelling=None, place=None):
    size = rng.choice([2, 3])
    # A plain system may name its variables k, m, t or K, M, T, which write
    # scales after a number elsewhere ("5k", "2M"): here they are variables.
    letters = (rng.choice(["xyz", "kmt", "KMT"]) if spelling is None else "xyz")[:size]
    while True:
        rows = [[Fraction(rng.choice([-1, 1]) * rng.randrange(1, 10)) * rng.choice([1, Fraction(1, 2), Fraction(3, 10)])
                 for _ in range(size)] for _ in range(size)]
        if determinant(rows) != 0:
            break
    scale = rng.choice([1, 10**6, 10**15, 10**17])
    solution = [Fraction(rng.randrange(-scale * 10, scale * 10), rng.choice([1, 2, 3, 7])) for _ in range(size)]
    sides = [sum(c * v for c, v in zip(row, solution)) for row in rows]
    shown = [text(side) for side in sides]
    declined, terms = False, []
    if spelling is not None:
        # A side written in a spelling: the sides drop blanks and "\," and
        # evaluate arithmetic, and read no other spelling whole.
        k = rng.randrange(size)
        sides[k] = (-1 if spelling.negative and rng.random() < 0.3 else 1) * spelling.sample(rng)
        shown[k] = spelled(sides[k], spelling)
        terms = [solve(rows, sides[:k] + [part] + sides[k + 1:]) for part in misread(spelling, sides[k])]
        solution = solve(rows, sides)
        declined = "=" not in spelling.whole
    body = " \\\\ ".join("".join(term(c, l) for c, l in zip(row, letters)).lstrip("+") + "=" + side
                         for row, side in zip(rows, shown))
    problem = (
        f"Solve the system of equations $\\left\\{{\\begin{{array}}{{l}} {body} \\end{{array}}\\right.$ "
        + ", ".join(f"{l} = [ANS]" for l in letters)
    )
    for values in terms + [solution, [Fraction(float(v)) for v in solution], [solution[0] + 1] + solution[1:],
                           [solution[0] + Fraction(1, 10**6)] + solution[1:]]:
        residuals = [sum(c * v for c, v in zip(row, values)) - side for row, side in zip(rows, sides)]
        if any(abs(abs(r) - Fraction(1, 10**8)) < Fraction(1, 10**40) for r in residuals):
            continue
        right = all(abs(r) <= Fraction(1, 10**8) for r in residuals) and all(
            abs(v - s) < 1 for v, s in zip(values, solution))
        outcome = expected(right, declined)
        written = [f"{v.numerator}/{v.denominator}" if v.denominator > 1 else str(v.numerator) for v in values]
        yield problem, ", ".join(f"{l.lower()} = {w}" for l, w in zip(letters, written)), *outcome
        yield problem, [text(v) for v in values], *outcome
        # Values written in spellings: the per-variable reader takes blanks
        # between thousands groups and arithmetic whole, and leaves every
        # other spelling alone.
        spelled_values = [candidate_spelling(rng, v, "x=") for v in values]
        if all(spelled_values):
            whole = all(w for _, w in spelled_values)
            yield (problem, ", ".join(f"{l.lower()} = {t}" for l, (t, _) in zip(letters, spelled_values)),
                   *(outcome if whole else ("declined", outcome[1])))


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
        yield problem, "A", "declined", None
        return
    for candidate in sorted({letters, letters.lower(), letters[:1], "ABCD"}):
        yield problem, candidate, *expected(candidate.upper() == letters)


def compact_number(value):
    """A number as the structural answers write it: 12 decimals at most,
    trailing zeros dropped."""
    return decimal_digits(round(value * 10**12) / Fraction(10**12))


def structural_answers(form, value, other):
    """The right answer of a structural form and a wrong one, with `value` the
    number written in the spelling's place and `other` the rest of the form's
    numbers."""
    if form == "closed":
        return [f"{compact_number(value)}*(n+1)/2", f"{compact_number(value + 1)}*(n+1)/2"]
    if form == "tripling":
        return [f"{compact_number(value)}*3**(n-1)", f"{compact_number(value * 3)}*3**(n-1)"]
    if form.startswith("mixture"):
        a, b, grams, c = other
        if form == "mixture grams":
            grams = value
        else:
            a = value
        if a == b:
            return []
        m = (c - b) * grams / (a - b)
        return [[text(m), text(grams - m)], [text(m + 1), text(grams - m - 1)]]
    if form == "triangle":
        a = (180 - value) / 4
        return [[text(a), text(2 * a), text(value + a)], [text(a + 1), text(2 * a + 2), text(value + a + 1)]]
    g, w = (value, other[1]) if form == "tree distance" else (other[0], value)
    if w == 0:
        return []
    height = (w * w + g * g) / (2 * w)
    equation = f"{compact_number(g)}^2 + (x-{compact_number(w)})^2 = x^2"
    return [[equation, text(height)], [equation, text(height + 1)]]


def structural_cases(rng, spelling=None, place=None):
    """The structural forms that read numbers of the problem: the closed
    form's factor, the tripling prize (a dollar amount), a mixture's
    strengths and grams, the triangle's angle and the tree's distance and
    wire; a spelling is written in one of these places."""
    form = place_for(rng, "structural", spelling, place) or rng.choice(PLACES["structural"])
    value = spelling.sample(rng) if spelling else Fraction(rng.randrange(1, 170), rng.choice([1, 1, 2, 4]))
    shown = spelled(value, spelling)
    declined = spelling is not None and not (form == "tripling" and "$" in spelling.whole)
    if form == "closed":
        problem = f"Find a closed form for $\\sum\\limits_{{k=1}}^{{n}} {shown}\\left(\\frac{{k}}{{n}}\\right)$ = [ANS]"
        other = ()
    elif form == "tripling":
        # "and" before another number may go on with the amount ("$120 and 50
        # cents"): the prize is then left to the model verifier.
        more = rng.choice(["", " and 9 more prizes follow,"])
        declined = declined or bool(more)
        problem = (f"The first prize is \\${shown}{more} and each additional prize triples the last; write the "
                   "function [ANS].")
        other = ()
    elif form.startswith("mixture"):
        a, b, c = (Fraction(x) for x in rng.sample(range(5, 95, 5), 3))
        grams = Fraction(rng.randrange(1, 10**4))
        other = a, b, grams, c
        shown_a, shown_grams = (shown, text(grams)) if form == "mixture strength" else (text(a), shown)
        problem = (f"A {shown_a}% solution is mixed with a {text(b)}% solution to make {shown_grams} grams of a "
                   f"{text(c)}% solution. Grams of each: [ANS] and [ANS].")
    elif form == "triangle":
        problem = (f"In triangle ABC, angle B is twice angle A and angle C is {shown} degrees more than angle A. "
                   "Find A = [ANS], B = [ANS], C = [ANS].")
        other = ()
    else:
        other = g, w = Fraction(rng.randrange(1, 170)), Fraction(rng.randrange(1, 20))
        shown_g, shown_w = (shown, text(w)) if form == "tree distance" else (text(g), shown)
        problem = (f"A tree is supported by a wire anchored in the ground {shown_g} feet from its base. The wire is "
                   f"{shown_w} feet longer than the height of the tree. Using the variable $x$ for the height, write "
                   "the equation [ANS] and the height [ANS].")
    answers = structural_answers(form, value, other)
    for part in misread(spelling, value):
        for candidate in structural_answers(form, part, other)[:1]:
            yield problem, candidate, "declined", verdict(candidate == (answers or [None])[0])
    for candidate, right in zip(answers, [True, False]):
        yield problem, candidate, *expected(right, declined)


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
        ([digits, total + 1], False),
        # An exponent is read where the number written is an integer.
        (f"{total}e0", True), (f"{digits[0]}.{digits[1:]}e{len(digits) - 1}", True), (f"{total + 1}e0", False),
        (f"{total}e-1", False),
    ]:
        yield problem, candidate, *expected(right)


FAMILIES = {
    "percent": percent_cases, "rotation": rotation_cases, "slope": slope_cases, "table": table_cases,
    "compound": compound_cases, "cos_sum": cos_sum_cases, "double_angle": double_angle_cases,
    "system": system_cases, "structural": structural_cases, "equivalence": equivalence_cases,
    "candidate_reading": candidate_reading_cases,
}
# The families whose problems state a number a check reads, which SPELLINGS
# and QUANTITIES write in every way.
SPELLED = ["percent", "rotation", "slope", "table", "compound", "cos_sum", "double_angle", "system", "structural"]
QUANTITIES = quantities()


def run(solver, client, family, cases, tally, wrong):
    """Each case solved: tallied by outcome, by what its rule decides on the
    true values (a wrong answer verified, a right one refused) and by whether
    it was decided otherwise than expected."""
    for problem, candidate, expect, truth in cases:
        got = outcome(solver, client, problem, candidate)
        tally["cases"] += 1
        tally[got] += 1
        tally["wrong verified"] += got == "accept" and truth == "refuse"
        tally["right refused"] += got == "refuse" and truth == "accept"
        if got != expect:
            tally["wrong"] += 1
            tally["wrongly " + got] += 1
            wrong.append((family, problem, candidate, expect, got))


def new_tally():
    return {"cases": 0, "accept": 0, "refuse": 0, "declined": 0, "wrong verified": 0, "right refused": 0,
            "wrong": 0, "wrongly accept": 0, "wrongly refuse": 0, "wrongly declined": 0}


def attack(problems_per_family, seed=20261214):
    """Counts of outcomes per family, and the cases decided otherwise than
    their rule on the true values decides. Half the problems of a family
    that states a number write it in a spelling or a quantity drawn from
    SPELLINGS and QUANTITIES."""
    rng = random.Random(seed)
    client = RepairingClient(verdict="pass")
    solver = pellrun.CanonicalSolver(client)
    counts, wrong = {}, []
    for family, cases in FAMILIES.items():
        tally = counts.setdefault(family, new_tally())
        for _ in range(problems_per_family):
            spelling = spelling_for(rng, family) if family in SPELLED else None
            run(solver, client, family, cases(rng, spelling) if family in SPELLED else cases(rng), tally, wrong)
    return counts, wrong


def spelling_attack(problems_per_spelling, seed=20261215):
    """Every spelling tried by every family that states a number: counts per
    spelling, and the cases decided otherwise than their rule decides."""
    rng = random.Random(seed)
    client = RepairingClient(verdict="pass")
    solver = pellrun.CanonicalSolver(client)
    counts, wrong = {}, []
    for spelling in SPELLINGS:
        tally = counts.setdefault(spelling.name, new_tally())
        for family in SPELLED:
            if spelling.only is None or family in spelling.only:
                for _ in range(problems_per_spelling):
                    run(solver, client, family, FAMILIES[family](rng, spelling), tally, wrong)
    return counts, wrong


def quantity_attack(problems_per_place, cases_per_problem=None, seed=20261216):
    """Every quantity written in every place of every family that states a
    number: counts per quantity, and the cases decided otherwise than their
    rule decides (every one is left to the model verifier, but where the
    reader evaluates that arithmetic). Each problem offers the answers
    computed on the quantity's terms first, then those on the quantity;
    `cases_per_problem` keeps the first few."""
    rng = random.Random(seed)
    client = RepairingClient(verdict="pass")
    solver = pellrun.CanonicalSolver(client)
    counts, wrong = {}, []
    for quantity in QUANTITIES:
        tally = counts.setdefault(quantity.name, new_tally())
        for family in SPELLED:
            if quantity.only is not None and family not in quantity.only:
                continue
            for place in PLACES.get(family, [None]):
                for _ in range(problems_per_place):
                    cases = itertools.islice(FAMILIES[family](rng, quantity, place), cases_per_problem)
                    run(solver, client, family, cases, tally, wrong)
    return counts, wrong


def test_every_check_family_decides_as_its_rule_on_the_true_values():
    counts, wrong = attack(8)
    assert wrong == [], wrong[:10]
    assert all(tally["cases"] > 0 for tally in counts.values()), counts


def test_every_spelling_of_a_number_is_read_whole_or_left_to_the_model_verifier():
    counts, wrong = spelling_attack(1)
    assert wrong == [], wrong[:10]
    assert all(tally["cases"] > 0 for tally in counts.values()), counts


def test_no_check_takes_a_term_of_a_quantity_for_the_quantity():
    counts, wrong = quantity_attack(1, cases_per_problem=3)
    assert wrong == [], wrong[:10]
    assert all(tally["cases"] > 0 for tally in counts.values()), counts


def totals(counts):
    return {key: sum(t[key] for t in counts.values()) for key in new_tally()}


if __name__ == "__main__":
    size = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    results = {"every family": attack(size), "every spelling, every family": spelling_attack(max(1, size // 10)),
               "every quantity, every place": quantity_attack(max(1, size // 10))}
    for family, tally in results["every family"][0].items():
        print(family, tally)
    for name, (counts, mistakes) in results.items():
        print(f"{name}: {totals(counts)}")
    mistakes = [case for _, found in results.values() for case in found]
    for case in mistakes[:: max(1, len(mistakes) // 20)]:
        print(case)
