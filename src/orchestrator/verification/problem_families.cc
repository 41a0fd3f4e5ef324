#include "orchestrator/verification/problem_families.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <mutex>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "orchestrator/log.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/fraction_readers.h"
#include "orchestrator/verification/grammar_texts.h"

namespace pellrun::orchestrator {
namespace {

constexpr std::string_view kVerificationTarget = "pellrun::verification";

// The rules every family may use, and the frame of every problem: the
// grammars named so in grammars/.
constexpr std::string_view kSharedGrammarNames[] = {"frame", "word_classes"};
constexpr std::size_t kSharedGrammars = std::size(kSharedGrammarNames);

// The phrases a family's problems state, as its check names them: every
// group must hold, a group holding where any of its phrases is found, in the
// lowered text or (marked `fingerprint`) in its fingerprint form. A template
// reads a problem only where they hold, so a template never decides where
// its check's own phrases are missing.
struct Phrase {
  std::string_view text;
  bool fingerprint = false;
  bool or_next = false;  // the next phrase is another way of this group
};
constexpr bool kFingerprint = true;
constexpr bool kOr = true;

constexpr Phrase kArithmeticPhrases[] = {{"what is"}};
constexpr Phrase kRotationPhrases[] = {{"complete revolution"}, {"every"}, {"second"}, {"180"}};
constexpr Phrase kDoubleAnglePhrases[] = {{"sin(a)"}, {"cos(a)"}, {"sin(2a)"}, {"cos(2a)"}, {"tan(2a)"}, {"quadrant"}};
constexpr Phrase kCosSumPhrases[] = {
    {"theta"}, {"cos"}, {"=0", kFingerprint}, {"0\u2264theta<2\u03c0", kFingerprint, kOr},
    {"0leqtheta<2pi", kFingerprint}};
constexpr Phrase kCompoundPhrases[] = {
    {"compound inequality", false, kOr}, {"solve the inequality", false, kOr}, {"solve each inequality"}};
constexpr Phrase kSlopePhrases[] = {{"slope of the line"}, {"passing through"}, {"points"}};
constexpr Phrase kPercentPhrases[] = {{"percent higher than"}, {"find"}};
constexpr Phrase kTablePhrases[] = {{"linear equation"}, {"x-values"}, {"y-values"}};
constexpr Phrase kSystemPhrases[] = {
    {"system of equation", false, kOr}, {"gauss", false, kOr}, {"linear system"}};
constexpr Phrase kTrianglePhrases[] = {
    {"in triangle"},
    {"angle $b$ is twice", false, kOr}, {"angle b is twice", false, kOr}, {"bistwiceaslargeasa", kFingerprint},
    {"angle $c$", false, kOr}, {"angle c", false, kOr}, {"measureofanglec", kFingerprint}};
constexpr Phrase kTreePhrases[] = {
    {"tree is supported by a wire"}, {"anchored in the ground"}, {"wire is"}, {"longer than the height"},
    {"variable $x$"}};
constexpr Phrase kPowerPhrases[] = {{"power function"}, {"exponent="}, {"coefficient="}};
constexpr Phrase kMixturePhrases[] = {{"solution"}, {"mixed"}, {"grams"}};
constexpr Phrase kTriplingPhrases[] = {{"first"}, {"triples"}, {"additional"}, {"function"}};
constexpr Phrase kClosedFormPhrases[] = {
    {"closed form"}, {"sumlimits_{k=1}^{n}", kFingerprint}, {"frac{k}{n}", kFingerprint}};
constexpr Phrase kLettersPhrases[] = {{"equivalent"}, {"letter"}};
constexpr Phrase kPartialPhrases[] = {
    {"partial fraction"}, {"frac{fx}{x}+frac{gx}{x^2}+frac{hx}{x+1}", kFingerprint}};
constexpr Phrase kHornerPhrases[] = {{"horner"}};

// How many answer blanks a family's problems have: never more than the
// values its answer holds, since a blank past them asks for what the
// formula does not give ("What is 2 + 3*4? [ANS], [ANS]"). Where that count
// depends on the problem (a polynomial's steps, a system's unknowns, an
// equation's roots), its check counts them.
struct Blanks {
  std::size_t least = 0;
  std::size_t most = static_cast<std::size_t>(-1);
};
constexpr Blanks kAnyBlanks{};
constexpr Blanks kAtMostOne{0, 1};
constexpr Blanks kAtMostTwo{0, 2};
constexpr Blanks kAtMostFive{0, 5};
constexpr Blanks kOneBlank{1, 1};
constexpr Blanks kTwoBlanks{2, 2};
constexpr Blanks kThreeBlanks{3, 3};
constexpr Blanks kTwoOrMore{2};

struct FamilyEntry {
  ProblemFamily family;
  std::string_view name;
  std::span<const Phrase> phrases;
  Blanks blanks;
};

constexpr FamilyEntry kFamilies[] = {
    {ProblemFamily::PublicArithmetic, "public_arithmetic", kArithmeticPhrases, kAtMostOne},
    {ProblemFamily::RotationRate, "rotation_rate", kRotationPhrases, kAtMostTwo},
    {ProblemFamily::TrigDoubleAngle, "trig_double_angle", kDoubleAnglePhrases, kAtMostFive},
    {ProblemFamily::TrigCosSumRoots, "trig_cos_sum_roots", kCosSumPhrases, kAnyBlanks},
    {ProblemFamily::CompoundUpperBound, "compound_upper_bound_inequality", kCompoundPhrases,
     kAtMostOne},
    {ProblemFamily::SymbolicTwoPointSlope, "symbolic_two_point_slope", kSlopePhrases,
     kAtMostOne},
    {ProblemFamily::PercentHigherBaseValue, "percent_higher_base_value", kPercentPhrases,
     kAtMostOne},
    {ProblemFamily::LinearTableEquation, "linear_table_equation", kTablePhrases, kAtMostOne},
    {ProblemFamily::LinearSystemSolution, "linear_system_solution", kSystemPhrases,
     kAnyBlanks},
    {ProblemFamily::TriangleAngleRelation, "triangle_angle_relation", kTrianglePhrases,
     kThreeBlanks},
    {ProblemFamily::TreeHeldByWire, "tree_held_by_wire", kTreePhrases, kTwoBlanks},
    {ProblemFamily::PowerFunction, "power_function", kPowerPhrases, kTwoBlanks},
    {ProblemFamily::MixtureOfSolutions, "mixture_of_solutions", kMixturePhrases, kTwoBlanks},
    {ProblemFamily::TriplingSequence, "tripling_sequence", kTriplingPhrases, kOneBlank},
    {ProblemFamily::ClosedFormSum, "closed_form_sum", kClosedFormPhrases, kOneBlank},
    {ProblemFamily::EquivalentExpressionLetters, "equivalent_expression_letters",
     kLettersPhrases, kOneBlank},
    {ProblemFamily::PartialFractions, "partial_fractions", kPartialPhrases, kThreeBlanks},
    {ProblemFamily::HornerSteps, "horner_steps", kHornerPhrases, kTwoOrMore},
};
constexpr std::size_t kFamilyCount = std::size(kFamilies);

// entry_of finds a family's entry by its place in the enum.
constexpr bool listed_in_enum_order() noexcept {
  for (std::size_t i = 0; i < kFamilyCount; ++i) {
    if (static_cast<std::size_t>(kFamilies[i].family) != i) return false;
  }
  return true;
}
static_assert(listed_in_enum_order(), "kFamilies lists every family in the order of ProblemFamily");

constexpr std::array<ProblemFamily, kFamilyCount> family_list() noexcept {
  std::array<ProblemFamily, kFamilyCount> out{};
  for (std::size_t i = 0; i < kFamilyCount; ++i) out[i] = kFamilies[i].family;
  return out;
}
constexpr std::array<ProblemFamily, kFamilyCount> kFamilyList = family_list();

const FamilyEntry& entry_of(ProblemFamily family) noexcept {
  return kFamilies[static_cast<std::size_t>(family)];
}

// The compiled templates, each made on its first use (a problem that
// triggers no check of a family never pays for its template) and never
// destroyed: a thread may match until the process ends, also while exit()
// destroys static objects, so the table holds only a flag and a pointer,
// both trivially destroyed, and is constant-initialised (no guard a fork
// could leave taken). std::call_once knows forks: in a child, a making that
// a thread of the parent left unfinished starts afresh. A grammar that does
// not compile, which the tests rule out, leaves its family matching nothing,
// and says why in the log.
struct CompiledFamily {
  std::once_flag once;
  const ProblemTemplate* compiled = nullptr;
};
constinit std::array<CompiledFamily, kFamilyCount> compiled_families{};

// The shared rules, read once for every family (made and kept as the
// templates are); null where they do not read, which the tests rule out.
struct SharedRules {
  std::once_flag once;
  std::array<std::string_view, kSharedGrammars> texts{};
  const TemplateRules* rules = nullptr;
};
constinit SharedRules shared_rules{};

const SharedRules& read_shared_rules() {
  std::call_once(shared_rules.once, [] {
    for (std::size_t i = 0; i < kSharedGrammars; ++i) shared_rules.texts[i] = grammar_text(kSharedGrammarNames[i]);
    std::expected<TemplateRules, std::string> rules = TemplateRules::read(shared_rules.texts);
    if (rules) {
      shared_rules.rules = new TemplateRules(std::move(*rules));
    } else {
      log::line(log::Level::Warn, kVerificationTarget, "the shared problem grammars do not read: {}", rules.error());
    }
  });
  return shared_rules;
}

const ProblemTemplate* compiled_family(ProblemFamily family) {
  CompiledFamily& slot = compiled_families[static_cast<std::size_t>(family)];
  std::call_once(slot.once, [&slot, &entry = entry_of(family)] {
    const TemplateRules* shared = read_shared_rules().rules;
    if (shared == nullptr) return;
    std::expected<ProblemTemplate, std::string> t = ProblemTemplate::compile(grammar_text(entry.name), *shared);
    if (t) {
      slot.compiled = new ProblemTemplate(std::move(*t));
    } else {
      log::line(log::Level::Warn, kVerificationTarget, "problem template {} does not compile: {}", entry.name,
                t.error());
    }
  });
  return slot.compiled;
}

}  // namespace

std::span<const ProblemFamily> problem_families() noexcept { return kFamilyList; }

std::string_view family_name(ProblemFamily family) noexcept { return entry_of(family).name; }

std::string_view family_grammar(ProblemFamily family) noexcept { return grammar_text(entry_of(family).name); }

std::span<const std::string_view> shared_grammar() noexcept { return read_shared_rules().texts; }

bool states_family_phrases(ProblemFamily family, const PublicProblem& problem) {
  const FamilyEntry& entry = entry_of(family);
  if (problem.answer_blanks() < entry.blanks.least || problem.answer_blanks() > entry.blanks.most) return false;
  bool group_holds = false;
  for (const Phrase& phrase : entry.phrases) {
    group_holds = group_holds || (phrase.fingerprint ? problem.normalised_has(phrase.text) : problem.says(phrase.text));
    if (phrase.or_next) continue;
    if (!group_holds) return false;
    group_holds = false;
  }
  return true;
}

namespace {

// Whether every answer blank of the problem was read as a blank, and all of
// them stand in one place the frame names: the core, or one closing. Lines
// to write on and empty boxes are places too: never more than the family's
// answer has values, and beside blanks only as the one line named the
// answer ("Answer ______") or the one a blank stands on ("______ [ANS]").
bool blanks_in_one_place(const TemplateMatch& read, std::string_view said, std::size_t blanks, std::size_t most) {
  // One line may be read in pieces that meet ("__________" as "_________"
  // and "_"): pieces of underscores that meet are one line (two boxes that
  // meet, "[ ][ ]", are two).
  std::vector<const TemplateCapture*> lines;
  for (const TemplateCapture* piece : read.all("line_blank")) {
    if (!lines.empty() && lines.back()->end == piece->start && said[piece->start] == '_' &&
        said[piece->start - 1] == '_') {
      continue;
    }
    lines.push_back(piece);
  }
  if (lines.size() > most) return false;
  const std::vector<const TemplateCapture*> read_blanks = read.all("blank");
  if (blanks > 0 && !lines.empty()) {
    if (lines.size() > 1) return false;
    std::size_t after = lines.front()->end;
    while (after < said.size() && (said[after] == ' ' || said[after] == '\t' || said[after] == '_')) ++after;
    const bool blank_on_it =
        std::ranges::any_of(read_blanks, [after](const TemplateCapture* blank) { return blank->start == after; });
    // The line's own words before it: "Answer", "Final answer:", "Ans =".
    const std::size_t line_start = said.rfind('\n', lines.front()->start) + 1;  // npos + 1 is 0
    std::string_view name = said.substr(line_start, lines.front()->start - line_start);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == ':' || name.back() == '=' ||
                             name.back() == '.')) {
      name.remove_suffix(1);
    }
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    constexpr std::string_view kAnswerNames[] = {"answer", "answers", "final answer", "your answer", "ans"};
    if (!blank_on_it && std::ranges::find(kAnswerNames, name) == std::end(kAnswerNames)) return false;
  }
  if (read_blanks.size() != blanks) return false;
  if (blanks == 0) return true;
  const auto holds_all = [&read_blanks](const TemplateCapture* place) {
    return std::ranges::all_of(read_blanks, [place](const TemplateCapture* blank) {
      return blank->start >= place->start && blank->end <= place->end;
    });
  };
  const TemplateCapture* core = read.first("core");
  if (core != nullptr && holds_all(core)) return true;
  return std::ranges::any_of(read.all("closing"), holds_all);
}

