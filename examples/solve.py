"""Solves one arithmetic problem with a stand-in model, end to end.

    python3 examples/solve.py "What is 2 + 3*4?"

The stand-in plays the language model: it answers the planner with a
one-step plan, the reason step with the value of the expression in the
problem (computed here from its syntax tree) and the model verifier, when
asked, by recomputing it. Everything else - checking and
compiling the plan, running the graph, verifying the answer in layers and
building the public envelope - is the solver's own work. Swap the stand-in for
a client of a real model (see the README) to solve other problems.
"""

import argparse
import ast
import json
import operator
import re

import pellrun

OPERATORS = {
    ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul,
    ast.Div: operator.truediv, ast.USub: operator.neg, ast.UAdd: operator.pos,
}


def evaluate(node):
    if isinstance(node, ast.Expression):
        return evaluate(node.body)
    if isinstance(node, ast.Constant) and isinstance(node.value, (int, float)):
        return node.value
    if isinstance(node, ast.BinOp) and type(node.op) in OPERATORS:
        return OPERATORS[type(node.op)](evaluate(node.left), evaluate(node.right))
    if isinstance(node, ast.UnaryOp) and type(node.op) in OPERATORS:
        return OPERATORS[type(node.op)](evaluate(node.operand))
    raise ValueError("only + - * / and numbers are supported")


def expression_of(problem):
    match = re.search(r"[-+*/().\d\s]*\d[-+*/().\d\s]*", problem)
    if not match:
        raise ValueError("no arithmetic expression in the problem")
    return match.group().strip()


def value_of(problem):
    value = evaluate(ast.parse(expression_of(problem), mode="eval"))
    if isinstance(value, float) and value.is_integer():
        value = int(value)
    return str(value)


# The planner asks in three ways, and each wants the plan: its first prompt,
# a shorter one when a call failed, and a repair prompt after a plan it
# refused.
PLANNER_PROMPTS = ("Produce exactly one compact public", "Return exactly one compact JSON SolutionBlueprintV1",
                   "Your previous output was rejected")


class StandInModel:
    def __init__(self, problem, request_id):
        self.answer = value_of(problem)
        self.request_id = request_id

    def plan(self):
        return {
            "schema_version": "v1", "blueprint_id": "bp-1", "problem_ref": "problem:" + self.request_id,
            "revision": 0, "math_signature": {"domain": "general"},
            "normalized_goal": "evaluate the expression", "assumptions": [], "strategy": "direct",
            "steps": [{"step_id": "solve", "goal": "evaluate", "depends_on": [], "method": "order of operations",
                       "expected_artifact": "candidate", "tool_intents": [],
                       "completion_condition": "value found", "fallback": "recompute"}],
            "verification_obligations": [{"obligation_id": "correctness", "description": "check the value"}],
            "budgets": {"max_model_calls": 2, "max_tool_calls": 0, "max_verifier_calls": 1, "max_nodes": 8},
        }

    def chat(self, messages, temperature, max_tokens):
        prompt = messages[0]["content"]
        if prompt.startswith(PLANNER_PROMPTS):
            return json.dumps(self.plan())
        candidate = json.dumps({"candidate": self.answer, "reasoning_summary": "evaluated the expression"})
        if prompt.startswith("INSTRUCTION:"):
            return candidate
        if prompt.startswith("{"):
            request = json.loads(prompt)
            if request.get("role") == "mathematical process verifier":
                # Asked when the public checks cannot settle an obligation:
                # it recomputes and compares (the candidate is JSON text).
                agrees = str(json.loads(request["candidate"])) == self.answer
                return json.dumps({"status": "pass" if agrees else "fail",
                                   "summary": "recomputed the expression", "evidence_refs": []})
            if "artifacts" in request and "task" in request:
                # A reason step's reply the solver could not read, sent back
                # for repair: the same answer again.
                return candidate
        # Anything else - the context admission prompts of a profile that
        # asks for them - is declined; the solve goes on without it. (A
        # planner, reason or verifier prompt declined like this would fail
        # the solve: a status 403 is not retried.)
        raise PermissionError("status=403 the stand-in model answers only the planner, reason and verifier steps")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("problem", nargs="?", default="What is 2 + 3*4?",
                        help="a problem with one arithmetic expression (default: %(default)s)")
    problem = parser.parse_args().problem
    request_id = "example-1"
    delivery = pellrun.CanonicalSolver(StandInModel(problem, request_id)).solve(problem, request_id)
    result = delivery["internal_result"]
    print("problem:", problem)
    print("answer: ", result["answer"])
    print("status: ", result["status"])
    print("public events:", len(delivery["public_trace"]), " model calls reserved:",
          result["metrics"]["reserved_model_calls"], " verifier calls:", result["metrics"]["verifier_calls"])

if __name__ == "__main__":
    main()
