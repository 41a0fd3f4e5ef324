"""scripts/fuzz build says where its silent build's output goes before the
build starts. Run from a copy of the scripts, with stand-ins for clang and
cmake on PATH, so that nothing is built."""

import os
import shutil
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def test_fuzz_build_names_its_log_before_it_builds(tmp_path):
    project = tmp_path / "project"
    shutil.copytree(ROOT / "scripts", project / "scripts")
    tools = tmp_path / "bin"
    tools.mkdir()
    for name, body in [("clang-19", "exit 0"), ("clang++-19", "exit 0"),
                       ("cmake", 'if [ "$1" = --build ]; then echo "compiler output"; fi')]:
        (tools / name).write_text(f"#!/bin/sh\n{body}\n")
        (tools / name).chmod(0o755)
    env = dict(os.environ, PATH=f"{tools}{os.pathsep}{os.environ['PATH']}", CLANG_VERSION="19")
    done = subprocess.run(["bash", str(project / "scripts" / "fuzz"), "build"], capture_output=True, text=True,
                          env=env, timeout=60)
    assert done.returncode == 0, done.stderr
    first = done.stdout.splitlines()[0]
    assert first == "== fuzz build (build/fuzz): building; the compiler's output goes to build/fuzz/build.log"
    assert (project / "build" / "fuzz" / "build.log").read_text() == "compiler output\n"
