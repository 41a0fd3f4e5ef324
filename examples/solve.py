"""Solves one arithmetic problem with a stand-in model, end to end.

    python3 examples/solve.py "What is 2 + 3*4?"

The stand-in plays the language model: it answers the planner with a
one-step plan, the reason step with the value of the problem's expression
and the model verifier, when asked, by passing that value and nothing
else. Everything
else - checking and compiling the plan, running the graph, verifying the
answer in layers and building the public envelope - is the solver's own
work. Swap the stand-in for a client of a real model (see the README) to
solve other problems.

The stand-in reads a problem only when its whole text is one expression,
optionally after "What is" or "Compute" (in any case) and before one "?" or
".": "Compute (7-2)*3/5." and "2^10" are read, "Solve for x: 3x + 7 = 22."
and "What is 2,000 + 1?" are not. The expression is the arithmetic the
solver's own check reads: numbers (digits with at most one decimal point),
+ - * / ^ and parentheses (nested at most 100 deep), ^ binding tighter than
a sign before it (-2^2 is -4, 2^-1 is 0.5), no "+-" for a sign with two
values, no implicit multiplication. It is evaluated
exactly, in whole numbers and fractions of up to 4,000 digits, without eval,
and answered exactly: a whole number in all its digits, a fraction whose
decimal ends in that decimal (7/2 is 3.5), any other as a fraction in lowest
terms (10^12/3 is 1000000000000/3).

Only a power with no exact rational value (2^0.5) is not exact. It and
everything computed from it are held between two exact bounds, and the
answer is the decimal that both bounds round to: 30 significant digits, or
all the digits of the whole part and 10 more, trailing zeros kept
(2^0.5 * 10^20 is 141421356237309504880.1688724210), and the example says
that it is rounded. The bounds are narrowed, up to 1,200 digits, until they
agree on those digits; where they never do (2^0.5 * 2^0.5 - 2, which may be
0) or where the answer would take more than 1,000 digits, the example
refuses the problem rather than answer what it did not compute.

The solver's planner takes a problem of up to 9,487 bytes here (its prompt
holds 12,000 with the request id "example-1"); a longer one fails with
"problem exceeds planner prompt envelope".
"""

import argparse
import json
import math
import re
import sys
from decimal import ROUND_CEILING, ROUND_FLOOR, Decimal, getcontext, localcontext
from fractions import Fraction

import pellrun

# Numbers of more digits than this are refused (within the 4,300 digits
# Python turns into text): 10^10^10 would take the machine's memory, and no
# answer is that long. A fraction counts the digits of its numerator and of
# its denominator.
MAX_DIGITS = 4_000
TOO_LARGE = "a number of more than 4,000 digits is beyond this example"
# The least whole number of more than MAX_DIGITS digits.
FIRST_TOO_LARGE = 10**MAX_DIGITS
# ln 10 = 2.302585..., rounded up: e^(MAX_DIGITS * this) is past 10^MAX_DIGITS.
LN_10_OR_MORE = Fraction(23026, 10000)
# Significant digits of a rounded answer; more where its whole part is
# longer: all of the whole part and ROUNDED_FRACTION_DIGITS after the point,
# so that a rounded answer never reads as a whole number.
ANSWER_DIGITS = 30
ROUNDED_FRACTION_DIGITS = 10
# A rounded answer is written in at most this many digits (leading zeros
# after the point count): past them the bounds would take seconds to narrow.
MAX_ROUNDED_DIGITS = 1_000
# The bounds of an inexact value are kept to this many significant digits,
# first a few more than the answer needs, then twice as many each time they
# do not yet agree on its digits, up to the last (past it a logarithm takes
# a good part of a second); GUARD_DIGITS more are computed than the answer
# takes.
MAX_WORKING_DIGITS = 1_200
GUARD_DIGITS = 20
# Parentheses, signs and powers nested deeper than this are refused: each
# level takes a few frames of Python's stack, which ends near 1,000.
MAX_NESTING = 100
TOKEN = re.compile(r"\s*(\d+\.?\d*|\.\d+|[-+*/^()])")
# A problem whose whole text is its question: an optional leading phrase, the
# expression, an optional end mark, white space anywhere between them.
QUESTION = re.compile(r"\s*(?:(?:what\s+is|compute)\b)?(?P<expression>.*?)[?.]?\s*", re.IGNORECASE | re.DOTALL)


