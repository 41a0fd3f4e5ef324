"""Every Python code block of the README runs as it is copied: each alone, in
a fresh interpreter started in the project's folder, with
PELLRUN_CHAT_BASE_URL at a stand-in chat service on 127.0.0.1 that plays the
model behind it (a plan for the planner's prompt, a candidate for a reason
step, "4" for anything else, streamed when a stream is asked for)."""

import json
import os
import re
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

import pytest

import pellrun
from chat_standin import Reply
from solve_fixtures import PLANNER_PREFIX, REASON_PREFIX, arithmetic_plan, problem_ref_of
from test_wide_integers import Literal, judged

ROOT = Path(__file__).resolve().parents[2]
BLOCK = re.compile(r"^```python\n(.*?)^```$", re.S | re.M)


def python_blocks():
    return BLOCK.findall((ROOT / "README.md").read_text())


def model_behind_the_service(request):
    prompt = request.body["messages"][-1]["content"]
    if prompt.startswith(PLANNER_PREFIX):
        text = json.dumps(arithmetic_plan(problem_ref_of(prompt)))
    elif prompt.startswith(REASON_PREFIX):
        text = json.dumps({"candidate": "14", "reasoning_summary": "multiplication before addition"})
    else:
        text = "4"
    return Reply.stream([text]) if request.body.get("stream") else Reply.completion(text)


def test_the_readme_has_python_blocks():
    assert python_blocks()


@pytest.mark.parametrize("block", python_blocks(), ids=lambda code: code.splitlines()[-1][:40])
def test_readme_python_block_runs_as_copied(chat_service, block):
    chat_service(model_behind_the_service)
    # The child imports the same pellrun this test run imports.
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([str(Path(pellrun.__file__).parents[1])] + sys.path))
    done = subprocess.run([sys.executable, "-c", block], cwd=ROOT, capture_output=True, text=True, env=env,
                          timeout=120)
    assert done.returncode == 0, done.stderr


def readme_text():
    """The README with its line breaks and indents as single blanks."""
    return " ".join((ROOT / "README.md").read_text().split())


class TemplateModel:
    """Plans with the README's template (domain "general"), answers a reason
    step with `reply`, the planner's and the reason step's repair prompts
    with `repair(prompt)`, and passes every candidate at the model verifier;
    keeps the prompts."""

    def __init__(self, reply='{"candidate": "5", "reasoning_summary": "s"}', repair=None):
        self.reply, self.repair, self.prompts = reply, repair, []

    def chat(self, messages, temperature, max_tokens):
        prompt = messages[0]["content"]
        self.prompts.append(prompt)
        if prompt.startswith(PLANNER_PREFIX):
            return json.dumps(arithmetic_plan(problem_ref_of(prompt)))
        if prompt.startswith(REASON_PREFIX):
            return self.reply
        if prompt.startswith("Your previous output was rejected") or '"task":' in prompt:
            return self.repair(prompt)
        if json.loads(prompt).get("role") == "mathematical process verifier":
            return json.dumps({"status": "pass", "summary": "recomputed", "evidence_refs": []})
        raise PermissionError("status=403 unexpected prompt")


def refuse(prompt):
    raise PermissionError("status=403 not answered")


def test_readme_lists_the_domain_labels_the_planner_asks_for():
    model = TemplateModel(reply='{"candidate": "14", "reasoning_summary": "s"}')
    pellrun.CanonicalSolver(model).solve("What is 2 + 3*4?", "r")
    labels = re.search(r"exact_label is one of \[([^\]]*)\]", model.prompts[0]).group(1).split(", ")
    assert len(labels) == 19
    assert "`" + "`, `".join(labels) + "`." in readme_text()


