// The grammars of the problem templates (problem_template.h), each a text
// file of its own in grammars/, compiled into the library at build time.
#pragma once

#include <string_view>

namespace pellrun::orchestrator {

// The text of grammars/<stem>.grammar, or empty where there is none. The
// text lives as long as the program.
std::string_view grammar_text(std::string_view stem) noexcept;

}  // namespace pellrun::orchestrator