class NeedsMoreDigits(Exception):
    """The bounds of an inexact value are too far apart to go on: they
    leave open whether a divisor or a base is 0 (or negative), or which
    digits the answer has. `needed` is the working precision the answer
    itself takes, when that is what fell short."""

    def __init__(self, reason, needed=0):
        super().__init__(reason)
        self.reason = reason
        self.needed = needed


class Value:
    """A number known exactly (lo == hi, a Fraction) or, once a power with
    no exact rational value entered it, only between the exact bounds
    lo < hi."""

    __slots__ = ("lo", "hi")

    def __init__(self, lo, hi=None):
        self.lo, self.hi = lo, lo if hi is None else hi

    @property
    def exact(self):
        return self.lo == self.hi

    def contains_zero(self):
        return self.lo <= 0 <= self.hi


def tokens_of(expression):
    tokens, at = [], 0
    while at < len(expression):
        match = TOKEN.match(expression, at)
        if not match:
            if expression[at:].strip():
                raise ValueError(f"cannot read {expression[at:].strip()!r}" + (f" in {expression!r}" if at else ""))
            break
        tokens.append(match.group(1))
        at = match.end()
    return tokens


def check_size(value):
    if max(abs(value.numerator), value.denominator) >= FIRST_TOO_LARGE:
        raise ValueError(TOO_LARGE)
    return Value(value)


def rounded(x, digits, rounding):
    """x rounded to `digits` significant digits in the direction `rounding`
    (a decimal context rounds every quotient correctly in its mode)."""
    if x == 0:
        return x
    with localcontext() as context:
        context.prec, context.rounding = digits, rounding
        return Fraction(Decimal(x.numerator) / x.denominator)


def bounded(lo, hi, digits):
    """The value between lo and hi: exact when they meet, else with bounds
    rounded outwards to `digits` significant digits, so that they stay short.
    Inexact, it is refused past MAX_DIGITS whole digits, or, away from 0,
    below 10^-MAX_DIGITS, as an exact one of as many digits is."""
    if lo == hi:
        return check_size(lo)
    if max(abs(lo), abs(hi)) >= FIRST_TOO_LARGE or not lo <= 0 <= hi and min(abs(lo), abs(hi)) * FIRST_TOO_LARGE < 1:
        raise ValueError(TOO_LARGE)
    return Value(rounded(lo, digits, ROUND_FLOOR), rounded(hi, digits, ROUND_CEILING))


def add(a, b, digits):
    return bounded(a.lo + b.lo, a.hi + b.hi, digits)


def subtract(a, b, digits):
    return bounded(a.lo - b.hi, a.hi - b.lo, digits)


def multiply(a, b, digits):
    if a.exact and b.exact:
        return check_size(a.lo * b.lo)
    products = (a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi)
    return bounded(min(products), max(products), digits)


def divide(a, b, digits):
    if b.exact and b.lo == 0:
        raise ValueError("division by zero")
    if b.contains_zero():
        raise NeedsMoreDigits("whether a divisor is 0")
    return multiply(a, Value(1 / b.hi, 1 / b.lo), digits)


def enclosed(d):
    """Exact bounds of what a decimal result, correctly rounded to the
    context's precision, stands for: one whole unit in its last place on
    either side (0 is only ever an exact result)."""
    unit = Fraction(10) ** (d.adjusted() - getcontext().prec + 1) if d else Fraction(0)
    return Fraction(d) - unit, Fraction(d) + unit


def power_bound(x, n, digits, rounding):
    """A bound of x^n for x >= 0 and n >= 0, below or above as `rounding`
    says: every product is rounded the same way, and each only moves it
    further out. Every partial power lies between 1 and x^n, so one past
    MAX_DIGITS, large or small, refuses the power before it takes long."""
    def checked(value):
        if value >= FIRST_TOO_LARGE or 0 < value * FIRST_TOO_LARGE < 1:
            raise ValueError(TOO_LARGE)
        return value

    result, square = Fraction(1), x
    while n:
        if n & 1:
            result = checked(rounded(result * square, digits, rounding))
        n >>= 1
        if n:
            square = checked(rounded(square * square, digits, rounding))
    return result


