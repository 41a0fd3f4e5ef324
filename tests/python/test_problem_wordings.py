"""The deterministic checks decide the problems of their families as people
write them, whole solves each: a frame before or after the problem (a
label, a title, an instruction, a remark that asks nothing more, an answer
line), markup (bold, a quote, math delimiters), another object of the kind,
a name, a verb or question form of the same meaning, another unit the
formula does not depend on, and clauses in another order. Each right answer
is verified and each wrong one refused with no call to the model verifier;
the problems beside them that ask something else are left to it."""

import pytest

import pellrun
from test_bounded_decisions import outcome
from test_generated_checks import RepairingClient

WHEEL = ("How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?")

# (problem, right answer, wrong answers)
DECIDED = [
    # Numeric phrases.
    ("Q1. What is 12 + 30/5?", 18, [8.4]),
    ("**Warm-up:** what is (8 + 2)^2?\n\nAnswer: [ANS]", 100, [101]),
    ("A turntable makes one complete revolution every 45 seconds. How many degrees does it turn each second, and "
     "how many seconds to turn 180 degrees?", [8, 22.5], [[22.5, 8]]),
    ("> Sam's Ferris wheel completes one complete revolution every 40 seconds.\n> (a) Through how many degrees does "
     "it turn each second?\n> (b) How long does it take to rotate through 180°?", [9, 20], [[20, 9]]),
    ("Problem 4. Every 24 seconds, the carousel at the county fair makes one complete revolution. How many seconds "
     "does it take to turn 180 degrees, and how many degrees does it turn per second?", [12, 15], [[15, 12]]),
    ("A bicycle now sells for $1,500, which is 25 percent higher than its price last year. Find last year's price.",
     1200, [1125]),
    ("The price now is $130, which is 30 percent higher than before. Find the earlier price.", 100, [91]),
    ("A security camera on a pole pans all the way around, making one complete revolution every 64 seconds.\na) "
     "Degrees per second = [ANS]\nb) Seconds to pan through 180 degrees = [ANS]", [5.625, 32], [[32, 5.625]]),
    ("A printer ink cartridge costs $33.60 now, which is 40 percent higher than two years ago. Find the price two "
     "years ago.", 24, [20.16]),
    ("A sofa costs $600 now. This is 20 percent higher than last year's price. Find last year's price of the sofa.",
     500,
     [480]),
    # Trigonometry.
    ("Suppose $\\cos(a) < 0$ and $\\sin(a)=0.6$. Determine $\\cos(a)$, $\\sin(2a)$, $\\cos(2a)$ and $\\tan(2a)$. In "
     "which quadrant does $2a$ lie?", [-0.8, -0.96, 0.28, -3.428571, "IV"], [[0.8, 0.96, 0.28, 3.428571, "I"]]),
    ("Exercise 7: On the interval $0 \\leq \\theta < 2\\pi$, solve the equation $\\cos(\\theta) + \\cos(3\\theta) = 0$. "
     "Give all solutions in radians.", [0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787],
     [[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.6]]),
    # Algebra.
    ("Solve the compound inequality x \\leq 7 and x \\leq 4. Write the answer in interval notation.",
     "(-infinity, 4]", ["(-infinity, 7]"]),
    ("Solve each inequality: x ≤ 3 and x ≤ 8. Give the solution set in interval notation.", "(-infinity, 3]",
     ["(-infinity, 8]"]),
    ("What is the slope of the line passing through the points $P(a, 3a + 2)$ and $Q(a + h, 3(a + h) + 2)$, where "
     "$h \\neq 0$? Simplify your answer.", 3, [2]),
    ("The table below shows x-values and y-values of a line.\n\n| x | y |\n|---|---|\n| 1 | 5 |\n| 2 | 7 |\n| 3 | 9 "
     "|\n\nFind the linear equation for the table. Write your answer in the form y = mx + b.", "y=2x+3",
     ["y=2x+4"]),
    ("Solve the following system of equations: 2x + y = 5, x - 2y = -5.", "x=1, y=3", ["x=3, y=1"]),
    ("Use Gaussian elimination to solve the system $\\begin{cases} x + 3y = 11 \\\\ 2x - y = 1 \\end{cases}$ Find x "
     "and y.", "x=2, y=3", ["x=3, y=2"]),
    # Structural forms.
    ("In triangle ABC, the measure of angle C is 20 degrees larger than angle A, and angle B is twice angle A. Find "
     "the angles A, B and C: [ANS], [ANS], [ANS].", ["40", "80", "60"], [["40", "80", "61"]]),
    ("A tree is supported by a wire anchored in the ground 8 units from the base of the tree. The wire is 2 units "
     "longer than the height of the tree. Let the variable $x$ be the length of the wire. Write the equation [ANS] "
     "and find x [ANS].", ["8^2 + (x-2)^2 = x^2", "17"], [["8^2 + (x-2)^2 = x^2", "18"]]),
    ("For the power function y=3x, give exponent=[ANS] and coefficient=[ANS].", ["1", "3"], [["1", "4"]]),
    ("**Mixture problem.** A 10% salt solution and a 40% salt solution are mixed to make 30 grams of a 20% salt "
     "solution. How many grams of each solution are needed? [ANS] grams of the first and [ANS] grams of the second.",
     ["20", "10"], [["10", "20"]]),
    ("In a school raffle, the first prize is $25, and each additional prize triples the previous one. Write a "
     "function for the nth prize: [ANS]", "25*3**(n-1)", ["25*3**n"]),
    ("Express $\\sum\\limits_{k=1}^{n} 3\\left(\\frac{k}{n}\\right)$ in closed form. [ANS]", "3*(n+1)/2",
     ["3*n/2"]),
    ("Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Choose the letter: [ANS] A. \\frac{4x+4}{2x+2} "
     "B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}", "AC", ["A"]),
    ("Decompose into partial fractions: $\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + "
     "\\frac{h(x)}{x+1}$.\nf = [ANS]\ng = [ANS]\nh = [ANS]", ["-3", "3", "4"], [["-3", "3", "5"]]),
    ("Use Horner's method. f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). [ANS] [ANS] [ANS] [ANS]",
     ["2", "-6+3*2", "2+3*0", "-1+3*2"], [["2", "-6+3*2", "2+3*0", "-1+3*3"]]),
    ("**Prizes.** A radio quiz gives $3 for the first prize, and each additional prize triples the previous one. "
     "Find a function p(n) for the nth prize, in dollars.\np(n) = [ANS]", "3*3**(n-1)", ["3*3**n"]),
    ("Q2) Find the closed form of $\\sum\\limits_{k=1}^{n} 4\\left(\\frac{k}{n}\\right)$ in terms of n. Show all "
     "your work.\n\nAnswer: [ANS]", "4*(n+1)/2", ["4*n/2"]),
    ("(ii) Which choice(s) are equivalent to the expression \\frac{x}{4x-8}? A. \\frac{2x}{8x-16} B. \\frac{x}{4x} "
     "C. \\frac{3x}{12x-24} D. \\frac{1}{4} Letter(s): [ANS] (There may be more than one correct answer.)", "AC",
     ["A"]),
    ("Find the partial fraction decomposition of $\\frac{x^2+7}{x^2(x+1)}$, writing it as "
     "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, where f, g and h are constants.\n(a) f = [ANS]\n(b) "
     "g = [ANS]\n(c) h = [ANS]", ["-7", "7", "8"], [["7", "-7", "8"]]),
    ("Use Horner's method to evaluate f({\\color{blue}3}), where f(x)=3x^3-2x^2-x+4 is given. Give each step in "
     "order:\nStep 1: [ANS]\nStep 2: [ANS]\nStep 3: [ANS]\nStep 4: [ANS]", ["3", "-2+3*3", "-1+3*7", "4+3*20"],
     [["3", "-2+3*3", "-1+3*7", "4+3*21"]]),
    ("How many grams of a 20% acid solution and how many grams of a 50% acid solution must be mixed to get 30 grams "
     "of a 30% acid solution? [ANS], [ANS]", ["20", "10"], [["10", "20"]]),
    ("(2) A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 1 m longer than the "
     "height of the tree. Using the variable $x$ for the length of the wire in meters, write the equation and find "
     "x.\nEquation: [ANS]\nx: [ANS]", ["9^2 + (x-1)^2 = x^2", "41"], [["9^2 + (x-1)^2 = x^2", "40"]]),
    ("Problem 6: In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the "
     "measure of each angle.\n∠A = [ANS]\n∠B = [ANS]\n∠C = [ANS]", ["40", "80", "60"], [["40", "60", "80"]]),
    ("Q7. What is the linear equation for the x-values and y-values (1, 4), (2, 4.5), (3, 5)?", "y=0.5x+3.5",
     ["y=0.5x+3"]),
    ("Q5) Solve the system of equations using elimination: 3a + 2b = 12; a - 2b = -4. Find a and b.", "a=2, b=3",
     ["a=3, b=2"]),
    # A heading, where the problem is set, who asks, and the questions as people put them.
    ("Worksheet 4, Review\n3) Using the order of operations, what is 20 - 4*3?", 8, [9]),
    ("Let a be an angle such that sin(a)=0.8 and cos(a)>0.\n(a) cos(a) = [ANS]\n(b) sin(2a) = [ANS]\n(c) cos(2a) = "
     "[ANS]\n(d) tan(2a) = [ANS]\n(e) the quadrant of 2a: [ANS]", [0.6, 0.96, -0.28, -3.428571, "II"],
     [[0.6, 0.96, -0.28, -3.428571, "I"]]),
    ("Find all solutions of $\\cos(2\\theta) + \\cos(4\\theta) = 0$ with $0 \\leq \\theta < 2\\pi$. List the "
     "solutions in increasing order.", [0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587],
     [[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.8]]),
    ("What is the solution of the compound inequality $x \\leq 4$ and $x \\leq -6$? Write it in interval notation.",
     "(-infinity, -6]", ["(-infinity, 4]"]),
    ("The points (x, 4 - 6x) and (x + h, 4 - 6(x + h)) lie on a line. Find the slope of the line passing through the "
     "points.", -6, [6]),
    # Requests, who set the problem, scenes and sheet lines, the questions as other places put them.
    ("Hello, could you please help me solve this system of equations?\n4x + y = 14\n2x - y = 4\nThank you ever so "
     "much.", "x=3, y=2", ["x=2, y=3"]),
    # Letters, forum posts and quiz pages: courtesies, help requests and headers around the problem, people named
    # with a title or two names, the question in any courteous words.
    ("Question 2\nNot yet answered\nMarked out of 2.00\nA 5% ammonia solution is mixed with a 20% ammonia solution to "
     "make 300 grams of a 10% ammonia solution. Find the number of grams of each solution used. Answer: [ANS] and "
     "[ANS]", ["200", "100"], [["100", "200"]]),
    ("Slack from Coach Rivera: first prize at Saturday's tournament is $50 and each additional prize triples the "
     "previous prize. Write a function for the nth prize. [ANS]", "50*3**(n-1)", ["50*3**n"]),
    ("Hello! Could you show me the closed form of $\\sum\\limits_{k=1}^{n} 2.5\\frac{k}{n}$, please? [ANS]",
     "2.5*(n+1)/2", ["2.5*n/2"]),
    ("Consider the expression \\frac{5x+5}{x-4}. Which of the options are equivalent to it? Write the letter(s). "
     "[ANS] A. \\frac{x+1}{x-4} B. \\frac{10x+10}{2x-8} C. \\frac{-5x-5}{4-x} D. \\frac{5x+5}{x+4}", "BC", ["B"]),
    ("Q.6) Resolve into partial fractions: $\\frac{x^2+5}{x^2(x+1)} = "
     "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$.\nAns. f = [ANS], g = [ANS], h = [ANS]",
     ["-5", "5", "6"], [["5", "-5", "6"]]),
    ("hey so f(x)=x^3-x+1 is evaluated at f({\\color{blue}2}) with horner's method, what are the steps? [ANS] [ANS] "
     "[ANS] [ANS]", ["1", "2", "3", "7"], [["1", "2", "3", "8"]]),
    # A speaker and the class addressed, a seller's words, both blanks after both questions in the order asked.
    ("A ceiling fan makes one complete revolution every 0.4 seconds. Enter the number of seconds it takes to turn 180 "
     "degrees, then the number of degrees it turns per second: [ANS], [ANS]", [0.2, 900], [[900, 0.2]]),
    ("Problem: A 24% saline solution is mixed with a 6% saline solution to make 36 grams of an 18% saline solution. "
     "How many grams of each solution are needed?\nSolution: [ANS] g, [ANS] g", ["24", "12"], [["12", "24"]]),
    ("Could you please write a function for the nth award? At the county fair, the first award is $40 and each "
     "additional award triples the award right before it. [ANS] Thank you!", "40*3**(n-1)", ["40*3**n"]),
    ("Item 3 of 8\nRecall that $\\sum\\limits_{k=1}^{n} k = \\frac{n(n+1)}{2}$. Find a closed form for "
     "$\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ after factoring out the constant. [ANS]", "6*(n+1)/2", ["6*n/2"]),
]

