"""A stand-in chat service for the tests: an HTTP/1.1 server on 127.0.0.1
(ephemeral port) that records every request and answers from a script.

A script is a callable taking the decoded request (method, path, headers,
JSON body) and returning a Reply. Replies may be plain JSON bodies, raw
bodies, server-sent-event streams sent frame by frame with pauses (from a
list or from an endless iterator), or raw bytes that are no HTTP reply.
"""

from __future__ import annotations

import http.server
import json
import socket
import socketserver
import sys
import threading
import time
from dataclasses import dataclass, field


@dataclass
class Reply:
    status: int = 200
    body: bytes = b""
    headers: dict = field(default_factory=dict)
    # For streams: frames written one by one (each flushed), with a pause
    # before each; `cut` closes the connection after the frames without
    # finishing the chunked body. Any iterable will do, an endless one too:
    # writing stops when the client goes away.
    frames: list | None = None
    pause: float = 0.0
    delay: float = 0.0  # before anything is sent
    cut: bool = False
    # When set, these bytes are written instead of an HTTP reply, and the
    # connection is closed.
    raw: bytes | None = None

    @staticmethod
    def json(obj, status=200, delay=0.0):
        return Reply(status=status, body=json.dumps(obj).encode(), headers={"Content-Type": "application/json"},
                     delay=delay)

    @staticmethod
    def completion(text, delay=0.0):
        return Reply.json(completion_body(text), delay=delay)

    @staticmethod
    def stream(deltas, pause=0.0, cut=False, done=True):
        frames = [b"data: " + json.dumps(chunk_body(d)).encode() + b"\n\n" for d in deltas]
        if done:
            frames.append(b"data: [DONE]\n\n")
        return Reply(status=200, headers={"Content-Type": "text/event-stream"}, frames=frames, pause=pause, cut=cut)


# How long a held reply waits for its release at most: far beyond any run,
# so only a fault that keeps the test from releasing it meets the bound.
HOLD_LIMIT = 30.0


class Held:
    """A script that holds its reply until the test releases it: `arrived`
    is set once a request is in (the call is in flight), the reply goes out
    once `release` is set (at once for requests after that). A hold that
    ran out of HOLD_LIMIT is marked `expired` and answers anyway."""

    def __init__(self, reply):
        self.reply = reply
        self.arrived = threading.Event()
        self.release = threading.Event()
        self.expired = False

    def __call__(self, request):
        self.arrived.set()
        if not self.release.wait(HOLD_LIMIT):
            self.expired = True
        return self.reply


def completion_body(text, choices=True):
    message = {"role": "assistant"}
    if text is not None:
        message["content"] = text
    return {
        "id": "cmpl-1",
        "object": "chat.completion",
        "created": 1700000000,
        "model": "m",
        "choices": [{"index": 0, "message": message, "finish_reason": "stop"}] if choices else [],
        "usage": {"prompt_tokens": 1, "completion_tokens": 1, "total_tokens": 2},
    }


def chunk_body(delta_content):
    delta = {} if delta_content is None else {"content": delta_content}
    return {
        "id": "chunk-1",
        "object": "chat.completion.chunk",
        "created": 1700000000,
        "model": "m",
        "choices": [{"index": 0, "delta": delta, "finish_reason": None}],
    }


@dataclass
class Request:
    method: str
    path: str
    headers: dict
    body: dict | None
    peer: tuple = ()  # the client's (host, port): one per connection


class ChatStandIn:
    def __init__(self, script):
        self.script = script
        self.requests: list[Request] = []
        self.answered = 0  # replies sent (or refused by a client that went away)
        self._lock = threading.Lock()
        self._answer = threading.Condition(self._lock)
        standin = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def setup(self):
                super().setup()
                # Replies go out in several writes; without this, delayed
                # acknowledgements stall each reply by tens of milliseconds.
                self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                raw = self.rfile.read(length)
                try:
                    body = json.loads(raw)
                except ValueError:
                    body = None
                req = Request("POST", self.path, {k.lower(): v for k, v in self.headers.items()}, body,
                              self.client_address)
                with standin._lock:
                    standin.requests.append(req)
                reply = standin.script(req)
                if reply.delay:
                    time.sleep(reply.delay)
                try:
                    self._send(reply)
                except (BrokenPipeError, ConnectionResetError):
                    pass
                with standin._answer:
                    standin.answered += 1
                    standin._answer.notify_all()

            def _send(self, reply):
                if reply.raw is not None:
                    self.close_connection = True
                    self.wfile.write(reply.raw)
                    self.wfile.flush()
                    return
                self.send_response(reply.status)
                for k, v in reply.headers.items():
                    self.send_header(k, v)
                if reply.frames is None:
                    self.send_header("Content-Length", str(len(reply.body)))
                    self.end_headers()
                    self.wfile.write(reply.body)
                    return
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                for frame in reply.frames:
                    if reply.pause:
                        time.sleep(reply.pause)
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(frame), frame))
                    self.wfile.flush()
                if reply.cut:
                    self.close_connection = True
                    self.wfile.flush()
                    self.connection.shutdown(2)
                    return
                self.wfile.write(b"0\r\n\r\n")

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            allow_reuse_address = True
            request_queue_size = 256

            def handle_error(self, request, client_address):
                # A client that drops the connection mid-reply (as one that
                # refuses the reply does) is no fault of the stand-in.
                if isinstance(sys.exc_info()[1], ConnectionError):
                    return
                super().handle_error(request, client_address)

        self.server = Server(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True)

    def wait_answered(self, count, timeout=HOLD_LIMIT):
        """Waits until `count` replies went out; False when the timeout came
        first."""
        with self._answer:
            return self._answer.wait_for(lambda: self.answered >= count, timeout)

    @property
    def base_url(self):
        host, port = self.server.server_address
        return f"http://{host}:{port}/api/v1/"

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()
