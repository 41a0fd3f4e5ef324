"""Every Python code block of the README runs as it is copied: each alone, in
a fresh interpreter started in the project's folder, with
PELLRUN_CHAT_BASE_URL at a stand-in chat service on 127.0.0.1 that plays the
model behind it (a plan for the planner's prompt, a candidate for a reason
step, "4" for anything else, streamed when a stream is asked for)."""

import json
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import pellrun
from chat_standin import Reply
from solve_fixtures import PLANNER_PREFIX, REASON_PREFIX, arithmetic_plan, problem_ref_of

ROOT = Path(__file__).resolve().parents[2]
BLOCK = re.compile(r"^```python\n(.*?)^```$", re.S | re.M)


def python_blocks():
    return BLOCK.findall((ROOT / "README.md").read_text())


def model_behind_the_service(request):
    prompt = request.body["messages"][-1]["content"]
    if prompt.startswith(PLANNER_PREFIX):
        text = json.dumps(arithmetic_plan(problem_ref_of(prompt)))
    elif prompt.startswith(REASON_PREFIX):
        text = json.dumps({"candidate": "14", "reasoning_summary": "multiplication before addition"})
    else:
        text = "4"
    return Reply.stream([text]) if request.body.get("stream") else Reply.completion(text)


def test_the_readme_has_python_blocks():
    assert python_blocks()


@pytest.mark.parametrize("block", python_blocks(), ids=lambda code: code.splitlines()[-1][:40])
def test_readme_python_block_runs_as_copied(chat_service, block):
    chat_service(model_behind_the_service)
    # The child imports the same pellrun this test run imports.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([str(Path(pellrun.__file__).parents[1])] + sys.path))
    done = subprocess.run([sys.executable, "-c", block], cwd=ROOT, capture_output=True, text=True, env=env,
                          timeout=120)
    assert done.returncode == 0, done.stderr
