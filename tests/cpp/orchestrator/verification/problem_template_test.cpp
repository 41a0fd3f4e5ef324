#include "orchestrator/verification/problem_template.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/text.h"
#include "orchestrator/verification/problem_families.h"

namespace pellrun::orchestrator {
namespace {

std::optional<TemplateMatch> match(const ProblemTemplate& t, std::string_view text) {
  static thread_local std::string lowered;
  lowered = core::ascii_lower(text);
  return t.match(text, lowered);
}

ProblemTemplate compiled(std::string_view grammar) {
  std::expected<ProblemTemplate, std::string> t = ProblemTemplate::compile(grammar);
  EXPECT_TRUE(t.has_value()) << (t ? "" : t.error());
  return std::move(*t);
}

TEST(ProblemTemplate, MatchesTheWholeTextOnly) {
  const ProblemTemplate t = compiled("p: a {red|blue} ball rolls every <n:number> {seconds|s} .");
  struct Row {
    std::string_view text;
    bool matches;
  };
  const Row rows[] = {
      {"A red ball rolls every 30 seconds.", true},
      {"  a BLUE ball rolls every 2.5 s.  \n", true},
      {"A red ball rolls every 30s.", true},
      {"A red ball rolls every\u00a030~seconds .", true},
      {"A red ball rolls every **30** seconds.", false},  // markup is gone before a template reads
      {"A red ball rolls every +30 seconds.", true},
      {"A red ball rolls every -30 seconds.", false},     // a number place takes no minus
      {"A redball rolls every 30 seconds.", false},        // two words need spacing between them
      {"A green ball rolls every 30 seconds.", false},
      {"A red ball rolls every 30 seconds. It stops.", false},
      {"Today a red ball rolls every 30 seconds.", false},
      {"A red ball rolls every 30 minutes.", false},
      {"A red ball rolls every 1,000 seconds.", false},    // not the whole number
      {"A red ball rolls every 1 000 seconds.", false},
      {"A red ball rolls every 2 1/2 seconds.", false},
      {"A red ball rolls every 3 times 4 seconds.", false},
      {"A red ball rolls every 30 seconds and a half.", false},
  };
  for (const Row& row : rows) EXPECT_EQ(match(t, row.text).has_value(), row.matches) << row.text;
}

TEST(ProblemTemplate, CapturesPlacesAndMarksInTextOrder) {
  const ProblemTemplate t = compiled(
      "p: @pair {, @pair}* {`?` !asked}?\n"
      "pair: ( <x:signed> , <y:signed> )\n");
  const std::optional<TemplateMatch> m = match(t, "(1, -2), (3.5, +4)?");
  ASSERT_TRUE(m);
  const auto xs = m->all("x");
  const auto ys = m->all("y");
  ASSERT_EQ(xs.size(), 2u);
  ASSERT_EQ(ys.size(), 2u);
  EXPECT_DOUBLE_EQ(xs[1]->value->approx, 3.5);
  EXPECT_DOUBLE_EQ(ys[0]->value->approx, -2);
  EXPECT_EQ(m->text_of(*xs[1]), "3.5");
  EXPECT_TRUE(m->has("asked"));
  const std::optional<TemplateMatch> plain = match(t, "(1, 2)");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has("asked"));
  EXPECT_EQ(plain->all("x").size(), 1u);  // what a failed branch captured is gone
}

TEST(ProblemTemplate, AGroupCapturesItsWordsWithoutTheSpacingAfterThem) {
  const ProblemTemplate t = compiled("p: a {=thing coat {of wool}?} costs . the {=thing coat} is new .\n");
  const std::optional<TemplateMatch> m = match(t, "A coat  costs. The coat is new.");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text_of(*m->first("thing")), "coat");
  EXPECT_TRUE(m->all_same_text("thing"));
  const std::optional<TemplateMatch> other = match(t, "A coat of wool costs. The coat is new.");
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->all_same_text("thing"));
}

