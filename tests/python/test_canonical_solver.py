"""CanonicalSolver: construction (the client check, the frozen tool
catalogue checked once by the embedded tool port, the inline strategy
profile), the argument checks of solve, and repr. Whole solves are in
test_canonical_solve.py."""

import sys

import pytest

import pellrun
from profile_fixtures import envelope_text, fallback_portfolio, profile_text, sealed
from tool_fixtures import AddTools, contract


class Client:
    def __init__(self):
        self.calls = 0

    def chat(self, messages, temperature, max_tokens):
        self.calls += 1
        return "{}"


def test_a_client_without_chat():
    with pytest.raises(ValueError, match=r"^official client must expose chat\(\.\.\.\)$"):
        pellrun.CanonicalSolver(object())


def test_a_client_whose_chat_cannot_be_read():
    class Broken:
        @property
        def chat(self):
            raise KeyError("gone")

    with pytest.raises(ValueError, match=r"^official client must expose chat\(\.\.\.\)$"):
        pellrun.CanonicalSolver(Broken())


def test_a_client_whose_chat_is_not_callable():
    class NotCallable:
        chat = "hello"

    with pytest.raises(ValueError, match="^official client chat attribute must be callable$"):
        pellrun.CanonicalSolver(NotCallable())


def test_a_solver_without_tools():
    solver = pellrun.CanonicalSolver(Client())
    assert repr(solver) == (
        "CanonicalSolver(<official-client-callback>, tools=disabled:disabled, capabilities=0, strategy=conservative)"
    )
    explicit = pellrun.CanonicalSolver(Client(), None, None)
    assert repr(explicit) == repr(solver)


def test_a_tool_callback_is_read_once_and_not_probed():
    tools = AddTools(extra=[contract("mul")])
    solver = pellrun.CanonicalSolver(Client(), tool_callback=tools)
    assert tools.contracts_calls == 1
    assert tools.doctor_calls == 0 and tools.calls == []
    assert repr(solver) == (
        "CanonicalSolver(<official-client-callback>, tools=in-process:unchecked, capabilities=2, strategy=conservative)"
    )


def test_contracts_that_raise():
    tools = AddTools()
    tools.contracts = lambda: (_ for _ in ()).throw(RuntimeError("no catalogue"))
    with pytest.raises(RuntimeError, match="^embedded tool construction failed: contracts_failed$"):
        pellrun.CanonicalSolver(Client(), tools)
    assert tools.doctor_calls == 0 and tools.calls == []


def test_a_duplicate_capability():
    with pytest.raises(RuntimeError, match="^embedded tool construction failed: contracts_failed$"):
        pellrun.CanonicalSolver(Client(), AddTools(extra=[contract("add")]))


@pytest.mark.parametrize(
    "published,display",
    [
        ([], "Unavailable/embedded_tool_contract_catalogue_empty: "),
        ([contract("add", version="2.0.0")], "InvalidInput/embedded_tool_version_unsupported: "),
        ([contract("add", tool_id="other.add")], "InvalidInput/embedded_tool_id_invalid: "),
        ([contract("add", side_effect_class="network")], "InvalidInput/embedded_tool_policy_unsupported: "),
    ],
)
def test_the_embedded_tool_port_refuses_the_catalogue(published, display):
    tools = AddTools()
    tools.published = published
    with pytest.raises(RuntimeError) as info:
        pellrun.CanonicalSolver(Client(), tools)
    assert str(info.value).startswith(display)
    assert tools.doctor_calls == 0


@pytest.mark.parametrize(
    "text",
    ["/etc/strategy.json", "https://example.invalid/profile.json", "", "   ", "[1, 2]"],
)
def test_a_profile_that_is_not_an_inline_object(text):
    with pytest.raises(
        ValueError, match="^strategy_profile must be an inline JSON object; paths and URLs are not accepted$"
    ):
        pellrun.CanonicalSolver(Client(), strategy_profile=text)


def test_profile_refusals_carry_the_reader_text():
    with pytest.raises(ValueError, match="^invalid strategy profile JSON: "):
        pellrun.CanonicalSolver(Client(), strategy_profile="{not json")
    with pytest.raises(ValueError, match="^tool dispatch profile_hash must bind strategy_profile.config_hash and mode$"):
        pellrun.CanonicalSolver(Client(), strategy_profile=envelope_text(profile_hash="0" * 64))
    tampered = dict(fallback_portfolio(), config_id="changed")
    with pytest.raises(ValueError, match="config_hash_mismatch"):
        pellrun.CanonicalSolver(Client(), strategy_profile=profile_text(tampered))


