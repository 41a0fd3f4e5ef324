"""scripts/bootstrap on a fresh Debian and on a prepared machine, with
stand-ins for dpkg-query, apt-get, sudo and python3 first on PATH: it
installs only the Debian packages that are missing (those a virtual
environment needs among them), and where pip refuses to install outside a
virtual environment it says what to do in one line and fails."""

import os
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

STAND_INS = {
    # Installed unless named in MISSING.
    "dpkg-query": 'p="${@: -1}"; [[ " $MISSING " == *" $p "* ]] && exit 1; echo "install ok installed"',
    "apt-get": 'echo "apt-get $*" >>"$CALLS"',
    "sudo": 'exec "$@"',
    "python3": 'echo "python3 $*" >>"$CALLS"; [ -z "$PIP_SAYS" ] && exit 0; echo "$PIP_SAYS" >&2; exit 1',
}

PIP_REFUSAL = "error: externally-managed-environment\n\nThis environment is externally managed"


def run_bootstrap(tmp_path, missing="", pip_says=""):
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir(parents=True)
    for name, body in STAND_INS.items():
        (bin_dir / name).write_text("#!/usr/bin/env bash\n" + body + "\n")
        (bin_dir / name).chmod(0o755)
    calls = tmp_path / "calls"
    calls.touch()
    env = dict(os.environ, PATH=f"{bin_dir}:/usr/bin:/bin", MISSING=missing, PIP_SAYS=pip_says, CALLS=str(calls))
    done = subprocess.run(["bash", str(ROOT / "scripts" / "bootstrap")], capture_output=True, text=True, env=env,
                          timeout=60)
    return done, calls.read_text().splitlines()


def test_bootstrap_installs_only_the_missing_debian_packages(tmp_path):
    # (missing packages, the apt-get install that follows or None)
    for case, (missing, installed) in enumerate([
        ("python3-venv python3-dev python3-pip", "python3-venv python3-dev python3-pip"),
        ("libgmp-dev python3-venv", "python3-venv libgmp-dev"),
        ("", None),  # a prepared machine: apt-get is not run
    ]):
        done, calls = run_bootstrap(tmp_path / str(case), missing=missing)
        assert done.returncode == 0, done.stderr
        apt = [call for call in calls if call.startswith("apt-get install")]
        if installed is None:
            assert not [call for call in calls if call.startswith("apt-get")]
        else:
            assert apt == [f"apt-get install -y -qq --no-install-recommends {installed}"]
        assert calls[-1].startswith("python3 -m pip install")


def test_bootstrap_failing_pip_fails_and_a_refusal_outside_a_virtual_environment_says_what_to_do(tmp_path):
    # (what pip says as it fails, what bootstrap writes on stderr)
    for case, (pip_says, said) in enumerate([
        (PIP_REFUSAL, "scripts/bootstrap: the Debian packages are installed, but {python3} refuses pip install"
                      " outside a virtual environment; make and activate one (python3 -m venv ~/.venvs/pellrun"
                      " && . ~/.venvs/pellrun/bin/activate) and run scripts/bootstrap again\n"),
        ("ERROR: No matching distribution found for ninja", "ERROR: No matching distribution found for ninja\n"),
    ]):
        done, _ = run_bootstrap(tmp_path / str(case), pip_says=pip_says)
        assert done.returncode == 1
        assert done.stderr == said.format(python3=tmp_path / str(case) / "bin" / "python3")