TEST(ProblemTemplate, ReferencesNameTheObjectAndTheMatchBacktracksToThem) {
  // A reference is open words that could run on into the words after it
  // ("the top turn"); the match takes the reading whose reference names
  // the object.
  const ProblemTemplate t = compiled(
      "p: {=object {a|the} {@w}+} spins . does {the {=ref {@w}+}|it} turn {fast|slowly} `?`\n"
      "w: <word:word>\n"
      "stopwords: fast | slowly\n");
  EXPECT_TRUE(match(t, "A spinning top spins. Does the top turn fast?"));
  EXPECT_TRUE(match(t, "The top's wheel spins. Does the wheel turn slowly?"));
  EXPECT_TRUE(match(t, "A lamp spins. Does the lamp's turn fast?"));  // a possessive names its noun
  EXPECT_FALSE(match(t, "A spinning top spins. Does the fan turn fast?"));
  EXPECT_TRUE(match(t, "A spinning top spins. Does it turn fast?"));
  // Every phrase naming the object has one head noun.
  const ProblemTemplate two = compiled("p: {=object a @w} and {=object the @w} spin .\nw: <word:word>\n");
  EXPECT_TRUE(match(two, "A top and the top spin."));
  EXPECT_FALSE(match(two, "A top and the fan spin."));
}

TEST(ProblemTemplate, AReferenceEndsInTheObjectsHeadNoun) {
  // The head noun is the last word before an "of", else the last word: a
  // reference names the object by it, never by another of its words.
  const ProblemTemplate t = compiled(
      "p: {=object a @w {of @w}?} costs $5 . find the price of the {=ref @w} .\n"
      "w: <word:word>\n"
      "stopwords: of\n");
  EXPECT_TRUE(match(t, "A tank of fuel costs $5. Find the price of the tank."));
  EXPECT_FALSE(match(t, "A tank of fuel costs $5. Find the price of the fuel."));
  EXPECT_TRUE(match(t, "A lamp costs $5. Find the price of the lamp."));
  EXPECT_TRUE(match(t, "A lamp costs $5. Find the price of the lamps."));
}

TEST(ProblemTemplate, ALineBreakIsWhereWhiteSpaceHoldsOneOrTheTextStartsOrEnds) {
  const ProblemTemplate t = compiled("p: @line_break heading @line_break {what}? is\n");
  EXPECT_TRUE(match(t, "Heading\nis"));
  EXPECT_TRUE(match(t, "  Heading \n\n is"));
  EXPECT_FALSE(match(t, "Heading is"));
  EXPECT_FALSE(match(t, "Heading what is"));
  EXPECT_TRUE(match(t, "Heading\nwhat is"));
}

TEST(ProblemTemplate, SameLineIsWhereWhiteSpaceHoldsNoLineBreak) {
  const ProblemTemplate t = compiled("p: review {@same_line <w:word>}* .\n");
  EXPECT_TRUE(match(t, "Review coupons apply."));
  EXPECT_TRUE(match(t, "Review  coupons\tapply ."));
  EXPECT_FALSE(match(t, "Review\ncoupons apply."));
  EXPECT_FALSE(match(t, "Review coupons\r\napply."));
}

TEST(ProblemTemplate, AfterStopIsWhereASentenceOrAPartSetApartEnded) {
  const ProblemTemplate t = compiled("p: the target {.|`?`|)|,|2}? @after_stop {thanks|lost} .\n");
  EXPECT_TRUE(match(t, "The target. Lost."));
  EXPECT_TRUE(match(t, "The target, lost."));
  EXPECT_TRUE(match(t, "The target 2 lost."));
  EXPECT_TRUE(match(t, "The target? lost."));
  EXPECT_TRUE(match(t, "The target) lost."));
  EXPECT_TRUE(match(t, "The target\nlost."));
  EXPECT_FALSE(match(t, "The target lost."));
  EXPECT_FALSE(match(t, "The target thanks."));
  // A mark beyond ASCII that is no letter ends a part; a word's last letter
  // does not.
  const ProblemTemplate u = compiled("p: the {café {.}?|target \u2026|target \U0001F62C} @after_stop lost .\n");
  EXPECT_TRUE(match(u, "The target \u2026 lost."));
  EXPECT_TRUE(match(u, "The target \U0001F62C lost."));
  EXPECT_TRUE(match(u, "The caf\u00e9. Lost."));
  EXPECT_FALSE(match(u, "The caf\u00e9 lost."));
}

TEST(ProblemTemplate, WhiteSpaceAfterADashMakesItNoMinusSign) {
  const ProblemTemplate t = compiled("p: {review -@white}? <n:signed> .\n");
  EXPECT_TRUE(match(t, "Review - -4."));
  EXPECT_TRUE(match(t, "Review - 4."));
  EXPECT_FALSE(match(t, "Review -4."));  // the dash is the number's sign
}

TEST(ProblemTemplate, QuotedSignsAndApostrophes) {
  const ProblemTemplate t = compiled("p: last year's `{x}` is `<` <n:integer> `|` `@`\n");
  EXPECT_TRUE(match(t, "Last year's {x} is < 4 | @"));
  EXPECT_TRUE(match(t, "Last year\u2019s {x} is <4|@"));
  EXPECT_FALSE(match(t, "Last years {x} is < 4 | @"));
}

