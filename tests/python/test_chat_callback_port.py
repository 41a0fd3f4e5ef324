"""The chat callback model port: one prompt becomes one call
client.chat([{"role": "user", "content": prompt}], temperature, max_tokens)
from a native thread without the interpreter lock; failures are texts whose
prefix names the step and whose rest is the Python error."""

import copy
import struct

import pytest


class Recorder:
    def __init__(self, reply=""):
        self.reply = reply
        self.calls = []

    def chat(self, messages, temperature, max_tokens):
        self.calls.append((messages, temperature, max_tokens))
        return self.reply


class Outer:
    class InnerError(Exception):
        pass


class UnprintableError(Exception):
    def __str__(self):
        raise RuntimeError("no text")


class Text(str):
    pass


def raising(exc):
    class Client:
        def chat(self, messages, temperature, max_tokens):
            raise exc

    return Client()


def returning(value):
    class Client:
        def chat(self, messages, temperature, max_tokens):
            return value

    return Client()


def test_one_call_with_a_fresh_user_message(probe):
    client = Recorder("the reply")
    assert probe.chat(client, "What is 2 + 3?", 77, 0.2) == ("ok", "the reply")
    assert len(client.calls) == 1
    messages, temperature, max_tokens = client.calls[0]
    assert messages == [{"role": "user", "content": "What is 2 + 3?"}]
    assert list(messages[0]) == ["role", "content"]
    # The temperature is the single-precision value widened to double.
    assert temperature == struct.unpack("f", struct.pack("f", 0.2))[0] == 0.20000000298023224
    assert type(max_tokens) is int and max_tokens == 77


def test_mutating_the_messages_does_not_reach_the_next_call(probe):
    seen = []

    class Client:
        def chat(self, messages, temperature, max_tokens):
            seen.append(copy.deepcopy(messages))
            messages.append({"role": "assistant", "content": "injected"})
            messages[0]["content"] = "changed"
            return "ok"

    client = Client()
    probe.chat(client, "first", 10, 0.0)
    probe.chat(client, "second", 10, 0.0)
    assert seen == [[{"role": "user", "content": "first"}], [{"role": "user", "content": "second"}]]


@pytest.mark.parametrize(
    "client,expected",
    [
        (returning(""), ("ok", "")),
        (returning(Text("sub")), ("ok", "sub")),
        (returning("caf\u00e9 \u2211"), ("ok", "caf\u00e9 \u2211")),
        (raising(ValueError("boom")), ("error", "official client.chat failed: ValueError: boom")),
        (raising(Outer.InnerError("x")), ("error", "official client.chat failed: Outer.InnerError: x")),
        (raising(UnprintableError()), ("error", "official client.chat failed: UnprintableError: <exception str() failed>")),
        (raising(KeyboardInterrupt()), ("error", "official client.chat failed: KeyboardInterrupt: ")),
        (raising(TimeoutError("read timed out")), ("error", "official client.chat failed: TimeoutError: read timed out")),
    ],
)
def test_replies_and_raised_exceptions(probe, client, expected):
    assert probe.chat(client, "p", 5, 0.2) == expected


@pytest.mark.parametrize("value", [42, None, b"bytes", {"text": "x"}, "\ud800"])
def test_a_reply_that_is_not_a_text_is_a_failure(probe, value):
    status, text = probe.chat(returning(value), "p", 5, 0.2)
    assert status == "error"
    assert text.startswith("official client.chat must return str: ")


# A reply may hold 128 bytes for each token the call allows, at least 1 MiB
# and never more than the chat client's own body cap.
def too_large(limit):
    return f"official client.chat must return str: the reply exceeds the limit of {limit} bytes"


MIB = 1 << 20
BODY_CAP = 32 << 20


@pytest.mark.parametrize(
    "max_tokens,reply,expected",
    [
        # A small allowance gets the floor.
        (5, "x" * MIB, ("ok", None)),
        (5, "x" * (MIB + 1), ("error", too_large(MIB))),
        # Within the limit in characters, beyond it in UTF-8.
        (5, "\u00e9" * (MIB // 2 + 1), ("error", too_large(MIB))),
        (5, Text("x" * (MIB + 1)), ("error", too_large(MIB))),
        # The allowance whose tokens fill the floor exactly, and the next.
        (8192, "x" * (MIB + 1), ("error", too_large(MIB))),
        (8193, "x" * (MIB + 128), ("ok", None)),
        (8193, "x" * (MIB + 129), ("error", too_large(MIB + 128))),
        # An allowance whose bound would pass the body cap is held to the cap.
        (1 << 20, "x" * BODY_CAP, ("ok", None)),
        (1 << 20, "x" * (BODY_CAP + 1), ("error", too_large(BODY_CAP))),
    ],
    ids=["at-the-floor", "over-the-floor", "over-in-utf8", "str-subclass-over", "at-8192-tokens",
         "at-8193-tokens", "over-8193-tokens", "at-the-body-cap", "over-the-body-cap"],
)
def test_a_reply_beyond_the_limit_is_refused(probe, max_tokens, reply, expected):
    status, text = probe.chat(returning(reply), "p", max_tokens, 0.2)
    assert status == expected[0]
    assert text == (reply if expected[1] is None else expected[1])


def test_a_client_that_lost_chat(probe):
    class Client:
        def chat(self, messages, temperature, max_tokens):
            return "x"

    client = Client()
    Client.chat = property(lambda self: (_ for _ in ()).throw(AttributeError("chat went away")))
    assert probe.chat(client, "p", 5, 0.2) == ("error", "official client.chat failed: AttributeError: chat went away")
    status, text = probe.chat(object(), "p", 5, 0.2)
    assert status == "error" and text.startswith("official client.chat failed: AttributeError: ")


def test_chat_is_looked_up_at_every_call(probe):
    client = Recorder("first")
    assert probe.chat(client, "p", 5, 0.2) == ("ok", "first")
    client.chat = lambda messages, temperature, max_tokens: "second"
    assert probe.chat(client, "p", 5, 0.2) == ("ok", "second")


def test_no_exception_is_left_pending(probe):
    probe.chat(raising(ValueError("boom")), "p", 5, 0.2)
    # The next plain Python statement would fail with a stray exception set.
    assert sum([1, 2]) == 3
