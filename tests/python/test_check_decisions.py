"""A deterministic check decides only where its formula has exactly one
answer for the numbers it read, and refuses only a candidate it has read
whole, in the form it compares, and found different. Whole solves whose
model verifier votes fail: where a check decides, the outcome is its own
(with no verifier call); where it withdraws, the model verifier is asked."""

import pytest

from test_wrong_answers import DOMAINS, SYSTEM as SYSTEM_2_1, solve

SYSTEM = "Solve the system of equations $\\left\\{{\\begin{{array}}{{l}} {} \\end{{array}}\\right.$ {}"
DEPENDENT = SYSTEM.format("x+y=3 \\\\ 2x+2y=6", "Give x = [ANS] and y = [ANS].")
DEPENDENT_LISTED = "Solve the linear system x+y=3, 2x+2y=6. Find x and y."
THREE = SYSTEM.format("x+y+z=1 \\\\ x-y=-7 \\\\ x+z=-1", "Give x = [ANS] and y = [ANS].")
THREE_NAMED = SYSTEM.format("x+y+z=1 \\\\ x-y=-7 \\\\ x+z=-1", "Find x and y.")
MIXTURE = ("A 10% solution is mixed with a 40% solution to make 30 grams of a {}% solution. Grams of each: [ANS] "
           "and [ANS].")
TREE = ("A tree is supported by a wire anchored in the ground {} feet from its base. The wire is {} feet longer "
        "than the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] "
        "and find x [ANS].")
ANGLE = ("Given sin(A)={} and cos(A){}0, find cos(A), sin(2A), cos(2A), tan(2A) and the quadrant of 2A.")
OPTIONS = ("Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Letter(s): [ANS] A. \\frac{4x+4}{2x+2} "
           "B. \\frac{x}{2} C. \\frac{2}{1} D. \\frac{0}{0}")
COMPOUND = "Solve the compound inequality $x \\leq 7$ and $x \\leq 4$."
TRIPLING = "The first prize is \\$100 and each additional prize triples the last; write the function [ANS]."
CLOSED = "Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ = [ANS]"
SLOPE = "Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2)."
PAIR = ("Solve the system of equations: $3x + 2y = 7$; $x + 4y = -1$. Express the solution as an ordered pair "
        "(x, y).")
BLANKS = "Solve the system of equations: 2x + y = 7, x - y = 2\nx = [ANS], y = [ANS]"
TRIANGLE = ("In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find A = [ANS], "
            "B = [ANS], C = [ANS].")
COS_SUM = "Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$."
# The planner asks for the domain it recognises in these problems.
DOMAINS.update((problem, "algebra") for problem in [DEPENDENT, DEPENDENT_LISTED, THREE, THREE_NAMED, COMPOUND, PAIR,
                                                    BLANKS])
DOMAINS.update((TREE.format(*sides), "geometry") for sides in [(3, 5), (8, 2), (7, 7)])
DOMAINS.update({TRIANGLE: "geometry", COS_SUM: "geometry"})

# Problems whose formula gives no single answer for the numbers read: the
# check leaves every candidate to the model verifier.
NO_SINGLE_ANSWER = [
    (MIXTURE.format(50), ["-10", "40"]),  # a 50% solution from 10% and 40% cannot be made
    (MIXTURE.format(50), "no such mixture"),
    (TREE.format(3, 5), ["3^2 + (x-5)^2 = x^2", "3.4"]),  # the tree would be -1.6 feet tall
    (ANGLE.format(1, "<"), [0, 0, -1, 0, "II"]),  # cos(A) is 0, of neither sign
    (ANGLE.format(0, ">"), [1, 0, 1, 0, "I"]),  # 2A lies on an axis
    (DEPENDENT, "x = 1, y = 2"),
    (DEPENDENT, "x = 5, y = -2"),
    (DEPENDENT_LISTED, "x = 1, y = 2"),
]