// The last word of `said`, where it ends on one ("3and" and "2x" end on
// none).
std::string_view last_word(std::string_view said) {
  std::size_t word = said.size();
  while (word > 0 && said[word - 1] >= 'a' && said[word - 1] <= 'z') --word;
  if (word > 0 && is_ascii_digit(said[word - 1])) return {};
  return said.substr(word);
}

// The words that join, lead on or set a condition: a sentence cannot end on
// one. The first five also join a courtesy to a sign-off on a line ("pls and
// thank u").
constexpr std::string_view kLeadingOn[] = {"and", "or", "but", "plus", "also", "with", "the", "an", "of", "to",
                                           "for", "by", "from", "than", "where", "if", "when", "whenever",
                                           "whereas", "unless", "given", "including", "except",
                                           "because", "since", "into", "per", "via", "whereby", "assuming",
                                           "provided", "presuming", "at", "through", "under", "within", "between",
                                           "until", "using", "expressed", "equals", "whose", "should",
                                           "must", "might", "shall", "your", "my", "our", "their", "its", "his", "ur",
                                           "we", "he", "she", "they", "gonna", "wanna", "gotta", "lemme"};
constexpr std::size_t kCourtesyJoins = 5;

// `said` without the marks that may follow a word without closing what it
// leads on to: a colon, a semicolon, a dash, a tilde, an arrow or dots
// ("where:", "given that \u2014", "where ..", "and ->").
// A colon that opens what follows is kept where what follows is there, and
// so is LaTeX's spacing ("where\\quad").
std::string_view without_open_marks(std::string_view said, bool colon_opens) {
  constexpr std::string_view kOpenMarks[] = {":",       ";",       "-",        "\u2013", "\u2014", "~",
                                             ">",       "..",      "\\quad",   "\\qquad", "\\hfill", "\\newline",
                                             "\\,",    "\\;",     "\\ "};
  for (bool stripped = true; stripped;) {
    said = core::trim_end_white_space(said);
    stripped = false;
    for (std::string_view mark : kOpenMarks) {
      if (said.ends_with(mark) && (colon_opens || mark != ":")) {
        said.remove_suffix(mark.size());
        while (mark == ".." && said.ends_with('.')) said.remove_suffix(1);  // the dots of an ellipsis, all of them
        stripped = true;
        break;
      }
    }
  }
  return said;
}

// Words that end a sentence after a word ("what is it about", "turn it
// over"), but lead on after a number, a sign, a bracket, a blank, a LaTeX
// command or a joining word ("[ANS] as", "2\\pi$ over", "x \u2264 4 and about");
// "which" never ends one.
constexpr std::string_view kLeadingOnAfterNoWord[] = {"over", "about", "as", "which"};

// Words that end a sentence only after the words that take them ("which
// quadrant 2a lies in", "when we moved in", "I think so", "back then"), and
// lead on after any other ("... in interval notation in", "Find the price
// so", "x \u2264 4, then"). A word missing here withdraws a harmless text,
// never admits a cut one.
struct EndsAfter {
  std::string_view word;
  std::span<const std::string_view> after;
};
constexpr std::string_view kInAfter[] = {
    "is", "are", "was", "were", "been", "lie", "lies", "lay", "fall", "falls", "fell", "belong", "belongs",
    "land", "lands", "landed", "fit", "fits", "go", "goes", "went", "come", "comes", "came", "fill", "fills",
    "filled", "hand", "hands", "handed", "turn", "turns", "turned", "log", "logged", "sign", "signed", "plug",
    "plugged", "check", "checked", "move", "moves", "moved", "join", "joined", "drop", "dropped", "give", "gave",
    "put", "live", "lives", "lived", "stay", "stayed", "end", "ends", "ended", "found", "keep", "kept", "bring",
    "brought", "let", "write", "wrote", "written", "send", "sent", "sit", "sits", "sat", "stand", "stands", "stood",
    "it", "them", "this", "that", "located", "terminates", "terminate", "terminated", "up", "lying", "falling",
    "sitting", "landing", "belonging"};
constexpr std::string_view kSoAfter[] = {"think", "thought", "thinking", "hope", "hoped", "hoping", "guess",
                                         "believe", "believed", "suppose", "supposed", "imagine", "reckon",
                                         "figured", "expect", "expected", "seems", "seem", "seemed", "appears",
                                         "said", "says", "told", "if", "even", "why", "that", "do", "did", "does",
                                         "done", "ok", "okay", "alright", "right", "well", "um", "umm", "uh", "hmm",
                                         "oh", "lol", "yeah", "yes", "hey", "hi", "hello", "yo", "hiya"};
constexpr std::string_view kThenAfter[] = {"back", "since", "until", "till", "by", "just", "even", "ok",
                                           "okay", "alright", "right", "well", "um", "hmm", "oh", "yeah", "yes",
                                           "hey", "hi", "hello", "yo", "hiya"};
constexpr std::string_view kOnAfter[] = {"turn", "turns", "turned", "switch", "switched", "carry", "carried", "go",
                                         "goes", "went", "hold", "keep", "kept", "put", "try", "tried", "log",
                                         "logged", "come", "came", "move", "moved", "based", "depends", "later",
                                         "stuck", "working", "work", "worked", "works", "focus", "focusing", "focused",
                                         "rely", "relying", "depend", "depending", "count", "counting", "going"};
constexpr std::string_view kBeforeAfter[] = {"day", "night", "week", "month", "year", "time", "ever", "never", "than",
                                             "once", "just", "long", "shortly", "seen", "done", "cost", "costs", "paid",
                                             "was", "were", "did", "had", "been", "it", "this", "that", "them", "one",
                                             "used", "happened"};
constexpr std::string_view kWhatAfter[] = {"guess", "so", "or", "know", "matter", "now", "then", "ok", "okay"};
// "that" names what was said or done ("thanks for that", "I need help with
// that"); after another word it leads on ("given that", "such that").
constexpr std::string_view kThatAfter[] = {
    "for", "with", "like", "about", "do", "did", "does", "done", "is", "was", "of", "on", "at", "after", "before",
    "than", "try", "tried", "see", "saw", "get", "got", "know", "knew", "understand", "explain", "mean", "means",
    "check", "checked", "fix", "need", "want", "hear", "heard", "all", "just", "thanks", "thank",
    "love", "hate", "remember", "forgot", "read", "from", "in", "by", "into", "through"};
constexpr std::string_view kWhileAfter[] = {"a", "long", "short", "little", "worth"};
// "you" is the object of a greeting or a courtesy ("thank you", "see you");
// after another word it may be the subject of what was said ("My teacher
// said you").
constexpr std::string_view kYouAfter[] = {"thank", "see", "love", "miss", "help", "helping", "ask", "asked", "bless",
                                          "bother", "bug", "owe", "trust", "to", "with", "for", "like", "of", "meet",
                                          "from", "hear", "tell", "told", "about", "are", "do", "did", "have",
                                          "can", "could", "would", "will", "and"};
constexpr std::string_view kSuchAfter[] = {"as"};
constexpr EndsAfter kEndsAfter[] = {{"in", kInAfter},        {"so", kSoAfter},         {"then", kThenAfter},
                                    {"on", kOnAfter},        {"before", kBeforeAfter}, {"what", kWhatAfter},
                                    {"such", kSuchAfter},    {"that", kThatAfter},     {"while", kWhileAfter},
                                    {"you", kYouAfter}};

// Whether `word` is one of `list` (an empty word never is).
template <typename List>
bool listed(const List& list, std::string_view word) {
  return !word.empty() && std::ranges::find(list, word) != std::end(list);
}

// The end of the run of ASCII letters that starts at `at`.
std::size_t word_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_ascii_letter(text[at])) ++at;
  return at;
}

// The entry of kEndsAfter for `word`, or none.
const EndsAfter* ends_after(std::string_view word) {
  const auto end = std::ranges::find(kEndsAfter, word, &EndsAfter::word);
  return end == std::end(kEndsAfter) ? nullptr : end;
}

// Whether `word` may lead on, after some word or after none.
bool may_lead_on(std::string_view word) {
  return listed(kLeadingOn, word) || listed(kLeadingOnAfterNoWord, word) || ends_after(word) != nullptr;
}

// A pronoun and its verb, or a pronoun that names what follows: never a
// sentence's last words ("My teacher said it's", "Give your").
constexpr std::string_view kNoLastTokens[] = {"i'm", "i've", "i'd", "i'll", "it's", "we're", "you're", "they're",
                                              "we've", "you've", "we'll", "you'll", "he's", "she's", "there's",
                                              "here's", "what's", "that's", "it'll", "they'll", "that'll", "we'd",
                                              "you'd", "they'd", "he'd", "she'd", "let's"};

// The last token of `said` with its apostrophes ("it's"), where it ends on
// letters.
std::string_view last_token(std::string_view said) {
  std::size_t word = said.size();
  while (word > 0 && ((said[word - 1] >= 'a' && said[word - 1] <= 'z') || said[word - 1] == '\'')) --word;
  return said.substr(word);
}

// The last word of `said`, or none where it ends on no word or on a LaTeX
// command's name ("2\\pi").
std::string_view word_before_it(std::string_view said) {
  const std::string_view word = last_word(said);
  if (!word.empty() && said.size() > word.size() && said[said.size() - word.size() - 1] == '\\') return {};
  return word;
}

bool ends_on_leading_word(std::string_view said, bool colon_opens = true) {
  // "Given:" on a line of its own labels the data under it.
  const std::string_view line = core::trim_white_space(said.substr(said.rfind('\n') + 1));
  if (line == "given:" || line == "**given:**") return false;
  said = without_open_marks(said, colon_opens);
  const std::string_view word = last_word(said);
  // The last part of a word joined by a hyphen is no word of its own
  // ("Check-in", "add-on").
  if (const std::size_t at = said.size() - word.size();
      !word.empty() && at >= 2 && said[at - 1] == '-' && is_ascii_letter(said[at - 2])) {
    return false;
  }
  // A possessive names what follows it ("in my teacher's").
  if (listed(kLeadingOn, word) || listed(kNoLastTokens, last_token(said)) || last_token(said).ends_with("'s")) return true;
  const std::string_view before = core::trim_end_white_space(said.substr(0, said.size() - word.size()));
  if (word.empty() || before.empty()) return false;
  const std::string_view word_before = word_before_it(before);
  if (const EndsAfter* end = ends_after(word)) return !listed(end->after, word_before);
  // "it" after a word that starts a clause is that clause's subject ("...
  // until it", "when it").
  constexpr std::string_view kClauseStarts[] = {"until", "till", "when", "whenever", "if", "unless", "because",
                                                "since", "while", "whereas", "that", "where", "so", "how", "as"};
  if (word == "it" && listed(kClauseStarts, word_before)) return true;
  // "I" after a word is a clause's subject ("I tried it but I", "My tutor
  // said I"), but a numeral after a label's noun ("Part I", "quadrant I").
  constexpr std::string_view kNumeralAfter[] = {"part", "section", "question", "paper", "chapter", "unit", "volume",
                                                "level", "exercise", "problem", "form", "grade", "year", "stage",
                                                "set", "book", "appendix", "class", "type", "case", "quadrant",
                                                "phase", "round", "step", "task", "week", "module", "lesson"};
  if (word == "i" && !word_before.empty() && !listed(kNumeralAfter, word_before)) return true;
  // "a" leads on after a preposition ("by a"); after "for", "at" or "of" it
  // may be a letter ("solve for a", "the angle at A").
  constexpr std::string_view kLetterAfter[] = {"for", "at", "of"};
  if (word == "a" && may_lead_on(word_before) && !listed(kLetterAfter, word_before)) return true;
  // "which" never ends a sentence ("Find x and y which").
  if (word == "which") return true;
  if (!listed(kLeadingOnAfterNoWord, word)) return false;
  return word_before.empty() || listed(std::span(kLeadingOn).first(kCourtesyJoins), word_before);
}

// Whether `said` ends where a sentence cannot: after a word that joins,
// leads on or sets a condition ("... = 1 and", "x \u2264 4 with", "... where"),
// a comma, an ellipsis or an arrow ("\u2192"; "-->" closes a comment).
bool ends_leading_on(std::string_view said) {
  constexpr std::string_view kOpenEnds[] = {",", "...", ". . .", "\u2026", "[...]", "[\u2026]", "\u2192", "\u21d2", "("};
  if (std::ranges::any_of(kOpenEnds, [said](std::string_view end) { return said.ends_with(end); })) return true;
  return ends_on_leading_word(said);
}

