"""Every script of the project answers --help (and -h) with its usage and
does nothing else: no build, no install, no file written. Each runs from a
copy of the project's script folders, which must be left as they were."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import pellrun

ROOT = Path(__file__).resolve().parents[2]
FOLDERS = ["scripts", "bench", "examples", ".ci"]


def runnable(path):
    # A Python file there is a script unless it is only imported (the
    # example's materializer module).
    return '__name__ == "__main__"' in path.read_text()


def scripts():
    found = sorted(p for p in (ROOT / "scripts").iterdir() if p.is_file())
    python = sorted((ROOT / "bench").glob("*.py")) + sorted((ROOT / "examples").glob("*.py"))
    return found + [p for p in python if runnable(p)] + [ROOT / ".ci" / "run"]


def files_below(root):
    return sorted(str(p.relative_to(root)) for p in root.rglob("*"))


@pytest.fixture(scope="module")
def copy(tmp_path_factory):
    root = tmp_path_factory.mktemp("project")
    for folder in FOLDERS:
        shutil.copytree(ROOT / folder, root / folder, symlinks=True)
    return root


@pytest.mark.parametrize("script", scripts(), ids=lambda p: str(p.relative_to(ROOT)))
@pytest.mark.parametrize("flag", ["--help", "-h"])
def test_help_prints_the_usage_and_does_nothing_else(copy, script, flag):
    before = files_below(copy)
    target = copy / script.relative_to(ROOT)
    command = [sys.executable, str(target)] if target.suffix == ".py" else ["bash", str(target)]
    # The Python scripts import the pellrun this test run imports.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([str(Path(pellrun.__file__).parents[1])] + sys.path))
    done = subprocess.run(command + [flag], cwd=copy, capture_output=True, text=True, env=env, timeout=60)
    assert done.returncode == 0, done.stderr
    assert "--help" in done.stdout  # the usage names its own flag
    assert files_below(copy) == before
