import math

import pytest

import pellrun
from pellrun import ChatRequest, ChatRequestRef, Message


# --- Message -----------------------------------------------------------------

@pytest.mark.parametrize(
    "given,stored",
    [("user", "user"), ("USER", "user"), ("System", "system"), ("aSSistant", "assistant"), ("TOOL", "tool")],
)
def test_role_is_lowered_ascii(given, stored):
    m = Message(given, "x")
    assert m.role == stored
    assert m.content == "x"


@pytest.mark.parametrize(
    "role,shown",
    [
        ("user ", '"user "'),
        ("\uff35ser", '"\uff35ser"'),  # fullwidth U is not lowered
        ("", '""'),
        ('a"b\\c', '"a\\"b\\\\c"'),
        ("x\ty\n\0", '"x\\ty\\n\\0"'),
    ],
)
def test_invalid_role_shows_role_as_given_in_quoted_form(role, shown):
    with pytest.raises(ValueError) as info:
        Message(role, "x")
    assert str(info.value) == f"invalid role {shown}: must be one of system, user, assistant, tool"


def test_message_argument_types():
    with pytest.raises(TypeError, match=r"^argument 'role': 'int' object cannot be converted to 'PyString'$"):
        Message(1, "x")
    # content is converted before the role is parsed
    with pytest.raises(TypeError, match=r"^argument 'content': 'NoneType' object cannot"):
        Message("nobody", None)
    with pytest.raises(TypeError, match=r"^argument 'content': 'bytes' object cannot"):
        Message.system(b"x")


@pytest.mark.parametrize("factory,role", [(Message.system, "system"), (Message.user, "user"),
                                          (Message.assistant, "assistant"), (Message.tool, "tool")])
def test_per_role_constructors(factory, role):
    m = factory("hello")
    assert (m.role, m.content) == (role, "hello")
    assert factory(content="") .content == ""


def test_message_is_read_only_and_to_dict_is_a_fresh_copy():
    m = Message("user", "hi")
    for attr in ("role", "content"):
        with pytest.raises(AttributeError):
            setattr(m, attr, "x")
    d = m.to_dict()
    assert d == {"role": "user", "content": "hi"}
    assert list(d) == ["role", "content"]
    d["content"] = "changed"
    assert m.to_dict() == {"role": "user", "content": "hi"}
    assert m.to_dict() is not m.to_dict()


@pytest.mark.parametrize(
    "content,shown",
    [
        ("hi", '"hi"'),
        ('say "x"', '"say \\"x\\""'),
        ("caf\u00e9 \u4e2d", '"caf\u00e9 \u4e2d"'),
        ("e\u0301", '"e\\u{301}"'),  # grapheme extender
        ("a\u200bb", '"a\\u{200b}b"'),  # format character
        ("\x07\x7f", '"\\u{7}\\u{7f}"'),
        ("\u00a0", '"\\u{a0}"'),  # no-break space is not printable
        ("\U0001f600", '"\U0001f600"'),
        ("\r", '"\\r"'),
    ],
)
def test_message_repr_quoted_form(content, shown):
    assert repr(Message("assistant", content)) == f'Message(role="assistant", content={shown})'


def test_argument_parser_texts():
    with pytest.raises(TypeError, match=r"^Message\.__new__\(\) missing 2 required positional arguments: 'role' and 'content'$"):
        Message()
    with pytest.raises(TypeError, match=r"^Message\.__new__\(\) missing 1 required positional argument: 'content'$"):
        Message("user")
    with pytest.raises(TypeError, match=r"^Message\.__new__\(\) takes 2 positional arguments but 3 were given$"):
        Message("user", "x", "y")
    with pytest.raises(TypeError, match=r"^Message\.__new__\(\) got an unexpected keyword argument 'name'$"):
        Message("user", "x", name="n")
    with pytest.raises(TypeError, match=r"^Message\.__new__\(\) got multiple values for argument 'role'$"):
        Message("user", role="user", content="x")
    with pytest.raises(TypeError, match=r"^Message\.system\(\) takes 1 positional arguments but 2 were given$"):
        Message.system("a", "b")
    with pytest.raises(TypeError, match=r"^ChatRequest\.message\(\) missing 1 required positional argument: 'm'$"):
        ChatRequest("m").message()
    assert Message(content="x", role="tool").role == "tool"


def test_argument_less_methods_refuse_arguments():
    with pytest.raises(TypeError):
        Message("user", "x").to_dict(1)
    with pytest.raises(TypeError):
        ChatRequest("m").build(1)


# --- ChatRequest ---------------------------------------------------------------

def test_new_builder_repr():
    assert repr(ChatRequest("m")) == 'ChatRequest(model="m", messages=0, temperature=None, max_tokens=None)'
    assert repr(ChatRequest("")) == 'ChatRequest(model="", messages=0, temperature=None, max_tokens=None)'
    with pytest.raises(TypeError, match=r"^argument 'model': 'NoneType' object cannot be converted to 'PyString'$"):
        ChatRequest(None)


def test_setters_return_none_and_do_not_chain():
    req = ChatRequest("m")
    assert req.message(Message.user("x")) is None
    assert req.temperature(0.5) is None
    assert req.max_tokens(3) is None
    assert req.top_p(0.9) is None
    assert req.user("u") is None
    with pytest.raises(AttributeError):
        req.temperature(0.1).max_tokens(3)