// Whether `line` is a sentence that has ended: words (two of two letters or
// more, a LaTeX command's name aside) and a closing '?', '.' or '!'. A row of
// numbers, an option ("C. \frac{2}{1}.") or an equation ("x - y = 3.") is
// none, though a point ends it.
bool closed_sentence(std::string_view line) {
  if (!(line.ends_with('?') || line.ends_with('.') || line.ends_with('!'))) return false;
  std::size_t words = 0;
  core::any_letter_run(line, [&](std::string_view word, std::size_t start) {
    if (word.size() >= 2 && !(start > 0 && line[start - 1] == '\\')) ++words;
    return false;
  });
  return words >= 2;
}

// The last sentence of `text`: what follows its last ". ", "? ", "! " or
// line break ("C. \\frac{2}{1}." after "B. \\frac{x}{1} ").
std::string_view last_sentence(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t k = 0; k + 1 < text.size(); ++k) {
    if (text[k] == '\n' || ((text[k] == '.' || text[k] == '?' || text[k] == '!') && (text[k + 1] == ' ' || text[k + 1] == '\t'))) {
      start = k + 1;
    }
  }
  return text.substr(start);
}

// Where `phrase` next stands as words of `lowered` (no letter right before or
// after it) at or after `from`, or npos.
std::size_t find_words(std::string_view lowered, std::string_view phrase, std::size_t from) {
  for (std::size_t at = lowered.find(phrase, from); at != std::string_view::npos; at = lowered.find(phrase, at + 1)) {
    const std::size_t end = at + phrase.size();
    if ((at == 0 || !is_ascii_letter(lowered[at - 1])) && (end >= lowered.size() || !is_ascii_letter(lowered[end]))) {
      return at;
    }
  }
  return std::string_view::npos;
}

// Whether `before` ends on the noun of an answer or of working ("[answer",
// "Solutions are", "Show your work"), or on a card's back or answer side
// named at its line's start ("Back: (", "BACK -", "BACK" on a line of its
// own, "Answer:"), so that
// a page turn after it tells where the answer or the working stands.
bool names_answer_or_work_before(std::string_view before) {
  std::string_view said = core::trim_end_white_space(before);
  std::string_view side = said;
  if (side.ends_with('(')) side = core::trim_end_white_space(side.substr(0, side.size() - 1));
  // The side named with a colon or a dash, or alone on its line.
  const bool own_line = said.substr(side.size()).find('\n') != std::string_view::npos;
  if (side.ends_with(':') || side.ends_with('-')) {
    side = core::trim_end_white_space(side.substr(0, side.size() - 1));
  } else if (!own_line) {
    side = {};
  }
  // A card's back, or its answer's side ("Ans:", "Answer:"; never "A:",
  // which may be an option's), alone at its line's start.
  for (std::string_view card_side : {"back", "ans", "answer", "answers"}) {
    if (side.ends_with(card_side) &&
        (side.size() == card_side.size() || side[side.size() - card_side.size() - 1] == '\n')) {
      return true;
    }
  }
  for (std::string_view verb : {"are", "is"}) {
    if (said.ends_with(verb) && said.size() > verb.size() && !is_ascii_letter(said[said.size() - verb.size() - 1])) {
      said = core::trim_end_white_space(said.substr(0, said.size() - verb.size()));
      break;
    }
  }
  std::size_t word = said.size();
  while (word > 0 && is_ascii_letter(said[word - 1])) --word;
  const std::string_view noun = said.substr(word);
  return noun == "answer" || noun == "answers" || noun == "solution" || noun == "solutions" || noun == "work" ||
         noun == "working" || noun == "workings";
}

// Whether what stands before a line of the frame that is whole as written
// (a sign-off, a name's line, a card's side) leads on: a line before it ends
// as a text would. On its line, what stands before it, or before a mark or a
// courtesy, ends on no word that leads on ("x \u2264 4 where thanks,", "...
// and Back \u2192", "... where (2 marks)", "... if pls help"), but for a
// courtesy joined to it ("pls and thank u"). Other shapes may stand inside a
// sentence ("... and fill in: exponent=[ANS]").
bool leads_on_into_a_whole_line(const TemplateMatch& read, std::string_view lowered) {
  constexpr std::string_view kCourtesies[] = {"please", "pls", "plz", "ok", "okay", "thanks", "thx", "ty"};
  const std::span<const std::string_view> joins = std::span(kLeadingOn).first(kCourtesyJoins);
  std::vector<const TemplateCapture*> shapes = read.all("whole_line");
  for (std::string_view kind : {"aside_mark", "aside_courtesy"}) {
    for (const TemplateCapture* aside : read.all(kind)) shapes.push_back(aside);
  }
  for (const TemplateCapture* line : shapes) {
    if (line->start > lowered.size()) continue;
    const std::string_view before = core::trim_end_white_space(lowered.substr(0, line->start));
    if (lowered.substr(before.size(), line->start - before.size()).contains('\n')) {
      if (line->name == "whole_line" && ends_leading_on(before)) return true;
      continue;
    }
    // Courtesies joined before it ("please and thank you") are passed over
    // to what stands before them.
    std::string_view head = before;
    for (;;) {
      while (!head.empty() && (head.back() == ',' || head.back() == ' ' || head.back() == '\t')) head.remove_suffix(1);
      const std::string_view word = last_word(head);
      if (std::ranges::find(kLeadingOn, word) == std::end(kLeadingOn)) {
        if (ends_on_leading_word(head)) return true;  // "... such that Q \u2192"
        break;
      }
      const std::string_view rest = core::trim_end_white_space(head.substr(0, head.size() - word.size()));
      const std::string_view joined = last_word(rest);
      if (std::ranges::find(joins, word) == joins.end() || joined.empty() ||
          std::ranges::find(kCourtesies, joined) == std::end(kCourtesies)) {
        return true;
      }
      head = rest.substr(0, rest.size() - joined.size());
    }
  }
  return false;
}

// Whether a line ends on a word that leads on where text around the problem
// stands next ("[ANS] where" over a rule, "Given that" over the problem):
// what it leads on to is not there. Inside the core [core_start,
// core_end), the statement's own words read on over a line break ("...
// passing through the\npoints"), and the text around it starts where the
// frame's shapes (`aside`) do.
bool line_leads_on_into_an_aside(const TemplateMatch& read, std::string_view lowered, std::size_t core_start,
                                 std::size_t core_end) {
  std::vector<std::size_t> asides;
  for (std::string_view kind : {"aside", "aside_mark", "aside_courtesy"}) {
    for (const TemplateCapture* aside : read.all(kind)) {
      std::size_t at = aside->start;
      while (at < aside->end && at < lowered.size() && core::is_white_space(static_cast<unsigned char>(lowered[at]))) ++at;
      asides.push_back(at);
    }
  }
  std::ranges::sort(asides);
  for (std::size_t line_end = lowered.find('\n'); line_end != std::string_view::npos;
       line_end = lowered.find('\n', line_end + 1)) {
    std::size_t next = line_end + 1;
    while (next < lowered.size() && core::is_white_space(static_cast<unsigned char>(lowered[next]))) ++next;
    if (line_end > core_start && line_end < core_end && !std::ranges::binary_search(asides, next)) continue;
    const std::size_t line_start = line_end == 0 ? std::string_view::npos : lowered.rfind('\n', line_end - 1);
    const std::size_t from = line_start == std::string_view::npos ? 0 : line_start + 1;
    const std::string_view line = core::trim_end_white_space(lowered.substr(from, line_end - from));
    // "that" ends a question as a pronoun ("... per second is that"); a
    // colon before the core opens it ("Definitions first, followed by:").
    if (last_word(line) != "that" && ends_on_leading_word(line, line_end >= core_start)) return true;
  }
  return false;
}

// Whether a sentence ends on a word that leads on right after a number, a
// sign, a bracket or a blank ("... x \u2264 4 where. Show your work."); after
// a word it may end one ("I don't know where.").
bool sentence_ends_on_a_condition(std::string_view lowered) {
  for (std::size_t stop = lowered.find_first_of(".?!"); stop != std::string_view::npos;
       stop = lowered.find_first_of(".?!", stop + 1)) {
    const std::string_view said = core::trim_end_white_space(lowered.substr(0, stop));
    const std::string_view word = last_word(said);
    // A word that leads on after a number, a sign, a bracket or a blank
    // ("... x \u2264 4 where. Show your work.", "Steps: [ANS] [ANS] given.").
    if (word.empty() || (std::ranges::find(kLeadingOn, word) == std::end(kLeadingOn) && word != "given")) continue;
    const std::string_view before = core::trim_end_white_space(said.substr(0, said.size() - word.size()));
    if (!before.empty() && word_before_it(before).empty()) return true;
  }
  return false;
}

// Whether a line ends on a word that leads on, with nothing after it on its
// line but courtesies, marks, emoticons, stops or spacing ("x \u2264 4 where
// pls help", "h = [ANS] if~(3 marks)", "[ANS] where :)", "< 2\u03c0 and pls
// help"): what it leads on to is not there. A word that only joins ("and",
// "with", "so") leads on so after a number, a sign, a bracket or a blank,
// never after a word ("I'm stuck and pls help", "thanks for that :)");
// courtesies joined to each other ("pls and thank u") are passed over.
bool leads_on_before_a_courtesy(std::string_view lowered) {
  constexpr std::string_view kCourtesyWords[] = {"please", "pls", "plz", "help", "helpp", "halp", "thanks", "thx",
                                                 "ty", "tia", "cheers", "lol", "asap", "urgent", "sorry", "sry",
                                                 "ok", "okay", "haha", "lmao", "xx", "idk", "anyone", "someone",
                                                 "anybody", "somebody", "guys", "everyone", "folks", "tysm", "lmk"};
  constexpr std::string_view kMarkWords[] = {"mark", "marks", "mk", "mks", "pt", "pts", "point", "points"};
  constexpr std::string_view kTailMarks[] = {"\\qquad", "\\quad", "\\hfill", "\\,", "\\;", "\\", ":d", "<3",
                                             "\u2026", "\u2013", "\u2014", "\ufe0f"};
  for (std::size_t from = 0; from <= lowered.size();) {
    std::size_t to = lowered.find('\n', from);
    if (to == std::string_view::npos) to = lowered.size();
    std::string_view line = lowered.substr(from, to - from);
    from = to + 1;
    bool passed_over = false;
    for (bool popped = true; popped;) {
      line = core::trim_end_white_space(line);
      if (line.empty()) break;
      popped = true;
      const unsigned char last = static_cast<unsigned char>(line.back());
      const std::string_view word = last_word(line);
      if (const auto mark = std::ranges::find_if(kTailMarks, [line](std::string_view m) { return line.ends_with(m); });
          mark != std::end(kTailMarks)) {
        line.remove_suffix(mark->size());
      } else if (std::string_view(".,!?;:-~*\"'").contains(static_cast<char>(last))) {
        line.remove_suffix(1);  // a stop passes over nothing: "... in the space provided."
        continue;
      } else if (std::string_view("()[]{}").contains(static_cast<char>(last))) {
        line.remove_suffix(1);
      } else if (last >= 0x80 && (last & 0xC0) == 0x80 && line.size() >= 4 &&
                 static_cast<unsigned char>(line[line.size() - 4]) >= 0xF0) {
        line.remove_suffix(4);  // an emoji
      } else if (const std::string_view before = core::trim_end_white_space(line.substr(0, line.size() - word.size()));
                 listed(kCourtesyWords, word)) {
        line = before;
      } else if (listed(kMarkWords, word) && !before.empty() && is_ascii_digit(before.back())) {
        line = before;  // "2 marks"
        while (!line.empty() && is_ascii_digit(line.back())) line.remove_suffix(1);
      } else if ((word == "you" || word == "u") && last_word(before) == "thank") {
        line = before.substr(0, before.size() - 5);
      } else if ((word == "me" && last_word(before) == "help") || (word == "out" && last_word(before) == "me")) {
        line = before;  // "help me out"
      } else if (passed_over && listed(std::span(kLeadingOn).first(kCourtesyJoins), word) &&
                 listed(kCourtesyWords, last_word(before))) {
        line = before;  // "pls and thank u"
      } else {
        popped = false;
        continue;
      }
      passed_over = true;
    }
    if (!passed_over || !may_lead_on(last_word(line))) continue;
    std::string_view rest = line;
    while (may_lead_on(last_word(rest))) rest = core::trim_end_white_space(rest.substr(0, rest.size() - last_word(rest).size()));
    // Words in brackets or quotes of their own are no sentence's end
    // ("Compound Inequalities (AND)", "joined by 'and'").
    if (rest.ends_with('(') || rest.ends_with('[') || rest.ends_with('\'') || rest.ends_with('"') ||
        rest.ends_with("\u201c") || rest.ends_with("\u2018")) {
      continue;
    }
    while (!rest.empty() && (rest.back() == ',' || rest.back() == ';')) rest = core::trim_end_white_space(rest.substr(0, rest.size() - 1));
    // A line that starts so is a courtesy of its own ("With thanks,").
    if (rest.empty()) continue;
    if (word_before_it(rest).empty()) return true;
    // A word that ends a sentence after the words that take it ("the one
    // I'm stuck on pls help"), and leads on after any other ("... notation
    // such pls help").
    const std::string_view word = last_word(line);
    const std::string_view word_before = word_before_it(core::trim_end_white_space(line.substr(0, line.size() - word.size())));
    const EndsAfter* end = ends_after(word);
    if (end != nullptr && !end->after.empty() && !listed(end->after, word_before)) return true;
  }
  return false;
}

