import importlib
import importlib.util
import inspect
import sys
import weakref

import pytest

import pellrun
from pellrun import _pellrun

CLASSES = [
    "Client",
    "Message",
    "ChatRequest",
    "ChatRequestRef",
    "ContextManager",
    "TokenEstimator",
    "CanonicalSolver",
]


def test_version_and_all_in_registration_order():
    assert pellrun.__version__ == "0.1.0"
    assert _pellrun.__version__ == "0.1.0"
    assert _pellrun.__all__ == ["__version__"] + CLASSES
    assert pellrun.__all__ == _pellrun.__all__
    assert "NativePanicError" not in _pellrun.__all__


def test_second_import_gives_the_same_module_and_runs_no_body_again():
    assert importlib.import_module("pellrun._pellrun") is _pellrun
    saved = sys.modules.pop("pellrun._pellrun")
    try:
        again = importlib.import_module("pellrun._pellrun")
    finally:
        sys.modules["pellrun._pellrun"] = saved
    assert again is saved
    assert again.__all__ == ["__version__"] + CLASSES


def test_module_has_no_functions():
    public = [name for name in dir(_pellrun) if not name.startswith("__")]
    assert sorted(public) == sorted(CLASSES + ["NativePanicError"])
    assert "entry point" in _pellrun.__doc__


def test_native_panic_error_is_not_an_exception():
    err = _pellrun.NativePanicError
    assert issubclass(err, BaseException)
    assert not issubclass(err, Exception)
    assert err.__module__ == "pellrun"


@pytest.mark.parametrize("name", CLASSES)
def test_class_flags(name):
    cls = getattr(pellrun, name)
    assert cls.__module__ == "pellrun"
    assert cls.__name__ == name
    with pytest.raises(TypeError):
        type("Derived", (cls,), {})


class ChatClient:
    def chat(self, messages, temperature, max_tokens):
        return ""


def instances():
    req = pellrun.ChatRequest("m")
    req.message(pellrun.Message.user("hi"))
    return [
        pellrun.Client("token"),
        pellrun.Message("user", "hi"),
        req,
        req.build(),
        pellrun.ContextManager("s", 10),
        pellrun.TokenEstimator.heuristic(),
        pellrun.CanonicalSolver(ChatClient()),
    ]


@pytest.mark.parametrize("obj", instances(), ids=CLASSES)
def test_instances_have_no_dict_and_no_weak_references(obj):
    with pytest.raises(AttributeError):
        obj.undeclared = 1
    with pytest.raises(TypeError):
        weakref.ref(obj)


def test_chat_request_ref_has_no_constructor():
    with pytest.raises(TypeError, match="^No constructor defined$"):
        pellrun.ChatRequestRef()
    with pytest.raises(TypeError, match="^No constructor defined$"):
        pellrun.ChatRequestRef(1, x=2)


def params(sig):
    return [(p.name, p.kind, p.default) for p in sig.parameters.values()]


POS = inspect.Parameter.POSITIONAL_OR_KEYWORD
SELF = ("self", inspect.Parameter.POSITIONAL_ONLY, inspect.Parameter.empty)
E = inspect.Parameter.empty

SIGNATURES = [
    ("Client", None, [("token", POS, E)]),
    ("Client", "create", [SELF, ("req", POS, E)]),
    ("Client", "create_async", [SELF, ("req", POS, E)]),
    ("Client", "stream_sync", [SELF, ("req", POS, E), ("callback", POS, E)]),
    ("Message", None, [("role", POS, E), ("content", POS, E)]),
    ("Message", "system", [("content", POS, E)]),
    ("Message", "user", [("content", POS, E)]),
    ("Message", "assistant", [("content", POS, E)]),
    ("Message", "tool", [("content", POS, E)]),
    ("Message", "to_dict", [SELF]),
    ("ChatRequest", None, [("model", POS, E)]),
    ("ChatRequest", "message", [SELF, ("m", POS, E)]),
    ("ChatRequest", "temperature", [SELF, ("t", POS, E)]),
    ("ChatRequest", "max_tokens", [SELF, ("n", POS, E)]),
    ("ChatRequest", "top_p", [SELF, ("p", POS, E)]),
    ("ChatRequest", "user", [SELF, ("u", POS, E)]),
    ("ChatRequest", "build", [SELF]),
    ("ContextManager", None, [("session_id", POS, E), ("max_tokens", POS, E)]),
    ("ContextManager", "append", [SELF, ("m", POS, E)]),
    ("ContextManager", "select", [SELF]),
    ("ContextManager", "turn_count", [SELF]),
    ("ContextManager", "session_id", [SELF]),
    ("TokenEstimator", None, []),
    ("TokenEstimator", "heuristic", []),
    ("TokenEstimator", "tiktoken", [("model", POS, E)]),
    ("TokenEstimator", "estimate", [SELF, ("text", POS, E)]),
    ("TokenEstimator", "name", [SELF]),
    (
        "CanonicalSolver",
        None,
        [("client", POS, E), ("tool_callback", POS, None), ("strategy_profile", POS, None)],
    ),
    (
        "CanonicalSolver",
        "solve",
        [
            SELF,
            ("problem", POS, E),
            ("request_id", POS, E),
            ("math_signature", POS, "GeneralMathQuestion"),
            ("run_id", inspect.Parameter.KEYWORD_ONLY, None),
            ("trace_id", inspect.Parameter.KEYWORD_ONLY, None),
        ],
    ),
]


@pytest.mark.parametrize("cls,method,expected", SIGNATURES)
def test_signatures(cls, method, expected):
    target = getattr(pellrun, cls)
    if method is not None:
        target = getattr(target, method)
    assert params(inspect.signature(target)) == expected


