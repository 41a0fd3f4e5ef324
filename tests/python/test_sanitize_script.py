"""scripts/sanitize runs every test under a time-out, in both its forms (every
suite, or the named areas'), and leaves out of each run exactly the tests the
README's "Under sanitizers" names for it, each of which exists. Run from a
copy of the scripts, with stand-ins for cmake, ctest and scripts/bootstrap on
the way, so that nothing is built, installed or run."""

import json
import os
import re
import shutil
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
KINDS = ["asan", "tsan"]
FORMS = [[], ["json", "client"]]

# Tests that stay in every run: the neighbours of those left out.
KEPT = [
    "MadeOnce.AllThreadsShareTheOneObjectMadeOnce",
    "ForkedChild.TheForkWaitsForTheEnginesStepInProgress",
    "ForkedChild.TheForkDoesNotWaitForACallbackWaitingOutsideTheEngine",
    "LogTest.LinesGoToStandardErrorNotStandardOutput",
]


def left_out_by_the_readme():
    """{run: set of test names} from the rows of the README's table; a row
    may name both runs ("asan, tsan")."""
    section = (ROOT / "README.md").read_text().split("### Under sanitizers", 1)[1].split("\n## ", 1)[0]
    names = {kind: set() for kind in KINDS}
    for runs, tests in re.findall(r"^\| ((?:asan|tsan)(?:, (?:asan|tsan))*) \| (.*?) \|", section, re.M):
        for kind in runs.split(", "):
            names[kind].update(re.findall(r"`([^`]+)`", tests))
    return names


def ctest_calls(tmp_path, kind, areas):
    """The argument lists of the ctest calls scripts/sanitize makes."""
    project = tmp_path / "project"
    shutil.copytree(ROOT / "scripts", project / "scripts")
    (project / "scripts" / "bootstrap").write_text("#!/bin/sh\nexit 0\n")
    tools = tmp_path / "bin"
    tools.mkdir()
    log = tmp_path / "ctest.log"
    (tools / "cmake").write_text("#!/bin/sh\nexit 0\n")
    (tools / "ctest").write_text(
        "#!/usr/bin/env python3\nimport json, sys\n"
        f"with open({str(log)!r}, 'a') as f: f.write(json.dumps(sys.argv[1:]) + '\\n')\n")
    for tool in tools.iterdir():
        tool.chmod(0o755)
    env = dict(os.environ, PATH=f"{tools}{os.pathsep}{os.environ['PATH']}", JOBS="2")
    done = subprocess.run(["bash", str(project / "scripts" / "sanitize"), kind, *areas], capture_output=True,
                          text=True, env=env, timeout=60)
    assert done.returncode == 0, done.stderr
    return [json.loads(line) for line in log.read_text().splitlines()]


def option(args, name):
    return args[args.index(name) + 1] if name in args else None


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("areas", FORMS, ids=["every suite", "named areas"])
def test_each_run_has_a_time_out_and_leaves_out_what_the_readme_names(tmp_path, kind, areas):
    calls = ctest_calls(tmp_path, kind, areas)
    assert [option(args, "--test-dir") for args in calls] == (
        [f"build/{kind}/src/{area}" for area in areas] or [f"build/{kind}"])
    readme = left_out_by_the_readme()
    candidates = sorted(readme["asan"] | readme["tsan"] | set(KEPT))
    for args in calls:
        assert int(option(args, "--timeout")) > 0
        pattern = option(args, "-E")
        left_out = {name for name in candidates if pattern is not None and re.search(pattern, name)}
        assert left_out == readme[kind]


def test_the_tests_the_readme_leaves_out_exist():
    readme = left_out_by_the_readme()
    assert readme["asan"] and readme["tsan"]
    sources = {path: path.read_text() for path in (ROOT / "tests" / "cpp").rglob("*_test.cpp")}
    for name in sorted(readme["asan"] | readme["tsan"]):
        prefix, suite, test, case = re.fullmatch(r"(?:(\w+)/)?(\w+)\.(\w+)(?:/(\w+))?", name).groups()
        defined = re.compile(rf"\bTEST(?:_F|_P)?\(\s*{suite},\s*{test}\)")
        holders = [text for text in sources.values() if defined.search(text)]
        assert len(holders) == 1, name
        if prefix is not None:
            assert re.search(rf"INSTANTIATE_TEST_SUITE_P\(\s*{prefix},\s*{suite},", holders[0]), name
            assert f'"{case}"' in holders[0], name
