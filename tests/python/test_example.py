"""The README's examples must keep running: examples/solve.py (the first
command) and examples/tools.py (the complete tool example)."""

import importlib.util
import json
import os
import subprocess
import sys
from fractions import Fraction
from pathlib import Path

import pytest

import pellrun
from profile_fixtures import context_admission_portfolio

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"


def run_example(script, *args, **environment):
    # The child imports the same pellrun this test run imports.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([str(Path(pellrun.__file__).parents[1])] + sys.path),
               **environment)
    return subprocess.run([sys.executable, str(EXAMPLES / script), *args], capture_output=True, text=True, env=env,
                          timeout=120)


def test_example_solves_and_prints_the_answer():
    # The arithmetic the README lists, evaluated exactly: powers, ^ binding
    # tighter than a sign before it, whole numbers past 64 bits, rational powers;
    # an irrational power to more digits than the check needs.
    for problem, answer in [
        ("What is 2 + 3*4?", "14"),
        ("Compute (7-2)*3/5", "3"),
        ("What is 2^60+1?", "1152921504606846977"),
        ("What is 2^70?", "1180591620717411303424"),
        ("What is 100^0.5 * 10^29 + 866?", "1000000000000000000000000000866"),
        # Longer than the checks read: the stand-in's verifier decides.
        ("What is 2^500?", str(2**500)),
        ("What is 0 - 2^1023?", str(-(2**1023))),
        ("What is -2^2?", "-4"),
        ("What is -3^2 + 12?", "3"),
        ("What is (-2)^2?", "4"),
        ("What is 2^-2^2?", "0.0625"),
        ("What is 2^-1?", "0.5"),
        ("What is 27^(2/3)?", "9"),
        ("What is 7/2?", "3.5"),
        ("What is 10^12/3?", "1000000000000/3"),
        # Up to 4,000 digits; 10^4000 has one more.
        ("What is 10^3998?", str(10**3998)),
        ("What is 10^3999?", str(10**3999)),
        ("Compute 3+4.", "7"),
        # The whole question: an optional "What is" or "Compute" in any
        # case, an optional end mark, white space around them.
        ("2^10", "1024"),
        ("  what IS 3 * (2 + 1) ?  ", "9"),
        ("COMPUTE(7-2)*3/5.", "3"),
        ("What is 3.?", "3"),
        ("What is .5 + 2.", "2.5"),
    ]:
        done = run_example("solve.py", problem)
        assert done.returncode == 0, (problem, done.stderr)
        assert f"answer:  {answer}\nstatus:  completed\n" in done.stdout, problem  # and not said to be rounded


def rounded_root(value, degree, places):
    """The degree-th root of a positive fraction times 10^places, rounded to
    the nearest whole number, found with whole numbers only: the largest n
    with n^degree <= value * 10^(places * degree), and n + 1 when n + 1/2
    still lies below the root."""
    scaled = value * 10 ** (places * degree)
    low, high = 0, 1
    while high**degree <= scaled:
        high *= 2
    while low + 1 < high:
        middle = (low + high) // 2
        low, high = (middle, high) if middle**degree <= scaled else (low, middle)
    return low + 1 if Fraction(2 * low + 1, 2) ** degree < scaled else low


def decimal_text(scaled, places):
    digits = str(abs(scaled)).rjust(places + 1, "0")
    return ("-" if scaled < 0 else "") + digits[:-places] + "." + digits[-places:]


