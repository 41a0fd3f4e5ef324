#include "orchestrator/verification/problem_families.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <span>
#include <utility>

#include "core/text.h"
#include "orchestrator/log.h"
#include "orchestrator/verification/decimal_text.h"

namespace pellrun::orchestrator {
namespace {

constexpr std::string_view kVerificationTarget = "pellrun::verification";

// ---------------------------------------------------------------- shared rules

// What any problem may be dressed in, whatever its family: before it,
// labels ("Problem 3.", "Q1:", "(a)"), topic titles ("Rotation.") and
// instructions ("Solve the following."); after it, remarks that change
// neither the value nor the form asked ("Show your work."), marks ("(2
// marks)") and the family's own `closing` (its answer lines, and remarks on
// the form it compares already). A remark may also come first. Rules a
// family may use: its answer blanks (`ans`, `blanks`, `answer_line`), the
// labels of parts of a question (`sub`), a question's verb (`find`) and
// whose object it is (`owner`).
constexpr std::string_view kShared = R"grammar(
problem: {@lead}* @main {@tail}*
lead: @label | @title | @instruction | @remark {.|:}? | @mark | @mark : | @courtesy | @form_field | @frame_heading
  | @frame_place , | @frame_scene .
  | @frame_lead
  | @story_lead | @sheet_line | {`#`}+ {@label|@title|@frame_heading} | {(|`[`} @remark {.}? {)|`]`}
  | {problem|question|exercise|example|task|item|part|homework|hw|worksheet|section|unit|lesson|chapter|#}
    {0|1|2|3|4|5|6|7|8|9}+ {.{0|1|2|3|4|5|6|7|8|9}+}* {,|-|–|—|:}? {q|question|problem|exercise|example|task|item|part
    |no .|#} {0|1|2|3|4|5|6|7|8|9}+ {.{0|1|2|3|4|5|6|7|8|9}+}* {<label_letter:variable>|( {<label_letter:variable>
    |@roman} )}? {.|:|)|-|–|—}?
tail: @remark {.|`!`}? | ( @remark {.}? ) | @mark | @courtesy | @closing
  | @frame_tail
  | {back|back side} {:|-|–|—} {( {flip|turn} {the|this}? card {over}? )|{flip|turn} {the|this}? card {over}? {.}?}?

label:
  {problem|question|exercise|example|task|item|part|homework|hw|no .|number|#} {<label_number:number>
    |<label_letter:variable>|( {<label_number:integer>|<label_letter:variable>|@roman} )} {.|:|)|-|–|—}?
  | {problem|question|exercise|task} {.|:}
  | q {.}? {<label_number:integer>}? {.|:|)}? | <label_number:integer> {.|)|:} | item <label_number:integer> {.|:}?
  | {problem|question|exercise|task} <label_number:integer> ( { @open | `,` | <label_number:number> }+ )
  | ( {<label_number:integer>|<label_letter:variable>|@roman} ) | {<label_letter:variable>|@roman} {.|)}
  | {problem|question|exercise|task|item|#} {0|1|2|3|4|5|6|7|8|9}+<label_letter:variable> {.|:|)|-}?
  | {section|unit|lesson|chapter} <label_number:number> {{,}? {@topic}+}? {homework|practice|review|quiz|classwork
    |exercises|problems}? {.|:|-|–|—|,}?
  | {question|problem|exercise|item|task} <label_number:integer> of <label_number:integer> {.|:|-|–|—}?
  | {card|flashcard|slide|page} <label_number:integer> {of <label_number:integer>}? {.|:|-|–|—}?
  | {{question|problem|exercise|task|item|part|q} {.}?}? <label_number:integer> ( {a|b|c|d|e|f|i|ii|iii|iv|v|vi} )
    {.|:|)|-}?
  | {front|front side} {:|-|–|—}
roman: i | ii | iii | iv | v | vi | vii | viii | ix | x
  | xi | xii
title: {@topic { {,|&|-|and|of|the|with|in}? @topic }*} {problem|problems|question|exercise|exercises|practice
    |review|warm-up|worksheet}? {.|:|-|–|—|,}?
  | {warm-up|warmup|practice|review|quiz|homework|bonus|challenge} {problem|question|exercise}? {.|:|-|–|—}?
  | {worksheet|test|quiz|assessment|exam|homework|assignment|section|part|paper|unit|lesson} {<label_letter:variable>
    |<label_number:number>}? {.|:|-|–|—}?
  | grade <label_number:integer> {math|maths|mathematics}? {assessment|test|quiz|exam|review|worksheet|practice}
    {.|:}?
  | @open {@open}? {problem|question|exercise} {.|:|-|–|—}
  | {worksheet|test|quiz|assessment|exam|homework|assignment|section|part|paper|unit|lesson} {<label_letter:variable>
    |<label_number:number>}? ,
topic:
  arithmetic | algebra | geometry | trigonometry | trig | precalculus | calculus | mathematics | math | maths | numbers
  | rotation | rotations | rotational motion | circular motion | angular motion | angular speed | angular velocity
  | rates | rate
  | double-angle {identities|formulas|formula|identity}? | double angle {identities|formulas|identity}?
  | trig {equation|equations|identities|identity} | trigonometric {equation|equations|identities|identity}
  | {compound}? {inequality|inequalities} | interval notation | slope | slopes | lines | linear {equation|equations|functions|function|relationships|models|systems|system}
  | {difference quotient|difference quotients} | tables | table | functions | function | equations
  | {systems|system} {of {linear}? equations}? | elimination | gaussian elimination | gauss elimination
  | percent | percents | percentage | percentages | percent {change|increase} | price {change|changes|increase} | prices
  | reverse percentages | reverse percentage | percentage increase
  | triangles | triangle | angles | angle {relationships|sums}? | right triangles | pythagorean theorem | pythagoras
  | power functions | power function | mixtures | mixture | mixture problems | solutions | chemistry
  | sequences | sequence | geometric sequences | exponential growth | exponential functions | sums | summation
  | sigma notation | series
  | closed forms
  | closed form | equivalent expressions | rational expressions | fractions | partial fractions | partial fraction decomposition
  | polynomials | polynomial evaluation | horner's {method|rule|scheme} | synthetic division | word problem | word problems
  | applications | application | modeling | modelling | review | practice | warm-up
  | order of operations | pemdas | bodmas | sum-to-product {identities|identity|formulas|formula}? | double angles
  | simultaneous equations | linear patterns | {pythagoras|pythagoras'|pythagoras's} theorem | triangle angle sum
  | linear equations in two variables | problem solving
  | maths methods | mathematical methods | methods | linear relations | angles in a triangle | systems
  | @topic_more
instruction:
  {please}? {solve|answer|do|complete|try|work out|attempt|work through} {the following|this|these|each|all|the}
    {@topic}* {problem|problems|question|questions|exercise|exercises}? {below}? {.|:}
  | {please}? {solve|answer|compute|evaluate|calculate|simplify} {.|:}
  | {evaluate|compute|calculate|simplify|find} the {following}? {expression|value|sum|arithmetic expression} {.|:}
  | answer the {following}? question {below}? {.|:}
  | read {the problem|the question|each question}? carefully {.|:}
  | answer all {the}? questions {.|:} | {directions|instructions} : | {then}? answer the {following}? question {.|:}
  | read the problem {.|:}
  | use {the|any} method of your choice {.|:} | use any method {.|:}
  | {solve|evaluate|compute|calculate|simplify} {without {using}? a calculator|by hand|mentally} {.|:}
  | {evaluate|compute|calculate|simplify|solve} the following {.|:} | {please}? {use|apply} {the|a|an}? @frame_method {.|:}
  | test yourself {.|:|`!`}? | try {this|these|it} {.|:|`!`}
  | {kindly|please} {solve|answer|do|complete|attempt|work out|try} {the following|this|these} {@topic}* {problem
    |problems|question|questions|exercise|exercises}? {below}? {.|:}
  | {you will|you'll|we will|we'll|you are to|you should} {use|apply} {the|a|an}? @frame_method {.|:}
  | consider {this|the following} {problem|question}? {.|:}
  | @instruction_more
remark:
  {please}? show {all|all of|all of your|all your|your|the}? {work|working|steps|reasoning|calculations|computations
    |method}
    {clearly|below|fully}?
  | explain {your|the}? {answer|answers|reasoning|steps|work|method}
  | justify {your|the}? {answer|answers|reasoning}
  | simplify {your|the}? {answer|answers|result} {completely|fully}?
  | check {your|the}? {answer|answers|work|solution}
  | {write|enter|put|record|type|give} {your|the}? {final}? {answer|answers|result|results|values}
    {{in|into|on} the {blank|blanks|box|boxes|space|spaces|answer box|answer boxes} {provided|below}? | below}?
  | fill in the {blank|blanks|boxes} {below}?
  | {do not|don't} use a calculator | {no|without a|without} {calculator|calculators} {allowed|permitted}?
  | calculators are not allowed | good luck | give exact {values|answers|value|answer} | give {your|the}
    {answer|answers} exactly | box {your|the}? {final}? {answer|answers|result|results} | circle your {final}?
    {answer|answers} | use {the|a|any} method of your choice
  | enter {your|the} {answer|answers} {in order}? {, separated by {a comma|commas}}? | {enter|give|write} {your|the}
    {answer|answers} as numbers | enter a number {, without the {dollar sign|units}}?
  | simplify {completely|fully|as much as possible}? | give {an}? exact {value|answer}
  | {a}? {calculator|calculators} {is|are} {allowed|permitted} | you may use a calculator
  | @remark_more
mark: {( <marks:integer> {marks|mark|points|point|pts|pt} ) | `[` <marks:integer> {marks|mark|points|point|pts|pt} `]`}
  {.}?
  | @mark_more
# Courtesies that ask nothing ("Could you help me, please?", "Many thanks."),
# and the fields of a worksheet's head ("Name: ________").
courtesy: {good morning|good afternoon|good evening|hello|hi|dear teacher} {`!`|.|,}
  | {could|can|would} you {please}? help {me|us} {with this {problem|question}}? {, please}? {`?`|.}?
  | would you mind helping {me|us} {with this {problem|question}?}? {`?`|.} | i hope you can help {me|us} {.|`!`}
  | dear {sir|madam|sir or madam|teacher} {,|:} | {kind regards|best regards|regards|yours sincerely|yours faithfully|best
    wishes} {,}? {<signed:name>}?
  | {please help|help me|thanks|thank you|many thanks|thanks in advance|thank you in advance|thanks a lot} {`!`|.}?
  | i would be {most|very}? grateful for {your}? help {with {a|this} {little|short}? {problem|question}}? {.|`!`}
  | @courtesy_more
form_field: { {name|class|date|period|student|teacher|score|school} : {`_`}+ }+
  | { {name|class|date|period|student|teacher|score|school|block|hour|form|group} {`_`}+ }+
# The heading of a sheet or a set ("Worksheet 4, Double-Angle Formulas",
# "Homework 8, #12:", "Practice problem from Mr. Lee's class"), where the
# problem is set ("For homework,", "In your notebook,") and who is studying
# what ("Nadia is studying sum-to-product formulas."): words of a closed
# list, and the numbers of labels.
frame_heading: {for|from}? {@owner|a|an|the}? @frame_part { {,|:|-|–|—|&|and|of|from|for}? {@owner|a|an|the}?
  @frame_part }* {.|:|-|–|—|`!`}?
  | {for|from}? {@owner|a|an|the}? @frame_part { {,|:|-|–|—|&|and|of|from|for|in}? {@owner|a|an|the}? @frame_part }*
    {.|:|-|–|—|`!`|,}?
frame_part: @topic | @frame_sheet {<label_number:number>}? | {#|no .} <label_number:integer>
  | {algebra|math|maths|calculus|geometry|precalculus|statistics} {<label_number:integer>|i|ii|iii}
  | ( {i|ii|iii|iv|v|vi|vii|viii|ix|x} ) | {i|ii|iii|iv|v|vi|vii|viii|ix|x} )
  | @frame_sheet {<label_letter:variable>|{0|1|2|3|4|5|6|7|8|9}+<label_letter:variable>} | class @roman | ( {@topic}+ )
  | {year|grade|form|standard|std|class|level} {<label_number:integer>|@roman}
  | @frame_sheet <label_letter:variable> | ( {@topic|@frame_sheet} { {,|and|&|-}? {@topic|@frame_sheet} }* )
frame_sheet: worksheet | homework | practice | review | quiz | test | exam | midterm | final | set | day | week | lesson
  | unit | section | chapter | exit ticket | ticket | warm-up | warmup | warm up | drill | assignment | problem set
  | problem | problems | question | questions | exercise | exercises | item | part | check | quick check | mental math
  | challenge | bonus | class | sheet | daily | notes | activity | task | page | self-check | checkpoint | revision
  | quick | easy | simple | short | mini | weekly
  | card | exam-style question | exam style question | textbook exercise | textbook | tutoring session | tutoring
  | session | flashcard | flash card | worked practice | study guide | homework help | try it | try this | your turn
  | you try | check point | practice problem
  | @frame_sheet_more
frame_place: {for|in|during|on|at} {@owner|a|an|the|this|today's}? {@frame_place_word}+
frame_place_word: homework | class | assignment | worksheet | quiz | test | exam | review | notebook | notes | lesson
  | project | practice | study | session | school | fundraiser | club | team | competition | contest | fair | county
  | booth | tutoring | group | sheet | warm-up | math | maths | algebra | calculus | precalculus | geometry | trig
  | trigonometry | science | physics | chemistry
  | exercise | section | activity | task | problem | question | chapter | unit
  | carpentry | woodwork | woodworking | biology | economics | business | accounting | finance | nursing | pharmacy
  | engineering | statistics | cooking | art | design | technology | electronics | geography | history
frame_scene: {<who:name>|he|she|they|we|i|a student|the class} {is|are|am|was|were}? {studying|learning|practicing
  |practising|reviewing|working on|learning about|computed|is computing} {a|an|the}? {@topic}+
  | @frame_scene_more

# A method named without changing what is asked.
frame_method: {double-angle|double angle|sum-to-product|sum to product} {identities|identity|formulas|formula}
  | order of operations | pemdas | bodmas | gaussian elimination | gauss elimination | elimination
  | horner's {method|rule|scheme} | synthetic division | pythagorean theorem | slope formula

# The parts of a question, and answer blanks.
sub: ( {a|b|c|d|i|ii|iii|iv|1|2|3|4} ) | {a|b|c|d|i|ii|iii|iv|1|2|3|4} {)|.} | part {a|b|c|d|1|2|3|4} {:|.|)}?
ans: <blank:blank> | {`_`}+
blanks: @ans { {,|;|and|, and|&}? @ans }*
answer_line: {answer|answers|final answer|your answer|solution|result|answer ( s )} {:|=}? @blanks {.}?
  | {a|ans|ans .} : @blanks {.}?
  | ans {.|:|-|–}? @blanks {.}?
  | back {:|-|–|—}? @blanks {.}?
  | {your|the} {final}? answer is @blanks {.}?
find: find | determine | calculate | compute | work out | give | state | write | write down | identify | obtain
owner: {{mr|mrs|ms|dr|prof} {.}?}? <owner:name> 's | his | her | their | its | my | your | our

# Open words: a noun phrase that names a family's object, whatever it is
# ("a revolving restaurant", "Lena's monthly rent", "a gallon of paint").
# Such a phrase holds no word that may change what the problem asks: no
# number, part or multiple, no word of order or quantity, of negation,
# condition or mood, no clause or comparison, no change or operation, no
# word of money, time or angle, and no number system or notation. (A unit
# of what is sold, "a gallon of", is the object's own; beside no number it
# measures nothing.)
open: <word:word>
stopwords:
  zero | one | two | three | four | five | six | seven | eight | nine | ten | eleven | twelve | thirteen | fourteen
  | fifteen | sixteen | seventeen | eighteen | nineteen | twenty | thirty | forty | fifty | sixty | seventy | eighty
  | ninety | hundred | hundreds | thousand | thousands | million | millions | billion | score
  | half | halves | halved | quarter | quarters | third | thirds | fourth | fifth | tenth | double | doubled
  | doubles | doubling | triple | tripled | triples | tripling | twice | thrice | quadruple | times | once
  | first | second | next | last | previous | prior | former | latter | final | initial | all | both | each | every
  | either | neither | several | many | much | few | fewer | some | any | most | more | less | least | lot | lots
  | enough | only | just | another | other | others | else | extra | additional | remaining | rest | total
  | whole | entire | average | same | different | per
  | not | no | none | nothing | nobody | never | nor | without | cannot | can't | won't | isn't | aren't | wasn't
  | weren't | doesn't | don't | didn't | hasn't | haven't | hadn't | shouldn't | wouldn't | couldn't | if | unless
  | whether | would | could | should | might | may | must | can | shall | will | suppose | supposed | assume
  | assumed | imagine | pretend | hypothetical | hypothetically | instead | rather | except | besides
  | when | whenever | while | until | since | because | although | though | however | but | than | then | so
  | therefore | thus | hence | as | like | that | which | who | whom | whose | where | what | why | how | is | are
  | was | were | be | been | being | am | has | have | had | having | do | does | did | done | faster | slower
  | quicker | larger | smaller | bigger | greater | higher | lower | longer | shorter | heavier | lighter | older
  | younger | cheaper | better | worse | fast | slow | slowly | quickly
  | increase | increased | increases | decrease | decreased | decreases | reduce | reduced | rise | rises | rose
  | risen | fall | falls | fell | drop | dropped | change | changed | changes | speed | speeds | sped | slowed
  | slows | stop | stopped | stops | start | started | starts | begin | began | plus | minus | add | added | sum
  | difference | product | quotient | divide | divided | multiply | multiplied | subtract | subtracted | square
  | squared | cube | cubed | root | roots | power | powers | exponent | percent | percentage | ratio | rate
  | round | rounded | rounding | nearest | approximately | approximate | about | around | roughly | nearly
  | almost | estimate | estimated | exact | exactly
  | dollar | dollars | cent | cents | tax | taxes | tip | fee | fees | discount | discounted | sale | off
  | price | prices | cost | costs | year | years | decade | century | seconds | ago | today | yesterday | tomorrow | now | earlier | later
  | recently | originally | initially | degree | degrees | radian | radians | revolution | revolutions
  | rotation | rotations | turn | turns | cycle | cycles
  | misprint | correction | error | mistake | wrong | typo | actually | really | supposedly | apparently | say
  | says | said | claim | claims | manual | label | labeled | labelled
  | binary | octal | hexadecimal | hex | ternary | duodecimal | modular | modulo | mod | base | bases | notation

# ---- general frames: sheet headings, directions, courtesies, stories
# A problem may stand under the heading of a sheet, a card or a section
# ("Grade 6 Math Practice Test", "ARITHMETIC" underlined, "Trig review, card
# 6:", "SECTION B (Algebra)", "Starter (five minutes)"), after directions that
# ask nothing of their own ("Directions: Read the question and write your
# answer on the line.", "Answer ALL questions.", "Work out the following
# without a calculator."), among courtesies ("Hello! I hope you are well.",
# "Thank you so much in advance.", "Many thanks for your time."), and after
# a short story of who is working on it and where ("Priya is checking her
# maths homework in the school library.", "Lucy, a pupil in Bristol, is
# cutting out a paper triangle for a display."). Headings and directions
# are closed lists of words; a story is a subject, a verb of a closed list
# and noun phrases, so it names no number, condition or unit.
frame_lead: @frame_sheet_heading | @frame_sheet_rule | @frame_directions | @frame_polite_lead | @frame_story
    {.|;|:} | @frame_source_says
  | @frame_story_setting , | @frame_task_note | @frame_tag | @frame_label | @frame_discourse | @frame_hint
  | @frame_time_allowed
  | @frame_speaker | @vocative
  | @frame_subject_line
