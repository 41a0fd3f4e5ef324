"""The README's examples must keep running: examples/solve.py (the first
command) and examples/tools.py (the complete tool example)."""

import os
import subprocess
import sys
from pathlib import Path

import pellrun

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"


def run_example(script, *args):
    # The child imports the same pellrun this test run imports.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([str(Path(pellrun.__file__).parents[1])] + sys.path))
    return subprocess.run([sys.executable, str(EXAMPLES / script), *args], capture_output=True, text=True, env=env,
                          timeout=120)


def test_example_solves_and_prints_the_answer():
    for problem, answer in [("What is 2 + 3*4?", "14"), ("Compute (7-2)*3/5", "3")]:
        done = run_example("solve.py", problem)
        assert done.returncode == 0, done.stderr
        assert f"answer:  {answer}\n" in done.stdout
        assert "status:  completed\n" in done.stdout


def test_example_refuses_a_problem_without_arithmetic():
    done = run_example("solve.py", "hello")
    assert done.returncode != 0
    assert "no arithmetic expression" in done.stderr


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