// Whether talk ends on what someone said ("My teacher said", "I was told
// this", "My tutor told us:"), or on a colon, with nothing after it but text
// around the problem: it opens what is not there.
bool talk_ends_on_what_was_said(const TemplateMatch& read, std::string_view lowered) {
  constexpr std::string_view kSaying[] = {"said", "says", "told", "tells", "wrote", "writes", "added", "adds",
                                          "mentioned", "explained", "asked", "asks", "replied", "answered",
                                          "showed", "shows", "posted", "posts", "typed", "put", "gave", "gives",
                                          "shared", "sent"};
  const auto skip_white_space = [lowered](std::size_t at, std::size_t end) {
    while (at < end && at < lowered.size() && core::is_white_space(static_cast<unsigned char>(lowered[at]))) ++at;
    return at;
  };
  // Where each stretch of text around the problem starts, and the furthest
  // it reaches from there.
  std::vector<std::pair<std::size_t, std::size_t>> reach;
  std::vector<const TemplateCapture*> talks;
  std::vector<const TemplateCapture*> courtesies;
  for (std::string_view kind : {"whole_line", "aside", "aside_mark", "aside_courtesy"}) {
    for (const TemplateCapture* aside : read.all(kind)) {
      if (aside->end > lowered.size()) continue;
      reach.emplace_back(skip_white_space(aside->start, aside->end), aside->end);
      if (kind != "whole_line") talks.push_back(aside);
      if (kind == "aside_courtesy") courtesies.push_back(aside);
    }
  }
  std::ranges::sort(reach);
  // Whether nothing but such stretches follows `at`; what a walk learns is
  // kept, so that each stretch is walked once.
  std::vector<signed char> known(reach.size(), -1);
  const auto only_asides_after = [&](std::size_t at) {
    std::vector<std::size_t> walked;
    bool only = true;
    for (;;) {
      at = skip_white_space(at, lowered.size());
      if (at >= lowered.size()) break;
      auto from = std::ranges::lower_bound(reach, std::pair{at, std::size_t{0}});
      if (from == reach.end() || from->first != at) {
        only = false;
        break;
      }
      const std::size_t index = static_cast<std::size_t>(from - reach.begin());
      if (known[index] >= 0) {
        only = known[index] == 1;
        break;
      }
      walked.push_back(index);
      std::size_t next = at;
      for (; from != reach.end() && from->first == at; ++from) next = std::max(next, from->second);
      if (next == at) {
        only = false;
        break;
      }
      at = next;
    }
    for (std::size_t index : walked) known[index] = only ? 1 : 0;
    return only;
  };
  // Without a colon, only a verb that must say what was said ends on it
  // ("My teacher said"); "My teacher said so", "the way my tutor told me",
  // "My teacher posted this" have ended.
  constexpr std::string_view kSayingBare[] = {"said", "says", "told", "tells"};
  // A verb of giving, with only whom it was given to ("My teacher gave us").
  constexpr std::string_view kGiving[] = {"gave", "give", "gives", "sent", "send", "handed"};
  for (const TemplateCapture* talk : talks) {
    std::string_view words = core::trim_end_white_space(lowered.substr(talk->start, talk->end - talk->start));
    if (!words.ends_with(':')) {
      // "the way the book says", "like my tutor said" have ended.
      const bool manner = std::ranges::any_of(std::array<std::string_view, 4>{"way", "like", "as", "how"},
                                              [words](std::string_view w) { return find_words(words, w, 0) != std::string_view::npos; });
      if (!manner && std::ranges::find(kSayingBare, last_word(words)) != std::end(kSayingBare) &&
          only_asides_after(talk->end)) {
        return true;
      }
      const std::string_view whom = last_word(words);
      if ((whom == "us" || whom == "me") &&
          std::ranges::find(kGiving, last_word(core::trim_end_white_space(words.substr(0, words.size() - whom.size())))) !=
              std::end(kGiving) &&
          only_asides_after(talk->end)) {
        return true;
      }
      continue;
    }
    words = core::trim_end_white_space(words.substr(0, words.size() - 1));
    for (bool stripped = true; stripped;) {
      stripped = false;
      for (std::string_view object : {"us", "me", "this", "that", "them", "so"}) {
        if (last_word(words) != object) continue;
        words = core::trim_end_white_space(words.substr(0, words.size() - object.size()));
        stripped = true;
      }
    }
    if (std::ranges::find(kSaying, last_word(words)) != std::end(kSaying) && only_asides_after(talk->end)) return true;
  }
  // Talk of what someone said that ends on a colon opens it, whatever words
  // stand between ("My teacher wrote on the board:", "He told everyone:");
  // a field's name does not ("My answer: ____", "Work:").
  const TemplateCapture* core = read.first("core");
  for (const TemplateCapture* talk : courtesies) {
    if (core != nullptr && talk->start < core->start) continue;
    const std::string_view words = core::trim_end_white_space(lowered.substr(talk->start, talk->end - talk->start));
    if (!words.ends_with(':')) continue;
    const bool tells = std::ranges::any_of(kSaying, [words](std::string_view verb) {
      return find_words(words, verb, 0) != std::string_view::npos;
    });
    if (tells && only_asides_after(talk->end)) return true;
  }
  return false;
}

// What may stand before a page turn after a family's core: the last of its
// lines that settle the answer once read (`item`, at least `least` of them),
// and answer blanks after a question that has ended, unless more blanks on
// the next page could ask for more (Horner's steps, as many as there are
// blanks up to one more than the degree).
struct PageTurnRules {
  std::string_view item;
  std::size_t least = 0;
  bool after_blanks = true;
};

// `said` (which starts at `start` of the text) without the answer blanks
// that end it ("What is 2^7 - 2^5? [ANS]" gives "What is 2^7 - 2^5?"), a
// line drawn to write on ("____") and an answer's field before them
// ("Answer: ____"): the blanks after a question that has ended hold its
// answer, not more of it. A mark that joins blanks stands only between them
// ("[ANS], [ANS]," leads on).
std::string_view before_answer_blanks(const TemplateMatch& read, std::string_view said, std::size_t start) {
  const std::vector<const TemplateCapture*> blanks = read.all("blank");
  std::size_t end = said.size();
  for (;;) {
    std::size_t k = end;
    const auto joins = [&](char c) {
      return c == ' ' || c == '\t' || c == '\n' || c == '\r' || (end < said.size() && (c == ',' || c == ';' || c == '&'));
    };
    while (k > 0 && joins(said[k - 1])) --k;
    std::size_t line = k;
    while (line > 0 && said[line - 1] == '_') --line;
    if (k - line >= 3) {
      end = line;
      continue;
    }
    const auto blank = std::ranges::find_if(blanks, [&](const TemplateCapture* b) { return b->end == start + k; });
    if (blank == blanks.end() || (*blank)->start < start) break;
    end = (*blank)->start - start;
  }
  if (end == said.size()) return said;
  std::string_view rest = core::trim_end_white_space(said.substr(0, end));
  for (std::string_view field : {"final answer:", "answers:", "answer:", "ans:", "answer =", "answer="}) {
    const std::size_t line = rest.rfind('\n');
    if (rest.ends_with(field) && (line == std::string_view::npos ? 0 : line + 1) == rest.size() - field.size()) {
      return core::trim_end_white_space(rest.substr(0, rest.size() - field.size()));
    }
  }
  return rest;
}

// Whether the last line of `said` (which starts at `start` of the text) ends
// on the last of at least `least` `item`s read, with only a closing mark
// after it: a table's row by its y ("3,9", "| 0 | 3 |", "x = 3, y = 9"; not
// "3 9 and the answer" nor "y: 9;", which leads on), a system's equation, a
// line's point.
bool ends_on_an_item(const TemplateMatch& read, std::string_view item, std::size_t least, std::string_view said,
                     std::size_t start) {
  const std::vector<const TemplateCapture*> items = read.all(item);
  if (items.size() < std::max<std::size_t>(least, 1)) return false;
  const TemplateCapture* last = *std::ranges::max_element(items, {}, &TemplateCapture::start);
  const std::size_t line = said.rfind('\n');
  return last->start >= start + (line == std::string_view::npos ? 0 : line) && last->end <= start + said.size() &&
         std::ranges::all_of(said.substr(last->end - start), [](char c) {
           return c == ' ' || c == '\t' || c == '|' || c == ')' || c == ']' || c == '.' || c == '$';
         });
}

// Whether the problem may say more than the text holds, so that what is
// missing may change the answer:
// - it goes on from a page before or to one after ("continued", "(cont.)",
//   "Question 3 continues on the next page");
// - the core says there is more ("... and so on", "etc.");
// - the core ends its line where a sentence cannot (ends_leading_on; "pls
//   and thank u" goes on on its line), and so does a line before the text
//   around the problem (line_leads_on_into_an_aside), before a sign-off
//   (leads_on_into_a_whole_line) or before a courtesy on its line
//   (leads_on_before_a_courtesy);
// - talk ends on what someone said (talk_ends_on_what_was_said);
// - a page is turned after the core ("[Turn over]", "PTO", "Overleaf") where
//   the line before the turn is no closed sentence (closed_sentence): after
//   an option or a field's blank the next page may hold more. Where the
//   lines read already settle the answer (`turn_rules`: a table's three rows
//   or more, all on one line; a line's two points; a system's equations,
//   with one solution), more of them on the next page could only agree with
//   it or contradict the problem, so the turn may follow one.
bool core_is_cut_off(const TemplateMatch& read, std::string_view lowered, const PageTurnRules& turn_rules) {
  constexpr std::string_view kGoesOn[] = {"continued", "continues", "cont'd", "contd", "cont."};
  if (std::ranges::any_of(kGoesOn, [lowered](std::string_view phrase) {
        return find_words(lowered, phrase, 0) != std::string_view::npos;
      })) {
    return true;
  }
  const TemplateCapture* core = read.first("core");
  if (core == nullptr || core->end > lowered.size()) return false;
  std::string_view said = core::trim_end_white_space(lowered.substr(core->start, core->end - core->start));
  if (said.ends_with("so on") || said.ends_with("so forth") || said.ends_with("etc") || said.ends_with("etc.")) {
    return true;
  }
  constexpr std::string_view kPageTurns[] = {"turn over", "pto", "p.t.o", "overleaf", "next page", "following page",
                                             "on the back", "on the reverse", "turn the page", "over the page"};
  for (std::string_view phrase : kPageTurns) {
    const std::size_t turn = find_words(lowered, phrase, core->start);
    // "Turn over for the next question" says this one has ended, "Answers
    // on the back" where its answer stands, "Show your work on the back"
    // where the working goes.
    if (turn == std::string_view::npos || lowered.substr(turn).starts_with("turn over for") ||
        names_answer_or_work_before(lowered.substr(0, turn))) {
      continue;
    }
    std::size_t line_start = lowered.rfind('\n', turn);
    line_start = line_start == std::string_view::npos || line_start < core->start ? turn : line_start + 1;
    const std::string_view before = core::trim_end_white_space(lowered.substr(core->start, line_start - core->start));
    if (!turn_rules.item.empty() && ends_on_an_item(read, turn_rules.item, turn_rules.least, before, core->start)) {
      continue;
    }
    const std::string_view asked = turn_rules.after_blanks ? before_answer_blanks(read, before, core->start) : before;
    if (!closed_sentence(last_sentence(asked))) return true;
  }
  // The text's end, or the core's where its line ends there. A line of the
  // frame that is whole as it is written ends a text on its comma or arrow:
  // a sign-off whose name is left out ("Thanks,"), a name's line, a card's
  // side ("Back \u2192"), in the core's last sentence or after it.
  const auto whole_line_ends_at = [&read, lowered](std::size_t end) {
    return std::ranges::any_of(read.all("whole_line"), [&](const TemplateCapture* line) {
      return line->end <= lowered.size() &&
             core::trim_end_white_space(lowered.substr(0, line->end)).size() == end;
    });
  };
  if (leads_on_into_a_whole_line(read, lowered) || leads_on_before_a_courtesy(lowered) ||
      sentence_ends_on_a_condition(lowered) ||
      line_leads_on_into_an_aside(read, lowered, core->start, core->start + said.size())) {
    return true;
  }
  if (talk_ends_on_what_was_said(read, lowered)) return true;
  const std::string_view text = core::trim_end_white_space(lowered);
  if (!whole_line_ends_at(text.size()) && ends_leading_on(text)) return true;
  std::size_t after = core->start + said.size();
  while (after < lowered.size() && (lowered[after] == ' ' || lowered[after] == '\t' || lowered[after] == '\r')) ++after;
  // A core that ends the text on a number and a colon or a semicolon ("x
  // \u2264 4:") leads on to what is not there ("Card (back):" and "Answer:"
  // end a text as fields left empty).
  if (after >= lowered.size() && said.size() >= 2 && (said.ends_with(':') || said.ends_with(';')) &&
      is_ascii_digit(said[said.size() - 2])) {
    return true;
  }
  return (after >= lowered.size() || lowered[after] == '\n') && !whole_line_ends_at(core->start + said.size()) &&
         ends_leading_on(said);
}

