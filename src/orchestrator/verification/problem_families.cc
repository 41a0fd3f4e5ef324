#include "orchestrator/verification/problem_families.h"

#include <array>
#include <mutex>
#include <utility>

#include "orchestrator/log.h"

namespace pellrun::orchestrator {
namespace {

constexpr std::string_view kVerificationTarget = "pellrun::verification";

// ---------------------------------------------------------------- shared rules

// What any family may open with, and the answer blank.
constexpr std::string_view kShared = R"grammar(
# An instruction sentence before the problem.
intro:
  {solve|answer|do|work out} the following {problem|question|exercise}? {.|:}
  | {please}? {solve|answer} {this|the} {problem|question} {.|:}
  | {problem|question|exercise} :
ans: <blank:blank>
blanks: {@ans}+
)grammar";

// ---------------------------------------------------------------- numeric phrases

// The question that ends the problem, after one question "What is x?" at
// most, and its answer blanks.
constexpr std::string_view kPublicArithmetic = R"grammar(
arithmetic: {@intro}? {@topic}? {what is x `?`}? what is <value:arithmetic> {`?`}? {@ans}*
# A label naming the topic, which asks nothing of its own.
topic: {linear system|arithmetic|warm-up} :
)grammar";

// One complete revolution in N seconds; the degrees turned per second and the
// seconds to turn 180 degrees, asked in either order (`half_turn_first` when
// the seconds come first).
constexpr std::string_view kRotationRate = R"grammar(
rotation: {@intro}? @turning . @questions
turning: {a|an|the} @turner {makes|completes|turns} {one|a} complete revolution every <period:number> @seconds
turner: wheel | fan | gear | carousel | ferris wheel | merry-go-round | turntable | windmill | propeller | disk
  | disc | pulley | rotor | spinner | top
seconds: seconds | second | secs | sec | s
questions:
  @per_second {,}? {and}? @half_turn `?`
  | @per_second `?` @half_turn `?`
  | @half_turn {,}? {and}? @per_second `?` !half_turn_first
  | @half_turn `?` @per_second `?` !half_turn_first
per_second: how many degrees does it {turn|rotate} {per|each|every|in one|in a} second
half_turn: how {many seconds|long} does it take {it}? to {turn|rotate} 180 degrees
)grammar";

// A price now, N percent higher than the earlier price asked for, in dollars
// as stated. The object priced (`thing`) is the same wherever it is named,
// and a year asked (`asked_year`) is the year the rise is measured from
// (`then_year`); where the rise names its years, "last year's price"
// (`last_year`) is the earlier one only where the later (`now_year`) follows
// it. The checks compare those.
constexpr std::string_view kPercentHigherBaseValue = R"grammar(
percent: {@intro}? {@rise . @ask_at_price | @priced_rise . @ask | @rise_now ; @ask_of_price} {.}?
# The rise, its price stated in the question.
rise:
  this year {,}? the price {of @thing}? is <rate:number> percent higher than {it was}? {last year|the year before}
  | this year's price {of @thing}? is <rate:number> percent higher than last year's {price}?
  | prices in <now_year:integer> are <rate:number> percent higher than in <then_year:integer>
  | in <now_year:integer> , @thing cost <rate:number> percent higher than it did
    {the year before|the previous year|in <then_year:integer>}
ask_at_price: find @earlier if {the price|@thing|it} {is now|now is|now costs|costs now} <price:dollars>
  {@price_note}?
price_note: today | in <note_year:integer> dollars | for <count:integer> tickets
# The price with its rise, then the question alone.
priced_rise: @thing {now}? costs <price:dollars> {now|today}? {, which is|and is} <rate:number> percent higher than
  @last_price
ask: find @earlier
# A short form: "Now 25 percent higher than last year; find the old price of $150."
rise_now: now <rate:number> percent higher than {last year|before}
ask_of_price: find the old price of <price:dollars>
earlier: {last year's price|the price last year} !last_year | the earlier price | the old price | the original price
  | the <asked_year:integer> price
last_price: last year's price | its price last year | the price last year | its old price
thing: {a|an|the}
  {=thing{coat|jacket|ticket|book|bike|bicycle|car|phone|laptop|shirt|item|watch|meal|dress|game|toy|lamp|chair|sofa}}
)grammar";

