"""The README's first command ends in examples/solve.py: it must keep solving."""

import os
import subprocess
import sys
from pathlib import Path

import pellrun

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "solve.py"


def run_example(problem):
    # The child imports the same pellrun this test run imports.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([str(Path(pellrun.__file__).parents[1])] + sys.path))
    return subprocess.run([sys.executable, str(EXAMPLE), problem], capture_output=True, text=True, env=env,
                          timeout=120)


def test_example_solves_and_prints_the_answer():
    for problem, answer in [("What is 2 + 3*4?", "14"), ("Compute (7-2)*3/5", "3")]:
        done = run_example(problem)
        assert done.returncode == 0, done.stderr
        assert f"answer:  {answer}\n" in done.stdout
        assert "status:  completed\n" in done.stdout


def test_example_refuses_a_problem_without_arithmetic():
    done = run_example("hello")
    assert done.returncode != 0
    assert "no arithmetic expression" in done.stderr