// Whether a label's number numbers a section ("1.6", "7.4"), not an item.
bool numbers_a_section(std::string_view number) {
  const std::size_t dot = number.find('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < number.size() && is_ascii_digit(number[dot + 1]);
}

// Whether a word, in lower case, is the noun of one question or problem
// ("question", "q", "exercise"), not of a section or a sheet.
bool is_one_items_noun(std::string_view word) noexcept {
  constexpr std::string_view kOneItem[] = {"question", "q", "qn", "problem", "prob", "exercise", "ex", "item", "task"};
  return std::ranges::find(kOneItem, word) != std::end(kOneItem);
}

// Whether a label's noun names one question or problem ("Question",
// "Q", "Exercise"), not a section or a sheet.
bool names_one_item(const TemplateMatch& read, const TemplateCapture& noun) {
  return is_one_items_noun(core::ascii_lower(read.text_of(noun)));
}

// Whether a label's number stands right after a label's noun ("Question
// 3", "Q3.1", "No. 3").
bool numbers_the_noun(const TemplateCapture& noun, const TemplateCapture& number) {
  return number.start >= noun.end && number.start - noun.end <= 3;
}

// Whether a label's number stands right after the noun of a sheet or of a
// part of a course, which holds many items ("Worksheet 2", "Unit 4",
// "Practice 2", "Lesson 3"), on a line the problem does not start on: on the
// problem's own line it may number the problem ("Practice 2. In triangle
// ..."). Never a day's or a week's, which a problem may count in ("Day 3").
bool numbers_a_sheet(const TemplateMatch& read, const TemplateCapture& number) {
  const TemplateCapture* core = read.first("core");
  const std::size_t line_end = std::min(read.text().find('\n', number.end), read.text().size());
  if (core == nullptr || core->start < line_end) return false;
  constexpr std::string_view kSheets[] = {"section",  "paper",    "chapter", "unit",     "lesson",     "set",
                                          "module",   "worksheet", "sheet",  "quiz",     "test",       "homework",
                                          "assignment", "practice", "lecture", "deck",   "activity",   "drill"};
  return std::ranges::any_of(read.all("label_noun"), [&](const TemplateCapture* noun) {
    return numbers_the_noun(*noun, number) &&
           std::ranges::find(kSheets, core::ascii_lower(read.text_of(*noun))) != std::end(kSheets);
  });
}

// Whether two labels before the problem name two problems: labels of one
// kind by different numbers, on different lines ("Question 2\nI'm stuck on
// question 3:", "Worksheet 2 ... question 2 of worksheet 3", "HW 2\nHW 3",
// "2.\n3."), or by the same noun on one line ("Question 2, question 3").
// Labels of different nouns on one line number one item as a whole
// ("Exercise 9C, question 7"). A section's number numbers no item but after
// a question's noun ("Question 4.1"). After the problem a label may name the
// next one ("Turn over for Question 7").
bool labels_name_two_items(const TemplateMatch& read) {
  // A line of labels holds a few of them, and a problem's head a few kinds
  // of label; more are a list of problems.
  constexpr std::size_t kMostOnALine = 8;
  constexpr std::size_t kMostKinds = 16;
  const TemplateCapture* core = read.first("core");
  const std::string_view text = read.text();
  // Each kind of label: the line it first stands on, and the numbers and
  // nouns it has there.
  struct Kind {
    std::string name;
    std::size_t line;
    std::vector<std::pair<std::string, std::string>> numbered;  // a number and the noun before it
  };
  std::vector<Kind> kinds;
  std::size_t scanned = 0;  // the text is looked at up to here, once
  std::size_t line = 0;     // where the line of the number looked at starts
  // A range of items named ("In Exercises 19-24") is read with what it names.
  const std::vector<const TemplateCapture*> named = read.all("named_item");
  auto range = named.begin();
  // The labels' numbers, in numerals and words too ("Question II", "Question
  // two"), in text order.
  const std::vector<const TemplateCapture*> numbers = read.all("label_number");
  const std::vector<const TemplateCapture*> numerals = read.all("label_numeral");
  std::vector<const TemplateCapture*> labels;
  labels.reserve(numbers.size() + numerals.size());
  std::ranges::merge(numbers, numerals, std::back_inserter(labels), {}, &TemplateCapture::start,
                     &TemplateCapture::start);
  for (const TemplateCapture* number : labels) {
    if (core == nullptr || number->end > core->start) break;
    while (range != named.end() && (*range)->end <= number->start) ++range;
    if (range != named.end() && (*range)->start <= number->start) continue;
    for (; scanned < number->start; ++scanned) {
      if (text[scanned] == '\n') line = scanned + 1;
    }
    // The item's part written right after its number belongs to it ("Question
    // 2 (a)", "Q2b").
    std::string said = core::ascii_lower(read.text_of(*number));
    if (std::size_t after = number->end; is_ascii_digit(said.back())) {
      while (after < text.size() && (text[after] == ' ' || text[after] == '(')) ++after;
      if (after < text.size() && is_ascii_letter(text[after]) &&
          (after + 1 == text.size() || std::string_view(").:\n").contains(text[after + 1]))) {
        said += static_cast<char>(text[after] | 0x20);
      }
    }
    // The noun right before the number: a blank, '#', '.', ':', '-' or a
    // no-break space between them ("Question  #  2"). A number alone at a
    // line's start is a bare label ("2.").
    std::size_t end = number->start;
    while (end > 0 && number->start - end < 6 &&
           (std::string_view(" \t#.:-").contains(text[end - 1]) || text[end - 1] == '\xa0' || text[end - 1] == '\xc2')) {
      --end;
    }
    std::size_t start = end;
    while (start > 0 && is_ascii_letter(text[start - 1])) --start;
    // '#' names the number where no item's noun does ("#2", "stuck on #3").
    std::string noun = core::ascii_lower(text.substr(start, end - start));
    if (text.substr(end, number->start - end).contains('#') && !is_one_items_noun(noun)) {
      noun = std::string(1, '#');
    }
    if (noun.empty() && number->start != line) continue;
    std::string kind = is_one_items_noun(noun) ? "item" : noun;
    if (numbers_a_section(said) && kind != "item") continue;
    auto seen = std::ranges::find(kinds, kind, &Kind::name);
    if (seen == kinds.end()) {
      if (kinds.size() == kMostKinds) return true;
      kinds.push_back({std::move(kind), line, {{said, std::move(noun)}}});
      continue;
    }
    const bool known = std::ranges::any_of(seen->numbered, [&](const auto& other) { return other.first == said; });
    if (seen->line != line) {
      if (!known) return true;
      continue;
    }
    if (!known && std::ranges::any_of(seen->numbered, [&](const auto& other) { return other.second == noun; })) {
      return true;
    }
    if (seen->numbered.size() == kMostOnALine) return true;
    seen->numbered.emplace_back(said, std::move(noun));
  }
  return false;
}

// Whether a label's number follows a question's or a problem's noun
// ("Question 3.2", "Q3.1"): it numbers that one, not a section.
bool after_a_question_noun(const TemplateMatch& read, const TemplateCapture& label) {
  return std::ranges::any_of(read.all("label_noun"), [&](const TemplateCapture* noun) {
    return numbers_the_noun(*noun, label) && names_one_item(read, *noun);
  });
}

// Whether every label after text that names the problems asked by their
// place (`named_item`) names one of them (a label before it may number the
// section they are in: "Exercises 5.3 ... In Exercises 19-24, ..."): a
// number within the one or the range named, a letter named.
bool labels_agree_with_named_items(const TemplateMatch& read) {
  const std::vector<const TemplateCapture*> numbers = read.all("label_number");
  const std::vector<const TemplateCapture*> letters = read.all("label_letter");
  const auto number_of = [&read](const TemplateCapture* label) {
    return std::strtod(std::string(read.text_of(*label)).c_str(), nullptr);  // "3.1.2" numbers section 3.1
  };
  const auto letter_of = [&read](const TemplateCapture* label) { return core::ascii_lower(read.text_of(*label)); };
  for (const TemplateCapture* named : read.all("named_item")) {
    const auto inside = [named](const TemplateCapture* label) {
      return label->start >= named->start && label->end <= named->end;
    };
    const auto after = [named](const TemplateCapture* label) { return label->start >= named->end; };
    // Before it, a label that numbers no section and no sheet numbers the
    // problem named ("Question 3. ... I'm stuck on question 5." names
    // another; "Worksheet 2" does not).
    const auto item_before = [&](const TemplateCapture* label) {
      return label->end <= named->start && !numbers_a_sheet(read, *label) &&
             (!numbers_a_section(read.text_of(*label)) || after_a_question_noun(read, *label));
    };
    // A question's label before it in a numeral or in words ("Question iv.",
    // "Question four.") cannot be told to be the one named: it may be another.
    const auto numbered = [&](const TemplateCapture* noun) {
      return std::ranges::any_of(numbers, [&](const TemplateCapture* label) { return numbers_the_noun(*noun, *label); });
    };
    if (std::ranges::any_of(read.all("label_noun"), [&](const TemplateCapture* noun) {
          return noun->end <= named->start && names_one_item(read, *noun) && !numbered(noun);
        })) {
      return false;
    }
    std::vector<double> named_numbers;
    std::vector<std::string> named_letters;
    for (const TemplateCapture* label : numbers | std::views::filter(inside)) named_numbers.push_back(number_of(label));
    for (const TemplateCapture* label : letters | std::views::filter(inside)) named_letters.push_back(letter_of(label));
    for (const TemplateCapture* label : numbers | std::views::filter([&](const TemplateCapture* label) {
                                          return after(label) || item_before(label);
                                        })) {
      const double number = number_of(label);
      if (named_numbers.empty() || number < std::ranges::min(named_numbers) || number > std::ranges::max(named_numbers)) {
        return false;
      }
    }
    for (const TemplateCapture* label : letters | std::views::filter(after)) {
      if (std::ranges::find(named_letters, letter_of(label)) == named_letters.end()) return false;
    }
  }
  return true;
}

// Whether a capture stands inside the core, after its start.
auto inside(const TemplateCapture& core) {
  return [&core](const TemplateCapture* capture) { return capture->start > core.start && capture->end <= core.end; };
}

// Whether a text as written holds a list whose items the markup numbers
// ("<ol start=\"15\">", "\begin{enumerate}", "\item").
bool holds_a_list(std::string_view written) {
  return std::ranges::any_of(std::array<std::string_view, 4>{"<ol", "<li", "\\item", "\\begin{enumerate}"},
                             [written](std::string_view mark) { return written.contains(mark); });
}

// How many lines of a text start with an item's number: "15.", "3)",
// "(14)", "[14]", "#14" ("1.6 Exercises" numbers a section).
std::size_t numbered_lines(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = core::trim_start_white_space(text.substr(start, end - start));
    std::size_t i = !line.empty() && std::string_view("([#").contains(line[0]) ? 1 : 0;
    const std::size_t digits = i;
    while (i < line.size() && is_ascii_digit(line[i])) ++i;
    while (i + 1 < line.size() && line[i] == '.' && is_ascii_digit(line[i + 1])) {
      ++i;
      while (i < line.size() && is_ascii_digit(line[i])) ++i;
    }
    const bool opened = digits == 1 && line[0] != '#';
    if (i > digits && (line[0] == '#' || (i < line.size() && std::string_view(opened ? ")]" : ".)").contains(line[i])))) {
      ++count;
    }
    start = end + 1;
  }
  return count;
}