def whole_power(base, n, digits):
    """base^n for a whole n, on the bounds of an inexact base."""
    if n == 0:
        return Value(Fraction(1))
    if n < 0:
        if base.contains_zero():
            raise NeedsMoreDigits("whether a base with a negative power is 0")
        value = whole_power(base, -n, digits)
        return bounded(1 / value.hi, 1 / value.lo, digits)

    def low(x):
        return power_bound(x, n, digits, ROUND_FLOOR)

    def high(x):
        return power_bound(x, n, digits, ROUND_CEILING)

    if base.lo >= 0:
        return bounded(low(base.lo), high(base.hi), digits)
    if base.hi <= 0:
        lo, hi = low(-base.hi), high(-base.lo)
        return bounded(lo, hi, digits) if n % 2 == 0 else bounded(-hi, -lo, digits)
    if n % 2 == 0:
        return bounded(Fraction(0), high(max(-base.lo, base.hi)), digits)
    return bounded(-high(-base.lo), high(base.hi), digits)


def irrational_power_bounds(base, exponent, digits):
    """Exact bounds of base^exponent for a base > 0 whose power has no exact
    rational value. The decimal module computes square roots, logarithms
    and exponentials correctly rounded (within half a unit in the last
    place); each result is taken one whole unit further out, and every
    argument is rounded towards the side it bounds, so the true value lies
    between the two."""
    with localcontext() as context:
        context.prec = digits + GUARD_DIGITS
        context.rounding = ROUND_FLOOR
        base_lo = Decimal(base.numerator) / base.denominator
        context.rounding = ROUND_CEILING
        base_hi = Decimal(base.numerator) / base.denominator
        if exponent.denominator == 2:
            # base^(p/2) = sqrt(base)^p: the fast road of the common 2^0.5.
            root = Value(enclosed(base_lo.sqrt())[0], enclosed(base_hi.sqrt())[1])
            value = whole_power(root, exponent.numerator, context.prec)
            return value.lo, value.hi
        # base^e = exp(e ln base), increasing in e ln base; past
        # e^(MAX_DIGITS ln 10) it has more than MAX_DIGITS digits.
        t_lo, t_hi = sorted((exponent * enclosed(base_lo.ln())[0], exponent * enclosed(base_hi.ln())[1]))
        if max(abs(t_lo), abs(t_hi)) > MAX_DIGITS * LN_10_OR_MORE:
            raise ValueError(TOO_LARGE)
        context.rounding = ROUND_FLOOR
        t_lo = Decimal(t_lo.numerator) / t_lo.denominator
        context.rounding = ROUND_CEILING
        t_hi = Decimal(t_hi.numerator) / t_hi.denominator
        return enclosed(t_lo.exp())[0], enclosed(t_hi.exp())[1]


def check_power_size(base, exponent):
    """Refuses a power whose result would pass MAX_DIGITS, before it is
    computed; the exponent stays a fraction (one past 2^1024 is no float). An
    exact base counts the digits of its fraction (an exact result has them
    all); an inexact one the magnitude of the result at the corners of the
    bounds, whether large or small (logarithms of whole numbers, which may be
    past a float)."""
    if base.exact:
        digits_of_base = math.log10(max(abs(base.lo.numerator), base.lo.denominator))
        largest_exponent = max(abs(exponent.lo), abs(exponent.hi))
        if digits_of_base > 0 and largest_exponent > Fraction(MAX_DIGITS / digits_of_base):
            raise ValueError(TOO_LARGE)
        return
    logarithms = [abs(math.log10(abs(bound.numerator)) - math.log10(bound.denominator))
                  for bound in (base.lo, base.hi) if bound != 0]
    largest_exponent = max(abs(exponent.lo), abs(exponent.hi))
    if any(largest_exponent > Fraction(MAX_DIGITS / logarithm) for logarithm in logarithms if logarithm > 0):
        raise ValueError(TOO_LARGE)


def corner_bounds(x, exponent, digits):
    """Bounds of x^exponent for x > 0, a bound of an inexact value, and an
    exact exponent."""
    if exponent.denominator == 1:
        value = whole_power(Value(x), exponent.numerator, digits)
        return value.lo, value.hi
    return irrational_power_bounds(x, exponent, digits)