// ---------------------------------------------------------------- trigonometry

// sin(a) and the sign of cos(a); cos(a), sin(2a), cos(2a), tan(2a) and the
// quadrant of 2a asked in that order (`cos_negative` or `cos_positive`).
constexpr std::string_view kTrigDoubleAngle = R"grammar(
double_angle: {@intro}? given {$}? sin(a)= <sine:signed> {$}? {,}? and {$}? cos(a) @sign 0 {$}? , find @asked {.}?
sign: `<` !cos_negative | `>` !cos_positive
asked: cos(a) , sin(2a) , cos(2a) , tan(2a) {,}? and the quadrant of 2a
)grammar";

// cos(a theta) + cos(b theta) = 0 on 0 <= theta < 2 pi, with whole
// coefficients: each cosine marks a `term`, and its `coefficient` follows
// where one is written (1 where none is).
constexpr std::string_view kTrigCosSumRoots = R"grammar(
cos_sum: {@intro}? {solve {the {cosine}? equation}?|find all solutions of|find the roots of} {$}? @cosine + @cosine =
  0 {$}?
  {for|on|over|with} {$}? @interval {$}? {.}?
cosine: !term {`\cos`|cos} {( @argument )|@argument}
argument: {<coefficient:integer>}? @theta
theta: `\theta` | theta | θ
# As the check's own test reads it: "0 ≤ theta < 2π" or "0 \leq theta < 2 pi".
interval: 0 ≤ {`\theta`|theta} `<` 2π | 0 `\leq` {`\theta`|theta} `<` 2 {`\pi`|pi}
)grammar";

// ---------------------------------------------------------------- algebra

// Upper bounds x <= m joined by "and" or commas, each perhaps with a
// bracketed mark ("(2 marks)").
constexpr std::string_view kCompoundUpperBound = R"grammar(
compound: {@intro}? solve {the compound inequality|the inequality} {:}? @bound { {,|and|, and} @bound }+ {.}?
bound: {$}? x {`\leq`|`\le`|≤|`<=`} <bound:bound> {$}? {@mark}?
mark: ( <marks:integer> {marks|mark|points|point|pts|pt} ) | `[` <marks:integer> {marks|mark|points|point|pts|pt} `]`
)grammar";

// The slope of the line through two points whose coordinates are linear in
// a, h and x.
constexpr std::string_view kSymbolicTwoPointSlope = R"grammar(
slope: {@intro}? find the slope of the line passing through the points @point and @point {.}?
point: {$}? ( <x:coordinate> , <y:coordinate> ) {$}?
)grammar";

// The line through a table's (x, y) rows, in the layouts tables are written
// in: pairs in brackets, "x and y", numbers parted by blanks, commas, tabs
// or lines, "x | y" rows, a markdown table, a LaTeX array, or the columns
// of x-values and y-values.
constexpr std::string_view kLinearTableEquation = R"grammar(
linear_table: {@intro}? {@ask {:|.}? @table | @columns_first} {.}?
ask: {find|write|give|determine} the linear equation {through|for|that fits|of} {the table with|the} x-values and
  y-values
  {{of|in|from} the table}?
table: @rows | @markdown | @array | @columns
rows: {@header}? @row { {,|;|`\\`}? @row }+
header: x {`|`|&|,}? y
row: ( <x:signed> , <y:signed> ) | <x:signed> {,|and|`|`|&}? <y:signed> | x {:|=} <x:signed> {,|;}? y {:|=} <y:signed>
markdown: `|` x `|` y `|` `|` {:}? {-}+ {:}? `|` {:}? {-}+ {:}? `|` { `|` <x:signed> `|` <y:signed> `|` }+
array: {$|$$}? `\begin{array}{` {c|l|r|`|`}+ `}` {x & y `\\` {`\hline`}?}?
  <x:signed> & <y:signed> { `\\` {`\hline`}? <x:signed> & <y:signed> }+ {`\\`}? `\end{array}` {$|$$}?