frame_tail: @frame_after_remark {.|`!`}? | ( @frame_after_remark {.}? ) | @frame_polite_tail | @frame_directions
  | @frame_hint
  | back {:|-|–|—}? {( {answer|answers|your answer} )}?
  | {back {:|-|–|—}?}? ( {flip|turn} {over}? {the card|it}? {for {the}? {answer|answers}}? )
  | {(|`[`} {@frame_board}+ {exemplar|sample paper|board exam|past paper|paper|specimen}? {,}? {{january|february
    |march|april|june|july|august|september|october|november|december|summer|winter|spring|autumn} {,}?}?
    {<label_number:integer>}? {)|`]`}
  | {answer|answers|final answer|your answer|solution|working|ans|ans .} {:|-|–|—}
  | {will|i'll|i will} {mark|give} {you}? brainliest {{`!`}+|.}?
  | , @remark {.|`!`}?
  | ( @frame_hint ) | @frame_tag
  | {(|`[`} {flip|turn over|flip over|turn} {the card}? {for|to see} {the}? {answer|answers|solution} {)|`]`}
frame_sheet_heading: {{from|for|in|on} {the|a|an|this|@owner}?}? @frame_sheet_item {
    {,|:|-|–|—|/|&|and|for|of|from|in|on}? {the|a|an|@owner}? @frame_sheet_item }* {.|:|-|–|—|`!`|,}?
  | @frame_sheet_item { {,|:|-|–|—|/|&|and|for|of|from|in|on}? {the|a|an|@owner}? @frame_sheet_item }* {`!`|`?`}+
frame_sheet_item: @frame_sheet_word {@frame_sheet_label}? {( @frame_sheet_aside )}? | @frame_part | @owner
    {class|lesson|sheet|homework|group
    |quiz|test|worksheet|set|notes|card|course|tutorial|session|room}
  | {answer|attempt} all {the}? {questions|parts}
frame_sheet_label: <label_number:number> {<label_letter:variable>}? | <label_letter:variable> | @roman | #
    <label_number:integer> | ( {<label_number:number>|<label_letter:variable>|@roman} )
frame_sheet_aside: {@owner}? @frame_sheet_word {@frame_sheet_label}? { {,|:|-|–|/|&|and}? {@owner}?
    @frame_sheet_word {@frame_sheet_label}? }* | {no|without} {calculator|calculators} {allowed}? {, please}?
  | {calculator|calculators} {not allowed|not permitted|are not allowed|is not allowed|allowed|permitted|optional}
  | {calculator|calculators} {allowed|permitted} | {one|two|three|four|five|six|seven|eight|nine|ten|fifteen|twenty
    |thirty|<label_number:integer>} {minutes|minute|mins|min} | select all {that apply}? | @topic {only}?
  | {textbook|book|workbook} {, @frame_sheet_word {@frame_sheet_label}?}* | {calculator|non-calculator} |
    {paper|section} {1|2|3|a|b|c}
  | {<marks:integer>|one|two|three|four|five|ten} {marks|mark|points|point|pts|pt} {each}? | <label_number:integer>
  | {answer|attempt} all {the}? {questions|parts} | all questions are compulsory
  | {score|points|marks} : <marks:number> {/|of|out of} <marks:number> | honestly {more|just|mostly}? {math|maths}
  | {score|points|marks} : <marks:number> | {score|points|marks} : {0|1|2|3|4|5|6|7|8|9}+ / {0|1|2|3|4|5|6|7|8|9}+
frame_sheet_word: @topic | @frame_sheet | @frame_place_word | precalc | pre-calc | pre-calculus | precalculus |
    calc | alg
  | alg 1 | alg 2 | algebra i | algebra ii | geo | stats | trig | gen math | general math | math ed | maths ed |
    starter | mental starter | bell-ringer | bell ringer
  | @frame_board | style | -style | type | past question | past questions | past paper | past papers | brain teaser
  | teaser | riddle | front | back | side | aa | ai | sl | hl | further | pure | applied | additional | physical
  | sciences | science | statistics | mechanics | numerical | methods | specialist | extension | general | advanced
  | {from|by|for} {my|our|the|@owner} {tutor|teacher|coach|lecturer|professor|class|school|textbook|book|tutoring
    centre|tutoring center}
  | bellringer | do now | mental | exam-style | exam style | exam-type | exam | textbook | tutoring | tutorial | session
  | card | set | revision | multiple choice | chapter | review | grade | class | form | year | standard | level | stage
  | key stage | test | assessment | paper | due | monday | tuesday | wednesday | thursday | friday | saturday | sunday
  | practice | practise | extra practice | work | number work | classwork | class work | seatwork | skills | skill
  | fluency | reasoning | problem solving | investigation
  | homework help | help | sample | specimen | past paper | mock | mock exam | olympiad | round | station | level
  | tier | foundation | higher | core | extended | standard level | higher level |
    {gcse|igcse|sat|act|ap|ib|cbse|icse|sat
    |a-level|o-level|regents|staar} | {calculator|non-calculator} | maths | math | mathematics | algebra | geometry
  | engineering | physics | science | numeracy | arithmetic | formulae | formula | formulas | identities | identity
  | sum | sums | rule | rules | examples | example | exercise | exercises | worked | independent | guided | group
  | daily | weekly | nightly | morning | afternoon | evening | lesson | lessons | topic | topics | objective
  | learning | goal | target | retrieval | recall | quick | fire | rapid | mixed | mini | short | long | module
  | course | tutorial | lecture | seminar | recitation | lab | workshop | entry | ticket | exit | cool-down
  | cooldown | warm-up | warmup | warm up | spiral | cumulative | end-of-unit | end of unit | midterm | final exam
  | semester | term | spring | summer | autumn | fall | winter | week | day | night | online | assignment | webwork
  | quiz | test | question bank | card | flashcard | flash card | activity | task | puzzle | challenge | bonus
  | enrichment | extension | stretch | support | intervention | booster | catch-up | catch up | summer school
  | sheet | handout | notes | packet | booklet | book | workbook | unit | chapter | section | part | page | item
  | question | questions | problem | problems | exercise | set | number | no . | # | level | difficulty | easy
  | medium | hard | simple | basic | intermediate | advanced | honors | honours | standard | regular
# Exam boards, courses, platforms and the places they are set in, as they
# head a sheet.
frame_board: gcse | igcse | vce | hsc | waec | neco | jamb | cbse | icse | isc | sat | act | ap | ib | a-level
  | a level | as-level | o-level | o level | matric | nsc | kcse | ncea | leaving cert | leaving certificate | gaokao
  | jee | regents | staar | eqao | psle | spm | cxc | csec | cape | ncert | sqa | nat | higher | national | nationals
  | khan academy | ixl | deltamath | webwork | mymathlab | aleks | mathletics | dr frost | corbettmaths | sparx
  | hegarty | mathsgenie | maths genie | mathswatch | brilliant | quizlet | kahoot | seneca | edexcel | aqa | ocr
  | cambridge | wjec | singapore | malaysia | india | nigeria | ghana | kenya | south africa | south african
  | australia | australian | new zealand | canada | canadian | ontario | quebec | alberta | ireland | irish
  | scotland | scottish | wales | welsh | england | english | uk | us | usa | american | british | indian | hong kong
  | jamaica | caribbean | philippines | pakistan | bangladesh | sri lanka | nepal | uganda | tanzania | zambia
  | zimbabwe | texas | california | new york | florida
  | moodle | canvas | schoology | edmodo | gradescope | mathspace | myopenmath | wileyplus | google classroom
frame_sheet_rule: {`-`|`=`|`_`|`*`|`~`} {`-`|`=`|`_`|`*`|`~`} {`-`|`=`|`_`|`*`|`~`} {`-`|`=`|`_`|`*`|`~`}*
# Directions that ask nothing beyond the problem.
frame_directions: {directions|instructions|instruction|note|notes|task|hint|reminder|tip} {:|-|–|—} {@frame_direction
    { {,|and|, and|then|and then|, then|; then} @frame_direction }* {.|:|;|`!`}?}+
  | @frame_direction { {,|and|, and|then|and then|, then|; then} @frame_direction }* {.|:|`!`}
frame_direction: {please|kindly}? read {the|each|this|every}? {problem|question|questions|problems|choice|choices|item
    |items|part|parts|information|statement}? {below|carefully|given}? {carefully}?
  | {please|kindly}? {then}? answer {all|every|each|the|this|the following|all the|all of the}? {question|questions|part
    |parts|problem|problems|item|items}? {of this question|in this section|below|that follows}? {completely|carefully
    |fully|in full|in the space provided}?
  | {please|kindly}? {write|enter|put|record|type|give} {your|the|all}? {final}? {answer|answers} {on the line|on the
    lines|in the box|in the boxes|in the space provided|in the spaces provided|in the blank|in the blanks|in the answer
    box|below|clearly}? {provided}?
  | {please|kindly}? {solve|complete|do|attempt|try|work through|work out|evaluate|compute|calculate|simplify|answer}
    {the following|this|these|each|all|every|the|each of the following|all of the following|each of these|all of these
    |the question|the problem|this question|this problem|the questions|the problems}? {@topic}* {problem|problems
    |question|questions|exercise|exercises|part|parts|item|items|expression|expressions}? {below|given|that follows}?
    {@frame_direction_manner}*
  | {please|kindly}? {calculate|compute|evaluate|find|work out|determine|give} the value of the {following}?
    {expression|arithmetic expression|numerical expression} {below|given}? {@frame_direction_manner}*
  | {please|kindly}? {evaluate|calculate|compute|simplify|work out} {@frame_direction_manner}+
  | {please|kindly}? {solve|answer|do|work out|try|help with} {this|this one|the following|this question|this problem}
    {for {me|us}}? {@frame_direction_manner}*
  | {evaluate|calculate|compute|simplify|solve|answer|complete|work out}
  | {do|attempt|answer} {all|every|each} {question|questions|part|parts|problem|problems}
  | you {may|can} use a calculator | {calculators|a calculator} {may|can} be used | {a calculator|calculators} {is|are}
    not {allowed|permitted} | no calculators {allowed}? | {do not|don't} use a calculator | take your time
  | {show|include} {all|all of|all of your|all your|your|the}? {work|working|steps|reasoning|calculations|method}
    {clearly|below|fully|in full}? | all questions are compulsory | answer in the space provided
  | {each|this} question is worth {one|two|three|four|five|<marks:integer>} {marks|mark|points|point}
  | you {can|may} earn partial credit on this problem | partial credit {is|will be} given
  | {just|only} {the}? {final}? {number|answer|value|result|numbers|answers|values} {,}? {please}?
  | {please|kindly}? work {it|this|them|these|this one} out {@frame_direction_manner}*
  | check {your|the}? {answer|answers|work|working|result|solution}?
  | {find|give|work out|get} the {answer|answers|result}
frame_direction_manner: {,|and|, and}? {carefully|mentally|in your head|by hand|without {using}? a calculator|exactly
    |accurately|neatly|clearly}
  | {,}? taking
    {care|note}
    {of|over} the order of operations | {,}? {using|with|by|following|applying} {the|a}? @frame_method {rule|method}?
  | {,}? {using|with|following|applying} the {bodmas|bidmas|pemdas} rule | {,}? {and}? showing {all|all of}? {your}?
    {work|working|steps} | step by step | {,}? {in|using} any {way|order|method} {you like}?
  | {,}? giving reasons | {,}? with reasons | {,}? {and}? {explaining|justifying} {your|each}? {answer|answers|steps
    |step|reasoning}
  | {,}? {and}? showing {all|all of}? {your|the}? {method|reasoning|calculations|workings|steps clearly|working clearly}
  | {,}? giving exact {values|answers|value|answer} | {,}? giving {your|the} {answer|answers|values} exactly
  | {,}? {and}? send {me|us} {the|your} {answer|answers}
# Courtesies around a problem.
frame_polite_lead: {hello|hi|hey|good morning|good afternoon|good evening|greetings|hiya|howdy} {,}? {professor|prof
    |doctor|dr|coach|sir|madam|miss|guys|folks|team|class|all|everyone|there|teacher|tutor|friends} {`!`|.|,}
  | {hello|hi|hey|good morning|good afternoon|good evening|greetings|hiya|howdy} {there|everyone|all|teacher
    |tutor|sir|madam|miss|folks|friend|<who:name>}? {`!`|.|,}
  | {dear|hello|hi} {tutor|teacher|sir|madam|sir or madam|helper|professor|<who:name>|{mr|mrs|ms|miss|dr|prof} {.}?
    <who:name>} {,|:|`!`|.}
  | {i}? hope {you are|you're|this finds you|all is} {well|doing well} {today}? {.|`!`|,}
  | {could|can|would|will} you {please|kindly}? help {me|us} {out}? {with {this|my|a|the|this little|this short|this
    quick} {one|problem|question|exercise|sum|task|homework problem|homework question|@topic {question|problem}}}? {,
    please}? {`?`|.|:|`!`}?
  | {could|can|would|will} you {kindly|please} help {me|us} {with this one}? {, please}? {`?`|.|:}
  | i wonder if {you|someone|anyone} {might|could|can|would} help {me}? {with this}? {.|`?`}
  | {kindly|please} help {me}? {.|`!`|:}
  | {i|we} {am|'m|are|'re} {stuck|a little stuck|a bit stuck|confused|a little unsure|unsure} {on|with|about}
    {a|this|my|the|one} {@topic|maths|math}? {question|problem|exercise|one|homework question|homework problem} {and
    would {appreciate|like|love} {your|some} help}? {.|`!`}
  | {i would|i'd} {appreciate|love|like} {your|some} help {with {this|a|the} {little|short|quick}? {problem|question
    |one}}? {, please}? {.|`!`}
  | {i would|i'd} be {most|very|ever so|really|so|extremely}? grateful {for {your|some}? help {with {this|a|the}
    {little|short|quick}? {problem|question|one}}?}? {.|`!`}
  | {a}? quick {one|question} {from {my|our|today's} {@topic|maths|math}? {homework|class|lesson|worksheet|sheet}}?
    {:|.|`!`} | {here is|here's} {a|my|the|one} {@topic|maths|math}? {question|problem} {:|.}
  | {tutor's|teacher's} {note|notes|comment|tip} : {please}? take your time {.|`!`}?
  | {please|kindly}? take your time {.|`!`}
  | {if you would be so kind|if you don't mind|if you do not mind|if possible|if you can|when you have a moment} {,}?
    {please|kindly}? {tell me|help me|answer this|help} {:|.|,}
  | {please|kindly} {tell me|let me know|answer this|answer me this} {:|,}
  | {a}? {quick|small|simple|short|little} {question|one|check|sanity check|query|doubt} {{from|for|about|before|on|in}
    {my|our|the|a|today's|tomorrow's} {@topic|maths|math}? {homework|test|exam|quiz|class|lesson|worksheet|sheet}
    {tomorrow|today|this week|next week}?}? {:|.|`!`|-|–|—|,}
  | {my|the|this|here is my|here's my} {question|problem|query} {is}? {simple|quick|short|this|as follows|below} {:|.}
  | {can|could} {someone|anyone|you} {please}? {check|look at|help with|go over} {my|this|our} {work|answer|answers
    |solution|homework|working} {please}? {`?`|.}
  | {i'm|i am|we're|we are}? {stuck|a bit stuck|a little stuck|confused} {on|with|by} {this|the following} {one|question
    |problem|exercise} {:|.|`!`|-|–|—}
  | @frame_polite_ask {tell {me|us}|answer this|answer this one} {:|.|,}
  | @frame_polite_ask help {me|us}? {with this}? {.|`!`|`?`|:}
  | @frame_polite_ask help {me|us}? {with {this|the following|a|my|the|one} {little|short|quick}? {@topic}* {question
    |problem|exercise|one|homework problem|homework question|task}}? {, please}? {.|`!`|`?`|:}
  | @frame_polite_ask help {me|us}? with {a|this|one|my} {little|short|quick}? {@topic}* {question|problem} {about|on}
    {a|an|the|my|our|@owner} {@open}+ {.|`!`|`?`|:}
  | {can|could|would} {you|someone|anyone} {please}? {check|look at|go over} this {one}? {for me}? {please}? {`?`|.}
frame_polite_tail: {any}? help {would be|is|will be}? {much|greatly|really}? appreciated {`!`|.}?
  | {,}? {thank you|thanks|many thanks|thanks a lot|thanks so much|thanks very much|much appreciated|cheers|thank
    you kindly|with many thanks|with thanks|many many thanks|thanks again|thank you again|big thanks} {so much|very
    much|ever so much|a lot}? {indeed}? {in advance}? {for {your|the|all your} {help|time|patience|assistance
    |support|kindness}}? {in advance}? {`!`|.}?
  | {i am|i'm|we are|we're} {very|most|so|really|extremely|ever so}? grateful {for your help|for your time|for
    any help}? {.|`!`}
  | {i|we} {really}? appreciate {it|your help|your time|any help} {.|`!`}
  | {kind regards|best regards|regards|warm regards|yours sincerely|yours faithfully|best wishes|best|cheers|thanks
    |thank you|thanks again|many thanks|with thanks} {,}? {<signed:name>} {.}?
  | {your|a} {grateful|thankful}? student {.}?
  | {lol|lmao|pls|plz|please|asap|help|thx|tia|pls help|please help} {{`!`}+|.|`?`}*
  | {i}? {can't|cant|cannot|can not} {figure|work} {it|this} out {{`!`}+|.}?
  | my calculator {died|is broken|broke|is dead} {lol}? {.|`!`}?
  | {thanks|thank you|thx|ty|cheers} {so much|a lot|very much}? {in advance}? {`!`}+ {: )|: - )|; )|: (}?
  | {: )|: - )|; )|: (|: ' (}
  | sent from my {iphone|ipad|phone|android|samsung|mobile|galaxy|tablet|pixel}
  | {thank you|thanks} {sir|madam|ma'am|mam|teacher|miss} {{`!`}+|.}?
  | {any}? help {would be|is|will be}? {much|greatly|really}? appreciated {`!`|.}? {: )|: - )|; )}
  | {i}? need {this|help|it|an answer|the answer} {asap|fast|quickly|urgently|today|tonight|by tomorrow} {,}?
    {please|pls|plz|thank you|thanks}? {{`!`}+|.}?
  | {it's|it is|this is|its}? due {tomorrow|today|tonight|monday|tuesday|wednesday|thursday|friday|soon} {{`!`}+|.}?
  | {thanks|thank you|many thanks} for any {help|hints|tips|advice} {{`!`}+|.}?
  | {sincerely|warmly|respectfully|gratefully|take care|talk soon} {,}? {<signed:name>}? {.}?
  | {i}? need help {pls|plz|please}? {{`!`}+|.}?
  | {idk how to do this|i dont get it|i don't get it|i do not get it|i dont understand|i don't understand}
    {{`!`}+|.}?
  | {thx|ty|thanks|thank you} in advance {{`!`}+|.}?
  | {edit|edited} : {fixed}? {the}? formatting {.}?
  | {thank u|thanku|thank u so much|thank u sir|thank you sir} {{`!`}+|.}?
frame_after_remark: {enter|type|write|put|record|submit|give} {your|the} {final}? {answer|answers|result|results|values}
    {{in|into} the {answer}? {box|boxes|field|fields|space|spaces|blank|blanks} {provided|below}?}? {and then click
    {check answer|submit|check}}?
  | {enter|type|write|give|list} {your|the} {answer|answers|values|results} in the order {asked|given|they are asked
    |listed|shown} | {enter|type|write|give|list} {your|the} {answer|answers|values|results} {in order} {,
    separated by {a comma|commas}}?
  | {enter|type|give|write} {your|the} {answer|answers|values} {as {a}? {numbers|number}|separated by commas|as a
    comma-separated list|as a list}
  | {click|press|hit} {check answer|submit|check|submit answer|next} {to check {your|the} answer}?
  | note : you {can|may} earn partial credit on this problem | you {can|may} earn partial credit on this problem
  | you have {one|two|three|unlimited|<attempts:integer>} {attempts|attempt|tries|try} {left|remaining}?
  | {show|include} {all|all of|all of your|all your|your|the}? {work|working|steps|reasoning|calculations|method}
    {clearly|below|fully|in full}?
  | {show|give} {each|every} step | {explain|justify} {your|each} {step|steps|answer} {briefly}?
  | all {working|work} must be shown | marks {are|will be} {given|awarded} for {working|method|correct working}
# A frame_story: who is working on the problem, and where or for what.
frame_story: {@frame_story_setting {,}?}? @frame_story_who {@frame_story_aside}? @frame_story_does { {,|and|, and|;
    and|but|, but}
    {@frame_story_who}? @frame_story_does }*
frame_story_who: {{mr|mrs|ms|miss|dr|prof} {.}?}? <who:name> | he | she | they | we | i | you
  | {{mr|mrs|ms|miss|dr|prof} {.}?}? <who:name> {,|and|, and} {{mr|mrs|ms|miss|dr|prof} {.}?}? <who:name>
  | {my|his|her|their|our} {friend|brother|sister|classmate|cousin|partner|tutor|dad|mum|mom} {and|, and} i
  | {my|our|his|her|their|a|an|the|this|one} {@open}+ {<who:name>}? | @owner {@open}+ {<who:name>}?
  | {{mr|mrs|ms|miss|dr|prof} {.}?}? <who:name> <surname:name>
frame_story_aside: , {a|an|the} {@open}+ { {in|at|from|of|with} @frame_np }* ,
  | , who {studies|works|lives|teaches|is} { {in|at|on|for} @frame_np }+ ,
frame_story_does: {@frame_story_be}? @frame_story_verb {@frame_np}? { @frame_story_prep @frame_np | @frame_story_when }*
  | {asked|asks|told|tells|wants|wanted|needs|needed} {me|us|him|her|them} to {check|do|help with|look at|mark|finish
    |review|go over} @frame_np { @frame_story_prep @frame_np }* {@frame_story_when}?
  | {would|will} be {most|very|so|really|ever so}? grateful {for {the|an|your|any|some} {answer|help|solution}
    {to this|with this|to this one|with this one}?}?
  | @frame_story_be {a|an} {@open}+ {{,}? {who is}? @frame_story_verb {@frame_np}? { @frame_story_prep @frame_np }*}?
  | {is|was|'s} {a|an} {@open}+ { {in|at|from|of} @frame_np }*
# A noun phrase of a story: open words after a determiner, names, or a few
# words that need none.
frame_np: {the|a|an|this|that|these|those|@owner|some|one|today's} {@open}+ | <who:name> {<who:name>}*
  | {@topic|@frame_place_word}+ | school | home | work | college | university | uni | camp | church | nursery
  | {class|grade|year|form|standard} {@roman|<label_number:integer>}
  | {tonight's|tomorrow's|yesterday's|this week's|last night's|this morning's} {@open}+
frame_story_when: together | together today | today | this week | this morning | this afternoon | this evening |
    tonight | this term | at the moment
  | right now | this weekend | after school | after class | before class
frame_story_be: is | are | am | was | were | 's | 'm | 're | has been | have been | will be | had been

frame_story_verb: studying | learning | practising | practicing | revising | reviewing | doing | checking | working
  | preparing | stuck | drawing | cutting out | making | building | reading | writing | marking | helping | tutoring
  | teaching | sitting | taking | visiting | standing | playing | looking | watching | using | getting ready
  | going | staying | spending | designing | setting up | planning | baking | decorating | cleaning | painting
  | organising | organizing | running | volunteering | exploring | testing | investigating | measuring | recording
  | studies | revises | practises | practices | reviews | checks | visits | teaches | tutors | uses | used | runs | ran
  | owns | works | worked | lives | lived | writes | wrote | sets | set | gives | gave | draws | drew | reads | marks
  | marked | helps | helped | keeps | kept | manages | managed | attends | attended | goes | went | took | takes
  | found | finds | sees | saw | notices | noticed | loves | likes | enjoys | totals | tallies | checked | visited
  | owned | looks | looked | plays | played | designs | designed | builds | built | makes | made | bakes | baked
  | paints | painted | decorates | decorated | measures | measured | records | recorded | tests | tested | cleans
  | cleaned | organises | organised | organizes | organized | watches | watched | volunteers | volunteered
  | copies | copied | copy | jots | jotted | notes | noted | finishes | finished | finishing | sits | sat | stands
  | stood | came | comes | coming | across | upon | a little unsure | unsure | confused | busy | new | happy | keen
  | interested | curious | excited | preparing for | getting ready for | working on | working through | stuck on
  | sitting at | at | in | on | from | working at | sells | sold | selling | runs | running | owns | opened | opens
  | manages | works at | works in | helps out at | volunteers at | asks | asked | tells | told | wonders | wondered
  | rides | rode | is riding | sits on | is sitting on
  | filling in | fills in | filled in | solving | solves | solved | completing | completes | completed | tackling
  | has | have | had | shops | shopped | shopping | buys | bought | buying
  | studied | revised | covered | discussed | learned about | learnt about | met | saw how to use
frame_story_prep: in | at | on | for | from | with | during | after | of | near | by | into | onto | to | inside |
    outside
  | before | across | around | behind | beside | over | under | through | throughout | towards | toward | via | against
  | about | up | down | out | out of | off
frame_story_setting: {at|in|on|during|after|before|for|inside|near|by|over} @frame_np { {in|at|on|of|near|by|during
    |for} @frame_np }*
  | every {monday|tuesday|wednesday|thursday|friday|saturday|sunday|day|week|weekend|morning|afternoon|evening
    |summer|winter|spring|autumn}
# What a book, sheet or teacher says or asks ("His revision guide says:",
# "The last question on her sheet asks:", "A tutor in Melbourne sets this
# question:").
frame_source_says: {@frame_story_setting ,}? {the|a|an|this|my|our|his|her|their|@owner}
    {first|last|next|final|following|new}?
    {@open}* @frame_source_noun { {on|in|from|of|at|for} @frame_np }*
    {says|asks|reads|states|poses|gives|shows|writes|sets|has|contains|wants to know|asks you|puts it|goes} {this|the
    following|one}? {@topic}? {question|problem|exercise}? {:|,|that}? {`"`}?
  | {@frame_story_setting ,}? {@honorific}? <who:name> {says|writes|asks|wrote|said|asked|puts it} {:|,}
  | {here is|here's|this is} {a|an|the|my|our|one} {@topic|maths|math}? {question|problem|exercise} {from {the|a|an|my
    |our|@owner} {@open}+}? {:|.}
  | {from|in|out of} {the|a|an|this|my|our|his|her|their|@owner} {@topic|maths|math|revision|study|homework|exam
    |practice|class}* @frame_source_noun {:|,}
  | {here is|here's|this is} {today's|tonight's|this week's|the|a|an|my|our|your} {@topic|maths|math}? {warm-up|warmup
    |starter|challenge|question|problem|exercise|puzzle|task|bonus question|exit ticket} {of the day|of the week}?
    {for {you|today}}? {.|:|`!`}
frame_source_noun: flashcard | flash card | revision card | card | homework sheet | book | textbook | guide |
    revision guide | study guide | sheet | worksheet | card | question | problem
  | exercise | teacher | tutor | sign | board | whiteboard | blackboard | quiz | test | exam | paper | assignment
  | homework | handout | notes | lecturer | professor | instructor | coach | app | website | screen | puzzle
  | slide | poster | question sheet | task | textbook exercise | page | friend | classmate | sister | brother
  | mum | mom | dad | father | mother | parent | aunt | uncle | grandmother | grandfather | grandma | grandpa
  | clue | crossword | riddle | puzzle book | puzzle page | quiz card | problem card
# Polite ways into a request, for a family's question to take before its
# verb ("Could you please", "I would be most grateful if you could", "I
# need"), and who is asked to do it ("Arun, a student in Pune, is asked to",
# "Kavya's assignment asks her to").
frame_polite_ask: how {do|can|should|would|could} {i|we|you} | {can|could|would|will} you {please}? {show|teach}
    {me|us} how to | {please}? show {me|us} how to | {please}? explain how to | {ask|have|get|help} {the|your|a}
    {student|students|class|pupil|pupils|learner|learners} {for|to}? | ask for
  | {can|could|would|will} {someone|anyone|somebody} {please}? {help me}? | pls | plz | please , | please | kindly
  | {could|can|would|will} you {please|kindly}? {be so kind as to|be kind enough
    to|possibly}? | would you mind | {i|we} {would|'d} {like|love} {you to}? | {i|we} {need|want} {you to|to}?
  | {i|we} {would|'d} {really|truly|so|very much|greatly}? {appreciate it|love it|be {most|very|ever so|really|so
    |extremely|truly}? grateful} {very much|greatly|a lot}? if you {could|would|can} {please}? | if possible {,}? | {please|kindly} , if possible , | for me
  | {could|can|would} you {please|kindly}? help {me|us} {to}? | {please|kindly}? help {me|us} {to}? |
    {please|kindly}? tell
    {me|us} | you are {asked|required|expected} to | you {need|have|want} to | you must | we {need|have|want} to
  | let's | let us | i'm trying to | i am trying to | i have to | i need to | can you | could you
  | @frame_story_who {wants|needs|would like|wanted|needed|is trying|was trying|has been asked|was asked|is asked} {to
    know|to find|to work out|to figure out|to calculate}? | {<who:name>|he|she|they|the student|the students|the class}
    {wants|needs|would like|wanted|needed}
  | would you mind helping {me|us} {to}?
frame_task_intro: {@frame_story_setting ,}? @frame_story_who {asks|asked|tells|told|wants|wanted|gets|got|has|had|sets
    |set|challenges|challenged|invites|invited} {the class|the students|the pupils|us|them|him|her|you|me|everyone|his
    class|her class|his students|her students|<who:name>} to
  | @frame_story_who {@frame_story_aside}? {is|was|are|were|has been|have been} {asked|told|required
    |expected|set} to | @frame_story_who {@frame_story_aside}? {has to|have to|must|needs to|need to|wants to|want to|is
    trying to|are trying to|would like to|is going to|are going to|is about to|tries to|try to|decides to|decided to
    |is learning to|is practising how to|is practicing how to}
  | {the|a|an|this|my|our|his|her|their|@owner} {@open}* @frame_source_noun { {from|in|at|on|for|of} @frame_np }*
    {asks|asked|tells|told|wants|requires|required|instructs|instructed} {her|him|them|you|us|me|<who:name>|the class
    |the students|students|the pupils|pupils|everyone} to
# Where the work happens, in words of a closed list or by a place's name
# ("on the board in his classroom in Lagos", "at a coaching centre in
# Kota").
frame_where: {at|in|near|from|on|inside|outside} {the|a|an|@owner|this} {@frame_where_word}+ | {in|at|near|from}
    <where:name> {, <where:name>}? | @frame_place
frame_where_word: board | whiteboard | blackboard | classroom | class | library | school | college | university | centre
  | center | coaching | tuition | learning | study | kitchen | table | desk | home | office | cafe | park | fair |
    museum
  | shop | store | bus | train | room | hall | lecture | lab | laboratory | workshop | camp | club | community | local
  | public | village | town | city | weekend | evening | morning | afternoon | summer | winter | holiday | holidays
  | weekly | online | sixth-form | high | middle | primary | secondary | grammar | junior | senior | dining | living
  | bedroom | garden | notebook | exercise | book | sheet | worksheet | page | front | back | corner | top | wall
  | chalkboard | screen | slide | projector | tutor | tutor's | teacher's | student | students | study-group | group
  | revision | session | maths | math | after-school | homework | help | desk
# A tag of the subject ("[Grade 7 math]"), a short label ("Ex. 4)"),
# words that only open a turn ("Alright class,", "Okay so", "Here's one:"),
# a hint that names a method, and the time allowed.
frame_tag: `[` {@frame_sheet_item|<label_number:integer>} { {,|:|-|/|&}? {@frame_sheet_item|<label_number:integer>} }*
    `]` {:|-}?
frame_label: {ex|eg|prob|qn|qu|no|num|pb|pg|p|exercise|example|problem|question|item|task} {.}? <label_number:number>
    {<label_letter:variable>}? {)|.|:|-|–}? | {ex|prob|qn} {.}? {<label_letter:variable>|( <label_letter:variable> )}
    {)|.|:}?
frame_discourse: {alright|all right|okay|ok|so|right|now|well|next|next up|now then|okay so|ok so|alright so|so now
    |right then|first up|first off} {class|everyone|all|guys|folks|team|then}? {,|:|.|-|–|—}?
  | {let's|let us} {warm up|begin|start|get started|try one|try this one|try this|practise|practice|do one|do this one
    |go|look at this one|have a go|think} {.|:|`!`|,}
  | {here's|here is} {one|another one|a good one|a quick one|the next one|this one|a question|a problem} {for you}?
    {:|.|`!`}
  | {try|do} this {one}? {:|.|`!`} | {help|please help|help me|help me please|somebody help} {`!`}+
  | {hi|hello|hey} {`!`}+
  | {let's|let us} {practise|practice|try|do|review|revise|model|simplify|decompose|check|solve|work on|look at
    |tackle} {it|this|one|some|a|an|the}? {@topic}* {.|:|`!`|,}
frame_hint: {hint|tip|remember|note|reminder} : {@frame_hint_text} {.}? | {remember|recall} {that}? @frame_hint_text {.}
frame_hint_text: {use|apply|recall|remember|think about|start with|try|consider} {using}? {the|a|an}? {@frame_method
    |@topic|order of operations|bodmas|pemdas|bidmas} {rule|rules|method|identity|formula}?
  | work {inside|out} the {brackets|parentheses} first | do the {brackets|parentheses} first
  | {multiplication|multiply|division} {and division}? {comes|come} before {addition|adding} {and subtraction}?
  | both {inequalities|conditions} must {be true|hold} {at the same time|together}?
  | factor {the left side|the left-hand side|the sum} {with|using} {a|the} {sum-to-product|sum to product} {identity
    |formula}
frame_time_allowed: {time allowed|time|suggested time|time limit|timing} : {about}? {<marks:integer>|one|two|three|four
    |five|ten|fifteen|twenty|thirty} {minutes|minute|mins|min} {.}?
  | {time allowed|time|suggested time|time limit|timing} : {about}? {<marks:integer>|one|two|half an|an} {hour|hours}
    {.}?
# A note on who set the problem or for whom ("For homework, due Friday.").
frame_task_note: due {monday|tuesday|wednesday|thursday|friday|saturday|sunday|tomorrow|next week|today} {.|`!`}?
  | {set|assigned} by {{mr|mrs|ms|miss|dr|prof} {.}?}? <who:name> {.}?
# ---- Requests, stories and sheet lines that set a problem and ask nothing
# more.
# Courtesies in more of the words people write them ("Thank you ever so
# much.", "I wonder if you might help.", "I am stuck on a geometry
# question.", "Dear tutor,").
courtesy_more: @courtesy_letters | thank you {very much|so much|ever so much|kindly}? {for {your|the} {help|time|patience|assistance}}?
    {`!`|.}?
  | {with}? {many|much|my}? thanks {again|in advance}? {`!`|.}? | with {many|much}? thanks {.|`!`}?
  | {kindly|please} help {me|us}? {.|`!`|:} | please help {me|us} with this {problem|question|one} {.|`!`|:}
  | i wonder if you {might|could|can} help {me|us}? {.|`?`}
  | i {am|'m} stuck on {a|an|this} {@topic}* {question|problem|exercise} {and would appreciate {your|some}
    help}? {.|`!`}
  | i would {be {very|most}? grateful for|appreciate} {your|some} help {with this {one|question|problem}}? {.|`!`}
  | would you be so kind as to {solve|answer|help with|do} {this|it} {`?`|.}
  | {can|could} you help {me|us}? {with {my|this|a} {homework|question|problem|exercise}}? `?`
  | {hello|hi|hey|dear tutor|dear sir|dear madam} {`!`|.|,} | quick question {:|.|-}
  | {hello|hi|hey|dear|good day|good morning|good afternoon|good evening} {tutor|teacher|sir|madam|miss|professor
    |everyone|all|there}? {{`!`}+|.|,} | good day {`!`|.|,}?
  | {thanking you|thanks so much|thank you so much|thanks a bunch|thx|ty|tia|cheers} {{`!`}+|.}?
  | quick {one|question} {:|.|-|–|—} | {hey|hi|hello|ok|okay|um|hmm} {{`!`}+|,|.}? so | hey | hi | hello
  | how {do|should|would|can} {i|we|you} {do|solve|approach|start|tackle} {this|it} {one|problem|question}? {`?`|.}
  | i {am|'m} stuck on {this|the following} {one|question|problem|exercise}? {:|.} | any {ideas|help|tips|hints} {`?`|.}
  | {kindly|please} help {me|us}? {solve|do|answer|with|work out|figure out} {this|this one|this question|this problem}
    {.|`!`|:} | {please help|help} {,|`!`|.}? {this|it} is due {tomorrow|today|tonight|soon|on monday|on friday}
    {{`!`}+|.}? | try {this|this one|it} {on your own|by yourself|yourself|alone} {first}? {.|`!`}
  | {hello|hi|dear|respected|good morning|good afternoon|good evening} {sir|madam|ma'am|mam|teacher|sir / madam
    |sir or madam|sir/madam} {,|`!`|.|:}
  | {hi|hello|hey} {everyone|all|guys|folks}? {,}? first time {posting|poster|asking|posting here|asking here} {here}?
    {.|`!`|,}
  | {hey|hi|hello} {guys|folks|everyone|all|y'all} {{`!`}+|.|,} | {thank u|thanks u|thx u|ty} {so much|a lot}? {{`!`}+|.}?
  | {i am|i'm} not sure about this one {from {the|my|our} {worksheet|sheet|homework|book|textbook}}? {:|.}
# Remarks on how to work or where to write, in more words ("Show clear
# algebraic working.", "Explain your answer briefly.", "Give your answer in
# its simplest form.").
remark_more: @remark_notes | show {clear|full|complete|all {your}?|your|all of your} {algebraic}? {working|workings|work|steps|method}
    {clearly|below|fully}?
  | explain {your|the} {answer|answers|reasoning} {briefly|clearly|fully|in words}
  | {give|write|express|leave|state|enter|put} {your|the} {final}? {answer|answers} in {its|their}? {simplest|lowest}
    {form|terms}
  | showing {all|your|all your|all of your}? {working|workings|work|steps}
  | explain how you {got|found|obtained|worked out} {it|your answer|the answer|this|them|your answers}
  | show each step | show {every|each} step {clearly}?
  | state your {final}? {answer|answers} | {calculator|calculators} {are}? not {allowed|permitted} | non-calculator
  | simplify {your|the} {answer|answers|result} as {much|far} as possible
  | {enter|give|write|type|input} {a|the|your}? {number|answer|value|numbers|answers|values} only
  | {do not|don't} include {the}? {units|unit|dollar sign|dollar signs|degree sign|degree symbol} {in {your|the}
    {answer|answers}}? | no units {needed|required|necessary} | {type|enter|give|write} only the {number|numbers
    |value|values} | answer with a number | {enter|give} a {numerical|numeric} {answer|value} | show all {work|working
    |your work} for full {credit|marks}
  | {enter|give|write|type|state} {an|the}? exact {number|value|answer|numbers|values|answers}
  | {your|the} {final}? answer {should|must|will} be a {single}? {number|real number|numerical value}
  | {show|include} {all|all of}? {your}? {work|working|workings|steps} {for full credit|to receive full credit|to get
    full credit|for full marks|to get full marks}
  | {then|and then|finally} {state|give|write|enter|box|check|write down} {your|the} {final}? {answer|answers}
  | {show|check|verify} that your {answer|answers|equation|solution} {is|are} correct | explain {briefly|fully|clearly}
  | show {your|the} {equation|equations|calculation|calculations}
  | {a}? {sketch|diagram|graph|figure} {is}? not {required|needed|to scale} | {draw|sketch|make} a {diagram|sketch
    |picture|figure} {first|to help {you}?}?
  | separate {multiple|your|the}? answers with {commas|a comma} | {enter|give|write|type} {integers|whole numbers
    |numbers} or decimals | {calc|calculator|calculators} {allowed|permitted|ok|okay}
  | show {all}? {your|all your|all of your}? {work|working|workings} in the space {below|provided}
  | {show|explain} {the|all|all the}? steps {pls|plz|please}? | step by step {pls|plz|please}? | explain {pls|plz
    |please}
  | {type|enter|give|write} {an integer|a whole number|a number} or {a}? decimal {number}?
  | {enter|give|write} {an|the|your}? exact {answer|answers|value|values}
# Words before a question's verb that only ask politely or tell who asks
# ("Could you please", "I would be grateful if you could", "Kindly",
# "Mrs. Singh asked her students to"); a family puts `asking` before its
# verbs.
asking: please | kindly | {could|can|would|will} {you|u} {please|pls|plz|kindly}? {help {me|us}}?
  | {please|pls|plz}? help {me|us|him|her|them} | {can|could} {someone|anyone|somebody|anybody} {please|pls}? help
    {me|us} | pls | plz
  | would you be so kind as to | i {would|should|'d} {be {very|most|so|ever so}? grateful|appreciate it {very
    much|greatly}?|be {very}? thankful} if you {could|would|can|might} {please|kindly}? {help {me|us}}?
  | i would like you to | i'd like you to | i {need|want|have|need help|am trying|'m trying|was asked|am asked|have
    been asked} to | you are {asked|required} to | you {need|have} to | we {need|have|want} to | let's | let us
  | @setter {asked|asks|told|tells|wants|wanted|needs|needed|challenged|challenges|invited|invites} @setter_whom
    {@scene_where}* to
  | {please|pls|plz}? help {{mr|mrs|ms|miss|dr|prof} {.}?}? <helped:name>
  | {<asked:name> {<asked:name>}?|he|she|they|we|i|the class|the students|{@owner|his|her|their|my|our|the} {@open}*
    {class|students|pupils|son|daughter|child}} {is|was|are|were|has been|have been|am|'s|'re} {asked|told|required|expected
    |set|challenged|invited} to
  | @setter {asked|asks|wants|wanted} @setter_whom {@scene_where}* for
setter: {{mr|mrs|ms|miss|dr|prof|sir} {.}?}? <setter:name> | {@owner|a|an|the} {@open}* {teacher|tutor|professor
  |instructor|coach|lecturer} {@scene_where}* | he | she | they
setter_whom: me | us | him | her | them | you | {@owner|a|an|the} {@open}* {students|student|class|pupils|pupil|son
  |daughter|child|children|group|classmates}
# Where someone is: a named place ("in Lucknow"), or a place of a closed
# list ("from his school", "at a nursery").
scene_where: {in|at|from|near|on} {{ <place:name> }+ | {@owner|a|an|the|this} {@open}* @place_noun}
place_noun: school | class | college | university | home | house | garden | farm | park | lake | library | club | camp
  | centre | center | shop | store | market | fair | office | nursery | museum | cinema | theatre | theater | hall | lab
  | laboratory | classroom | academy | city | town | village | street | yard | backyard | lesson | project
# Who set the problem ("Arjun's teacher in Bengaluru gave him this
# problem:", "My son's homework from his school in Denver says:", "Tutor's
# question for Priya:").
story_lead: {@owner|the|a} {@open}* {class|students|pupils|group|son|daughter|child} {@scene_where}* {was|were|is|are}
    asked {:|,}
  | @setter {sent|gave|set|assigned|sends|gives|sets|assigns} {this|it|us this|me this} {home|for homework|as homework}
    {:|.}
  | @setter {gave|sent|set|showed|gives|sends|sets|shows|has given|has set} {me|us|him|her|them|the class} this {:|.}
  | {{tutor|teacher|tutor's|teacher's|instructor's|instructor} {note|notes|memo|comment}|{note|notes} {for|from}
    {the}? {tutor|teacher|student|students}} :
  | @setter {gave|set|assigned|showed|sent|gives|sets|assigns|shows|sends|has given|has set} {me|us|him|her
    |them|@owner {@open}+}? {this|the following|a|an} {@topic}* {problem|question|exercise|task} {@scene_where}*
    {:|.}
  | {@owner|the|a|this}? {@whose}? {@topic}* {homework|worksheet|question|problem|exercise|textbook|book
    |assignment|task|quiz|test|exam|sheet|challenge} {@scene_where}* {for <for_whom:name>}? {says|reads|asks|is
    |goes|states}? {this}? :
  | {@owner|the|a|this}? {@whose}? {@topic}* {homework|worksheet|textbook|book|assignment|quiz|test|exam|sheet}
    {@scene_where}* {says|reads|asks|states} {this}? ,
whose: son's | daughter's | child's | kid's | brother's | sister's | friend's | cousin's | student's | students'
  | class's | teacher's | tutor's | nephew's | niece's | grandson's | granddaughter's | classmate's
# Lines of a sheet's head ("Due Friday", "Topic: right triangles").
sheet_line: due {on|by}? {monday|tuesday|wednesday|thursday|friday|saturday|sunday|tomorrow|today|next {week|class
  |lesson}} {.}?
  | {topic|subject|skill|focus|unit|chapter|objective} : {@topic}+ {.}?
  | {difficulty|level} : {easy|medium|hard|moderate|challenging|basic|intermediate|advanced|standard} {.}?
  | {@topic}* {word problem|problem|question|homework|math|maths}? help {{`!`}+|.|:}?
  | {tree|wire|guy-wire|ladder|shadow|triangle|angle|angles|table|system|line|graph} {problem|question} help {{`!`}+|.|:}?
  | the following {question|problem|exercise|task} {is about|concerns|is on|tests|involves|practises|practices}
    {@topic}+ .
# A sentence that sets a scene and states no number: who (a name, perhaps
# with a phrase after it, a pronoun, or a noun phrase), a verb of a closed
# list, and noun phrases of open words joined by prepositions ("Jordan is
# checking a pattern for a class project.", "Lucy, a pupil in Bristol, is
# cutting out a paper triangle for a display."). Open words may name a
# number system or a notation ("binary sums"), so a family admits such
# sentences only where it keeps those words out of its open words.
scene_sentence: @scene_who {@scene_aux}? @scene_verb {@scene_np}? { {,}? @scene_prep @scene_np }* {.|`!`}
scene_who: {{mr|mrs|ms|miss|dr|prof|sir} {.}?}? <actor:name> {, {a|an|the}? {@open}+ {@scene_where}* ,|@who_does}?
  | he | she | they | we | i | {a|an|the|@owner} {@open}+ {@scene_where}* {@who_does}?
who_does: , who {@scene_aux}? @scene_verb {@scene_np}? ,
scene_aux: is | are | was | were | am | has been | have been | 's | 're | 'm
scene_verb: checking | studying | practising | practicing | revising | reviewing | preparing | doing | working on
  | learning | learning about | helping | drawing | building | making | planning | designing | cutting out | visiting
  | teaching | tutoring | decorating | painting | growing | planting | looking at | reading | writing up | setting up
  | checks | studies | practises | practices | revises | reviews | prepares | does | works on | learns | helps | draws
  | builds | makes | plans | designs | cuts out | visits | teaches | tutors | decorates | paints | grows | plants
  | looks at | reads | earns | works | lives | owns | keeps | rides | drives | walks | babysits | plays | attends
  | checked | studied | practised | practiced | revised | reviewed | prepared | did | worked on | learned | learnt
  | helped | drew | built | made | planned | designed | cut out | visited | taught | tutored | decorated | painted
  | grew | planted | looked at | read | earned | worked | lived | owned | kept | rode | drove | walked | babysat
  | played | attended | earning | working | living | owning | keeping | riding | driving | walking | babysitting
  | playing | attending
  | cuts | cutting | measures | measured | measuring | sews | sewed | sewing | folds | folded | folding | fixes | fixed
  | fixing | repairs | repaired | repairing | sketches | sketched | sketching | labels | labelled | labeled | labelling
  | labeling | notices | noticed | noticing | finds | found | sees | saw | watches | watched | watching
scene_np: {a|an|the|@owner|this|these|those}? {@open}+
scene_prep: in | at | for | on | with | from | near | during | of | about | around | inside | outside
# A note that states a fact of the problem: a family follows it with its
# own facts ("Note: h ≠ 0.").
note_mark: {note|remember|recall|hint|nb|n.b.|tip|reminder} {:|,|that|: remember that}
# Courtesies of letters and messages ("I wonder if you could help me with a
# chemistry calculation.", "Would you be so good as to work this out?",
# "Thank you kindly.", "With many thanks."), notes of homework systems ("You
# can earn partial credit on this problem."), headings of exam papers and
# tutors' sheets ("Exam-style question", "Revision card", "Section B
# (Series)"), and directions that ask nothing.
courtesy_letters: i wonder if you could help {me|us} {with {a|an|this|my|our} {@topic}* {calculation|problem|question
    |exercise|sum}}? {.|`?`}
  | would you be {so good as|good enough|kind enough} to {help {me|us}|work {this|it} out|solve {this|it}} {, please}?
    {`?`|.}
  | {could|can|would|will} you {please|kindly}? help {, please}? {`?`|.} | i {would|'d} be {very|most|ever so|really}?
    grateful {.|`!`} | {please help|help} {`!`|.}
  | {thank you|thanks} {kindly|very much|so much|a lot|in advance|for your help} {`!`|.}? | with {many}? thanks {.|`!`}?
  | {dear|hi|hello} {tutor|teacher|sir|madam|professor|miss|all|everyone} {`!`|.|,|:}
  | {good morning|good afternoon|good evening|hello|hi|hey|greetings} {everyone|all|there}? {`!`|.|,}
  | i {would|'d} be {very|most|ever so|really}? grateful for {your|any}? help {.|`!`}
  | {dear|hi|hello} @honorific <greeted:name> {,|`!`|.|:} | {thanks|thank you|cheers|best|best wishes} , <signed:name>
  | @help_request
  | {hey|ok|okay|um|yo|so} {,}? {so}? {,}?
  | {slack|email|e-mail|message|text|note|memo|post|comment|dm|whatsapp|discord} {message}? from {@honorific}?
    <sender:name> {<sender:name>}? {:|-|–|—}
  | {good morning|good afternoon|good evening|hey|greetings} @honorific <greeted:name> {,|`!`|.|:}
# What a student or a parent says of being stuck, and a tutor's note before
# the problem: "Stuck on this one:", "Need help!!", "How do I do this?",
# "Hi, my son has this homework question and we are both stuck.", "Tutor's
# note:", "Due Friday."
help_request: {i am|i'm|we are|we're|i have been|i've been} {both|really|completely|totally|a bit|so}? {stuck|confused
    |lost} {on this {one|question|problem|exercise}}? {`!`|.|:}*
  | {stuck on this {one|question|problem|exercise}|need help|help needed|please help|help please|please answer asap
    |asap please|how do i do this|how do you do this|can someone help|can anyone help|can somebody help|any help
    appreciated|any help would be appreciated|help me please|please help me} {`!`|.|:|`?`}*
  | {i'm|i am} stuck on {number|question|problem|exercise|#|no .} <label_number:integer> {:|.|`!`}
  | {my|our} {son|daughter|child|kid|student|friend|brother|sister} has this {homework}? {question|problem} {and
    {we are|we're} {both}? stuck}? {.|`!`}
  | i {did not|didn't|do not|don't} understand this {question|problem} {from {class|today's lesson|the lesson}}?
    {.|:|`!`}
  | {tutor|tutor's|teacher's|teacher} {note|notes|tip|hint} {:|-|–|—|.} {try this one on your own first {.|`!`}}?
  | {homework|assignment|worksheet|quiz}? due {monday|tuesday|wednesday|thursday|friday|saturday|sunday|tomorrow
    |today|next week|this week|next class} {.|:|`!`}
  | {my|our} {son|daughter|child|kid|student|friend|brother|sister} has {this|a} {@topic|physics|science|maths|math
    |chemistry}* {homework}? {question|problem} {and {we are|we're} {both}? stuck}? {.|`!`}
  | {{tutor|tutor's|teacher's|teacher} {note|notes|tip|comment} {:|-|–|—}}? {this|this one|this question|this problem}
    is {a}? {quick|easy|short|simple|tricky|nice|classic|standard|quick and easy} {one}? {.|`!`}
  | {stuck on this|stuck|help needed|need help|pls help|plz help|please help|help pls|help plz|can someone help|can
    anyone help|can somebody help|someone help|anyone help} {,|:|`!`|.|-|–|—}+
  | asking for {my|a} {kid|son|daughter|child|friend|student|brother|sister} {:|,|.|-|–|—}
  | {my|our} {answer|answers} {keeps|keep} getting marked wrong {.|`!`|:}+
  | i have a {quick|small|simple|short}? {question|query} {:|.|`!`|,}
  | i {could not|couldn't|can't|cannot|did not|didn't} {do|finish|solve|get|understand|work out} {this|the|my|our}
    {@topic}* {question|problem|exercise|homework} {from {class|today|today's lesson|the lesson|school}}? {:|.|`!`|,}
  | {can|could} you help {my|our} {son|daughter|child|kid|student|friend|brother|sister} {`?`|.}
  | the {question|problem} {reads|says|goes} {:|,} | {my|our} {son|daughter|child|kid|student|friend|brother|sister}
    has {this|a} {@topic}* {homework}? {question|problem} {:|,}
  | {ugh|argh|sigh|hmm|ok|okay|so} {,|.}? {@topic}* {question|problem|homework|hw|stuff} {again}? {:|.|,|-|–|—}+
  | {@topic}+ {hw|homework} {:|-|–|—}
  | {pls|plz} {help}? {,|:|`!`|.}*
  | {urgent|urgently|help asap|asap} {{`!`}+|.|:}?
  | {hey|hi|so|ok|okay}? {,}? {so}? {in class|today|in class today|this week|in school} {,}? we {did|learned|learnt
    |covered|started|were doing} {@topic}+ {and {i'm|i am} {stuck|confused|lost}}? {.|`!`}
  | {in|on|for} {tomorrow's|today's|next week's|monday's|friday's|the|our|my} {quiz|test|exam|class|lesson|homework}
    {,}? {we|i} {will|might|may|are going to|'ll} {get|have|see|be given} {questions|a question|problems|a problem}
    like this {one}? {:|.}
  | {hey|hi|hello|yo} {guys|all|everyone|folks|people|there} {,|`!`|.}*
  | {idk|i don't know|i dont know|i do not know} how to {do|solve|start|approach} {this|it} {one}? {`!`|.|:|`?`}*
  | i {dont|don't|do not} {get|understand} {this|it} {one}? {`!`|.|:}*
  | {hw|homework|math hw|maths hw|math homework|maths homework} help {pls|plz|please}? {:|-|–|—|`!`}*
  | {can|could} you {pls|plz|please}? help {me}? {with this}? {pls|plz|please}? {,|:|`?`}*
  | {someone|anyone|somebody} {pls|plz|please} {help|explain} {,|:|`!`}*
  | {tutor|tutor's|teacher's|teacher} {note|notes|tip|comment} {:|-|–|—} {a}? {quick|easy|short|simple|tricky|nice}
    {one|question|problem} {for <who:name>}? {.|`!`}
  | {i'm|i am|im} not sure {about|of|how to do} this {one|question|problem} {from {the|my|our|this|today's}
    {@frame_place_word|textbook|book}}? {:|.|,|`!`}+
  | {ok|okay|so}? {,}? last one {,}? {i promise}? {lol}? {:|,|.|`!`}+
  | {lol|ok|okay|so|ugh}? {,}? i {forgot|forget|can't remember|cant remember|don't remember|dont remember} how {this
    |these|it} {works|work} {lol}? {.|`!`|:|,}*
  | {pls|plz|please} help {w /|with} this {one|question|problem}? {:|.|,}+
  | {for|on} this one {:|,}
  | {(}? {i|we} always forget {the formula|the rule|the order|how to do this|how this works|this} {lol}? {)}? {.}?
  | {pls|plz|please} explain {{`!`}+|.}? | confused {{`!`}+|.|`?`}*
  | {i|we} {don't|dont|do not} get how to {set it up|set this up|start|begin|do it|do this} {.|`!`}?
  | {he|she|they} {isn't|is not|aren't|are not|doesn't|does not} {sure|know} how to {simplify|do|solve|start|set up}
    {it|this} {.|`!`}?
  | {-|–|—}? {my|the|our|his|her} {textbook's|book's|worksheet's} answer key {is missing|doesn't have|does not have
    |skips|leaves out} this one {.|`!`}?
  | {for {tonight's|today's|tomorrow's|this|the|my|our} {@frame_place_word}}? {,}? {i'm|i am|im|we're|we are} {a bit
    |a little|really}? stuck on {one|this one|a question|a problem|the following|this} {:|.|,|`!`}+
  | {so|ok|okay}? {,}? how {do|should|would|can} {i|we|you} {do|solve|start|approach|tackle} {this|it} {one}? {`?`}+
  | {i|we}? keep {missing|getting} {something|it wrong|the wrong answer|a different answer|solutions} {.|`!`}?
  | {i|we}? need help with {my|this|our} {@topic|maths|math|chem|physics}* {hw|homework|@frame_place_word} {:|.|,|`!`}+
  | {for|from} {my|our|his|her|the|this} {@topic|maths|math|chem|physics}* {hw|homework|class|test|exam|quiz
    |worksheet|sheet|textbook|lesson} {.|`!`}?
  | {my|our} {son|daughter|child|kid|student|friend|brother|sister} {<who:name>}? {is|'s} {stuck|confused} on this {one
    |question|problem} {from {his|her|their|my|our} {@topic|maths|math}* {homework|hw|worksheet|sheet|textbook|class}}?
    {:|.|,|`!`}+
  | {posted|asked|submitted|sent} by {@honorific}? <sender:name> {<sender:name>}? {:|-|–|—}
  | {edit|edited|update} : {thanks|thank you|thx} {,|.}? {i}? {got it|figured it out|solved it} {{`!`}+|.}?
remark_notes: {note :}? you {can|may|will} {earn|get|receive} partial credit {on|for} this {problem|question}
  | {enter|type|write} {your|the} {answer|answers} {in|into} the {answer}? {box|boxes|blank|blanks} {and}? {then}? click
    {check answer|submit|check}
  | {write|enter|put|type} {your|the}? {answer|answers|letter|letters|letter ( s )} {on the {line|lines}|in the {answer}?
    {box|boxes|blank|blanks|space|spaces}} {provided|below}?
  | show {each|every|all} {step|steps|stage|stages} | show {your|all}? {working|workings} {clearly|below|out}?
frame_sheet_more: check your understanding | check for understanding | cbse | icse | ncert | gcse | igcse | aqa
  | edexcel | ocr | wjec | sqa | jee | hsc | vce | waec | neco | kcse | a-level | o-level | lab | tutoring | card | revision card | flash card | flashcard | exam-style | exam style | textbook
  | calculations | calculation | exercise book | drill card | tutorial | tutor | seminar | recitation | problem sheet
  | past paper | paper | mock | mock exam | board exam | entrance exam | olympiad | competition | contest
  | lecture | lectures | module | tutorial sheet | lab manual | puzzle corner | puzzle | brain teaser | teaser
  | riddle
  | theory | multiple select | multiple-select | multiple response
  | knowledge | understanding | knowledge / understanding | knowledge and understanding | thinking / investigation
  | thinking | communication
  | high school | middle school | primary school | secondary school | college | university | uni
  | chem | bio | phys
  | context | in context | real life | real-world | real world
topic_more: chemistry calculations | sequences and functions | geometric patterns | geometric sequence | summation
  notation | summations | equivalent forms | equivalent fractions | numerical methods | numerical analysis | integration
  | riemann sums | riemann sum | riemann-sum | series and sequences | nested multiplication | synthetic substitution
  | mixture problems | solution mixtures | concentration | concentrations | rational functions | algebraic fractions
  | equivalent rational expressions | equivalent algebraic fractions | simplifying rational expressions
  | mixing solutions | mixing | solution mixing
  | reverse percent | reverse percents | partial fraction | trigonometric functions | trigonometric ratios | trig
    functions | trig ratios | multiple select | multiple-select
instruction_more: read {each|every|the}? {choice|choices|option|options|item|items|question|questions|problem
  |problems|answer|answers} carefully {.|:}
  | {answer|attempt|do|try} {all|every|each} {question|questions|problem|problems|part|parts} {.|:}
  | {work|answer|show work} in the space provided {.|:}
  | {read|check} {each|every|the}? {choice|choices|option|options|answer|answers} carefully {.|:}
  | {known|given|data|information|facts} :
  | {simplify|evaluate|calculate|compute} {,}? then {state|write|give} the {result|value|answer} {.|:}
  | {please}? {use|apply} {the|a|an}? @frame_method to {answer|evaluate|solve|work out|find the value} {.|:}
  | {simplify|evaluate|calculate|compute} {using|with|by} the {bodmas|bidmas|pemdas} rule {and {write|give|state} the
    {value|answer|result}}? {.|:}
# The marks and state lines of online quizzes ("1 pts", "Marked out of
# 2.00", "Not yet answered") and a time allowed ("(5 min)").
mark_more: <marks:integer> {pts|pt|points|point|marks|mark} | marked out of <marks:number> | {not yet answered|not
  answered|answer saved|flag question|incomplete answer|points possible} | ( <marks:integer> {min|mins|minutes
  |minute} )
  | {(|`[`} total {:}? {for {this}? question {<label_number:integer>}? is}? <marks:integer> {marks|mark|points|point
    |pts} {)|`]`} {.}? | {(|`[`} <marks:integer> {marks|mark|points|point|pts} {total|in total} {)|`]`} {.}?
  | {(|`[`} total for {this}? question {<label_number:integer>}? {`=`|is|:} <marks:integer> {marks|mark|points|point
    |pts} {)|`]`} {.}?
  | `|` <marks:integer> {pts|pt|points|point|marks|mark} | {saved|answer saved|not saved|unanswered}
  | {(|`[`} total {:}? <marks:integer> {)|`]`}
  | {(|`[`} {score|points|grade} : {0|1|2|3|4|5|6|7|8|9}+ / {0|1|2|3|4|5|6|7|8|9}+ {)|`]`}
  | question help : {video}? {message instructor}? {post to forum}? {textbook}? {example}?
  | {submit question|submit answer|save answer|check answer|next question|try again|view an example|get more help
    |clear all}
  | {reply|reply with quote|report post|report}
  | {score|points|hw score|question score} : <marks:number> {of|/|out of} <marks:number> {pt|pts|points|point}?
  | {(|`[`}? {score|points|hw score|question score} : {0|1|2|3|4|5|6|7|8|9}+ / {0|1|2|3|4|5|6|7|8|9}+ {pt|pts|points
    |point}? {)|`]`}?
  | {marks|points|score} : <marks:integer> {.}?
  | {item|question|problem|exercise} <label_number:integer> of <label_number:integer> | {marks|points|score} :
    <marks:integer> | ( total {:}? <marks:integer> {marks|points} )
  | {transcribed image text|show transcribed image text|image transcription text|image transcription|this question
    hasn't been solved yet|this question has not been solved yet} {:|.}?
# Who is studying what, perhaps for what ("I'm learning Horner's method.",
# "Siti is revising sums for her exam.").
frame_scene_more: {i'm|i am|we're|we are|{@honorific}? <who:name> {<surname:name>}? is|he's|she's|he is|she is|they
  are} {learning|studying|revising|practising|practicing|reviewing|working on|trying to learn|trying to understand}
  {a|an|the|@owner}? {@topic}+ {@purpose}?
# The words that lead an answer's blanks ("Answer:", "Ans.").
ans_lead: {answer|answers|final answer|your answer|answer ( s )} {:|-|–|`=`}? | ans {.|:|-|–}? {:}?
  | {solution|your solution|working and answer} {:|-|–}
# A person's title ("Dr. Chen", "Mr Brown"), and a phrase that says who
# someone is ("Ravi, a pharmacy student in Chennai, ...").
honorific: {mr|mrs|ms|miss|dr|prof|professor|sir|madam|coach|teacher|tutor|principal|captain} {.}?
apposition: , {a|an|the|@owner} {@open}+ ,
# What a problem is done for ("for revision", "for her assignment").
purpose: for {@owner|his|her|their|my|our|a|an|the|this}? {@frame_place_word|revision|exam|exams|assignment
  |assignments|course|coursework|tutorial|lesson|lessons}
  | {before|by|for} {@owner|tomorrow's|today's|next|the next|monday's|tuesday's|wednesday's|thursday's|friday's}?
    {lecture|seminar|tutorial|class|lesson|session|monday|tuesday|wednesday|thursday|friday|tomorrow|next week}
# Doubt said beside a question ("... but I keep getting it wrong").
doubt: {,}? but {i|we} {keep getting {it|this} wrong|{am|'m} {not sure|stuck|confused}|{can't|cannot} get {it|the
  {right}? answer}}
# Words any question may use around what it asks: articles, pronouns,
# auxiliaries, courteous requests and the verbs that ask, in any of their
# forms ("Could you please tell me", "Kindly find", "I need to know", "You
# are asked to determine", "Would you mind working out"). None names a
# number, a unit, an order, a condition or a second question. A question
# that starts with an auxiliary asks yes or no ("Is it ...?"), unless it
# asks someone to do it ("Could you ..."): a question's first word is one
# of `ask_start`.
ask_word: @ask_plain | @ask_aux | those | been | may | have | has | had | what's | helping | for | of | with | and
  | then | there | also | work out | working out | evaluate | derive | task | goal | job | figure out | go about
  | using | use | thanks | thank you | ur | with justification | with reasons | with working | justifying your answer
  | `,`
ask_aux: could | can | would | will | should | must | be | is | are | was | were | do | does | did | am | 'd | 'm
  | 's
ask_start: @ask_plain | {could|can|would|will} {you|u|someone|anyone|somebody} {please|kindly}?
  | {required|to find|wanted|unknown|asked|find} :
ask_plain: a | an | the | please | kindly | you | your | me | us | i | we | my | our | he | she | they | him | her
  | them | his | their | it | its | tell | show | help | need | needs | want | wants | like | wonder | know | to
  | asked | required | expected | find | finding | determine | determining | calculate | calculating | compute
  | computing | work | working | out | give | giving | state | stating | write | writing | write down | obtain
  | obtaining | identify | identifying | list | enter | provide | mind | so good as | kind enough | let | just | here
  | this | these | that | what | which | how | pls | plz | someone | anyone | somebody | explain | get | try | trying
  | u
  | i {would|'d} be {very|most|ever so|really}? grateful if you {could|would} | {could|would} you be so kind as to
  | what's | whats
# ---- Who speaks and to whom: a speaker's label ("Teacher:") and the
# people addressed ("Class,", "Everyone,"), before a problem or inside its
# question; and an asker's own modesty ("Silly question, but").
frame_speaker: {teacher|tutor|instructor|professor|lecturer|student|pupil|mum|mom|dad|coach|parent} {:|-|–|—}
  | {dumb|silly|stupid|quick|simple|easy|basic|newbie|noob} question {,}? {but|:|-|–|—}
vocative: {class|everyone|students|kids|children|guys|folks|team|boys and girls|pupils|learners|all} {,|:}
# An answer asked as an integer ("Write your answer as an integer.",
# "Enter integers."): a family that admits it reads the mark and decides
# only where its answer is an integer anyway.
integer_answer: {{write|give|enter|express|leave|state|type|put} {your|the|each|all}? {final}? {answer|answers|values
    |value|result|results} as {an integer|integers|a whole number|whole numbers}|{enter|give|write|type|use} {an
    integer|integers|a whole number|whole numbers} {only}?|{answers|answer} {are|is|must be|should be} {an}?
    {integer|integers|whole numbers|a whole number}|{the|your|each} {answer|answers|length|value|values} {is|are|will
    be} {a whole number|whole numbers|an integer|integers}|{both|all} {are|will be} {integers|whole numbers}}
    !integer_answer {.}?
# The subject line of a message ("Subject: Horner question", "Re: partial
# fractions help").
frame_subject_line: {subject|re|fwd|fw} : {{re|fwd|fw} :}? {@frame_subject_word}+ {`?`|`!`|.}?
frame_subject_word: @topic | @frame_sheet_word | question | query | help | homework | problem | quick | urgent
  | stuck | please | horner | horner's
# Words that set another number system, notation or operation, which the
# structural families keep out of the words that name their objects (a
# family's `more_stopwords` takes them in as @notation_words).
notation_words: binary | octal | hexadecimal | hex | ternary | duodecimal | modular | modulo | mod | clock | roman
  | numeral | numerals | base | bases | notation | scientific | significant | figures | digit | digits | places
  | precision | truncate | truncated | floor | ceiling | remainder | remainders | reciprocal | reciprocals | inverse
  | negative | absolute | derivative | derivatives | integral | integrals | complex | imaginary | matrix | matrices
  | vector
)grammar";

// ---------------------------------------------------------------- numeric phrases

// The arithmetic that the problem's one "what is" asks for, at its end.
// Before it, at most the question "What is x?" and words that only say how
// to work it out, who asks it or that its value is wanted ("Using the order
// of operations,", "Simplify, then state the result:", "Without a
// calculator,", "The sign asks:"); after it, its answer lines, perhaps
// labelled ("A = [ANS]").
constexpr std::string_view kPublicArithmetic = R"grammar(
arithmetic: {what is x `?`}? {@how {,|:|—|–|-|.|`!`}?}? what is <value:arithmetic> {`?`}*
how: @how_rule {to answer|to work it out}? {{,}? {then|and|and then} @how_give}?
  | {simplify|evaluate|work it out|work out} {@how_rule}? {{,}? {then|and|and then|, then} @how_give}?
  | @how_give | {can|could} {someone|anyone|somebody|you|u} help {me}? | {pls|plz|please} | quick question
  | without {using}? a calculator | mentally | in your head | by hand | {can|could|would} you {please}? tell {me|us}
  | would you mind telling {me|us}
  | {can|could|would} you {please}? {check|do|answer|work out} this {one|question|sum}? {for {me|us}}?
  | {for {tonight's|today's|this|my|our|the} {sheet|homework|worksheet|quiz|assignment} {,}?}? {i am|i'm|we are|we're}
    stuck on {this one|one|this|this question|a question|this problem|one question}
  | {<who:name>|he|she|they|you|{the|a|@owner} {teacher|tutor|sign|board|card|quiz|worksheet|book|textbook}}
    {has to answer this|have to answer this|must answer this|needs to answer this|asks|asked|reads|says|wants to know}
  | {the|a|my|our|@owner} {son|daughter|child|friend|brother|sister|mum|mom|dad|father|mother|grandson|granddaughter
    |student|pupil|classmate|niece|nephew|cousin|kid|aunt|uncle} {asks|asked} {her|him|me|us|them|the class}
how_rule: {using|use|following|follow|by|with|applying|apply|remember|recall} {the}? {order of operations|pemdas|bodmas|bidmas}
  {rule|rules}?
how_give: {state|write|give|find|write down} the {value|result|answer} {of the following|of this|of this expression
  |of the expression}?
closing: @answer_line | @blanks | {a|ans|value|result} {:|`=`} @blanks | @how_give {.}?
# Words that would set another number system, another reading of the signs
# (another order of operations) or another form of the answer in a story or
# heading around the question.
more_stopwords: binary | octal | hexadecimal | hex | decimal | decimals | base | bases | modular | modulo | mod | clock
  | ternary | duodecimal | roman | numeral | numerals | notation | scientific | significant | figures | digit | digits
  | places | precision | integer | integers | division | floor | ceiling | remainder | remainders | truncate
  | truncated | fraction | fractions | percentages | percents | reciprocal | reciprocals | inverse | opposite
  | negative | absolute | units | unit | metric | imperial | convert | converting | converted | conversion
  | left-to-right | right-to-left | left | right | reverse | reversed | backwards | backward | precedence
  | rule | rules
)grammar";

// One complete revolution in N seconds; the degrees turned per second and the
// seconds to turn 180 degrees, asked in either order: the check reads their
// order from where each is asked (`per_second`, `half_turn`).
constexpr std::string_view kRotationRate = R"grammar(
rotation: {@hint}? {@scene {.|;}}? {@label_words :}? {given that|since|suppose|suppose that|@noticing}? @statement
  {@setting}?
  {@while}? {, @moving}? {.|;|:|,|, so|so|. . .|…} @asked
statement:
  {consider|take} {=object @noun_phrase} {that|which} @makes {one|a|1} complete revolution every <period:number>
    @seconds
    {@manner}?
  | {@setting ,}? @subject {@manner|, @moving ,|, @setting ,|, @while_on ,}? @makes {exactly|precisely}? {one|a|1} complete revolution
    every <period:number> @seconds {@manner|( @manner )}?
  | {@subject :}? {one|a|1} complete revolution every <period:number> @seconds
  | {one|a|1} complete revolution every <period:number> @seconds {is|was} the {speed|rate|turning rate|rotation rate
    |rate of turn|rate of rotation} of @subject
  | every <period:number> @seconds {,}? @subject @makes {one|a} complete revolution {@manner}?
  | {@setting ,}? @subject {turns|rotates|spins|revolves|turn|rotate|spin|revolve|pans|sweeps|swings} {all the way
    around|around|round}? {@manner}? {,|and}? {making|completing|and makes|and completes|and make|and complete} {one|a}
    complete revolution every <period:number> @seconds
# Who or what turns it, or when ("when Ellie pushes it", "while it is being
# tested"): verbs of a closed list, and the turner itself.
while: {when|while|as|whenever} {a|an|the} {@open}+ {plays|runs|is playing|is running|is on|blows|is blowing|shines
    |is switched on|is in use|is working}
  | {when|while|as|whenever} {<who:name>|he|she|they|someone|{a|an|the} {@open}+} {pushes|turns|spins|rides|drives
    |powers|runs|operates|uses|tests|winds|cranks|pedals|rotates|works} it
  | {while|when} it is {being}? {tested|used|run|operated|driven|pushed|turned|filmed|watched|powered|switched on|on}
while_on: {while|when|as} {it is|it's|they are} {being}? {scanning|working|running|operating|turning|rotating|spinning
    |tested|used|run|operated|driven|in use|switched on|on}
# Who sees or learns that it turns ("Ravi notices that").
noticing: @frame_story_who {notices|noticed|sees|saw|observes|observed|reads|read|learns|learned|finds|found|knows
  |knew|is told|was told|times|timed|measures|measured} that
# A short label before the statement ("Dinner theater:").
label_words: @open {@open}?
# Where or why it turns ("At the county fair,", "in a steady breeze"), and
# who set it turning: words that name no number.
setting: {at|in|on|during|under|for|inside|near|by} {@article}? {@open}+
  | {at|on} {its|the|their} {slowest|lowest|highest|fastest|top|low|high|usual|normal|regular|current|default|full}
    {speed|setting|speed setting|power}
scene: {@setting ,}? {<who:name>|he|she|they|we|i|{a|the} {@open}+} {@open}+
subject: {=object @noun_phrase} | {@article}? {@open}+ {has|with} {a|an|the} {=object @noun_phrase} that
  | {@article}? {@open}+ {has|with|owns} {a|an|the} {@open}+ whose {=object @noun_phrase}
  | {@frame_story_who {watch|watches|watched|see|sees|saw|notice|notices|noticed|observe|observes|observed|look at
    |looks at|film|films|filmed}}? {@article}? {@open}+ whose {=object @noun_phrase}
  | @frame_story_who {watch|watches|watched|see|sees|saw|notice|notices|noticed|observe|observes|observed|look at|looks
    at|film|films|filmed|rides|rode|is riding|sits on|operates|uses|owns|has|builds|built|bought|buys|tests|drives
    |winds|switches on|turns on|pushes} {=object @noun_phrase} {that|which|as it}
  | {@article}? {@open}+ {runs|pedals|walks|works|turns|spins|pushes|winds|cranks} {,}? so that {its|his|her|their|the}
    {=object @noun_phrase}
  | {@article}? {@open}+ {turns|spins|pushes|winds|cranks|rotates|drives|powers|sets} {=object @noun_phrase} {turning}? {,}?
    so that it
noun_phrase: {@article}? {@open}* {{second|minute|hour} hand}? {{of|on|at|in} {@article}? {@open}+}?
article: a | an | the | this | @owner
makes: makes | make | completes | complete | does | do | performs | perform | turns | turn | spins | spin
  | goes through | go through | executes | finishes | rotates through | rotate through
  | {turns|turn|spins|spin|pans|pan|sweeps|sweep|swings|swing|moves|move|passes|pass|revolves|revolve} through
manner: at a {constant|steady|uniform|fixed} {rate|speed|pace} | steadily | uniformly | at constant speed | constantly
  | slowly | quickly | smoothly | rapidly
moving: {turning|rotating|spinning|revolving|moving} {@manner}?
seconds: seconds | second | secs | sec | s
# The two questions, in either order, each perhaps with its blank.
# Both questions, then each answer's blank on a line of its own, labelled in
# the order they were asked (the labels carry no marks: the questions say the
# order); or the questions in either order, each perhaps with its blank.
asked: {@vocative}? {@find_lead}? {@sub}? @per_second @joint {@sub}? @half_turn {`?`|.}? @rate_line @time_line
  | {@vocative}? {@find_lead}? {@sub}? @half_turn @joint {@sub}? @per_second {`?`|.}? @time_line @rate_line
  | {@vocative}? {@find_lead}? @question { @joint @question }+ {@ask_end|@both_blanks}?
rate_line: {@sub}? @rate_label {`=`|:} @ans {@answer_unit}? {.|,|;}? | {@sub}? @ans {degrees|°} {per|each|a} second
  {.|,|;}?
rate_label: {rate|angular speed|speed} {( @rate_unit )|in @rate_unit}? | @rate_unit
rate_unit: {degrees|degree|°} {turned}? {per|each|every|a} {second|sec}
time_line: {@sub}? @time_label {`=`|:} @ans {@answer_unit}? {.|,|;}? | {@sub}? @ans {seconds|s} {.|,|;}?
time_label: {time|seconds|number of seconds} {( {in}? seconds )|in seconds}? {{to turn|to rotate|for|needed to turn
  |taken to turn|to make} {through}? {180 @degrees|a 180-degree turn|half a revolution|a half turn}}?
# One blank for each answer, after both questions.
both_blanks: {:|`=`}? @ans {@answer_unit}? {,|;|and|, and} @ans {@answer_unit}? {.}?
find_lead: {find|determine|calculate|compute|work out|give|state|express|identify|list|report|write|enter|record
  |type|input|{could|can|would} you {please}? {tell me|find|give|work out}|i need {to know|to find}?|i want to know
  |{i|we} {would|'d} like to know} {:}?
  | {@frame_polite_ask}+ {find|determine|calculate|compute|work out|give|state|express|identify|list|tell {me|us}}? {:}?
joint: {@ask_end}? {,|;}? {and|also|and also|then|and then}? {@find_lead}?
ask_end: {`?`|.} {{:|`=`}? @ans {@answer_unit}? {.}?}? | {:|`=`}? @ans {@answer_unit}? {.}?
answer_unit: degrees | degree | ° | seconds | second | s | degrees per second | `°/s`
question: {@sub}? {@per_second|@half_turn}
per_second: !per_second {@q}* @degrees {@q}* @each_second {@q}* | !per_second {@q}* @each_second {@q}* @degrees {@q}*
each_second: per second | each second | every second | in one second | in a second | in 1 second | a second
  | in a single second | in one single second
  | in each second | per sec | `/s` | `/sec` | `/second`
half_turn: !half_turn {@q|@secs}* @how_long {@q|@secs}* @half {@q|@secs}*
  | !half_turn {@q|@secs}* @half {@q|@secs}* @how_long {@q|@secs}*
secs: seconds | in s | in secs | in sec | ( s ) | ( seconds )
how_long: seconds | how long | time | secs
half: 180 @degrees | {half a revolution|a half turn|half a turn|a half revolution|halfway around|half way around
  |a half-turn} {( 180 @degrees )|, or 180 @degrees ,|, that is 180 @degrees ,|of 180 @degrees}
  | {a|one} {180-degree|180°|180 @degrees} {turn|rotation|sweep}
degrees: degrees | degree | ° | `^\circ` | `^{\circ}` | deg
# The words a question may use besides its anchors; the object it asks
# about is the one stated (`ref`).
q: a | an | the | it | its | they | them | their | does | do | will | would | can | is | are | be | how | many
  | much | far | what | which | through | by | in | on | at | to | of | for | find | determine | calculate | compute
  | give | state | write | work | out | number | amount | angle | rate | speed | measure | size | value | turn
  | turns | turned | turning | rotate | rotates | rotated | rotating | rotation | rotational | spin | spins
  | spun | spinning | sweep | sweeps | swept | sweeping | move | moves | moved | moving | travel | travels
  | traveled | travelled | revolve | revolves | revolved | go | goes | gone | take | takes | taken | took | need
  | needs | needed | necessary | require | requires | required | long | angular | velocity | exactly | then | that
  | this | make | makes | cover | covers | covered | fast | quickly | rapidly | also | answer | your | you | we
  | there | an angle of | complete | while | pass | elapse | around | pan | pans | panning | swing | swings
  | till | until | before | it's | is | that | need | needs | i | me | us | tell | please | get | gets | have | has
  | `,` | ( | ) | `-` | {assuming|at} {a|the|this} {constant|steady|uniform|same} {rate|speed}
  | {the|this|its|their} {=ref {@open}+} | @owner {=ref {@open}+} | {the|its} {=ref {second|minute|hour} hand}
  | {the|its} {beam|light beam|light} | @ans
closing: @answer_line | give your answers in degrees per second and seconds {.}? | @hint | give both answers {.}?
  | `?`
# What a whole turn is.
hint: {hint|note|remember|recall|reminder} {:|that}? {a|one} {full|complete|whole} {turn|revolution|rotation} is 360
  degrees {.}?
# Other units of time than the seconds asked.
more_stopwords: minute | minutes | mins | min | hour | hours | hrs | hr | day | days | week | weeks | millisecond
  | milliseconds | ms | rpm | rps | hertz | hz
)grammar";

// A price now, N percent higher than the earlier price asked for, in dollars
// as stated. The object priced is named once (`object`) and referred back
// to (`ref`); when the earlier price was (`when`, each time it is named)
// is the same time wherever it is named, a year asked (`asked_year`) is the
// year the rise is measured from (`then_year`), and "last year's price"
// (`last_year`) is the earlier one only where the later year (`now_year`)
// follows it, and a kind of price named (`price_kind`: the asking price,
// the sale price) is one kind wherever named. The check compares those.
constexpr std::string_view kPercentHigherBaseValue = R"grammar(
percent:
  {@lead_in}* @facts {.|;} @ask
  | {@lead_in}* @asked_first {.|:|`?`} @facts {.}?
  | {@lead_in}* @rise {.|;} @ask_if_priced
  | {@lead_in}* @priced {.|;} @ask_if_risen
  | {@lead_in}* @ask_first
  | {@lead_in}* {given that|since} @facts , @ask
  | @rise_now ; @ask_of_price
lead_in: @after_change | @went_up {.|;} | @scene_setting , | @scene {.|;}
  | @frame_story_who {notices|noticed|sees|saw|reads|read|learns|learned|finds|found|hears|heard|knows} that
scene: {<who:name>|he|she|they|we|i|{a|the} {@open}+} {@open}+
asked_first: @ask_verb @earlier
after_change: after {a|the} {price|fare|rent|fee|cost}? {change|increase|rise|raise|hike} ,
went_up: the price {of @object_np}? {has gone up|has risen|has increased|went up|rose|increased|has changed|changed}
  {this @period}? | @seller {has changed|changed|has raised|raised} its @price_word
  | @seller {has changed|changed|has raised|raised|has put up|put up|has increased|increased} {its|their} {@open}*
    {price|prices|cost|costs|fee|fees|fare|fares|rent|charge|charges|rates}
scene_setting: {for|at|in|on|during} {@article}? {@open}+
facts: @priced_rise | @rise {.|;} @priced | @priced {.|;} @rise
# The price, and its rise in the same sentence.
priced_rise: @priced {,|and|;}? {which|that|this|and this|and that|and it|and|thats|that's|and thats|and that's}
    {is|was|represents}? {now}?
  <rate:number> percent higher than @earlier_ref
  | @priced {,|;} {a price|a cost|an amount}? <rate:number> percent higher than @earlier_ref
# The price stated alone, and what may follow it: "each", when, where, for
# how much of it, what it pays for.
priced: {@now_time {,}?}? @priced_thing {now|currently|today|this @period}? @costs {him|her|them|me|us}?
  {now|currently|today}? @dollars { @price_tail }*
  | {the}? price {now|today|this @period}? {:|`=`|is}? @dollars { @price_tail }*
  | @object_np : @dollars { @price_tail }*
  | {@now_time {,}?}? @seller {now|today|this @period}? charges @dollars { @price_tail }*
  | {@now_time {,}?}? {@object_np|@ref_np} {that|which} {now|currently}? @costs {now|currently}? @dollars
    { @price_tail }*
  | {@now_time {,}?}? @buyer {now|today|this @period}? {paid|pays|spent|spends} @dollars {@per_unit}? {for|on}
    {@object_np|@ref_np} { @price_tail }*
  | {@now_time {,}?}? @buyer {now|today|this @period}? {bought|buys|purchased} {@object_np|@ref_np} for
    @dollars { @price_tail }*
  | {@now_time {,}?}? @buyer {wants|needs|likes|sees|found|chose|{wants|needs|would like|plans|hopes} to buy}
    {@object_np|@ref_np} {priced at|that costs|costing} @dollars { @price_tail }*
  | {@now_time {,}?}? @seller {now|today|this @period}? {sells|is selling|charges|sold} {@object_np|@ref_np} for
    @dollars { @price_tail }*
  | {@now_time {,}?}? @seller {now|today|this @period}? charges @dollars {for|to} {@object_np|@ref_np|{@open}+}
    { @price_tail }*
price_tail: each | apiece | now | currently | today | this @period | at present | there | here | @per_unit | {at|from|in} {the|a}
  {@open}+
# A dollar amount, perhaps marked as which dollars ("A$132", "HK$57.20").
dollars: {a|au|s|nz|c|ca|hk|us}? <price:dollars>
priced_thing: @object_np | @ref_np | it | they
  | the {current|new|present}? @price_word {of|for} {@object_np|@ref_np}
  | the {current|new|present}? {price|cost} | {a|the} {@open}+ {price|cost} {of|for} {@object_np|@ref_np}
  | {@object_np|@ref_np} {current|new|present}? @price_word
  | this @period 's {price|cost} {of @object_np|of @ref_np}? | this @period 's @ref_np
  | {its|the} {current|new|present} price
costs: costs | cost | sells for | sell for | is sold for | are sold for | is priced at | are priced at | retails for
  | goes for | has a price of | is | are | is selling for | is listed at | is listed for | is now priced at
  | rose to | has risen to | went up to | has gone up to | increased to | has increased to | climbed to | is up to
  | runs | comes to
  | is on sale for | are on sale for | is on sale at | is offered at | is offered for | is advertised at
  | is advertised for
# A price for an amount ("per month", "per gallon") is that amount's wherever
# it is named.
per_unit: {per|a|an|each|every} {=per_unit month|week|night|year|hour|person|visit|lesson|session|term|quarter
  |semester|class} | {per|a|an|each|every} {=per_unit da}y | per {=per_unit {@open}+}
# "monthly" names the month a price is for, as "a month" does ("daily" and
# "a day" name it "da").
unit_adj: {=per_unit month}ly | {=per_unit week}ly | {=per_unit year}ly | {=per_unit hour}ly | {=per_unit night}ly
  | {=per_unit da}ily | {=per_unit annual}
buyer: {@honorific}? <buyer:name> | he | she | they | we | i | {a|the} {customer|buyer|shopper|family|student|teacher}
  | {@owner|the|a} {@open}* {mother|father|mum|mom|dad|parent|parents|family|brother|sister|friend|neighbour|neighbor
    |aunt|uncle|grandmother|grandfather|grandma|grandpa|son|daughter}
seller: <seller:name> | he | she | they | {a|the} {@open}+ | @owner {@open}+
now_time: this @period | today | now | currently | in <now_year:integer>
period: year | month | week | season | semester | term | quarter | spring | summer | fall | autumn | winter
# The rise alone.
rise: {@teller}? {@now_time {,}?}? {@rising {is|are|was|costs|cost|represents}|that's|it's|that is|this is|it is
    |thats} {now}?
    <rate:number> percent higher than
  {it was|they were|it did|its price|the price}? @earlier_ref
  | prices in <now_year:integer> are <rate:number> percent higher than in <then_year:integer>
  | in <now_year:integer> {,}? @priced_thing {cost|was|is} <rate:number> percent higher than {it did|it was}?
    {the year before|the previous year|in <then_year:integer>}
# Who tells the rise: a seller's words of a closed list.
teller: {the|a} {@open}* {owner|seller|shopkeeper|clerk|salesperson|assistant|manager|dealer|cashier|agent|landlord
  |vendor} {says|said|explains|explained|notes|noted|mentions|mentioned|tells {her|him|them|me|us}|told {her|him
  |them|me|us}} {that}?
rising: this | that | it | this price | that price | the new price | the current price | the price | its price
  | {this|that|the} {amount|figure|sum|new amount|current amount} | {this|that} new price | @ref_np @price_word
  | {today|now} 's @price_word {of @object_np|of @ref_np}?
  | the price {of @object_np|of @ref_np} | this @period 's price {of @object_np|of @ref_np}? | @object_np | @ref_np
  | {@object_np|@ref_np} 's price | prices
rise_now: now <rate:number> percent higher than {last year|before}
# What the rise is measured from: an earlier time or place, or its price.
earlier_ref: {@possessive}? {@earlier_word}? @price_word {@per_unit}? {@when}? {@per_unit}? | @when {'s @price_word}?
  | {@possessive} @earlier_word {@price_word}? | {what}? @was_then @when | @when 's {@price_word {@per_unit}?}?
    {of @ref_np}?
  | @when 's {=ref {@open}+} | {the|its} @price_word @when
  | {the|its|her|his|their} @price_word of {the|its|her|his|their} @earlier_word {@open}+
was_then: it was | it did | they were | they did | it cost | they cost | it sold for | it was priced | it used to cost
  | {he|she|they|@ref_np} {charged|paid|cost} {@per_unit}? | the @open charged | it charged | they charged
possessive: its | the | her | his | their | @ref_np
earlier_word: {=when old|original|previous|earlier|former|prior}
price_word: {@unit_adj}? {=price_kind @kind_word}? {price|cost|rent|fare|fee|value|amount|rate|charge|bill|premium
    |tuition}
  | {@unit_adj}? {=ref @open} {price|cost|rent|fare|fee|rate|charge|bill|premium}
# Which of an object's prices it is, the same wherever named (`price_kind`).
kind_word: listing | asking | selling | sale | retail | sticker | list | ticket | rental | entry | admission
  | purchase | market | insurance | membership
# When (or where) the earlier price was, each time it is named (`when`).
when: {=when @when_words} | in <then_year:integer> | {at|on} {its}? {=when launch|release|opening}
when_words: last @period | {a|an|one|two|three|four|five|six|seven|eight|nine|ten|<ago_count:integer>} @periods ago
  | the @period before | the previous @period | the prior @period | in the @period | before | previously | earlier
  | originally | before {the|a|its} {@open}+ | at {the|a} {@open}+ | this time last year
  | before the {price|fare|rent|fee|cost}? {rise|increase|change|hike|raise|increases|rises}
periods: years | year | months | month | weeks | week | seasons | season | semesters | semester | terms | term
# The question.
ask: {@vocative}? {@sub}? @ask_verb @earlier {, in dollars|in dollars|( in dollars )}? {for me}? {@frame_direction_manner}* {.|`?`}?
  | what {was|were} {the|its} @price_word {of @ref_np}? @when `?` {find it|find this price|find that price} {.}?
  | what {was|were} @earlier_price `?` {find it|find this price|find that price} {.}?
ask_verb: {please|kindly}? {find|determine|calculate|compute|work out|find out}
  | {@frame_polite_ask}+ {find|determine|calculate|compute|work out|tell {me|us}}
  | i would be grateful if you could {find|work out} | {could|can|would} you {please}? {find|work out}
ask_if_priced: {find|determine|calculate|compute|work out} @earlier {, in dollars|in dollars|( in dollars )}? {,}?
  {if|given that|when|since} @priced {.|`?`}?
ask_first: {find|determine|calculate|compute|work out} @earlier {,}? {if|given that|when|since} @priced {,}?
  {which is|that is|and this is|this is}? <rate:number> percent higher than @earlier_ref {.|`?`}?
  | @ask_verb @earlier_price {that|which} {now|currently}? @costs {now|currently}? @dollars { @price_tail }* {,}?
    {which is|that is|and this is|this is|and that is|a price|a cost|an amount}? <rate:number> percent higher than
    @earlier_ref {.|`?`}?
earlier: @earlier_price | {what|how much} {it|they|@ref_np|@object_np} {cost|was|were|did cost} @when !last_year
  | what {the price|the cost|its price} {of @ref_np}? was @when !last_year | what @was_then @when
earlier_price: {=when last year} 's @price_word {of @object_np|of @ref_np}? {@per_unit}? !last_year
  | {=when @when_words} 's @price_word {of @object_np|of @ref_np}? {@per_unit}?
  | {=when last year} 's {=ref {@open}+} {@per_unit}? !last_year | {=when @when_words} 's {=ref {@open}+} {@per_unit}?
  | {@possessive}? @price_word {of @object_np|of @ref_np}? {@per_unit}? {=when last year} {@per_unit}? !last_year
  | {@possessive}? @price_word {of @object_np|of @ref_np}? {@per_unit}? @when {@per_unit}?
  | {the price of|the cost of}? {@object_np|@ref_np} {=when last year} !last_year
  | {@possessive}? @earlier_word @price_word {of @object_np|of @ref_np}?
  | {the|its|her|his|their} @price_word of {the|its|her|his|their} @earlier_word {@open}+
  | {the|its} {=when launch|release|opening|introductory} @price_word {of @object_np|of @ref_np}?
  | the {=when {spring|summer|fall|autumn|winter}} @price_word {of @object_np|of @ref_np}?
  | the <asked_year:integer> @price_word {of @object_np|of @ref_np}?
  | {the|its} @price_word {of @object_np|of @ref_np}? {in|for} <asked_year:integer>
ask_of_price: find the old price of @dollars {.}?
# The price, then a question that states the rise.
ask_if_risen: {find|determine|calculate|compute|work out} @earlier {, in dollars|in dollars}? {,}? {if|given that}
  {this|that|it|this price|the price|the current price|the new price} is <rate:number> percent higher than @earlier_ref
  {.|`?`}?
# The object priced, and what refers back to it.
# An object may be a charge itself ("the hostel fee", "a monthly bus fare").
object_np: {=object {@article}? {@open}* {@unit_adj}? @object_word { @object_word | & }*}
object_word: @open | fee | fees | fare | fares | rent | charge | charges | bill | premium | tuition | price | cost
  | oil change | oil changes
ref_np: {the|this|that|its|her|his|their|this @period 's} {=ref {@open}+}
article: a | an | the | one | each | @owner
closing: @answer_line | {answer|answers} {:}? {`\$`|$}? @ans {.}? | {give|write|express|state} {your|the} answer in
  dollars {.}?
  | {last year 's|the last year 's|the old|the original|the previous|the earlier|the former}? {price|cost} {:|`=`}
    {`\$`|$}? @ans {.}?
# What a price is for is named where it is read (`per_unit`).
more_stopwords: monthly | weekly | yearly | annual | annually | daily | nightly | hourly
)grammar";

// ---------------------------------------------------------------- trigonometry

// sin(a) and the sign of cos(a), in either order, perhaps of "an angle a"
// or as someone is told them; cos(a), sin(2a), cos(2a) and tan(2a) and the
// quadrant of 2a, each asked once and in that order (the order the check
// reads the answers in), among words of the request (`q`): questions,
// instructions, labels of parts, answer blanks and courtesies. The facts
// come before the questions or after them, and the double-angle identities
// may be recalled first. The sign is read where it is written
// (`cos_negative`, `cos_positive`).
constexpr std::string_view kTrigDoubleAngle = R"grammar(
double_angle: {@hint}? @body
body: @data {.|,|;|:|-|–|—}? {- -|-}? {then}? @asked
  | @data {.|,|;|:}? @table
  | @asked {.|,|;|:}? {given that|given|if|where|when|with|for which|using} @facts {.|`?`}?
  | @asked {.|:}? {@given}? @facts {.}?
  | {@find|evaluate} {using {the}? @frame_method}? {,}? {given|if|where} {that}? @facts {:|,} @asked
hint: {use|using|recall} the {double-angle}? {identities|identity|formulas|formula} @identity
  { {,|and|, and} @identity }* {.|:}
identity: {`\`}?sin(2a) `=` 2 {`\`}?sin(a) {`\`}?cos(a) | {`\`}?cos(2a) `=` {`\`}?cos^2(a) - {`\`}?sin^2(a)
  | {`\`}?cos(2a) `=` 1 - 2 {`\`}?sin^2(a) | {`\`}?cos(2a) `=` 2 {`\`}?cos^2(a) - 1
data: {@given}? @facts | @told @facts {@frame_where}?
given: {given|if|let|suppose|assume|knowing|since|with} {that}? {:}? | {we|you} are {given|told} | {we|you} know
  | {use|using|apply|applying} {the|a}? @frame_method {with|given|where|if|for} {that}? | it is {given|known} that | {we|you} know that |
    {we|you} are {given|told}
    that | you are given that | {let|suppose|assume} a {be|is} an angle @such
  | {given that|if|suppose|suppose that|assume that}? a is an angle @such | {for|consider|take} {an|the} angle a @such
  | {the|an}? angle a {satisfies|has|is such that|with} | for
told: {@frame_story_setting ,}? @frame_story_who {tells|told|reminds|reminded|shows|showed} {the class|the students|us
    |them|him|her|you|me|everyone|<who:name>} that
  | {@frame_story_setting ,}? @frame_story_who {gives|gave|hands|handed} {the class|the students|us|them|him|her|you|me
    |everyone|<who:name>}
  | {@frame_story_setting ,}? @frame_story_who {wrote|writes|put|puts} {down}?
  | {so}? {my|our|the} {teacher|tutor|professor|instructor|lecturer|prof|book|textbook|worksheet} {gives|gave|handed
    |hands} {us|me|the class}
  | {<who:name>|he|she|they|you|@frame_story_who {@frame_story_aside}?} {is told|are told|was told|were told|knows
    |know|is given|are given|was given|learns|learned|has found|found} that
such: such that | with | where | for which | satisfying
facts: @sine @fact_join @cos_sign | @cos_sign @fact_join @sine
fact_join: {,|;}? {and|and that|with|where|while|such that|but}?
# As the check's phrases read them: "sin(a)=" as one word, the sign with one
# blank on each side or none.
sine: {`\`}?sin(a)= <sine:signed>
cos_sign: {`\`}?cos(a) {`<` !cos_negative | `>` !cos_positive} 0 | {`\`}?cos(a)`<0` !cos_negative
  | {`\`}?cos(a)`>0` !cos_positive
# The five values asked, each once and in order.
asked: {@q}* @cos_a {@q}* @sin_2a {@q}* @cos_2a {@q}* @tan_2a {@q}* @quadrant {@q}*
cos_a: {`\`}? cos ( a )
sin_2a: {`\`}? sin ( 2a )
cos_2a: {`\`}? cos ( 2a )
tan_2a: {`\`}? tan ( 2a )
item: @sub | ( {e|v|5} ) | {e|v|5} {)|.}
# The five values asked as the rows of a table of what to find, in order,
# each with its cell left empty or blank.
table: `|` {find|quantity|asked} `|` {value|answer|result} `|` `|` {:}? {-}+ {:}? `|` {:}? {-}+ {:}? `|`
  `|` @cos_a @cell `|` @sin_2a @cell `|` @cos_2a @cell `|` @tan_2a @cell `|` {the}? @quadrant @cell
cell: `|` {@ans}? `|`
# The quadrant of 2a (never of a, nor by its number).
quadrant: quadrant {@qq}* @double {@qq}* | @double {@qq}* quadrant
double: {the angle|angle|the terminal side of|the terminal side of the angle}? 2a
qq: of | in | which | what | where | that | the | angle | lies | lie | is | does | will | terminates | terminate
  | terminal | side | located | falls | fall | containing | contains | for | it | its
# The words a request may use around the values it asks.
q: @frame_polite_ask | @frame_task_intro | @vocative | @frame_direction_manner | @item | `,` | . | : | ; | `?` | `=` | @ans | and | then | also
  | finally | next | hence | as well as | and then | and also | together with | find | finding | determine | calculate
  | compute | evaluate | work out | obtain | give | state | write | write down | identify | name | say | tell | list
  | enter | record | show | deduce | decide | what | what are | what is | which | are | is | the | values | value
  | of | exact | in | this | that | these | for | for this angle | each | each of | following | the following | me
  | us | him | her | them | help | help <who:name> | answers | answer | your | in the order asked | in order | in that
    order | use the {given|above} {information|facts|data} to | using the {given|above} {information|facts|data}
  | {he|she|they|<who:name>} {asks|asked|wants|needs|must|has to|have to} {the class|his class|her class|the
    students|you|us|them}? {to}? | {for|to} {him|her|them} | ( {enter|write|give|answer}? {one of}? i , ii , iii {,}?
    or iv ) | {required|to find|find|wanted|needed} : | {using|use|with|by} {the|a}? @frame_method {,}? | to
  | exactly | exact | {asks|asked|wants|tells|told} {him|her|them|you|us|me} {for|to}?
  | {use|using} {it|this|that|this value|that value|them|these} {to}? | {asked|asks|told|tells} {us|me|him|her|them
    |the class|the students} to
  | {and}? {wants|want|needs|need|asks for|wanted|needed} | plus | as well | along with | what's | whats
  | get | to get | {pls|plz|please} {explain|show {the}? steps|show {the}? working|help}
  | {can|could} {someone|anyone|somebody|you} {please}? {help {me|us}?}? {get|give|find|tell|show} {me|us}?
# After the question: its answer lines, the quadrant asked as a roman numeral, or
# the blanks again, labelled in the order asked.
closing: @answer_line | @blanks {.}?
  | {enter|give|write|list} the {four}? values {,}? {then|and then|followed by} the quadrant {as a roman numeral|in
    roman numerals}? {.}?
  | {(}? {use|write|enter|give} {i , ii , iii {,}? or iv|a roman numeral|roman numerals} for the quadrant {.}? {)}?
  | {give|write|enter|state} the quadrant {as a roman numeral|in roman numerals|as i , ii , iii {,}? or iv} {.}?
  | @cos_a @is_blank {,|;}? @sin_2a @is_blank {,|;}? @cos_2a @is_blank {,|;}? @tan_2a @is_blank {,|;}? {the}?
    quadrant {of {the angle}? 2a}? @is_blank {.}?
is_blank: {`=`|:} @ans
)grammar";

// cos(a theta) + cos(b theta) = 0 on 0 <= theta < 2 pi, with whole
// coefficients: each cosine marks a `term`, and its `coefficient` follows
// where one is written (1 where none is). The equation and its interval
// stand once each, in either order, among words of the request (`w`): to
// solve it, to find or list all its solutions, roots or values of theta,
// perhaps in radians, by a sum-to-product identity or any method, politely
// or as a task someone has.
constexpr std::string_view kTrigCosSumRoots = R"grammar(
cos_sum: {@hint}? {@w}* @equation {@w}* @interval {@w}* | {@hint}? {@w}* @interval {@w}* @equation {@w}*
hint: {hint :}? {use|apply|factor the left side {with|using}|factor the left-hand side {with|using}|rewrite the sum
  {with|using}} {a|the} @identity {.|:}
  | where does {a|the} sum of two cosines {cross|equal} zero `?`
  | by {writing|expressing|rewriting|factoring} the {left side|left-hand side|sum} {as a product}? ,
identity: {sum-to-product|sum to product} {identity|identities|formula|formulas}
# The words a request may use around the equation and its interval.
w: @frame_polite_ask | @frame_task_intro | @vocative | @frame_direction_manner | `,` | . | : | ; | `?` | ( | ) | and | then | and then | also
  | solve | solving | find | finding | determine | give | giving | list | listing | calculate | compute | work out
  | obtain | state | write | enter | identify | record | express | what are | what is
  | all | every | each | all of | of | the | its | their | this | that | these | real | exact | help {him|her|them}
  | it | send {me|us} | @frame_story_who {wrote|writes|gave|gives|set|sets|put|puts|showed|shows} | {asked|asks|told
    |tells} {us|me|him|her|them|the class|the students} to
  | solution set
  | solution | solutions | root | roots | zero | zeros | zeroes | value | values | angle | angles | @theta | radians
  | equation | trigonometric | trig | cosine | {that|which} {satisfy|satisfies|lie|lies} | satisfying | lying
  | for which | such that | for | on | over | in | with | where | when | given | if | within | interval | range
  | domain | is | are | {use|using|apply|applying|with|by} {a|the|an}? @identity {to}? | for {him|her|them|me|us}
  | {use|using} the {identity|formula} for {a|the} sum of cosines {to}? | {use|using} {the|any} method of your choice
    {to}? | use any method {to}? | {your|the} {answers|answer} | answers | answer | in {increasing|ascending} order
  | separated by commas | from smallest to largest | from least to greatest | in order | as a comma-separated list | as a list | comma-separated | @ans | @frame_where | restrict
  | limit | to | help | following | below | given below | shown | shown below | together | exactly | exact
  | {as}? exact {values|answers} | that is a solution of | what | satisfy | satisfies | them | they
  | by {writing|expressing|rewriting|factoring} the {left side|left-hand side|sum} {as a product}?
  | real numbers | which | make | makes | true | need | needs | above | what's | whats | `\qquad` | `\quad` | hw | homework
  | separate {multiple|your|the}? answers with {commas|a comma}
  | ( {calc|calculator|calculators} {allowed|ok|permitted|is allowed|are allowed} )
  | {can|could} {anyone|someone|somebody|you} help {me}? {with|solve|find}
  | i {keep|kept} {missing|losing|getting the wrong} {some}? {solutions|roots|answers}
equation: @cosine + @cosine = 0
cosine: !term {`\cos`|cos} {( @argument )|`{` @argument `}`|@argument}
argument: {<coefficient:integer>}? {*}? @theta
theta: `\theta` | theta | θ
interval: 0 {≤|`\leq`} @theta `<` 2 {π|`\pi`|pi}
closing: {give|list|write|express|find|state|enter} {all|every|each}? {the|your}? {solutions|solution|answers|roots
  |values|answer ( s )} {in radians}? {in {increasing|ascending} order}? {, separated by commas}? {.}?
  | {answers|solutions|answer|roots} in radians {.}? | @answer_line | {roots|solutions} {:|`=`}? @blanks {.}?
)grammar";

// ---------------------------------------------------------------- algebra

// Upper bounds x <= m joined by "and", commas or lines: the interval below
// the tightest of them. The bounds stand once, among words of the request
// in any order (`w`): to solve the compound inequality, or the inequality,
// to find or write its solution set, perhaps in interval notation, politely
// or as a task someone has, and where they work on it. Inequalities to
// solve each (or "the inequalities") are one compound only where "and"
// joins them and one set is asked for.
constexpr std::string_view kCompoundUpperBound = R"grammar(
compound: {@each {.|,|;}}? {@w}* @named {@w}* @bounds {@after}* {@w}* | {@w}* @bounds {@after}* {@w}* @named {@w}*
  | {@w}* @each {:|,|.}? @bounds_joined {@after}* {.|,|;}? {and|then|and then}? @one_set {@w}*
  | {@w}* @each @one_set_too {:|.} @bounds_joined {@after}* {@w}*
# One compound named: a heading or a direction before the problem ("Solve
# each inequality:") does not make inequalities one.
named: compound inequality | compound statement | inequality system | solve {the|this|the following} inequality
# The words a request may use around the bounds.
w: @frame_polite_ask | @frame_task_intro | @vocative | @frame_direction_manner
  | @inequality_who_does | `,` | . | : | ; | `?` | - | – | — | and | then | and then | also | ( | )
  | finally | solve | solving | find | determine | write | writing | give | giving | state | stating | express
  | expressing | present | presenting | enter | type | represent | representing | identify | record | obtain | work out
  | put | the | this | that | a | an | its | it | your | his | her | their | my | our | final | compound | inequality
  | inequality system | compound statement | for x | for real x | for real numbers x | for all real x | answer
  | solution | solution set | set of solutions | result | solution interval | the values of x | real numbers x
  | numbers x | x-values | {that|which} {satisfy|satisfies} | together | consider | is given | which interval | is
  | using {brackets|parentheses|square brackets|round brackets} {or|and} {brackets|parentheses|square brackets|round
    brackets} {as appropriate|as needed}? | satisfying | what is | what's | of | to |
    for | following
  | below | that follows | given | @notation | {use|using} interval notation | interval notation | use {-infinity|-inf
    |negative infinity} for negative infinity | both conditions must hold {at the same time|simultaneously}? | is a
  | {answer|solution|answers|interval} {:|`=`} @ans | @ans | @frame_where | {a|an|the} {@open}+ {leads to|gives|yields
    |results in|produces}
  | describe | describing | describes | represents | {what|which} {values of x|x-values|real numbers x} | satisfy
  | satisfies | help {him|her|them} | send {me|us} | {all|every} {real}? {x|numbers x|values of x|x-values} | them
  | how {do|can|would|should|could} {u|you|i|we} | ( {in|use|using}? interval
    notation )
  | {show|include} {all|all of|all of your|all your|your|the}? {work|working|steps|reasoning|method} {clearly|below
    |fully}? | explain {your|the}? {answer|reasoning|steps} | check {your|the}? {answer|work|solution}
inequality_who_does: {@frame_story_who|a student|the teacher|the tutor} {is solving|are
    solving|solve|solves|solved|wrote|writes|gave|gives|set|sets|has|got|is given|was given|is working on|works
    on|worked
    on|is checking|checks|needs|is stuck on|was stuck on|copies|copied|writes down|wrote down|puts|put}
after: @frame_where | for x | for real x
each: solve each inequality | solve each of the inequalities | solve {the|these|both|the following} inequalities
# The bounds of inequalities solved each are joined by "and".
bounds_joined: @bound { , @bound }* {, and|and} @bound
bounds: @bound { {,|and|, and|and also}? @bound }+
bound: x {`\leq`|≤|`<=`} <bound:bound> {@mark}?
notation: {in|using} interval notation | as an interval | in interval form | as {a|one} single interval
one_set: {write|give|express|state|present|enter} {the|your|its}? {final}? {answer|solution|solution set|result}
  {of the compound {inequality|statement}}? @notation
  | use interval notation {for your answer|to write your answer|to give your answer|to express your answer|to express
    the solution|to express the solution set}?
  | {write|give|express} it @notation | {write|give|state|find} the solution of the compound {inequality|statement}
    {@notation}?
  | {identify|give|state|find} the solution interval
one_set_too: {,}? {and|then|and then} {@one_set|{combine|intersect} {them|{the|their}? {results|solutions|solution sets}}
  |{find|take|give|state} {the|their} intersection {of {the|their} {results|solutions|solution sets}}?}
closing: @one_set {.}? | {answer|solution} @notation {.}? | @answer_line
  | {both|all} {conditions|inequalities} must hold {at the same time|simultaneously}? {.}?
  | {type|enter|write|use} {infinity|inf} for {∞|infinity} {.}?
# Words that would restrict what x may be.
more_stopwords: integer | integers | natural | naturals | whole | rational | rationals | irrational | real | reals
  | complex | positive | negative | domain | set | sets | number | numbers | value | values | solution | solutions
  | union | intersection | interval | intervals | line | graph | endpoint | endpoints | boundary | inclusive
  | exclusive | open | closed | bracket | brackets
)grammar";

// The slope of the line through two points whose coordinates are linear in
// a, h and x, asked for in a question or an instruction (perhaps politely,
// or as someone set it), or the points named first and the slope asked
// after; h may be said not to be zero, and the slope asked simplified,
// exactly, as one number or as a fraction, and asked again as what
// someone should get.
constexpr std::string_view kSymbolicTwoPointSlope = R"grammar(
slope: {@before}* @ask {@nonzero}? { @ask_word | @after_ask }* {@in_box}? {{`?`}+|.}? {@tip|( @tip )}?
  | {@before}* @points_first {.|;|,} {@asking}? {@verb|what is} {and @verb}? the slope of the line {{passing through
    |through|joining} {{the|these|both}? {two}? points|them|both of them}}? {@nonzero}? {`?`|.}? {@tip}?
  | {@before}* @slope_of {@nonzero}? {is|`=`|equals} @ans {.}?
  | {@before}* @slope_of {@nonzero}? {is|equals} what {number|value}? `?`
  | {@before}* show that @slope_of {@nonzero}? is {a constant|constant|the same for every h|independent of h} {,}? and
    {find|give|state|determine} {it|its value|this constant} {.}?
  | {@before}* <point_name:variable> `=` @point_at {,|;}? {and}? <point_name:variable> `=` @point_at {.}? {@asking}?
    @verb the slope of the line {passing through|through|joining|that passes through} {the}? {two}? {points}?
    <point_name:variable> and <point_name:variable> {@nonzero}? {.|`?`}?
  | @who {needs|wants|is looking for|must find|has to find} @slope_of {@nonzero}? . {find|compute|determine|calculate}
    it {for {him|her|them}}? {.}?
before: @hint | {let|assume|suppose} {that}? @h_nonzero . | {using|with|by} the {difference quotient|slope formula}
  {idea|method|approach|definition|formula}? , | {given that|given|since|as} @h_nonzero , | @note_mark @h_nonzero {.}?
  | {for|with|if|when|assuming|provided} @h_nonzero ,
  | {as part of|when|while|in} {deriving|finding|computing|working out} {a|the} derivative {from first principles}? ,
  | {let|assume|suppose} h be {a|any}? {nonzero|non-zero} {number|constant|real number}? .
  | {giving|leaving|writing} {your|an|the} answer {free of h|without h|that does not contain h} ,
# A tip on how to work it out that names the slope's own steps.
tip: {hint|tip} : {subtract the y-coordinates first|subtract the coordinates first|use the slope formula|simplify {the
  difference quotient|your answer|before dividing}|factor out h|cancel {the}? h|{the}? h cancels|{the}? h's cancel} {.}?
ask: {@method}? { @ask_word | @asking | @verb | , @remark_more , | the value of | m , | m `=` | , @form , | algebraically
  | carefully | by hand | the slope of the secant line {,}? {that is|i.e.|namely} {,}? }* @slope_of
# How the slope is to be written, where that is how the check compares it.
form: in {its}? {simplest|lowest} {form|terms} | exactly | as an exact {value|number} | in exact form
# Words after the slope asked that ask it again ("... be?", "... equals
# what?", "... = ?", "and simplify").
after_ask: be | equal | equals | `=` | and simplify | simplified | exactly | , @remark_more
  | {,}? {giving|leaving|writing|expressing} {your|the} answer {@form|as a {single}? number}
  | {,}? {using|with|by} the {slope formula|difference quotient|definition of slope} | {,}? @form
  | {,}? and show that {the}? h {cancels|drops out|divides out}
  | {,}? {giving|leaving|writing} {your|an|the} answer {free of h|without h|that does not contain h}
verb: @find | what is | what's | whats | evaluate | find out | enter | get | tell me | tell us | simplify
slope_of: {the}? {exact}? slope of the line passing through the {two}? {given}? points {given|below|shown|listed}? {:}? @point {,}?
  {and|&}? @point
point: {<point_name:variable> {`=`}?}? @point_at
point_at: ( <x:coordinate> , <y:coordinate> )
points_first: {the|both|both of the|both the|these}? {two}? points @point {,}? and @point {both}? {lie on|are on
    |determine|define|lie along|are points on} {a|one|the same|a single} {straight}? line
  | {for|given} the {two}? {given}? points @point {,}? and @point
  | {<who:name>|he|she|they|we|i} {plotted|plots|marked|marks|drew|draws|chose|chooses|picked|picks|took|takes} the
    {two}? points @point {,}? and @point
  | {consider|take|look at} the {two}? {given}? points @point {,}? and @point
  | {the}? {two}? points @point {,}? and @point are given
  | {if|given that} {the}? {two}? points are @point {,}? and @point
  | {the|a} line {passes|goes|runs} through the {two}? points @point {,}? and @point
  | a line {goes|passes} through {the|two} points {whose coordinates depend on a and h}? : @point {,}? and @point
  | {consider|take|look at} {the|a} line passing through the {two}? {given}? points @point {,}? and @point
in_box: {in|into} the {box|space|blank|answer box} {below|provided}?
method: use {the|any} method of your choice to | use any method to | without {graphing|a graph|drawing a graph} {,}?
  | algebraically | by algebra {,}?
hint: use the slope formula {m `=`}? ( {y2|y_2} - {y1|y_1} ) / ( {x2|x_2} - {x1|x_1} ) {.|:}
who: <who:name> | he | she | they
nonzero: {,|;}? {where|for|with|given|given that|assuming|assuming that|if|provided|provided that}? @h_nonzero
  | ( {where|for|with|assuming}? @h_nonzero )
h_nonzero: h {≠|`\neq`|`\ne`|`!=`} 0 | h {is not zero|is nonzero|is non-zero|is not 0|is not equal to {0|zero}|is a
  {nonzero|non-zero} {number|constant|real number}}
closing: {slope|m|the slope} {:|`=`} @ans {.}? | @answer_line
  | {give|write|express|leave|enter|state} {your|the} answer {in {its}? {simplest|lowest} {form|terms}|as a {single}?
    number|as an exact {value|number}} {.}?
  | {give|write|express|enter|leave} {your|the|an} {exact}? answer as a {single}? fraction {in {its}? {simplest|lowest}
    {form|terms}}? {.}?
  | {assume|suppose} {that}? @h_nonzero {.}? | ( {assume|suppose} {that}? @h_nonzero {.}? ) | ; simplify
    {completely|fully}? {.}?
  | what {slope|answer|value|number} {should|do|does|would|will|did|must} {they|he|she|you|we|i|<who:name>} {get|obtain
    |find|expect|report|give|write|write down|enter|state|say|answer|submit} {`?`}+
  | @integer_answer
  | what is {it|this slope|the slope} `?` | {write|give|enter} {only}? the number {only}? {.}?
  | {write|give|enter|state} it as a {single}? number {.}? | @note_mark @h_nonzero {.}?
  | {your|the} answer {should|must|will} not {contain|include|involve} h {.}? | answer with a {single}? number {.}? | simplify and {enter|give|write} {a|the
    |your} {single}? {number|answer} {.}?
)grammar";

// The line through a table's (x, y) rows, in the layouts tables are written
// in: pairs in brackets, "x and y", numbers parted by blanks, commas, tabs
// or lines, "x: 1, y: 5", "x = 1, y = 5" or "x = 1 → y = 5" rows, "x | y"
// rows, a markdown table, a LaTeX array, or the columns of x-values and
// y-values. The question asks for the (linear) equation of the x-values and
// y-values in the words of `q` (x before y, or the y-values from the
// x-values), before the table, after it or around it, in any order with
// the sentences that say where the values come from (a table, a line,
// someone who recorded them: `object`), what they measure ("The x-values
// are hours worked and the y-values are the charges in pounds") and the
// scene they come from ("A plumber in Leeds charges a call-out fee plus an
// hourly rate."); the answer may be asked in slope-intercept form.
constexpr std::string_view kLinearTableEquation = R"grammar(
linear_table: {@part}* @ask_part {@part}* @table {.|`?`}? {@part}*
  | {@part}* @table {@on_a_line}? {.|`?`}? {@part}* @ask_part {@part}*
  | {@part}* @given @table {,} @ask {.|`?`}? {@part}*
  | @columns {.|;} @ask {them|these points|these values|the table}? {.}?
part: @told {:|.|`?`}? | {data|data set|table} <label_letter:variable> {—|–|-|:} | @aside | @mark | @scene | @meaning {:|.}? | @setting | @ask_part | {data|given|table|values} :
  | @note_mark {the}? x-values and y-values {lie on a line|are on a line|are linearly related|come from a linear
    equation|satisfy a linear equation|lie on one line} .
ask_part: {{task|question|q} :}? @ask {:|.|{`?`}+}? | {the}? linear equation {@q}* {`?`}+
# A sentence of the question or of where the values come from; the
# question's has one of its verbs.
ask: {@asking}? {@q}* @ask_verb {@q}* {the|a|an|this|that}? {linear}? equation {@q}*
  | {@asking}? {find|write|give|determine|state|write down|work out} it
told: {@scene_who {@scene_aux}? @tells {us|me|him|her|them}? {@thing { @thing | ( @thing ) }* as}?}? {@q}* @xy {@q}*
given: {given|for|using} {the}? x-values and y-values {{listed|written|given|shown} {as {the}? {ordered}? pairs}?}?
ask_verb: find | write | give | determine | state | identify | what is | compute | obtain | write down | list | enter
  | work out | calculate | derive | form | construct | deduce | figure out | come up with | which | what
  | required : | whats | what's | want | need | wanted | needed | looking for
xy: {the|these|those|its|their|her|his|all of the|all the|all of these|all of}? x-values {@measured}? and {the|its
  |their|her|his}? y-values {@measured}?
  | the y-values from the x-values | {the|these}? x-values / y-values | {the|these}? x-values to the y-values
measured: ( {@open|@measure}+ )
q: the | a | an | for | of | that | which | fits | fit | models | model | matches | match | relates | relating
  | describes | describe | represents | represent | represented | described | modelled | modeled | through | passing through | passes through | pass through
  | goes through | go through | whose graph | whose | contains | contain | in | from | on | with | table | chart
  | data | below | above | here | shown | listed | given | these | this | those | following | all | `,` | use
  | using | to | and | is | are | were | was | values | points | pairs | come | comes | came | produced | produces
  | exactly | generated | follow | follows | lie on | lies on | line | linear | equation | relationship | function | shows
  | gives | lists | has | recorded | collected | measured | look at | consider | study | them | it | linearly
  | related | @xy
  | @form_phrase | {her|his|their} | @setting_words
  | {=object <person:name>} {recorded|collected|measured|wrote down|found|made|lists|listed|has}
  | {=object <person:name>} 's {table|chart|data|list} | {=ref <person:name>} 's {table|chart|data|list}
  | some | each | pair | satisfy | satisfies | satisfied | satisfying | by | show | list | lie | we | you | your | i | can | be
  | its | their
  | simplify it {fully|completely}? | sets | set | pattern | both
  | observe | examine | look at | inspect | study | read | @ask_word | passes through | pass through
  | here's | here is | here are | connecting | connects | linking | links
  | every | go | goes | run | runs
setting: {for|in|during} {a|an|the|her|his|their|@owner} {@open}* {project|class|lab|experiment|homework|assignment
  |lesson} {,|.}?
setting_words: {a|an|the|her|his|their} {science|class|school|math|lab|physics|chemistry|biology}? {project|class
  |lab|experiment|homework|assignment|lesson|report|notebook|investigation|survey|study|book|logbook|log}
form_phrase: {,}? {in|using} {slope-intercept form|the form y = mx + {b|c}}
  | {,}? {written|expressed} {as|in the form} y = mx + {b|c} | {of the form}? y = mx + {b|c} | y in terms of x
  | y as a function of x
# What the values, named before the table, are said to be ("(1, 5), (2, 7)
# lie on a line.").
on_a_line: {lie on|are on|lie along|fall on|all lie on} {a|one|the same} {straight}? line | {come|comes} from a linear
  {equation|function|relationship} | {are|is} linearly related | satisfy a linear equation
# What the values measure, and the scene they come from: open words and
# words of measure, no number.
meaning: {the|her|his|their|its} x-values {@measured}? @means @thing {,|;}? {and|while|whereas} {the|her|his|their
  |its}? y-values {@measured}? @means @thing
  | let x be @thing {,|;}? and {let}? y {be}? @thing
means: are | is | represent | give | show | stand for | measure | count | are the | give the
scene: {@scene_who|{a|an|the|@owner} @thing} {, @thing ,}? {@scene_aux}? {@scene_verb|@tells} {@thing}? { {,}? @thing }*
  {.|`!`}
thing: {a|an|the|@owner|this|these|those|some}? {@open|@measure}+
measure: cost | costs | price | prices | fee | fees | rate | rates | dollar | dollars | cent | cents | degree | degrees
  | per | plus | total | year | years | seconds | flag fall
tells: records | recorded | measures | measured | charges | charged | prices | priced | sells | sold | rents | rented
  | depends on | depend on | depended on | collects | collected | tracks | tracked | logs | logged | notes | noted
  | counts | counted | pays | paid | buys | bought | costs | gave | gives | showed | shows | sent | sends
  | burns | burns down | burned | burnt | grows | grew | fills | filled | drains | drained | cools | cooled | heats
  | heated | moves | moved | travels | travelled | traveled | runs | ran | leaks | leaked | melts | melted
# The table.
table: @rows | @markdown | @bare_markdown | @array | @columns | @across | `{` @rows `}` | `\{` @rows `\}`
rows: {@header}? @row { {,|;|`\\`}? @row }+ | @pair { , @pair }* {,}? and @pair
pair: ( <x:signed> , <y:signed> )
header: {x|input x|input ( x )|x ( input )} {`|`|&|,}? {y|output y|output ( y )|y ( output )} | ( x , y ) {`=`|:}
row: ( <x:signed> , <y:signed> ) | <x:signed> {,|and|`|`|&}? <y:signed> | x {:|=} <x:signed> {,|;}? y {:|=} <y:signed>
  | x `=` <x:signed> {gives|yields|makes} y `=` <y:signed> | <x:signed> {with|goes with|maps to|gives} <y:signed>
  | x {:|=} <x:signed> {→|`->`|`\to`|`\rightarrow`|`\mapsto`|`=>`} y {:|=} <y:signed>
  | when x {`=`|is} <x:signed> {,}? y {`=`|is} <y:signed>
markdown: `|` {x|x-values|input x|input ( x )|x ( input )} `|` {y|y-values|output y|output ( y )|y ( output )} `|` `|` {:}? {-}+ {:}? `|` {:}? {-}+ {:}? `|` { `|` <x:signed> `|`
  <y:signed> `|` }+
# A markdown table written without its outer bars.
bare_markdown: x `|` y { {:}? {-}+ {:}? {`|`}? }+ { <x:signed> `|` <y:signed> }+
array: {`\begin{array}{`|`\begin{tabular}{`} {c|l|r|`|`}+ `}` {`\hline`}? {x & y `\\` {`\hline`}?}?
  <x:signed> & <y:signed> { `\\` {`\hline`}? <x:signed> & <y:signed> }+ {`\\`}? {`\hline`}? {`\end{array}`
  |`\end{tabular}`}
columns: {the}? {x-values|x} {:|are|=}? <x:signed> { {,|`|`}? <x:signed> }+ {;|.|, and|and|`|`|go with|correspond to
  |pair with|are paired with|match}? {the}? {y-values|y}
  {:|are|=}? <y:signed> { {,|`|`}? <y:signed> }+
# A table written across: a row of x-values, then a row of y-values.
across: {`|`}? x { `|` <x:signed> }+ {`|`}? { {`|`}? { {:}? {-}+ {:}? {`|`}? }+ }? {`|`}? y { `|` <y:signed> }+ {`|`}?
aside: @remark {.|`!`}? | @form_closing | {,}? {and}? show how you found the {slope|gradient} {and {the}?
  {intercept|y-intercept}}? {.}?
form_closing: {write|give|express|state|present|enter|put} {it|your answer|the equation|your equation|the answer|the
  line} {in the form y = mx + {b|c}|in slope-intercept form {{,}? {( y = mx + b )|y = mx + b}}?|as y = mx + b} {.}?
  | use the form y = mx + {b|c} {.}? | use y = mx + {b|c} {.}?
closing: @form_closing | @answer_line | {equation|y} {:|=} @ans {.}?
more_stopwords: x-values | y-values | input | inputs | output | outputs | swap | swapped | swaps | swapping | reverse
  | reversed | inverse | independent | dependent | horizontal | vertical | axis | axes | perpendicular | parallel
  | intercept | slope | gradient | against | versus | vs
  | binary | octal | hexadecimal | hex | modular | modulo | mod | clock | roman | base | bases | notation | scientific
  | decimal | decimals | fraction | fractions | significant | digits | digit | figures | complex | imaginary
)grammar";

// A displayed system of linear equations (an array or cases, or equations
// parted by commas, semicolons, lines or "and") to solve, by any method
// named ("by elimination", "using Gauss-Jordan elimination", "Use Gaussian
// elimination to solve"), and, at most, the blanks or names of its
// variables (`variable`), or its solution asked as the ordered pair (x, y).
// The sentences around it may come in any order: the instruction (perhaps
// politely, "Would you kindly solve ... for me?"), who has the system ("A
// pupil ... has written down the following linear system"), what it models
// and what its letters stand for, and the values asked; under a heading
// that names it, the system alone asks its solution.
constexpr std::string_view kLinearSystemSolution = R"grammar(
linear_system: { {and|then|and then}? @part}* @system {@for_variables}? {.|,|;|`?`}? { {and|then|and then}? @part}*
part: @ask {:|.|`?`|;|,}? | @answers {.|`?`|;}? | @told {:|.|;|,}? | @aside | @scene_sentence | @method {.|`?`}?
  | @answers {that|which} {satisfy|solve} {the|this|both equations of the|both equations in the} {linear}? @system_word
    {:}?
  | what values of <variable:variable> and <variable:variable> make {both|all} {the}? equations {in|of} {this|the}
    {linear}? @system_word true `?`
  | solve for <variable:variable> and <variable:variable> in {the|this} {linear}? @system_word {:}?
  | @answers from the {linear}? @system_word {:}?
  | {has|have} {one|a unique|exactly one|a single} solution {.}?
  | {find|give|state|determine|work out} {it|this solution|the solution} {.}?
  | {find|give|state|determine|work out|what is} the value of <variable:variable> and the value of <variable:variable>
    {.|`?`}?
  | @ask , @remark_more {:|.}?
  | @note_mark {{you may}? use any method|any method may be used|any method is allowed} .
  | ( @remark {.}? ) {:|.}?
ask: { @asking | @ask_word | walk {me|us} through }* {solve|solving|resolve|work through|go through} {@method}? {the|this|these|the following|following}?
    {linear}? {@system_word {( @system_word )}? {{with|in} {two|three} {unknowns|variables}}?}? {@shown}? {@method}? {simultaneously}? {@for_variables}? {for me}?
    {@justify}? {with your {student|students|class|pupil|pupils}}? {@shape}?
  | solve {it|them|this}
  | {@asking}? {use|apply} @method_name
  | {@asking}? {use|apply} @method_name {to solve|on|to|to find the solution of|to find the solution to} {the|this|the
    following}? {linear}? {@system_word}? {@shown}? {@for_variables}?
  | using @method_name , solve {the|this|the following}? {linear}? @system_word {@shown}? {@for_variables}?
  | {use|apply} @method_name . solve {the|this|the following}? {linear}? @system_word {@shown}?
  | solve . {use|apply} @method_name {on|to solve} {the|this|the following}? {linear}? {@system_word}? {@shown}?
  | {use|using} {{the|a|any} method of your choice|any method} {,}? {to solve|solve} {the|this|the following}? {linear}? @system_word
    {@shown}? {@for_variables}?
  | {@asking}? {find|determine|give|what is|state|identify|work out} the solution {of|to} {the|this|the following}?
    {linear}? @system_word {@shown}?
  | which ordered pair {( x , y )}? is the solution {of|to} {the|this|the following}? {linear}? @system_word {@shown}?
  | <person:name> {used|uses|applied|applies} @method_name on {the|this} {linear}? @system_word . {find|give
    |determine|what is} {its|the} solution {`?`}?
# What the system looks like, said beside it ("where one equation is
# already solved for x").
shape: {,}? {where|in which|of which} {one|one of the|the first|the second} {equation|equations} {is|has been|is
  already|has already been} {already}? solved for <solved_for:variable>
system_word: system of linear equations in two {variables|unknowns} | system {of {linear}? equations}? | system of {linear}? equation | linear system {of equations}? | equations
  | simultaneous equations | pair of {simultaneous|linear}? equations
shown: shown | below | given | above | shown below | given below | that follows | as follows | given by | defined by
  | formed by | made up of
method: {by|using|with|via|through} @method_name | {by graphing|graphically} {or algebraically}? | algebraically
  | by {adding|subtracting} {the|the two|both}? equations | simultaneously
  | by any method | {using|with|by} matrices {( @method_name )}?
method_name: {gaussian|gauss|gauss-jordan|gauss jordan}? elimination | substitution | {the}? {elimination|substitution
  |addition} method | graphing | gaussian elimination with back-substitution | the method of {elimination|substitution}
for_variables: for <variable:variable> { , <variable:variable> }* {,}? and <variable:variable>
justify: and {justify|explain|check} your {answer|reasoning|work|solution}
# Who has the system, what it models and what its letters stand for.
told: {@system_word|linear system|system of equations} {:|{`!`}+}
  | {given|consider} {the|this|a} {linear}? @system_word {@shown}? | the {given}? {linear}? @system_word {is|reads}
  | the {following|system below} is a {linear}? @system_word {in <in_letter:variable> { , <in_letter:variable> }* {,}?
    and <in_letter:variable>}?
  | the {ordered}? pair ( x , y ) {satisfies|solves} the {linear}? @system_word
  | the {given}? {linear}? @system_word
  | ( {this|it|that} is a {linear}? @system_word {in <in_letter:variable> { , <in_letter:variable> }* {,}? and
    <in_letter:variable>}? {.}? )
  | @scene_who {@scene_aux}? solving {a|the|this} {linear}? @system_word {for {@owner|a|an|the}? {@frame_place_word}+}?
  | @scene_who {@scene_aux}? {@scene_verb|counts|counted|records|recorded|buys|bought|sells|sold|has|had|uses|used}
    {@scene_np}? {,|and}? {giving|which gives|that gives|to get|to form|and gets|and writes} the {linear}? @system_word
  | @scene_who {@scene_aux}? {has|have}? {written down|wrote down|copied|copied down|been given|got|stuck on|needs help
    with|need help with|was given|working on|brought|set} {the following|this|a|these|the} {linear}? @system_word
    {@shown}? {and would like it solved|and wants it solved|and needs it solved|and needs help solving it}? {, please}?
  | {{@open}+ :}? the @system_word {@shown}? {models|represents|describes|gives} the {@open}+ {, where @stands_for}?
stands_for: @letter_is { {,|and|, and} @letter_is }*
letter_is: <defined:variable> {is|stands for|represents|denotes} the number of {@open}+
system: {`\{`}? @array | @listed
array: `\begin{` {array|cases} `}` { `{` {c|l|r|`|`}* `}` }? <equation:equation> { {`\\`|,|;} <equation:equation> }+
  {`\\`}? `\end{` {array|cases} `}`
listed: {@numbered}? <equation:equation> {@numbered}? { {,|;|and|, and}? {@numbered}? <equation:equation>
  {@numbered}? }+
# Equations numbered as people number them: "(1)", "2.", "Equation 2:".
numbered: {`...`|…}? ( {1|2|3|4|5|i|ii|iii|iv|v} ) | <item_number:integer> {.|)} | equation {1|2|3|4|5} :
  | {r|row|eq|eqn|equation} {.}? {1|2|3|4|5} {:|)}
# The variables asked: their blanks, or their names; or the pair (x, y).
answers: {@answers_lead}? @answer { {,|;|and|, and}? @answer }*
  | {@asking}? {find|solve for|give|determine|what are|state|enter|work out|calculate|compute|report|list}
    {the values of}? <variable:variable> { , <variable:variable> }* {,}? and <variable:variable> {{in|of|from|for|that
    {satisfy|solve}} {the|this|these|the following} {linear}? @system_word {@shown}? {:}?}?
  | {what|which} values of <variable:variable> { , <variable:variable> }* {,}? and <variable:variable> {should|do|does
    |would|will|did|must|can} {he|she|they|you|we|i|<who:name>} {get|obtain|find|report|find out|come up with}
  | {@asking}? {find|give|determine|state|enter|write|what is} {its|the} solution
  | {express|write|give|state|enter} {the|your|it} {solution|answer}? as an ordered {pair|triple} {( x , y )|( x , y , z )}?
  | {write|give|enter|state} the ordered pair {( x , y )}? {:}?
  | {write|give|enter|express} {the|your} {solution|answer} as ( x , y ) {:}?
answers_lead: {give|find|enter|state|write}? {your answer as|your answers as|the answer as|the values}? {:}?
  | {a|ans|answer|answers} :
answer: {enter}? <variable:variable> {`=`|:} @ans
aside: @remark {.|`!`}?
closing: @remark {.}?
more_stopwords: binary | octal | hexadecimal | hex | modular | modulo | mod | clock | roman | base | bases | notation
  | scientific | decimal | decimals | fraction | fractions | significant | digits | digit | figures | complex
  | imaginary
)grammar";

// ---------------------------------------------------------------- structural forms

// Angle B twice angle A and angle C d degrees more than angle A, in a
// triangle ABC; its three angles asked in the order A, B, C. Each relation
// may be told in the words people use for it ("twice as large as", "the
// measure of", "exceeds ... by", "larger than ... by", "the sum of angle A
// and", "angle C = angle A + 28°"), in either order, in one sentence or
// two. A question may name the angles only in that order, perhaps politely;
// the blanks may be labelled by the angles, in that order, and followed by
// their unit. Sentences before may name a method, who draws the figure,
// or the scene ("Lucy, a pupil in Bristol, is cutting out a paper
// triangle.").
constexpr std::string_view kTriangleAngleRelation = R"grammar(
triangle: {@before}* {given {:|,}?|given that}? in triangle abc {,|:}? @relations {.|;|,|`...`|…}? {@aside|@setup
  |@angle_sum}* @ask
  | {@before}* @question in triangle abc {,}? {where|if|given that|when|such that} @relations {.|`?`|;|:}? {@aside}*
    @answers
  | {@before}* {@question}? @answers in triangle abc {,}? {where|if|given that|when|such that} @relations {.|`?`}?
# The angle sum, told as a fact.
angle_sum: {@note_mark}? the {three}? angles {of a triangle|in a triangle|of any triangle|of the triangle} {sum to|add up
  to|total|add to} {180 {degrees|°}|one hundred {and}? eighty degrees} .
before: @setup | @scene_sentence | consider {triangle abc|the triangle abc|a triangle abc} . | @question {`?`|.|:}
  | @note_mark the {three}? angles {of a triangle|in a triangle|of any triangle} {sum to|add up to|total} {180
    {degrees|°}|one hundred {and}? eighty degrees} .
setup: {using|use|by} the {triangle}? angle sum {of a triangle}? {theorem|property|rule}? {,}? {solve|find|to answer
    the question|to solve {this|the problem}|to find the angles} {:|.}
  | sketch {triangle abc|the triangle|a diagram|a figure} {first}? . | use algebra .
  | let {angle a|the measure of angle a} {measure|be|equal|`=`} x {degrees|°}? .
  | {=object <person:name>} {labels|labeled|labelled|drew|draws|sketched|sketches} {a|the} {triangle|figure} {for
    {her|his|their} {@open}* {homework|project|class|assignment|worksheet}}? {.|:}
  | for {her|his|their|a|the|@owner} {@open}* {homework|project|class|assignment|worksheet} , {=object <person:name>}
    {drew|sketched|labeled|labelled} {a|the} {triangle|figure} {.|:}
  | {using|use} the fact that the {three}? angles {of a triangle|in a triangle|of any triangle} {add up to|sum to|total
    |make} {180|one hundred {and}? eighty} {degrees|°} {,}? {solve|find|answer} {:|.|,}
relations: @b_twice @relation_join @c_more | @c_more @relation_join @b_twice
relation_join: {,|;|.}? {and|while|whereas|and also}? | . {in addition|also|moreover} ,
b_twice: {the measure of}? angle b is twice {as large as|as big as|the size of}? {the measure of}? angle a
c_more: @angle_c {is|measures} {just|only|exactly}? <angle:number> @degrees {more|larger|greater|bigger} than @angle_a
  | @angle_c exceeds @angle_a by {just|only|exactly}? <angle:number> @degrees
  | @angle_c is {larger|greater|bigger|more} than @angle_a by {just|only|exactly}? <angle:number> @degrees
  | @angle_c is the sum of @angle_a and {just|only|exactly}? <angle:number> @degrees
  | @angle_c {`=`|equals} @angle_a + {just|only|exactly}? <angle:number> @degrees
angle_c: {the measure of}? angle c
angle_a: {the measure of}? angle a
degrees: degrees | degree | ° | `^\circ` | `^{\circ}` | deg
# The question: whitelisted words, and the angles named only in the order
# A, B, C; then three blanks, perhaps labelled A, B and C in that order.
ask: {@question {`?`|.|:|—|–|-}? {@check_sum {.}?}?}? {@aside}* @answers {{,}? {( {all}? {in|measured in} degrees )|{all}? {in|measured in}
  degrees} {.}?}?
  {@in_order}?
# The blanks' order said again: A, B and C, as the answers are read.
in_order: ( {in {the}? order}? a {,|then|, then} b {,|and|then|, then|, and} c {order}? {.}? )
  | ( {in}? {the}? order {:}? a {,|then|, then} b {,|and|then|, then|, and} c {.}? )
question: {@asking}? {@q}+ {@abc {@q}*}? | {@asking}? @abc {@q}*
abc: {( @abc_list )|@abc_list}
abc_list: {@angle_word}? a {,}? {then}? {@angle_word}? b {,}? {and|, and|then|, then}? {@angle_word}? c
angle_word: angle | m∠ | ∠ | the measure of angle | angles | {the}? angles at | at
q: find | determine | compute | calculate | give | identify | write | list | state | what | are | is | how | many
  | large | big | degrees | degree | in | each | all | three | the | angles | angle | measures | measure
  | measurements | measurement | of | size | sizes | value | values | number | and | `,` | order | then | its | their
  | these | solve for | {of}? {the triangle|triangle abc|this triangle} | {set up|write} {and solve}? an equation
    {and|to|, then}
  | use the {triangle}? angle sum {of a triangle}? to | {help|helps} {=ref <person:name>}
  | {using|with|by} {an|a} {equation|equations|algebra|algebraic equation} {,}? | solve {it|this|them}? {to}?
  | {form|set up|write} {an|a} equation {in terms of {angle a|a|x}}? {and|to|, then|, and}?
  | ( {all}? {in|measured in} degrees )
  | explain your reasoning {,}? then | {,}? giving {your|the} {answers|answer} in degrees {,}?
  | work out | enter | for | i need | we need | please | tell me | you | your | respectively | @ask_word | want | with
  reasons
  | {students|you|pupils|learners|we} {should|must|need to|have to|are to}
  | {,}? {then|and then|and} @check_sum {,}? {then|and}?
# That the three angles found make the angle sum: no number of the problem.
check_sum: {check|verify|show|confirm} that {they|the angles|your angles|your answers|the three angles} {add up to|add
  to|sum to|total} 180 {°|degrees}
# The three blanks, in the order A, B, C, each perhaps with its unit.
answers: {@answers_lead}? @la @slot {,|;}? {and}? @lb @slot {,|;}? {and|, and}? @lc @slot {.|`?`}?
  | {@answers_lead}? @slot {,|;|and}? @slot {,|;|and|, and}? @slot {.|`?`}?
  | @abc_list {:|`=`} @slot , @slot , @slot {.}?
  | @ask_a @ask_b @ask_c
# Each angle asked in a question of its own, in the order A, B, C.
ask_a: {@sub}? @each_verb {angle|∠|m∠} a {.|`?`|:}? @slot {.}?
ask_b: {@sub}? @each_verb {angle|∠|m∠} b {.|`?`|:}? @slot {.}?
ask_c: {@sub}? @each_verb {angle|∠|m∠} c {.|`?`|:}? @slot {.}?
each_verb: {find|calculate|work out|determine|give|state|write down|what is} {the size of|the measure of|the value of}?
slot: {{.|…|`_`}+}? @ans {°|º|degrees|degree|`^\circ`|`^{\circ}`}?
answers_lead: {answer|answers} {:}? | {required|find|a|answer} :
  | {give|write|enter|state} {your|the} {answers|answer|angles} {in degrees}? : | @ans_lead
la: {@sub}? {m∠|∠|angle|the measure of angle|measure of angle}? a {:|=}?
lb: {@sub}? {m∠|∠|angle|the measure of angle|measure of angle}? b {:|=}?
lc: {@sub}? {m∠|∠|angle|the measure of angle|measure of angle}? c {:|=}?
aside: @remark {.|`!`}?
closing: @remark {.}? | @check_sum {.}?
more_stopwords: binary | octal | hexadecimal | hex | modular | modulo | mod | clock | roman | base | bases | notation
  | scientific | decimal | decimals | fraction | fractions | significant | digits | digit | figures | complex
  | imaginary | exterior | interior | supplement | supplementary | complement | complementary | radians | radian
  | reflex | bisector | bisected | bisects
)grammar";

// The wire's length x: g^2 + (x - w)^2 = x^2, for a wire anchored g from
// the tree and w longer than its height, distances in one unit (`unit`
// holds the letters a unit's spellings share: "feet", "foot" and "ft" are
// one unit). The tree may be any tree ("Dana's young apple tree"), and a
// sentence may tell how it came to be there, where it stands ("In my
// garden,") or who looks at it ("Mr Hughes checks that"); x names the
// wire's length in any of the usual phrasings ("Using the variable $x$ for
// the length of the wire", "Variable $x$ = wire length"); then the
// equation is asked, and x, in that order, perhaps politely, each with its
// blank or with answer lines after them.
constexpr std::string_view kTreeHeldByWire = R"grammar(
tree: {@asked_first}? {@before}* @situation @naming_and_task
  | @naming , @task_inline for this situation : @situation
before: @story | @scene_sentence | @note_mark @right_triangle .
  | {for|in} {a|the|@owner} {@open}* {class|course|homework|assignment|project|lesson|worksheet} {:|,|.}
asked_first: how long is the wire `?` | {identify|find|give|determine} the equation and {the wire length|the length of
  the wire|x|the value of x} . | {model|solve} {it|this}? {with|using} the pythagorean theorem {.|:}
story: {@story_time ,}? {{<owner:name> 's|a|an|the|his|her|their|my|our} {@open}+|<owner:name>|he|she|they|we|i}
  {planted|plants|staked|stakes|bought|grows|grew|has|owns} {a|an|the} {@open}* tree {@scene_where}* {@story_time}?
  {.|:}
story_time: {last|this} {spring|summer|fall|autumn|winter|year} | recently
situation: {@where_it_is}? {@observer}? {a right triangle is formed when}? @supported {{;|,} @right_triangle}? {.|;|,
    and|and|,|..}? @longer {.|;}?
    {@right_triangle {.}?}?
  | {@where_it_is}? {@observer}? @supported {.|;} {because|since} @longer , @right_triangle {.}?
  | {@where_it_is}? @longer {it holds up|it supports|that it holds up|it is holding up}? {.|;} {@observer}? @supported
    {.|;}? {@right_triangle {.}?}?
# Where the tree stands, and who looks at it.
where_it_is: {in|at|on|near|behind|outside|beside} {@owner|a|an|the|this}? {@open}+ {@scene_where}* ,
observer: {{{mr|mrs|ms|miss|dr|prof} {.}?}? <observer:name>|{a|the} {@open}+} {checks|notes|notices|sees|finds
  |observes|knows|noticed|noted|saw|found|observed} that
  | {he|she|they|we|i} {check|checks|note|notes|notice|notices|see|sees|find|finds|observe|observes|know|knows}
    that
supported: {{@open}+ {report|reports|reported|note|notes|noted} that}? @tree_np is supported by a wire {that is|which
  is}? anchored in the ground {at a point}? <ground:number> @unit {away|out}? from @base
tree_np: {a|an|the|this|@owner} {@open}* tree
base: {its|the tree's} {base|trunk|foot} | the {base|foot|bottom|trunk} {of the tree|of its trunk}? | the tree
longer: {the|its|this} wire is <wire:number> @unit longer than the height of the tree
right_triangle: {{the wire|the tree|the ground} , {the wire|the tree|the ground} {,}? and {the wire|the tree|the
  ground}|they} form a right triangle
# x names the wire's length.
naming: {using|use|with|let|letting|taking|take|if|we let|if we let|let's let|we use|we take|if we use|if you use|if we take
  |if you let|when we use|we will use|we'll use} the variable x {for|be|to represent|to denote
  |as|denote|represent|represents|representing|equal|equals|is|stand for|stands for|standing for|to stand for}
  @wire_length
  | {the}? variable x {`=`|:|is|denotes|represents|stands for} {@wire_length|length of the wire}
  | {denote|we denote|call|we call|calling|denoting} {by the variable x @wire_length|@wire_length {by}? the variable x}
  | {call|we call|calling} the variable x @wire_length
wire_length: {the length of the wire|the wire's length|the wire length|wire length} {in @unit|( in @unit )|, in @unit}?
naming_and_task: @naming {,|:|.}? {@aside}* { @asking | @ask_word }* @task | @naming {,|:|.}? {@aside}* @labelled_lines
  | @task_named
# The equation, then x: each with its blank, or answer lines after both.
task: @task_inline {.|`?`}? {@aside}*
  | {@sub}? @eq_task @slot_after @join {@sub}? @x_task @x_slot_after {.}? {@aside}*
  | {@sub}? @eq_task @join {@sub}? @x_task {.|`?`|:}? {@aside}* @lines
  | {give|find|write|state|determine|enter} : @labelled_lines
  | {set up|write|form|write down|derive} and solve {an|the|a} {pythagorean}? equation {@eq_about}? {.|:}? {@aside}*
    @lines
task_inline: {@sub}? @eq_task @slot @join {@sub}? @x_task @x_slot
task_named: @eq_named @slot {,}? {then|and|and then|, then|, and}? @x_task @x_slot {.|`?`}? {@aside}*
  | @eq_named @join @x_task {.|`?`|:}? {@aside}* @lines
join: {,|;|.}? {and|then|and then|, and|, then|hence|and hence|then hence}? {hence|so|thus}? {@asking}?
eq_task: {use the pythagorean theorem to}? @eq_verb {the|an|a} {pythagorean}? equation {@eq_about}? {you would use
  |to use}?
  | {what|which} equation {@eq_about}? {{can|could|would|should|do|will} {you|we} {write|use|set up|form}}?
  | {i|we}? {need|want} {the|an} equation {@eq_about}?
  | show that {the|an|a} equation {for x|in x}? is
eq_verb: @find | set up | form | frame | enter | what is | what's | whats | derive | construct | write out
eq_about: {using|by|with} the pythagorean theorem | for {the|this} situation | in x | in terms of x | for x | that can be used to find x | you can use to find
  x | to find x | {that}? {you|we|one} {can|could|would|might|should}? use to {find|solve for|work out|calculate} x
  | {that}? {models|model|describes|describe|represents|represent|relates|relate|relating|connects|connecting}
    {this|this situation|it|the situation|the lengths|the sides|the distances|the three lengths|the three sides|x to the distances|x to the
    other lengths}
eq_named: {write|find|give|set up|determine|form} {the|an|a} {pythagorean}? equation {using|with} the variable x for
  @wire_length
x_task: {find|solve for|solve it for|solve the equation for|compute|calculate|determine|give|state|work out|obtain
  |enter} {x|the length of the wire {{,}? x}?|the wire's length {{,}? x}?|the value of x|the length x}
  | solve it | {the}? value of x | what is x | {what's|whats} x | {find|work out|determine} how long the wire is
  | {solve it|solve the equation|solve this equation|solve} {to find|for} {x|the length of the wire|the wire's
    length|the value of x} | how long is the wire | the length x | x
  | {what is|what's|find} {the value of x|the length of the wire|the wire's length}
slot: {:|=}? @ans {.|;|,}?
slot_after: {.|`?`|,}? {:|=}? @ans {.|;|,|`?`}?
# x's blank, perhaps with the unit of the distances after it.
x_slot: {in @unit}? {:|=}? @ans {{in|, in|( in}? @unit {)}?}? {.|;|,}?
x_slot_after: {.|`?`|,}? {:|=}? @ans {{in|, in|( in}? @unit {)}?}? {.|;|,|`?`}?
lines: {{a|ans|answer|answers} :}? @ans {,|;|and|, and}? @ans {@unit}? {.}? | @labelled_lines
  | @sub @ans {.|,|;}? @sub @ans {@unit}? {.}?
labelled_lines: {@sub}? {the}? equation {:|=}? @ans {.|,|;}? {@sub}? @x_label {:|=}? @ans {@unit}? {.}?
x_label: x | the value of x | value of x | {the}? length of the wire {, x}? | {the}? wire length {x}? | {the}? wire's
  length {, x}? | length | {the}? length of wire | {solution|answer|value} {:|-}? {x|for x}
aside: @remark {.|`!`}?
unit: {=unit f}{eet|oot|t} | {=unit m}{eters|etres|eter|etre}? | {=unit y}{ards|ard|ds|d} | {=unit in}{ches|ch}?
  | {=unit unit}{s}? | {=unit c}{entimeters|entimetres|entimeter|entimetre|m}
more_stopwords: falsely | wrongly | incorrectly | mistakenly | erroneously | allegedly
  | binary | octal | hexadecimal | hex | modular | modulo | mod | clock | roman | base | bases | notation
  | scientific | decimal | decimals | fraction | fractions | significant | digits | digit | figures | complex
  | imaginary
closing: {units|unit} : @unit {.}? | @integer_answer | @remark {.}? | {give|write|enter|state} {x|your answer|the length|the answer|the length of the wire} in @unit {.}?
)grammar";

// A function written y = kx (any name: y, f(x), P, D(x); k 1 where none
// is written) and said to be a power function; its exponent and
// coefficient asked in that order. The function may be named first or
// last ("y = 3x is a power function", "For the power function y = 3x",
// "A power function has the rule y = 3x", "The perimeter of ... is P = 3x,
// a power function"), said to be one in a sentence of its own ("This is a
// power function.", "Since M is a power function of x,"), with the form
// kx^p named, and the two asked with the usual verbs, perhaps politely.
// What it models may be told around it ("A printer prints 35 pages per
// minute, so P = 35x pages are printed in x minutes, a power function"): a
// number there restates the coefficient (`restated`), and the words say
// what the function counts, never how it is changed (no stop word, nor one
// of `more_stopwords`); a later mention of the function names it (`ref`).
constexpr std::string_view kPowerFunction = R"grammar(
power: {@before}* @stated {@between}* @ask {@aside}*
  | {@before}* { @ask_word | @ask_verb }* {its|the}? exponent= @ans {,|;}? {and}? coefficient= @ans {for|of|in} {the
    power function @function|@function , a power function} {.|`?`}?
  | {@before}* {@asking}? @ask_verb {,}? for the power function @function {,|:} {its|the}? exponent= @ans {,|;}? {and}?
    {its|the}? coefficient= @ans {.}?
before: @scene_sentence | @setting , | {recall that|@note_mark} a power function {has the form|is of the form|is a
  function of the form|can be written} {as}? @form .
stated: {@context {,|;|.}? {so|and so|thus|hence|therefore}?}? {we know that|note that|it is known that|we are told
  that|you are told that|suppose|suppose that|assume that|<who:name> {says|said|notes|knows|tells us|told us|claims|claimed|writes|wrote} {that}?
  |@setter {tells|told} @setter_whom that|{my|our|the} {hw|homework|worksheet|textbook|book|sheet} {says|said|states}
  {that}?}?
  @statement {{,}? {right|correct} `?`}? {.|;|,|:|→|`->`|—|–}? {then|and|and then|, then|so|and so}?
between: @restate {.|;|,|:}? | {yes|yes , it is|it is} {.|`!`|,} | @write_form {and|, then|then|and then|.}? | @aside
restate: {this|it|that} is {an example of|one example of}? a power function {@of_x}? | {=ref <mention:variable>} is
  {an example of}? a power function {@of_x}?
statement: {@described|@quantity}? @function {@measures}? {,}? {is|describes|represents|defines|gives|is the graph of|can be written as|is an
  example of} {also|indeed|actually|in fact|itself}? {a|the} power function {too|as well}?
  {@of_x}? {@form_note}? {@true_note}?
  | {@described|@quantity}? @function {@measures}? {,}? {can|may|could} be {viewed|regarded|seen|treated|thought of
    |written|considered} as {a|the} power function {too|as well}?
  | {consider|take} {the power function}? @function {,}? {a power function {@of_x}?}? {@form_note}?
  | {treat|regard|view|think of|consider|take} @function as a power function {@of_x}?
  | {since|because|as|given that|knowing that|if} @function is {also}? a power function {@of_x}? ,
  | {consider|take|look at} @function , {which|that} is {also}? a power function {@of_x}?
  | {for|consider|given} the power function @function {@form_note}? | {the graph of}? {the}? power function
    @function {@true_note}? {@form_note}?
  | {identify|find|give|name|state|decide|determine|write|list|what are} the {parts|exponent and {the}? coefficient}
    of the power function @function {`?`}?
  | for @function
  | for @function , {which|that} is {also}? a power function {@of_x}? ,
  | is @function a power function `?`
  | the power function @function has
  | {a|the} power function {has the rule|is given by|is defined by|is} @function
  | {show that|verify that|explain why|check that} @function is a power function {@form_note}? {by|by giving|by writing
    |by stating|by finding}?
  | {write|express} {the power function}? @function {in|as} {the form}? @form {of a power function}?
  | {write|express|rewrite} @function as a power function {@form}?
  | {identify|write} the power function @function {by writing|by giving|by stating}?
  | @quantity {is|are} {modeled|given|described|represented|modelled} by {the|a} power function @function
  | @quantity {is|are} @function {,}? a power function {@of_x}?
  | @quantity {is|are} @function {,}? {which|that} is {also}? a power function {@of_x}?
  | the power function @function {@measures}?
  | @function {@measures}? {,|;|.}? {so|and so|thus|hence}? {=ref <mention:variable>} is a power function {@of_x}?
  | @function {@measures}? , a power function {@of_x}?
  | @quantity {, in {@told}+ , {@told}+}? {is|are} {given by|modeled by|modelled by|described by}? @function
    {@measures}? {, where x is {@told}+}? {, {which is}? a power function {@of_x}?}?
  | @function {@measures}?
  | {@asking}? identify the parts of @function {, which is a power function {@of_x}?}? `?`
  | quick question {about|on} the power function @function
  | write @function in the form of a power function {by giving|by stating|by writing}?
  | @who {uses|needs|makes|earns|pays|spends|buys|reads|walks|drives|bakes|saves|gets|types} @function {@measures}?
described: the graph of | the function | the equation | the curve | the line | the rule | the identity function
  | the linear function | the graph of the function | the graph of the equation
function: @name = {<coefficient:signed>|!plus_one} x
name: {=object <function_name:variable>} {( x )}?
who: <who:name> | he | she | they | we | i
form_note: {,}? {of|in} the form @form | {,}? written as @form | {,}? {which|that|and}? can be written {as|in the
  form} @form
form: {y =|f(x) =}? {k|a|c}x^{p|a|n|b|r|k|`{p}`|`{a}`|`{n}`}
true_note: {,}? {which}? is a {straight}? line through the origin
of_x: of {the}? {@told}* x
quantity: {the|a|an|@owner} {@told}+ { {<restated:number>|<restated:dollars>} {@told}+ }*
setting: {for|at|in|during} {a|an|the|@owner} { @open | sale }+
# What the function models: words, units, and numbers that restate its
# coefficient; after the function, words only.
context: {since|because|as|in|for}? { @told | <restated:number> | <restated:dollars> } { @told | <restated:number>
  | <restated:dollars> | `,` | so }*
measures: {@told}+ | @unit
told: @open | @unit | one | a | an | the | is | are | has | have | was | were | at | in | of | for | per | each | her
  | his | their | its | my | our | your | total | after x | {a|each} square

unit: hour | hours | minute | minutes | second | seconds | day | days | week | weeks | month | months | year | years
  | dollar | dollars | cent | cents | cost | costs | speed | price
# The exponent, then the coefficient.
ask: { @asking | @ask_word }* {@ask_lead}? { @ask_verb | @ask_word }* {:}? {@sub}? {its|the}? exponent= @ans {,|;}?
  {and|and then|then|, then}? {@sub}? {its|the}? coefficient= @ans {be}? {{,}? {in that order|respectively|as numbers}}?
  {for it|for this function|for this power function|of it}? {.|{`?`}+}?
ask_lead: {@ask_verb|@ask_word}* {its|the} exponent and {its|the}? coefficient {:|.|,}
  | {treating|writing|regarding|viewing|taking|since|as|because} {=ref <mention:variable>} {as|is} a power
    function {@of_x}? ,
  | {show that|verify that} {=ref <mention:variable>} is a power function {@of_x}? {by giving|by stating|by writing
    |by finding}
  | {express|write} {=ref <mention:variable>} as a power function {@of_x}? {:|,|by giving|by stating|by writing}
  | {tell me|tell us|give me} {,}? for the power function @function ,
ask_verb: @find | enter | what are | what is | list | by giving | by writing | by stating | give its | then give | then enter | with
  | {asks|asked} {@setter_whom}? for
  | has | it has | fill in | complete | name | tell me | tell us | i need | we need | give me | what goes in
  | what goes into | what belongs in
aside: @remark {.|`!`}? | {(}? {@note_mark|hint :|recall :} a power function {has the form|is of the form|is a
  function of the form|can be written} {as}? @form {.}? {)}?
write_form: write it {in|as} {the form}? @form
more_stopwords: inverse | inverses | inverted | invert | reciprocal | reciprocals | derivative | derivatives | integral
  | integrals | antiderivative | stretched | stretches | stretching | compressed | compress | compresses
  | compression | shrunk | shrink | shrinks | shrinking | scaled | scale | scales | scaling | shifted | shift | shifts
  | shifting | translated | translate | translates | translation | reflected | reflect | reflects | reflection
  | rotated | rotate | rotates | transformed | transform | transforms | transformation | dilated | dilate | dilation
  | factor | factors | vertically | horizontally | result | results | resulting | new | becomes | become | became
  | after | before | replaced | replace | replaces | substituted | substitute | composed | compose | composition
  | coefficient | coefficients | one-half | one-third | one-quarter | one-fourth | one-tenth | negative | positive
  | opposite | reverse | reversed
  | binary | octal | hexadecimal | hex | modular | modulo | mod | clock | roman | base | bases | notation
  | scientific | decimal | decimals | fraction | fractions | significant | digits | digit | figures | complex
  | imaginary
closing: @remark {.}? | @integer_answer
  | {enter|give|write|type} {integers|integer values|whole numbers|numbers} {or decimals}? {only}? {.}?
)grammar";

// Two solutions of stated strengths (`strength`) mixed into grams of a
// third strength (`target`); the grams of each, in the order the two are
// named. The mixing may be told in the passive ("is mixed with", "are
// mixed to make"), by whoever mixes them (`object`: "a chemist", "Nadia"),
// after they are named ("A gardener has ... They are mixed ..."), as the
// result ("the result is", "the mixture weighs"), after its purpose ("To
// make 60 grams of ..., a ... is mixed with ..."), or in the question ("How
// many grams of each are needed to make ...?", "How many grams of a 35% ...
// and a 15% ... must be mixed to make ...?"). What is dissolved (`solute`,
// any words) is the same wherever it is named; answer lines or a question
// named by a strength (`label`) name the two mixed, in their order. The
// question asks for the grams, the amount or the mass of each, in the words
// of `q`.
constexpr std::string_view kMixtureOfSolutions = R"grammar(
mixture: {@setting}? @statement {.|;|,|...|…}? {@aside}* @question {@aside}* @answers
  | {@setting}? to {make|obtain|produce|get|prepare|form} @target_amount , @mixing {.|;}? {@aside}* @question
    {@aside}* @answers
  | {@setting}? @mixing {.|;} {@aside}* @question_making {@aside}* @answers
  | {@setting}? @question_first {@aside}* {@question}? {@aside}* @answers
  | {@setting}? @statement {.|;|,}? {@aside}* @grams_line {.|,|;}? @grams_line {.}?
  | {@setting}? @statement {.|;|,}? {@aside}* @label_ask @amount {.}? @label_ask @amount {.}?
  | {@setting}? {@q_start {@q}*}? @each {@q}* {,}? {given that|where|when|if|:} @statement {.}? {@aside}* @answers
  | {@setting}? {if|when} @statement , @question {@aside}* @answers
  | {@setting}? @question {@aside}* @statement {.|;}? {@aside}* @answers
statement: @mixing_passive {,}? @makes | @mixing_agent {,}? @gets
  | @mixing {,}? and @target_amount {is|are|was|were} {obtained|made|produced|formed}
  | @having {.|;|,} {they|the two|these|the two solutions|both|both solutions|the solutions|these solutions|these two
    solutions} {are|were} mixed {together}? {,}? @makes
  | {when|once} @mixing_passive , {the {result|mixture} is @target_amount|@target_amount {is|are} {obtained|made
    |produced|formed}}
  | @mixing_passive {.|;|,} the {mixture|result} {weighs|is|has a mass of} <grams:number> @grams and is {@target
    |<target:number> @percent @solute}
  | @mixing {.|;} the {result|mixture|resulting solution|new solution|final solution} {is|was|weighs|weighed|will be}
    @target_amount
  | {a|an} {@open}+ is {made|prepared|produced} when @mixing_passive {,}? @makes
mixing: @mixing_passive | @mixing_agent | @having
mixing_passive: @solution {is|was|gets|got|is to be|was to be|must be|will be} mixed {together}? with @solution
  | @solution and @solution {are|were|get|got|are to be|must be|will be} mixed {together}?
  | {the}? two solutions , @solution and @solution , {are|were|get|got|are to be|must be|will be} mixed {together}?
  | @solution mixed {together}? with @solution
  | @solution {+|&} @solution {are|were|get|got|are to be|must be|will be}? mixed {together}?
  | solutions of <strength:number> {@percent}? and <strength:number> @percent {@solute}? {are|were} mixed {together}?
  | <strength:number> @percent {+|and|&|with} <strength:number> @percent {@solute}? solutions {are|were}? mixed
    {together}?
mixing_agent: @agent {mixed|mixes|mix|combined|combines|combine} @solution {with|and} @solution {together}?
having: @agent {has|had|have} {@solution and @solution|<strength:number> @percent and <strength:number> @percent
  {@solute}? solutions} {of the same @solute}?
setting: {in|for|at|during} {a|an|the|@owner}? {@open}+ {,}?
  | {ok|okay}? so {basically}? | basically
  | {@open}* {homework|hw|prep|practice|review|revision|worksheet|problem|question|exercise|quiz|lab|class}
    {( {honestly|really|actually|basically}? {more|mostly|just|really}? {math|maths|algebra} )}? :
agent: {@honorific}? {=object <agent:name> {<agent_name:name>}?} {@apposition}? | {=object {a|an|the} {@open}+} | he | she | they | we | i
  | you
makes: {{so as|in order}? to {make|obtain|produce|get|form|give|create|yield|prepare}|giving|producing|making
  |yielding|forming|resulting in|and {make|makes|produce|produces|give|gives|form|forms|yield|yields}|, which gives
  |{,}? which {made|makes|gave|gives|produced|produces|yielded|yields|formed|forms}
  |and the result is|{.|;} the result is|gives|makes|yields|produces|forms|results in|`->`|→|`=>`|to give
  |and {you|u|we|they|i}? {end|ends|ended} up with} @target_amount
gets: @makes | {and|{.|;} {he|she|they|we|i|{=ref <agent:name> {<agent_name:name>}?}}} {got|gets|get|obtained
  |obtains|made|makes|produced|produces|ended up with|ends up with} @target_amount
target_amount: <grams:number> @grams of @target
solution: {a|an|some}? <strength:number> @percent {@solute}? {solution|soln} | {a|an}? <strength:number> @percent solution of @solute
target: {a|an|the}? <target:number> @percent {@solute}? {solution|mixture}
  | {a|an|the}? <target:number> @percent {solution|mixture} of @solute
  | {a|an} {solution|mixture} {that is|which is} <target:number> @percent {@solute}?
solute: {=solute {@open}+}
percent: % | `\%` | percent | per cent
grams: grams | gram | g
# The question: the grams (or amount) of each solution.
question: {@sub}? {@q_start {@q}*}? @each {@q}* {{`?`}+|.|:|`=`}?
  | {your|the} {answer|answers} ( {@q_start {@q}*}? @each {@q}* ) {:}?
  | {@q_start {@q}*}? {the}? <label:number> @percent {@solute}? solution {@q}* {,}? and {@q}* {the}? <label:number>
    @percent {@solute}? solution {@q}* {{`?`}+|.|:}?
  | {@q_start {@q}*}? {the}? first solution {@q}* {,}? and {@q}* {the}? second solution {@q}* {{`?`}+|.|:}?
question_making: {@q_start {@q}*}? @each {@q}* @makes {{`?`}+|.|:}?
# A question for each blank, naming its solution by strength.
label_ask: {@sub}? {@q_start {@q}*}? {the}? <label:number> @percent {@solute}? solution {@q}* {`?`|:|.}
question_first: {@find}? how {many grams|much} of @solution and {how {many grams|much} of|of}? @solution {must|should|are
  |would|need to} be {mixed|combined|used} {together}? @makes {`?`|.}
each: each {solution|one|of them|of the solutions|of the two solutions|of the two}? | {the}? two solutions
  | both {solutions}?
q: @q_start | @ask_aux
q_start: how | many | much | what | grams | gram | g | mass | masses | amount | amounts | number | quantity
  | quantities | weight | of | in | need | needs
  | needed | use | used | uses | required | require | requires | mixed | mix | combined | together | to | make
  | the mixture | the | find | determine | compute | calculate | give | identify | state | write | work out | list
  | he | she | they | you | we | i | solution | solutions | {,}? in the order {stated|given|named|listed} | `,`
  | @ask_start | go | goes | went | into | put | enter | needed | necessary | {,}? {first then second|first , then
  second|in {that|this} order|in order|respectively}
  | the {=ref {@open}+} | {=ref <agent:name> {<agent_name:name>}?} | ( in grams ) | weigh | weighed | weighed out
  | measure | measured | measured out | take | taken | pour | poured | add | added | then | followed by
  | {,}? in grams {,}?
# The answers: blanks for the first, then the second.
answers: {@answers_lead}? @amount {,|;|and|, and|&}? @amount {.}?
  | @sub @amount {,|;|and|, and|&}? @sub @amount {.}?
  | @ans @grams of the first {solution}? {,|;}? and @ans @grams of the second {solution}? {.}?
  | first {solution}? {:|`=`}? @amount {.|,|;}? {and}? second {solution}? {:|`=`}? @amount {.}?
  | @labelled {.|,|;}? @labelled {.}?
  | {@answers_lead}? @ans_of {.|,|;}? {and}? @ans_of {.}?
# A blank before what it measures ("[ANS] grams of the 10% solution").
ans_of: @ans @grams of {the}? <label:number> @percent {@solute}? {solution}?
answers_lead: @ans_lead | {give|write|enter|state} {your|the} {answer|answers} in grams {:|.}? | a :
amount: @ans {@grams}?
labelled: {{grams|mass|amount|weight} of}? {the}? <label:number> @percent {@solute}? {solution}? {:|`=`} @amount
# Answer lines that ask the grams of each solution by its strength.
grams_line: {grams|mass|amount|weight} {in grams}? of {the}? <label:number> @percent {@solute}? {solution}? {( {in}?
  grams )}? {:|`=`} @amount
aside: @remark {.|`!`}? | @courtesy | @mark
  | {enter|give|write|list} {your|the} {answers|amounts} in the {same}? order {as the solutions {are listed|are given
    |appear|are named|were named}|given|listed|named} {.|:}?
more_stopwords: kilograms | kilogram | kg | milligrams | milligram | mg | ounces | ounce | oz | pounds | pound | lb
  | lbs | liters | liter | litres | litre | milliliters | milliliter | millilitres | millilitre | ml | gallons
  | gallon | quarts | quart | pints | pint | cups | cup | tons | ton | tonnes | tonne | volume | weight | mass
  | reverse | reversed | order | opposite | stronger | weaker | pure | water | solute | solutes | solution
  | solutions | mixture | mixtures
  | @notation_words
# Notes after the blanks on how to enter the grams.
m_note: {enter|give|write} {numbers only|a number in each {box|blank}|{your|the} {answers|amounts} in grams}
  | answer in grams | {enter|give|write|list} {your|the} {answers|amounts} in the {same}? order {{as}? {the
  solutions|they} {are listed|are given|appear|are named|were named}|given|listed|named}
closing: @remark {.}? | {note :}? @m_note {.}?
)grammar";

// A first prize of a stated amount and each additional prize three times
// the one before it; the function that gives the nth. The prize may be any
// reward (a bonus, a payout) of any event, in dollars or in another unit
// (coins, points: the function does not depend on it; "in dollars" is
// asked only of dollars, `dollars` and `asked_dollars`). The reward is
// named where it is first stated (`object`) and referred back to (`ref`).
// The question is an anchor (the function, the nth prize) among the words
// a question may use (`q`); the words naming the event and the reward are
// nouns, never a clause's or a preposition's.
constexpr std::string_view kTriplingSequence = R"grammar(
tripling: {@prize_title {@lead}*}? {@scene {.|`!`|:}}? @statement {.|;|,|:|...|…}? {@aside}* @ask {:|.|{`?`}+}? @after_ask
  | {@prize_title}? @ask_first {in|at|of|for|during} {a|an|the|this|@owner} @words {,}? {where|in which} @statement
    {.}? @after_ask
  | {@prize_title}? @ask_first {,}? {if|where|when|given that} @statement {.}? @after_ask
  | {@prize_title}? @ask_first {`?`|.|:} {@aside}* @statement {.|;|`!`}? @after_ask
  | {@prize_title}? {@setting ,}? @prize_scene {:|.} @statement {.|;|,|:}? {@aside}* @ask {:|.|{`?`}+}? @after_ask
# Who wins prizes ("At a carnival, winners get prizes:").
prize_scene: {the}? {winners|players|contestants|participants|entrants|teams} {get|win|receive|are given|are awarded
  |earn} {cash}? {prizes|awards|rewards}
after_ask: {@n_is_said}? {@aside}* {@answer}? {@n_is_said}?
aside: @remark {.|`!`}? | @courtesy | @mark | {enter|write|give|express} {your|the} {answer|function} {using|in terms
  of} n {.}?
# Who holds the event: "Maya's bakery holds a contest."
scene: {a|an|the|@owner}? @words {holds|is holding|runs|is running|hosts|is hosting|organizes|organises|has} {a|an}
  @words {@pp}*
  | {@honorific}? <who:name> {@apposition}? {enters|entered|is entering|joins|joined|is joining|takes part in|took part
    in|is taking part in|competes in|competed in|is competing in|signs up for|signed up for|attends|attended|visits
    |visited|plays in|played in|is playing in} {a|an|the|@owner|our|my} @words {@pp}*
prize_title: {@open}* {tripling}? {prize|prizes|raffle|raffles|contest|contests|competition|tournament|quiz|game show|lottery
  |rewards|reward|bonus|bonuses|prize money|awards} {problem|question}? {.|:}?
statement: {@setting {,}?}? @first {,|;|.|...|…}? {and|then|and then|n|&}? @rule
  | {@setting {,}?}? @rule_named {,|;|.}? {and|while}? @first
  | {@setting {,}?}? {after|with|given|starting with|beginning with} {a|the} first {=object @noun} of @amount {,}?
    @rule
  | {@setting {,}?}? {starting|beginning} with {a|an} @amount first {=object @noun} {,}? @rule
setting: {in|at|for|during|on} {a|an|the|this|@owner|our|my} @words {@pp}* | {a|an|the|@owner|our|my}? {@words}?
  @event_noun {@pp}* : | {prizes|prize money|the prizes|rewards|awards} {at|in|for|of} {a|an|the|this|@owner|our|my
  |<where:name> @owner} @words {@pp}* :
  | consider {a|an} @words {@pp}* {in which|where}
  | {the|@owner|our|my}? @words {say|says|state|states|said|specify|specifies} {that}?
# Where an event is held and who runs it ("in Leeds", "at the community
# centre", "run by a radio station").
pp: {in|at|of|for|from|on|near|run by|held by|organised by|organized by|hosted by|sponsored by} {<where:name>|{a|an
  |the|this|@owner|our|my} @words}
event_noun: contest | competition | tournament | quiz | raffle | lottery | show | fair | festival | game | games
  | championship | league | race | challenge | hunt | night | day | olympiad | derby | cup | match | draw | giveaway
  | bee | marathon | parade | exhibition | event | fundraiser | gala | sweepstakes | tombola | bingo | auction
words: { @open | sale | sales | speed | cube | power }+
first: {the}? first {=object @noun} {@event}? {there}? @is @amount
  | {a|an|the|@owner}? @words first {=object @noun} {there}? @is @amount
  | {a|an|the|@owner}? @words @gives @amount {for|as} {the|its}? first {=object @noun} {won|played|completed}?
    {@event}?
  | {a|an|the|@owner}? @words {@gives|has} {a|the} first {=object @noun} of @amount
  | {a|an|the|@owner}? @words {@pp}* {set|sets|fix|fixes|fixed|put|puts} the first {=object @noun} at @amount
  | {the}? first {=object @noun} {@event}? {:}? @amount
  | {<who:name>|he|she|they|{a|an|the|@owner} @words} @won the first {=object @noun} of @amount {@event}?
event: {in|of|at|for|from} {a|an|the|this|@owner|our|my} @words {@pp}*
is: is | was | will be | is worth | pays | pays out | awards | amounts to | equals | is set at | is valued at
gives: pays | gives | awards | offers | gives out | gives away | hands out | pays out
won: won | wins | received | receives | got | gets | took home | takes home | earned | earns | was awarded | is awarded
amount: <prize:dollars> !dollars | <prize:number> {dollars !dollars|coins|points|tokens|credits|euros|pounds|gold coins
  |stars|gems|rupees} | {£|€|₹|¥|₦|rs .|rs|inr|r|ksh} <prize:number>
rule: {each|every} additional {=ref @noun}? triples {the {amount|value|size|points|reward|prize|payout} of}? @previous
rule_named: {each|every} additional {=object @noun} {@event}? triples {the {amount|value|size} of}? @previous
previous: the {last|previous|prior|preceding} {one|{=ref @noun}}? | the one {just|immediately|right}? before it
  | the {=ref @noun} {just|immediately|right}? before {it}? | the one before | the {one|{=ref @noun}} {just|immediately}?
  preceding it | its predecessor | the {one|{=ref @noun}} {that came|that comes|awarded|given} {just|immediately}? before
  it
noun: {@open}+
# The question: a function, perhaps named, of the nth prize.
ask: {@q_start {@q}*}? function {@q}* @nth {@q}* | {@q_start {@q}*}? @nth {@q}* function {@q}*
  | {@q_start {@q}*}? function {@q}*
ask_first: {@q_start {@q}*}? function {@q}* @nth_first {@q}*
nth: {nth|n-th|n th|`n^{th}`|`n^th`} {=ref @noun} | {=ref @open} {number}? n
nth_first: {nth|n-th|n th|`n^{th}`|`n^th`} {=object @noun} | {=object @open} {number}? n
q: @q_start | @ask_aux
q_start: write | find | give | determine | state | create | construct | define | express | identify | obtain | what
  | which | a | an | the | explicit | exponential | formula | rule | that | gives | give | giving | models | model
  | describes | represents | for | of | in | terms | n | as | value | amount | size | worth | `,` | @fname
  | used | to | calculate | compute | with | {,|(}? in dollars !asked_dollars {)}? | {the|each|every} {=ref @noun}
  | @ask_start | please | enter | obtain | work out | write down | form | formulate | build | make | come up with
  | derive | get | and {type|enter|put|write} it {below|in the box|here} | in the form @form_named
  | represent | describe | defines | give | gives
  | {task|your task|question|exercise} : | points | earned | won | awarded | paid | given | paid out
  | for {my|our|his|her|their|the|a} {spreadsheet|program|code|app|calculator|notes|homework|worksheet|report}
# The form of the answer named as the function's own: a first term times
# 3 to the power n - 1.
form_named: {a|c|k|b|p} {`*`|`\cdot`|×|·}? 3 {`**`|`^`} {( n - 1 )|`{` n - 1 `}`}
fname: {f|p|a|g|h|v|t|w} ( n ) | {a|p|t|v|f} _ {n|`{n}`}
n_is_said: {,}? @n_is {.|,}? | ( @n_is ) {.|,|:}?
n_is: {use|let|with|where|here}? n {for|be|as|is|denote|denotes|represent|represents|stand for|stands for|being}
  the {=ref @open}? {number|position|place} {of the {=ref @open}}?
  | {where|with|use|let}? n `=` 1 {is|for|gives|means|being|be} the first {=ref @open}
  | {where|with|for}? n `=` 1 , 2 , 3 , {...|`\dots`|`\ldots`|…} | {where|with|for} n {≥|`\geq`|`\ge`|`>=`} 1
answer: {@fname {`=`|:}}? @ans {.}?
more_stopwords: a | an | the | in | of | at | for | from | on | to | with | by | and | or | its | their | his | her
  | this | these | those | it | nth | function | where | which | won | wins
  | @notation_words
# Notes after the blank on how to write the function.
t_note: use {`*`|`**`|`^`} for {multiplication|powers|exponents} {and {`*`|`**`|`^`} for {multiplication|powers
  |exponents}}? | use n as the variable | {enter|write|give} {your|the} {answer|function} as {a function of n|an
  expression in n} | enter an expression in n
closing: @answer_line | @answer | {note :}? @t_note {.}? | note : @n_is {.}?
)grammar";

// The sum over k = 1..n of s times k/n as the sum sign writes it (s is 1
// where no factor is written), asked in closed form: "find a closed form
// for ...", "write ... in closed form", or the sum asked and the answer's
// form named after it; perhaps as a function of n, by the formula for the
// first n integers, or for someone's homework.
constexpr std::string_view kClosedFormSum = R"grammar(
closed: {@context}? {@method {,}?}? @asked {@answer}?
  | {@context}? {@method {,}?}? {@scene @closed_scene_verb}? @closed_asking {( @cw_start {@cw}* {.}? )|@forgetting}? { {.|`?`|`!`|;} {@aside}* @more_asking }*
    {.|{`?`}+|`!`|;|:}? {@aside}* {@answer}?
# Who asks, and where ("In her calculus class at a college in Boston, Ms.
# Park asks for ...", "A student in Dublin is told to find ...").
scene: {{in|at|for|during} {@owner|a|an|the|his|her|their|my|our} {@open}+ ,}? {@honorific}? {<who:name>
  {@apposition}?|{a|an|the|@owner} {@open}+}
closed_scene_verb: {asks|asked|tells|told} {you|us|the class|{his|her|their} {students|class|pupils}}? {for|to}?
  | {is|was|has been|gets|got} {asked|told|required|set} to | {must|should|needs to|has to|had to|wants to|wanted to
  |is trying to|tries to|tried to|is going to|will} | {sets|set|gives|gave} {you|us|the class}?
  | {needs|wants|needed|wanted|would like|is looking for}
# The question: the words a question of a closed form uses (`cw`) around
# the sum and the words "closed form", in either order, perhaps in two
# sentences; the other sentences of the question use those words alone
# ("Find it.", "Give your answer in terms of n.").
closed_asking: {@cw_start {@cw}*}? @closed_anchor {@cw}* @sum_said {@cw}*
  | {@cw_start {@cw}*}? @sum_said {@cw}* @closed_anchor {@cw}*
  | {@cw_start {@cw}*}? @sum_said {@cw}* {.|`?`|;|:} {@aside}* {@cw_start {@cw}*}? @closed_anchor {@cw}*
  | {@cw_start {@cw}*}? @closed_anchor {@cw}* {.|`?`|;|:} {@aside}* {@sub}? {@cw_start {@cw}*}? @sum_said {@cw}*
more_asking: @cw_start {@cw}* | ( @cw_start {@cw}* {.}? )
sum_said: {@sum_label `=`}? @sum {`=` @ans}?
closed_anchor: closed {form|formula|form expression|-form expression|expression} | closed-form {expression}?
cw: @cw_start | @ask_aux | has | have
cw_start: @ask_start | for | of | in | as | into | to | on | with | and | sum | sums | expression | series | summation
  | finite | simple | simplest | compact | explicit | neat | nice | formula | rewrite | rewritten | written | express
  | expressed | expressing | simplify | simplified | simplifying | evaluate | evaluated | evaluating | put | reduce
  | derive | derived | deriving | show | shown | terms | n | function | only | alone | answer | answers | result
  | involve | involves | involving | using | possible | fully | completely | far | much | told | tells | asks | ask
  | set | sets | wants | get | gets | got | find | found | `,` | : | @closed_anchor
  | equivalent | equal | equals | @sum_label
  | @purpose
  | {valid|true}? for {every|each|all|any} positive {integer|integers} n | where n is a positive integer
  | needed | wanted | asked for | sought | in n
  | {by|after|first} {factoring|factorising|factorizing|pulling|taking|bringing} {out}? the {constant|constant
    factor|common factor|factor|coefficient} {out}? {first}?
  | {by|using|with|from} the formula for the sum of the first n {positive}? {integers|natural numbers|whole numbers}
  | {by|using|with|from} the formula for 1 + 2 + {`\cdots`|`\dots`|`\ldots`|...|…} + n
  | so that | single | practice | ( n {is}? a positive integer ) | {no|without {the}?} {sigma|sigma sign|sigma notation|summation sign|summation notation}
  | {by|using|with|from} the {fact|formula|identity|result} {that}? @known_sum
  | for {my|our|his|her|their|the|this}? {@cwords}? {sum|sums}? {hw|homework|assignment|class|course|worksheet|quiz
    |test|exam|problem set|pset}
aside: @remark {.|`!`}? | @courtesy | @mark | {hint :|recall that|remember that|note that|note :} @known_sum {.}?
context: for {his|her|their|a|an|the|@owner} @cwords , {<who:name>|he|she|they|you|we} {must|needs to|has to|is asked
  to|wants to|should}
  | {a|an|the|this} @cwords {exercise|problem|question|worksheet|textbook|homework|quiz} asks {you}? {to|:}
cwords: {@open}+
asked: @ask_form {( {in terms of n|as a function of n} )}? {{for|of} {@sum_name}?|:} {@sum_label `=`}? @sum @after
  | in closed form , {@sum_name}? @sum {`=`|:|is} @ans {.}?
  | @ask_sum {,}? {in|as a} closed form {,}? {@sum_name}? @sum @after
  | @ask_sum {to|into|in} closed form : {@sum_name}? @sum @after
  | @ask_sum {@sum_name} {in|as a} closed form {:|,} @sum @after
  | what is {@sum_name}? @sum {in|as a} closed form {expression}? {@n_words}? `?`
  | {evaluate|simplify|compute|find|calculate|determine} {@sum_name}? @sum {,}? and {write|express|give|present|state}
    {the result|it|the answer|your answer} {in|as a} closed form @after
  | let {s_n `=` @sum @then s_n|`s_{n}` `=` @sum @then `s_{n}`|s ( n ) `=` @sum @then s ( n )} @after
  | @ask_sum {@sum_name}? @sum {@n_words}? @as_closed @after
  | {evaluate|simplify|compute|find|calculate|determine} {@sum_name}? @sum @after {@remark .}? {@closed_answer}?
  | {the sum}? @sum {can|may} be {written|expressed} in closed form {.|;} {write|give|find|state} it {.|:}
  | show that @sum has a {simple}? closed form {,}? and {give|find|write|state} {that|the|this|it} {closed form}?
    @after
  | <who:name> {simplified|evaluated|rewrote|computed|summed} @sum {for {his|her|their} @cwords}? . what closed form
    {should|does|did|will|would} {he|she|they} {get|obtain|find|write} `?`
then: {.|;|,} @ask_form {for|of}
sum_label: s | s_n | `s_{n}` | s ( n ) | t_n | a_n
sum_name: the sum | the expression | the series | the summation | the finite sum | the following sum {:}?
  | the value of
ask_form: {@find|what is|evaluate|obtain|derive} {a|the} {simple|compact|explicit|neat}? closed {form|formula}
    {expression}?
  | {@find|derive|obtain} {a formula|an expression} in closed form
ask_sum: write | express | rewrite | simplify | evaluate | compute | find | give | put | reduce | determine | calculate
as_closed: {in|as a|to a|into|in a} closed form {expression}?
after: {@n_words}? {{,}? {simplifying|simplified} {as much as possible|fully|completely}}? {`=`|:|.|`?`}?
n_words: {,}? {as a function of n|in terms of n} {only|alone}?
  | {,}? {{valid|true}? for {every|each|all|any} positive {integer|integers} n|where n is a positive integer|for all n}
  | ( n {is}? a positive integer )
closed_answer: {give|write|express|leave|present|state} {your|the} {answer|result} {in|as a} closed form {@n_words}?
  {.}?
method: {hint :}? {use|using} {{the formula for|the closed form {of|for}} {the sum of the first n {positive}? {integers|natural numbers|whole
  numbers}|1 + 2 + {`\cdots`|`\dots`|`\ldots`|...} + n}|@known_sum|the identity @known_sum} {to|.}?
  | use {the|any} method of your choice to
  | {hint :|recall that|recall :|remember that|note that|we know that} @known_sum {.|,}?
known_sum: `\sum` `\limits` _ `{` k `=` 1 `}` ^ `{` n `}` k `=` `\frac` `{` n ( n + 1 ) `}` `{` 2 `}`
answer: {{closed form|write it|give it|answer} {:|.}}? @ans {.}?
sum: `\sum` `\limits` _ `{` k `=` 1 `}` ^ `{` n `}` {<factor:number>}? {`\cdot`|`\times`|*}? {( @kn )|@kn}
kn: `\frac` `{` k `}` `{` n `}`
# Words that would set another number system, notation or operation in a
# story or heading around the sum.
more_stopwords: zero | @notation_words
# Notes after the blank on how to write the closed form.
c_note: {enter|write|give} {your|the} answer as {an expression|a formula|a function} {in n|of n|in terms of n}
  | use n as the variable | enter {a formula|an expression} in n
closing: @answer_line | @closed_answer | @answer | give an exact answer {.}? | {note :}? @c_note {.}?
  | your answer should be {in terms of n|a function of n|an expression in n} {only}? {.}?
  | @forgetting
# The writer's aside that the formula slips their mind.
forgetting: ( {i|we} {always|keep|never}? {forget|forgetting|mix up|mixing up} {the|this|that}? {formula|formulas
  |rule|one} {lol|haha}? )
)grammar";

// The letters of the options equivalent to a fraction of linear
// polynomials. The question names an expression before the fraction (the
// target is the first fraction after the word), the options are lettered
// "A." to "F.", and the letters are asked for, before the options or
// after them, in words a question of letters uses (`lq`).
constexpr std::string_view kEquivalentExpressionLetters = R"grammar(
equivalent: {@letters_title}? {@context}? {@before}* {@label}? @question {@between}* {{@l_ans_lead}? @ans {.}?}?
  {@between}* @options {@between}* {{@l_ans_lead}? @ans {.}?}? {@between}*
  | {@letters_title}? @rewritten {.|,|;} {@before}* @question_it {@between}* {@ans {.}?}? {@between}* @options {@between}*
    {@ans {.}?}? {@between}*
  | {@letters_title}? @rewritten {.|:} {@before}* @options {@between}* @question_it {@between}* {{@ans_lead}? @ans
    {.}?}? {@between}*
  | {@letters_title}? @rewritten {,}? and the {choices|options} @options {.}? {@before}* @question_it {@between}*
    {{@ans_lead}? @ans {.}?}? {@between}*
  | {@letters_title}? {@context}? {@before}* {among|from|of} {the}? {choices|options|expressions} @options {,}?
    @question {@between}* {{@l_ans_lead}? @ans {.}?}? {@between}*
# Someone rewrote the expression, and the options are what they wrote:
# "Four pupils ... each rewrote the expression ...", "Juan simplified the
# expression ... in four ways." A count names as many options
# (`options_count`, which the check compares).
rewritten: {consider|given|look at}? the {given|rational|algebraic}? {expression|fraction} <target:fraction> {is given}?
  | given : the {given|rational|algebraic}? {expression|fraction} <target:fraction>
  | {@honorific}? <who:name> {@apposition}? @rewrote {in @count {different}? ways}?
  | @count {@open}+ {each}? @rewrote
  | {a|the|@owner} {@open}+ @rewrote {in @count {different}? ways}?
rewrote: {rewrote|simplified|wrote|rewrites|simplifies|writes|transformed|changed} the {given|rational|algebraic}?
  {expression|fraction} <target:fraction>
count: {=options_count two|three|four|five|six}
question_it: {@lq_start {@lq}*}? {letter|letters|letter ( s )} of {the|all}? {equivalent} {options|choices|expressions
  |ones|answers} {@q}* @q_end
  | {@q_start {@q}*}? equivalent to {it|the original|the original {expression|fraction}|the given {expression|fraction}
  |{his|her|their} {original}? {expression|fraction}} @after_target
  | {@q_start {@q}*}? equivalent {to it}? @q_end
  | {@q_start {@q}*}? equivalent to {which|what} {@q}* @q_end
# What may stand before the question: a sentence of the words of a question
# of letters ("Choose the correct option(s):").
before: @lq_start {@lq}* {.|:} | @mark | @courtesy
  | for this {one|question|problem|exercise|item} {:|,}
letters_title: equivalent {fractions|expressions|rational expressions|forms} {.|:}?
  | multiple choice {( {select|choose|mark} {all|all that apply|one or more} )}? {.|:}
  | {multiple|several} {answers|answer|choices} {possible}? {.|:}
context: for {his|her|their|a|an|the|@owner} {@open}+ , {<who:name>|he|she|they|you|we} {must|needs to|has to|is
  asked to|should}
  | {@owner|a|an|the|his|her|their} {@open}+ {asks|asked|wants to know|wonders}
  | {@honorific}? <who:name> {@apposition}? {asks|asked|wants to know|wonders|wondered|needs to know}
  | {@owner|my|our|his|her|their|a|an|the} {@open}+ {is|are|was|were} {doing|studying|learning|practising|practicing
    |working on|revising|reviewing} {@open|equivalent|fractions|fraction|expressions|expression|with|in|of|and|rational
    |algebraic|variables}+ .
question: {@q_start {@q}*}? {expression|expressions} {@q}* equivalent to <target:fraction> @after_target
  | {@q_start {@q}*}? equivalent to <target:fraction> @after_target
  | {@q_start {@q}*}? equivalent to {the|this} {given|rational|algebraic|following}? expression <target:fraction>
    {@after_target}?
  | {@q_start {@q}*}? equivalent {expressions|expression|options|choices|forms} {of|to|for} the {given|rational
    |algebraic}? expression <target:fraction> @after_target
  | the {given|rational|algebraic}? expression <target:fraction> is equivalent to {which|what} {of the following|of
    these|of the options|of the choices|of the expressions below|options|choices|expressions}? {@q}* @after_target
after_target: { {,|and|, and}? @letters_words}? @q_end
q_end: {`?`}+ | . | : | ; | ,
q: @q_start | @ask_aux | is / are
q_start: which | of | the | following | choice | choices | option | options | answer | answers | below | listed
  | shown | here | select | choose | find | identify | mark | circle | pick | all | every | each | that | those
  | these | given | rational | algebraic | expressions | expression | determine | letter | letters | letter ( s )
  | choice ( s ) | option ( s ) | answer ( s ) | expression ( s ) | fraction | fractions | `,`
  | @ask_start | correct | look | at | and | their | his | her | results | result | ones | them
  | {options|choices|letters}? a to {d|e|f} | from | list | version | versions | form | forms | rewriting
  | rewritings | attempt | attempts | way | ways | check | decide | tell | say | whose | name
  | a , b , c {,}? {and|or} {d|e|f} | a , b , c , d {,}? {and|or} {e|f} | a {to|through|-|–} {d|e|f}
  | {which|what} {ones}? r
between: @letters_ask | @remark {.}? | @mark | @courtesy
letters_ask: {@remark {,}? {then|and}?}? @letters_words {.|:}? | {@remark}? ( @letters_words {.}? ) {:|.}?
letters_words: {@lq_start {@lq}*}? {letter|letters|letter ( s )} {@lq}*
  | {select|choose|mark|check|circle} all that apply {{and|, and|then|, then|and then|, and then} {@lq}* {letter|letters
    |letter ( s )} {@lq}*}?
  | {select|choose|mark|check|circle} all that apply by {letter|letters}
  | there {may|might|can|could} be more than one {correct}? {answer|choice|option|answers|choices|options|letter}?
  | more than one {answer|choice|option} {may|might|can} be correct
  | {select|choose|mark|circle|pick} {all|every|each} {the}? {correct|equivalent} {answers|answer|choices|choice|options
    |option|expressions}
lq: @lq_start | @ask_aux
lq_start: write | give | enter | list | type | select | choose | mark | circle | answer | state | identify | record | put
  | with | the | of | each | every | all | correct | equivalent | choice | choices | option | options | answers
  | expression | expressions | only | in | alphabetical | order | that | apply | and | then | your | a | an
  | one or more | those | ones | which | them | their | corresponding | any | answer ( s ) | choice ( s )
  | option ( s ) | `,` | @ask_start | such | down | giving | just | please | letter ( s ) | @separators | as
  | applies | reply | respond | type | pick | picks | choose | him | her | them | help
separators: {with no|without|with} {spaces|commas|a space|a comma} | separated by {commas|a comma|spaces}
  | as a {single}? string {of letters}? | as one {word|string} | in any order
l_ans_lead: @ans_lead | {answer|answers|your answer|solution} ( {letter|letters|letter ( s )} ) {:}?
options: { <letter:letter> . <option:fraction> {,|;|.}? }+
# Words that would set another number system, notation or operation in a
# story or heading around the options.
more_stopwords: zero | @notation_words
closing: @answer_line | @ans {.}? | ( @letters_words {.}? ) | @l_ans_lead @ans {.}? | note : @letters_words {.}?
)grammar";

// x^2 and a constant over x^2(x+1) (or x^3+x^2), decomposed as f/x + g/x^2
// + h/(x+1): the constants f, g and h asked in that order, in blanks named
// by them or bare. The fraction decomposed is the first after the words
// "partial fraction" (the check sees to that), so a title may name them.
constexpr std::string_view kPartialFractions = R"grammar(
partial: {@pf_title}? {@context}? @asked {@where_constants}? {,|.|:|;}? {@between}* {{,}? {and|then|and then}?
  @ask_fgh}? {@between}* {@ans_lead}? @fgh {.}?
  | {@pf_title}? {@between}* {@p_scene @p_scene_verb}? {@p_free @p_end {@between}*}* @p_main {@p_end}? {@between}*
# The problem as sentences: one states the identity, one (perhaps the same)
# names the blanks, and the others use only the words of a question of
# partial fractions (`pw`): "Resolve into partial fractions: ...", "I need
# f = [ANS], ...", "Enter the values of f, g and h in order: ...".
p_main: {@pw_start {@pw}*}? @identity {@pw}* {@p_end {@between}* {@p_free @p_end {@between}*}*}? {@pw}*
  {@ans_lead}? @fgh {@pw}*
  | {@pw_start {@pw}*}? @fgh {@pw}* @identity {@pw}*
p_free: @pw_start {@pw}*
p_end: . | : | ; | {`?`}+ | {`!`}+ | ,
# Who sets or works the problem ("A tutor in Melbourne sets ...", "Neha, a
# first-year student, must write ...").
p_scene: {{in|for|at|during} {@owner|a|an|the|his|her|their|my|our} {@open}+ ,}? {@honorific}? {<who:name>
  {@apposition}?|{a|an|the|@owner} {@open}+}
p_scene_verb: {is|was|has been|gets|got} {asked|told|required|set} to | {must|should|needs to|has to|had to|wants to
  |wanted to|is trying to|tries to|tried to|is going to|will} | {sets|set|gives|gave|asks|asked} {you|us|the class}?
  {to|for}? | {needs|wants|needed|wanted|would like|is looking for|was looking for|is after}
pw: @pw_start | @ask_aux | has | had
pw_start: @ask_start | partial | fraction | fractions | decomposition | decompositions | decompose | resolve | split
  | break | express | expressed | write | rewrite | written | into | in | as | of | rational | expression | function
  | constants | constant | values | value | coefficients | numerators | numerator | using | use | method | complete
  | form | following | given | identity | holds | true | such | so | for | all | x | with | and | `,` | : | real
  | numbers | unknowns | determine | solve | fill | question | problem | exercise | below | by | comparing
  | equating | matching | undetermined | {the}? cover-up {rule|method} {where possible}? | @named_fgh | help | need
  | sets | set | gives | gave | order | in order | in that order | @purpose | !as_integers as integers
  | check | my | on | hence | thus | then | compare | equate | match | @doubt | consider | unknown | unknowns
  | suppose | assume | splits | splitting | resolves | resolving | decomposes | decomposing
  | ( {the}? cover-up {rule|method} ) | ( {by}? {comparing|equating|matching} coefficients )
  | perform | carry out | carrying out | performing | @where_constants | boxes | blanks | box | blank
  | for {all|every} {real}? x {other than|except|except for|apart from} {0 and -1|-1 and 0}
  | !as_integers {enter|give|write|type|use} {integers|integer values|whole numbers} {only}? | !as_integers {integers
    |integer values|whole numbers} only | !as_integers {all}? {answers|values|constants} are integers
pf_title: {{exam|test|quiz|homework} {practice|review|prep}|practice|review} ( partial {fractions|fraction
  decomposition} ) {:|.} | {integration|integrals|techniques of integration} {prep|practice|review}? {:|.}
  | partial {fractions|fraction decomposition} {practice|review|problems|exercises|drill} {:|.}?
  | partial {fractions|fraction decomposition} ( {integration|exam|test|quiz|homework}? {prep|practice|review} ) {:|.}
  | {ugh|argh|help}? partial {fractions|fraction|fraction decomposition} { {practice|review|problems|problem
    |exercises|exercise|drill|question|questions|stuff|homework|sheet|worksheet} }+ {again}? { {.|:|,|-|–|—} }*
    {{but}? {i}? {can't|cannot|can not} {get|find|work out} {f|g|h|the answer|it} {.|,}?}?
  | calculus {i|ii|iii|2}? {,|:|-} partial {fractions|fraction decomposition} {.|:}
  | {integration|integrating|integrals} {by|using|with|via} partial fractions {.|:|-|–|—}
between: @remark {.}? | @courtesy | @mark
context: <who:name> is {preparing for|studying for|working on|reviewing for} {a|an|the|his|her|their} {@open}+ .
  {help {him|her|them|me|us}}?
  | for {his|her|their|a|an|the|@owner} {@open}+ , {<who:name>|he|she|they|you|we} {needs|wants}
  | {before integrating|to integrate {it}?|for integration} ,
  | {use|using} {the|any} method of your choice {to}?
asked: @decompose {:|,}? @identity {@method}?
  | {@find|what are|give} {the}? {@constants}? {@named_fgh}? {in|of} the partial fraction decomposition {of}? @identity
    {@method}?
  | {@find|give} {the}? {@constants}? {@named_fgh}? {for which|such that|so that} @identity {holds|is true}? {for all x
    {other than|except} 0 and -1}?
  | the partial fraction decomposition {of}? @fraction {is|has the form|takes the form|is of the form|can be written
    as|can be written in the form} @form
  | the partial fraction decomposition {of}? @identity
  | {write|express|rewrite|decompose|resolve|split|break} @fraction {as|into|in} {a}? partial {fractions|fraction
    decomposition}
    {@form_words}? @form {@method}?
  | {write|express|rewrite|decompose} @fraction @form_words @form {@method}?
  | {using|with} partial fractions , {rewrite|write|express} @fraction @form_words @form {@method}?
  | @decompose @fraction {.|;|,} {write|express} it @form_words @form {@method}?
  | @decompose @fraction , {that is|i.e.} {,}? @identity {@method}?
  | in partial fraction form , @identity
  | {match|compare|equate} coefficients to {write|find|determine} @identity
  | @identity
decompose: {@find|obtain} the partial fraction decomposition {of}? | decompose {into|using|with} partial fractions
  | {use|using} {the method of}? partial {fractions|fraction decomposition} {to {rewrite|decompose|write|express
    |find}}?
  | using {the method of}? partial {fractions|fraction decomposition} , {write|express|rewrite|decompose}
identity: @fraction {`=`|:|`\equiv`}? @form | @fraction {,}? @form_words @form
form_words: in the form | of the form | {,}? taking the form {of}? | {,}? {which}? takes the form {of}? | as | into the form | into | in the form of | writing it as | writing it in the
  form | written as | written in the form | {.|;} use the form | {,}? {can|may|will} be {written|expressed} {as|in the
  form} | {,}? using the form | {,}? {written|expressed} in the form
fraction: {the {rational}? {function|expression}}? `\frac{` <numerator:polynomial> `}{` {x^2 ( x + 1 )|x^3 + x^2} `}`
form: `\frac{f(x)}{x}` + `\frac{g(x)}{x^2}` + `\frac{h(x)}{x+1}`
method: {,}? {by|using} {comparing|equating|matching} {the}? coefficients | {,}? using the method of undetermined
  coefficients | {,}? by the cover-up method
where_constants: {,}? where @named_fgh {are {real}? {constants|numbers}|{do not|don't} depend on x|are independent of x}
constants: constants | values | numerators | constant numerators | values of the constants | values of
named_fgh: f , g {,}? and h | f , g , h
ask_fgh: {hence|thus|so|then}? {@find|what are|enter|solve for|list|write|write down|state|give} {the}? {@constants}? {@named_fgh}? {in {this|that}? order}?
  {:|.|`?`}? | {enter|give|write} your {answers|answer|values} {as|below} {:}?
fgh: @f_is {,|;|and|, and}? @g_is {,|;|and|, and}? @h_is
  | {@sub}? @ans {,|;}? {@sub}? @ans {,|;|and|, and}? {@sub}? @ans
  | {( @named_fgh )|@named_fgh} {`=`|:} {( @ans , @ans , @ans )|@ans {,|;}? @ans {,|;|and|, and}? @ans}
  | `|` f `|` g `|` h `|` `|` {:}? {-}+ {:}? `|` {:}? {-}+ {:}? `|` {:}? {-}+ {:}? `|` `|` @ans `|` @ans `|` @ans `|`
f_is: {@sub}? f {( x )}? {`=`|:} @ans
g_is: {@sub}? g {( x )}? {`=`|:} @ans
h_is: {@sub}? h {( x )}? {`=`|:} @ans
# Words that would set another number system, notation or operation in a
# story or heading around the fraction.
more_stopwords: zero | @notation_words
# Notes after the blanks on how to enter the constants.
pf_note: {enter|give|write} {numbers only|a number in each {box|blank}} | each of @named_fgh is a {real}? {constant
  |number} | @named_fgh are {real}? {constants|numbers} | check {your {answer|answers|result}}? by {recombining|adding
  the fractions {back}?|combining the fractions|multiplying out}
closing: @remark {.}? | {note :}? @pf_note {.}?
)grammar";

// A polynomial in x, written "f(x)=..." and followed by " is ", evaluated
// at the point written f({\color{blue}x0}) by Horner's scheme; its steps
// asked in the blanks, from the first. The statement may come with the
// method named before it in the words of a request (`hw`: "Use Horner's
// scheme, in which ...", "Horner's method is used, where ...", "Show
// Horner's method when ...") or with the steps asked first ("List the
// intermediate values when ..."), after a sentence of who works it ("Aiden
// checks his answer with Horner's method:"). What the steps are called is
// asked in words a question of steps uses (`sq`); a count of steps ("the
// first two steps") stands before as many blanks, and steps named by
// number ("Step 1:", "b_3 =", "(a)", "(b)", ...) are named in order
// (`step_number`, `b_index`, which the check reads, and the letters in
// their order in the grammar).
constexpr std::string_view kHornerSteps = R"grammar(
horner: {@horner_title {@label}?}? {@h_lead}* @h_core {.|;|{`?`}+|:|{`!`}+|,}? {@h_between}* @steps {@h_between}*
  | {@horner_title {@label}?}? {@h_intro}* {@honorific}? <who:name> {<surname:name>}? {@apposition}? {uses|applies|is
    using|used|applied} @horner_name on f(x)= @poly {,}? which is {to be}? evaluated at @point {.|;}? {@h_between}*
    @steps {@h_between}*
h_lead: @context | @h_intro
# The statement, with the method (or the steps asked) named before it.
h_core: {here {,}?}? @statement | {if|when} @evaluated
  | @h_method {,|:|;}? {@h_join {,}?}? @evaluated {@h_by}?
  | @h_steps_first {,|:}? @h_join {,}? @evaluated {@h_by}?
h_method: {@hw_start {@hw}*}? @horner_name {@hw}*
  | {{in|during|at} {class|{his|her|their|a|an|the|@owner} {@open}+} ,}? @h_who {uses|applies|is using|used|applied
    |will use|wants to use|has to use|must use|is asked to use|was asked to use} @horner_name
h_steps_first: {@sq_start {@sq}*}? {steps|intermediate values|intermediate results|values|results|stages|entries|each step
  |every step|each stage|every stage} {@sq}*
h_join: where | wherein | in which | when | if | given that | for which | with | as | and | so that | such that
h_by: {,}? {by|using|with|via} @horner_name
# A sentence that names the method, in the words of a request to use it
# ("Kindly apply Horner's method:", "Could you walk me through Horner's
# method?", "Horner's method, textbook exercise:").
h_intro: {@hw_start {@hw}*}? @horner_name {@hw}* {:|.|,|{`?`}+|;|{`!`}+} | @h_between
  | bring down the leading coefficient {first}? {.|`!`}
hw: @hw_start | @ask_aux
hw_start: @ask_start | use | using | apply | applying | carry out | carrying out | walk | through | here | with | by | of
  | synthetic | substitution | division | nested | multiplication | ( | ) | `,` | evaluate | evaluating | to
  | textbook | exercise | practice | question | problem | card {<label_letter:variable>}? | complete | table
  | consider | polynomial | polynomials | value | values | used | applied
  | method | scheme | rule | worksheet | homework | review | quiz | test | exam | lesson | unit | section | chapter
  | exercises | questions | problems | drill | assignment | class | sheet | activity | step by step | for me | for us | on | demonstrate | illustrate | employ | employed
  | employing | follow | following | via | evaluation | evaluations | steps | intermediate values | for | do | show
  | go through
  | have | has | had | supposed | asked | told
h_between: @remark {.|`!`}? | @courtesy | @mark
horner_title: horner {'s}? {method|rule|scheme|algorithm}? {evaluation|practice|question|exercise|problem} {.|:}?
# Who works it ("Wei Jie uses Horner's method:", "Aiden checks his answer
# with Horner's method:", "In class, Ms. Diaz evaluated a polynomial with
# Horner's method.").
context: {{for|in|at|during} {his|her|their|a|an|the|@owner} {@open}+ ,}? @h_who {uses|applies|is using|used|applied
  |will use|wants to use|has to use|must use|is asked to use|was asked to use} @horner_name {:|.|,}
  | {in class ,}? {{mr|mrs|ms|dr} {.}?}? <who:name> {evaluated|evaluates|is evaluating} a polynomial {with|using|by}
    @horner_name {:|.}
  | {{for|in|at|during} {his|her|their|a|an|the|@owner} {@open}+ ,}? @h_who {checks|checked|is checking|verifies
    |verified|is verifying|confirms|confirmed|works out|worked out|computes|computed|finds|found|does|did} {his|her
    |their|my|your|our|the} {answer|answers|work|result|results|value|values|calculation|homework} {with|using|by}
    @horner_name {:|.|,}
  | @setter {wants|wanted|asks|asked|tells|told|needs|needed|expects|expected} {us|me|him|her|them|you|the class}
    to {use|apply} @horner_name {:|.|,}
  | @setter {showed|shows|taught|teaches|explained|explains|introduced} {us|me|him|her|them|the class} @horner_name
    {today|in class|this week|last lesson}? {:|.|,}
h_who: {@honorific}? <who:name> {<surname:name>}? {@apposition}? | he | she | they | you | we | i
statement: {@method {:|.|,}?}? @evaluated
  | @method_to {the polynomial}? {,}? {where}? f(x)= @poly is {given|the polynomial} {,}? at @point
  | @h_eval_point {,}? {when|where|if|given that|for which} f(x)= @poly is {given|the polynomial|the given polynomial}
  | @method_to @point {,}? {when|where|if|given that|for which}? f(x)= @poly is {given|the polynomial}
  | evaluate @point {using|with|by} @horner_name {,}? {where|when}? f(x)= @poly is {given|the polynomial}
  | evaluate {the polynomial}? {,}? where f(x)= @poly is the polynomial {,}? and @the_point is @point
  | {use|apply|evaluate {the polynomial}? {using|with|by}} @horner_name {,}? {where}? f(x)= @poly is {given|the
    polynomial} {,}? {and @the_point is @point|to {find|evaluate|compute|calculate} @point|at @point}
  | {@hw_start {@hw}*}? @horner_name {@hw}* to {evaluate|compute|find|calculate} @point {,}? {where|when|if|given that}? f(x)= @poly
    is {given|the polynomial|the given {polynomial|quadratic|cubic|quartic|quintic}}
  | {@hw_start {@hw}*}? @horner_name {@hw}* {where|with} f(x)= @poly is the polynomial {,}? and {we|you|i} {want|need} {to
    {find|evaluate|compute}}? @point
method: {use|using|apply|with|by|in|solve the following using|solve using|evaluate {the polynomial}? {using|with|by}}
  @horner_name | @horner_name
  | {use|using} {synthetic substitution|synthetic division|nested multiplication} ( @horner_name )
method_to: {use|apply} @horner_name to {evaluate|compute|find|calculate}
horner_name: {the}? {horner {'s}?|horners} {method|rule|scheme|algorithm|method of nested multiplication}?
  {( {nested multiplication|synthetic substitution|synthetic division|nested form|synthetic form} )|of synthetic
  division}?
evaluated: {{the}? @poly_word}? f(x)= @poly is {to be|being}? {evaluated|computed|calculated|worked out} {{with|using
  |by} @horner_name}? at {the point|the value}? @point {{by|using|with} @horner_name}?
  | {{the}? @poly_word}? f(x)= @poly is the polynomial {,}? and @the_point is @point
  | {{the}? @poly_word}? f(x)= @poly is given {;|,|.}? {evaluate it|it is evaluated|it is to be evaluated} at @point
  | {{the}? @poly_word}? f(x)= @poly is {given|the polynomial} {;|,|.} @h_eval_point
# The point asked in a request of its own ("Use Horner's method to find
# f(2)", "Evaluate f(2) using Horner's method").
h_eval_point: {@hw_start {@hw}*}? {@horner_name {@hw}*}? {evaluate|compute|find|calculate|determine|work out}
  @point {@h_by}?
poly_word: polynomial | function | quadratic | cubic | quartic | quintic | linear function | linear polynomial
  | quadratic polynomial | cubic polynomial | quartic polynomial | quintic polynomial | quadratic function
  | cubic function | quartic function | quintic function | polynomial function
the_point: the {value wanted|value asked for|value required|value|point|point of evaluation|input|argument}
poly: <polynomial:polynomial>
point: `f({\color{blue}`<point:signed>`})`
steps: {@steps_ask}* {{the}? {steps|intermediate values|intermediate results|values|step values|entries} {( in order
  )}? {:|are} | @ans_lead}? @h_blanks {.}?
  | {@steps_ask}* {@numbered}+
  | {@steps_ask}* @counted {.}?
  | {@steps_ask}* @lettered {.}?
h_blanks: @ans { {,|;|and|, and|&|`->`|→|`=>`|⇒}? @ans }*
steps_ask: {@sq_start {@sq}*}? @step_word {@sq}* {:|.|{`?`}+}? | fill in {the blanks}? : | @remark {.}
step_word: step | steps | intermediate values | intermediate results | intermediate value | intermediate result
  | values | results | value | result | stage | stages | entries | row | working | workings | computation
  | computations | calculation | calculations
sq: @sq_start | @ask_aux
sq_start: fill | in | write | give | list | enter | show | record | state | find | each | every | all | the | intermediate
  | order | of | using | out | down | reproduce | her | his | their | your | compute | what | @horner_name
  | scheme | method | algorithm | below | as expressions | `,` | what r
  | @ask_start | partial | successive | numbers | produced | obtained | at | in turn | in order | ( in order ) | the row
  | table | boxes | box | down | along the way | complete | stage | stages | post | submit | share | send
  | appear | appears | come out | show up | step's | stage's | blanks | blank | with | as you go | after | @step_word
  | by | via | get | gets | got | obtain | obtains | finds | found | reach | reaches | reached | writes | wrote
  | computes | computed | calculates | calculated | records | recorded | lists | listed | should | would | will
  | one by one | one at a time | from the first | from first to last | starting from the leading coefficient
  | as an expression | as a sum | copy | copies | sequence | running | type | key in | input
  | from the leading coefficient {down|onwards|on}? | and | separated by {commas|a comma|spaces|semicolons}
  | {have|has|had|am|are|is|was|were} {to|got to|been asked to|been told to|asked to|told to|supposed to}
  | {of|in} the form a + b {`*`|×|·|`\cdot`} c
  | {starting|beginning} {with|from} the leading coefficient | {(}? one per {box|blank|line|space} {)}?
numbered: step <step_number:integer> {:|`=`|)|.} @ans {,|;}? | {=b_index b_ {0|1|2|3|4|5|6|7|8|9|10|11|12|`{` {0|1|2|3|4|5
  |6|7|8|9|10|11|12} `}`}} {`=`|:} @ans {,|;}?
  | {=b_index b {0|1|2|3|4|5|6|7|8|9|10|11|12}} {`=`|:} @ans {,|;}?
# Blanks labelled by letters or roman numerals, in their order.
lettered: @h_la @ans @sep @h_lb @ans {@sep @h_lc @ans {@sep @h_ld @ans {@sep @h_le @ans {@sep @h_lf @ans}?}?}?}?
h_la: ( a ) | a ) | a . | ( i ) | i )
h_lb: ( b ) | b ) | b . | ( ii ) | ii )
h_lc: ( c ) | c ) | c . | ( iii ) | iii )
h_ld: ( d ) | d ) | d . | ( iv ) | iv )
h_le: ( e ) | e ) | e . | ( v ) | v )
h_lf: ( f ) | f ) | f . | ( vi ) | vi )
counted: {@sq_start {@sq}*}? {only}? {the}? {first}? {all}? {two @step_word {@sq}* {:|.}?
  @ans @sep @ans|three @step_word {@sq}* {:|.}? @ans @sep @ans @sep @ans|four @step_word {@sq}* {:|.}? @ans @sep @ans
  @sep @ans @sep @ans|five @step_word {@sq}* {:|.}? @ans @sep @ans @sep @ans @sep @ans @sep @ans|six @step_word {@sq}*
  {:|.}? @ans @sep @ans @sep @ans @sep @ans @sep @ans @sep @ans}
sep: {,|;|and|, and}?
# Words that would set another number system, notation or operation in a
# story or heading around the polynomial.
more_stopwords: zero | @notation_words
# Notes after the blanks on how to enter the steps.
h_note: use `*` for multiplication | {each|every} {blank|box} {is|holds|takes} one step | enter {a number|an
  expression|a number or an expression} in each {box|blank}
closing: @remark {.}? | {note :}? @steps_ask | {note :}? @h_note {.}? | ty | thx | tia
)grammar";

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

// How many answer blanks a family's problems have.
struct Blanks {
  std::size_t least = 0;
  std::size_t most = static_cast<std::size_t>(-1);
};
constexpr Blanks kAnyBlanks{};
constexpr Blanks kOneBlank{1, 1};
constexpr Blanks kTwoOrMore{2};
constexpr Blanks kThreeOrMore{3};

struct FamilyEntry {
  ProblemFamily family;
  std::string_view name;
  std::string_view grammar;
  std::span<const Phrase> phrases;
  Blanks blanks;
};

constexpr FamilyEntry kFamilies[] = {
    {ProblemFamily::PublicArithmetic, "public_arithmetic", kPublicArithmetic, kArithmeticPhrases, kAnyBlanks},
    {ProblemFamily::RotationRate, "rotation_rate", kRotationRate, kRotationPhrases, kAnyBlanks},
    {ProblemFamily::TrigDoubleAngle, "trig_double_angle", kTrigDoubleAngle, kDoubleAnglePhrases, kAnyBlanks},
    {ProblemFamily::TrigCosSumRoots, "trig_cos_sum_roots", kTrigCosSumRoots, kCosSumPhrases, kAnyBlanks},
    {ProblemFamily::CompoundUpperBound, "compound_upper_bound_inequality", kCompoundUpperBound, kCompoundPhrases,
     kAnyBlanks},
    {ProblemFamily::SymbolicTwoPointSlope, "symbolic_two_point_slope", kSymbolicTwoPointSlope, kSlopePhrases,
     kAnyBlanks},
    {ProblemFamily::PercentHigherBaseValue, "percent_higher_base_value", kPercentHigherBaseValue, kPercentPhrases,
     kAnyBlanks},
    {ProblemFamily::LinearTableEquation, "linear_table_equation", kLinearTableEquation, kTablePhrases, kAnyBlanks},
    {ProblemFamily::LinearSystemSolution, "linear_system_solution", kLinearSystemSolution, kSystemPhrases,
     kAnyBlanks},
    {ProblemFamily::TriangleAngleRelation, "triangle_angle_relation", kTriangleAngleRelation, kTrianglePhrases,
     kThreeOrMore},
    {ProblemFamily::TreeHeldByWire, "tree_held_by_wire", kTreeHeldByWire, kTreePhrases, kTwoOrMore},
    {ProblemFamily::PowerFunction, "power_function", kPowerFunction, kPowerPhrases, kTwoOrMore},
    {ProblemFamily::MixtureOfSolutions, "mixture_of_solutions", kMixtureOfSolutions, kMixturePhrases, kTwoOrMore},
    {ProblemFamily::TriplingSequence, "tripling_sequence", kTriplingSequence, kTriplingPhrases, kOneBlank},
    {ProblemFamily::ClosedFormSum, "closed_form_sum", kClosedFormSum, kClosedFormPhrases, kOneBlank},
    {ProblemFamily::EquivalentExpressionLetters, "equivalent_expression_letters", kEquivalentExpressionLetters,
     kLettersPhrases, kOneBlank},
    {ProblemFamily::PartialFractions, "partial_fractions", kPartialFractions, kPartialPhrases, kThreeOrMore},
    {ProblemFamily::HornerSteps, "horner_steps", kHornerSteps, kHornerPhrases, kTwoOrMore},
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

std::optional<TemplateMatch> read_as_family(ProblemFamily family, const PublicProblem& problem) {
  if (!states_family_phrases(family, problem)) return std::nullopt;
  const ProblemTemplate* compiled = compiled_family(family);
  if (!compiled) return std::nullopt;
  return compiled->match(problem.unmarked(), problem.unmarked_lowered());
}

}  // namespace pellrun::orchestrator