// Whether a label is the number of the one item asked after the direction
// that names the items by their numbers ("In Exercises 31-36, solve the
// compound inequality.\n\n33. x <= 15 and x <= 9"): the direction is the
// rest of the named items' line and ends its sentence, the label starts a
// line of its own after it, no other item is numbered (before the named
// items only a section is: "Exercises 1.6"), and nothing around a problem
// follows it. What stands before it is said of every item named; what
// follows is the item's own. A number on a line of its own that the markup
// layer dropped ("(14)") is counted in the text as written. A sheet's
// direction ("Directions: Circle the letter of every choice ...") names
// every item on it, so the one item numbered after it is the one asked.
bool numbers_the_one_item(const TemplateMatch& read, std::string_view lowered, std::string_view written,
                          const TemplateCapture& label) {
  const TemplateCapture* named = read.first("named_item");
  if (named == nullptr) named = read.first("sheet_direction");
  const TemplateCapture* core = read.first("core");
  if (named == nullptr || core == nullptr || label.start < named->end || label.start > lowered.size()) return false;
  const auto elsewhere = [&](const TemplateCapture* other) {
    return other->start >= named->end || (other->end <= named->start && !numbers_a_section(read.text_of(*other)) &&
                                          !numbers_a_sheet(read, *other));
  };
  if (std::ranges::count_if(read.all("label_number"), elsewhere) != 1 || numbered_lines(written) != 1) return false;
  // Nothing around a problem after it, inside the item: "Exercise sixteen:",
  // "Next exercise:" may start another.
  if (std::ranges::any_of(read.captures(), [&](const TemplateCapture& aside) {
        return aside.name.starts_with("aside") && aside.start > label.end && aside.end <= core->end;
      })) {
    return false;
  }
  const std::string_view before = lowered.substr(named->end, label.start - named->end);
  const std::string_view direction = core::trim_end_white_space(before);
  const std::string_view gap = before.substr(direction.size());
  return !direction.empty() && !direction.contains('\n') && std::string_view(".:").contains(direction.back()) &&
         gap.contains('\n');
}

// Whether a mark between the core's sentences that is a number alone may be
// a factor or a divisor: one in brackets that no sentence's end stands
// before, on its line or the line before ("\frac{2x+2}{x+1} \u00b7 (2)?",
// "\frac{2x+2}{x+1}\n(2)"), one right before an operand ("(2) x <= 12"),
// and a score's "/2". "(1) degrees ...? (2) seconds ..." are marks or
// parts' labels.
bool bare_mark_may_be_a_factor(const TemplateMatch& read, std::string_view lowered) {
  const TemplateCapture* core = read.first("core");
  if (core == nullptr) return false;
  for (const TemplateCapture* mark : read.all("aside_mark") | std::views::filter(inside(*core))) {
    const std::string_view said = read.text_of(*mark);
    if (std::ranges::any_of(said, is_ascii_letter)) continue;
    if (said.starts_with('/')) return true;
    const std::string_view before = core::trim_end_white_space(lowered.substr(0, mark->start));
    if (!before.empty() && std::string_view(".?!:").find(before.back()) == std::string_view::npos) return true;
    // Before an operand it may multiply it ("(2) x <= 12", "(2) \cos").
    std::size_t next = mark->end;
    while (next < lowered.size() && (lowered[next] == ' ' || lowered[next] == '\t')) ++next;
    if (next < lowered.size() && (std::string_view("0123456789(\\-$`\"*").find(lowered[next]) != std::string_view::npos ||
                                  (is_ascii_letter(lowered[next]) && !word_is_next(lowered, next)))) {
      return true;
    }
  }
  return false;
}

// Whether text starts, after a label's marks, with what names which one of
// several: a number, a letter, a roman numeral or a number's name ("16",
// "B", "XVI", "sixteen").
bool names_which_one(std::string_view text) {
  constexpr std::string_view kNumberNames[] = {
      "one",      "two",      "three",   "four",     "five",     "six",     "seven",     "eight",
      "nine",     "ten",      "eleven",  "twelve",   "thirteen", "fourteen", "fifteen",  "sixteen",
      "seventeen", "eighteen", "nineteen", "twenty", "thirty",   "forty",   "fifty",     "sixty",
      "seventy",  "eighty",   "ninety",  "hundred"};
  // A label's marks, a line's end, and any space or dash beyond ASCII
  // ("Problem\u00a016", "Problem \u2013 16", "Exercise\n16.").
  std::size_t i = 0;
  while (i < text.size() && (std::string_view(" \t\r\n.:#-([").contains(text[i]) ||
                             static_cast<unsigned char>(text[i]) >= 0x80)) {
    ++i;
  }
  if (i < text.size() && is_ascii_digit(text[i])) return true;
  const std::string_view word = text.substr(i, word_end(text, i) - i);
  return word.size() == 1 ||
         (!word.empty() && word.size() <= 8 && word.find_first_not_of("ivxlc") == std::string_view::npos) ||
         listed(kNumberNames, word);
}

// Whether the parts' labels of the problem (its core and what follows it) run
// out of order ("(b) ... (a) ...", "(2) [ANS], (1) [ANS]"). Labels of one
// kind (letters, roman numerals, digits) run in order, or each run of them
// restarts at the first ("(a) ...? (b) ...? (a) [ANS] (b) [ANS]", "Given:
// 1. ... 2. ... Find: 1. ... 5. ..."); other orders may ask the answers in
// another order. A label is read as written, whatever reads it: in brackets
// ("(b)", "[2]", "(ii)"), a letter or numeral before ")" ("b) ..."), a
// number at a line's start before "." or ")" ("2. ..."), or after "Part"
// ("Part 2:"); before a word, a number, a blank or a line's end, never
// before a sign that joins it to a number ("(4) + (1)").
bool parts_out_of_order(std::string_view lowered, const TemplateCapture& core) {
  enum Kind { kLetter, kRoman, kDigit };
  struct Label {
    Kind kind;
    int rank;
  };
  constexpr std::string_view kRomans[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii"};
  const auto read_label = [&](std::string_view token) -> std::optional<Label> {
    if (const auto roman = std::ranges::find(kRomans, token); roman != std::end(kRomans)) {
      return Label{kRoman, static_cast<int>(roman - std::begin(kRomans))};
    }
    if (token.size() == 1 && token[0] >= 'a' && token[0] <= 'h') return Label{kLetter, token[0] - 'a'};
    if (token.size() == 1 && token[0] >= '1' && token[0] <= '9') return Label{kDigit, token[0] - '1'};
    return std::nullopt;
  };
  const auto white = [](std::string_view text, std::size_t at) {
    const char c = text[at];
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
           (static_cast<unsigned char>(c) == 0xA0 && at > 0 && static_cast<unsigned char>(text[at - 1]) == 0xC2);
  };
  // What may stand before a label, and after it.
  const auto boundary_before = [&](std::string_view text, std::size_t at) {
    return at == 0 || white(text, at - 1) || std::string_view(".,;:?!").contains(text[at - 1]);
  };
  const auto follows_a_label = [&](std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || white(text, at))) {
      if (text[at] == '\n') return true;
      ++at;
    }
    return at >= text.size() || is_ascii_letter(text[at]) || is_ascii_digit(text[at]) ||
           std::string_view("[:_-$\\,.?;").contains(text[at]) || static_cast<unsigned char>(text[at]) >= 0x80;
  };
  const auto line_start = [](std::string_view text, std::size_t at) {
    const std::size_t before = at == 0 ? std::string_view::npos : text.find_last_not_of(" \t", at - 1);
    return before == std::string_view::npos || text[before] == '\n';
  };
  // The core from its line's start (a label before its first words: "1.
  // sin(a)=0.6") and what follows it: its closing, and labels after its last
  // question ("... per second?(a)").
  const std::string_view text = lowered;
  const std::size_t line = core.start == 0 ? std::string_view::npos : text.rfind('\n', core.start - 1);
  std::vector<Label> labels;
  for (std::size_t i = line == std::string_view::npos ? 0 : line + 1; i < text.size(); ++i) {
    if (!boundary_before(text, i)) continue;
    std::size_t start = i;
    char close = 0;
    if (text[i] == '(' || text[i] == '[') {
      close = text[i] == '(' ? ')' : ']';
      start = i + 1;
    } else if (text.substr(i).starts_with("part ")) {
      start = i + 5;
    }
    std::size_t end = start;
    while (end < text.size() && end - start < 4 && (is_ascii_letter(text[end]) || is_ascii_digit(text[end]))) ++end;
    if (end == start || end >= text.size()) continue;
    const std::optional<Label> label = read_label(text.substr(start, end - start));
    if (!label) continue;
    bool closed = false;
    if (close != 0) {
      closed = text[end] == close;
    } else if (start != i) {  // after "Part"
      closed = std::string_view(":.)").contains(text[end]) || white(text, end);
    } else if (text[end] == ')') {  // "b) ...", digits only at a line's start
      closed = label->kind != kDigit || line_start(text, i);
    } else if (text[end] == '.') {  // "2. ..." at a line's start
      closed = line_start(text, i);
    }
    if (closed && follows_a_label(text, end + 1)) labels.push_back(*label);
  }
  // Of each kind: one run in order, or runs that each start at the first.
  for (Kind kind : {kLetter, kRoman, kDigit}) {
    std::vector<int> ranks;
    for (const Label& label : labels) {
      if (label.kind == kind) ranks.push_back(label.rank);
    }
    std::size_t runs = 0;
    bool restarts = true;
    for (std::size_t k = 0; k < ranks.size(); ++k) {
      if (k == 0 || ranks[k] <= ranks[k - 1]) {
        ++runs;
        restarts = restarts && ranks[k] == 0;
      }
    }
    if (runs > 1 && !restarts) return true;
  }
  return false;
}

