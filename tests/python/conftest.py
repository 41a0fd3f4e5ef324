import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(__file__))

from chat_standin import ChatStandIn  # noqa: E402


@pytest.fixture
def chat_service(monkeypatch):
    """Starts a stand-in chat service with the given script and points new
    clients at it through PELLRUN_CHAT_BASE_URL."""
    services = []

    def start(script):
        service = ChatStandIn(script).__enter__()
        services.append(service)
        monkeypatch.setenv("PELLRUN_CHAT_BASE_URL", service.base_url)
        return service

    yield start
    for service in services:
        service.__exit__(None, None, None)


# Why a test that needs the test-only module skips without it.
PROBE_MISSING = (
    "the test-only module _pellrun_probe is not built (a plain `pip install .` leaves it out): configure with "
    "-DPELLRUN_BUILD_TESTS=ON and put its build folder on PYTHONPATH (or PELLRUN_PROBE_DIR)"
)


def _import_probe():
    """The test-only module _pellrun_probe (built with the C++ tests), or
    None when it is not built. From a build tree it sits beside the pellrun
    package folder; with an installed package (scripts/test) it is found in
    the build folder the install was made from."""
    import importlib
    from pathlib import Path

    try:
        return importlib.import_module("_pellrun_probe")
    except ImportError:
        pass
    root = Path(__file__).resolve().parents[2]
    for folder in (os.environ.get("PELLRUN_PROBE_DIR"), root / "build" / "pip" / "python"):
        if folder and Path(folder).is_dir():
            sys.path.append(str(folder))
            try:
                return importlib.import_module("_pellrun_probe")
            except ImportError:
                sys.path.remove(str(folder))
    return None


@pytest.fixture(scope="session")
def probe():
    """Drives the solver's Python-backed ports directly, with the
    interpreter lock released around each port call as in a solve. A test
    that asks for it skips where the module is not built."""
    module = _import_probe()
    if module is None:
        pytest.skip(PROBE_MISSING)
    return module