TEST(ProblemTemplate, ACommentOnALineOfItsOwnInsideARuleIsNoPartOfIt) {
  const ProblemTemplate t = compiled(
      "p: i {@w}+ .\n"
      "w: forum\n"
      "  | flag | flagged\n"
      "  # what one does with a question\n"
      "  | it | {`#`}+\n");
  for (std::string_view text : {"I flagged it.", "I flag it.", "I flagged ##."}) EXPECT_TRUE(match(t, text)) << text;
  EXPECT_FALSE(match(t, "I flagged # what one does with a question it."));
}

TEST(ProblemTemplate, SharedRulesMayGoUnused) {
  const std::expected<ProblemTemplate, std::string> t =
      ProblemTemplate::compile("p: {@intro}? go\n", "intro: hello .\nother: never\n");
  ASSERT_TRUE(t) << t.error();
  EXPECT_TRUE(match(*t, "Hello. Go"));
  EXPECT_TRUE(match(*t, "go"));
}

TEST(ProblemTemplate, GrammarErrorsNameWhatIsWrong) {
  struct Row {
    std::string_view grammar;
    std::string_view error;
  };
  const Row rows[] = {
      {"", "no rule"},
      {"p: a {b|c\n", "not closed"},
      {"p: <n:nothing>\n", "bad place"},
      {"p: @q\n", "no rule q"},
      {"p: @q\nq: @p\n", "refers to itself"},
      {"p: a\nq: b\n", "never used"},
      {"p: a\np: b\n", "twice"},
      {"p a\n", "name:"},
      {"  p: a\n", "outside a rule"},
      {"p: `a\n", "quote"},
  };
  for (const Row& row : rows) {
    const std::expected<ProblemTemplate, std::string> t = ProblemTemplate::compile(row.grammar);
    ASSERT_FALSE(t) << row.grammar;
    EXPECT_NE(t.error().find(row.error), std::string::npos) << row.grammar << ": " << t.error();
  }
}

TEST(ProblemTemplate, RepeatsThatMayMatchNothingEnd) {
  const ProblemTemplate t = compiled("p: {{a}?}* b\n");
  EXPECT_TRUE(match(t, "aaa b"));
  EXPECT_TRUE(match(t, "b"));
  EXPECT_FALSE(match(t, "aac b"));
}

TEST(ProblemTemplate, AChoiceOfWordsHoldsOnlyTheWordsThatStandHere) {
  // Words that share their first letter are told apart by the text: a choice
  // among them holds what a choice among words with other first letters
  // holds, as do a repeat and an option that start with one.
  const auto held = [](std::string_view grammar) {
    const ProblemTemplate t = compiled(grammar);
    std::string text;
    while (text.size() < 200000) text += "alpha ";
    text += "end";
    MatchSteps cost;
    EXPECT_TRUE(t.match(text, text, &cost)) << grammar;
    return cost.search_bytes;
  };
  const std::size_t apart = held("p: {@w}* end\nw: alpha | beta | gamma | delta\n");
  EXPECT_EQ(held("p: {@w}* end\nw: alpha | apex | apricot | azure\n"), apart);
  EXPECT_EQ(held("p: {@w}* end\nw: {apex}? alpha | apricot\n"), apart);
}

TEST(ProblemTemplate, LongTextsCostLinearTime) {
  // Nested repeats over a long text that fails at its very end: each place of
  // the grammar is entered once per offset, not once per way of reaching it.
  const ProblemTemplate t = compiled("p: {{<n:number>}+ {,}?}* !end .\n");
  for (const int count : {1000, 20000}) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "1 ";
    text += "x";
    const std::string lowered = core::ascii_lower(text);
    MatchSteps failed;
    EXPECT_FALSE(t.match(text, lowered, &failed));
    // Every instruction runs at most a few times at each offset.
    EXPECT_LE(failed.steps, 4 * t.size() * (text.size() + 1)) << count;
    EXPECT_GE(failed.steps, text.size()) << count;
    text.back() = '.';
    MatchSteps matched;
    EXPECT_TRUE(t.match(text, core::ascii_lower(text), &matched));
    EXPECT_LE(matched.steps, 4 * t.size() * (text.size() + 1)) << count;
  }
}

// One family a test, so that each stays well within a sanitizer's time for
// one test on a loaded machine.
class FamilyWorkingSet : public ::testing::TestWithParam<ProblemFamily> {};

