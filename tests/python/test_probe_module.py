# Tests that drive the ports through the test-only module _pellrun_probe
# skip, saying why, where it is not built: after a plain `pip install .`,
# which leaves it out. Run from a copy of this folder, away from the build
# tree where the module would be found.
import os
import shutil
import subprocess
import sys

from conftest import PROBE_MISSING

TESTS = os.path.dirname(os.path.abspath(__file__))

NEEDING_THE_PROBE = [
    "test_forked_child.py::test_a_child_makes_module_calls_while_a_thread_of_the_parent_was_dropping_references",
    "test_blueprint_materializer_port.py::test_a_ready_reply_gives_the_arguments",
]


def test_tests_that_need_the_probe_module_skip_without_it_saying_why(tmp_path):
    copy = tmp_path / "tests" / "python"
    shutil.copytree(TESTS, copy, ignore=shutil.ignore_patterns("__pycache__", "native"))
    env = {name: value for name, value in os.environ.items() if name not in ("PELLRUN_PROBE_DIR", "PYTHONPATH")}
    out = subprocess.run([sys.executable, "-m", "pytest", "-q", "-rs", "-p", "no:cacheprovider", *NEEDING_THE_PROBE],
                         cwd=copy, env=env, capture_output=True, text=True, timeout=300)
    assert out.returncode == 0, out.stdout + out.stderr
    assert "2 skipped" in out.stdout, out.stdout
    assert PROBE_MISSING in " ".join(out.stdout.split()), out.stdout
