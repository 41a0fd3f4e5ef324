#include "orchestrator/verification/problem_template.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/text.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {

// ---------------------------------------------------------------- grammar tree

namespace {

constexpr std::string_view kTypesetApostrophe = "\u2019";

// The classes of bytes that say where a branch of a grammar may start: each
// lower-case letter, the digits, white space, each ASCII sign, the bytes of
// other characters, and the end of the text. A branch that may start on none
// of the byte's class is not tried.
struct StartClasses {
  static constexpr unsigned kEnd = 63;
  std::array<std::uint8_t, 256> of{};
  constexpr StartClasses() {
    unsigned next = 26;
    const unsigned digits = next++;
    const unsigned white = next++;
    const unsigned wide = next++;
    const unsigned other = next++;
    for (unsigned c = 0; c < 256; ++c) {
      if (c >= 'a' && c <= 'z') {
        of[c] = static_cast<std::uint8_t>(c - 'a');
      } else if (c >= 'A' && c <= 'Z') {
        of[c] = static_cast<std::uint8_t>(c - 'A');
      } else if (c >= '0' && c <= '9') {
        of[c] = static_cast<std::uint8_t>(digits);
      } else if (c == ' ' || (c >= '\t' && c <= '\r')) {
        of[c] = static_cast<std::uint8_t>(white);
      } else if (c >= 0x80) {
        of[c] = static_cast<std::uint8_t>(wide);
      } else if (c > ' ' && c < 0x7f && next < kEnd) {
        of[c] = static_cast<std::uint8_t>(next++);  // a sign
      } else {
        of[c] = static_cast<std::uint8_t>(other);
      }
    }
  }
  std::uint64_t bit_at(std::string_view lowered, std::size_t at) const noexcept {
    return std::uint64_t{1} << (at < lowered.size() ? of[static_cast<unsigned char>(lowered[at])] : kEnd);
  }
};
constexpr StartClasses kStartClasses;

struct Node {
  enum class Kind : std::uint8_t { Sequence, Choice, Literal, Space, Place, Mark, Span, Rule, Optional, Any, Some };
  Kind kind = Kind::Sequence;
  std::string text;        // Literal: the lowered characters
  PlaceKind place = PlaceKind::Number;
  std::string_view name;   // Place, Mark, Span, Rule: the name, a view of the grammar
  std::vector<Node> children;
};

Node node_of(Node::Kind kind) {
  Node node;
  node.kind = kind;
  return node;
}

bool is_name_char(char c) noexcept { return is_ascii_letter(c) || is_ascii_digit(c) || c == '_'; }

// Reads one rule's body into a tree. Errors name the rule.
class BodyParser {
 public:
  BodyParser(std::string_view rule, std::string_view body) : rule_(rule), body_(body) {}

  std::expected<Node, std::string> parse() {
    Node node = choice();
    if (!error_.empty()) return std::unexpected(error_);
    if (i_ < body_.size()) return std::unexpected(fail(fmt::format("unexpected '{}'", body_[i_])));
    return node;
  }

 private:
  std::string fail(std::string what) {
    if (error_.empty()) error_ = fmt::format("rule {}: {}", rule_, what);
    return error_;
  }

  // A comment on a line of its own inside a rule ("  # how one came to
  // ask"): '#' first on the line, and a blank or the line's end after it.
  void skip_comment_line() noexcept {
    std::size_t j = i_;
    while (j < body_.size() && (body_[j] == ' ' || body_[j] == '\t')) ++j;
    if (j >= body_.size() || body_[j] != '#' || (j + 1 < body_.size() && body_[j + 1] != ' ' && body_[j + 1] != '\n')) {
      return;
    }
    i_ = std::min(body_.find('\n', j), body_.size());
  }

  Node choice() {
    Node node = node_of(Node::Kind::Choice);
    node.children.push_back(sequence());
    while (i_ < body_.size() && body_[i_] == '|') {
      ++i_;
      node.children.push_back(sequence());
    }
    if (node.children.size() == 1) return std::move(node.children.front());
    return node;
  }

  // Items up to '|', '}' or the end.
  Node sequence() {
    Node node = node_of(Node::Kind::Sequence);
    auto literal = [&](char c) {
      if (node.children.empty() || node.children.back().kind != Node::Kind::Literal) {
        node.children.push_back(node_of(Node::Kind::Literal));
      }
      node.children.back().text.push_back(ascii_lower_char(c));
    };
    auto space = [&] {
      if (node.children.empty() || node.children.back().kind != Node::Kind::Space) {
        node.children.push_back(node_of(Node::Kind::Space));
      }
    };
    while (i_ < body_.size() && error_.empty()) {
      const char c = body_[i_];
      if (c == '|' || c == '}') break;
      if (c == ' ' || c == '\t' || c == '\n') {
        ++i_;
        space();
        if (c == '\n') skip_comment_line();
      } else if (c == '{') {
        ++i_;
        std::string_view span;  // "{=name ...}" captures the group's text
        if (i_ < body_.size() && body_[i_] == '=') {
          std::size_t end = i_ + 1;
          while (end < body_.size() && is_name_char(body_[end])) ++end;
          span = body_.substr(i_ + 1, end - i_ - 1);
          if (span.empty()) {
            fail("'{=' without a name");
            break;
          }
          i_ = end;
        }
        Node group = choice();
        if (!span.empty()) {
          Node captured = node_of(Node::Kind::Span);
          captured.name = span;
          captured.children.push_back(std::move(group));
          group = std::move(captured);
        }
        if (i_ >= body_.size() || body_[i_] != '}') {
          fail("a group is not closed");
          break;
        }
        ++i_;
        Node::Kind repeat = Node::Kind::Sequence;
        if (i_ < body_.size() && (body_[i_] == '?' || body_[i_] == '*' || body_[i_] == '+')) {
          repeat = body_[i_] == '?' ? Node::Kind::Optional : body_[i_] == '*' ? Node::Kind::Any : Node::Kind::Some;
          ++i_;
        }
        if (repeat == Node::Kind::Sequence) {
          node.children.push_back(std::move(group));
        } else {
          Node wrapped = node_of(repeat);
          wrapped.children.push_back(std::move(group));
          node.children.push_back(std::move(wrapped));
        }
      } else if (c == '<') {
        const std::size_t close = body_.find('>', i_);
        const std::size_t colon = body_.find(':', i_);
        if (close == std::string_view::npos || colon > close) {
          fail("a place is not <name:kind>");
          break;
        }
        const std::string_view name = body_.substr(i_ + 1, colon - i_ - 1);
        const std::string_view kind = body_.substr(colon + 1, close - colon - 1);
        const std::optional<PlaceKind> place = place_kind_named(kind);
        if (!place || name.empty() || !std::ranges::all_of(name, is_name_char)) {
          fail(fmt::format("bad place <{}:{}>", name, kind));
          break;
        }
        Node slot = node_of(Node::Kind::Place);
        slot.place = *place;
        slot.name = name;
        node.children.push_back(std::move(slot));
        i_ = close + 1;
      } else if (c == '@' || c == '!') {
        std::size_t end = i_ + 1;
        while (end < body_.size() && is_name_char(body_[end])) ++end;
        const std::string_view name = body_.substr(i_ + 1, end - i_ - 1);
        if (name.empty()) {
          fail(fmt::format("'{}' without a name", c));
          break;
        }
        Node reference = node_of(c == '@' ? Node::Kind::Rule : Node::Kind::Mark);
        reference.name = name;
        node.children.push_back(std::move(reference));
        i_ = end;
      } else if (c == '`') {
        const std::size_t close = body_.find('`', i_ + 1);
        if (close == std::string_view::npos) {
          fail("a quote is not closed");
          break;
        }
        for (char q : body_.substr(i_ + 1, close - i_ - 1)) {
          if (q == ' ') {
            space();
          } else {
            literal(q);
          }
        }
        i_ = close + 1;
      } else if (c == '>' || c == '?' || c == '*' || c == '+') {
        // A repeat sign that follows no group, and '>', are themselves.
        literal(c);
        ++i_;
      } else {
        literal(c);
        ++i_;
      }
    }
    if (node.children.size() == 1) return std::move(node.children.front());
    return node;
  }