TEST_P(FamilyWorkingSet, AMatchsWorkingSetGrowsLinearlyInTheText) {
  // The family's grammar in its frame, on texts whose every offset opens
  // some of the frame's shapes: what the search holds grows with the text,
  // a few kilobytes a byte at most, whether the text matches or not.
  const ProblemFamily family = GetParam();
  const std::expected<ProblemTemplate, std::string> t =
      ProblemTemplate::compile(family_grammar(family), shared_grammar());
  ASSERT_TRUE(t.has_value()) << family_name(family);
  for (std::string_view piece : {"Hello, ", "Review ", "Thanks! ", " (2 marks)", "Name: ____ "}) {
    std::size_t per_byte[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      std::string text;
      while (text.size() < (k == 0 ? 4096u : 16384u)) text += piece;
      text += "What is 2 + 3*4?";
      MatchSteps cost;
      (void)t->match(text, core::ascii_lower(text), &cost);
      per_byte[k] = cost.search_bytes / text.size();
      EXPECT_LT(per_byte[k], 3072u) << family_name(family) << ": " << piece;
    }
    // Four times the text: not much more a byte.
    EXPECT_LT(per_byte[1], 2 * per_byte[0] + 64) << family_name(family) << ": " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(ProblemTemplate, FamilyWorkingSet, ::testing::ValuesIn(problem_families()),
                         [](const ::testing::TestParamInfo<ProblemFamily>& info) {
                           return std::string(family_name(info.param));
                         });

TEST(ProblemTemplate, ASearchPastItsWorkingSetBoundGivesUp) {
  // A long text of shapes that every offset opens: the search stops at its
  // bound, whatever the text would need, and reads nothing.
  const std::expected<ProblemTemplate, std::string> t =
      ProblemTemplate::compile(family_grammar(ProblemFamily::HornerSteps), shared_grammar());
  ASSERT_TRUE(t.has_value());
  const std::string core =
      "Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Steps: [ANS] [ANS] [ANS] [ANS]";
  std::string text;
  while (text.size() < 200'000) text += "Thanks! ";
  text += core;
  MatchSteps cost;
  EXPECT_FALSE(t->match(text, core::ascii_lower(text), &cost));
  EXPECT_GT(cost.search_bytes, ProblemTemplate::kWorkingSetBound);
  EXPECT_LE(cost.search_bytes, 2 * ProblemTemplate::kWorkingSetBound + (std::size_t{1} << 20));
  // The same problem, short, is read.
  EXPECT_TRUE(t->match(core, core::ascii_lower(core)));
}

TEST(ProblemTemplate, AStopWordListMayTakeInAnother) {
  const ProblemTemplate t = compiled("p: {<w:word> }+ .\nobject_words: zero | @colours\ncolours: blue | green\n");
  EXPECT_TRUE(match(t, "red ."));
  EXPECT_FALSE(match(t, "blue ."));
  EXPECT_FALSE(match(t, "zero ."));
}

TEST(ProblemTemplate, ARuleIsCompiledOnceHoweverOftenItIsUsed) {
  // Each rule uses the one before it twice: written out where they are
  // used, the rules would take 2^40 instructions.
  std::string grammar = "p: {@r40}? z\nr0: a\n";
  for (int i = 1; i <= 40; ++i) grammar += "r" + std::to_string(i) + ": @r" + std::to_string(i - 1) + " @r" + std::to_string(i - 1) + "\n";
  const ProblemTemplate t = compiled(grammar);
  EXPECT_GT(t.size(), std::size_t{1} << 40);
  MatchSteps cost;
  EXPECT_TRUE(t.match("z", "z", &cost));
  EXPECT_FALSE(t.match("a a z", "a a z", &cost));
  EXPECT_LT(cost.steps, 1000u);
}

TEST(ProblemTemplate, NumbersGetTheirValuesOnceTheMatchIsKnown) {
  // Each number is tried as the first of a pair and as the last; the match
  // kept has the values its own places read.
  const ProblemTemplate t = compiled("p: { ( <a:signed> , <b:signed> ) , }* <last:dollars> .\n");
  const std::optional<TemplateMatch> m = match(t, "(1, -2), (3.5, 4), $1,250.5.");
  ASSERT_TRUE(m);
  ASSERT_EQ(m->all("a").size(), 2u);
  EXPECT_DOUBLE_EQ(m->all("a")[1]->value->approx, 3.5);
  EXPECT_DOUBLE_EQ(m->all("b")[0]->value->approx, -2);
  EXPECT_DOUBLE_EQ(m->value_of("last")->approx, 1250.5);
}

}  // namespace
}  // namespace pellrun::orchestrator