def test_error_texts_keep_an_embedded_nul():
    def refusal(name):
        config = dict(fallback_portfolio(), **{name: 1})
        with pytest.raises(ValueError) as info:
            pellrun.CanonicalSolver(Client(), strategy_profile=profile_text(config))
        return str(info.value)

    # json.dumps writes both names as six-byte escapes, so the two texts
    # differ only in that one character.
    text = refusal("x\u0000y")
    assert "`x\u0000y`" in text
    assert text == refusal("x\u0001y").replace("\u0001", "\u0000")
    with pytest.raises(TypeError) as info:
        pellrun.CanonicalSolver(Client(), **{"x\u0000y": 1})
    assert str(info.value) == "CanonicalSolver.__new__() got an unexpected keyword argument 'x\u0000y'"


def test_a_profile_that_is_not_text():
    with pytest.raises(TypeError, match="^argument 'strategy_profile': "):
        pellrun.CanonicalSolver(Client(), strategy_profile=b"{}")


@pytest.mark.parametrize("text", [profile_text(), envelope_text()], ids=["bare", "envelope"])
def test_an_inline_profile_is_frozen(text):
    solver = pellrun.CanonicalSolver(Client(), strategy_profile=text)
    assert repr(solver).endswith("capabilities=0, strategy=frozen-typed)")


def test_an_inline_profile_sees_the_tool_capabilities():
    config = fallback_portfolio()
    config["modules"][0]["required_capabilities"] = ["add"]
    for entry in config["registry_snapshot"]["modules"]:
        if entry["module_id"] == "direct":
            entry["capabilities"] = ["add"]
    text = profile_text(sealed(config))
    with pytest.raises(ValueError, match="^strategy portfolio preflight failed: "):
        pellrun.CanonicalSolver(Client(), strategy_profile=text)
    solver = pellrun.CanonicalSolver(Client(), AddTools(), text)
    assert repr(solver).endswith("capabilities=1, strategy=frozen-typed)")


def test_construction_keeps_no_reference_after_a_failure():
    client = Client()
    before = sys.getrefcount(client)
    for _ in range(100):
        with pytest.raises(ValueError):
            pellrun.CanonicalSolver(client, strategy_profile="nope")
    assert sys.getrefcount(client) == before
    solver = pellrun.CanonicalSolver(client)
    assert sys.getrefcount(client) == before + 1
    del solver
    assert sys.getrefcount(client) == before


@pytest.fixture
def solver():
    return pellrun.CanonicalSolver(Client())


@pytest.mark.parametrize(
    "args,kwargs,error,message",
    [
        (("   \t\n",), {"request_id": "r"}, ValueError, "^problem must be a non-empty string$"),
        (("2 + 2", ""), {}, ValueError, "^request_id must be a non-empty string$"),
        (("2 + 2", " \u3000"), {}, ValueError, "^request_id must be a non-empty string$"),
        (("", ""), {}, ValueError, "^problem must be a non-empty string$"),
        ((1, "r"), {}, TypeError, "^argument 'problem': "),
        (("p", 2), {}, TypeError, "^argument 'request_id': "),
        (("p", "r", None), {}, TypeError, "^argument 'math_signature': "),
        (("p", "r"), {"run_id": 5}, TypeError, "^argument 'run_id': "),
        (("p", "r"), {"trace_id": b"t"}, TypeError, "^argument 'trace_id': "),
        (("p", "r", "GeneralMathQuestion", "run"), {}, TypeError, "takes from 2 to 3 positional arguments but 4 were given"),
        (("p",), {}, TypeError, r"^CanonicalSolver.solve\(\) missing 1 required positional argument: 'request_id'$"),
        (("p", "r"), {"unknown": 1}, TypeError, "unexpected keyword argument 'unknown'"),
        # A name that no UTF-8 can spell names no parameter either.
        (("p", "r"), {"run_\ud800": 1}, TypeError,
         r"^CanonicalSolver.solve\(\) got an unexpected keyword argument 'run_\ud800'$"),
        # Ids are bounded in bytes of UTF-8.
        (("p", "r" * 1025), {}, ValueError, "^request_id must be at most 1024 bytes$"),
        (("p", "r"), {"run_id": "i" * 1025}, ValueError, "^run_id must be at most 1024 bytes$"),
        (("p", "r"), {"trace_id": "\u00e9" * 513}, ValueError, "^trace_id must be at most 1024 bytes$"),
        (("p", "r"), {"run_id": "i" * (32 << 20)}, ValueError, "^run_id must be at most 1024 bytes$"),
    ],
)
def test_solve_argument_checks_before_anything_runs(args, kwargs, error, message):
    client = Client()
    checked = pellrun.CanonicalSolver(client)
    with pytest.raises(error, match=message):
        checked.solve(*args, **kwargs)
    assert client.calls == 0
    # The borrow is released: the solver is usable again.
    assert repr(checked).startswith("CanonicalSolver(")


def test_the_class_cannot_be_subclassed_or_extended(solver):
    with pytest.raises(TypeError):
        type("Derived", (pellrun.CanonicalSolver,), {})
    with pytest.raises(AttributeError):
        solver.extra = 1