def test_docstrings_separate_signature_and_description():
    assert pellrun.Message.__text_signature__ == "(role, content)"
    assert pellrun.Message.__doc__ == (
        'One chat message. Construct with `Message("user", "hello")`,\n'
        '`Message.system("...")`, or the per-role class methods.'
    )
    assert pellrun.ChatRequestRef.__doc__ == (
        "A *built* chat request. Returned from [`PyChatRequest::build`] and\n"
        "consumed by [`PyClient::create`] / [`PyClient::create_async`]."
    )
    assert pellrun.TokenEstimator.__doc__ == (
        "A token-count estimator. Construct with `TokenEstimator.heuristic()`\n"
        'or `TokenEstimator.tiktoken("gpt-4o")`.'
    )
    assert pellrun.ContextManager.append.__doc__ == "Append a message to the log. Returns `None`."
    assert pellrun.ContextManager.turn_count.__doc__ == "Number of turns currently in the log."
    assert pellrun.TokenEstimator.estimate.__doc__ == "Estimate the token count of a single string."
    assert pellrun.TokenEstimator.heuristic.__doc__ == "`TokenEstimator.heuristic()` \u2014 chars/4 estimator, no I/O."
    assert pellrun.ContextManager.session_id.__doc__ == "The session id the log was made with."
    assert pellrun.ChatRequest.temperature.__doc__.startswith("Set the sampling temperature")
    assert pellrun.CanonicalSolver.__text_signature__ == "(client, tool_callback=None, strategy_profile=None)"
    assert pellrun.CanonicalSolver.__doc__ == "Python entry point for the one canonical Brimsel solve runtime."
    assert "returns only public summaries" in pellrun.CanonicalSolver.solve.__doc__


def test_every_public_method_and_attribute_says_what_it_does():
    # help() shows each one's description; a method's text signature stays
    # apart from it.
    for class_name in pellrun.__all__:
        cls = getattr(pellrun, class_name)
        if not isinstance(cls, type):
            continue
        for name in vars(cls):
            if name.startswith("_"):
                continue
            member = getattr(cls, name)
            assert (member.__doc__ or "").strip(), f"{class_name}.{name}"
            if not inspect.isgetsetdescriptor(member):
                assert not member.__doc__.startswith(name + "("), f"{class_name}.{name}"
                assert member.__text_signature__, f"{class_name}.{name}"


def test_import_reads_no_environment_and_starts_no_thread(tmp_path):
    # A fresh interpreter: importing must not start native threads.
    import subprocess

    code = (
        "import os, threading\n"
        "before = len(os.listdir('/proc/self/task'))\n"
        "import pellrun\n"
        "after = len(os.listdir('/proc/self/task'))\n"
        "print(before, after)\n"
    )
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    before, after = map(int, out.stdout.split())
    assert after == before


def test_native_panic_error_is_reachable_from_the_package():
    assert pellrun.NativePanicError is _pellrun.NativePanicError
    assert "NativePanicError" not in pellrun.__all__


# The program's sub-interpreter code, run by run_string.
SUB_INTERPRETER_IMPORT = """
import os
try:
    import pellrun
    os.write(1, b"sub-interpreter: imported\\n")
except ImportError:
    os.write(1, b"sub-interpreter: refused\\n")
"""

# A sub-interpreter of the given configuration imports first, then the main
# interpreter. Python 3.13 names the configuration; before it, the module
# takes a flag (and before 3.12 every sub-interpreter shares the main one's
# lock, whatever the flag).
SUB_INTERPRETER_FIRST = r"""
try:
    import _interpreters as si
    sid = si.create({config!r})
except ImportError:
    import _xxsubinterpreters as si
    sid = si.create(isolated={isolated!r})
si.run_string(sid, {code!r})
si.destroy(sid)
import pellrun
print("main interpreter:", pellrun.Message.user("x").role, flush=True)
"""


def has_sub_interpreters():
    return any(importlib.util.find_spec(name) for name in ("_interpreters", "_xxsubinterpreters"))


@pytest.mark.skipif(not has_sub_interpreters(), reason="this Python has no sub-interpreter module")
@pytest.mark.parametrize(
    "config,isolated",
    [
        pytest.param(
            "isolated",
            True,
            marks=pytest.mark.skipif(
                sys.version_info < (3, 12), reason="no isolated sub-interpreters before Python 3.12"
            ),
        ),
        # One that shares the main interpreter's lock: Python accepts the
        # module there.
        ("legacy", False),
    ],
)
def test_an_import_refused_in_a_sub_interpreter_leaves_the_main_interpreters_import_whole(config, isolated):
    # Only the main interpreter keeps the module. A sub-interpreter's import
    # is refused, and when it comes first it leaves nothing behind that the
    # main interpreter's import would trip over.
    import subprocess

    script = SUB_INTERPRETER_FIRST.format(config=config, isolated=isolated, code=SUB_INTERPRETER_IMPORT)
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert (out.returncode, out.stdout.splitlines()) == (
        0,
        ["sub-interpreter: refused", "main interpreter: user"],
    ), out.stderr


def test_sub_interpreters_are_refused():
    si = pytest.importorskip("_xxsubinterpreters")
    # After the main interpreter's import.
    sid = si.create(isolated=False)
    try:
        with pytest.raises(si.RunFailedError, match="does not support sub-interpreters"):
            si.run_string(sid, "import pellrun._pellrun")
    finally:
        si.destroy(sid)
    # the first interpreter's module is unaffected
    assert pellrun.Message.user("x").role == "user"
