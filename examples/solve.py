"""Solves one arithmetic problem with a stand-in model, end to end.

    python3 examples/solve.py "What is 2 + 3*4?"

The stand-in plays the language model: it answers the planner with a
one-step plan, the reason step with the value of the problem's expression
and the model verifier, when asked, by recomputing it. Everything
else - checking and compiling the plan, running the graph, verifying the
answer in layers and building the public envelope - is the solver's own
work. Swap the stand-in for a client of a real model (see the README) to
solve other problems.

The stand-in reads a problem only when its whole text is one expression,
optionally after "What is" or "Compute" (in any case) and before one "?" or
".": "Compute (7-2)*3/5." and "2^10" are read, "Solve for x: 3x + 7 = 22."
and "What is 2,000 + 1?" are not. The expression is the arithmetic the
solver's own check reads: numbers (digits with at most one decimal point),
+ - * / ^ and parentheses, signs binding tighter than ^ (-2^2 is 4, 2^-1 is
0.5), no implicit multiplication. It is evaluated exactly, in whole numbers
and fractions of up to 4,000 digits, without eval; only an irrational power
(2^0.5) is approximated, to many more digits than the answer needs.
"""

import argparse
import json
import math
import re
import sys
from decimal import Decimal, localcontext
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
# Significant digits of an answer that is no whole number; more where its
# whole part is longer.
ANSWER_DIGITS = 30
TOKEN = re.compile(r"\s*(\d+\.?\d*|\.\d+|[-+*/^()])")
# A problem whose whole text is its question: an optional leading phrase, the
# expression, an optional end mark, white space anywhere between them.
QUESTION = re.compile(r"\s*(?:(?:what\s+is|compute)\b)?(?P<expression>.*?)[?.]?\s*", re.IGNORECASE | re.DOTALL)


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
    return value


def power(base, exponent):
    if base == 0 and exponent < 0:
        raise ValueError("division by zero")
    if base < 0 and exponent.denominator != 1:
        raise ValueError("a negative number to a fractional power has no real value")
    # The size of the result, in digits, before it is computed; the exponent
    # stays a fraction (one past 2^1024 is no float). A result that is a
    # fraction is then checked exactly.
    digits_of_base = math.log10(max(abs(base.numerator), base.denominator))
    if digits_of_base > 0 and abs(exponent) > Fraction(MAX_DIGITS / digits_of_base):
        raise ValueError(TOO_LARGE)
    if exponent.denominator == 1:
        return check_size(base ** exponent.numerator)
    root = exact_root(base, exponent.denominator)
    if root is not None:
        return check_size(root ** exponent.numerator)
    # Irrational: approximated well beyond the digits of the answer.
    digits = int(abs(exponent) * len(str(max(base.numerator, base.denominator)))) + 2 * ANSWER_DIGITS
    with localcontext() as context:
        context.prec = digits
        value = (Decimal(exponent.numerator) / exponent.denominator * (Decimal(base.numerator)
                                                                        / base.denominator).ln()).exp()
    return Fraction(value)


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
    power = unary [^ power]; unary = (+|-) unary | ( sum ) | number."""

    def __init__(self, expression):
        self.expression = expression
        self.tokens = tokens_of(expression)
        self.at = 0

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
            value = check_size(value + self.product() if self.take() == "+" else value - self.product())
        return value

    def product(self):
        value = self.power()
        while self.peek() in ("*", "/"):
            if self.take() == "*":
                value = check_size(value * self.power())
            else:
                divisor = self.power()
                if divisor == 0:
                    raise ValueError("division by zero")
                value = check_size(value / divisor)
        return value

    def power(self):
        base = self.unary()
        if self.peek() != "^":
            return base
        self.take()
        return power(base, self.power())

    def unary(self):
        token = self.take()
        if token in ("+", "-"):
            value = self.unary()
            return -value if token == "-" else value
        if token == "(":
            value = self.sum()
            if self.take() != ")":
                raise ValueError(f"a parenthesis is not closed in {self.expression!r}")
            return value
        if token[0].isdigit() or token[0] == ".":
            return check_size(Fraction(token))
        raise ValueError(f"unexpected {token!r} in {self.expression!r}")


def expression_of(problem):
    """The expression that is the problem's whole question; the evaluator
    then reads all of it or refuses it."""
    expression = QUESTION.fullmatch(problem).group("expression").strip()
    if not any(character.isdigit() for character in expression):
        raise ValueError("no arithmetic expression in the problem")
    return expression


def text_of(value):
    """A whole number in all its digits, else a decimal of ANSWER_DIGITS
    significant digits (more where the whole part is longer)."""
    if value.denominator == 1:
        return str(value.numerator)
    with localcontext() as context:
        context.prec = max(ANSWER_DIGITS, len(str(abs(value.numerator) // value.denominator)) + 10)
        text = format(Decimal(value.numerator) / value.denominator, "f")
    return text.rstrip("0").rstrip(".") if "." in text else text


def value_of(problem):
    return text_of(Parser(expression_of(problem)).value())


# The planner asks in three ways, and each wants the plan: its first prompt,
# a shorter one when a call failed, and a repair prompt after a plan it
# refused.
PLANNER_PROMPTS = ("Produce exactly one compact public", "Return exactly one compact JSON SolutionBlueprintV1",
                   "Your previous output was rejected")


class StandInModel:
    def __init__(self, problem, request_id):
        self.answer = value_of(problem)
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
        candidate = json.dumps({"candidate": self.answer, "reasoning_summary": "evaluated the expression"})
        if prompt.startswith("INSTRUCTION:"):
            return candidate
        if prompt.startswith("{"):
            request = json.loads(prompt)
            if request.get("role") == "mathematical process verifier":
                # Asked when the public checks cannot settle an obligation:
                # it recomputes and compares (the candidate is JSON text).
                agrees = str(json.loads(request["candidate"])) == self.answer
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("problem", nargs="?", default="What is 2 + 3*4?",
                        help="a problem with one arithmetic expression (default: %(default)s)")
    problem = parser.parse_args().problem
    request_id = "example-1"
    try:
        delivery = pellrun.CanonicalSolver(StandInModel(problem, request_id)).solve(problem, request_id)
    except FAILURES as error:
        exit_with_error(parser.prog, error)
    result = delivery["internal_result"]
    print("problem:", problem)
    print("answer: ", result["answer"])
    print("status: ", result["status"])
    print("public events:", len(delivery["public_trace"]), " model calls reserved:",
          result["metrics"]["reserved_model_calls"], " verifier calls:", result["metrics"]["verifier_calls"])


if __name__ == "__main__":
    main()