# (problem, the answer, the significant digits it is rounded to or None when
# it is exact); the references are computed here in whole numbers only.
EXACT_AND_ROUNDED_ANSWERS = [
    # A fraction near a whole number is not that number: exactly the
    # fraction, or the decimal it is when its decimal ends.
    ("What is 10^40/(10^40+1)?", f"{10**40}/{10**40 + 1}", None),
    ("What is 1 - 10^-40?", "0." + "9" * 40, None),
    ("What is 10^12/3?", "1000000000000/3", None),
    ("What is 0 - 7/3?", "-7/3", None),
    ("What is 2^-3?", "0.125", None),
    ("What is 2^70?", str(2**70), None),
    # An irrational power: all the whole digits that are right and ten more
    # (or 30 significant digits), the decimal its exact bounds both round to.
    ("What is 2^0.5 * 10^100?", decimal_text(rounded_root(Fraction(2), 2, 110), 10), 111),
    ("What is 2^0.5 * 10^20?", "141421356237309504880.1688724210", 31),
    ("What is 2^0.5 * 10^985?", decimal_text(rounded_root(Fraction(2), 2, 995), 10), 996),
    ("What is 2^(1/3)?", decimal_text(rounded_root(Fraction(2), 3, 29), 29), 30),
    ("What is 0 - (10^(1/3))^3 * 2^0.5?", decimal_text(-rounded_root(Fraction(200), 2, 28), 28), 30),
    ("What is (2^0.5 - 1)^-3?", decimal_text(7 * 10**28 + rounded_root(Fraction(50), 2, 28), 28), 30),  # 7 + 5*2^0.5
    ("What is (10^20 + 2^0.5) - 10^20?", decimal_text(rounded_root(Fraction(2), 2, 29), 29), 30),
    # Known only between bounds, even where the value is whole: it says so.
    ("What is 2^0.5 * 2^0.5?", "2." + "0" * 29, 30),
]


def test_example_answers_exactly_or_rounds_from_exact_bounds():
    solve = load_example("solve")
    for problem, text, rounded_to in EXACT_AND_ROUNDED_ANSWERS:
        answer = solve.answer_to(problem)
        assert (answer.text, answer.rounded_to) == (text, rounded_to), problem
        assert (answer.exact is None) == (rounded_to is not None), problem
    # The stand-in's verifier passes the answer it computed and nothing else:
    # not the digits of 2^0.5 * 10^100 that a guess at the precision gave.
    problem = "What is 2^0.5 * 10^100?"
    model = solve.StandInModel(problem, "r")
    right = model.answer.text
    wrong = "14142135623730950488016887242096980785696718753769480731766800000000000000000000000000000000000000000"
    for candidate, status in [(right, "pass"), (wrong, "fail"), (right[:-1], "fail")]:
        request = {"role": "mathematical process verifier", "candidate": json.dumps(candidate)}
        reply = model.chat([{"role": "user", "content": json.dumps(request)}], 0, 100)
        assert json.loads(reply)["status"] == status, candidate


def test_example_refuses_what_it_cannot_compute_exactly_or_round_from_its_bounds():
    solve = load_example("solve")
    for problem, error in [
        ("What is 2^0.5 * 10^1000?",
         "a rounded answer of more than 1,000 digits is beyond this example (this one takes 1,011)"),
        ("What is 2^0.5 / 10^990?",
         "a rounded answer of more than 1,000 digits is beyond this example (this one takes 1,020)"),
        # May be 0 (it is): no bounds tell it, so no digits are answered.
        ("What is 2^0.5 * 2^0.5 - 2?",
         "cannot tell whether the value is 0 from bounds of 1,200 digits, so this example does not answer"),
        ("What is 1 / (2^0.5 * 2^0.5 - 2)?",
         "cannot tell whether a divisor is 0 from bounds of 1,200 digits, so this example does not answer"),
        ("What is (0 - 2^0.5)^0.5?", "a negative number to a fractional power has no real value"),
        ("(" * 101 + "1" + ")" * 101,
         "parentheses, signs and powers nested more than 100 deep are beyond this example"),
        ("-" * 101 + "1", "parentheses, signs and powers nested more than 100 deep are beyond this example"),
        ("2" + "^2" * 101, "parentheses, signs and powers nested more than 100 deep are beyond this example"),
    ]:
        with pytest.raises(ValueError) as refused:
            solve.answer_to(problem)
        assert str(refused.value) == error, problem
    # One level less is read.
    assert solve.answer_to("(" * 100 + "1" + ")" * 100).text == "1"


