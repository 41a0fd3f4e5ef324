// The markup a problem is written in, taken out so that its family's
// template reads its words and formulas alone, however they are dressed:
//
// - markdown: a quote's "> " and a list item's "- ", "* " or "• " at the
//   start of a line, and emphasis ("**bold**", "__bold__", "*it*", "_it_")
//   in pairs, never between two letters or digits ("7*8", "x_1" and "2**3"
//   stay as written);
// - LaTeX's math delimiters: "$...$", "$$...$$", "\(...\)" and "\[...\]".
//   A single '$' delimits math only in a pair with no '$' and no blank
//   line between them, whose second '$' has white space right before it
//   exactly where the first has white space right after it ("$x$", "$ x
//   $") and no digit after it; any other '$' is a dollar sign and stays
//   ("$150", "$5 and $6", "$ 5"), as "\$" always does;
// - LaTeX commands that only dress what they hold: \displaystyle, the
//   sizing of \left and \right ("\left(" is "(", "\right." is nothing) and
//   the text commands (\text{s} is s). (\dfrac stays: the checks read
//   fractions written \frac.)
//
// - layout: a first line that holds only a section's number ("3.1"), code
//   fences ("```" lines) and inline code's backquotes, a
//   forum's math delimiters "[tex]" and "[/tex]", HTML
//   line breaks ("<br>", a line break) and "&nbsp;" (a blank), the entities of
//   signs ("&lt;" is "<", "&le;" is "≤"), dotted
//   answer lines ("........", five points or more: a blank), and the marks
//   in a margin ("[5]", "(3)") that end a line after a sentence's end, an
//   answer's blank "[ANS]" or a dotted line or a line of underscores (never "f(3)" or "= (3)", which
//   stay); HTML tags that dress text ("<p>", "<b>", "</strong>": a
//   paragraph's a line break), an HTML table's tags (a row is a line, its
//   cells stand apart by " | ": "<tr><td>1</td><td>5</td></tr>" is
//   "1 | 5", as a table is written in plain text) and pictographs (emoji,
//   dingbats);
// - LaTeX's layout: \noindent, \hfill, \medskip and the like,
//   \vspace{..}, \label{..}, the \begin and \end of lists and problem
//   environments (enumerate, itemize, problem, questions, ...), \item (its
//   label "[(a)]" stays as "(a)"), and headings that keep their words
//   (\section*{Problem 2} is "Problem 2").
//
// What is taken out leaves a blank where two letters or digits would
// otherwise meet. Everything else (white space, line breaks, every other
// command) stays as written. Takes time linear in the text, whatever it
// holds: no step looks again at what an earlier one looked at. Pure; safe
// on any thread.
#pragma once

#include <string>
#include <string_view>

namespace pellrun::orchestrator {

std::string without_markup(std::string_view text);

}  // namespace pellrun::orchestrator