  std::string_view rule_;
  std::string_view body_;
  std::size_t i_ = 0;
  std::string error_;
};

}  // namespace

// ---------------------------------------------------------------- program

// The grammar compiled to instructions for a backtracking matcher. Each rule
// is compiled once and called where it is used; a call returns to the
// instruction after it.
struct ProblemTemplate::Program {
  enum class Op : std::uint8_t {
    Literal, Space, Break, SameLine, AfterStop, White, WordNext, Unglued, Place, Mark, Open, Close, Split, Choose, Jump, Call, Return, End
  };
  struct Instruction {
    Op op = Op::End;
    std::uint32_t a = 0;  // Literal: its start in literals; Place/Mark/Open/Close: index into slots;
                          // Split/Jump: target; Choose: its first alternative; Call: the rule's first
                          // instruction
    std::uint32_t b = 0;  // Literal: its length; Split: the second target; Choose: its alternatives; Call:
                          // where the call may start (low half)
    std::uint32_t c = 0;  // Split/Choose: its number among the branchings; Call: where it may start (high half)
  };
  struct Slot {
    std::string_view name;
    PlaceKind kind = PlaceKind::Number;
  };
  // Where a branch may start: a set of classes of the byte at the text's
  // offset (StartClasses), one bit each; all of them where the branch may
  // return from its rule before it reads a byte.
  using Starts = std::uint64_t;
  // One of a choice's alternatives: its first instruction and where it may
  // start.
  struct Alternative {
    std::uint32_t pc = 0;
    Starts starts = 0;
  };

  std::vector<Instruction> code;
  std::string literals;  // the literals' lowered characters, one after another
  std::vector<Slot> slots;
  std::vector<std::string> stopwords;  // the grammar's own, sorted, lower case
  std::vector<std::string> written_words;  // the letters' runs of every literal, sorted, once each
  std::shared_ptr<const std::vector<std::string>> shared_stopwords;  // the shared rules', sorted
  std::vector<Alternative> alternatives;  // the choices', each choice's together in order
  std::vector<std::array<Starts, 2>> split_starts;  // by branching number: where a split's branches may start
  std::vector<bool> split_loops;  // by branching number: whether a repeat comes back to a split
  std::uint32_t splits = 0;  // the branchings: splits and choices
  std::size_t inlined_size = 0;  // the instructions, each rule counted at every call
};

ProblemTemplate::ProblemTemplate(std::unique_ptr<Program> program) noexcept : program_(std::move(program)) {}
ProblemTemplate::ProblemTemplate(ProblemTemplate&&) noexcept = default;
ProblemTemplate& ProblemTemplate::operator=(ProblemTemplate&&) noexcept = default;
ProblemTemplate::~ProblemTemplate() = default;

std::size_t ProblemTemplate::size() const noexcept { return program_->inlined_size; }

// ---------------------------------------------------------------- compiler

// Rules read from grammar texts, by name, in the order they are written.
struct RuleBook {
  std::map<std::string_view, Node> rules;
  std::vector<std::string_view> order;
};

// The rules every template of a set shares, read once: their trees, and
// the words of their `stopwords` list, sorted.
struct TemplateRules::Book {
  RuleBook book;
  std::shared_ptr<const std::vector<std::string>> stopwords;
};

class TemplateCompiler {
 public:
  explicit TemplateCompiler(const TemplateRules::Book* shared = nullptr) : shared_(shared) {}
  friend class TemplateRules;

  std::expected<ProblemTemplate, std::string> compile(std::string_view grammar) {
    if (auto read = read_rules(own_, grammar); !read) return std::unexpected(read.error());
    if (own_.order.empty()) return std::unexpected(std::string("the grammar has no rule"));
    for (const std::string_view name : own_.order) {
      if (shared_ != nullptr && shared_->book.rules.contains(name)) {
        return std::unexpected(fmt::format("rule {} is written twice", name));
      }
    }
    for (std::string_view list : {kStopwords, kObjectWords}) {
      if (!own_.rules.contains(list)) continue;
      if (auto read = read_stopwords(list, out_.stopwords); !read) return std::unexpected(read.error());
    }
    std::ranges::sort(out_.stopwords);
    if (shared_ != nullptr) out_.shared_stopwords = shared_->stopwords;
    // The shared rules may frame every grammar: their `problem` rule is
    // then the whole problem, and `@main` in it the grammar's first rule.
    main_ = own_.order.front();
    const std::string_view top = find_rule(kFrameRule) != nullptr ? kFrameRule : main_;
    if (!visit(top)) return std::unexpected(error_);
    // Every rule must be reachable: one that is not is a misspelt name.
    for (const std::string_view name : own_.order) {
      if (!used_.contains(name)) return std::unexpected(fmt::format("rule {} is never used", name));
    }
    // The whole problem is a call of its rule, then the end of the text;
    // then each rule once, callees before their callers.
    calls_.push_back({push(Op::Call), top});
    push(Op::End);
    std::map<std::string_view, std::pair<std::uint32_t, std::uint32_t>> ranges;
    for (const std::string_view rule : reachable_) {
      const std::uint32_t start = here();
      if (!emit(*find_rule(rule))) return std::unexpected(error_);
      push(Op::Return);
      ranges.emplace(rule, std::pair{start, here()});
    }
    for (const auto& [at, rule] : calls_) out_.code[at].a = ranges.at(rule).first;
    for (Program::Instruction& ins : out_.code) {
      if (ins.op == Program::Op::Split || ins.op == Program::Op::Choose) ins.c = out_.splits++;
    }
    // A repeat's split is where a jump or a split goes back to.
    out_.split_loops.assign(out_.splits, false);
    for (std::uint32_t pc = 0; pc < out_.code.size(); ++pc) {
      const Program::Instruction& ins = out_.code[pc];
      if (ins.op == Program::Op::Jump && ins.a <= pc && out_.code[ins.a].op == Program::Op::Split) {
        out_.split_loops[out_.code[ins.a].c] = true;
      }
      if (ins.op == Program::Op::Split && (ins.a <= pc || ins.b <= pc)) out_.split_loops[ins.c] = true;
    }
    // What a match may run at each offset: every rule counted where it is
    // called, as if written out there.
    std::map<std::string_view, std::size_t> inlined;
    for (const std::string_view rule : reachable_) {
      const auto [start, end] = ranges.at(rule);
      std::size_t size = end - start;
      for (const auto& [at, callee] : calls_) {
        if (at < start || at >= end) continue;
        const std::size_t callee_size = inlined.at(callee) - 1;
        size = callee_size > SIZE_MAX - size ? SIZE_MAX : size + callee_size;
      }
      inlined.emplace(rule, size);
    }
    out_.inlined_size = std::min(inlined.at(top), SIZE_MAX - 1) + 1;
    find_starts();
    collect_written_words(ranges);
    return ProblemTemplate(std::make_unique<Program>(std::move(out_)));
  }

 private:
  using Op = ProblemTemplate::Program::Op;

  // The words the shapes write as their own: each run of letters in a
  // literal of the shared rules it reaches (of every rule where there are
  // none), never the words of a family's own statement.
  void collect_written_words(const std::map<std::string_view, std::pair<std::uint32_t, std::uint32_t>>& ranges) {
    for (const auto& [rule, range] : ranges) {
      if (shared_ != nullptr && !shared_->book.rules.contains(rule)) continue;
      for (std::uint32_t pc = range.first; pc < range.second; ++pc) {
        const Program::Instruction& ins = out_.code[pc];
        if (ins.op == Op::Literal) add_written_words(std::string_view(out_.literals).substr(ins.a, ins.b));
      }
    }
    std::ranges::sort(out_.written_words);
    const auto repeats = std::ranges::unique(out_.written_words);
    out_.written_words.erase(repeats.begin(), repeats.end());
  }
  void add_written_words(std::string_view literal) {
    core::any_letter_run(literal, [&](std::string_view word, std::size_t) {
      out_.written_words.emplace_back(word);
      return false;
    });
  }

