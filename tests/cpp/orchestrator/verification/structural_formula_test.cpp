#include "orchestrator/verification/structural_formula.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "json/helpers.h"
#include "number_spellings.h"

namespace pellrun::orchestrator {
namespace {

// The derived answer as compact JSON, or "none".
std::string derived(std::string_view problem) {
  const std::optional<json::Value> answer = derive_structural_formula_answer(problem);
  return answer ? json::json_value_to_string(*answer) : "none";
}

TEST(StructuralFormulaTest, TriangleAngleRelation) {
  EXPECT_EQ(derived("In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. "
                    "Find A = [ANS], B = [ANS], C = [ANS]."),
            R"(["40","80","60"])");
  EXPECT_EQ(derived("In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. "
                    "Find A = [ANS], B = [ANS]."),
            "none");
  EXPECT_EQ(derived("In triangle ABC, angle B is twice angle A and angle C is 180 degrees. [ANS] [ANS] [ANS]"),
            "none");
}

TEST(StructuralFormulaTest, NumbersWrittenInPartsAreNotRead) {
  // Every form that reads one number of the problem reads it whole or not at
  // all; the tripling start is a dollar amount, whose thousands commas and
  // braces are read.
  for (const testing::Spelling& spelling : testing::kSpellings) {
    const std::string s(spelling.written);
    EXPECT_EQ(derived("In triangle ABC, angle B is twice angle A and angle C is " + s +
                      " degrees more than angle A. Find A = [ANS], B = [ANS], C = [ANS]."),
              "none")
        << s;
    EXPECT_EQ(derived("A tree is supported by a wire anchored in the ground " + s + " feet from its base. The wire "
                      "is 2 feet longer than the height of the tree. Using the variable $x$ for the length of the "
                      "wire, write the equation [ANS] and find x [ANS]."),
              "none")
        << s;
    EXPECT_EQ(derived("Find a closed form for $\\sum\\limits_{k=1}^{n} " + s + "\\left(\\frac{k}{n}\\right)$ = [ANS]"),
              "none")
        << s;
    const std::string tripling = derived("The first prize is \\$" + s +
                                         " and each additional prize triples the last; write the function [ANS].");
    if (spelling.whole_for & testing::kDollarAmount) {
      EXPECT_EQ(tripling, fmt::format("\"{}*3**(n-1)\"", spelling.value)) << s;
    } else {
      EXPECT_EQ(tripling, "none") << s;
    }
  }
  // Nor do the forms that read formulas: a number made of two is no
  // coefficient or constant, while a decimal is read as written.
  const std::string tail =
      " = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].";
  const std::string options = " A. \\frac{4x+4}{2x+2} B. \\frac{1 2x+12}{6x+6}";
  EXPECT_EQ(derived("The graph of y = 1.5x is a power function. Give exponent=[ANS] and coefficient=[ANS]."),
            R"(["1","1.5"])");
  for (std::string_view problem : {
           "The graph of y = 1,5x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
           "The graph of y = 1 5x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       }) {
    EXPECT_EQ(derived(problem), "none") << problem;
  }
  EXPECT_EQ(derived("Find the partial fraction decomposition \\frac{x^2+1.5}{x^2(x+1)}" + tail),
            R"(["-1.5","1.5","2.5"])");
  for (std::string_view numerator : {"x^2+1,5", "x^2+1 1/2"}) {
    EXPECT_EQ(
        derived("Find the partial fraction decomposition \\frac{" + std::string(numerator) + "}{x^2(x+1)}" + tail),
        "none")
        << numerator;
  }
  EXPECT_EQ(derived("Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Letter(s): [ANS]" + options),
            "none");
  EXPECT_EQ(derived("Use Horner's scheme: f(x)=1 2x^2+3 is evaluated at f({\\color{blue}3}). Steps: [ANS] [ANS]"),
            "none");
  EXPECT_EQ(derived("Use Horner's scheme: f(x)=12x^2+3 is evaluated at f({\\color{blue}1,5}). Steps: [ANS] [ANS]"),
            "none");
  EXPECT_EQ(derived("Use Horner's scheme: f(x)=12x^2+3 is evaluated at f({\\color{blue}1 000}). Steps: [ANS] [ANS]"),
            "none");
  EXPECT_EQ(derived("Use Horner's scheme: f(x)=1 000x^2+3 is evaluated at f({\\color{blue}3}). Steps: [ANS] [ANS]"),
            R"(["1000","0+3*1000"])");
}

TEST(StructuralFormulaTest, ATermOfTheQuantityIsNotRead) {
  // Each number a form reads stands in the form's own pattern ("anchored in
  // the ground" G "feet from", "to make" G "grams of", "$" P "and"): one that
  // is a term of the quantity stated there leaves the form unread.
  const std::string tail =
      " = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].";
  for (const testing::Quantity& q : testing::kQuantities) {
    const std::string w(q.written);
    for (const std::string& problem : {
             "In triangle ABC, angle B is twice angle A and angle C is " + w +
                 " degrees more than angle A. Find A = [ANS], B = [ANS], C = [ANS].",
             "A tree is supported by a wire anchored in the ground " + w + " feet from its base. The wire is 2 feet "
                 "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the "
                 "equation [ANS] and find x [ANS].",
             "A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is " + w +
                 " feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write the "
                    "equation [ANS] and find x [ANS].",
             "A " + w + "% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Grams of each: "
                 "[ANS] and [ANS].",
             "A 10% solution is mixed with a 40% solution to make " + w + " grams of a 20% solution. Grams of each: "
                 "[ANS] and [ANS].",
             "A 10% solution is mixed with a 40% solution to make 30 grams of a " + w + "% solution. Grams of each: "
                 "[ANS] and [ANS].",
             "Find a closed form for $\\sum\\limits_{k=1}^{n} " + w + "\\left(\\frac{k}{n}\\right)$ = [ANS]",
             "The first prize is \\$" + w + " and each additional prize triples the last; write the function [ANS].",
             "The graph of y = " + w + "x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
             "Use Horner's scheme: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}" + w + "}). Steps: [ANS] [ANS]",
         }) {
      EXPECT_EQ(derived(problem), "none") << problem;
    }
    // A numerator's constant terms are summed, so arithmetic there is read
    // whole ("x^2+3 + 4" is x^2 + 7) or not at all.
    const std::string numerator = derived("Find the partial fraction decomposition \\frac{x^2+" + w + "}{x^2(x+1)}" + tail);
    if (numerator != "none") {
      EXPECT_EQ(numerator, fmt::format(R"(["{}","{}","{}"])", -q.value, q.value, 1 + q.value)) << w;
    }
  }
  // The forms' own words beside their numbers keep them read.
  EXPECT_EQ(derived("A tree is supported by a wire anchored in the ground 8 ft from its base. The wire is 2 ft "
                    "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the "
                    "equation [ANS] and find x [ANS]."),
            R"(["8^2 + (x-2)^2 = x^2","17"])");
  EXPECT_EQ(derived("A 10\\% solution is mixed with a 40 percent solution to make 30 g of a 20% solution. "
                    "Grams of each: [ANS] and [ANS]."),
            R"(["20","10"])");
  EXPECT_EQ(derived("The graph of y = -3x is a power function. Give exponent=[ANS] and coefficient=[ANS]."),
            R"(["1","-3"])");
  EXPECT_EQ(derived("Find the partial fraction decomposition \\frac{x^2-3}{x^2(x+1)}" + tail), R"(["3","-3","-2"])");
  EXPECT_EQ(derived("Use Horner: f(x)=x^2+1 is evaluated at f({\\color{blue}-3}). [ANS] [ANS] [ANS]"),
            R"(["1","0+-3*1","1+-3*-3"])");
  // What follows a term is the term's: the power and the closed form's term
  // read no more than they state.
  for (std::string_view formula : {"3x^2", "x^2", "x + 1", "x \\pi", "x^{1/2}"}) {
    EXPECT_EQ(derived("The graph of y = " + std::string(formula) +
                      " is a power function. Give exponent=[ANS] and coefficient=[ANS]."),
              "none")
        << formula;
  }
  for (std::string_view formula : {"x", "$x$", "$ x $"}) {
    EXPECT_EQ(derived("The graph of y = " + std::string(formula) +
                      " is a power function. Give exponent=[ANS] and coefficient=[ANS]."),
              R"(["1","1"])")
        << formula;
  }
  EXPECT_EQ(derived("Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)^2$ = [ANS]"),
            "none");
}

TEST(StructuralFormulaTest, TreeHeldByWire) {
  EXPECT_EQ(derived("A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet "
                    "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the "
                    "equation [ANS] and find x [ANS]."),
            R"(["8^2 + (x-2)^2 = x^2","17"])");
  // Where x names the tree's height, the equation's x is no height and 17 no
  // answer (the tree is 15 feet): the family names x the wire.
  EXPECT_EQ(derived("A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet "
                    "longer than the height of the tree. Using the variable $x$ for the height, write the equation "
                    "[ANS] and the height [ANS]."),
            "none");
  // Distances in two units are not the formula's.
  EXPECT_EQ(derived("A tree is supported by a wire anchored in the ground 67 yards from its base. The wire is 15 feet "
                    "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the "
                    "equation [ANS] and find x [ANS]."),
            "none");
  // 1,200 feet is not 1 foot.
  EXPECT_EQ(derived("A tree is supported by a wire anchored in the ground 1,200 feet from its base. The wire is 2 "
                    "feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write the "
                    "equation [ANS] and find x [ANS]."),
            "none");
}

TEST(StructuralFormulaTest, PowerFunction) {
  EXPECT_EQ(derived("The graph of y = 3x is a power function. Give exponent=[ANS] and coefficient=[ANS]."),
            R"(["1","3"])");
  EXPECT_EQ(derived("The graph of y = x is a power function. Give exponent=[ANS] and coefficient=[ANS]."),
            R"(["1","1"])");
  EXPECT_EQ(derived("The graph of y = -x is a power function. Give exponent=[ANS] and coefficient=[ANS]."), "none");
}

TEST(StructuralFormulaTest, MixtureAnswerLinesNameTheSolutionsInTheirOrder) {
  constexpr std::string_view kMixed =
      "A 25% acid solution and a 75% acid solution are mixed to obtain 100 grams of a 45% acid solution. Find the "
      "number of grams of each solution used.\n";
  EXPECT_EQ(derived(std::string(kMixed) + "25% solution: [ANS] g\n75% solution: [ANS] g"), R"(["60","40"])");
  EXPECT_EQ(derived(std::string(kMixed) + "75% solution: [ANS] g\n25% solution: [ANS] g"), "none");
  EXPECT_EQ(derived(std::string(kMixed) + "25% solution: [ANS] g\n45% solution: [ANS] g"), "none");
}

TEST(StructuralFormulaTest, MixtureOfSolutions) {
  EXPECT_EQ(derived("A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. "
                    "Grams of each: [ANS] and [ANS]."),
            R"(["20","10"])");
  EXPECT_EQ(derived("A 10% solution is mixed with a 10% solution to make 30 grams of a 20% solution. "
                    "Grams of each: [ANS] and [ANS]."),
            "none");
  // 1,500 grams is not the numbers 1 and 500.
  EXPECT_EQ(derived("A 10% solution is mixed with a 40% solution to make 1,500 grams of a 20% solution. "
                    "Grams of each: [ANS] and [ANS]."),
            "none");
  // Nor is an amount written in any other way read in parts, and a sentence
  // the family does not name leaves the problem to the model verifier.
  for (const testing::Spelling& spelling : testing::kSpellings) {
    EXPECT_EQ(derived("A 10% solution is mixed with a 40% solution to make " + std::string(spelling.written) +
                      " grams of a 20% solution. Grams of each: [ANS] and [ANS]."),
              "none")
        << spelling.written;
  }
  EXPECT_EQ(derived("A 10% solution is mixed with a 40% solution to make 30 grams of a 20,5% solution. "
                    "Grams of each: [ANS] and [ANS]."),
            "none");
  for (std::string_view after :
       {" See point (1,500).", " It fills 1 200 jars.", " Use 12,5 ml.", " 1,2,3", " Stir 2 minutes 30 seconds."}) {
    EXPECT_EQ(derived("A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. "
                      "Grams of each: [ANS] and [ANS]." + std::string(after)),
              "none")
        << std::string(after);
  }
}

TEST(StructuralFormulaTest, NumbersAreDerivedExactlyPastTheDoubles) {
  // Doubles would write 20000000000000000 and 10000000000000000.
  EXPECT_EQ(derived("A 10% solution is mixed with a 40% solution to make 30000000000000001 grams of a 20% solution. "
                    "Grams of each: [ANS] and [ANS]."),
            R"(["20000000000000000.666666666667","10000000000000000.333333333333"])");
  EXPECT_EQ(derived("A tree is supported by a wire anchored in the ground 10000000000000001 feet from its base. The "
                    "wire is 2 feet longer than the height of the tree. Using the variable $x$ for the length of the "
                    "wire, write the equation [ANS] and find x [ANS]."),
            R"(["10000000000000001^2 + (x-2)^2 = x^2","25000000000000005000000000000001.25"])");
  const std::string tail =
      " = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].";
  EXPECT_EQ(derived("Find the partial fraction decomposition \\frac{x^2+100000000000000000}{x^2(x+1)}" + tail),
            R"(["-100000000000000000","100000000000000000","100000000000000001"])");
  EXPECT_EQ(derived("Use Horner: f(x)=x^3+1 is evaluated at f({\\color{blue}100000001}). [ANS] [ANS] [ANS] [ANS]"),
            R"(["1","0+100000001*1","0+100000001*100000001","1+100000001*10000000200000001"])");
  EXPECT_EQ(derived("The first prize is \\$12345678901234567891 and each additional prize triples the last; write "
                    "the function [ANS]."),
            R"j("12345678901234567891*3**(n-1)")j");
}

TEST(StructuralFormulaTest, AFormReadsOnlyWhereItsNumbersGiveOneAnswer) {
  const std::string mixture = "A {}% solution is mixed with a {}% solution to make 30 grams of a {}% solution. "
                              "Grams of each: [ANS] and [ANS].";
  const std::string tree = "A tree is supported by a wire anchored in the ground {} feet from its base. The wire is "
                           "{} feet longer than the height of the tree. Using the variable $x$ for the length of the "
                           "wire, write the equation [ANS] and find x [ANS].";
  const std::string options = "Which choice is equivalent to the expression \\frac{{2x+2}}{{x+1}}? Letter(s): [ANS] "
                              "A. \\frac{{4x+4}}{{2x+2}} B. \\frac{{x}}{{2}} C. \\frac{{2}}{{1}} {}";
  const std::string horner = "Use Horner's scheme: f(x)={} is evaluated at f({{\\color{{blue}}3}}). Steps: [ANS] [ANS]";
  struct Case {
    std::string problem;
    std::string_view expected;
  };
  const Case cases[] = {
      // The target strength must lie strictly between the two mixed, each a
      // percentage.
      {fmt::format(fmt::runtime(mixture), 10, 40, 20), R"(["20","10"])"},
      {fmt::format(fmt::runtime(mixture), 40, 10, 20), R"(["10","20"])"},
      {fmt::format(fmt::runtime(mixture), 10, 40, 50), "none"},  // -10 grams and 40
      {fmt::format(fmt::runtime(mixture), 10, 40, 5), "none"},
      {fmt::format(fmt::runtime(mixture), 10, 40, 40), "none"},  // none of the 10% is mixed
      {fmt::format(fmt::runtime(mixture), 10, 140, 20), "none"},
      // The tree's height, the wire less the excess, must not be negative.
      {fmt::format(fmt::runtime(tree), 8, 2), R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {fmt::format(fmt::runtime(tree), 3, 5), "none"},  // a height of -1.6
      {fmt::format(fmt::runtime(tree), 5, 5), R"(["5^2 + (x-5)^2 = x^2","5"])"},  // a height of 0: x is the foot's
      {fmt::format(fmt::runtime(tree), 5.5, 5), R"(["5.5^2 + (x-5)^2 = x^2","5.525"])"},
      // y = 0x is no power function of one exponent.
      {"The graph of y = 0x is a power function. Give exponent=[ANS] and coefficient=[ANS].", "none"},
      {"The graph of y = 0.5x is a power function. Give exponent=[ANS] and coefficient=[ANS].", R"(["1","0.5"])"},
      // A fraction whose denominator is the zero polynomial is no option, and
      // no target; a letter given twice names two options.
      {fmt::format(fmt::runtime(options), "D. \\frac{0}{0}"), R"("AC")"},
      {fmt::format(fmt::runtime(options), "D. \\frac{3x+1}{0x+0}"), R"("AC")"},
      {fmt::format(fmt::runtime(options), "A. \\frac{2}{1}"), "none"},
      {"Which choice is equivalent to the expression \\frac{0}{0}? Letter(s): [ANS] A. \\frac{0}{1} "
       "B. \\frac{0}{0}",
       "none"},
      // Horner's scheme starts at a leading coefficient that is not zero.
      {fmt::format(fmt::runtime(horner), "2x^3-6x^2+2x-1"), R"(["2","-6+3*2"])"},
      {fmt::format(fmt::runtime(horner), "0x^3+2x+1"), "none"},
      {fmt::format(fmt::runtime(horner), "x^3-x^3+2x+1"), "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(derived(c.problem), c.expected) << c.problem;
}

TEST(StructuralFormulaTest, TriplingSequence) {
  EXPECT_EQ(derived("The first prize is \\$5 and each additional prize triples the last; write the function [ANS]."),
            R"j("5*3**(n-1)")j");
}

TEST(StructuralFormulaTest, ClosedFormSum) {
  EXPECT_EQ(derived("Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ = [ANS]"),
            R"j("5*(n+1)/2")j");
  // 1,500 is not 500, 1 500 neither, 2,5 is not 5.
  EXPECT_EQ(derived("Find a closed form for $\\sum\\limits_{k=1}^{n} 1,500\\left(\\frac{k}{n}\\right)$ = [ANS]"),
            "none");
  EXPECT_EQ(derived("Find a closed form for $\\sum\\limits_{k=1}^{n} 1 500\\left(\\frac{k}{n}\\right)$ = [ANS]"),
            "none");
  EXPECT_EQ(derived("Find a closed form for $\\sum\\limits_{k=1}^{n} 2,5\\frac{k}{n}$ = [ANS]"), "none");
  // A sentence before the problem that the family does not name.
  EXPECT_EQ(derived("Of 1,000 terms, find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ = [ANS]"),
            "none");
  EXPECT_EQ(derived("Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ = [ANS]"), R"j("5*(n+1)/2")j");
  EXPECT_EQ(derived("Find a closed form for $\\sum\\limits_{k=1}^{n} \\frac{k}{n}$ = [ANS]"), R"j("1*(n+1)/2")j");
}

TEST(StructuralFormulaTest, EquivalentExpressionLetters) {
  const std::string options = " A. \\frac{4x+4}{2x+2} B. \\frac{x}{2} C. \\frac{2}{1} D. \\frac{3x}{x+1}";
  EXPECT_EQ(derived("Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Letter(s): [ANS]" + options),
            R"("AC")");
  EXPECT_EQ(derived("Which choice is equivalent to the expression \\frac{5x+1}{x+7}? Letter(s): [ANS]" + options),
            "none");
  // The cross products are compared on their values: for option A the middle
  // coefficients are 1 and 0, which doubles cancel to 0 and 0.
  EXPECT_EQ(derived("Which choice is equivalent to the expression \\frac{x+1}{x+1}? Letter(s): [ANS] A. "
                    "\\frac{100000000000000001x-100000000000000000}{100000000000000000x-100000000000000000} "
                    "B. \\frac{2x+2}{2x+2}"),
            R"("B")");
}

TEST(StructuralFormulaTest, PartialFractions) {
  const std::string tail =
      " = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].";
  EXPECT_EQ(derived("Find the partial fraction decomposition \\frac{x^2+3}{x^2(x+1)}" + tail), R"(["-3","3","4"])");
  EXPECT_EQ(derived("Find the partial fraction decomposition \\frac{x^2+3}{x^3+x^2}" + tail), R"(["-3","3","4"])");
  EXPECT_EQ(derived("Find the partial fraction decomposition \\frac{2x^2+3}{x^2(x+1)}" + tail), "none");
}

TEST(StructuralFormulaTest, HornerSteps) {
  const std::string problem =
      "Use Horner's scheme: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Steps:";
  EXPECT_EQ(derived(problem + " [ANS] [ANS] [ANS] [ANS]"), R"(["2","-6+3*2","2+3*0","-1+3*2"])");
  EXPECT_EQ(derived(problem + " [ANS] [ANS]"), R"(["2","-6+3*2"])");
  // A blank past the last step asks for what the scheme does not give.
  EXPECT_EQ(derived(problem + " [ANS] [ANS] [ANS] [ANS] [ANS]"), "none");
  EXPECT_EQ(derived("Use Horner: f(x)=5 is evaluated at f({\\color{blue}3}). [ANS] [ANS]"), "none");
  EXPECT_EQ(derived("Use Horner: f(x)=2x^3-6x^2 evaluated at f({\\color{blue}3}). [ANS] [ANS]"), "none");
}

TEST(StructuralFormulaTest, HornerWithAHugeExponentStaysSparse) {
  EXPECT_EQ(derived("Use Horner: f(x)=x^18446744073709551615+1 is evaluated at f({\\color{blue}3}). "
                    "[ANS] [ANS] [ANS]"),
            R"(["1","0+3*1","0+3*3"])");
}

TEST(StructuralFormulaTest, UnrecognisedTextYieldsNone) {
  EXPECT_EQ(derived(""), "none");
  EXPECT_EQ(derived("What is the capital of France? [ANS]"), "none");
}

}  // namespace
}  // namespace pellrun::orchestrator