def test_message_accepts_message_or_two_str_tuple():
    req = ChatRequest("m")
    req.message(Message.system("s"))
    req.message(("Assistant", "a"))
    assert repr(req).startswith('ChatRequest(model="m", messages=2,')
    for bad in (["assistant", "a"], ("assistant",), ("assistant", "a", "b"), ("assistant", 1), "user", None):
        with pytest.raises(ValueError, match=r"^message\(\.\.\.\) expects a Message or a \(role, content\) tuple$"):
            req.message(bad)
    with pytest.raises(ValueError, match="^invalid role"):
        req.message(("robot", "a"))
    assert repr(req).startswith('ChatRequest(model="m", messages=2,')


@pytest.mark.parametrize(
    "value,shown",
    [
        (1, "1.0"),
        (0.7, "0.7"),
        (0, "0.0"),
        (-0.0, "-0.0"),
        (-2.5, "-2.5"),
        (0.1, "0.1"),
        (1e-5, "1e-5"),
        (1.5e16, "1.5e16"),
        (1e16, "1e16"),
        (123456789.0, "123456790.0"),
        (0.0001, "0.0001"),
        (1e40, "inf"),
        (-math.inf, "-inf"),
        (math.nan, "NaN"),
    ],
)
def test_temperature_is_rounded_to_32_bits_and_shown_shortest(value, shown):
    req = ChatRequest("m")
    req.temperature(value)
    assert repr(req) == f'ChatRequest(model="m", messages=0, temperature=Some({shown}), max_tokens=None)'


def test_float_setters_accept_what_float_accepts():
    class Half:
        def __float__(self):
            return 0.5

    req = ChatRequest("m")
    req.temperature(Half())
    assert "temperature=Some(0.5)" in repr(req)
    req.top_p(True)
    for name, param in (("temperature", "t"), ("top_p", "p")):
        with pytest.raises(TypeError, match=rf"^argument '{param}': must be real number, not str$"):
            getattr(req, name)("0.5")
        with pytest.raises(TypeError, match=rf"^argument '{param}':"):
            getattr(req, name)(None)
    assert "temperature=Some(0.5)" in repr(req)


@pytest.mark.parametrize("ok", [0, 1, 4294967295])
def test_max_tokens_accepts_the_u32_range(ok):
    req = ChatRequest("m")
    req.max_tokens(ok)
    assert repr(req).endswith(f"max_tokens=Some({ok}))")


@pytest.mark.parametrize("bad", [-1, 4294967296])
def test_max_tokens_out_of_range(bad):
    req = ChatRequest("m")
    req.max_tokens(5)
    with pytest.raises(OverflowError, match="^out of range integral type conversion attempted$"):
        req.max_tokens(bad)
    assert repr(req).endswith("max_tokens=Some(5))")


def test_max_tokens_types():
    req = ChatRequest("m")
    with pytest.raises(OverflowError) as info:
        req.max_tokens(2**70)
    assert "out of range integral" not in str(info.value)  # the host's own overflow
    with pytest.raises(TypeError, match=r"^argument 'n': 'float' object cannot be interpreted as an integer$"):
        req.max_tokens(1.0)
    with pytest.raises(TypeError, match=r"^argument 'n':"):
        req.max_tokens(None)

    class Index:
        def __index__(self):
            return 9

    req.max_tokens(Index())
    assert repr(req).endswith("max_tokens=Some(9))")


def test_user_requires_str():
    req = ChatRequest("m")
    req.user("")
    with pytest.raises(TypeError, match=r"^argument 'u': 'int' object cannot be converted to 'PyString'$"):
        req.user(3)


def test_build_checks_model_before_messages():
    with pytest.raises(ValueError, match="^ChatRequest requires a non-empty model$"):
        ChatRequest("").build()
    with pytest.raises(ValueError, match="^ChatRequest requires at least one message$"):
        ChatRequest("m").build()
    blank = ChatRequest(" ")
    blank.message(Message.user("x"))
    assert isinstance(blank.build(), ChatRequestRef)


def test_build_snapshots_are_independent():
    req = ChatRequest("m")
    req.message(Message.user("one"))
    first = req.build()
    req.message(Message.user("two"))
    second = req.build()
    assert first is not second
    assert type(first) is ChatRequestRef
    assert repr(first).startswith("<pellrun.ChatRequestRef object at 0x")
    # the builder is unchanged by build() and may go on
    assert repr(req).startswith('ChatRequest(model="m", messages=2,')


def test_reentrant_conversion_meets_the_borrow_checks():
    req = ChatRequest("m")

    class Sneaky:
        def __init__(self, action):
            self.action = action

        def __float__(self):
            self.action()
            return 1.0

    # the builder is exclusively borrowed while its argument converts
    with pytest.raises(RuntimeError, match="^Already mutably borrowed$"):
        req.temperature(Sneaky(lambda: repr(req)))
    with pytest.raises(RuntimeError, match="^Already borrowed$"):
        req.temperature(Sneaky(lambda: req.max_tokens(1)))
    # both borrows ended: the builder is usable again
    req.temperature(2)
    assert repr(req) == 'ChatRequest(model="m", messages=0, temperature=Some(2.0), max_tokens=None)'


def test_self_of_wrong_type_is_refused():
    with pytest.raises(TypeError):
        ChatRequest.build(Message.user("x"))