def power(base, exponent, digits):
    if base.exact and base.lo == 0 and exponent.hi < 0:
        raise ValueError("division by zero")
    check_power_size(base, exponent)
    if exponent.exact and exponent.lo.denominator == 1:
        if base.exact:
            return check_size(base.lo ** exponent.lo.numerator)
        return whole_power(base, exponent.lo.numerator, digits)
    # A power that is not known to be whole: only of a base that is not negative.
    if base.hi < 0:
        raise ValueError("a negative number to a fractional power has no real value" if exponent.exact else
                         "a negative number to a power not known exactly is beyond this example")
    if base.exact and base.lo == 0:
        if exponent.lo > 0:
            return Value(Fraction(0))
        raise NeedsMoreDigits("whether the power of 0 has a negative exponent")
    if base.lo <= 0:
        raise NeedsMoreDigits("whether a base is negative")
    if base.exact and exponent.exact:
        root = exact_root(base.lo, exponent.lo.denominator)
        if root is not None:
            return check_size(root ** exponent.lo.numerator)
        return bounded(*irrational_power_bounds(base.lo, exponent.lo, digits), digits)
    # x^e = exp(e ln x) is monotonic in x and in e: its extremes over the
    # bounds of both are at their corners.
    corners = [corner_bounds(x, e, digits) for x in {base.lo, base.hi} for e in {exponent.lo, exponent.hi}]
    return bounded(min(lo for lo, _ in corners), max(hi for _, hi in corners), digits)