# The same families' phrases around words that change the answer: each is
# left to the model verifier.
LEFT = [
    # A story of who works on the problem or wants the thing priced, and a
    # price for each thing, which the question may ask of another amount.
    ("For his science project, Diego mounted a bicycle wheel on a stand; the wheel makes one complete revolution "
     "every 0.6 seconds. Find how many degrees the wheel turns per second and how many seconds it takes to turn 180 "
     "degrees.", [600, 0.3]),
    ("Mr. Okafor's piano lessons now cost $68.25 each, 5 percent higher than last year's lessons. Find the cost of a "
     "lesson last year.", 65),
    ("Grace wants to buy a cello priced at $575 in a music shop. The shop owner says this is 15 percent higher than "
     "last year's price. Find last year's price of the cello.", 500),
    ("Q1. What is 12 + 30/5? Round your answer to the nearest ten.", 18),
    ("A turntable makes one complete revolution every 45 seconds. How many degrees does it turn each minute, and "
     "how many seconds to turn 180 degrees?", [8, 22.5]),
    ("A turntable makes one complete revolution every 45 seconds. How many degrees does the fan turn each second, "
     "and how many seconds to turn 180 degrees?", [8, 22.5]),
    ("A bicycle now sells for $1,500 for 2 tickets, which is 25 percent higher than its price last year. Find last "
     "year's price.", 1200),
    ("Solve each inequality: x ≤ 3 and x ≤ 8.", "(-infinity, 3]"),
    ("**Mixture problem.** A 10% salt solution and a 40% salt solution are mixed to make 30 grams of a 20% salt "
     "solution. How many grams of each solution are needed? [ANS] grams of the second and [ANS] grams of the first.",
     ["20", "10"]),
    ("For example, 2 + 2 is 4. What is 3 + 3?", 6),
    ("The first prize is 5 coins and each additional prize triples the previous one. Write a function for the nth "
     "prize in dollars. [ANS]", "5*3**(n-1)"),
    ("Write \\frac{x^2-8}{x^2(x+1)} in partial fractions as \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
     "f = [ANS], g = [ANS], h = [ANS]", ["8", "-8", "-7"]),
    ("Use Horner's method: f(x)=x^3+4x^2+x-6 is evaluated at f({\\color{blue}-3}). Give the quotient's "
     "coefficients: [ANS] [ANS] [ANS]", ["1", "4+-3*1", "1+-3*1"]),
    ("In binary: what is 101 + 11?", 112),
    ("A printer ink cartridge costs $33.60 now, which is 40 percent higher than two years ago. Find the price last "
     "year.", 24),
    ("A carousel makes one complete revolution every 24 seconds. How many degrees does the merry-go-round turn per "
     "second, and how many seconds does it take to turn 180 degrees?", [15, 12]),
    ("Percent change: a coat costs $150 now, which is 25 percent higher than at the outlet store. Find last year's "
     "price.", 120),
    ("A wheel makes one complete revolution every 30 seconds. The wheel slowly speeds up. How many degrees does it "
     "turn per second, and how many seconds does it take to turn 180 degrees?", [12, 15]),
    ("A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many ounces of each "
     "solution are used? [ANS], [ANS]", ["20", "10"]),
    ("A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
     "height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x "
     "[ANS]. Then find the height of the tree [ANS].", ["8^2 + (x-2)^2 = x^2", "17", "15"]),
    ("In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the supplement of "
     "each angle: [ANS], [ANS], [ANS]", ["40", "80", "60"]),
    ("Since 3 feet make a yard, y = 4x is a power function. Give exponent=[ANS] and coefficient=[ANS].", ["1", "4"]),
    ("Find the linear equation for the x-values and y-values after each y-value is increased by 1: (1, 5), (2, 7), "
     "(3, 9).", "y=2x+3"),
    ("Solve the system of equations: 2x + 3y = 7, x - y = 1. Give the answer rounded to the nearest tenth.",
     "x=2, y=1"),
    ("Use percentages. What is 7/8?", 0.875),
    ("Given sin(a)=0.6 and cos(a)<0.\n(a) sin(2a) = [ANS]\n(b) cos(a) = [ANS]\n(c) cos(2a) = [ANS]\n(d) tan(2a) = "
     "[ANS]\n(e) the quadrant of 2a: [ANS]", [-0.8, -0.96, 0.28, -3.428571, "IV"]),
    ("Solve the compound inequality x \\le 7 and x \\le 4.", "(-infinity, 4]"),
    ("Find the slope of the line passing through the points (a, a/3 + 2) and (a + h, (a + h)/3 + 2). Express the "
     "answer as a decimal.", 0.333),
    ("Mrs. Singh asked her students to find the slope of the line passing through the points (a, 3a + 2) and (a + h, "
     "3(a + h) + 2), rounded to the nearest tenth.", 3),
    ("Maya records the cost y, in cents, of renting a kayak for x hours. Her x-values and y-values are (1, 25), (2, "
     "40), (3, 55). Find the linear equation for the cost in dollars.", "y=15x+10"),
    ("The pair (y, x) satisfies the system of equations 5x + 2y = 12 and 3x - 2y = 4. Give the ordered pair.",
     [2, 1]),
    ("Sipho, a learner in Durban, draws an exterior angle. In triangle ABC, angle B is twice angle A, and angle C is "
     "20 degrees more than angle A. Help him find angle A = [ANS], angle B = [ANS] and angle C = [ANS].",
     ["40", "80", "60"]),
    ("Q: A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
     "the height of the tree. Let the variable $x$ be the length of the wire in inches. Write the equation and solve "
     "it for x.\nA: [ANS] ; [ANS]", ["8^2 + (x-2)^2 = x^2", "17"]),
    ("Given the power function P(x) = 12x.\n(a) exponent=[ANS]\n(b) coefficient=[ANS] after doubling", ["1", "12"]),
    ("Can the sum $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ be written in closed form? [ANS]", "5*(n+1)/2"),
    ("A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Is each solution mixed? "
     "[ANS], [ANS]", ["20", "10"]),
    ("Priya rewrote the expression \\frac{7x+14}{x-3} in three different ways. Which of her answers are equivalent "
     "to the original expression? Write the letters. [ANS] A. \\frac{14x+28}{2x-6} B. \\frac{x+2}{x-3} C. "
     "\\frac{-7x-14}{3-x} D. \\frac{7x+14}{x+3}", "AC"),
    ("Grace wants to buy a cello priced at $575 in a music shop. The shop owner says this is 15 percent higher than "
     "last month's price. Find last year's price of the cello.", 500),
    ("Work it out in binary: what is 101 + 11?", 112),
    ("In the binary system, f(x)=x^3+x-10 is evaluated at f({\\color{blue}2}) by Horner's method. What should the "
     "steps be? [ANS] [ANS] [ANS] [ANS]", ["1", "2", "5", "0"]),
    ("By Horner's method, f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}).\n(b) [ANS]\n(a) [ANS]", ["1", "3"]),
    ("Find the partial fraction decomposition $\\frac{x^2+0.5}{x^2(x+1)} = "
     "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Enter integers: f = [ANS], g = [ANS], h = [ANS].",
     ["-0.5", "0.5", "1.5"]),
    # A story around a structural problem says something of its objects (what
    # the function counts, who draws the triangle): it is no text around a
    # problem, and the problem is left to the model verifier.
    ("A car moving at 60 miles per hour travels D = 60x miles in x hours, a power function. Give exponent=[ANS] and "
     "coefficient=[ANS].", ["1", "60"]),
    ("Sipho, a learner in Durban, draws triangle ABC. In triangle ABC, angle B is twice angle A, and angle C is 8\u00b0 "
     "more than angle A. Help him find angle A = [ANS], angle B = [ANS] and angle C = [ANS].", ["43", "86", "51"]),
    ("The number of wheels on x cars is W = 4x. This is an example of a power function. Write exponent=[ANS] and "
     "coefficient=[ANS].", ["1", "4"]),
]


@pytest.fixture(scope="module")
def solving():
    client = RepairingClient(verdict="fail")
    return pellrun.CanonicalSolver(client), client


@pytest.mark.parametrize("problem,right,wrongs", DECIDED, ids=[p[:40] for p, _, _ in DECIDED])
def test_problems_as_people_write_them_are_decided(solving, problem, right, wrongs):
    solver, client = solving
    assert outcome(solver, client, problem, right) == "accept"
    for wrong in wrongs:
        assert outcome(solver, client, problem, wrong) == "refuse", wrong


@pytest.mark.parametrize("problem,naive", LEFT, ids=[p[:40] for p, _ in LEFT])
def test_words_that_change_the_answer_leave_it_to_the_model_verifier(solving, problem, naive):
    solver, client = solving
    assert outcome(solver, client, problem, naive) == "declined"