  using Program = ProblemTemplate::Program;

  // A rule starts at a line with `name:` at its start and runs over the
  // indented lines below it; its body is a view of the grammar itself, line
  // breaks and indentation included (they read as blanks). A comment line
  // starts at the start of its line, and so ends the rule before it.
  // Reads the shared rules of `texts` into a book; its stop word list's
  // words too.
  std::expected<TemplateRules::Book, std::string> read_shared(std::span<const std::string_view> texts) {
    for (std::string_view text : texts) {
      if (auto read = read_rules(own_, text); !read) return std::unexpected(read.error());
    }
    std::vector<std::string> words;
    if (own_.rules.contains(kStopwords)) {
      if (auto read = read_stopwords(kStopwords, words); !read) return std::unexpected(read.error());
    }
    std::ranges::sort(words);
    return TemplateRules::Book{std::move(own_), std::make_shared<const std::vector<std::string>>(std::move(words))};
  }

 private:
  // The rule named `name`: the grammar's own, else a shared one; null for
  // none.
  const Node* find_rule(std::string_view name) const {
    if (const auto it = own_.rules.find(name); it != own_.rules.end()) return &it->second;
    if (shared_ == nullptr) return nullptr;
    const auto it = shared_->book.rules.find(name);
    return it == shared_->book.rules.end() ? nullptr : &it->second;
  }

  static std::expected<void, std::string> read_rules(RuleBook& into, std::string_view grammar) {
    std::string_view name;
    std::size_t body_start = 0;
    std::size_t body_end = 0;
    auto finish = [&]() -> std::expected<void, std::string> {
      if (name.empty()) return {};
      const std::string_view body = grammar.substr(body_start, body_end - body_start);
      std::expected<Node, std::string> node = BodyParser(name, body).parse();
      if (!node) return std::unexpected(node.error());
      if (!into.rules.emplace(name, std::move(*node)).second) {
        return std::unexpected(fmt::format("rule {} is written twice", name));
      }
      into.order.push_back(name);
      name = {};
      return {};
    };
    std::size_t line_start = 0;
    while (line_start < grammar.size()) {
      std::size_t line_end = grammar.find('\n', line_start);
      if (line_end == std::string_view::npos) line_end = grammar.size();
      const std::string_view line = grammar.substr(line_start, line_end - line_start);
      const std::size_t at = line_start;
      line_start = line_end + 1;
      const std::string_view trimmed = core::trim_white_space(line);
      if (trimmed.empty()) continue;
      if (line.front() == ' ' || line.front() == '\t') {
        if (name.empty()) return std::unexpected(fmt::format("an indented line outside a rule: {}", trimmed));
        body_end = line_end;
        continue;
      }
      if (auto done = finish(); !done) return done;
      if (trimmed.front() == '#') continue;
      const std::size_t colon = line.find(':');
      if (colon == std::string_view::npos || colon == 0 ||
          !std::ranges::all_of(line.substr(0, colon), is_name_char)) {
        return std::unexpected(fmt::format("a rule does not start with `name:`: {}", line));
      }
      name = line.substr(0, colon);
      body_start = at + colon + 1;
      body_end = line_end;
    }
    return finish();
  }

  // The words of a stop word rule: alternatives of one literal word each.
  std::expected<void, std::string> read_stopwords(std::string_view rule, std::vector<std::string>& words) {
    const Node* found = find_rule(rule);
    if (found == nullptr) return {};
    used_.insert(rule);
    const Node& node = *found;
    const auto word_of = [](const Node& n) -> std::optional<std::string> {
      if (n.kind != Node::Kind::Literal || !std::ranges::all_of(n.text, is_ascii_letter_or_joint)) return std::nullopt;
      return n.text;
    };
    // A list of one word is that word alone.
    const std::span<const Node> alternatives =
        node.kind == Node::Kind::Choice ? std::span<const Node>(node.children) : std::span<const Node>(&node, 1);
    for (const Node& child : alternatives) {
      // An alternative may carry the spacing of its line's indentation.
      const Node* literal = &child;
      if (child.kind == Node::Kind::Sequence) {
        const Node* only = nullptr;
        for (const Node& part : child.children) {
          if (part.kind == Node::Kind::Space) continue;
          if (only != nullptr) return std::unexpected(fmt::format("rule {}: not a list of words", rule));
          only = &part;
        }
        literal = only;
      }
      // A list may take in another list of words ("@notation_words").
      if (literal != nullptr && literal->kind == Node::Kind::Rule && literal->name != rule) {
        if (find_rule(literal->name) == nullptr) return std::unexpected(fmt::format("no rule {}", literal->name));
        if (auto read = read_stopwords(literal->name, words); !read) return read;
        continue;
      }
      std::optional<std::string> word = literal ? word_of(*literal) : std::nullopt;
      if (!word) return std::unexpected(fmt::format("rule {}: not a list of words", rule));
      words.push_back(*word);
    }
    return {};
  }

  std::uint32_t here() const noexcept { return static_cast<std::uint32_t>(out_.code.size()); }
  std::uint32_t push(Op op, std::uint32_t a = 0, std::uint32_t b = 0) {
    out_.code.push_back({op, a, b, 0});
    return here() - 1;
  }

  // Checks the rules `rule` uses, depth first: each is written and none
  // refers to itself; lists them, callees first, in `reachable_`.
  bool visit(std::string_view rule) {
    if (rule == kLineBreakRule || rule == kSameLineRule || rule == kAfterStopRule || rule == kWhiteRule ||
        rule == kWordNextRule || rule == kUngluedRule) {
      return true;
    }
    if (rule == kMainRule) rule = main_;
    const Node* node = find_rule(rule);
    if (node == nullptr) return fail(fmt::format("no rule {}", rule));
    if (active_.contains(rule)) return fail(fmt::format("rule {} refers to itself", rule));
    if (!visited_.insert(rule).second) return true;
    used_.insert(rule);
    active_.insert(rule);
    const bool ok = visit(*node);
    active_.erase(rule);
    reachable_.push_back(rule);
    return ok;
  }

  bool visit(const Node& node) {
    if (node.kind == Node::Kind::Rule) return visit(std::string_view(node.name));
    return std::ranges::all_of(node.children, [&](const Node& child) { return visit(child); });
  }

