"""stream_sync against a hostile or broken service: memory stays bounded, and
every reply that is not a whole event stream raises an error of its own kind
instead of returning an empty or partial text. Also: where the library's log
lines go."""

import gzip
import itertools
import json
import os
import subprocess
import sys
import time

import pytest

from chat_standin import Reply, chunk_body
from pellrun import ChatRequest, Client, Message

TOKEN = "sk-standin-token"
CAP = 32 << 20
TOO_LARGE = r"^request failed: http: error reading response body: {} exceeds the limit of 33554432 bytes$"
CUT_IN_EVENT = r"^request failed: http: error reading response body: the event stream ended inside an event$"


def request_ref():
    req = ChatRequest("m")
    req.message(Message.user("hi"))
    return req.build()


def frame(content):
    return b"data: " + json.dumps(chunk_body(content)).encode() + b"\n\n"


def event_stream(frames, **headers):
    return Reply(status=200, headers={"Content-Type": "text/event-stream", **headers}, frames=frames)


def pieces(data, size=1 << 16):
    return [data[i:i + size] for i in range(0, len(data), size)]


def stream_fails(service_script, chat_service, error, pattern):
    service = chat_service(service_script)
    seen = []
    started = time.monotonic()
    with pytest.raises(error, match=pattern):
        Client(TOKEN).stream_sync(request_ref(), seen.append)
    assert seen == []
    return service, time.monotonic() - started


def test_endless_stream_is_cut_at_the_text_cap(chat_service):
    endless = itertools.repeat(frame("x" * (64 << 10)))  # never "[DONE]", never an end
    _, took = stream_fails(lambda r: event_stream(endless), chat_service, RuntimeError,
                           TOO_LARGE.format("streamed text"))
    assert took < 30  # long before the client's 60 s time-out


@pytest.mark.parametrize("line_end", [b"", b"\n\n"])
def test_a_line_past_the_cap_is_too_large(chat_service, line_end):
    body = b"data: " + b"a" * (CAP + 16) + line_end
    stream_fails(lambda r: event_stream(pieces(body, 1 << 20)), chat_service, RuntimeError,
                 TOO_LARGE.format("line"))


def test_gzip_bomb_is_too_large(chat_service):
    bomb = gzip.compress(b"data: " + b"a" * (40 << 20), 1)
    assert len(bomb) < (1 << 20)
    stream_fails(lambda r: event_stream(pieces(bomb), **{"Content-Encoding": "gzip"}), chat_service, RuntimeError,
                 TOO_LARGE.format("line"))


@pytest.mark.parametrize("reply, shown", [
    (Reply.json({"id": "x", "choices": []}), "application/json"),
    (Reply(status=200, body=b"data: [DONE]\n\n"), "none"),
])
def test_success_that_is_no_event_stream(chat_service, reply, shown):
    service, _ = stream_fails(lambda r: reply, chat_service, RuntimeError,
                              r"^request failed: invalid response: status 200 "
                              rf"\(<not an event stream: content-type {shown}>\)$")
    assert len(service.requests) == 1


@pytest.mark.parametrize("frames, text", [
    ([frame("a"), frame("b")], "ab"),                        # no "[DONE]": the body's end is the stream's end
    ([frame("a"), b"data: [DONE]"], "a"),                    # the marker may stand without its line end
    ([frame("a"), frame("b"), b": keep-alive"], "ab"),       # a trailing comment is no event
])
def test_bodies_that_end_whole(chat_service, frames, text):
    chat_service(lambda r: event_stream(frames))
    seen = []
    assert Client(TOKEN).stream_sync(request_ref(), seen.append) == text
    assert seen == [text]


@pytest.mark.parametrize("frames", [
    [frame("a"), b'data: {"id":'],
    [frame("a"), frame("b")[:-1]],  # the last event lacks its blank line
])
def test_body_cut_inside_an_event(chat_service, frames):
    stream_fails(lambda r: event_stream(frames), chat_service, RuntimeError, CUT_IN_EVENT)


def test_transport_failure_is_a_request_failure(chat_service):
    stream_fails(lambda r: Reply.stream(["a", "b"], cut=True, done=False), chat_service, RuntimeError,
                 r"^request failed: http: error reading response body: ")


def test_retry_after_beyond_the_budget_ends_both_calls_at_once(chat_service):
    service = chat_service(lambda r: Reply(status=503, headers={"Retry-After": "100000"}))
    client = Client(TOKEN)
    for call in (lambda: client.create(request_ref()), lambda: client.stream_sync(request_ref(), print)):
        before = len(service.requests)
        started = time.monotonic()
        with pytest.raises(RuntimeError, match=r"^request failed: api:  Service Unavailable \(status=503"):
            call()
        assert time.monotonic() - started < 5
        assert len(service.requests) == before + 1


def test_retry_after_does_not_make_a_reply_retryable(chat_service):
    # 429 with a code the service does not call retryable: one send, whatever the Retry-After.
    body = json.dumps({"error": {"message": "slow down"}}).encode()
    service = chat_service(lambda r: Reply(status=429, body=body, headers={"Retry-After": "0"}))
    client = Client(TOKEN)
    for call in (lambda: client.create(request_ref()), lambda: client.stream_sync(request_ref(), print)):
        before = len(service.requests)
        with pytest.raises(RuntimeError, match=r"^request failed: api: "):
            call()
        assert len(service.requests) == before + 1


@pytest.mark.parametrize("reply, text", [
    (Reply(status=200, headers={"X-Long": "h" * (1 << 20)}, body=b"{}"),
     r"^request failed: invalid response: status 200 \(<response head too large: a header line exceeds 102400 bytes>\)$"),
    (Reply(raw=b"SSH-2.0-OpenSSH_9.2\r\nnot http\r\n"),
     r"^request failed: invalid response: status 0 \(<not an HTTP/1.x reply: Received HTTP/0.9 when not allowed>\)$"),
])
def test_replies_that_are_not_readable_http(chat_service, reply, text):
    service = chat_service(lambda r: reply)
    client = Client(TOKEN)
    for call in (lambda: client.create(request_ref()), lambda: client.stream_sync(request_ref(), print)):
        before = len(service.requests)
        with pytest.raises(RuntimeError, match=text):
            call()
        assert len(service.requests) == before + 1  # never retried


LOG_SCRIPT = r"""
import os, sys
sys.path.insert(0, {tests!r})
from chat_standin import ChatStandIn, Reply
import pellrun

replies = iter([Reply(status=503), Reply.completion("ok")])
service = ChatStandIn(lambda r: next(replies)).__enter__()
os.environ["PELLRUN_CHAT_BASE_URL"] = service.base_url
req = pellrun.ChatRequest("m")
req.message(("user", "hi"))
print("result=" + pellrun.Client("sk-standin-token").create(req.build()), flush=True)
service.__exit__(None, None, None)
"""


def test_log_lines_go_to_standard_error():
    script = LOG_SCRIPT.format(tests=os.path.dirname(__file__))
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stderr
    assert out.stdout == "result=ok\n"
    assert "pellrun::http: pellrun: retrying after transient failure attempt=1 status=503" in out.stderr
