"""The library's log is quiet by default: a solve writes nothing to standard
error unless something goes wrong (a warning) or PELLRUN_LOG_LEVEL asks for
more. A solve with context admission is the loudest the library gets: it
prepares and removes a context branch, which it narrates at info level."""

import os
import subprocess
import sys

import pytest

SOLVE = r"""
import json, sys
sys.path.insert(0, {tests!r})
import pellrun
from profile_fixtures import context_admission_portfolio
from solve_fixtures import ContextAdmissionClient

solver = pellrun.CanonicalSolver(ContextAdmissionClient(), strategy_profile=json.dumps(context_admission_portfolio()))
delivery = solver.solve("What is 2 + 3*4?", "request-1")
kinds = [event["kind"] for event in delivery["public_trace"]]
print(delivery["internal_result"]["answer"], "context_branch_prepared" in kinds)
"""

PLANTED_WARNING = "[warning] pellrun::context_admission: context store parent "
BRANCH_INFO = "[info] brimsel_context::parallel::manager: Creating branch "


def environment_with_level(level):
    """This process's environment with PELLRUN_LOG_LEVEL set to `level`, or
    unset for None."""
    env = {k: v for k, v in os.environ.items() if k != "PELLRUN_LOG_LEVEL"}
    if level is not None:
        env["PELLRUN_LOG_LEVEL"] = level
    return env


def solve_with_context_admission(tmp_path, level, planted):
    """Runs the solve in a child process with a temporary directory of its
    own (where, when `planted`, a file stands at this user's parent of
    context stores, which the solve warns about); its standard error."""
    if planted:
        (tmp_path / f"carnfeld-brimsel-context-{os.geteuid()}").write_text("planted")
    env = environment_with_level(level)
    env["TMPDIR"] = str(tmp_path)
    script = SOLVE.format(tests=os.path.dirname(__file__))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=env, timeout=120)
    assert out.returncode == 0, out.stderr
    assert out.stdout == "14 True\n"
    return out.stderr


@pytest.mark.parametrize(
    "level, planted, present, absent",
    [
        # Quiet by default; a warning still gets through.
        (None, False, [], None),
        (None, True, [PLANTED_WARNING], "[info]"),
        ("warning", True, [PLANTED_WARNING], "[info]"),
        ("loud", False, [], None),  # a name it does not know leaves the default
        # More when asked for.
        ("info", False, [BRANCH_INFO], "[debug]"),
        ("INFO", True, [PLANTED_WARNING, BRANCH_INFO], "[debug]"),
        ("debug", False, [BRANCH_INFO], None),
        # Nothing at all.
        ("off", True, [], None),
    ],
)
def test_a_solve_logs_from_the_level_asked_for(tmp_path, level, planted, present, absent):
    stderr = solve_with_context_admission(tmp_path, level, planted)
    if not present:
        assert stderr == ""
    for text in present:
        assert text in stderr
    if absent is not None:
        assert absent not in stderr


RETRY = r"""
import os, sys
sys.path.insert(0, {tests!r})
from chat_standin import ChatStandIn, Reply
import pellrun

replies = iter([Reply(status=503), Reply.completion("ok")])
with ChatStandIn(lambda r: next(replies)) as service:
    os.environ["PELLRUN_CHAT_BASE_URL"] = service.base_url
    req = pellrun.ChatRequest("m")
    req.message(("user", "hi"))
    print(pellrun.Client("sk-standin-token").create(req.build()))
"""


@pytest.mark.parametrize("level, warned", [(None, True), ("off", False)])
def test_the_client_warns_of_a_retry_unless_the_log_is_off(level, warned):
    env = environment_with_level(level)
    script = RETRY.format(tests=os.path.dirname(__file__))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=env, timeout=60)
    assert out.returncode == 0, out.stderr
    assert out.stdout == "ok\n"
    assert ("[warning] pellrun::http: pellrun: retrying after transient failure" in out.stderr) == warned
    if not warned:
        assert out.stderr == ""