# Candidates a check reads whole, in the writings its answers take, and
# decides: (problem, candidate, verified).
READ_WHOLE = [
    # The values asked for of a system solved whole.
    (THREE, "x = -5, y = 2", True),
    (THREE_NAMED, "x = -5, y = 2", True),
    (THREE, "x = -4, y = 3", False),
    # A fraction whose denominator is 0 is no option.
    (OPTIONS, "AC", True),
    (OPTIONS, "A, C", True),
    (OPTIONS, "ACD", False),
    # The interval, its brackets and its ends.
    (COMPOUND, "(-\\infty, 4]", True),
    (COMPOUND, "(-infinity, 4]", True),
    (COMPOUND, "(-infinity, 4)", False),
    (COMPOUND, "[-infinity, 4]", False),
    (COMPOUND, "(infinity, 4]", False),
    (COMPOUND, "(-infinity, 4] \u222a [5, 7]", False),
    # Expressions in n, compared at every n.
    (TRIPLING, "100*3^(n-1)", True),
    (TRIPLING, "f(n) = 100*3**(n-1)", True),
    (TRIPLING, "(100/3)*3**n", True),
    (TRIPLING, "300*3^(n-1)", False),
    (CLOSED, "5(n+1)/2", True),
    (CLOSED, "2.5*n + 2.5", True),
    (CLOSED, "5n/2", False),
    # A value with the problem's unit or its name, an equation either way.
    (MIXTURE.format(20), ["20 g", "10 g"], True),
    (MIXTURE.format(20), ["10 g", "20 g"], False),
    (TREE.format(8, 2), ["x^2 = 8^2 + (x-2)^2", "17"], True),
    (TREE.format(8, 2), ["x^2 = 8^2 + (x-2)^2", "15"], False),
    # Anchored as far out as the wire's excess: the root is the foot's distance.
    (TREE.format(7, 7), ["7^2 + (x-7)^2 = x^2", "7"], True),
    (TREE.format(7, 7), ["7^2 + (x-7)^2 = x^2", "8"], False),
    (SLOPE, "m = 3", True),
    (SLOPE, "m = 2.5", False),
    # A system's values read whole: a letter given two values, or two
    # solutions offered, are several answers.
    (SYSTEM_2_1, "x = 2, y = 1, x = 2", True),
    (SYSTEM_2_1, "x = 2, y = 1, x = 3", False),
    (SYSTEM_2_1, "x = 2, y = 1, y = 5", False),
    (SYSTEM_2_1, "x = 2, y = 1 or x = 1, y = 2", False),
    # The ordered pair asked for, written as one.
    (PAIR, ["3", "-1"], True),
    (PAIR, "(3, -1)", True),
    (PAIR, "(x, y) = (3, -1)", True),
    (PAIR, "(-1, 3)", False),
    # An object of one member per labelled blank.
    (BLANKS, {"x": 3, "y": 1}, True),
    (BLANKS, {"y": 1, "x": "3"}, True),
    (BLANKS, {"x": 1, "y": 3}, False),
    # The units the problem writes, with its values.
    (TRIANGLE, ["40 degrees", "80\u00b0", "60"], True),
    (TRIANGLE, ["40 degrees", "80\u00b0", "70"], False),
    (TRIANGLE, ["40\u00ba", "80\\circ", "60^{\\degree}"], True),
    # A root list read whole: a root left out, added or wrong.
    (COS_SUM, [0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787], True),
    (COS_SUM, [0.785398, 1.570796, 2.356194, 3.926991, 4.712389], False),
    (COS_SUM, [0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787, 6.0], False),
    (COS_SUM, [0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.6], False),
]

# Candidates written in a way no check reads whole: left to the model
# verifier, not refused.
UNREAD = [
    ("What is 2 + 3*4?", "fourteen"),
    (TRIPLING, "100 times 3 to the power n-1"),
    (TREE.format(8, 2), ["68 - 4x = 0", "17"]),
    (COMPOUND, "all x up to 4"),
    (MIXTURE.format(20), "20 g and 10 g"),
    # A value in a unit other than the problem's is no number of the
    # problem, though its digits are right.
    (MIXTURE.format(20), ["20 g", "10 %"]),
    (MIXTURE.format(20), ["20 grams", "10 percent"]),
    (MIXTURE.format(20), ["20 %", "10 %"]),
    (TRIANGLE, ["40 %", "80 %", "60 %"]),
    (TREE.format(8, 2), ["x^2 = 8^2 + (x-2)^2", "17 degrees"]),
    (TREE.format(8, 2), ["x^2 = 8^2 + (x-2)^2", "17 %"]),
]


@pytest.mark.parametrize("problem, candidate", NO_SINGLE_ANSWER)
def test_a_problem_with_no_single_answer_goes_to_the_model_verifier(problem, candidate):
    assert solve(problem, candidate, verdict="fail") == (False, 1)


@pytest.mark.parametrize("problem, candidate, verified", READ_WHOLE)
def test_a_candidate_read_whole_is_decided_by_the_check(problem, candidate, verified):
    assert solve(problem, candidate, verdict="fail") == (verified, 0)


@pytest.mark.parametrize("problem, candidate", UNREAD)
def test_a_candidate_not_read_whole_goes_to_the_model_verifier(problem, candidate):
    assert solve(problem, candidate, verdict="pass") == (True, 1)