// Whether text around a problem between the core's sentences, with more of
// the core after it, may part two problems: it names a problem, a sheet's
// part, a move to another or presents one ("Exercise 16:", "Quiz 3, #4",
// "Section B:", "Next one:", "Card 16 of 40", "END OF QUESTION 15", "Here's
// the question you mentioned:"). A part's label, who
// speaks, a mark, a remark or a courtesy does not ("Part (b)", "Tutor:",
// "(2 marks)", "Show your work.", "ok"), nor what follows the problem's last
// words ("[Turn over for Question 4]"). A closing's blanks ("Answer: [ANS]")
// are the problem's words.
bool parts_two_problems(const TemplateMatch& read, std::string_view lowered, const TemplateCapture& core) {
  // A problem, a sheet or a part of a sheet, by its name.
  constexpr std::string_view kApart[] = {
      "problem", "problems", "problema", "question", "questions", "ques",     "qstn",      "qu",
      "qn",      "q",        "exercise", "exercises", "excercise", "ejercicio", "aufgabe",  "exer",
      "ex",      "example",  "task",     "item",     "prob",      "prb",       "number",    "num",
      "nr",      "no",       "activity", "challenge", "puzzle",   "riddle",    "brainteaser", "teaser",
      "bonus",   "drill",    "card",     "section",  "chapter",   "ch",        "unit",      "lesson",
      "set",     "level",    "version",  "station",  "worksheet", "homework",  "hw",        "quiz",
      "test",    "exam",     "paper",    "deck",     "slide",     "progress",  "ticket",    "warm",
      "assignment", "module", "sheet",   "lecture"};
  // A move to another: "next", "another" or "new" before "one" or a
  // problem's name, and "one more" ("Next one:", "another problem", "ok one
  // more:"; "see you next week" and "last one from the sheet" are none).
  constexpr std::string_view kToAnother[] = {"next", "another", "new"};
  // A problem's name that leads on to what follows as a label ("Task:",
  // "Question:"): the same problem's.
  constexpr std::string_view kLeadsOn[] = {"question", "q", "qn", "task", "part"};
  std::vector<const TemplateCapture*> asides;
  for (const TemplateCapture& capture : read.captures()) {
    if (capture.name.starts_with("aside")) asides.push_back(&capture);
  }
  std::ranges::sort(asides, {}, &TemplateCapture::start);
  // The problem runs on to its last closing ("Answer: [ANS]"); the end of
  // its last text that no aside holds, or 0.
  std::size_t problem_end = core.end;
  for (const TemplateCapture* closing : read.all("closing")) problem_end = std::max(problem_end, closing->end);
  // A fact that holds for every problem may lead the core ("The angles of
  // any triangle add up to 180\u00b0.\n\nExample 3. In triangle ABC ..."):
  // the problem's own words start after it, and text around the problem
  // before them leads it.
  std::size_t problem_start = core.start;
  for (const TemplateCapture* fact : read.all("fact")) {
    if (fact->start >= core.start && fact->end <= lowered.size() &&
        core::trim_white_space(lowered.substr(core.start, fact->start - core.start)).empty()) {
      problem_start = std::max(problem_start, fact->end);
    }
  }
  const std::vector<const TemplateCapture*> blanks = read.all("blank");
  std::size_t first_text = lowered.size();
  std::size_t last_text = 0;
  // The core's last word or number outside asides and blanks (a letter
  // alone names a blank).
  std::size_t last_word = 0;
  std::size_t reach = 0;
  auto aside = asides.begin();
  for (std::size_t i = core.start; i < std::min(problem_end, lowered.size());) {
    for (; aside != asides.end() && (*aside)->start <= i; ++aside) reach = std::max(reach, (*aside)->end);
    if (reach > i) {
      i = reach;
    } else {
      if (!core::is_white_space(static_cast<unsigned char>(lowered[i]))) {
        if (i >= problem_start) first_text = std::min(first_text, i);
        last_text = i + 1;
        const bool word_or_number =
            i + 1 < core.end &&
            (is_ascii_digit(lowered[i]) || (is_ascii_letter(lowered[i]) && is_ascii_letter(lowered[i + 1])));
        if (word_or_number && std::ranges::none_of(blanks, [i](const TemplateCapture* blank) {
              return blank->start <= i && i < blank->end;
            })) {
          last_word = i + 1;
        }
      }
      ++i;
    }
  }
  return std::ranges::any_of(asides, [&](const TemplateCapture* between) {
    if (between->start <= core.start || between->end <= first_text || last_text <= between->end ||
        between->end > lowered.size()) {
      return false;
    }
    const std::string_view said = lowered.substr(between->start, between->end - between->start);
    // Its words, each with where it ends in `said`, and the first few of them.
    struct Word {
      std::string_view text;
      std::size_t end;
    };
    std::vector<Word> all_words;
    core::any_letter_run(said, [&](std::string_view word, std::size_t start) {
      all_words.push_back({word, start + word.size()});
      return false;
    });
    std::vector<std::string_view> words;
    for (const Word& word : all_words | std::views::take(4)) words.push_back(word.text);
    // A card's side ("[Back]", "(back)", "Card back:", "Reverse side:",
    // "[Flip]") with more of the problem's words or numbers after it: they
    // are its answer's or another card's; blanks there are where its answer
    // goes ("BACK: [ANS]", "Back: x = ?, y = ?").
    constexpr std::string_view kSides[] = {"front", "back", "side", "reverse", "flip", "verso", "rear", "over"};
    if (words.size() <= 3 && std::ranges::any_of(words, [&](std::string_view word) { return listed(kSides, word); }) &&
        between->end < last_word) {
      return true;
    }
    // Talk that ends on a colon and names a problem, or one, or thanks for
    // something or has a doubt, presents what follows ("the percent one:",
    // "This is the one from class:", "Thanks for the help:", "I have a doubt
    // about this one:"); "Your task:", "Give the steps:" and "ok last one
    // from the sheet:" lead on to this one's.
    // Words of talk that, before a colon, present what follows: thanks,
    // a doubt, "also", "one", and whose it is ("Hers:", "my friend's:").
    constexpr std::string_view kPresentsWithColon[] = {"one",    "thanks", "thank", "thx",  "ty",     "tysm", "ta",
                                                       "cheers", "appreciated", "doubt", "also", "his", "hers", "ours",
                                                       "theirs", "yours", "turn"};
    std::size_t after = between->end;
    while (after < lowered.size() && (lowered[after] == ' ' || lowered[after] == '\t')) ++after;
    const bool colon =
        core::trim_end_white_space(said).ends_with(':') || (after < lowered.size() && lowered[after] == ':');
    std::string_view owned = core::trim_end_white_space(said);
    if (owned.ends_with(':')) owned = core::trim_end_white_space(owned.substr(0, owned.size() - 1));
    const bool whose = owned.ends_with("'s") || owned.ends_with("\u2019s");
    if (colon &&
        (whose || std::ranges::any_of(all_words, [&](const Word& word) {
           return listed(kPresentsWithColon, word.text) || (listed(kApart, word.text) && !listed(kLeadsOn, word.text));
         })) &&
        said.find("last one") == std::string_view::npos) {
      return true;
    }
    // A card's note to turn it over: what follows is on its other side.
    if (std::ranges::any_of(all_words, [](const Word& word) { return word.text == "turn"; }) &&
        std::ranges::any_of(all_words, [](const Word& word) { return word.text == "over"; })) {
      return true;
    }
    // A remark or a mark in brackets ("(See Example 3.)", "(Total for
    // Question 3 is 2 marks)").
    if (said.starts_with('(')) return false;
    // A problem's name alone, as a heading ("Example", "Example \u2014",
    // "Worked example", "Bonus question"), starts another; one that leads on
    // to what follows ("Task:", "Question:") goes on with this one.
    constexpr std::string_view kNamed[] = {"worked", "sample", "bonus", "examples"};
    if (!words.empty() && words.size() <= 3 && std::ranges::all_of(words, [&](std::string_view word) {
          return listed(kApart, word) || listed(kNamed, word);
        })) {
      const bool leads_on =
          words.size() == 1 && core::trim_end_white_space(said).ends_with(':') && listed(kLeadsOn, words[0]);
      if (!leads_on) return true;
    }
    // Words that present a problem, before or after its name ("Here's the
    // question", "the question you mentioned", "I found the one"), or before
    // a colon.
    constexpr std::string_view kPresenting[] = {"here", "heres", "mentioned", "sent", "found", "below"};

    for (std::size_t hash = said.find('#'); hash != std::string_view::npos; hash = said.find('#', hash + 1)) {
      if (hash + 1 < said.size() && is_ascii_digit(said[hash + 1])) return true;
    }
    bool presenting = false;
    bool named = false;
    for (std::size_t k = 0; k < all_words.size(); ++k) {
      const std::string_view word = all_words[k].text;
      const std::string_view then = k + 1 < all_words.size() ? all_words[k + 1].text : std::string_view();
      if (listed(kToAnother, word) && (then == "one" || listed(kApart, then))) return true;
      if (word == "one" && said.substr(all_words[k].end).starts_with(" more")) return true;
      named = named || word == "one" || listed(kApart, word);
      presenting = presenting || listed(kPresenting, word);
      if (presenting && named) return true;
      // What shows something of one's own ("Here's mine.", "Mine:", "Here's
      // my brother's."), or hands it over ("Here you go.", "Here it is."),
      // shows another.
      const auto owner_follows = [&] {
        return std::ranges::any_of(all_words | std::views::drop(k + 1) | std::views::take(2), [](const Word& next) {
          return next.text == "my" || next.text == "his" || next.text == "her" || next.text == "our";
        });
      };
      if (word == "mine" || word == "pto" || (word == "your" && then == "turn") ||
          (word == "here" && (then == "you" || then == "it" || then == "ya" || then == "u")) ||
          ((word == "heres" || word == "here") && owner_follows())) {
        return true;
      }
      // A name only with what names which one right after it ("Section B",
      // "Exercise 16", "Problem XVI"; "Your task:", "The question reads:"
      // and "This question is worth 2 marks." name none).
      if (listed(kApart, word) && names_which_one(said.substr(all_words[k].end))) return true;
    }
    // What presents with a colon presents what follows ("Here's mine:",
    // "here:"), between a problem's sentences another's.
    return presenting && core::trim_end_white_space(said).ends_with(':');
  });
}

// Whether the text after the core, on its line or a later one, tells to
// answer a question or a part by its label ("Answer question (b).", "Attempt item 2.", "can you do #5
// too?", "(2 marks - answer for question 2)" between a problem's questions):
// the problem may have more parts than the one the check reads, or another
// problem may be meant. The core's first line may carry its own label
// ("Problem 3: Solve ..."). `written` is the text as written, lowered.
bool asks_for_a_labelled_part(const TemplateMatch& read, std::string_view lowered, std::string_view written) {
  // Text that names the problems asked by their place ("Do problem 4.",
  // "Attempt exercises 31-36.", "Could you look at problem 12?", "the last
  // homework problem") names others where a label after it names another
  // place ("Problem 3: ...", "Problem 7 of 8: "): a number outside the one or
  // the range named, a letter other than the one named, any label where only
  // a position is named.
  if (!labels_agree_with_named_items(read) || labels_name_two_items(read)) return true;
  const TemplateCapture* core = read.first("core");
  if (core == nullptr || core->start >= lowered.size()) return false;
  // Under text that names the problems asked, a number between the core's
  // sentences, as a label or a mark, may be another problem's ("In
  // Exercises 13-18, find ...\n(14) ...\n(15) ..."), not a part's, but for
  // the one item's number after the direction that names them; so may more
  // than one numbered line or a numbered list as written, whose numbers the
  // markup layer drops.
  if (read.has("named_item") &&
      (numbered_lines(written) > 1 || holds_a_list(written) ||
       std::ranges::any_of(read.all("label_number"),
                           [&](const TemplateCapture* label) {
                             return inside(*core)(label) && !numbers_the_one_item(read, lowered, written, *label);
                           }) ||
       std::ranges::any_of(read.all("marks"), inside(*core)))) {
    return true;
  }
  if (parts_two_problems(read, lowered, *core) || parts_out_of_order(lowered, *core)) return true;
  // An item's number between a direction and its item stands only there.
  const std::vector<const TemplateCapture*> numbers = read.all("label_number");
  if (std::ranges::any_of(read.all("item_label"), [&](const TemplateCapture* item) {
        const auto number = std::ranges::find_if(numbers, [item](const TemplateCapture* label) {
          return label->start >= item->start && label->end <= item->end;
        });
        return number == numbers.end() || !numbers_the_one_item(read, lowered, written, **number);
      })) {
    return true;
  }
  constexpr std::string_view kDoing[] = {"answer", "answers", "attempt", "do", "complete", "solve", "try", "need",
                                         "help", "too", "also"};
  constexpr std::string_view kParts[] = {"question", "questions", "part", "parts", "item", "problem", "problems",
                                         "exercise", "task", "tasks", "number", "no", "q"};
  // The rest of the core's first line after it, if it ends there, and each
  // line after that line.
  const std::size_t first_line_end = std::min(lowered.find('\n', core->start), lowered.size());
  for (std::size_t start = std::min(core->end, first_line_end + 1); start < lowered.size();) {
    std::size_t end = lowered.find('\n', start);
    if (end == std::string_view::npos) end = lowered.size();
    const std::string_view line = lowered.substr(start, end - start);
    bool doing = false;
    bool labelled = false;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '#' && i + 1 < line.size() && is_ascii_digit(line[i + 1])) labelled = true;
      if (!is_ascii_letter(line[i])) {
        ++i;
        continue;
      }
      const std::size_t j = word_end(line, i);
      const std::string_view word = line.substr(i, j - i);
      if (listed(kDoing, word)) doing = true;
      if (listed(kParts, word)) {
        // Its label: a number, a letter alone or in brackets, a numeral;
        // after a stop only a number ("no. 5"), a letter there starting the
        // next sentence ("… a dumb question. I am sure …").
        std::size_t k = j;
        bool stopped = false;
        while (k < line.size() && (line[k] == ' ' || line[k] == '.' || line[k] == '#')) stopped |= line[k++] == '.';
        if (k < line.size() && line[k] == '(') ++k;
        std::size_t id = k;
        while (id < line.size() && (is_ascii_digit(line[id]) || is_ascii_letter(line[id]))) ++id;
        const std::string_view label = line.substr(k, id - k);
        // A part's label that starts a line of the core and is closed by a
        // colon or a bracket names that line's own part ("Part B: Solve for
        // x."); after the core it names another ("Question 2: help").
        const bool starts_line = line.find_first_not_of(" \t") == i;
        const bool own = starts_line && start < core->end && id < line.size() && (line[id] == ':' || line[id] == ')');
        if (!own && !label.empty() && (is_ascii_digit(label.front()) ||
                                       (!stopped && (label.size() == 1 || std::ranges::all_of(label, [](char c) {
                                                       return c == 'i' || c == 'v' || c == 'x';
                                                     }))))) {
          labelled = true;
        }
      }
      i = j;
    }
    if (doing && labelled) return true;
    start = end + 1;
  }
  return false;
}

// Whether a polynomial's blanks hold every one of Horner's steps, one more
// than its degree: more blanks could ask for no more.
bool blanks_hold_every_step(const TemplateMatch& read, std::size_t blanks) {
  const TemplateCapture* polynomial = read.first("polynomial");
  const PolynomialTerms* terms = polynomial ? TemplateMatch::formula_of<PolynomialTerms>(*polynomial) : nullptr;
  return terms != nullptr && !terms->empty() && blanks > terms->rbegin()->first;
}

// Whether the text writes a number, a bracket or a LaTeX group right before
// '!' ("3!", "x - y = 3 !", "\frac{3x+3}{x+1}!"), which may be its factorial
// ("!=" compares).
bool may_take_factorial(std::string_view said) {
  for (std::size_t at = said.find('!'); at != std::string_view::npos; at = said.find('!', at + 1)) {
    if (at + 1 < said.size() && said[at + 1] == '=') continue;
    std::size_t k = at;
    while (k > 0 && (said[k - 1] == ' ' || said[k - 1] == '\t')) --k;
    if (k > 0 && (is_ascii_digit(said[k - 1]) || said[k - 1] == ')' || said[k - 1] == '}')) return true;
  }
  return false;
}