def exact_root(value, degree):
    """The degree-th root of a non-negative fraction when it is a fraction, else None."""
    def integer_root(n):
        if n.bit_length() < degree:  # only 0 and 1 have such a root
            return n if n < 2 else None
        low, high = 0, 1 << (n.bit_length() // degree + 1)
        while low < high:
            middle = (low + high + 1) // 2
            low, high = (middle, high) if middle ** degree <= n else (low, middle - 1)
        return low if low ** degree == n else None
    numerator, denominator = integer_root(value.numerator), integer_root(value.denominator)
    return None if numerator is None or denominator is None else Fraction(numerator, denominator)


class Parser:
    """sum = product {(+|-) product}; product = power {(*|/) power};
    power = unary [^ power]; unary = (+|-) unary | ( sum ) | number.
    Evaluates as it reads; an inexact value keeps bounds of `digits`
    significant digits."""

    def __init__(self, expression, digits):
        self.expression = expression
        if "+-" in expression or "-+" in expression:
            raise ValueError(f"{expression!r} writes a sign with two values (+- or -+)")
        self.tokens = tokens_of(expression)
        self.at = 0
        self.digits = digits
        self.depth = 0

    def peek(self):
        return self.tokens[self.at] if self.at < len(self.tokens) else None

    def take(self):
        token = self.peek()
        if token is None:
            raise ValueError(f"{self.expression!r} ends too soon")
        self.at += 1
        return token

    def value(self):
        value = self.sum()
        if self.peek() is not None:
            raise ValueError(f"unexpected {self.peek()!r} in {self.expression!r}")
        return value

    def sum(self):
        value = self.product()
        while self.peek() in ("+", "-"):
            operation = add if self.take() == "+" else subtract
            value = operation(value, self.product(), self.digits)
        return value

    def product(self):
        value = self.unary()
        while self.peek() in ("*", "/"):
            operation = multiply if self.take() == "*" else divide
            value = operation(value, self.unary(), self.digits)
        return value

    def unary(self):
        # A sign applies to the power after it: -3^2 is -(3^2).
        if self.peek() in ("+", "-"):
            token = self.take()
            value = self.nested(self.unary)
            return Value(-value.hi, -value.lo) if token == "-" else value
        return self.power()

    def power(self):
        base = self.operand()
        if self.peek() != "^":
            return base
        self.take()
        # The exponent may carry its own sign (2^-1), and powers associate
        # to the right (2^3^2 is 2^9).
        return power(base, self.nested(self.unary), self.digits)

    def operand(self):
        token = self.take()
        if token == "(":
            value = self.nested(self.sum)
            if self.take() != ")":
                raise ValueError(f"a parenthesis is not closed in {self.expression!r}")
            return value
        if token[0].isdigit() or token[0] == ".":
            return check_size(Fraction(token))
        raise ValueError(f"unexpected {token!r} in {self.expression!r}")

    def nested(self, read):
        """What `read` reads one level deeper; past MAX_NESTING levels the
        expression is refused for its depth."""
        if self.depth == MAX_NESTING:
            raise ValueError(f"parentheses, signs and powers nested more than {MAX_NESTING} deep are beyond this"
                             " example")
        self.depth += 1
        try:
            return read()
        finally:
            self.depth -= 1


def expression_of(problem):
    """The expression that is the problem's whole question; the evaluator
    then reads all of it or refuses it."""
    expression = QUESTION.fullmatch(problem).group("expression").strip()
    if not any(character.isdigit() for character in expression):
        raise ValueError("no arithmetic expression in the problem")
    return expression


class Answer:
    """The text of a value: `exact` holds the value when the text is exactly
    it; otherwise the text is rounded to `rounded_to` significant digits."""

    def __init__(self, text, exact=None, rounded_to=None):
        self.text, self.exact, self.rounded_to = text, exact, rounded_to


def exact_text(value):
    """A whole number in all its digits; a fraction whose decimal ends, and
    has at most MAX_DIGITS digits, as that decimal; any other fraction as
    numerator/denominator in lowest terms."""
    if value.denominator == 1:
        return str(value.numerator)
    twos = (value.denominator & -value.denominator).bit_length() - 1
    rest, fives = value.denominator >> twos, 0
    while rest % 5 == 0:
        rest, fives = rest // 5, fives + 1
    places = max(twos, fives)
    if rest == 1 and places <= MAX_DIGITS:
        scaled = abs(value.numerator) * 10**places // value.denominator
        if scaled < FIRST_TOO_LARGE:
            digits = str(scaled).rjust(places + 1, "0")
            return ("-" if value < 0 else "") + digits[:-places] + "." + digits[-places:]
    return f"{value.numerator}/{value.denominator}"


def floor_log10(x):
    """The k with 10^k <= x < 10^(k+1), for a fraction x > 0 (estimated from
    bit lengths, then corrected)."""
    k = math.floor((x.numerator.bit_length() - x.denominator.bit_length()) * math.log10(2))
    while Fraction(10) ** k > x:
        k -= 1
    while Fraction(10) ** (k + 1) <= x:
        k += 1
    return k


def significant(x, digits):
    """x > 0 correctly rounded (half to even) to `digits` significant digits:
    (n, exponent) with n of exactly `digits` digits and n * 10^exponent."""
    exponent = floor_log10(x) - digits + 1
    n = round(x / Fraction(10) ** exponent)
    return (n // 10, exponent + 1) if n == 10**digits else (n, exponent)


def answer_of(value, working_digits):
    if value.exact:
        return Answer(exact_text(value.lo), exact=value.lo)
    if value.contains_zero():
        raise NeedsMoreDigits("whether the value is 0")
    least = min(abs(value.lo), abs(value.hi))
    whole_digits = floor_log10(least) + 1 if least >= 1 else 0
    digits = max(ANSWER_DIGITS, whole_digits + ROUNDED_FRACTION_DIGITS)
    written = digits if whole_digits else digits - floor_log10(least)  # 0.0012 writes 0.00 before the 12
    if written > MAX_ROUNDED_DIGITS:
        raise ValueError(f"a rounded answer of more than {MAX_ROUNDED_DIGITS:,} digits is beyond this example"
                         f" (this one takes {written:,})")
    if working_digits < digits + GUARD_DIGITS:
        raise NeedsMoreDigits("the answer's digits", digits + GUARD_DIGITS)
    lo, hi = significant(abs(value.lo), digits), significant(abs(value.hi), digits)
    if lo != hi:
        raise NeedsMoreDigits("the answer's digits")
    n, exponent = lo
    text = str(n).rjust(-exponent + 1, "0")  # exponent < 0: at least ROUNDED_FRACTION_DIGITS after the point
    return Answer(("-" if value.lo < 0 else "") + text[:exponent] + "." + text[exponent:], rounded_to=digits)


def evaluate(expression):
    """The Answer of an expression. Exact arithmetic needs one pass; an
    inexact value is evaluated again with bounds of more digits until they
    agree on the answer, or refused past MAX_WORKING_DIGITS."""
    digits = ANSWER_DIGITS + GUARD_DIGITS
    while True:
        try:
            return answer_of(Parser(expression, digits).value(), digits)
        except NeedsMoreDigits as short:
            if digits >= MAX_WORKING_DIGITS:
                raise ValueError(f"cannot tell {short.reason} from bounds of {MAX_WORKING_DIGITS:,} digits, "
                                 "so this example does not answer") from None
            digits = min(MAX_WORKING_DIGITS, max(2 * digits, short.needed))


def answer_to(problem):
    return evaluate(expression_of(problem))


# The planner asks in three ways, and each wants the plan: its first prompt,
# a shorter one when a call failed, and a repair prompt after a plan it
# refused.
PLANNER_PROMPTS = ("Produce exactly one compact public", "Return exactly one compact JSON SolutionBlueprintV1",
                   "Your previous output was rejected")


class StandInModel:
    def __init__(self, problem, request_id):
        self.answer = answer_to(problem)
        self.request_id = request_id

    def plan(self):
        return {
            "schema_version": "v1", "blueprint_id": "bp-1", "problem_ref": "problem:" + self.request_id,
            "revision": 0, "math_signature": {"domain": "general"},
            "normalized_goal": "evaluate the expression", "assumptions": [], "strategy": "direct",
            "steps": [{"step_id": "solve", "goal": "evaluate", "depends_on": [], "method": "order of operations",
                       "expected_artifact": "candidate", "tool_intents": [],
                       "completion_condition": "value found", "fallback": "recompute"}],
            "verification_obligations": [{"obligation_id": "correctness", "description": "check the value"}],
            "budgets": {"max_model_calls": 2, "max_tool_calls": 0, "max_verifier_calls": 1, "max_nodes": 8},
        }

    def chat(self, messages, temperature, max_tokens):
        prompt = messages[0]["content"]
        if prompt.startswith(PLANNER_PROMPTS):
            return json.dumps(self.plan())
        summary = "evaluated the expression exactly" if self.answer.rounded_to is None else \
            f"evaluated the expression between exact bounds; rounded to {self.answer.rounded_to} significant digits"
        candidate = json.dumps({"candidate": self.answer.text, "reasoning_summary": summary})
        if prompt.startswith("INSTRUCTION:"):
            return candidate
        if prompt.startswith("{"):
            request = json.loads(prompt)
            if request.get("role") == "mathematical process verifier":
                # Asked when the public checks cannot settle an obligation:
                # it passes only the answer it computed itself (the
                # candidate is JSON text).
                agrees = str(json.loads(request["candidate"])) == self.answer.text
                return json.dumps({"status": "pass" if agrees else "fail",
                                   "summary": "recomputed the expression", "evidence_refs": []})
            if "artifacts" in request and "task" in request:
                # A reason step's reply the solver could not read, sent back
                # for repair: the same answer again.
                return candidate
        # Anything else - the context admission prompts of a profile that
        # asks for them - is declined; the solve goes on without it. (A
        # planner, reason or verifier prompt declined like this would fail
        # the solve: a status 403 is not retried.)
        raise PermissionError("status=403 the stand-in model answers only the planner, reason and verifier steps")


# What the stand-in cannot read or evaluate (ValueError), and a solve's own
# failure ("canonical solve failed: ...", a RuntimeError).
FAILURES = (ValueError, RuntimeError)


def exit_with_error(program, error):
    """Ends the program with one line, its name and the error's text, and
    status 1."""
    sys.exit(f"{program}: error: {' '.join(str(error).split())}")


def print_rounding(answer, delivered):
    """Says so under an answer that is the stand-in's rounded one."""
    if answer.rounded_to is not None and delivered == answer.text:
        print(f"rounded: to {answer.rounded_to} significant digits; the value is known only between exact bounds")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("problem", nargs="?", default="What is 2 + 3*4?",
                        help="a problem with one arithmetic expression (default: %(default)s)")
    problem = parser.parse_args().problem
    request_id = "example-1"
    try:
        model = StandInModel(problem, request_id)
        delivery = pellrun.CanonicalSolver(model).solve(problem, request_id)
    except FAILURES as error:
        exit_with_error(parser.prog, error)
    result = delivery["internal_result"]
    print("problem:", problem)
    print("answer: ", result["answer"])
    print_rounding(model.answer, result["answer"])
    print("status: ", result["status"])
    print("public events:", len(delivery["public_trace"]), " model calls reserved:",
          result["metrics"]["reserved_model_calls"], " verifier calls:", result["metrics"]["verifier_calls"])


if __name__ == "__main__":
    main()