  bool emit(const Node& node) {
    switch (node.kind) {
      case Node::Kind::Sequence:
        for (const Node& child : node.children) {
          if (!emit(child)) return false;
        }
        return true;
      case Node::Kind::Literal:
        push(Op::Literal, static_cast<std::uint32_t>(out_.literals.size()), static_cast<std::uint32_t>(node.text.size()));
        out_.literals += node.text;
        return true;
      case Node::Kind::Space:
        push(Op::Space);
        return true;
      case Node::Kind::Place:
      case Node::Kind::Mark:
        out_.slots.push_back({node.name, node.place});
        push(node.kind == Node::Kind::Place ? Op::Place : Op::Mark,
             static_cast<std::uint32_t>(out_.slots.size() - 1));
        return true;
      case Node::Kind::Span: {
        out_.slots.push_back({node.name, PlaceKind::Number});
        const auto slot = static_cast<std::uint32_t>(out_.slots.size() - 1);
        push(Op::Open, slot);
        if (!emit(node.children.front())) return false;
        push(Op::Close, slot);
        return true;
      }
      case Node::Kind::Rule:
        if (node.name == kLineBreakRule) {
          push(Op::Break);
          return true;
        }
        if (node.name == kSameLineRule) {
          push(Op::SameLine);
          return true;
        }
        if (node.name == kAfterStopRule) {
          push(Op::AfterStop);
          return true;
        }
        if (node.name == kWhiteRule) {
          push(Op::White);
          return true;
        }
        if (node.name == kWordNextRule) {
          push(Op::WordNext);
          return true;
        }
        if (node.name == kUngluedRule) {
          push(Op::Unglued);
          return true;
        }
        calls_.push_back({push(Op::Call), node.name == kMainRule ? main_ : node.name});
        return true;
      case Node::Kind::Choice: {
        // choose (a, b, ...); a: first; jump end; b: second; jump end; ...
        const auto first = static_cast<std::uint32_t>(out_.alternatives.size());
        out_.alternatives.resize(first + node.children.size());
        push(Op::Choose, first, static_cast<std::uint32_t>(node.children.size()));
        std::vector<std::uint32_t> jumps;
        for (std::size_t k = 0; k < node.children.size(); ++k) {
          out_.alternatives[first + k].pc = here();
          if (!emit(node.children[k])) return false;
          jumps.push_back(push(Op::Jump));
        }
        for (std::uint32_t j : jumps) out_.code[j].a = here();
        return true;
      }
      case Node::Kind::Optional: {
        const std::uint32_t split = push(Op::Split, here() + 1);
        if (!emit(node.children.front())) return false;
        out_.code[split].b = here();
        return true;
      }
      case Node::Kind::Any: {
        const std::uint32_t split = push(Op::Split, here() + 1);
        if (!emit(node.children.front())) return false;
        push(Op::Jump, split);
        out_.code[split].b = here();
        return true;
      }
      case Node::Kind::Some: {
        const std::uint32_t start = here();
        if (!emit(node.children.front())) return false;
        push(Op::Split, start, here() + 1);
        return true;
      }
    }
    return fail("unknown node");
  }

  // Where each split's branches and each call may start (Program::Starts):
  // the least sets that hold at every instruction, found by going over the
  // code until none grows. A place may start on anything; a rule's return
  // leaves the start to its caller's continuation.
  void find_starts() {
    struct Start {
      std::uint64_t classes = 0;
      bool may_return = false;
      bool operator==(const Start&) const = default;
      void unite(const Start& other) {
        classes |= other.classes;
        may_return = may_return || other.may_return;
      }
      Program::Starts starts() const { return may_return ? ~Program::Starts{0} : classes; }
    };
    const auto class_bit = [](unsigned char byte) { return std::uint64_t{1} << kStartClasses.of[byte]; };
    const std::uint64_t spacing = class_bit(' ') | class_bit('~') | class_bit('\\') | class_bit(0x80);
    const std::vector<Program::Instruction>& code = out_.code;
    std::vector<Start> starts(code.size() + 1);
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t pc = code.size(); pc-- > 0;) {
        const Program::Instruction& ins = code[pc];
        Start s;
        switch (ins.op) {
          case Op::Literal: {
            const char front = out_.literals[ins.a];
            s.classes = class_bit(static_cast<unsigned char>(front));
            if (front == '\'') s.classes |= class_bit(static_cast<unsigned char>(kTypesetApostrophe.front()));
            break;
          }
          case Op::Space:
            s = starts[pc + 1];
            s.classes |= spacing;
            break;
          case Op::Place:
            s.classes = ~std::uint64_t{0};
            s.may_return = starts[pc + 1].may_return;
            break;
          case Op::White:
            s.classes = class_bit(' ');
            s.may_return = false;
            break;
          case Op::WordNext:
          case Op::Unglued:
          case Op::Break:
          case Op::SameLine:
          case Op::AfterStop:
          case Op::Mark:
          case Op::Open:
          case Op::Close:
            s = starts[pc + 1];
            break;
          case Op::Split:
            s = starts[ins.a];
            s.unite(starts[ins.b]);
            break;
          case Op::Choose:
            for (std::uint32_t k = 0; k < ins.b; ++k) s.unite(starts[out_.alternatives[ins.a + k].pc]);
            break;
          case Op::Jump:
            s = starts[ins.a];
            break;
          case Op::Call:
            s = starts[ins.a];
            if (s.may_return) {
              s.may_return = false;
              s.unite(starts[pc + 1]);
            }
            break;
          case Op::Return:
            s.may_return = true;
            break;
          case Op::End:
            s.classes = spacing | (std::uint64_t{1} << StartClasses::kEnd);
            break;
        }
        if (s != starts[pc]) {
          starts[pc] = s;
          grew = true;
        }
      }
    }
    out_.split_starts.resize(out_.splits);
    for (std::size_t pc = 0; pc < code.size(); ++pc) {
      Program::Instruction& ins = out_.code[pc];
      if (ins.op == Op::Split) out_.split_starts[ins.c] = {starts[ins.a].starts(), starts[ins.b].starts()};
      if (ins.op == Op::Choose) {
        for (std::uint32_t k = 0; k < ins.b; ++k) {
          Program::Alternative& alternative = out_.alternatives[ins.a + k];
          alternative.starts = starts[alternative.pc].starts();
        }
      }
      if (ins.op == Op::Call) {
        const Program::Starts call = starts[pc].starts();
        ins.b = static_cast<std::uint32_t>(call);
        ins.c = static_cast<std::uint32_t>(call >> 32);
      }
    }
  }

  bool fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return false;
  }

  static constexpr std::string_view kFrameRule = "problem";
  static constexpr std::string_view kStopwords = "stopwords";
  static constexpr std::string_view kObjectWords = "object_words";

  static bool is_ascii_letter_or_joint(char c) noexcept { return is_ascii_letter(c) || c == '-' || c == '\''; }
  static constexpr std::string_view kMainRule = "main";
  static constexpr std::string_view kLineBreakRule = "line_break";
  static constexpr std::string_view kSameLineRule = "same_line";
  static constexpr std::string_view kAfterStopRule = "after_stop";
  static constexpr std::string_view kWhiteRule = "white";
  static constexpr std::string_view kWordNextRule = "word_next";
  static constexpr std::string_view kUngluedRule = "unglued";

  const TemplateRules::Book* shared_;
  RuleBook own_;
  ProblemTemplate::Program out_;
  std::string_view main_;
  std::unordered_set<std::string_view> active_;
  std::unordered_set<std::string_view> used_;
  std::unordered_set<std::string_view> visited_;
  std::vector<std::string_view> reachable_;  // callees before their callers
  std::vector<std::pair<std::uint32_t, std::string_view>> calls_;  // each call and its rule
  std::string error_;
};

std::expected<TemplateRules, std::string> TemplateRules::read(std::span<const std::string_view> texts) {
  std::expected<Book, std::string> book = TemplateCompiler().read_shared(texts);
  if (!book) return std::unexpected(std::move(book.error()));
  return TemplateRules(std::make_shared<const Book>(std::move(*book)));
}

TemplateRules::TemplateRules(std::shared_ptr<const Book> book) noexcept : book_(std::move(book)) {}

std::expected<ProblemTemplate, std::string> ProblemTemplate::compile(std::string_view grammar,
                                                                    const TemplateRules& shared) {
  return TemplateCompiler(shared.book_.get()).compile(grammar);
}

std::expected<ProblemTemplate, std::string> ProblemTemplate::compile(std::string_view grammar,
                                                                    std::span<const std::string_view> shared) {
  std::expected<TemplateRules, std::string> rules = TemplateRules::read(shared);
  if (!rules) return std::unexpected(std::move(rules.error()));
  return compile(grammar, *rules);
}

std::expected<ProblemTemplate, std::string> ProblemTemplate::compile(std::string_view grammar,
                                                                    std::string_view shared) {
  return compile(grammar, std::span<const std::string_view>(&shared, shared.empty() ? 0 : 1));
}

// ---------------------------------------------------------------- matcher

