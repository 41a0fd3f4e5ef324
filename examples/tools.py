"""Solves one arithmetic problem with an in-process tool, end to end.

    python3 examples/tools.py "What is 2 + 3*4?"

The solver's tool_callback offers one tool, "evaluate", which computes the
integer value of an arithmetic expression. The stand-in model of
examples/solve.py plans one step with one tool intent (evaluate the
expression of the problem); the solver checks the tool's contract when it is
built, runs the doctor once before the first tool call, asks the materializer
(examples/blueprint_tool_materializer.py) for the call's arguments, runs the
tool, and takes the answer from the tool's result: an integer. A value that is
not exactly an integer (a fraction, or a value rounded from a power such as
2^0.5) fails the tool call, and the model's own answer (a text) is used
instead.

The tool takes an expression of at most 200 characters (its args_schema); a
longer one fails the call, and the model's reason step answers with a prompt
that holds the problem, the expression again and about 7,300 bytes more. One
prompt may take 16,384 bytes, so a problem of about 4,500 bytes or more fails
with "solve budget exhausted: prompt too large: ...".
"""

import argparse
import json

import pellrun
from solve import FAILURES, StandInModel, evaluate, exit_with_error, expression_of, print_rounding

PLANNER_PROMPT = "Produce exactly one compact public"


def contract():
    """A complete v1 portable tool contract: every member is required and no
    other is allowed. Free to choose: the capability (letters, digits and
    _ . : -; tool_id is "portable_core." and the capability), the two
    schemas, the complexity class and handler bound (short texts),
    timeout_ms (1 to 30,000, with soft_deadline_ms equal to it) and the
    order of error_codes; every other value must be exactly as here."""
    return {
        "schema_version": "v1",
        "tool_id": "portable_core.evaluate",
        "capability": "evaluate",
        "version": "1.0.0",
        # The argument schema must be closed at every level (properties,
        # required, additionalProperties false); integers rather than floats
        # keep the materializer's hashes equal to the runtime's.
        "args_schema": {
            "type": "object",
            "properties": {"expression": {"type": "string", "minLength": 1, "maxLength": 200}},
            "required": ["expression"],
            "additionalProperties": False,
        },
        "result_schema": {
            "type": "object",
            "properties": {"value": {"type": "integer"}},
            "required": ["value"],
            "additionalProperties": False,
        },
        "preconditions": ["portable_core dependency doctor passes", "arguments validate against args_schema"],
        "postconditions": ["result is bounded JSON", "result validates against result_schema"],
        "deterministic": True,
        "idempotent": True,
        "side_effect_class": "none",
        "trust_source": "local_verified",
        "timeout_ms": 1000,
        "error_codes": ["invalid_arguments", "input_too_large", "execution_failed", "resource_exhausted",
                        "result_too_large", "invalid_result"],
        "safety_class": "guarded",
        "complexity_policy": {
            "class": "linear", "handler_bound": "one expression of at most 200 characters",
            "max_input_bytes": 65536, "max_json_depth": 10, "max_json_nodes": 4096, "max_output_bytes": 262144,
        },
        "deadline_policy": {"mode": "soft_no_late_commit", "soft_deadline_ms": 1000, "hard_kill": False},
    }


class ToolError(Exception):
    """A tool failure; `code` is the snake_case error code the runtime records."""

    def __init__(self, code, message):
        super().__init__(message)
        self.code = code


class ArithmeticTools:
    """The tool_callback: contracts(), doctor() and execute(tool_id, args)."""

    def __init__(self):
        self.calls = []

    def contracts(self):
        return [contract()]

    def doctor(self):
        return {"profile": "arithmetic-1", "packages": []}

    def execute(self, tool_id, args):
        self.calls.append((tool_id, args))
        if tool_id != "portable_core.evaluate":
            raise ToolError("invalid_arguments", "no such tool")
        answer = evaluate(args["expression"])
        if answer.exact is None:
            raise ToolError("invalid_arguments", "the value is not known exactly")
        if answer.exact.denominator != 1:
            raise ToolError("invalid_arguments", "the value is not an integer")
        return {"value": answer.exact.numerator}


class ToolPlanningModel(StandInModel):
    """The stand-in model of examples/solve.py, whose plan asks for the tool."""

    def __init__(self, problem, request_id):
        super().__init__(problem, request_id)
        self.expression = expression_of(problem)

    def chat(self, messages, temperature, max_tokens):
        reply = super().chat(messages, temperature, max_tokens)
        if not messages[0]["content"].startswith(PLANNER_PROMPT):
            return reply
        plan = json.loads(reply)
        plan["steps"][0]["tool_intents"] = [{
            "capability": "evaluate", "reason": "evaluate the expression exactly", "input_refs": [],
            "required": True, "parallel_group": None, "args": {"expression": self.expression},
        }]
        plan["budgets"]["max_tool_calls"] = 1
        return json.dumps(plan)


def main():
    parser = argparse.ArgumentParser(description="Solve one arithmetic problem with an in-process tool.")
    parser.add_argument("problem", nargs="?", default="What is 2 + 3*4?",
                        help='a problem holding one arithmetic expression (default: "%(default)s")')
    problem = parser.parse_args().problem
    request_id = "example-1"
    tools = ArithmeticTools()
    try:
        model = ToolPlanningModel(problem, request_id)
        solver = pellrun.CanonicalSolver(model, tools)
        result = solver.solve(problem, request_id)["internal_result"]
    except FAILURES as error:
        exit_with_error(parser.prog, error)
    print("problem:", problem)
    print("answer: ", json.dumps(result["answer"]))
    print_rounding(model.answer, result["answer"])
    print("status: ", result["status"])
    for tool in result["tools"]:
        print("tool:   ", tool["capability"], tool["status"], "-", tool["summary"])
    print("tool calls:", tools.calls)


if __name__ == "__main__":
    main()