// Whether a field of a sheet's head or a label is named by a word of the
// family's own objects and quantities ("Period: ____", "Period 45", "Per.
// 45" over a wheel's turning, "Level: 3" over a prize per level): its blank
// or its number may be the problem's.
bool form_names_a_quantity(const TemplateMatch& read, const ProblemTemplate& family) {
  const auto names_one = [&](const TemplateCapture* key) {
    const std::string named = core::ascii_lower(read.text_of(*key));
    return core::any_letter_run(named, [&](std::string_view word, std::size_t) { return family.is_object_word(word); });
  };
  return std::ranges::any_of(read.all("form_key"), names_one) || std::ranges::any_of(read.all("label_noun"), names_one);
}

// Whether some capture of `spans` (in text order, none inside another)
// holds [start, end).
bool held_by(const std::vector<const TemplateCapture*>& spans, std::size_t start, std::size_t end) {
  const auto after = std::ranges::upper_bound(spans, start, {}, [](const TemplateCapture* c) { return c->start; });
  if (after == spans.begin()) return false;
  const TemplateCapture* span = *std::prev(after);
  return span->start <= start && end <= span->end;
}

// Whether a line around the core is admitted by open words alone: each word
// on it outside the core was read by an open place and is none the grammar
// writes, and it has no number ("Corrigendum", "Radar antenna" over a
// turning wheel). A shape is known by its own words; a title's open words
// only stand beside them ("Brain-teaser #4", "Moodle quiz", "Theory \u2014
// Answer ALL questions"), and a name is a name's ("Sam:"). Each line is read
// once.
bool aside_of_open_words_alone(const TemplateMatch& read, const ProblemTemplate& family, std::string_view lowered) {
  const std::vector<const TemplateCapture*> words = read.all("word");
  const std::vector<const TemplateCapture*> cores = read.all("core");
  std::size_t read_up_to = 0;  // the lines before it are read
  for (const TemplateCapture* aside : read.all("aside")) {
    if (aside->end > lowered.size() || aside->start < read_up_to) continue;
    const std::size_t newline = aside->start == 0 ? std::string_view::npos : lowered.rfind('\n', aside->start - 1);
    const std::size_t line_start = newline == std::string_view::npos ? 0 : newline + 1;
    const std::size_t line_end = std::min(lowered.find('\n', aside->end), lowered.size());
    read_up_to = line_end;
    bool any = false;
    bool all_open = true;
    for (std::size_t i = line_start; i < line_end && all_open;) {
      if (held_by(cores, i, i + 1)) {
        ++i;
        continue;
      }
      if (is_ascii_digit(lowered[i])) all_open = false;
      if (!is_ascii_letter(lowered[i])) {
        ++i;
        continue;
      }
      const std::size_t j = word_end(lowered.substr(0, line_end), i);
      any = true;
      all_open = held_by(words, i, j) && !family.writes_word(lowered.substr(i, j - i));
      i = j;
    }
    if (any && all_open) return true;
  }
  return false;
}

constexpr std::string_view kProblemNouns[] = {"one",      "problem",  "problems",  "question",
                                              "questions", "exercise", "exercises", "q"};
// A problem's noun for one problem: "problems like this one" are a kind.
constexpr std::string_view kOneProblem[] = {"one", "problem", "question", "exercise", "q"};
// Words that bring in another problem than the one shown where the
// sentence asks ("Tell me another rotation problem."; never "Turn over for
// the next question."), and those that bring in a new one where it asks
// for one to be given ("Can you give me a tough one?"; never "I need help
// with a homework question.").
constexpr std::string_view kAnotherOne[] = {"another", "different", "new", "next", "other", "previous"};
constexpr std::string_view kANewOne[] = {"a", "an", "similar"};
constexpr std::string_view kBesideAnother[] = {"before", "after", "like"};
// What "before", "after" or "like" sets another problem beside: "the one
// before it", "a problem like this", "one like mine" (never "a quick q
// before the quiz", "each problem before you start").
constexpr std::string_view kTheOneShown[] = {"it", "this", "that", "mine", "yours", "these", "those"};
// Verbs that ask for a problem to be given, set or done, and those that
// ask of one.
constexpr std::string_view kGivingWords[] = {"give", "gimme", "send", "write", "make", "get", "got", "do",
                                             "like", "tell", "solve", "walk", "set", "find", "show", "want"};
constexpr std::string_view kAskingWords[] = {"need", "can", "could", "would", "let's", "lets", "help", "explain",
                                             "check", "love", "stuck", "go", "look", "please", "pls", "plz"};

// The words of lowered[from, to) and what the sentence of each does: whether
// it asks for a problem to be given, asks of one, or ends in a question
// mark. A sentence ends at a stop, a question or exclamation mark, a colon,
// a semicolon or a line's end.
struct SentenceWords {
  struct Word {
    std::string_view text;
    bool starts = false;    // a sentence starts at it
    std::size_t sentence = 0;
  };
  struct Sentence {
    bool gives = false;
    bool asks = false;
    bool questions = false;
  };
  std::vector<Word> words;
  std::vector<Sentence> sentences;

  SentenceWords(std::string_view lowered, std::size_t from, std::size_t to) {
    bool ended = true;
    for (std::size_t i = from; i < to;) {
      const char c = lowered[i];
      if (!is_ascii_letter(c)) {
        if (c == '.' || c == '?' || c == '!' || c == '\n' || c == ':' || c == ';') {
          if (!ended && c == '?') sentences.back().questions = true;
          ended = true;
        }
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < to && (is_ascii_letter(lowered[j]) || lowered[j] == '\'')) ++j;
      if (ended) sentences.emplace_back();
      const std::string_view text = lowered.substr(i, j - i);
      words.push_back({text, ended, sentences.size() - 1});
      sentences.back().gives = sentences.back().gives || listed(kGivingWords, text);
      sentences.back().asks = sentences.back().asks || listed(kAskingWords, text);
      ended = false;
      i = j;
    }
  }
  // Whether a word stands at `k`, in the sentence of the one before it.
  bool continues(std::size_t k) const { return k < words.size() && !words[k].starts; }
  // Whether the problem's noun at `k` is set before or after the one shown
  // or like it ("the one before it", "one like mine").
  bool set_beside_the_one_shown(std::size_t k) const {
    return listed(kOneProblem, words[k].text) && continues(k + 1) && listed(kBesideAnother, words[k + 1].text) &&
           continues(k + 2) && listed(kTheOneShown, words[k + 2].text);
  }
};

// Whether text around the problem asks for another problem than the one
// shown, whose answer the one asked for may then be:
// - talk's own words that name another after the problem's start ("I need a
//   different one", "the following one", "can we do one more?", "the
//   percent one"), or one like it anywhere ("another one like this"); before
//   the problem the same words present it ("ok next one:");
// - anywhere, a problem's noun set before or after the one shown or like it
//   ("Another one like it:"; after the problem only in a sentence that asks
//   or questions: "And the one before it?", never "We did one like this in
//   class.");
// - after the problem, in a sentence that asks, one after a word that
//   brings in another ("Tell me another rotation problem.", "I'm stuck on
//   the next question."), or a new one or several asked to be given ("Can
//   you give me a quick and easy question?", "Could you send me practice
//   problems?"); the asides a core holds after its start are read so too
//   ("Letter(s): [ANS]\nCan you give me a tough one?").
// "This one" and "the question" are the one shown, and a sentence that asks
// for none tells only of others ("See the worked example earlier in this
// section for a similar problem.", "I need help with a homework question.",
// "Turn over for the next question.").
bool asks_for_another_problem(const TemplateMatch& read, std::string_view lowered) {
  const std::vector<const TemplateCapture*> cores = read.all("core");
  if (cores.empty()) return false;
  if (read.has("problem_like_this")) return true;
  const std::size_t core_start = cores.front()->start;
  std::size_t core_end = 0;
  for (const TemplateCapture* core : cores) core_end = std::max(core_end, core->end);
  if (core_end > lowered.size()) return false;
  const auto named_in_talk = [&](const TemplateCapture* other) {
    if (other->start > core_start) return true;
    std::size_t after = std::min(other->end, lowered.size());
    while (after < lowered.size() && (lowered[after] == ' ' || lowered[after] == '\t')) ++after;
    const std::string_view next = lowered.substr(after);
    return next.starts_with("like th") || next.starts_with("similar");
  };
  if (std::ranges::any_of(read.all("other_problem"), named_in_talk)) return true;
  const SentenceWords before(lowered, 0, core_start);
  for (std::size_t k = 0; k < before.words.size(); ++k) {
    if (before.set_beside_the_one_shown(k)) return true;
  }
  const auto asked_after = [&lowered](std::size_t from, std::size_t to) {
    const SentenceWords after(lowered, from, to);
    for (std::size_t k = 0; k < after.words.size(); ++k) {
      const SentenceWords::Word& noun = after.words[k];
      if (!listed(kProblemNouns, noun.text)) continue;
      // "this one", "that question": the one shown.
      if (after.continues(k) && (after.words[k - 1].text == "this" || after.words[k - 1].text == "that")) continue;
      const SentenceWords::Sentence& sentence = after.sentences[noun.sentence];
      if (after.set_beside_the_one_shown(k) && (sentence.questions || sentence.gives || sentence.asks)) return true;
      const bool several = !listed(kOneProblem, noun.text);
      const bool kind = after.continues(k + 1) && after.words[k + 1].text == "like";
      if (several && !kind && sentence.gives) return true;
      // Up to five words back, within the noun's sentence.
      for (std::size_t back = 1; back <= 5 && back <= k && after.continues(k - back + 1); ++back) {
        const std::string_view word = after.words[k - back].text;
        if ((listed(kAnotherOne, word) && (sentence.gives || sentence.asks)) ||
            (listed(kANewOne, word) && sentence.gives)) {
          return true;
        }
      }
    }
    return false;
  };
  if (asked_after(core_end, lowered.size())) return true;
  for (std::string_view kind : {"aside", "aside_courtesy"}) {
    for (const TemplateCapture* aside : read.all(kind)) {
      if (aside->start > core_start && aside->end <= core_end && asked_after(aside->start, aside->end)) return true;
    }
  }
  return false;
}

}  // namespace

// Whether a number is written with a point before exactly three digits that
// end in a zero, after a whole part of one to three digits ("1.500", "$2.400",
// "3.600 seconds"): where a point groups thousands, as many languages write
// them, it is 1500, and the text may be read either way. A decimal written
// as one ("1.125", "0.500", "2.5") stands.
bool may_group_thousands(std::string_view said) {
  for (std::size_t point = said.find('.'); point != std::string_view::npos; point = said.find('.', point + 1)) {
    std::size_t whole = point;
    while (whole > 0 && core::is_ascii_digit(said[whole - 1])) --whole;
    const std::size_t whole_digits = point - whole;
    if (whole_digits == 0 || whole_digits > 3 || said[whole] == '0') continue;
    if (whole > 0 && (said[whole - 1] == '.' || said[whole - 1] == ',')) continue;
    std::size_t end = point + 1;
    while (end < said.size() && core::is_ascii_digit(said[end])) ++end;
    if (end - point - 1 == 3 && said[end - 1] == '0') return true;
  }
  return false;
}

std::optional<TemplateMatch> read_as_family(ProblemFamily family, const PublicProblem& problem) {
  if (!states_family_phrases(family, problem)) return std::nullopt;
  const ProblemTemplate* compiled = compiled_family(family);
  if (!compiled) return std::nullopt;
  std::optional<TemplateMatch> read = compiled->match(problem.unmarked(), problem.unmarked_lowered());
  // The items whose lines settle a family's answer once read: a table's
  // rows (three or more: any two lie on a line) and a line's two points, by
  // their y; a system's equations.
  const PageTurnRules turn_rules =
      family == ProblemFamily::LinearTableEquation     ? PageTurnRules{"y", 3}
      : family == ProblemFamily::SymbolicTwoPointSlope ? PageTurnRules{"y", 2}
      : family == ProblemFamily::LinearSystemSolution  ? PageTurnRules{"equation", 2}
      : family == ProblemFamily::HornerSteps && read
          ? PageTurnRules{"", 0, blanks_hold_every_step(*read, problem.answer_blanks())}
          : PageTurnRules{};
  if (read && (form_names_a_quantity(*read, *compiled) ||
               aside_of_open_words_alone(*read, *compiled, problem.unmarked_lowered()) ||
               asks_for_another_problem(*read, problem.unmarked_lowered()) ||
               !blanks_in_one_place(*read, problem.unmarked_lowered(), problem.answer_blanks(),
                                    entry_of(family).blanks.most) ||
               core_is_cut_off(*read, problem.unmarked_lowered(), turn_rules) ||
               asks_for_a_labelled_part(*read, problem.unmarked_lowered(), problem.lowered()) ||
               bare_mark_may_be_a_factor(*read, problem.unmarked_lowered()) ||
               may_take_factorial(problem.unmarked_lowered()) || may_group_thousands(problem.unmarked_lowered()))) {
    return std::nullopt;
  }
  return read;
}

}  // namespace pellrun::orchestrator