columns: {the}? x-values {:|are}? <x:signed> { , <x:signed> }+ {;|.|, and|and} {the}? y-values {:|are}? <y:signed> { ,
  <y:signed> }+
columns_first: @columns {.|;} {find|write|give|determine} the linear equation {through|for|that fits|of} {them|these
  points|the table}
)grammar";

// A displayed system of linear equations (an array, or equations parted by
// commas, semicolons or "and") and, at most, the blanks of its variables.
constexpr std::string_view kLinearSystemSolution = R"grammar(
linear_system: {@intro}? @ask {:|.}? @system {.|,|;}? {@answers}? {.}?
ask: {solve|use gaussian elimination to solve|use gauss elimination to solve} the {linear}? system {of equations|of
  linear equations}?
  | solve the linear system
system: {$|$$}? {`\left\{`}? @array {`\right.`}? {$|$$}? | @listed
array: `\begin{array}{` {c|l|r|`|`}* `}` <equation:equation> { {`\\`|,|;} <equation:equation> }+ {`\\`}? `\end{array}`
listed: {$}? <equation:equation> {$}? { {,|;|and|, and}? {$}? <equation:equation> {$}? }+
# The variables asked: their blanks, or their names.
answers: {give|find}? @answer { {,|;|and|, and} @answer }* | {find|solve for} <variable:variable> { ,
  <variable:variable> }* {,}? and <variable:variable>
answer: {$}? <variable:variable> {$}? = @ans
)grammar";

// ---------------------------------------------------------------- structural forms

constexpr std::string_view kTriangleAngleRelation = R"grammar(
triangle: {@intro}? in triangle abc , @b_twice_a and @c_more . {find}? @answers {.}?
b_twice_a: angle {b|$b$} is twice {as large as}? angle {a|$a$}
c_more: angle {c|$c$} is <angle:number> @degrees more than angle {a|$a$}
degrees: degrees | degree | ° | `^\circ` | `^{\circ}`
answers: a = @ans , b = @ans , {and}? c = @ans | @ans {,}? @ans {,}? {and}? @ans
)grammar";

// The wire's length x: g^2 + (x - w)^2 = x^2.
constexpr std::string_view kTreeHeldByWire = R"grammar(
tree: {@intro}? a tree is supported by a wire anchored in the ground <ground:number> @feet from its base .
  the wire is <wire:number> @feet longer than the height of the tree .
  using the variable $x$ for the {length of the wire|wire's length} , write the equation @ans and
  {find|solve for|give} {x|$x$|the length of the wire} @ans {.}?
feet: feet | foot | ft
)grammar";

constexpr std::string_view kPowerFunction = R"grammar(
power: {@intro}? the graph of y = {$}? {<coefficient:signed>}? x {$}? is a power function . give exponent= @ans and
  coefficient= @ans {.}?
)grammar";

// Two solutions of stated strengths mixed into grams of a third strength;
// the grams of each. A solute named (`solute`) is the same in each.
constexpr std::string_view kMixtureOfSolutions = R"grammar(
mixture: {@intro}? {a|an} @strength solution is mixed with {a|an} @strength solution to make <grams:number>
  {grams|gram|g}
  of {a|an} @strength solution . {find the}? grams of each {solution}? {:}? @ans {,|and|, and} @ans {.}?
strength: <strength:number> {%|`\%`|percent} {{=solute{salt|acid|sugar|alcohol|saline|vinegar}}}?
)grammar";

constexpr std::string_view kTriplingSequence = R"grammar(
tripling: {@intro}? the first prize is {<prize:dollars>|<prize:number> dollars} and each additional prize triples the
  last {prize}? {;|,|.}
  write the function @ans {.}?
)grammar";

constexpr std::string_view kClosedFormSum = R"grammar(
closed: {@intro}? find a closed form for {$}? `\sum\limits_{k=1}^{n}` {<factor:number>}?
  {`\left(\frac{k}{n}\right)`|`\frac{k}{n}`} {$}? = @ans {.}?
)grammar";

