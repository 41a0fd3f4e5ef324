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