def test_readme_plan_template_for_another_problem_is_repaired_as_it_says():
    finding = ("InvalidMathSignature: math_signature.domain=general is too low-information for this public "
               "problem; use exact domain algebra or another exact reviewed label")
    assert f"`{finding}`" in readme_text()
    # (the chat's answer to the planner's repair prompt, the answer or the error)
    for repair, outcome in [
        (lambda prompt: prompt.splitlines()[-1], "5"),  # the plan the prompt ends with
        (lambda prompt: "still no plan", "5"),  # the planner's own skeleton plan
        (refuse, "planner rejected blueprint: blueprint repair port failed: "),
    ]:
        model = TemplateModel(repair=repair)
        try:
            answer = pellrun.CanonicalSolver(model).solve("Solve for x: 3x + 7 = 22.", "r")["internal_result"]["answer"]
        except RuntimeError as error:
            answer = str(error)
        assert outcome in answer
        repairs = [p for p in model.prompts if p.startswith("Your previous output was rejected")]
        assert len(repairs) == 1 and finding in repairs[0]


def test_readme_problem_bound_is_where_it_says():
    envelope = 'canonical solve failed: blueprint compilation failed: ["problem exceeds planner prompt envelope"]'
    compacted = "[public prompt compacted at provider boundary; middle omitted]"
    text = readme_text()
    assert "The problem, the `request_id` (as written in JSON) and the `math_signature` share 9,515 of them" in text
    assert 'a request id of two bytes ("r1"), a problem may have 9,494 bytes of UTF-8' in text
    assert f"`RuntimeError('{envelope}')`" in text
    assert f"`{compacted}`" in text and "a problem of 6,904 bytes or more reaches the planner" in text

    def planner_prompts(size, request_id="r1", *signature, unit="x"):
        """The planner prompts of a solve of a problem of `size` bytes, or
        the solve's error."""
        question = "What is 2+3? "
        model = TemplateModel()
        problem = question + unit * ((size - len(question)) // len(unit.encode()))
        assert len(problem.encode()) == size
        try:
            pellrun.CanonicalSolver(model).solve(problem, request_id, *signature)
        except RuntimeError as error:
            assert not model.prompts  # refused before any call
            return str(error)
        return [p for p in model.prompts if p.startswith(PLANNER_PREFIX)]

    # (problem bytes, request id, math_signature, within the bound)
    for size, request_id, signature, within in [
        (9494, "r1", (), True),
        (9495, "r1", (), False),
        (9493, "r1", ("NumberTheoryQuestion",), True),  # one byte longer than the default
        (9494, "r1", ("NumberTheoryQuestion",), False),
        (9487, "request-1", (), True),
        (9488, "request-1", (), False),
    ]:
        outcome = planner_prompts(size, request_id, *signature)
        assert (outcome != envelope) == within, (size, request_id, signature)
    # Counted in bytes of UTF-8, here of two-byte characters.
    assert planner_prompts(9493, unit="é") != envelope
    assert planner_prompts(9495, unit="é") == envelope
    for size, cut in [(6903, False), (6904, True)]:
        [prompt] = planner_prompts(size)
        assert (compacted in prompt) == cut, size
        assert len(prompt.encode()) == 10_000


def test_readme_reason_replies_in_prose_give_the_candidate_it_says():
    # (a reason reply, the candidate the model verifier sees or None); the
    # chat raises on the reason step's repair prompt, so the prose is read.
    for reply, candidate in [
        ("The answer is 3.", "3"),
        ("Working it out.\nTherefore x = 3", "3"),
        ("We get 3 and then 4, so the answer is 4", "4"),
        ("Simplifying gives \\boxed{3/5} in lowest terms", "3/5"),
        ("Working it out.\nResult: 3.0 units", "3.0"),
        ("Working it out.\n12", "12"),
        ('{"answer": "3"}', "3"),
        ("I think it is 3", None),  # no phrase, no concluding line
        ("Working it out.\nThus 1234", None),  # more than three digits
        ("14.", "14"),  # the whole reply, no JSON
        # A number is taken whole, or not at all.
        ("The answer is 1,200.", "1200"),
        ("Working it out.\nTherefore the total is 1 200", "1200"),
        ("The answer is .5", "0.5"),
        ("Working it out.\nTherefore the total is 12,5", None),
        ("The answer is 1.2 million", None),
        # The whole quantity, with its sign, or none.
        ("The answer is - 5.", "-5"),
        ("The answer is 4 100-meter laps.", "4"),
        ("The answer is 12, since 3 \u00d7 4 = 12.", "12"),
        ("The answer is 4 out of 5", None),
        ("The answer is the square root of 5", None),
        ("The answer is 5 or more", None),
        ("Working it out.\nThus it takes 2 minutes and 30 seconds", None),
        # The number its sentence commits to, or none.
        ("The answer is 15 apples.", "15"),
        ("The answer is 12 because 3 times 4 is 12.", "12"),
        ("The answer is 3 score.", None),
        ("The answer is 78 or 79.", None),
        ("The answer is between 77 and 79.", None),
        ("Working it out.\nBut 78 is not the answer", None),
        ("Final answer: 3, 5", None),
        ("The answer is 12. The answer is 13 or 14.", None),
    ]:
        model = TemplateModel(reply=reply, repair=refuse)
        try:
            answer = pellrun.CanonicalSolver(model).solve("Compute (7-2)*3/5", "r")["internal_result"]["answer"]
        except RuntimeError as error:
            assert candidate is None and "reason_response_invalid_json" in str(error), (reply, error)
            continue
        assert answer == candidate, reply


def test_readme_closeness_near_zero_and_near_a_whole_number_is_as_it_says():
    text = " ".join(readme_text().split())
    assert "\"What is 10^-10?\" accepts 0, with no verifier call" in text
    assert "\"What is 1 - 10^-12?\" accepts 1, with no verifier call" in text
    assert "which takes an e of a billion or more" not in text
    # (problem, candidate, outcome): the model verifier would pass anything,
    # so "accept" with no verifier call is the deterministic check's.
    for problem, candidate, expected in [
        ("What is 10^-10?", 0, "accept"),
        ("What is 10^-8?", 0, "refuse"),
        ("What is 1 - 10^-12?", 1, "accept"),
        ("What is 7/2?", 3, "refuse"),
        ("What is 7/2?", 4, "refuse"),
        ("What is 10^12/3?", 333333333333, "accept"),
        ("What is 10^12/3?", 333333333334, "accept"),
        ("What is 10^12/3?", 333333333332, "refuse"),
    ]:
        assert judged(problem, candidate) == expected, (problem, candidate)


def test_readme_a_number_written_with_a_fraction_or_an_exponent_is_judged_as_the_float_delivered():
    text = " ".join(readme_text().split())
    assert "the checks judge that float, so what they accept is what the caller is given" in text
    # "declined": the model verifier was asked (it votes pass here).
    for problem, candidate, expected in [
        ("What is 10^30?", Literal("1e30"), "accept"),
        ("What is 10^30 + 866?", Literal("1e30"), "refuse"),
        ("What is 2^53?", Literal("9007199254740992.0"), "accept"),
        ("What is 2^53 + 1?", Literal("9007199254740992.0"), "refuse"),
        ("What is 2^60?", Literal("1.152921504606847e+18"), "refuse"),
        ("What is 1?", Literal("1.000000001"), "accept"),
        ("What is 2^53 + 1?", Literal("9007199254740993.0"), "declined"),
        ("What is 2^53 + 1?", Literal("9007199254740993e0"), "declined"),
        ("What is 2^53?", Literal("9007199254740993.0"), "declined"),
        ("What is 2^52 + 1?", Literal("4503599627370496.5"), "refuse"),
        ("What is 1?", Literal("1.0000000010000001"), "refuse"),
        ("What is 2^53 + 1?", "9007199254740993.0", "accept"),
    ]:
        assert judged(problem, candidate) == expected, (problem, candidate)


def test_readme_reason_reply_that_is_json_but_no_object_is_read_only_from_the_repair():
    assert "the step fails with `reason_response_not_object`" in readme_text()
    # (the reason reply, the chat's answer to the reason step's repair
    # prompt, the answer or None when the step fails as the README says)
    for reply, repair, answer in [
        ("14", refuse, None),
        ('"14"', refuse, None),
        ("[14]", refuse, None),
        ("14", lambda prompt: "no idea", None),
        ("14", lambda prompt: "14", "14"),
        ("14", lambda prompt: "Final answer: 14", "14"),
    ]:
        model = TemplateModel(reply=reply, repair=repair)
        try:
            got = str(pellrun.CanonicalSolver(model).solve("Compute (7-2)*3/5", "r")["internal_result"]["answer"])
        except RuntimeError as error:
            assert answer is None and "reason_response_not_object" in str(error), (reply, error)
            got = None
        assert got == answer, reply
        assert sum('"task":' in prompt for prompt in model.prompts) == 1, reply  # one repair prompt


def test_readme_chat_bodies_and_texts_are_as_it_says(chat_service):
    # create: the members in the order the README gives, the floats in their
    # shortest form, the text trimmed; stream_sync: the members in name
    # order, the floats widened from 32 bits, the text untrimmed.
    service = chat_service(
        lambda r: Reply.stream([" 4", " \n"]) if r.body.get("stream") else Reply.completion(" 4 \n"))
    request = pellrun.ChatRequest("m")
    request.message(("user", "What is 2+2?"))
    request.temperature(0.2)
    request.top_p(0.9)
    request.max_tokens(5)
    request.user("u-1")
    client = pellrun.Client("my-token")
    assert client.create(request.build()) == "4"
    assert client.stream_sync(request.build(), lambda text: None) == " 4 \n"
    created, streamed = (request.body for request in service.requests)
    assert list(created) == ["model", "messages", "temperature", "top_p", "max_tokens", "user"]
    assert (created["temperature"], created["top_p"]) == (0.2, 0.9)
    assert list(streamed) == sorted(streamed)
    assert (streamed["temperature"], streamed["top_p"]) == (0.20000000298023224, 0.8999999761581421)
    assert "0.2 as 0.20000000298023224" in readme_text()


def test_readme_token_is_redacted_wherever_its_text_occurs(chat_service):
    chat_service(lambda r: Reply.json({"error": "bad request here"}, status=400))
    request = pellrun.ChatRequest("m")
    request.message(("user", "hi"))
    # (the token, what the service's text becomes in the error)
    for token, text in [
        ("my-token", '"bad request here"'),
        ("e", '"bad r[REDACTED]qu[REDACTED]st h[REDACTED]r[REDACTED]"'),
    ]:
        with pytest.raises(RuntimeError) as raised:
            pellrun.Client(token).create(request.build())
        assert text in str(raised.value)
    assert 'a token of one character redacts that character throughout' in readme_text()


HELD_EXIT = """
import atexit, signal, sys, threading, time
signal.signal(signal.SIGINT, signal.default_int_handler)  # whatever this process inherited
# Registered before pellrun's exit hook, so it runs after it: the thread's
# line is whole before the interpreter finalizes.
printed = threading.Event()
atexit.register(printed.wait)
import pellrun
request = pellrun.ChatRequest("m")
request.message(("user", "hi"))
client = pellrun.Client("my-token")
def call():
    try:
        text = client.create(request.build())
    except BaseException as error:
        text = str(error)
    print("thread:", text, flush=True)
    printed.set()
# Said once the main code has ended, just before the exit waits for the
# threads that are not daemons.
threading._register_atexit(lambda: print("the exit waits", file=sys.stderr, flush=True))
threading.Thread(target=call, daemon=sys.argv[1] == "daemon").start()
if sys.argv[2] == "wait":
    time.sleep(600)
else:
    sys.stdin.readline()  # the call is in flight: the main code returns
"""


def child_env():
    # The child imports the same pellrun this test run imports.
    return dict(os.environ, PYTHONPATH=os.pathsep.join([str(Path(pellrun.__file__).parents[1])] + sys.path))


def wait_for(condition, seconds=30):
    deadline = time.monotonic() + seconds
    while not condition():
        assert time.monotonic() < deadline
        time.sleep(0.01)


def test_readme_exit_waits_for_a_non_daemon_call_and_a_second_ctrl_c_ends_it(chat_service, tmp_path):
    # (daemon or not, does the main code wait for Ctrl-C or return, Ctrl-Cs,
    # does the service answer once the exit waits (or never), what the
    # thread's create gives, the exit status). Each Ctrl-C after the first
    # comes once the exit waits.
    for daemon, main, interrupts, answers, text, status in [
        ("daemon", "return", 0, False, "request failed: cancelled", 0),  # cancelled by pellrun's exit hook
        ("thread", "return", 0, True, "4", 0),  # Python waits for the call
        ("thread", "wait", 1, True, "4", -signal.SIGINT),  # the first Ctrl-C ends only the main code
        ("thread", "wait", 2, False, "request failed: cancelled", -signal.SIGINT),
    ]:
        answer = threading.Event()
        service = chat_service(lambda request, answer=answer: answer.wait() and Reply.completion("4"))
        stderr = tmp_path / f"{daemon}-{main}-{interrupts}.err"
        try:
            with open(stderr, "w") as err:
                child = subprocess.Popen([sys.executable, "-c", HELD_EXIT, daemon, main], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=err, text=True, env=child_env())
                wait_for(lambda: service.requests)
                if main == "return":
                    child.stdin.write("in flight\n")
                    child.stdin.flush()
                for _ in range(interrupts):
                    child.send_signal(signal.SIGINT)
                    wait_for(lambda: "the exit waits" in stderr.read_text())
                if answers:
                    wait_for(lambda: "the exit waits" in stderr.read_text())
                    answer.set()
                out, _ = child.communicate(timeout=30)
        finally:
            answer.set()
        assert (out, child.returncode) == (f"thread: {text}\n", status), (daemon, main, interrupts, stderr.read_text())


FORKED = """
import asyncio, atexit, os, sys
if sys.argv[1] == "exiting":  # registered before pellrun's hook, so it runs after it
    atexit.register(lambda: in_child(lambda: client.create(request.build())))
import pellrun
request = pellrun.ChatRequest("m")
request.message(("user", "hi"))
client = pellrun.Client("my-token")
def attempt(call):
    try:
        return call()
    except RuntimeError as error:
        return str(error)
def in_child(*calls):
    pid = os.fork()
    if pid == 0:
        print("child:", " | ".join(attempt(call) for call in calls), flush=True)
        os._exit(0)
    os.waitpid(pid, 0)
async def coroutine():
    in_child(lambda: client.create_async(request.build()), lambda: client.create(request.build()))
if sys.argv[1] == "coroutine":
    asyncio.run(coroutine())
"""


def test_readme_children_forked_while_exiting_and_inside_a_coroutine(chat_service):
    chat_service(lambda request: Reply.completion("4"))
    # (where the child is forked, what its calls give)
    for where, said in [
        ("exiting", "the interpreter is shutting down; no new chat call can start"),
        ("coroutine", "no running event loop | 4"),
    ]:
        done = subprocess.run([sys.executable, "-c", FORKED, where], capture_output=True, text=True,
                              env=child_env(), timeout=60)
        if where == "exiting" and sys.version_info[:2] == (3, 12):
            # Python 3.12 refuses the fork itself, as the README says.
            assert done.stdout == "" and "RuntimeError: can't fork at interpreter shutdown" in done.stderr
            continue
        assert done.stdout == f"child: {said}\n", (where, done.stderr)



HTTP_THREAD = r"""
import asyncio, os, sys, threading
import pellrun
from chat_standin import ChatStandIn, HOLD_LIMIT, Reply

arrived, release = threading.Event(), threading.Event()

def held(request):
    if request.body["messages"][0]["content"] == "held":
        arrived.set()
        release.wait(HOLD_LIMIT)
    return Reply.completion("4")

service = ChatStandIn(held).__enter__()
os.environ["PELLRUN_CHAT_BASE_URL"] = service.base_url
client = pellrun.Client("t")

def ref(text):
    req = pellrun.ChatRequest("m")
    req.message(pellrun.Message.user(text))
    return req.build()

def name_of(thread_id):
    try:
        with open(f"/proc/self/task/{thread_id}/comm") as comm:
            return comm.read().strip()
    except FileNotFoundError:
        return None  # ended meanwhile

def http_threads():
    return sum(name_of(thread_id) == "pellrun-http" for thread_id in os.listdir("/proc/self/task"))

called, stay = threading.Event(), threading.Event()

def call_and_stay():
    client.create(ref("quick"))
    called.set()
    stay.wait()

first = threading.Thread(target=call_and_stay)
first.start()
called.wait()
print("HTTP threads after a blocking call, its thread alive:", http_threads(), flush=True)
second = threading.Thread(target=client.create, args=(ref("held"),))
second.start()
arrived.wait()
print("HTTP threads while a blocking call runs the loop:", http_threads(), flush=True)
delivered_on = []

class Loop(asyncio.SelectorEventLoop):
    def call_soon_threadsafe(self, callback, *args, context=None):
        delivered_on.append(name_of(threading.get_native_id()))
        return super().call_soon_threadsafe(callback, *args, context=context)

async def awaited():
    return await client.create_async(ref("awaited"))

loop = Loop()
loop.run_until_complete(awaited())
loop.close()
print("an answer that comes meanwhile is delivered on:", delivered_on[0], flush=True)
release.set()
second.join()
print("HTTP threads once started, threads that made calls alive:", http_threads(), flush=True)
stay.set()
first.join()
"""


def test_readme_http_thread_starts_and_ends_as_it_says():
    # Where the loop runs as the Chat client section tells it, in a fresh
    # interpreter whose main thread makes its first call when a blocking
    # call of another thread runs the loop.
    done = subprocess.run([sys.executable, "-c", HTTP_THREAD], capture_output=True, text=True,
                          env=child_env(), timeout=120)
    assert (done.returncode, done.stdout.splitlines()) == (0, [
        "HTTP threads after a blocking call, its thread alive: 0",
        "HTTP threads while a blocking call runs the loop: 0",
        "an answer that comes meanwhile is delivered on: pellrun-http",
        "HTTP threads once started, threads that made calls alive: 1",
    ]), done.stderr

ADMITTED = r"""
import json, sys
sys.path.insert(0, "examples")
import pellrun
from profile_fixtures import context_admission_portfolio
from solve import StandInModel
from solve_fixtures import ContextAdmissionClient

if sys.argv[1] == "declined":
    model = StandInModel("What is 2 + 3*4?", "request-1")
else:
    model = ContextAdmissionClient()
    model.ROUTE = json.loads(sys.argv[1])
solver = pellrun.CanonicalSolver(model, strategy_profile=json.dumps(context_admission_portfolio()))
print(solver.solve("What is 2 + 3*4?", "request-1")["internal_result"]["answer"])
"""


def test_readme_info_log_has_five_lines_a_solve_only_where_a_context_branch_is_prepared(tmp_path):
    # (the route the model takes, or "declined" for examples/solve.py's
    # stand-in, which declines context admission; lines at info level)
    for route, lines in [
        ({"blueprint_integrity": "dependency_depth", "dependency_depth": "proof_context_path"}, 5),
        ({"blueprint_integrity": "short_path"}, 0),
        ("declined", 0),
    ]:
        env = dict(child_env(), PELLRUN_LOG_LEVEL="info", TMPDIR=str(tmp_path))
        env["PYTHONPATH"] += os.pathsep + str(Path(__file__).parent)
        argument = route if isinstance(route, str) else json.dumps(route)
        done = subprocess.run([sys.executable, "-c", ADMITTED, argument], cwd=ROOT, capture_output=True, text=True,
                              env=env, timeout=120)
        assert done.stdout == "14\n", done.stderr
        assert done.stderr.count("[info]") == done.stderr.count("\n") == lines, (route, done.stderr)


def test_readme_encodings_chosen_by_model_name_and_the_heuristic(capfd):
    # "<|fim_prefix|>" is one special token of cl100k_base and six tokens
    # of o200k_base, which has no such special token.
    o200k, cl100k = ["gpt-4o", "gpt-4o-mini", "o1", "o3-mini"], ["gpt-4", "gpt-3.5-turbo", "text-embedding-3-small"]
    for name, tokens in [(name, 6) for name in o200k] + [(name, 1) for name in cl100k] + [("GPT-4o", 6)]:
        estimator = pellrun.TokenEstimator.tiktoken(name)
        assert (estimator.estimate("<|fim_prefix|>"), estimator.estimate("<|endoftext|>")) == (tokens, 1), name
    assert capfd.readouterr().err == "token_estimator: unknown model 'GPT-4o', falling back to o200k_base\n"
    heuristic = pellrun.TokenEstimator.heuristic()
    assert [heuristic.estimate(text) for text in ["abc", "abcd", "h\u00e9llo world"]] == [0, 1, 2]


def test_readme_select_keeps_the_oldest_turns_of_one_minute_first():
    log = pellrun.ContextManager("session-1", 3)
    for i in range(10):
        log.append(pellrun.Message.user(f"turn {i}"))  # one token each, within one minute
    assert [turn["content"] for turn in log.select()] == ["turn 0", "turn 1", "turn 2"]


# Imports pellrun in a new sub-interpreter of each kind this Python makes,
# before and after the main interpreter's own import; prints each outcome as
# JSON: [kind, main interpreter imported, the error's text or None].
SUB_INTERPRETER_KINDS = r"""
import json, os, sys
try:
    import _interpreters as si  # 3.13
    kinds = {"isolated": lambda: si.create("isolated"), "shared": lambda: si.create("legacy")}
except ImportError:
    import _xxsubinterpreters as si
    kinds = {"isolated": lambda: si.create(isolated=True), "shared": lambda: si.create(isolated=False)}
if sys.version_info < (3, 12):
    del kinds["isolated"]  # every sub-interpreter shares the main one's lock
CODE = '''
import json, os
try:
    import pellrun
    error = None
except ImportError as refused:
    error = str(refused)
os.write(1, json.dumps(error).encode() + bytes([10]))
'''
for main_imported in (False, True):
    if main_imported:
        import pellrun
    for kind, create in kinds.items():
        sid = create()
        print(json.dumps([kind, main_imported]), end=" ", flush=True)
        si.run_string(sid, CODE)
        si.destroy(sid)
"""


@pytest.mark.skipif(not any(__import__("importlib").util.find_spec(name)
                            for name in ("_interpreters", "_xxsubinterpreters")),
                    reason="this Python has no sub-interpreter module")
def test_readme_sub_interpreters_get_the_errors_it_names():
    own = "_pellrun does not support sub-interpreters: it can only be imported in the main interpreter"
    python_s = "module pellrun._pellrun does not support loading in subinterpreters"
    text = readme_text()
    assert f'`ImportError("{own}")`' in text and f'`ImportError("{python_s}")`' in text
    assert "(there the text names `module _pellrun` until the main interpreter has imported it)" in text

    def stated(kind, main_imported):
        """The error the README gives for this Python."""
        if kind == "shared" or sys.version_info < (3, 12):
            return own
        if sys.version_info < (3, 13):
            return python_s if main_imported else own
        return python_s if main_imported else python_s.replace("pellrun._pellrun", "_pellrun")

    env = dict(os.environ, PYTHONPATH=os.pathsep.join([str(Path(pellrun.__file__).parents[1])] + sys.path))
    done = subprocess.run([sys.executable, "-c", SUB_INTERPRETER_KINDS], capture_output=True, text=True, env=env,
                          timeout=120)
    assert done.returncode == 0, done.stderr
    outcomes = [line.rsplit("] ", 1) for line in done.stdout.splitlines()]
    assert len(outcomes) == (2 if sys.version_info < (3, 12) else 4), done.stdout
    for head, error in outcomes:
        kind, main_imported = json.loads(head + "]")
        assert json.loads(error) == stated(kind, main_imported), (kind, main_imported)


def test_readme_example_bounds_are_where_it_says(monkeypatch):
    text = readme_text()
    envelope = 'canonical solve failed: blueprint compilation failed: ["problem exceeds planner prompt envelope"]'
    too_large = "canonical solve failed: solve budget exhausted: prompt too large: "
    assert f'`examples/solve.py` takes a problem of up to 9,487 bytes, and a longer one fails with `{envelope}`' in text
    assert (f"a problem of about 4,500 bytes or more fails with `{too_large}N bytes, over the 16384-byte bound of one "
            "call`, N the prompt's size") in text
    assert ("one of more than 16,384 bytes fails the solve unsent, with `RuntimeError('canonical solve failed: solve "
            "budget exhausted: prompt too large: N bytes, over the 16384-byte bound of one call')`") in text
    assert "a rounded answer of more than 1,000 digits" in text and "up to 1,200 significant digits" in text
    assert "nested more than 100 deep" in text
    monkeypatch.syspath_prepend(str(ROOT / "examples"))
    import solve
    import tools

    def outcome(model_type, problem, *tool_callback):
        try:
            solver = pellrun.CanonicalSolver(model_type(problem, "example-1"), *tool_callback)
            return solver.solve(problem, "example-1")["internal_result"]["status"]
        except RuntimeError as error:
            return str(error)

    def sums(size):
        """ "What is 0+1+1+...+1?" of `size` bytes (an even one)."""
        problem = "What is 0" + "+1" * ((size - 10) // 2) + "?"
        assert len(problem) == size
        return problem

    assert outcome(solve.StandInModel, "0" + "+1" * 4743) == "completed"  # 9,487 bytes
    assert outcome(solve.StandInModel, "0" + "+1" * 4743 + " ") == envelope
    # The reason step's prompt counts the problem twice, about 7,300 bytes
    # more and the milliseconds taken so far: around 4,538 bytes the bound
    # moves with them.
    assert outcome(tools.ToolPlanningModel, sums(4500), tools.ArithmeticTools()) == "completed"
    refused = outcome(tools.ToolPlanningModel, sums(4600), tools.ArithmeticTools())
    assert refused.startswith(too_large) and refused.endswith(" bytes, over the 16384-byte bound of one call")
    assert 2 * 4600 + 7200 < int(refused[len(too_large):].split()[0]) < 2 * 4600 + 7400


def test_readme_text_around_a_problem_is_admitted_in_its_shapes_and_a_sentence_of_none_withdraws():
    text = readme_text()
    core = "What is 2 + 3*4?"
    # (before, after), each quoted in the README's list of shapes.
    admitted = [
        ("Q17) ", " [2 mks]"), ("Exercise 3.1, question 4. ", " (Total for Question 1 is 1 mark)"),
        ("23. ", " - 2 marks"), ("Chapter 6 Review Exercises\n", ""), ("SECTION B\n", ""),
        ("Brain-teaser #4\n", ""), ("Quiz 5 (timed, 15 minutes)\n", ""), ("Skill Builder. ", ""),
        ("Subject: question about the homework\n\n", ""), ("Posted in Homework Help › Algebra\n\n", ""),
        ("Name: ______\n", ""), ("Time allowed: one hour.\n", ""), ("Hello Professor Lindqvist,\n\n", ""),
        ("hi all, ", ""), ("", "\n\nBest regards,\nYuki"), ("", " Thanks in advance!"), ("", "\n\nSent from my iPad"),
        ("Sorry to bother you. ", ""), ("I'm stuck on this one. ", ""), ("Could you help me with this one? ", ""),
        ("", " Any help appreciated!"), ("", " Show your working."), ("", " You must show your working."),
        ("", " Circle your final answer."), ("", " Write your answer in the box."),
        ("Evaluate without a calculator. ", ""), ("Each correct answer will receive credit.\n", ""),
        ("The problem reads: ", ""), ("On the practice sheet it says: ", ""), ("", "\n[Turn over]"),
        ("<div class=\"question\">", "</div>"),
    ]
    for before, after in admitted:
        for part in (before.strip(), after.strip()):
            if part and not part.startswith("<"):
                assert part.split("\n")[0] in text, part
        problem = before + core + after
        assert judged(problem, 14) == "accept", problem
        assert judged(problem, 15) == "refuse", problem
    # A sentence of no shape, or a remark on a form the check does not
    # compare, leaves the problem to the model verifier (which passes
    # anything here).
    for sentence in ["Her coupon still applies.", "Omar is checking his homework at the kitchen table.",
                     "Round to the nearest ten.", "Then double it.", "Give exact values."]:
        assert sentence in text, sentence
        for problem in (sentence + " " + core, core + " " + sentence):
            assert judged(problem, 15) == "declined", problem
    # The answer asked as an integer is read where the value is one.
    whole = "What is 2 + 3*4? Give your answer as an integer."
    halves = "What is 7 / 2? Give your answer as an integer."
    assert whole in text and halves in text
    assert (judged(whole, 14), judged(whole, 15), judged(halves, 3.5)) == ("accept", "refuse", "declined")
    assert "\"What&nbsp;is 2 + 3*4?\" states no \"what is\"" in text
    assert judged("What&nbsp;is 2 + 3*4?", 15) == "declined"