// The letters of the options equivalent to a fraction of linear
// polynomials.
constexpr std::string_view kEquivalentExpressionLetters = R"grammar(
equivalent: {@intro}? which {choice|option} is equivalent to the expression {$}? <target:fraction> {$}? `?` letter(s)
  : @ans { <letter:letter> . {$}? <option:fraction> {$}? }+
)grammar";

constexpr std::string_view kPartialFractions = R"grammar(
partial: {@intro}? find the partial fraction decomposition {$}? `\frac{` <numerator:polynomial> `}{`
  {x^2(x+1)|x^3+x^2} `}` = `\frac{f(x)}{x}+\frac{g(x)}{x^2}+\frac{h(x)}{x+1}` {$}? , f = @ans , g = @ans , {and}? h =
  @ans {.}?
)grammar";

constexpr std::string_view kHornerSteps = R"grammar(
horner: {@intro}? use horner{'s}? {scheme|method|rule}? : {$}? f(x)= <polynomial:polynomial> {$}? is evaluated at {$}?
  `f({\color{blue}`<point:signed>`})` {$}? . {steps :}? @blanks {.}?
)grammar";

struct FamilyEntry {
  ProblemFamily family;
  std::string_view name;
  std::string_view grammar;
};

constexpr FamilyEntry kFamilies[] = {
    {ProblemFamily::PublicArithmetic, "public_arithmetic", kPublicArithmetic},
    {ProblemFamily::RotationRate, "rotation_rate", kRotationRate},
    {ProblemFamily::TrigDoubleAngle, "trig_double_angle", kTrigDoubleAngle},
    {ProblemFamily::TrigCosSumRoots, "trig_cos_sum_roots", kTrigCosSumRoots},
    {ProblemFamily::CompoundUpperBound, "compound_upper_bound_inequality", kCompoundUpperBound},
    {ProblemFamily::SymbolicTwoPointSlope, "symbolic_two_point_slope", kSymbolicTwoPointSlope},
    {ProblemFamily::PercentHigherBaseValue, "percent_higher_base_value", kPercentHigherBaseValue},
    {ProblemFamily::LinearTableEquation, "linear_table_equation", kLinearTableEquation},
    {ProblemFamily::LinearSystemSolution, "linear_system_solution", kLinearSystemSolution},
    {ProblemFamily::TriangleAngleRelation, "triangle_angle_relation", kTriangleAngleRelation},
    {ProblemFamily::TreeHeldByWire, "tree_held_by_wire", kTreeHeldByWire},
    {ProblemFamily::PowerFunction, "power_function", kPowerFunction},
    {ProblemFamily::MixtureOfSolutions, "mixture_of_solutions", kMixtureOfSolutions},
    {ProblemFamily::TriplingSequence, "tripling_sequence", kTriplingSequence},
    {ProblemFamily::ClosedFormSum, "closed_form_sum", kClosedFormSum},
    {ProblemFamily::EquivalentExpressionLetters, "equivalent_expression_letters", kEquivalentExpressionLetters},
    {ProblemFamily::PartialFractions, "partial_fractions", kPartialFractions},
    {ProblemFamily::HornerSteps, "horner_steps", kHornerSteps},
};
constexpr std::size_t kFamilyCount = std::size(kFamilies);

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

const ProblemTemplate* compiled_family(ProblemFamily family) {
  CompiledFamily& slot = compiled_families[static_cast<std::size_t>(family)];
  std::call_once(slot.once, [&slot, &entry = entry_of(family)] {
    std::expected<ProblemTemplate, std::string> t = ProblemTemplate::compile(entry.grammar, kShared);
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

std::string_view family_grammar(ProblemFamily family) noexcept { return entry_of(family).grammar; }

std::string_view shared_grammar() noexcept { return kShared; }

std::optional<TemplateMatch> read_as_family(ProblemFamily family, const PublicProblem& problem) {
  const ProblemTemplate* compiled = compiled_family(family);
  if (!compiled) return std::nullopt;
  return compiled->match(problem.text(), problem.lowered());
}

}  // namespace pellrun::orchestrator
