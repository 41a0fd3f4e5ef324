#include "orchestrator/verification/problem_markup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace pellrun::orchestrator {
namespace {

TEST(ProblemMarkup, TakesOutWhatOnlyDressesTheText) {
  struct Row {
    std::string_view text;
    std::string_view plain;
  };
  const Row rows[] = {
      // Markdown: quotes, list items, emphasis in pairs.
      {"> Find x.\n> x = [ANS]", "Find x.\nx = [ANS]"},
      {"- A. 1\n* B. 2\n\u2022 C. 3", "A. 1\nB. 2\nC. 3"},
      {"-1 -5\n0 0", "-1 -5\n0 0"},  // a sign is no list marker
      // A list of answers' blanks: a dash before a blank alone is a list
      // marker; before an operand, a name given a blank included, a sign.
      {"- [ANS]\n- ___", "[ANS]\n___"},
      {"- f = [ANS]\n- 3 = [ANS]\n- x + 1 = [ANS]", "- f = [ANS]\n- 3 = [ANS]\n- x + 1 = [ANS]"},
      {"**What is 7*8 - 6?** Show your work.", "What is 7*8 - 6? Show your work."},
      {"**Rotation.** A wheel turns every **5** seconds.", "Rotation. A wheel turns every 5 seconds."},
      {"__Note__ and _five_ and *it*", "Note and five and it"},
      // Signs between letters or digits are no emphasis.
      {"What is 3*4*5?", "What is 3*4*5?"},
      {"f(n) = 2**n and x_1 + x_2", "f(n) = 2**n and x_1 + x_2"},
      {"**unclosed", "**unclosed"},
      // Math delimiters.
      {"Let $\\sin(a)=0.96$ with $\\cos(a) > 0$.", "Let \\sin(a)=0.96 with \\cos(a) > 0."},
      {"Solve \\(\\cos\\theta = 0\\) on \\[0, 1\\].", "Solve \\cos\\theta = 0 on 0, 1."},
      {"Write $$\\sum x$$ in closed form", "Write \\sum x in closed form"},
      {"y = $ x $ here", "y =  x  here"},
      // A letter's blank after math that ends on '=' ("$x = $ [ANS]").
      {"enter $x = $ [ANS], $y = $ [ANS].", "enter x =  [ANS], y =  [ANS]."},
      // Money stays.
      {"It costs $150, which is more.", "It costs $150, which is more."},
      {"from $5 to $6", "from $5 to $6"},
      {"from $ 5 to $ 6", "from $ 5 to $ 6"},
      {"It costs $150. The price $x$ rose.", "It costs $150. The price x rose."},
      {"It costs \\$1{,}250 now", "It costs \\$1{,}250 now"},
      {"$5 and $x$", "$5 and x"},
      {"from $5 = $6", "from $5 = $6"},
      {"it was $x = $5 off", "it was $x = $5 off"},
      // Emphasis inside math is math.
      {"$x*y*z$ and $a_1 b_1$", "x*y*z and a_1 b_1"},
      // Commands that only dress what they hold.
      {"\\left(\\frac{k}{n}\\right) and \\left\\{ x \\right.", "(\\frac{k}{n}) and \\{ x "},
      {"\\dfrac{1}{2} + \\tfrac{1}{3}", "\\dfrac{1}{2} + \\tfrac{1}{3}"},
      {"\\displaystyle \\sum 5\\text{ seconds} \\mathrm{m}", "\\sum 5 seconds m"},
      {"\\frac{\\text{a}}{b}", "\\frac{a}{b}"},
      // What is taken out leaves no two words joined.
      {"angle$B$is", "angle B is"},
      {"x \\leq 16 \\quad\\text{and}\\quad x", "x \\leq 16 \\quad and\\quad x"},
  };
  for (const Row& row : rows) EXPECT_EQ(without_markup(row.text), row.plain) << row.text;
}

TEST(ProblemMarkup, TakesOutTheLayoutOfCodeWebPagesAndExamPapers) {
  struct Row {
    std::string_view text;
    std::string_view plain;
  };
  const Row rows[] = {
      // Code fences and inline code.
      {"```\nWhat is 2+3?\n```", "What is 2+3?\n"},
      {"Find it:\n```text\nx,y\n2,5\n```\nDone.", "Find it:\nx,y\n2,5\nDone."},
      // Text after a fence on its line is no language name: it stays.
      {"```\nWhat is 2+3?\n``` Then double it.", "What is 2+3?\nThen double it."},
      {"```text  \nWhat is 2+3?\n~~~ round it", "What is 2+3?\nround it"},
      // A programming language's name stays with its fence; so does one word
      // after a closing fence.
      {"```c\nWhat is 45/4?\n```", "```c\nWhat is 45/4?\n"},
      {"```\nWhat is 2+3?\n``` cents", "What is 2+3?\n``` cents"},
      {"```LaTeX\nWhat is 2+3?\n```", "What is 2+3?\n"},
      // A rule across the page on a line of its own.
      {"What is 2+3\n\n---", "What is 2+3\n\n"},
      {"Find x.\n* * *\nx = 2", "Find x.\nx = 2"},
      {"a\n--\nb -- c", "a\n--\nb -- c"},
      {"Compute `2*3` now", "Compute 2*3 now"},
      // A section's number on the first line.
      {"3.1\nFind x.", "Find x."},
      {" 2.4.1. \nFind x.", "Find x."},
      {"3\nFind x.", "3\nFind x."},
      {"Find x.\n3.1\n", "Find x.\n3.1\n"},
      {"3.1 Find x.", "3.1 Find x."},
      {"a ` alone", "a ` alone"},
      // HTML line breaks and no-break spaces.
      {"What is 2+3?<br>Answer: [ANS]", "What is 2+3?\nAnswer: [ANS]"},
      {"One<BR />two<br/>three&nbsp;four", "One\ntwo\nthree four"},
      {"x<b and y>c", "x<b and y>c"},
      // Dotted answer lines, and marks in the margin after a sentence or a
      // dotted line.
      {"Find x.\n.......................... (3)", "Find x.\n____"},
      {"A = ............ [ANS]", "A = ____ [ANS]"},
      {"A = ..... .....", "A = ____ ____"},
      {"A = . . . . .", "A = ____"},
      {"A = \u2026 \u2026", "A = ____"},
      {"Find 2a. .........", "Find 2a. ____"},
      // A dollar sign before a line to write on is money, never a delimiter
      // of mathematics.
      {"Answer: $ ....................", "Answer: $ ____"},
      {"Answer: \u00a3........", "Answer: \u00a3____"},
      {"Rate: $ .......... and $ ..........", "Rate: $ ____ and $ ____"},
      {"Rate: $____ and $____", "Rate: $____ and $____"},
      {"$x$ and $y$", "x and y"},
      {"$_1$ and $_2$", "_1 and _2"},
      {"What is 4*5?   [1]", "What is 4*5?"},
      {"(a) Find x. [2]\n(b) Find y. [3]", "(a) Find x.\n(b) Find y."},
      // What is no margin mark stays: an ellipsis, a number of an equation,
      // a product, a value.
      {"It turns... then stops", "It turns... then stops"},
      {"1 + 2 + ... + n", "1 + 2 + ... + n"},
      {"2x + y = 8 ... (1)", "2x + y = 8 ... (1)"},
      {"What is 9 - 6 (3)", "What is 9 - 6 (3)"},
      {"What is 9 - 6\n(3)", "What is 9 - 6\n(3)"},
      {"Find f(3)", "Find f(3)"},
      {"Evaluate: (12)", "Evaluate: (12)"},
      {"What is 4? (123)", "What is 4? (123)"},
      // HTML tags that dress text, and pictographs.
      {"<p>Find x.</p><p><b>Show</b> work</p>", "\nFind x.\n\nShow work\n"},
      {"x<b>y and 2<i>3", "x<b>y and 2<i>3"},
      {"a function <var>T</var>(<var>n</var>) of n", "a function T(n) of n"},
      {"2<var>x</var>", "2<var>x"},
      {"<h3>Question 2</h3><hr/>Find x.", "\nQuestion 2\n\nFind x."},
      {"x<sup>2</sup> and <span class=\"q\">x</span>", "x<sup>2</sup> and x"},
      // A list's "- " before an operand may be its minus, and stays.
      {"Find:\n- cos(a)\n- a step", "Find:\n- cos(a)\na step"},
      {"- x <= 4\n- 3 apples", "- x <= 4\n- 3 apples"},
      {"- A. first", "A. first"},
      // An HTML entity of a sign is the sign.
      {"cos(a) &lt; 0 and x &le; 4 &amp; y", "cos(a) < 0 and x \u2264 4 & y"},
      {"Use Horner&#39;s method &mdash; &quot;f(2)&quot;", "Use Horner's method \u2014 \"f(2)\""},
      {"&ang;A = [ANS]&deg;", "\u2220A = [ANS]\u00b0"},
      {"AT&T", "AT&T"},
      // An HTML comment stands on a line of its own; one left open stays
      // as it is.
      {"<!-- imported from LMS -->\nFind x.", "<!-- imported from LMS -->\n\nFind x."},
      {"Find x. <!--Then double it.-->", "Find x. \n<!-- Then double it. -->\n"},
      {"Find<!-- a -->x.", "Find\n<!-- a -->\nx."},
      {"Find x. <!-- left open", "Find x. <!-- left open"},
      // A tag whose attributes may hide what it holds stays (its close goes).
      {"What is <span style=\"color:white\">-</span>7*6?", "What is <span style=\"color:white\">-7*6?"},
      {"x = <font color=\"#fff\">-</font>1", "x = <font color=\"#fff\">-1"},
      {"<span class=\"sr-only\">-</span>3", "<span class=\"sr-only\">-3"},
      {"<p hidden>Then double it.</p>", "<p hidden>Then double it.\n"},
      // A style that only lays out names no class; a class still hides by
      // its name, and a style by what it does.
      {"<table style=\"border-collapse:collapse\"><tr><td>7/2</td></tr></table>", "7/2\n"},
      {"<div style=\"visibility:collapse\">7/2</div>", "<div style=\"visibility:collapse\">7/2\n"},
      {"<div style=\"margin:0\" class=\"collapse\">7/2</div>", "<div style=\"margin:0\" class=\"collapse\">7/2\n"},
      {"<div style=\"font-family:Wing&#100;ings\">7/2</div>", "<div style=\"font-family:Wing&#100;ings\">7/2\n"},
      // So does a code block whose attributes may name its language.
      {"<pre><code class=\"hljs c\">7/2</code></pre>", "\n<code class=\"hljs c\">7/2\n"},
      {"<pre><code>7/2</code></pre>", "\n7/2\n"},
      {"<div class=\"highlight-source-java\"><pre>7/2</pre></div>", "<div class=\"highlight-source-java\">\n7/2\n\n"},
      {"<div class=\"source\"><pre>7/2</pre></div>", "<div class=\"source\">\n7/2\n\n"},
      {"<div class=\"java\">7/2</div>", "<div class=\"java\">7/2\n"},
      // An attribute not known to name or lay out the text may hide it or
      // set how it reads.
      {"2 + 3*4 <span x-show=\"false\">- 4</span>", "2 + 3*4 <span x-show=\"false\">- 4"},
      {"2 + 3*4 <span v-if=\"false\">- 4</span>", "2 + 3*4 <span v-if=\"false\">- 4"},
      {"2 + 3*4 <span data-spoiler=\"true\">- 4</span>", "2 + 3*4 <span data-spoiler=\"true\">- 4"},
      {"<div data-syntax=\"c\">7/2</div>", "<div data-syntax=\"c\">7/2\n"},
      {"What is <span data-type=\"binary\">10</span> + 3*4?", "What is <span data-type=\"binary\">10 + 3*4?"},
      {"What is 2 + 3*<span data-type=\"cloze\">4</span>?", "What is 2 + 3*<span data-type=\"cloze\">4?"},
      {"<font face=\"Wingdings\">7/2</font>", "<font face=\"Wingdings\">7/2"},
      {"2 + 3*4 <span class=\"spoiler\">- 4</span>", "2 + 3*4 <span class=\"spoiler\">- 4"},
      {"2 + 3*4 <span class=\"display-none\">- 4</span>", "2 + 3*4 <span class=\"display-none\">- 4"},
      {"2 + 3*4 <span class=\"text-white\">- 4</span>", "2 + 3*4 <span class=\"text-white\">- 4"},
      // A class of any other sense than naming or laying out the text may
      // hide it; so may a wide margin or a font that is no common face.
      {"2 + 3*4 <span class=\"teacher-only\">- 4</span>", "2 + 3*4 <span class=\"teacher-only\">- 4"},
      {"2 + 3*4 <span class=\"redacted\">- 4</span>", "2 + 3*4 <span class=\"redacted\">- 4"},
      {"2 + 3*4 <span class=\"sortkey\">- 4</span>", "2 + 3*4 <span class=\"sortkey\">- 4"},
      {"2 + 3*4 <span style=\"margin-left:900em\">- 4</span>", "2 + 3*4 <span style=\"margin-left:900em\">- 4"},
      {"2 + 3*4 <span style=\"padding-left:500vmax\">- 4</span>", "2 + 3*4 <span style=\"padding-left:500vmax\">- 4"},
      {"2 + 3*4 <span style=\"font-family:'Adobe Blank'\">- 4</span>",
       "2 + 3*4 <span style=\"font-family:'Adobe Blank'\">- 4"},
      {"<p class=\"mc-question stem q3\" style=\"font-family: 'Times New Roman', serif\">7/2</p>", "\n7/2\n"},
      {"<div class=\"hw-problem homework-quiz lms-question\">7/2</div>", "\n7/2\n"},
      {"<p class=\"problem\">marked <span class=\"price\">$174</span></p>", "\nmarked $174\n"},
      // What a tag named for an answer or a blank holds may be hidden on the page: it stays unless it holds only
      // blanks, and is closed.
      {"What is 2 + <span class=\"quiz-blank\">3</span>*4?", "What is 2 + <span class=\"quiz-blank\">3*4?"},
      {"What is 2 + 3*4? <div class=\"answer\"><b>14</b></div>", "What is 2 + 3*4? <div class=\"answer\">14\n"},
      {"Total: <span class=\"ans-blank\">[ANS]</span> <p class=\"answers\"><i>[ANS]</i>, ____</p>",
       "Total: [ANS] \n[ANS], ____\n"},
      {"<p class=\"answer\">Answer: [ANS]</p>", "\nAnswer: [ANS]\n"},
      {"<p class=\"answer\">Answers: [ANS]</p>", "<p class=\"answer\">Answers: [ANS]\n"},
      {"<p class=\"answer\">Rounded answer: [ANS]</p>", "<p class=\"answer\">Rounded answer: [ANS]\n"},
      {"<p class=\"answer\">Answer: 14</p>", "<p class=\"answer\">Answer: 14\n"},
      {"x \u2264 8 and <span class=\"blank\">x <= 5</span>", "x \u2264 8 and <span class=\"blank\">x <= 5"},
      {"2x <span class=\"blank\">&minus;</span> 3y=7", "2x <span class=\"blank\">\u2212 3y=7"},
      {"angle C is 20 degrees <span class=\"blank\">more</span> than", "angle C is 20 degrees <span class=\"blank\">more than"},
      {"Answer: <span class=\"blank\">[ANS]", "Answer: <span class=\"blank\">[ANS]"},
      {"3*<span class=\"blank\"></span>4 and 2*<span class=\"blank\">.</span>5",
       "3*<span class=\"blank\">4 and 2*<span class=\"blank\">.5"},
      {"<div style=\"margin:0 0 1em;font-weight:bold;border: 1px solid #000\">7/2</div>", "\n7/2\n"},
      // A border on one side may draw a bar over a digit or beside a term; a
      // list's marker written as a string stands on to the text; a table's
      // spans move its cells; a margin of many ems moves the text away.
      {"0.<span style=\"border-top:1px solid\">3</span>*3", "0.<span style=\"border-top:1px solid\">3*3"},
      {"<li style=\"list-style:inside '-'\">x \u2264 7</li>", "<li style=\"list-style:inside '-'\">x \u2264 7\n"},
      {"<td rowspan=\"2\">1</td>", "<td rowspan=\"2\">1"},
      {"<p><span style=\"border:100px solid white\"></span></p>", "\n<span style=\"border:100px solid white\">\n"},
      {"<ol><li>- 3*4</li></ol>", "\n<li>- 3*4\n\n"},
      {"x \u2264 7 <span style=\"margin-left:99em\">and x \u2264 4</span>",
       "x \u2264 7 <span style=\"margin-left:99em\">and x \u2264 4"},
      // An attribute's name is no class: "data-source" says where the text came from.
      {"<div class=\"problem\" data-source=\"homework\"><p>7/2</p></div>", "\n\n7/2\n\n"},
      // A class that names a value ("val", "amount") names a part of the
      // problem; one that names its value's state may hide it.
      {"every <span class=\"val\">90</span> seconds", "every 90 seconds"},
      {"pays <span class=\"amount\">$12</span>", "pays $12"},
      {"pays <span class=\"old-value\">$12</span>", "pays <span class=\"old-value\">$12"},
      // A box that holds only an answer's blank may name itself so; other
      // words it shows may say what to write.
      {"<span class=\"answer-blank\" aria-label=\"answer\">[ANS]</span>", "[ANS]"},
      {"<span class=\"answer-blank\" aria-label=\"answer in cents\">[ANS]</span>",
       "<span class=\"answer-blank\" aria-label=\"answer in cents\">[ANS]"},
      {"<span class=\"answer\" aria-label=\"answer \u00d7 100\">[ANS]</span>",
       "<span class=\"answer\" aria-label=\"answer \u00d7 100\">[ANS]"},
      {"<span class=\"answer\" aria-label=\"answer 2\">[ANS]</span>", "<span class=\"answer\" aria-label=\"answer 2\">[ANS]"},
      // A tag's attributes are no text of the problem.
      {"<div class=\"question\" data-n=\"3\">\n  <p style=\"margin:0\">Find x.</p>\n</div>", "\n\n  \nFind x.\n\n\n"},
      {"<section class=\"word-problem\" data-part=\"b\" data-set=\"review\" data-section=\"4.2\"><p>Find x.</p></section>",
       "\n\nFind x.\n\n"},
      // Data a page's script may read to change what it shows stays.
      {"<div data-unit=\"cm\"><p>Find x.</p></div>", "<div data-unit=\"cm\">\nFind x.\n\n"},
      {"\\begin{flushright}\\textit{(5 points)}\\end{flushright}\nFind x.", "(5 points)\n\nFind x."},
      // A block that only lays out is a line of its own.
      {"x <= 4\\begin{flushright}2\\end{flushright}", "x <= 4\n2\n"},
      {"x <= 4\\begin{center}2\\end{center}7", "x <= 4\n2\n7"},
      {"<img src=\"a.png\"/>Find x.", "<img src=\"a.png\"/>Find x."},
      {"Thanks \U0001F64F\u2764\uFE0F!", "Thanks !"},
      // An emoji set apart between words ends a line; elsewhere it only goes.
      {"ok next one \U0001F629 a wheel turns.", "ok next one\n a wheel turns."},
      {"trig q \U0001F643 sin(a)=0.1", "trig q\n sin(a)=0.1"},
      {"halp \U0001F64F", "halp "},
      {"\u2610 done \u2611", "\u2610 done \u2611"},
      {"ok\U0001F629 a wheel", "ok a wheel"},
      {"6 \u2795 2 \u2716 3", "6 \u2795 2 \u2716 3"},
      // Dingbats that print as a sign, a bracket or a number stay, and so
      // does a pictograph glued between an operand and what may follow it.
      {"7\u27156 + 2\u271A3 \u2613 \u27314", "7\u27156 + 2\u271A3 \u2613 \u27314"},
      {"\u27682 + 3\u2769 * \u2776 + \U0001F51F", "\u27682 + 3\u2769 * \u2776 + \U0001F51F"},
      {"3a \U0001F7A3 2 and 3 \U0001F7B1 -2 and 4 \u2605 2 and 5 \u2726 1", "3a \U0001F7A3 2 and 3 \U0001F7B1 -2 and 4 \u2605 2 and 5 \u2726 1"},
      {"\u2728 quick q \u2728 what is 2+3", " quick q\n what is 2+3"},
      {"7\U0001F62D6", "7\U0001F62D6"},
      {"3\U0001F62D.5", "3\U0001F62D.5"},
      {"7\U0001F62D-6 and 2\U0001F5D93 + \U0001F4AF", "7\U0001F62D-6 and 2\U0001F5D93 + \U0001F4AF"},
      // An HTML table: a line a row, its cells apart.
      {"<table><tr><th>x</th><th>y</th></tr><tr><td>0</td><td>2</td></tr></table>\nFind it.",
       "x | y\n0 | 2\nFind it."},
      {"Find it.<table>\n<tr>\n<td>0</td>\n<td>2</td>\n</tr>\n</table>", "Find it.\n0 | 2\n"},
      // LaTeX's layout.
      {"\\noindent Find x. \\hfill [3]", "Find x. "},
      {"\\section*{Problem 2} Find x.\\vspace{1cm}", "Problem 2 Find x."},
      {"\\begin{enumerate}[(a)]\n\\item Find x.\n\\item[(b)] Find y.\n\\end{enumerate}",
       "\n Find x.\n(b) Find y.\n"},
      // A label set in bold or italics is its words; another command stays.
      {"\\item[\\textbf{Q.}] Find x. \\item[\\textit{(b)}] Find y. \\item[\\ref{q}] Find z.",
       "Q. Find x. (b) Find y. \\ref{q} Find z."},
      {"\\begin{array}{c} 1 \\end{array}", "\\begin{array}{c} 1 \\end{array}"},
      // A LaTeX comment's mark goes; its words stand on a line of their own.
      // A percent sign after its number stays.
      {"% typed up by Lena\nFind x.", "typed up by Lena\nFind x."},
      {"\\begin{exercise} % review set\nFind x.\n\\vfill % room\n\\end{exercise} %", "\nreview set\nFind x.\n\nroom\n\n"},
      {"It rose 20\n% then\n20 % and 20%", "It rose 20\nthen\n20 % and 20%"},
      // Environments that align a formula's rows: their alignment marks go
      // but for one beside '=', and a row break is a line break; '&' and
      // "\\" elsewhere stay.
      {"\\begin{align*} 2x &= 6 \\\\ x &= 3 \\end{align*}", " 2x &= 6 \n x &= 3 "},
      {"\\begin{align} f(x) & = 2x \\\\ g(x) =& 3 \\end{align}", " f(x) & = 2x \n g(x) =& 3 "},
      {"$$\\begin{aligned}\nx&\\le 4\\\\\nx&\\le 7\n\\end{aligned}$$", "\nx \\le 4\n\nx \\le 7\n"},
      {"\\begin{equation}\\frac{1}{x}\\end{equation} & \\\\", "\\frac{1}{x} & \\\\"},
      {"\\label{q3}\\item", ""},
      {"\\begin{enumerate}\n\\setcounter{enumi}{10}\n\\item Find x.\n\\end{enumerate}", "\n\n Find x.\n"},
      {"\\noindent \\hrule Find x.", "Find x."},
      {"\\setcounter{enumi}", "\\setcounter{enumi}"},
      // A place to write the answer around a blank is the blank; around
      // anything else it stays.
      {"Find x. \\answerline{[ANS]}", "Find x. [ANS]"},
      {"Find x. \\answerbox{ [ANS] }", "Find x. [ANS]"},
      {"Find x. \\answerline{in cm}", "Find x. \\answerline{in cm}"},
      {"Find x. \\answerline{}", "Find x. \\answerline{}"},
      {"Find x. \\answerline{[ANS]", "Find x. \\answerline{[ANS]"},
      // An underline of nothing but space is a line to write on; one of
      // words is their heading.
      {"Answer: \\underline{\\hspace{4cm}}", "Answer: ____"},
      {"Answer: \\underline{\\quad\\qquad~\\hspace*{2in}}.", "Answer: ____."},
      {"\\underline{Answer} \\underline{\\hspace{1cm} x}", "Answer  x"},
      {"\\underline{\\hspace{1cm}", ""},
      // A row break after a sentence's stop where the line breaks anyway
      // goes; a formula's row keeps it.
      {"x+4y=10\\\\\n3x+2y=-2", "x+4y=10\\\\\n3x+2y=-2"},
      {"Solve x. \\\\\nAnswer:", "Solve x.\nAnswer:"},
      {"Solve x. \\\\  ", "Solve x. \\\\  "},
      {"x \\le 4 \\\\ x \\le 7", "x \\le 4 \\\\ x \\le 7"},
      // A chat's arrow from its sender; a forum's handle, its digits kept
      // apart from its letters.
      {"Ana \u279C study group: Find x.", "Ana \u2192 study group: Find x."},
      {"FRONT \u27F6 Order of operations", "FRONT \u2192 Order of operations"},
      {"Posted by u/mateo12\nFind x2.", "Posted by u/mateo_12\nFind x2."},
      {"menu/a1 tau/b2", "menu/a1 tau/b2"},
      {"To: tutor12@school.example\nFind x2.", "To: tutor_12@school.example\nFind x2."},
      {"x2 @ 3", "x2 @ 3"},
  };
  for (const Row& row : rows) EXPECT_EQ(without_markup(row.text), row.plain) << row.text;
}

// `piece` `count` times.
std::string repeated(std::string_view piece, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text.append(piece);
  return text;
}

// Long runs of what each step of the layer looks back or ahead for: a mark
// after each of many lines of spacing, openers of emphasis no closer pairs,
// braces and brackets that never close. Each reads as the short forms above
// say, however long the run.
TEST(ProblemMarkup, ReadsLongRunsAsItReadsShortOnes) {
  constexpr std::size_t kRun = 2000;
  const std::string question = "What is 2 + 3*4?";
  struct Row {
    std::string text;
    std::string plain;
  };
  const Row rows[] = {
      // Every mark after a sentence, LaTeX's spaces and line breaks goes.
      {question + repeated("\n\\quad(3)", kRun), question + repeated("\n\\quad", kRun)},
      {question + repeated("\n\\quad [3]  ", kRun), question + repeated("\n\\quad  ", kRun)},
      {"Total [ANS]" + repeated(" \\hfill\\qquad [2]\n", kRun), "Total [ANS]" + repeated(" \\qquad\n", kRun)},
      {"Find x." + repeated("\n........ [1]", kRun), "Find x." + repeated("\n____", kRun)},
      // After no sentence's end, every mark stays.
      {repeated("x\n(3)\n", kRun), repeated("x\n(3)\n", kRun)},
      // Openers no closer pairs stay; a closer pairs with the nearest opener
      // of its kind, and closes those after it.
      {repeated(" **a*", kRun), repeated(" **a*", kRun)},
      {repeated(" **a*", kRun) + " **b**", repeated(" **a*", kRun) + " b"},
      {repeated("*a ", kRun) + "b*", repeated("*a ", kRun - 1) + "a b"},
      {repeated("__a _", kRun) + " *c __d", repeated("__a _", kRun) + " *c __d"},
      // Braces and brackets that never close.
      {repeated("\\begin{x ", kRun), repeated("\\begin{x ", kRun)},
      {repeated("\\item[a ", kRun), repeated("[a ", kRun)},
      {repeated("\\vspace{", kRun), repeated("\\vspace{", kRun)},
      {repeated("\\setcounter{a}{", kRun), repeated("\\setcounter{a}{", kRun)},
      {repeated("\\underline{\\quad", kRun), repeated("\\quad", kRun)},
      {repeated("a. \\\\  ", kRun), repeated("a. \\\\  ", kRun)},
      {"a " + repeated("\U0001F629 ", kRun) + "b", "a\n" + repeated(" ", kRun) + "b"},
      {"u/" + repeated("a1", kRun), "u/" + repeated("a_1", kRun)},
      // An address's digits are looked for a short way before its '@' only.
      {repeated("a1", kRun) + "@b.c", repeated("a1", kRun - 32) + repeated("a_1", 32) + "@b.c"},
      // Tags with no name are no tags.
      {"x" + repeated(" </>", kRun), "x" + repeated(" </>", kRun)},
      // Fences and inline code between blanks.
      {"a" + repeated(" ` `", kRun) + "\n```\nx", "a" + repeated("  ", kRun) + "\nx"},
  };
  for (const Row& row : rows) {
    const std::string plain = without_markup(row.text);
    // (The texts are long: on a difference, say where it starts.)
    const auto [at, expected_at] = std::mismatch(plain.begin(), plain.end(), row.plain.begin(), row.plain.end());
    EXPECT_TRUE(at == plain.end() && expected_at == row.plain.end())
        << row.text.substr(0, 40) << "... reads differently from byte " << (at - plain.begin()) << ": \""
        << std::string_view(plain).substr(at - plain.begin(), 40) << "\"";
  }
}

TEST(ProblemMarkup, HoldsOnBrokenInput) {
  for (std::string_view text : {"$", "$$", "\\", "\\(", "}}}", "\\text{", "**", "> ", "\xff\xfe*a*", "$\xff$", "```",
                                "`", "<br", "(1", "......", "\xe2\x80", "[5]", "?(3)", "&nbsp",
                                "<", "</", "<p", "\\begin{", "\\item[", "\\vspace{", "\\setcounter{a}{", "u/", "\xe2\x9e", "\xf0\x9f"}) {
    (void)without_markup(text);  // no crash, no read past the end (the sanitizers watch)
  }
  EXPECT_EQ(without_markup("\\text{a"), "a");
}

}  // namespace
}  // namespace pellrun::orchestrator