def test_example_prints_that_a_rounded_answer_is_rounded():
    done = run_example("solve.py", "What is 2^0.5 * 10^100?")
    assert done.returncode == 0, done.stderr
    digits = decimal_text(rounded_root(Fraction(2), 2, 110), 10)
    assert (f"answer:  {digits}\n"
            "rounded: to 111 significant digits; the value is known only between exact bounds\n"
            "status:  completed\n") in done.stdout


def test_tool_example_returns_only_an_exact_integer(monkeypatch):
    monkeypatch.syspath_prepend(str(EXAMPLES))
    tools = load_example("tools").ArithmeticTools()
    assert tools.execute("portable_core.evaluate", {"expression": "2^70"}) == {"value": 2**70}
    for expression, message in [
        ("10^40/(10^40+1)", "the value is not an integer"),
        ("1 - 10^-40", "the value is not an integer"),
        ("2^0.5 * 2^0.5", "the value is not known exactly"),
    ]:
        with pytest.raises(Exception) as failed:
            tools.execute("portable_core.evaluate", {"expression": expression})
        assert (failed.value.code, str(failed.value)) == ("invalid_arguments", message), expression


def load_example(name):
    spec = importlib.util.spec_from_file_location(name, EXAMPLES / f"{name}.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class Spoiler:
    """Passes every prompt to the example's stand-in but first answers some
    itself, once each, to lead the solve to its other prompts; keeps what the
    stand-in raised."""

    def __init__(self, model, spoils):
        self.model = model
        self.spoils = dict(spoils)  # prompt prefix -> what to do instead, once
        self.raised = []

    def chat(self, messages, temperature, max_tokens):
        prompt = messages[0]["content"]
        for prefix, spoil in list(self.spoils.items()):
            if prompt.startswith(prefix):
                del self.spoils[prefix]
                return spoil()
        try:
            return self.model.chat(messages, temperature, max_tokens)
        except Exception as error:
            self.raised.append((prompt[:30], error))
            raise


def test_example_stand_in_answers_every_prompt_a_solve_sends_and_declines_context_admission():
    problem, request_id = "Compute (7-2)*3/5", "example-1"  # no public check applies: the verifier is asked

    def connection_reset():
        raise ConnectionError("connection reset")

    client = Spoiler(load_example("solve").StandInModel(problem, request_id), {
        "Produce exactly one compact public": connection_reset,  # the planner retries, with its shorter prompt
        "Return exactly one compact JSON": lambda: "{}",  # a plan it refuses: then its repair prompt
        "INSTRUCTION:": lambda: "I am not sure.",  # unreadable: the reason repair prompt
    })
    solver = pellrun.CanonicalSolver(client, strategy_profile=json.dumps(context_admission_portfolio()))
    delivery = solver.solve(problem, request_id)
    assert delivery["internal_result"]["answer"] == "3"
    assert not client.spoils
    # Declined: only the context admission prompt, and the solve went on.
    assert [prompt for prompt, _ in client.raised] == ['{"blueprint_context_summary":{']
    kinds = [event["kind"] for event in delivery["public_trace"]]
    assert "context_admission_unavailable" in kinds


TOO_LARGE = "a number of more than 4,000 digits is beyond this example"


def test_example_failure_is_one_line_and_a_failed_status():
    # (example, problem, environment, the error): a problem the stand-in
    # cannot read as a whole or cannot evaluate, and a solve that fails (a
    # wall-time limit of 1 ms).
    for script, problem, environment, error in [
        ("solve.py", "hello", {}, "no arithmetic expression in the problem"),
        ("solve.py", "What is (2+3?", {}, "'(2+3' ends too soon"),
        ("solve.py", "What is 1/0?", {}, "division by zero"),
        ("solve.py", "What is 10^10^10?", {}, TOO_LARGE),
        ("solve.py", "What is 2^(10^400)?", {}, TOO_LARGE),
        ("solve.py", "What is 10^4000?", {}, TOO_LARGE),
        ("solve.py", "What is 2 + 3*4?", {"PELLRUN_REQUEST_MAX_WALL_TIME_MS": "1"}, "canonical solve failed: "),
        # Arithmetic inside other words is not the whole question.
        ("solve.py", "Solve for x: 3x + 7 = 22.", {}, "cannot read 'Solve for x: 3x + 7 = 22'"),
        ("solve.py", "What is 2,000 + 1?", {}, "cannot read ',000 + 1' in '2,000 + 1'"),
        ("solve.py", "1e3 + 1", {}, "cannot read 'e3 + 1' in '1e3 + 1'"),
        ("solve.py", "15% of 80", {}, "cannot read '% of 80' in '15% of 80'"),
        ("solve.py", "sqrt(16)", {}, "cannot read 'sqrt(16)'"),
        ("solve.py", "2 + 3 * 4 plus 5", {}, "cannot read 'plus 5' in '2 + 3 * 4 plus 5'"),
        ("solve.py", "What is 2+2 and what is 3+3?", {}, "cannot read 'and what is 3+3' in '2+2 and what is 3+3'"),
        ("tools.py", "", {}, "no arithmetic expression in the problem"),
        ("tools.py", "7 / 0", {}, "division by zero"),
        # Past what one prompt may hold, the error names the prompt's size.
        ("tools.py", "What is 0" + "+1" * 2300 + "?", {},
         "canonical solve failed: solve budget exhausted: prompt too large: "),
        ("strategy_profile.py", "", {}, "no arithmetic expression in the problem"),
        ("strategy_profile.py", "7 / 0", {}, "division by zero"),
    ]:
        done = run_example(script, problem, **environment)
        assert done.returncode == 1, (script, problem, done.stderr)
        assert done.stdout == ""
        assert done.stderr.startswith(f"{script}: error: {error}"), (script, problem, done.stderr)
        assert done.stderr.count("\n") == 1, (script, problem, done.stderr)


def test_tool_example_answers_with_the_tool_integer_or_else_the_model_text():
    # (problem, answer as JSON, the tool's status)
    for problem, answer, status in [
        ("What is 2 + 3*4?", "14", "completed"),
        ("What is -3 - 4*5?", "-23", "completed"),
        ("What is 7/2?", '"3.5"', "invalid"),  # not an integer: the tool fails, the model answers
        ("What is 10^40/(10^40+1)?", f'"{10**40}/{10**40 + 1}"', "invalid"),  # no integer, however near
    ]:
        done = run_example("tools.py", problem)
        assert done.returncode == 0, done.stderr
        assert f"answer:  {answer}\n" in done.stdout
        assert "status:  completed\n" in done.stdout
        assert f"tool:    evaluate {status} " in done.stdout


def test_tool_example_help_prints_its_usage_and_solves_nothing():
    done = run_example("tools.py", "--help")
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("usage: tools.py [-h] [problem]")
    assert "answer:" not in done.stdout


def test_strategy_profile_example_solves_under_its_profile_and_prints_both_forms():
    done = run_example("strategy_profile.py", "What is 2 + 3*4?")
    assert done.returncode == 0, done.stderr
    assert "answer:  14\nstatus:  completed\nmodules: direct@1.0.0\n" in done.stdout
    printed = run_example("strategy_profile.py", "--print")
    assert printed.returncode == 0, printed.stderr
    envelope = json.loads(printed.stdout)
    assert envelope["tool_dispatch"]["mode"] == "blueprint_direct"
    for text in (printed.stdout, json.dumps(envelope["strategy_profile"])):  # the envelope and the bare form
        pellrun.CanonicalSolver(load_example("solve").StandInModel("What is 1 + 1?", "r"), strategy_profile=text)
