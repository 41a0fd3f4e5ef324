"""The README's examples must keep running: examples/solve.py (the first
command) and examples/tools.py (the complete tool example)."""

import importlib.util
import json
import os
import subprocess
import sys
from pathlib import Path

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
    # The arithmetic the README lists, evaluated exactly: powers, signs
    # binding tighter than ^, whole numbers past 64 bits, rational powers;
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
        ("What is -2^2?", "4"),
        ("What is 2^-1?", "0.5"),
        ("What is 27^(2/3)?", "9"),
        ("What is 7/2?", "3.5"),
        ("What is 10^12/3?", "333333333333.333333333333333333"),
        ("What is 2^0.5 * 10^20?", "141421356237309504880.168872421"),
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
        assert f"answer:  {answer}\n" in done.stdout, problem
        assert "status:  completed\n" in done.stdout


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