namespace {

// The end of a group's capture while the group is open.
constexpr std::size_t kOpen = static_cast<std::size_t>(-1);


// The length of the text at `at` that the lowered literal stands for, or 0
// when it does not (a literal is never empty).
std::size_t literal_length(std::string_view lowered, std::size_t at, std::string_view literal) noexcept {
  std::size_t i = at;
  for (char c : literal) {
    if (i < lowered.size() && lowered[i] == c) {
      ++i;
    } else if (c == '\'' && lowered.substr(i).starts_with(kTypesetApostrophe)) {
      i += kTypesetApostrophe.size();
    } else {
      return 0;
    }
  }
  return i - at;
}

std::size_t skip_spacing_units(std::string_view text, std::size_t i) noexcept {
  while (i < text.size()) {
    // Most bytes start no spacing: only white space, '~', '\\' and non-ASCII
    // bytes may.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80 && c != ' ' && c != '~' && c != '\\' && (c < '\t' || c > '\r')) break;
    const std::size_t n = spacing_unit_at(text, i);
    if (n == 0) break;
    i += n;
  }
  return i;
}

// Whether `words` stand in `phrase` as whole words, ASCII letters compared in
// lower case; a possessive's "'s" aside ("the lamp's" names "a lamp"), and a
// plural's "s" or "es" at their end ("a lesson" names "piano lessons").
bool has_words(std::string_view phrase, std::string_view words) noexcept {
  for (std::string_view possessive : {"'s", "\u2019s"}) {
    if (words.size() > possessive.size() && words.ends_with(possessive)) words.remove_suffix(possessive.size());
  }
  const auto lower_equal = [](char a, char b) { return ascii_lower_char(a) == ascii_lower_char(b); };
  for (std::size_t at = 0; at + words.size() <= phrase.size(); ++at) {
    if (!std::equal(words.begin(), words.end(), phrase.begin() + static_cast<std::ptrdiff_t>(at), lower_equal)) continue;
    if (at > 0 && is_ascii_letter(phrase[at - 1])) continue;
    std::size_t end = at + words.size();
    if (end < phrase.size() && is_ascii_letter(phrase[end])) {
      // A plural's ending, and no more letters after it.
      std::size_t plural = end;
      while (plural < phrase.size() && is_ascii_letter(phrase[plural])) ++plural;
      const std::string_view ending = phrase.substr(end, plural - end);
      if (ending != "s" && ending != "es") continue;
    }
    return true;
  }
  // The words may be the plural of the phrase's own.
  for (std::string_view plural : {"es", "s"}) {
    if (words.size() > plural.size() && words.ends_with(plural) && has_words(phrase, words.substr(0, words.size() - plural.size()))) {
      return true;
    }
  }
  return false;
}

// The head noun of a phrase: its last word before an "of" ("a tank of
// fuel": tank), or its last word ("a monthly bus pass": pass; "the store's":
// store).
std::string_view head_word(std::string_view phrase) noexcept {
  for (std::size_t at = 0; at + 4 <= phrase.size(); ++at) {
    if (phrase[at] == ' ' && ascii_lower_char(phrase[at + 1]) == 'o' && ascii_lower_char(phrase[at + 2]) == 'f' &&
        phrase[at + 3] == ' ') {
      phrase = phrase.substr(0, at);
      break;
    }
  }
  for (std::string_view possessive : {"'s", "\u2019s"}) {
    if (phrase.size() > possessive.size() && phrase.ends_with(possessive)) phrase.remove_suffix(possessive.size());
  }
  std::size_t end = phrase.size();
  while (end > 0 && !is_ascii_letter(phrase[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && (is_ascii_letter(phrase[start - 1]) || phrase[start - 1] == '-')) --start;
  return phrase.substr(start, end - start);
}

constexpr std::string_view kObjectGroup = "object";
constexpr std::string_view kRefGroup = "ref";

// Whether a group closing on `words` may stand: a phrase naming the
// problem's object (`object`) has the head noun of the one named first,
// and a reference back to it (`ref`) names words of a phrase named before
// it, ending in its head noun. A second object of one kind, or a part of
// the object, is not the one a formula reads.
// Whether two head nouns are one noun, the one perhaps the other's plural
// ("lesson", "lessons"; "box", "boxes").
bool same_noun(std::string_view a, std::string_view b) noexcept {
  if (a.size() > b.size()) std::swap(a, b);
  const auto lower_equal = [](char x, char y) { return ascii_lower_char(x) == ascii_lower_char(y); };
  if (!std::equal(a.begin(), a.end(), b.begin(), b.begin() + static_cast<std::ptrdiff_t>(a.size()), lower_equal)) {
    return false;
  }
  const std::string_view plural = b.substr(a.size());
  return plural.empty() || plural == "s" || plural == "es";
}

bool names_the_object(std::string_view group, std::string_view words, std::string_view text,
                      const std::vector<TemplateCapture>& captures) {
  if (group != kObjectGroup && group != kRefGroup) return true;
  bool named = false;
  for (const TemplateCapture& c : captures) {
    if (c.name != kObjectGroup || c.end == kOpen) continue;
    const std::string_view object = text.substr(c.start, c.end - c.start);
    if (group == kObjectGroup) return same_noun(head_word(object), head_word(words));
    named = true;
    // A reference names the object by its head noun ("the tank" for "a tank
    // of fuel"), never by another of its words ("the fuel").
    if (has_words(object, words) && same_noun(head_word(object), head_word(words))) return true;
  }
  return group == kObjectGroup && !named;
}

// Where a line breaks: at an offset whose run of white space holds a line
// break, or that has only white space before or after it (the text's start
// and end). Each run is looked at once, so a match pays for this in time
// linear in the text however often it asks.
class LineBreaks {
 public:
  explicit LineBreaks(std::string_view text) : text_(text) {}

  bool at(std::size_t offset) {
    if (known_.empty()) known_.assign(text_.size() + 1, kUnknown);
    if (known_[offset] != kUnknown) return known_[offset] == kYes;
    std::size_t start = offset;
    while (start > 0 && is_white(text_[start - 1])) --start;
    std::size_t end = offset;
    while (end < text_.size() && is_white(text_[end])) ++end;
    const bool breaks =
        start == 0 || end == text_.size() || text_.substr(start, end - start).find('\n') != std::string_view::npos;
    std::fill(known_.begin() + static_cast<std::ptrdiff_t>(start), known_.begin() + static_cast<std::ptrdiff_t>(end) + 1,
              breaks ? kYes : kNo);
    return breaks;
  }

 private:
  static constexpr std::int8_t kUnknown = -1;
  static constexpr std::int8_t kNo = 0;
  static constexpr std::int8_t kYes = 1;
  static bool is_white(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
  std::string_view text_;
  std::vector<std::int8_t> known_;  // by offset, filled a run at a time on first use

 public:
  std::size_t bytes() const noexcept { return known_.capacity(); }
};

// Whether what stands before the white space at `at` ends a sentence, a
// clause or a part set apart, or is a number, which no word after it names
// a part of: a stop, a question or exclamation mark, a colon, a semicolon or
// a comma, a closing bracket or quote, a digit, or a character beyond ASCII
// that is no letter (a typeset quote, an ellipsis, an emoji). The text's
// start counts as one; a word's last letter ("café") does not.
bool after_stop(std::string_view text, std::size_t at) noexcept {
  while (at > 0 && (text[at - 1] == ' ' || (text[at - 1] >= '\t' && text[at - 1] <= '\r'))) --at;
  if (at == 0) return true;
  const char c = text[at - 1];
  if (static_cast<unsigned char>(c) < 0x80) {
    return c == '.' || c == '?' || c == '!' || c == ':' || c == ';' || c == ',' || c == ')' || c == ']' ||
           c == '"' || is_ascii_digit(c);
  }
  // Latin, Greek and Cyrillic letters end a word, not a sentence.
  const char32_t code = code_point_before(text, at).value;
  const bool letter = (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) ||
                      (code >= 0x370 && code <= 0x4FF) || (code >= 0x1E00 && code <= 0x1EFF);
  return !letter;
}

// The functions a factor may start with ("5sin(x)").
constexpr std::string_view kFunctionNames[] = {"sin", "cos", "tan", "cot", "sec", "csc", "log", "ln", "exp", "sqrt"};

// Whether what starts at `at` is written on to a number or a closing bracket
// before it as a factor: with no blank between ("(5)x" and "5.x" read as
// 5x, "(2)(x" and "(3)sin(a)" as products), or after a number and blanks on
// its line, a letter ("Unit 6 x <= 7" may be 6x). A word is no factor
// ("(a)What is", "Q5 Find").
bool glued_to_a_number(std::string_view text, std::size_t at) noexcept {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at == 0 || at >= text.size()) return false;
  std::size_t back = at;
  while (back > 0 && (text[back - 1] == ' ' || text[back - 1] == '\t')) --back;
  if (back == 0) return false;
  const char before = text[back - 1];
  const char next = text[at];
  if (back == at) {
    // Written on: a number or a bracket and what follows read as one
    // expression ("3-6 x", "(5)x").
    const bool closes = is_ascii_digit(before) || before == ')' || before == ']' || before == '}' ||
                        (before == '.' && back >= 2 && is_ascii_digit(text[back - 2]));
    if (!closes) return false;
    if (std::string_view("+-*/^=<>").find(next) != std::string_view::npos || text.substr(at).starts_with("\u2212")) {
      return true;
    }
    if (is_ascii_digit(next) || next == '(' || next == '\\') return true;
  } else {
    // After a blank only a letter may be a factor: "Question 3 (2 marks)"
    // is a label and a mark, and so is a number after '#' ("#6   sin(a)");
    // a number alone in brackets may be one too ("... inequality. (2) x"),
    // but at a line's start, where it numbers an item ("(3) x + y = 5").
    std::size_t digits = back - 1;
    if (before == ')') {
      while (digits > 0 && is_ascii_digit(text[digits - 1])) --digits;
      if (digits == back - 1 || digits == 0 || text[digits - 1] != '(') return false;
      std::size_t line = digits - 1;
      while (line > 0 && (text[line - 1] == ' ' || text[line - 1] == '\t')) --line;
      if (line == 0 || text[line - 1] == '\n') return false;
      // before a number, a sign, a bracket, a command or a quote
      if (std::string_view("0123456789(\\-+$`\"*").find(next) != std::string_view::npos) return true;
    } else {
      if (!is_ascii_digit(before)) return false;
      while (digits > 0 && is_ascii_digit(text[digits - 1])) --digits;
      if (digits > 0 && text[digits - 1] == '#') return false;
    }
    // Two numbers apart by a blank may be read as one, or as a count of the
    // other ("Unit 6 10% solution").
    if (is_ascii_digit(next)) return true;
  }
  std::size_t end = at;
  while (end < text.size() && is_ascii_letter(text[end])) ++end;
  // A letter closed by a bracket or a stop is a part's label ("Question 3
  // a) Find"); a capital "A" or "I" before a word in small letters starts a
  // sentence ("Q11 A chemist has").
  if (end - at == 1) {
    if ((next == 'A' || next == 'I') && end + 2 < text.size() && text[end] == ' ' && text[end + 1] >= 'a' &&
        text[end + 1] <= 'z' && text[end + 2] >= 'a' && text[end + 2] <= 'z') {
      return false;
    }
    return end == text.size() || (text[end] != ')' && text[end] != '.');
  }
  const std::string lowered = core::ascii_lower(text.substr(at, end - at));
  return std::ranges::find(kFunctionNames, lowered) != std::end(kFunctionNames);
}

}  // namespace

bool word_is_next(std::string_view lowered, std::size_t at) noexcept {
  while (at < lowered.size() && (lowered[at] == ' ' || (lowered[at] >= '\t' && lowered[at] <= '\r'))) ++at;
  std::size_t end = at;
  while (end < lowered.size() && is_ascii_letter(lowered[end])) ++end;
  if (end - at < 2) return false;
  const std::string_view word = lowered.substr(at, end - at);
  return std::ranges::find(kFunctionNames, word) == std::end(kFunctionNames);
}

namespace {

// The rules a search is inside: each context is a call made from another
// context, numbered as the search first makes it (context 0 is none).
class Contexts {
 public:
  // The context of the call at `call` made in `from`.
  std::uint32_t enter(std::uint32_t from, std::uint32_t call) {
    const std::uint64_t key = (std::uint64_t{from} << 32) | call;
    if (2 * calls_.size() + 2 > ids_.size()) grow();
    std::size_t i = slot_of(key);
    for (; ids_[i] != 0; i = (i + 1) & (ids_.size() - 1)) {
      if (key_of(ids_[i]) == key) return ids_[i];
    }
    ids_[i] = static_cast<std::uint32_t>(calls_.size());
    calls_.push_back({from, call});
    return ids_[i];
  }
  // How many contexts the search has made.
  std::size_t size() const noexcept { return calls_.size(); }
  // The bytes its tables hold.
  std::size_t bytes() const noexcept {
    return calls_.capacity() * sizeof(Call) + ids_.capacity() * sizeof(std::uint32_t);
  }
  // The context a return from `context` goes back to, and the call's
  // instruction.
  std::pair<std::uint32_t, std::uint32_t> leave(std::uint32_t context) const noexcept {
    return {calls_[context].from, calls_[context].call};
  }

 private:
  struct Call {
    std::uint32_t from;
    std::uint32_t call;
  };
  std::uint64_t key_of(std::uint32_t id) const noexcept {
    return (std::uint64_t{calls_[id].from} << 32) | calls_[id].call;
  }
  std::size_t slot_of(std::uint64_t key) const noexcept {
    std::uint64_t h = key * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 31;
    return static_cast<std::size_t>(h) & (ids_.size() - 1);
  }
  void grow() {
    ids_.assign(std::max<std::size_t>(256, 2 * ids_.size()), 0);
    for (std::uint32_t id = 1; id < calls_.size(); ++id) {
      std::size_t i = slot_of(key_of(id));
      while (ids_[i] != 0) i = (i + 1) & (ids_.size() - 1);
      ids_[i] = id;
    }
  }
  std::vector<Call> calls_{{0, 0}};
  std::vector<std::uint32_t> ids_;  // open addressing over calls_, 0 for an empty slot
};

// The (context, split, offset) triples a search has entered: a split is
// tried once at an offset in each context, so a search runs each
// instruction, as if every rule were written out where it is called, at
// most a few times at each offset. An open-addressing set: only what was
// entered takes room.
class Visited {
 public:
  // What a triple's parts may reach: a text of at most kTextBound bytes,
  // fewer than 2^20 branchings and 2^24 contexts. A match checks the first
  // two before it starts and stops at the third (match).
  static constexpr std::size_t kTextBound = (std::size_t{1} << 20) - 1;
  static constexpr std::uint32_t kSplitBound = std::uint32_t{1} << 20;
  static constexpr std::uint32_t kContextBound = std::uint32_t{1} << 24;

  // The bytes its table holds.
  std::size_t bytes() const noexcept { return slots_.capacity() * sizeof(std::uint64_t); }

  // Whether the triple was entered before; enters it.
  bool enter(std::uint32_t context, std::uint32_t split, std::size_t at) {
    const std::uint64_t key = (std::uint64_t{context} << 40) | (std::uint64_t{split} << 20) | at;
    if (4 * (size_ + 1) > 3 * slots_.size()) grow();
    for (std::size_t i = slot_of(key);; i = (i + 1) & (slots_.size() - 1)) {
      std::uint64_t& slot = slots_[i];
      if (slot == kEmpty) {
        slot = key;
        ++size_;
        return false;
      }
      if (slot == key) return true;
    }
  }

 private:
  // One key a triple, packed in 64 bits: the table's working set is 8 bytes
  // a slot, about 11 an entry at its fullest.
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};  // no triple packs to it: a context uses 24 bits
  std::size_t slot_of(std::uint64_t key) const noexcept {
    std::uint64_t h = key * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
  }
  void grow() {
    std::vector<std::uint64_t> old(std::max<std::size_t>(1024, 2 * slots_.size()), kEmpty);
    old.swap(slots_);
    size_ = 0;
    for (const std::uint64_t key : old) {
      if (key == kEmpty) continue;
      std::size_t i = slot_of(key);
      while (slots_[i] != kEmpty) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = key;
      ++size_;
    }
  }
  std::vector<std::uint64_t> slots_;
  std::size_t size_ = 0;
};

}  // namespace

std::optional<TemplateMatch> ProblemTemplate::match(std::string_view text, std::string_view lowered,
                                                    MatchSteps* cost) const {
  using Op = Program::Op;
  const Program& p = *program_;
  // Far past any problem text; a match keys what it has tried in 64 bits.
  if (text.size() > Visited::kTextBound || p.splits >= Visited::kSplitBound) return std::nullopt;
  struct Frame {
    std::uint32_t pc;
    std::size_t at;
    std::size_t captures;
    std::uint32_t context;
  };
  std::vector<Frame> stack;
  std::vector<TemplateCapture> captures;
  // The kind of each capture's place (none for marks and groups), beside it:
  // the values of numbers are read once the match is known.
  std::vector<std::optional<PlaceKind>> kinds;
  Visited visited;
  Contexts contexts;
  LineBreaks line_breaks(text);
  std::uint32_t context = 0;
  std::uint32_t pc = 0;
  std::size_t at = skip_spacing_units(text, 0);
  std::size_t steps = 0;
  const auto capture = [&](std::string_view name, std::size_t start, std::size_t end,
                           std::optional<NumericValue> value = std::nullopt,
                           std::optional<PlaceKind> kind = std::nullopt, PlaceFormula formula = {}) {
    captures.push_back({name, start, end, std::move(value), std::move(formula)});
    kinds.push_back(kind);
  };
  std::size_t furthest = at;
  // Whether the branch at `branch` may start here as far as its first word
  // goes: a branch that starts with a word (past spacing) that is not here
  // fails on it, so that a choice of words is as wide as the words here.
  const auto literal_may_start = [&](std::uint32_t branch) {
    const Program::Instruction* first = &p.code[branch];
    std::size_t from = at;
    if (first->op == Op::Space) {
      from = skip_spacing_units(text, at);
      first = &p.code[branch + 1];
    }
    return first->op != Op::Literal ||
           literal_length(lowered, from, std::string_view(p.literals).substr(first->a, first->b)) != 0;
  };
  const auto search_bytes = [&] {
    return visited.bytes() + contexts.bytes() + line_breaks.bytes() + stack.capacity() * sizeof(Frame) +
           captures.capacity() * sizeof(TemplateCapture) + kinds.capacity() * sizeof(std::optional<PlaceKind>);
  };
  for (;;) {
    ++steps;
    // However the grammar and the text make the search branch, it holds at
    // most so much: past it the text is not read (the check withdraws).
    if ((steps & 4095) == 0 && search_bytes() > kWorkingSetBound) {
      if (cost != nullptr) *cost = {steps, furthest, search_bytes()};
      return std::nullopt;
    }
    furthest = std::max(furthest, at);
    const Program::Instruction& ins = p.code[pc];
    bool ok = true;
    switch (ins.op) {
      case Op::Literal:
        if (const std::size_t n = literal_length(lowered, at, std::string_view(p.literals).substr(ins.a, ins.b))) {
          at += n;
          ++pc;
        } else {
          ok = false;
        }
        break;
      case Op::Space: {
        const std::size_t from = at;
        at = skip_spacing_units(text, at);
        // No spacing between two letters joins two words into one.
        if (at == from && at > 0 && at < text.size() && is_ascii_letter(text[at - 1]) && is_ascii_letter(text[at])) {
          ok = false;
        } else {
          ++pc;
        }
        break;
      }
      case Op::White:
        // White space, at least one character of it, is next.
        if (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
          ++pc;
        } else {
          ok = false;
        }
        break;
      case Op::WordNext:
        if (word_is_next(lowered, at)) {
          ++pc;
        } else {
          ok = false;
        }
        break;
      case Op::Unglued:
        if (!glued_to_a_number(text, at)) {
          ++pc;
        } else {
          ok = false;
        }
        break;
      case Op::Break:
        if (line_breaks.at(at)) {
          ++pc;
        } else {
          ok = false;
        }
        break;
      case Op::SameLine:
        if (!line_breaks.at(at)) {
          ++pc;
        } else {
          ok = false;
        }
        break;
      case Op::AfterStop:
        if (after_stop(text, at) || line_breaks.at(at)) {
          ++pc;
        } else {
          ok = false;
        }
        break;
      case Op::Place: {
        const Program::Slot& slot = p.slots[ins.a];
        std::optional<PlaceRead> read = scan_place(slot.kind, text, at);
        // A handle's words are its letters ("mathnewbie" of "mathnewbie22").
        std::size_t words_end = read ? read->end : at;
        if (slot.kind == PlaceKind::Handle) {
          while (words_end > at && is_ascii_digit(text[words_end - 1])) --words_end;
        }
        if (!read ||
            (takes_words(slot.kind) && (is_stopword(lowered.substr(at, words_end - at)) ||
                                        parts_hold_stopword(text.substr(at, words_end - at),
                                                            lowered.substr(at, words_end - at)))) ||
            (slot.kind == PlaceKind::Tag && holds_stopword(lowered.substr(at, read->end - at)))) {
          ok = false;
          break;
        }
        capture(slot.name, at, read->end, std::move(read->value), slot.kind, std::move(read->formula));
        at = read->end;
        ++pc;
        break;
      }
      case Op::Mark:
        capture(p.slots[ins.a].name, at, at);
        ++pc;
        break;
      case Op::Open:
        // Open until its close: the group's start, its end not yet known.
        capture(p.slots[ins.a].name, at, kOpen);
        ++pc;
        break;
      case Op::Close: {
        // The latest group of this name still open is the one closing (a
        // group holds no group of its own name).
        std::size_t start = at;
        for (std::size_t k = captures.size(); k > 0; --k) {
          if (captures[k - 1].end == kOpen && captures[k - 1].name == p.slots[ins.a].name) {
            start = captures[k - 1].start;
            break;
          }
        }
        // The group's text ends at its last word: spacing that a blank at its
        // end took is not the group's.
        std::size_t end = at;
        while (end > start && (text[end - 1] == ' ' || (text[end - 1] >= '\t' && text[end - 1] <= '\r'))) --end;
        if (!names_the_object(p.slots[ins.a].name, text.substr(start, end - start), text, captures)) {
          ok = false;
          break;
        }
        capture(p.slots[ins.a].name, start, end);
        ++pc;
        break;
      }
      case Op::Split: {
        // A branch that cannot start on the byte here, or whose first word
        // is not here, is not tried.
        const std::uint64_t here = kStartClasses.bit_at(lowered, at);
        const bool first = (p.split_starts[ins.c][0] & here) != 0 && literal_may_start(ins.a);
        const bool second = (p.split_starts[ins.c][1] & here) != 0 && literal_may_start(ins.b);
        // A split that may go either way, or that a repeat comes back to, is
        // entered once at an offset in a context; one that may go one way
        // only leads on to such a split.
        if (!first && !second) {
          ok = false;
          break;
        }
        if (((first && second) || p.split_loops[ins.c]) && visited.enter(context, ins.c, at)) {
          ok = false;
          break;
        }
        if (first && second) stack.push_back({ins.b, at, captures.size(), context});
        pc = first ? ins.a : ins.b;
        break;
      }
      case Op::Choose: {
        // The alternatives that may start here (on the byte here, and with
        // their first word where they start with one), tried in order; a
        // choice with more than one is entered once at an offset in a
        // context.
        const std::uint64_t here = kStartClasses.bit_at(lowered, at);
        const Program::Alternative* alternatives = p.alternatives.data() + ins.a;
        const auto may_start = [&](std::uint32_t k) {
          return (alternatives[k].starts & here) != 0 && literal_may_start(alternatives[k].pc);
        };
        std::uint32_t next = 0;
        while (next < ins.b && !may_start(next)) ++next;
        std::uint32_t last = ins.b;
        while (last > next && !may_start(last - 1)) --last;
        if (next == last) {
          ok = false;
          break;
        }
        if (last - next > 1) {
          if (visited.enter(context, ins.c, at)) {
            ok = false;
            break;
          }
          for (std::uint32_t k = last; --k > next;) {
            if (may_start(k)) stack.push_back({alternatives[k].pc, at, captures.size(), context});
          }
        }
        pc = alternatives[next].pc;
        break;
      }
      case Op::Jump:
        pc = ins.a;
        break;
      case Op::Call:
        // A rule that cannot start on the byte here is not entered.
        if (((std::uint64_t{ins.c} << 32 | ins.b) & kStartClasses.bit_at(lowered, at)) == 0) {
          ok = false;
          break;
        }
        context = contexts.enter(context, pc);
        if (contexts.size() >= Visited::kContextBound) {
          if (cost != nullptr) *cost = {steps, furthest, search_bytes()};
          return std::nullopt;
        }
        pc = ins.a;
        break;
      case Op::Return: {
        const auto [from, call] = contexts.leave(context);
        context = from;
        pc = call + 1;
        break;
      }
      case Op::End:
        if (skip_spacing_units(text, at) == text.size()) {
          if (cost != nullptr) *cost = {steps, furthest, search_bytes()};
          for (std::size_t k = 0; k < captures.size(); ++k) {
            if (!kinds[k] || !value_comes_later(*kinds[k])) continue;
            std::optional<PlaceRead> read = read_place(*kinds[k], text, captures[k].start);
            // The scan and the full reading take the same characters; a value
            // past the bound of exact numbers is still a value.
            if (!read || read->end != captures[k].end) return std::nullopt;
            captures[k].value = std::move(read->value);
            captures[k].formula = std::move(read->formula);
          }
          std::erase_if(captures, [](const TemplateCapture& c) { return c.end == kOpen; });
          return TemplateMatch(text, std::move(captures));
        }
        ok = false;
        break;
    }
    if (ok) continue;
    if (stack.empty()) {
      if (cost != nullptr) *cost = {steps, furthest, search_bytes()};
      return std::nullopt;
    }
    const Frame frame = stack.back();
    stack.pop_back();
    captures.erase(captures.begin() + static_cast<std::ptrdiff_t>(frame.captures), captures.end());
    kinds.resize(captures.size());
    pc = frame.pc;
    at = frame.at;
    context = frame.context;
  }
}

bool ProblemTemplate::is_stopword(std::string_view word) const noexcept {
  // A typeset apostrophe is the plain one.
  std::string plain;
  if (word.find("\u2019") != std::string_view::npos) {
    plain.reserve(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (word.substr(i).starts_with("\u2019")) {
        plain.push_back('\'');
        i += 2;
      } else {
        plain.push_back(word[i]);
      }
    }
    word = plain;
  }
  const auto shared = [&](std::string_view w) {
    return program_->shared_stopwords != nullptr &&
           std::ranges::binary_search(*program_->shared_stopwords, w, std::less<>{});
  };
  if (std::ranges::binary_search(program_->stopwords, word, std::less<>{}) || shared(word)) return true;
  // A measure's prefix before a word of the classes is a unit of its own
  // ("centiseconds", "decigrams", "kilobucks").
  for (std::string_view prefix : {"deci", "centi", "milli", "micro", "nano", "pico", "kilo", "mega", "giga", "hecto",
                                  "deca", "deka"}) {
    if (word.size() > prefix.size() + 1 && word.starts_with(prefix) && shared(word.substr(prefix.size()))) return true;
  }
  // Words joined by hyphens are read word by word for the shared classes:
  // "answer-in-cents" holds "cents", "clock-arithmetic" holds "clock",
  // "round-down" holds "round". A family's own words name its objects whole
  // ("salt-water").
  if (std::ranges::count(word, '-') < 1) return false;
  for (std::size_t start = 0; start <= word.size();) {
    std::size_t end = word.find('-', start);
    if (end == std::string_view::npos) end = word.size();
    if (end > start && shared(word.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

bool ProblemTemplate::writes_word(std::string_view word) const noexcept {
  return std::ranges::binary_search(program_->written_words, word, std::less<>{});
}

bool ProblemTemplate::is_object_word(std::string_view word) const noexcept {
  return std::ranges::binary_search(program_->stopwords, word, std::less<>{});
}

bool ProblemTemplate::holds_stopword(std::string_view word) const noexcept {
  if (program_->shared_stopwords == nullptr) return false;
  // Three letters or more anywhere ("modten", "clockarithmetic"); two, such
  // as a unit's, at its end ("incm", "onedp").
  return std::ranges::any_of(*program_->shared_stopwords, [word](const auto& stopword) {
    const std::string_view w(stopword);
    return (w.size() >= 3 && word.find(w) != std::string_view::npos) ||
           (w.size() == 2 && word.size() >= 4 && word.ends_with(w));
  });
}

bool ProblemTemplate::parts_hold_stopword(std::string_view word, std::string_view lowered) const noexcept {
  // Words run together with a capital at each start ("ClockArithmetic",
  // "RoundDown") are read part by part. Words run together in lower case
  // are read whole: a class word inside one ("count" in "county", "cycle"
  // in "bicycle") says nothing of what it names.
  std::size_t start = 0;
  bool parted = false;
  for (std::size_t k = 1; k <= word.size(); ++k) {
    if (k < word.size() && !(word[k] >= 'A' && word[k] <= 'Z' && word[k - 1] >= 'a' && word[k - 1] <= 'z')) continue;
    if (k < word.size()) parted = true;
    if (parted && is_stopword(lowered.substr(start, k - start))) return true;
    start = k;
  }
  return false;
}

std::vector<const TemplateCapture*> TemplateMatch::all(std::string_view name) const {
  std::vector<const TemplateCapture*> out;
  for (const TemplateCapture& capture : captures_) {
    if (capture.name == name) out.push_back(&capture);
  }
  return out;
}

bool TemplateMatch::numbered_from_one(std::string_view name, std::size_t from, std::size_t to) const noexcept {
  std::size_t count = 0;
  bool in_order = true;
  for (const TemplateCapture& capture : captures_) {
    if (capture.name != name || capture.start < from || capture.end > to) continue;
    ++count;
    const std::string_view text = text_of(capture);
    in_order = in_order && text == std::to_string(count);
  }
  return count < 2 || in_order;
}

bool TemplateMatch::all_same_text(std::string_view name) const noexcept {
  const TemplateCapture* first_capture = first(name);
  if (first_capture == nullptr) return true;
  const std::string_view expected = text_of(*first_capture);
  for (const TemplateCapture& capture : captures_) {
    if (capture.name != name) continue;
    const std::string_view text = text_of(capture);
    if (text.size() != expected.size() ||
        !std::equal(text.begin(), text.end(), expected.begin(),
                    [](char a, char b) { return ascii_lower_char(a) == ascii_lower_char(b); })) {
      return false;
    }
  }
  return true;
}

const TemplateCapture* TemplateMatch::first(std::string_view name) const noexcept {
  for (const TemplateCapture& capture : captures_) {
    if (capture.name == name) return &capture;
  }
  return nullptr;
}

}  // namespace pellrun::orchestrator
