// One complete revolution in N seconds: the degrees turned per second and the
// seconds to turn 180 degrees, in the order asked.
#include <gtest/gtest.h>

#include "cpp/orchestrator/verification/check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_decided;
using testing::expect_generic;
using testing::expect_withdrawn;

TEST(RotationRateWordings, DecidesInTheWordsOfItsStatementAndQuestion) {
  expect_generic({
      // A label before the statement, and terse questions.
      {"Ceiling fan: one complete revolution every 0.4 seconds. Degrees per second? Seconds to turn 180 degrees?",
       "[900, 0.2]", "pass"},
      {"wind turbine blades do one complete revolution every 0.6 seconds. degrees per second?? and seconds for 180 "
       "degrees??",
       "[600, 0.3]", "pass"},
      {"Planetarium projector makes one complete revolution every 50 seconds. I need the degrees per second and the "
       "number of seconds it takes to rotate 180 degrees.",
       "[7.2, 25]", "pass"},
      {"Planetarium projector makes one complete revolution every 50 seconds. I need the degrees per second and the "
       "number of seconds it takes to rotate 180 degrees.",
       "[25, 7.2]", "fail"},
      {"Solve the following. A fan makes one complete revolution every 30 seconds. How many degrees does "
       "it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "pass"},
      {"A carousel makes one complete revolution every 30 seconds. How many seconds does it take to turn "
       "180 degrees, and how many degrees does it turn per second?",
       "[15, 12]", "pass"},
      {"A gear makes one complete revolution every 30 seconds. How many seconds does it take to turn 180 "
       "degrees, and how many degrees does it turn per second?",
       "[12, 15]", "fail"},
      {"A wheel makes one complete revolution every **5** seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees?",
       "[72, 2.5]", "pass"},
      {"A wheel makes one complete revolution every +5 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees?",
       "[72, 2.5]", "pass"},
      {"A wheel, turning at a steady rate, makes exactly one complete revolution every 30 seconds. Assuming "
       "a constant rate, how many degrees does it turn in a single second, and how long does it take to "
       "turn 180 degrees (in seconds)?",
       "[12, 15]", "pass"},
      {"A water wheel turns through one complete revolution every 40 seconds. Find the number of degrees "
       "it turns each second and the number of seconds it takes to turn 180 degrees.",
       "[9, 20]", "pass"},
      {"A ceiling fan makes one complete revolution every 0.4 seconds. Enter the number of degrees it "
       "turns per second, then the number of seconds it takes to turn 180 degrees: [ANS], [ANS]",
       "[900, 0.2]", "pass"},
      {"A ceiling fan makes one complete revolution every 0.4 seconds. Enter the number of seconds it "
       "takes to turn 180 degrees, then the number of degrees it turns per second: [ANS], [ANS]",
       "[0.2, 900]", "pass"},
      {"A ceiling fan makes one complete revolution every 0.4 seconds. Enter the number of seconds it "
       "takes to turn 180 degrees, then the number of degrees it turns per second: [ANS], [ANS]",
       "[900, 0.2]", "fail"},
      {"A wheel makes one complete revolution every 30 seconds, turning at a constant rate. How many degrees "
       "does it turn per second, and how many seconds does it take to turn 180 degrees? Do not include "
       "units.",
       "[15, 12]", "fail"},
      {"Suppose a carousel makes one complete revolution every 32 seconds. How far, in degrees, does it "
       "turn each second? How long, in seconds, does it take to turn 180 degrees?",
       "[11.25, 16]", "pass"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees?\nDegrees per second: [ANS]\nSeconds to "
       "turn 180 degrees: [ANS]",
       "[12, 15]", "pass"},
      {"A wheel makes one complete revolution every 30 seconds. How many seconds does it take to turn "
       "180 degrees, and how many degrees does it turn per second?\nSeconds to turn 180 degrees: [ANS]\nDegrees "
       "per second: [ANS]",
       "[12, 15]", "fail"},
      {"A wheel makes one complete revolution every 30 seconds. Find (a) the degrees it turns per second "
       "and (b) the seconds it takes to turn 180 degrees.\n(a) [ANS] degrees per second\n(b) [ANS] seconds",
       "[12, 15]", "pass"},
      {"Fill in the blanks: a wheel makes one complete revolution every 30 seconds, so it turns [ANS] "
       "degrees per second and takes [ANS] seconds to turn 180 degrees.",
       "[12, 15]", "pass"},
      {"A wheel makes one complete revolution every 30 seconds, so it takes [ANS] seconds to turn 180 "
       "degrees and turns [ANS] degrees per second.",
       "[12, 15]", "fail"},
      {"A radar dish, while it is scanning, makes one complete revolution every 10 seconds... how many "
       "degrees per second does it turn, and how many seconds to turn 180 degrees?",
       "[36, 5]", "pass"},
      {"A windmill's sails make one complete revolution every 12 seconds. Work out how many degrees they "
       "turn each second, and how long in seconds until they have turned 180 degrees.",
       "[6, 30]", "fail"},
      {"a fan makes one complete revolution every 0.5 seconds. how many degrees per sec does it turn and "
       "how many secs to turn 180 degrees",
       "[720, 0.25]", "pass"},
  });
}

// The anchors in their order (one complete revolution every N seconds; the
// degrees per second; the seconds for 180 degrees; the blanks) among the
// words a question may carry, however what turns and how it is asked are
// said.
TEST(RotationRateWordings, DecidesOnTheAnchorsInAnyOfTheirWordings) {
  // The first two rows differ only in their last sentence: "Show your work on the back" keeps the
  // verdict, while "More on the back" takes it away, since there the rest of the problem may be
  // elsewhere. Other numbers stand near the period and must not be taken for it: "Card 12 of 40"
  // beside 72 seconds, or a 12-inch record beside 1.8 seconds, whose answers are 200 and 0.9. The
  // 27-second row has its two answers close together, 13.333 and 13.5, so a loose comparison could
  // not tell their order. [5, 37] is refused for a wrong value, not a wrong order.
  expect_generic({
      // Where to work, on the back of the page, is no more of the problem.
      {"A record turntable makes one complete revolution every 1.8 seconds.\n  \u2022 Degrees turned per second: "
       "______________\n  \u2022 Seconds needed to turn 180 degrees: ______________\n\nShow your work on the back.",
       "[200, 0.9]", "pass"},
      {"A record turntable makes one complete revolution every 1.8 seconds.\n  \u2022 Degrees turned per second: "
       "______________\n  \u2022 Seconds needed to turn 180 degrees: ______________\n\nMore on the back.",
       "[200, 0.9]", "none"},
      {"Card 12 of 40  |  Deck: Rates & Rotation\n\nFRONT\nA lighthouse lamp sweeps through one complete revolution "
       "every 72 seconds.\n(a) How many degrees does it turn each second?\n(b) How many seconds does it need to turn "
       "180\u00b0?\n\n[ tap to flip ]",
       "[5, 36]", "pass"},
      {"A lighthouse lamp sweeps through one complete revolution every 72 seconds.\n(a) How many degrees does it "
       "turn each second?\n(b) How many seconds does it need to turn 180\u00b0?",
       "[5, 37]", "fail"},
      // What turns, and how: its place, what drives it, what it does.
      {"A washing-machine drum spinning at full speed makes one complete revolution every 0.8 seconds. Find the "
       "degrees it turns per second and the seconds it takes to turn 180 degrees.",
       "[450, 0.4]", "pass"},
      {"ok so a spinning top makes one complete revolution every 0.5 seconds. how many degrees per second and how "
       "many seconds to do 180 degrees",
       "[720, 0.25]", "pass"},
      {"A museum display case turns slowly and makes one complete revolution every 27 seconds. How many degrees "
       "does it turn each second, and how many seconds does it need to turn 180 degrees?",
       "[13.3333333333, 13.5]", "pass"},
      {"A revolving restaurant at the top of a tower makes one complete revolution every 3600 seconds. How many "
       "degrees does the restaurant turn per second, and how many seconds does it take to turn 180 degrees?",
       "[0.1, 1800]", "pass"},
      {"A desk globe spun by a motor makes one complete revolution every 64 seconds. Degrees per second = [ANS]; "
       "seconds to turn 180 degrees = [ANS]",
       "[5.625, 32]", "pass"},
      {"A satellite dish sweeping the sky makes one complete revolution every 100 seconds. How many degrees per "
       "second does it sweep, and how many seconds does it take to sweep 180 degrees?",
       "[50, 3.6]", "fail"},
      {"A merry go round makes one complete revolution every 12 seconds. What angle in degrees does it turn through "
       "per second, and what time in seconds does it need for 180 degrees?",
       "[30, 6]", "pass"},
      {"A rotating restaurant floor makes one complete revolution every 24 seconds. Find the number of degrees it "
       "turns each second and the time, in seconds, needed for it to turn through 180 degrees.",
       "[15, 12]", "pass"},
      {"An old windmill makes one complete revolution every 2 seconds. How many degrees does it turn per second, and "
       "how many seconds does it take to turn 180 degrees?",
       "[180, 1]", "pass"},
      {"A wheel turns at a constant rate of one complete revolution every 30 seconds. How many degrees does it turn "
       "per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "pass"},
      {"A wheel is making one complete revolution in every 10 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees?",
       "[36, 5]", "pass"},
      // The questions in other words, or before the statement.
      {"A potter's wheel turns at a steady rate, making one complete revolution every 1.5 seconds. Determine (a) the "
       "number of degrees it rotates per second and (b) the time, in seconds, needed to rotate 180 degrees.",
       "[240, 0.75]", "pass"},
      {"Every 240 seconds, a revolving stage goes through one complete revolution. What is its angular speed in "
       "degrees per second, and after how many seconds has it turned 180 degrees?",
       "[1.5, 120]", "pass"},
      {"A garden sprinkler makes one complete revolution every 25 seconds. How far does it turn in one second (in "
       "degrees), and how many seconds does it take to cover 180 degrees?",
       "[14.4, 12.5]", "pass"},
      {"A fan blade makes one complete revolution every 0.5 seconds. What is its rate of rotation in degrees per "
       "second? How long, in seconds, does it take to rotate through 180 degrees?",
       "[720, 0.25]", "pass"},
      {"A lighthouse light makes one complete revolution every 10 seconds. Find its angular velocity in degrees per "
       "second and the time it takes to turn 180 degrees.",
       "[36, 5]", "pass"},
      {"A wheel makes one complete revolution every 30 seconds. Express its speed in degrees per second, and find "
       "the number of seconds it takes to turn 180 degrees.",
       "[12, 15]", "pass"},
      {"A wheel makes one complete revolution every 30 seconds. How fast does it turn in degrees per second, and how "
       "many seconds does it take to turn 180 degrees?",
       "[15, 12]", "fail"},
      {"A fan makes one complete revolution every 2 seconds. How long does it take to complete half a revolution "
       "(180 degrees), and how many degrees does it turn per second?",
       "[1, 180]", "pass"},
      {"A small turntable makes one complete revolution every 5 seconds. How many degrees will it have turned after "
       "one second, and how many seconds will it take to turn 180 degrees?",
       "[72, 2.5]", "pass"},
      {"How many degrees does a fan turn per second, and how many seconds does it take to turn 180 degrees, if it "
       "makes one complete revolution every 2 seconds?",
       "[180, 1]", "pass"},
      {"How many degrees per second, and how many seconds to turn 180 degrees, for a wheel that makes one complete "
       "revolution every 60 seconds?",
       "[1, 30]", "fail"},
      // The blanks, and what stands between the sentences.
      {"A wheel makes one complete revolution every 30 seconds. Work out: (i) the number of degrees turned per "
       "second, (ii) the number of seconds to turn 180 degrees.",
       "[12, 15]", "pass"},
      {"A fan makes one complete revolution every 2 seconds.\n(a) ______ degrees per second\n(b) ______ seconds to "
       "turn 180 degrees",
       "[180, 1]", "pass"},
      {"A fan makes one complete revolution every 2 seconds. Degrees per second: [ANS] | Seconds for 180 degrees: "
       "[ANS]",
       "[180, 1]", "pass"},
      {"A fan makes one complete revolution every 2 seconds. Give (a) its rate in degrees per second, (b) the "
       "seconds to turn 180 degrees. Answers: (a) [ANS] (b) [ANS]",
       "[1, 180]", "fail"},
      {"Tutor: A fan makes one complete revolution every 2 seconds.\nTutor: How many degrees does it turn per "
       "second?\nTutor: How many seconds does it take to turn 180 degrees?",
       "[180, 1]", "pass"},
      {"Student: so a ferris wheel makes one complete revolution every 40 seconds\nStudent: how many degrees per "
       "second is that\nStudent: and how many seconds to go 180 degrees",
       "[9, 20]", "pass"},
      {"a fan does 1 complete revolution every 2 seconds. degrees per sec? seconds for 180??", "[180, 1]", "pass"},
      {"A 12-inch record makes one complete revolution every 1.8 seconds. How many degrees does the record turn "
       "per second, and how many seconds does it take to turn 180 degrees? Answer: ___ degrees/second, ___ seconds",
       "[0.9, 200]", "fail"},
  });
}

// Several problems come twice, once with the right pair and once with it swapped, so a pass cannot
// come from merely finding both numbers somewhere in the answer. For 0.2 seconds the rate is 360 /
// 0.2 = 1800 and the half turn 0.2 / 2 = 0.1; [0.1, 1800] must then fail. In the clock row
// "second" is first the name of a hand and later the unit of time, and only the unit bears on the
// sums. The table row calls the thing a "swing carousel" and the question just "the carousel",
// which still counts as the same thing.
TEST(RotationRateWordings, DecidesInLabelsFieldsAndTables) {
  expect_generic({
      // A label, an arrow or a manner before the revolution; questions ending "= ?".
      {"Exhaust fan: one complete revolution every 0.2 seconds.\nDegrees per second = ?\nSeconds needed for 180 "
       "degrees = ?",
       "[1800, 0.1]", "pass"},
      {"Exhaust fan: one complete revolution every 0.2 seconds.\nDegrees per second = ?\nSeconds needed for 180 "
       "degrees = ?",
       "[0.1, 1800]", "fail"},
      {"spinning top -> 1 complete revolution every 0.5 seconds. deg per second? and how many seconds for 180 deg?",
       "[720, 0.25]", "pass"},
      {"A lighthouse beam turns steadily: one complete revolution every 20 seconds. Find how many degrees it "
       "turns per second, and how many seconds it needs for 180 degrees.",
       "[18, 10]", "pass"},
      {"A lighthouse beam turns steadily: one complete revolution every 20 seconds. Find how many degrees it "
       "turns per second, and how many seconds it needs for 180 degrees.",
       "[10, 18]", "fail"},
      // "once", restated as one complete revolution.
      {"A roundabout goes around once (one complete revolution) every 20 seconds. How many degrees per second "
       "does it rotate? How many seconds does it take to rotate 180 degrees?",
       "[18, 10]", "pass"},
      // When it turns so, and how it moves.
      {"During the wash cycle the drum of a dishwasher makes one complete revolution every 2 seconds. How many "
       "degrees does the drum turn per second, and how many seconds does it take to turn 180 degrees?",
       "[180, 1]", "pass"},
      {"A scooter wheel rolling along makes one complete revolution every 0.25 seconds. Find its rotation rate "
       "in degrees per second and the number of seconds it needs to rotate 180 degrees.",
       "[1440, 0.125]", "pass"},
      {"The second hand of a wall clock makes one complete revolution every 60 seconds. Through how many degrees "
       "does it move per second? How many seconds does it take to move 180 degrees?",
       "[6, 30]", "pass"},
      // A heading and its fields, a row of fields, a table.
      {"Rotating cake stand\n- motion: one complete revolution every 12 seconds\n- find: degrees turned per "
       "second\n- find: seconds to turn 180 degrees",
       "[30, 6]", "pass"},
      {"wind vane: one complete revolution every 5 seconds | want: degrees per second, seconds for 180 degrees",
       "[72, 2.5]", "pass"},
      {"| ride | motion |\n|---|---|\n| swing carousel | one complete revolution every 15 seconds |\n\nHow many "
       "degrees does the carousel turn per second, and how many seconds does it take to rotate 180 degrees?",
       "[24, 7.5]", "pass"},
      {"| ride | motion |\n|---|---|\n| swing carousel | one complete revolution every 15 seconds |\n\nHow many "
       "degrees does the carousel turn per second, and how many seconds does it take to rotate 180 degrees?",
       "[7.5, 24]", "fail"},
  });
}

// "none" means that no verdict is wanted, neither pass nor fail. Many rows hold the pair a reader
// would get by skipping the word that matters: 16 seconds gives [22.5, 8], but the question about
// 90 degrees needs 4 seconds for its second answer, and "2 and a 1/2 seconds" read as 2 gives
// [180, 1] where 2.5 gives 144 and 1.25. Other rows hold an answer that does fit, such as [24,
// 7.5] for two revolutions in 30 seconds, and are still left undecided. So a new wording may be
// admitted only if these rows keep their "none".
TEST(RotationRateWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  expect_generic({
      // Turns counted in revs, in a title's field.
      {"Unit: Revs\n\nA wheel makes one complete revolution every 30 seconds. How many degrees does it turn per "
       "second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      // Beside a label, a field, a table row, a clause of time or a hand of a clock.
      {"Ceiling fan: one complete revolution every 16 seconds.\nDegrees per second = ?\nSeconds needed for 90 "
       "degrees = ?",
       "[22.5, 8]", "none"},
      {"Ceiling fan: one complete revolution every 16 seconds.\nDegrees per minute = ?\nSeconds needed for 180 "
       "degrees = ?",
       "[22.5, 8]", "none"},
      {"merry-go-round -> 1 complete revolution every 24 seconds on low, twice as fast on high. deg per second? and "
       "how many seconds for 180 deg?",
       "[15, 12]", "none"},
      {"merry-go-round -> 1 complete revolution every 24 seconds. deg per second on high? and how many seconds for "
       "180 deg?",
       "[15, 12]", "none"},
      {"| ride | motion |\n|---|---|\n| Ferris wheel | one complete revolution every 40 seconds |\n| carousel | one "
       "complete revolution every 20 seconds |\n\nHow many degrees does the wheel turn per second, and how many "
       "seconds does it take to rotate 180 degrees?",
       "[9, 20]", "none"},
      {"| ride | motion |\n|---|---|\n| Ferris wheel | one complete revolution every 40 seconds |\n\nHow many "
       "degrees does the carousel turn per second, and how many seconds does it take to rotate 180 degrees?",
       "[9, 20]", "none"},
      {"| ride | motion |\n|---|---|\n| Ferris wheel | one complete revolution every 40 seconds |\n\nHow many "
       "degrees does the wheel turn per minute, and how many seconds does it take to rotate 180 degrees?",
       "[9, 20]", "none"},
      {"The second hand of a clock makes one complete revolution every 60 seconds. Through how many degrees does the "
       "minute hand move per second? How many seconds does it take to move 180 degrees?",
       "[6, 30]", "none"},
      {"The second hand of a clock makes one complete revolution every 60 seconds. Through how many degrees does the "
       "hour hand move per second? How many seconds does the second hand take to move 180 degrees?",
       "[6, 30]", "none"},
      {"A carousel goes around twice - one complete revolution - every 45 seconds. How many degrees per second does "
       "it rotate? How many seconds does it take to rotate 180 degrees?",
       "[8, 22.5]", "none"},
      {"A carousel goes around once - one complete revolution - every 45 seconds, then speeds up. How many degrees "
       "per second does it rotate? How many seconds does it take to rotate 180 degrees?",
       "[8, 22.5]", "none"},
      {"Shop window display stand\n- motion: one complete revolution every 48 seconds\n- find: degrees turned per "
       "minute\n- find: seconds to turn 180 degrees",
       "[7.5, 24]", "none"},
      {"Shop window display stand\n- motion: one complete revolution every 48 seconds\n- motion: one complete "
       "revolution every 24 seconds\n- find: degrees turned per second\n- find: seconds to turn 180 degrees",
       "[7.5, 24]", "none"},
      {"During the first minute the drum of a washing machine makes one complete revolution every 0.5 seconds. How "
       "many degrees does the drum turn per second, and how many seconds does it take to turn 180 degrees?",
       "[720, 0.25]", "none"},
      {"During the spin cycle the drum of a washing machine makes one complete revolution every 0.5 seconds. How "
       "many degrees does the drum turn per second during the rinse cycle, and how many seconds does it take to turn "
       "180 degrees?",
       "[720, 0.25]", "none"},
      {"During the spin cycle the drum of a washing machine makes one complete revolution every 0.5 seconds. How "
       "many degrees does the lid turn per second, and how many seconds does it take to turn 180 degrees?",
       "[720, 0.25]", "none"},
      {"A bicycle wheel rolling along makes one complete revolution every 0.4 seconds. Find its rotation rate in "
       "radians per second and the number of seconds it needs to rotate 180 degrees.",
       "[900, 0.2]", "none"},
      {"A bicycle wheel rolling along faster and faster makes one complete revolution every 0.4 seconds. Find its "
       "rotation rate in degrees per second and the number of seconds it needs to rotate 180 degrees.",
       "[900, 0.2]", "none"},
      {"An observation wheel turns slowly at night: one complete revolution every 180 seconds. Find how many degrees "
       "it turns per second, and how many seconds it needs for 180 degrees.",
       "[2, 90]", "none"},
      {"An observation wheel turns slowly: one complete revolution every 180 seconds. Find how many degrees it turns "
       "per second, and how many seconds it needs for 360 degrees.",
       "[2, 90]", "none"},
      {"revolving door: one complete revolution every 9 seconds | want: degrees per second, seconds for 180 degrees "
       "| doubled speed",
       "[40, 4.5]", "none"},
      {"revolving door: one complete revolution every 9 seconds | want: degrees per second, minutes for 180 degrees",
       "[40, 4.5]", "none"},
      {"A wheel makes 2 complete revolutions every 30 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does the fan turn per "
       "second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per minute, "
       "and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"The manual says a wheel makes one complete revolution every 30 seconds, but it takes 40 seconds "
       "per turn. How many degrees does it turn per second, and how many seconds does it take to turn "
       "180 degrees?",
       "[12, 15]", "none"},
      {"A wheel does not make one complete revolution every 30 seconds. How many degrees does it turn "
       "per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"If a wheel made one complete revolution every 30 seconds, how many degrees would it turn per second, "
       "and how many seconds would it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30, 60 or 90 seconds depending on the gear; it is "
       "in the slowest gear. How many degrees does it turn per second, and how many seconds does it take "
       "to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 2 and a 1/2 seconds. How many degrees does it turn "
       "per second, and how many seconds does it take to turn 180 degrees?",
       "[180, 1]", "none"},
      {"A fan makes one complete revolution every 30 seconds while the motor slows. How many degrees does "
       "it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"Tutor's notes: a fan makes one complete revolution every 30 seconds. Ask the student for the degrees "
       "turned per minute and the seconds needed to turn 180 degrees.",
       "[12, 15]", "none"},
      {"A water wheel turns through two complete revolutions every 40 seconds. Find the number of degrees "
       "it turns each second and the number of seconds it takes to turn 180 degrees.",
       "[9, 20]", "none"},
      {"A searchlight on a pier makes one complete revolution every 16 seconds. How many degrees does "
       "the beam turn per minute, and how many seconds does the beam take to turn 180 degrees?",
       "[22.5, 8]", "none"},
      {"A ceiling fan makes one complete revolution every 0.4 seconds. Enter the number of degrees it "
       "turns per second, then the number of seconds it takes to turn 180 degrees: [ANS], [ANS], [ANS]",
       "[900, 0.2]", "none"},
      {"Kofi is riding a big wheel at the fair. The wheel makes one complete revolution every 40 seconds. "
       "How many degrees does Kofi's carousel turn per second, and how many seconds pass while it turns "
       "180 degrees?",
       "[9, 20]", "none"},
      {"Mia's grandfather has an old clock whose second hand makes one complete revolution every 60 seconds. "
       "How many degrees does the hour hand turn per second, and how many seconds does it take to turn "
       "180 degrees?",
       "[6, 30]", "none"},
      {"A kid spins a merry-go-round so that it makes one complete revolution every 6 seconds. How far, "
       "in meters, does the merry-go-round turn each second? How long, in seconds, does it take to turn "
       "180 degrees?",
       "[60, 3]", "none"},
      {"A wheel makes one complete revolution every 30 seconds. How many seconds does it take to turn "
       "180 degrees, and how many degrees does it turn per second?\nDegrees per second: [ANS]\nSeconds "
       "to turn 180 degrees: [ANS]",
       "[12, 15]", "none"},
      {"A museum in Paris has a small globe. A large globe makes one complete revolution every 40 seconds. "
       "How many degrees does the small globe turn per second, and how many seconds does it take to turn "
       "180 degrees?",
       "[9, 20]", "none"},
      {"In the hexadecimal system, a wheel makes one complete revolution every 30 seconds. How many degrees "
       "does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A potter's wheel, at twice its slowest speed, makes one complete revolution every 4 seconds. How "
       "many degrees does it turn each second, and how many seconds does it take to turn 180 degrees?",
       "[90, 2]", "none"},
      {"One complete revolution every 18 seconds is the speed of a spinning sign. How many degrees does "
       "the sign turn per minute, and how many seconds does it take to turn 180 degrees?",
       "[20, 9]", "none"},
      {"The turntable of a microwave oven makes one complete revolution every 12 seconds. Calculate the "
       "angle it turns through each second, and the time in seconds it needs to turn 180 degrees.",
       "[30, 6]", "none"},
      // Another thing turning, named in the questions or beside it.
      {"A gear driven by a motor makes one complete revolution every 30 seconds. How many degrees does the motor "
       "turn per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"How many degrees per second does the small gear turn, and how many seconds does it take to turn 180 degrees, "
       "for a big gear that makes one complete revolution every 30 seconds?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does a small wheel turn per "
       "second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel turns steadily. A big wheel makes one complete revolution every 30 seconds. How many degrees does it "
       "turn per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A merry go round makes one complete revolution every 12 seconds. How many degrees does the round turn per "
       "second, and how many seconds does it take to turn 180 degrees?",
       "[30, 6]", "none"},
      {"It makes one complete revolution every 30 seconds. How many degrees does the wheel turn per second, and how "
       "many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel at the top of a tower makes one complete revolution every 30 seconds. How many degrees does the "
       "tower turn per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      // A rate that changes, or is another.
      {"A wheel spinning at half speed makes one complete revolution every 30 seconds. How many degrees does it "
       "turn per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel slowing down makes one complete revolution every 30 seconds. How many degrees does it turn per "
       "second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds at first. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel turns at a constant rate of two complete revolutions every 30 seconds. How many degrees does it turn "
       "per second, and how many seconds does it take to turn 180 degrees?",
       "[24, 7.5]", "none"},
      // Another unit, angle, form or order asked.
      {"A wheel makes one complete revolution every 30 seconds. How fast does it turn in degrees per minute, and how "
       "many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, and after "
       "how many seconds has it turned 180 degrees twice?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution in every 30 seconds. How many degrees does it turn per second, and how "
       "many seconds does it take to turn 180 degrees in reverse?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds. Express its speed in degrees per second as a "
       "fraction, and find the number of seconds it takes to turn 180 degrees.",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, and how "
       "many seconds does it take to turn 180 degrees? Tell me the second one first.",
       "[15, 12]", "none"},
      {"a fan does 1 complete revolution every 2 seconds. degrees per sec? seconds for 180 turns?", "[180, 1]",
       "none"},
      {"A 12-inch record makes one complete revolution every 1.8 seconds. How many degrees does the 10-inch record "
       "turn per second, and how many seconds does it take to turn 180 degrees?",
       "[200, 0.9]", "none"},
  });
}

// A sentence before or after the problem that is none of the frame's shapes
// (a story of who works on it and where, a remark on its objects) leaves it
// to the model verifier.
TEST(RotationRateWordings, WithdrawsOnASentenceAroundItOfNoShapeOfTheFrame) {
  // The sheet fields come in contrast: "Date: ____" leaves the 30-second problem decided, while
  // "Period", "Per." and "Hour" do not, because a period of 45 could be read as the time of a turn
  // and would give 8 and 22.5 in place of 12 and 15. For the stories the pair does not matter.
  // [18, 10] is right for 20 seconds and [10, 18] is its swap, yet both are expected to end in
  // "none", so an unread sentence must stop a fail as well as a pass. The searchlight and its
  // beam, or the motor and its dish, are not assumed to turn as one.
  expect_generic({
      // A sheet's field named by the turn's own quantity may hold or ask
      // for it; a field of any other name is the sheet's.
      {"Name: ________   Period: ____\n\nA wheel makes one complete revolution every 30 seconds. How many degrees "
       "per second does it turn? How many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"Name: ________   Period: 45\n\nA wheel makes one complete revolution every 30 seconds. How many degrees "
       "per second does it turn? How many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"Name: ________   Hour: ____\n\nA wheel makes one complete revolution every 30 seconds. How many degrees "
       "per second does it turn? How many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"Period 45\nA wheel makes one complete revolution every 30 seconds. How many degrees per second does it turn? "
       "How many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"Name ____   Per. 45\nA wheel makes one complete revolution every 30 seconds. How many degrees per second "
       "does it turn? How many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"Name: ________   Date: ____\n\nA wheel makes one complete revolution every 30 seconds. How many degrees "
       "per second does it turn? How many seconds does it take to turn 180 degrees?",
       "[12, 15]", "pass"},
      {"Tutor's notes: a carousel makes one complete revolution every 20 seconds. Ask the student for "
       "the degrees turned per second and the seconds needed to turn 180 degrees.",
       "[10, 18]", "none"},
      {"At the county fair in Ohio, Maria rides a Ferris wheel that makes one complete revolution every "
       "20 seconds. I would really appreciate it if you could tell me how many degrees the wheel turns "
       "per second and how many seconds it takes to turn 180 degrees.",
       "[18, 10]", "none"},
      {"Kofi is riding a big wheel at the fair. The wheel makes one complete revolution every 40 seconds. "
       "How many degrees does Kofi's wheel turn per second, and how many seconds pass while it turns 180 "
       "degrees?",
       "[9, 20]", "none"},
      {"A searchlight on a pier makes one complete revolution every 16 seconds. How many degrees does "
       "the beam turn per second, and how many seconds does the beam take to turn 180 degrees?",
       "[22.5, 8]", "none"},
      {"Given that a satellite dish motor makes one complete revolution every 40 seconds, how many degrees "
       "does the dish turn per second and how many seconds does it take to turn 180 degrees?",
       "[20, 9]", "none"},
      {"A kid on a playground spins a merry-go-round so that it makes one complete revolution every 6 "
       "seconds. How far, in degrees, does the merry-go-round turn each second? How long, in seconds, "
       "does it take to turn 180 degrees?",
       "[60, 3]", "none"},
      {"Could you please help me with a question about my turntable? The platter makes one complete revolution "
       "every 1.5 seconds. I'd like to know how many degrees it turns per second and how many seconds "
       "it takes to turn 180 degrees. Thank you!",
       "[240, 0.75]", "none"},
      {"Mia's grandfather has an old clock whose second hand makes one complete revolution every 60 seconds. "
       "How many degrees does the second hand turn per second, and how many seconds does it take to turn "
       "180 degrees?",
       "[6, 30]", "none"},
      {"A museum in Paris has a rotating globe. The globe makes one complete revolution every 40 seconds. "
       "How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]", "none"},
      {"Every Saturday, Ana visits the fair. The Ferris wheel makes one complete revolution every 50 seconds. "
       "How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[25, 7.2]", "none"},
      {"A potter's wheel, at its slowest speed, makes one complete revolution every 4 seconds. Find the "
       "number of degrees it turns each second and the time it needs to turn 180 degrees.",
       "[90, 2]", "none"},
      {"One complete revolution every 18 seconds is the speed of a spinning sign outside a shop. How many "
       "degrees does the sign turn per second, and how many seconds does the sign take to turn 180 degrees?",
       "[20, 9]", "none"},
      {"Ravi notices that a roundabout in the park makes one complete revolution every 8 seconds. How "
       "many degrees does it turn each second, and how many seconds does it take to turn 180 degrees?",
       "[45, 4]", "none"},
  });
}

// Words of manner decide these rows. "Spins steadily" keeps the 0.5-second problem decided at 720
// and 0.25, while "spins faster" leaves no single rate to work from. "At 33 rpm" is withdrawn
// beside a period of 2 seconds, which would be 60 / 2 = 30 rpm, so the two statements disagree.
// With the revolution said first, 18 seconds gives 360 / 18 = 20 and 18 / 2 = 9. Adding "at night"
// or "twice" to that sentence, or asking about a swing when a carousel was named, takes the
// verdict away, although the pair shown fits the plain reading.
TEST(RotationRateWordings, DecidesOnAnAppositionAndARateSaidAfterwards) {
  expect_generic({
      // The revolution in apposition, or the rate said first; and the words beside them that withdraw.
      {"A potter's wheel spins steadily, one complete revolution every 0.5 seconds. Degrees per second and seconds "
       "for 180 degrees, please.",
       "[720, 0.25]", "pass"},
      {"A potter's wheel spins steadily, one complete revolution every 0.5 seconds. Degrees per second and seconds "
       "for 180 degrees, please.",
       "[0.25, 720]", "fail"},
      {"One complete revolution every 18 seconds: that is how fast a roundabout turns. How many degrees per second, "
       "and how many seconds for 180 degrees?",
       "[20, 9]", "pass"},
      {"One complete revolution every 18 seconds: that is how fast a roundabout turns. How many degrees per second, "
       "and how many seconds for 180 degrees?",
       "[9, 20]", "fail"},
      {"A record player spins steadily, one complete revolution every 2 seconds at 33 rpm. Degrees per second and "
       "seconds for 180 degrees, please.",
       "[180, 1]", "none"},
      {"A record player spins faster, one complete revolution every 2 seconds. Degrees per second and seconds for "
       "180 degrees, please.",
       "[180, 1]", "none"},
      {"A record player, one complete revolution every 2 seconds, and a fan. Degrees per second and seconds for 180 "
       "degrees, please.",
       "[180, 1]", "none"},
      {"One complete revolution every 12 seconds: that is how fast a carousel turns at night. How many degrees per "
       "second, and how many seconds for 180 degrees?",
       "[30, 6]", "none"},
      {"One complete revolution every 12 seconds: that is twice how fast a carousel turns. How many degrees per "
       "second, and how many seconds for 180 degrees?",
       "[30, 6]", "none"},
      {"One complete revolution every 12 seconds: that is how fast a carousel turns. How many degrees per second "
       "does the swing turn, and how many seconds for 180 degrees?",
       "[30, 6]", "none"},
  });
}

// "Then" is harmless only where a question follows it directly. In the gear problem 5 seconds
// gives 360 / 5 = 72 and 5 / 2 = 2.5, and the swapped pair fails. In the wheel problems the same
// word brings in a new event or a new speed. "Then, twice as fast" would turn the 4-second answers
// of 90 and 2 into 180 and 1, so accepting [90, 2] there would mean that the words between "Then"
// and the question had been dropped. Whatever skips the word has to look at what comes next before
// it decides.
TEST(RotationRateWordings, DecidesWithTheQuestionsAfterThen) {
  // "Then" before the questions; and what withdraws beside it.
  expect_generic({
      {"Suppose a gear makes one complete revolution every 5 seconds. Then how many degrees does it turn each "
       "second, and how many seconds does it need to turn 180 degrees?",
       "[72, 2.5]", "pass"},
      {"Suppose a gear makes one complete revolution every 5 seconds. Then how many degrees does it turn each "
       "second, and how many seconds does it need to turn 180 degrees?",
       "[2.5, 72]", "fail"},
      {"Suppose a wheel makes one complete revolution every 4 seconds. Then it speeds up. How many degrees does it "
       "turn each second, and how many seconds does it need to turn 180 degrees?",
       "[90, 2]", "none"},
      {"Suppose a wheel makes one complete revolution every 4 seconds. Then, twice as fast, how many degrees does it "
       "turn each second, and how many seconds does it need to turn 180 degrees?",
       "[90, 2]", "none"},
  });
}

// The dash here joins the revolution to the thing that makes it, so the name is learnt only after
// the period. For the door, 4 seconds gives 360 / 4 = 90 and 4 / 2 = 2. The words after the name
// count as much as the name. "At half speed" leaves it open which speed the questions mean, and
// "for the fan" asks about something other than the wheel just named. Both of those rows carry
// [22.5, 8], which fits a plain 16-second turn, so a pass would show that the extra words had been
// ignored.
TEST(RotationRateWordings, DecidesOnWhatTurnsNamedAfterItsRevolution) {
  // The revolution first, then what turns; and the words beside them that withdraw.
  expect_generic({
      {"One complete revolution every 4 seconds - that's our revolving door. Degrees per second? Seconds to turn 180 "
       "degrees?",
       "[90, 2]", "pass"},
      {"One complete revolution every 4 seconds - that's our revolving door. Degrees per second? Seconds to turn 180 "
       "degrees?",
       "[2, 90]", "fail"},
      {"One complete revolution every 16 seconds - that's our rotating wheel at half speed. Degrees per second? "
       "Seconds to turn 180 degrees?",
       "[22.5, 8]", "none"},
      {"One complete revolution every 16 seconds - that's our wheel. Degrees per second for the fan? Seconds to turn "
       "180 degrees?",
       "[22.5, 8]", "none"},
  });
}

// A closing note may say that both numbers are wanted, but not change what they are. "Enter both
// numbers." keeps the verdict, while "in radians", "doubled" or "in minutes" after it withdraws,
// because each could alter the values asked for. In the exam row "Question 6" and "[4 marks]"
// stand before the period of 40 seconds: taking 6 or 4 instead would give 60 and 3, or 90 and 2,
// not 9 and 20. Chat words such as "lol", "thx" and "tmrw" are tolerated, but "at first" inside
// the supposition is not, since the later rate is then unknown.
TEST(RotationRateWordings, DecidesWithANoteToEnterBothNumbers) {
  // A note to enter both numbers; and what withdraws beside it.
  expect_generic({
      {"A fan makes one complete revolution every 0.5 seconds. How many degrees per second? How many seconds for 180 "
       "degrees? Enter both numbers.",
       "[720, 0.25]", "pass"},
      {"A fan makes one complete revolution every 0.5 seconds. How many degrees per second? How many seconds for 180 "
       "degrees? Enter both numbers.",
       "[0.25, 720]", "fail"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees per second? How many seconds for "
       "180 degrees? Enter both numbers in radians.",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees per second? How many seconds for "
       "180 degrees? Enter both numbers doubled.",
       "[12, 15]", "none"},
      // Both needed for the asker's own work, and what that work may not say.
      {"ok so a lighthouse lamp does one complete revolution every 16 seconds. how many degrees per second does it "
       "turn, and how many seconds for 180 degrees?? need both for my lab writeup",
       "[22.5, 8]", "pass"},
      {"ok so a lighthouse lamp does one complete revolution every 16 seconds. how many degrees per second does it "
       "turn, and how many seconds for 180 degrees?? need both for my lab writeup",
       "[8, 22.5]", "fail"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees per second? How many seconds for "
       "180 degrees? need both for my lab in minutes",
       "[12, 15]", "none"},
      {"heyy physics q lol\na merry-go-round does 1 complete revolution every 24 seconds. how many degrees per second "
       "is that and how long does it take to go 180 degrees?? need both for tmrw",
       "[15, 12]", "pass"},
      {"a merry-go-round does 1 complete revolution every 24 seconds. how many degrees per second is that and how long "
       "does it take to go 180 degrees?? need both for tmrw in minutes",
       "[15, 12]", "none"},
      // A chat's supposition with no comma before the question.
      {"hey quick one lol\nif a ferris wheel does one complete revolution every 40 seconds how many degrees does it turn "
       "per second? and how many seconds to turn 180 degrees\nneed both numbers thx",
       "[9, 20]", "pass"},
      {"if a ferris wheel does one complete revolution every 40 seconds how many degrees does it turn per second? and "
       "how many seconds to turn 180 degrees",
       "[20, 9]", "fail"},
      {"if a ferris wheel does one complete revolution every 40 seconds at first how many degrees does it turn per "
       "second? and how many seconds to turn 180 degrees",
       "[9, 20]", "none"},
      {"Section B - Circular motion\nQuestion 6   [4 marks]\nA carousel makes one complete revolution every 40 seconds at "
       "a constant speed.\n(a) Through how many degrees does it turn each second?\n(b) How many seconds does it take "
       "to turn through 180 degrees?\nWrite both answers in the spaces provided.",
       "[9, 20]", "pass"},
      {"A carousel makes one complete revolution every 40 seconds.\n(a) Through how many degrees does it turn each "
       "second?\n(b) How many seconds does it take to turn through 180 degrees?\nWrite both answers in minutes.",
       "[9, 20]", "none"},
  });
}

// A lone "s" has to be read as seconds both after the slash in "deg/s" and as a word of its own in
// "s for 180°". With 0.1 seconds the answers are 360 / 0.1 = 3600 and 0.05. "ms" must not be cut
// down to "s": for 0.25 seconds the half turn would be 125 milliseconds, not 0.125. After the
// comma "at a steady rate" adds nothing to the sum, but "at a constant speed of 2 rpm" means a
// turn every 30 seconds and conflicts with the 40 seconds stated, so that row is withdrawn.
TEST(RotationRateWordings, DecidesOnSecondsWrittenSAndASteadyRateAfterAComma) {
  // "s" for seconds in the question, a steady rate after a comma; and what withdraws beside them.
  expect_generic({
      {"mixer: one complete revolution every 0.1 seconds. deg/s? and s for 180°?",
       "[3600, 0.05]", "pass"},
      {"mixer: one complete revolution every 0.1 seconds. deg/s? and s for 180°?",
       "[0.05, 3600]", "fail"},
      {"A turbine makes one complete revolution every 2 seconds, at a steady rate. How many degrees does it turn per "
       "second, and how long (seconds) to turn 180 degrees?",
       "[180, 1]", "pass"},
      {"A turbine makes one complete revolution every 2 seconds, at a steady rate. How many degrees does it turn per "
       "second, and how long (seconds) to turn 180 degrees?",
       "[1, 180]", "fail"},
      {"fan: one complete revolution every 0.25 seconds. deg/s? and s for 90°?",
       "[1440, 0.125]", "none"},
      {"fan: one complete revolution every 0.25 seconds. deg/s? and ms for 180°?",
       "[1440, 0.125]", "none"},
      {"A wheel makes one complete revolution every 40 seconds, at a constant speed of 2 rpm. How many degrees does "
       "it turn per second, and how long (seconds) to turn 180 degrees?",
       "[9, 20]", "none"},
      {"A wheel makes one complete revolution every 40 seconds, at a constant speed at first. How many degrees does "
       "it turn per second, and how long (seconds) to turn 180 degrees?",
       "[9, 20]", "none"},
      {"A wheel makes one complete revolution every 40 seconds, at a varying speed. How many degrees does it turn "
       "per second, and how long (seconds) to turn 180 degrees?",
       "[9, 20]", "none"},
  });
}

// Each row here gives the problem, the right answer and a list of answers that must be refused.
// The wrong pairs test the two values apart as well as together: for 24 seconds, [16.0, 12.0] is
// wrong in the rate alone and [15.0, 13.0] in the time alone, so one good value cannot carry the
// other. In the carousel row the period lies between the two questions, and the second question
// must still belong to it: 20 seconds gives 360 / 20 = 18 and 20 / 2 = 10. A row may leave out
// what turns, as the bare 36-second and 90-second statements do.
TEST(RotationRateWordings, DecidesOnAQuestionThatSupposesTheStatementAndOnASetting) {
  // One question, then the statement it supposes ("if it makes one complete revolution every 20
  // seconds"), then the other; the statement without what turns; the setting it turns at; the
  // questions reported.
  expect_decided({
      {"How many degrees per second does a carousel turn if it makes one complete revolution every 20 seconds? And "
       "how many seconds does it take to turn 180 degrees?",
       R"j([18.0, 10.0])j", {R"j([19.0, 11.0])j"}},
      {"A desk fan makes one complete revolution every 0.5 seconds on its highest setting. How many degrees per "
       "second is that, and how many seconds does it need to turn 180 degrees?",
       R"j([720.0, 0.25])j", {R"j([721.0, 1.25])j"}},
      {"One complete revolution every 36 seconds. How many degrees per second, and how many seconds to turn 180 "
       "degrees?",
       R"j([10.0, 18.0])j", {R"j([11.0, 19.0])j"}},
      {"one complete revolution every 90 seconds: degrees per second? seconds for 180 degrees?",
       R"j([4.0, 45.0])j", {R"j([5.0, 46.0])j"}},
      {"A lighthouse lamp makes one complete revolution every 10 seconds on its slowest setting. Find the degrees "
       "per second and the seconds to turn 180 degrees.",
       R"j([36.0, 5.0])j", {R"j([37.0, 6.0])j"}},
      // The setting right after what turns.
      {"A ceiling fan on its slowest setting makes one complete revolution every 24 seconds. How many degrees does "
       "it turn per second, and how many seconds does it take to turn 180 degrees?",
       R"j([15.0, 12.0])j", {R"j([16.0, 12.0])j"}},
      // The questions reported: "We are asked how many ...", "..., and asks how many ...".
      {"The platter makes one complete revolution every 24 seconds. We are asked how many degrees it rotates each "
       "second, and how long, in seconds, it takes to rotate 180 degrees.",
       R"j([15.0, 12.0])j", {R"j([15.0, 13.0])j"}},
      {"The wheel makes one complete revolution every 40 seconds, and asks how many degrees it rotates per second "
       "and how many seconds it takes to rotate 180 degrees.",
       R"j([9.0, 20.0])j", {R"j([9.0, 21.0])j"}},
  });
}

// Rows here have a problem and one answer, with no verdict of their own. Some words that look like
// names or titles could also be instructions. For 7 seconds the exact answers are 51.43 and 3.5,
// and the pair [51, 3] is what rounding down gives, so "Floor:" cannot safely be taken as just a
// label. "Ceiling Practice" and "Circular Measure" are titles with a like second meaning. The pair
// need not fit the problem: [18, 10] also stands beside 60 seconds, where 6 and 30 would fit,
// because the wording alone has to withhold the verdict.
TEST(RotationRateWordings, WithdrawsWhereTheSupposedStatementOrTheSettingChangesTheAnswer) {
  // Beside those words: another angle or unit asked, two revolutions, another setting asked or a second
  // rate, an angle without its unit, a floor that rounds, a reported question asked twice.
  expect_withdrawn({
      {"Floor: one complete revolution every 7 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?",
       R"j([51, 3])j"},
      {"Circular Measure \u2726 Quiz 3\nA lighthouse lamp sweeps through one complete revolution every 72 seconds. "
       "How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       R"j([5, 36])j"},
      {"Ceiling Practice \u2726 Worksheet 3\nA lighthouse lamp sweeps through one complete revolution every 72 seconds. "
       "How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       R"j([5, 36])j"},
      {"How many degrees per second does a carousel turn if it makes one complete revolution every 20 seconds? And "
       "how many seconds does it take to turn 90 degrees?",
       R"j([18, 10])j"},
      {"How many degrees per second does a carousel turn if it makes one complete revolution every 20 minutes? And "
       "how many seconds does it take to turn 180 degrees?",
       R"j([18, 10])j"},
      {"How many degrees per second does a carousel turn if it makes two complete revolutions every 20 seconds? And "
       "how many seconds does it take to turn 180 degrees?",
       R"j([18, 10])j"},
      {"How many degrees per second does a carousel turn if it makes one complete revolution every 20 seconds on its "
       "lowest setting and twice as fast on high? And how many seconds does it take to turn 180 degrees?",
       R"j([18, 10])j"},
      {"A desk fan makes one complete revolution every 0.5 seconds on its highest setting. How many degrees per "
       "second on its lowest setting, and how many seconds does it need to turn 180 degrees?",
       R"j([18, 10])j"},
      {"A ceiling fan on its second setting makes one complete revolution every 24 seconds. How many degrees does "
       "it turn per second, and how many seconds does it take to turn 180 degrees?",
       R"j([15, 12])j"},
      {"A ceiling fan on its slowest setting makes one complete revolution every 24 seconds. How many degrees does "
       "it turn per second on its fastest setting, and how many seconds does it take to turn 180 degrees?",
       R"j([15, 12])j"},
      {"The platter makes one complete revolution every 24 seconds. We are asked how many degrees it rotates each "
       "minute, and how long, in seconds, it takes to rotate 180 degrees.",
       R"j([15, 12])j"},
      {"The platter makes one complete revolution every 24 seconds. We are asked twice how many degrees it rotates "
       "each second, and how long, in seconds, it takes to rotate 180 degrees.",
       R"j([15, 12])j"},
      {"The wheel makes one complete revolution every 40 seconds, and one every 20 seconds on high. How many degrees "
       "does it rotate per second and how many seconds does it take to rotate 180 degrees?",
       R"j([9, 20])j"},
      {"The wheel makes one complete revolution every 40 seconds, and asks how many degrees it rotates per second "
       "and how many seconds it takes to rotate 90 degrees.",
       R"j([9, 20])j"},
      {"Every 60 seconds the carousel completes one complete revolution. Find the angle it turns through each second "
       "in radians and the number of seconds it takes to rotate 180°.",
       R"j([18, 10])j"},
      {"Every 60 seconds the carousel completes one complete revolution. Find the angle it turns through each minute "
       "and the number of seconds it takes to rotate 180°.",
       R"j([18, 10])j"},
      {"One complete revolution every 36 seconds. How many degrees per minute, and how many seconds to turn 180 "
       "degrees?",
       R"j([18, 10])j"},
      {"One complete revolution every 36 seconds, then one every 18 seconds. How many degrees per second, and how "
       "many seconds to turn 180 degrees?",
       R"j([18, 10])j"},
      {"How many degrees per second does a carousel turn if it makes one complete revolution every 20 seconds? And "
       "how many seconds does it take to turn 180 degrees twice?",
       R"j([18, 10])j"},
      {"How many degrees per second does a carousel turn if it makes one complete revolution every 20 seconds? And "
       "how many minutes does it take to turn 180 degrees?",
       R"j([18, 10])j"},
      {"How many degrees per second does a carousel turn if it makes one complete revolution every 20 seconds after "
       "it speeds up? And how many seconds does it take to turn 180 degrees?",
       R"j([18, 10])j"},
      {"A desk fan makes one complete revolution every 0.5 seconds on its highest setting and one every 2 seconds on "
       "its lowest. How many degrees per second is that, and how many seconds does it need to turn 180 degrees?",
       R"j([18, 10])j"},
      {"Every 60 seconds the carousel completes one complete revolution. Find the angle between two horses and the "
       "number of seconds it takes to rotate 180°.",
       R"j([18, 10])j"},
      {"Every 60 seconds the carousel completes one complete revolution. Find the angle it turns through each second "
       "and the number of revolutions it makes in 180 seconds.",
       R"j([18, 10])j"},
  });
}

// Each refused pair has its rate raised by exactly one and its time left right. For 0.8 seconds
// that is 451 against 450, about a fifth of a percent, so a tolerance of one percent would wrongly
// let it through. The numbers in "1) degrees per second 2) seconds to turn" are part labels, not
// quantities. The dash after "Radar dish" stands between spaces and before the word "one", so it
// only sets off the name: 6 seconds gives 360 / 6 = 60 and 6 / 2 = 3. A bare "Time for 180°?" is
// answered in seconds, the unit of the period.
TEST(RotationRateWordings, DecidesOnMoreWordingsOfTheStatementAndItsQuestions) {
  // More wordings, and what turns set off by a dash before its revolution ("Radar dish - one complete
  // revolution every 6 seconds").
  expect_decided({
      {"Every 25 seconds, a lighthouse beam completes one complete revolution. What is its rate in degrees per "
       "second? How many seconds does it take to sweep 180 degrees?",
       R"j([14.4, 12.5])j", {R"j([15.4, 12.5])j"}},
      {"The second hand of a clock makes one complete revolution every 60 seconds. Degrees per second = [ANS]; "
       "seconds for 180° = [ANS].",
       R"j([6.0, 30.0])j", {R"j([7.0, 30.0])j"}},
      {"A ceiling fan turns at a constant rate, making one complete revolution every 0.8 seconds. Find (a) its "
       "angular speed in degrees per second and (b) the time in seconds to turn through 180 degrees.",
       R"j([450.0, 0.4])j", {R"j([451.0, 0.4])j"}},
      {"Suppose a wheel makes one complete revolution every 9 seconds. Work out how many degrees it turns per second "
       "and how long, in seconds, a 180 degree turn takes.",
       R"j([40.0, 4.5])j", {R"j([41.0, 4.5])j"}},
      {"A revolving door makes one complete revolution every 12 seconds. Find: 1) degrees per second 2) seconds to "
       "turn 180 degrees",
       R"j([30.0, 6.0])j", {R"j([31.0, 6.0])j"}},
      {"Radar dish - one complete revolution every 6 seconds. Rate in degrees/second? Time for 180°?",
       R"j([60.0, 3.0])j", {R"j([61.0, 3.0])j"}},
      {"A potter's wheel spins at a steady rate: one complete revolution every 1.2 seconds. How many degrees does it "
       "turn each second? How long does it take to turn 180 degrees?",
       R"j([300.0, 0.6])j", {R"j([301.0, 0.6])j"}},
      {"If a carousel makes one complete revolution every 48 seconds, how many degrees does it rotate per second, "
       "and how many seconds does it need to rotate 180 degrees?",
       R"j([7.5, 24.0])j", {R"j([8.5, 24.0])j"}},
      {"Turbine blades: one complete revolution every 4 seconds. (i) degrees turned per second (ii) seconds needed "
       "to turn 180 degrees",
       R"j([90.0, 2.0])j", {R"j([91.0, 2.0])j"}},
  });
}

// These rows are one step away from the radar dish problem that the test before this one decides.
// All three carry [60, 3], the answers for one revolution in 6 seconds, so a pass would show that
// the change had been missed. Two revolutions in 6 seconds would give 120 and 1.5, and one
// revolution in 6 minutes, or 360 seconds, would give 1 and 180. In the middle row the dash
// touches the digit, as "-1", and a negative count of revolutions is not something to decide on.
// The spacing around a dash must therefore survive any tidying of the text.
TEST(RotationRateWordings, WithdrawsWhereADashIsAMinusOrTheRevolutionChanges) {
  // A dash before a number is a minus; two revolutions; minutes.
  expect_withdrawn({
      {"Radar dish - 2 complete revolutions every 6 seconds. Rate in degrees/second? Time for 180°?",
       R"j([60, 3])j"},
      {"Radar dish -1 complete revolution every 6 seconds. Rate in degrees/second? Time for 180°?",
       R"j([60, 3])j"},
      {"Radar dish - one complete revolution every 6 minutes. Rate in degrees/second? Time for 180°?",
       R"j([60, 3])j"},
  });
}

// The unit after a blank or a question mark confirms which answer belongs there, so it has to
// agree with the order of the questions. In the last row the half turn is asked first and the
// blanks read "[ANS] s and [ANS] degrees", which matches: 72 seconds gives [36, 5], and [5, 36] is
// refused. In the windmill row "(1)" and "(2)" are labels that follow the period directly and must
// not join its number: 18 seconds gives 360 / 18 = 20 and 18 / 2 = 9. The wrong answer in each row
// is the right pair swapped.
TEST(RotationRateWordings, DecidesOnTheUnitAfterAnAskedValue) {
  // A unit after a value asked with "= ?" ("Time for 180 degrees = ? seconds").
  expect_decided({
      {"A wheel makes one complete revolution every 30 seconds. Degrees per second = ? Time for 180 degrees = ? "
       "seconds",
       R"j([12, 15])j", {R"j([15, 12])j"}},
      {"A lamp sweeps through one complete revolution every 72 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees? Answer: [ANS] degrees per second and [ANS] seconds",
       R"j([5, 36])j", {R"j([36, 5])j"}},
      // Its questions numbered in brackets after the statement's end.
      {"Q: A windmill's sails make one complete revolution every 18 seconds. (1) degrees turned per second? (2) "
       "seconds needed to turn 180\u00b0?\nA: ____",
       R"j([20, 9])j", {R"j([9, 20])j"}},
      {"A lamp sweeps through one complete revolution every 72 seconds. How many seconds does it take to turn 180 "
       "degrees, and how many degrees does it turn per second? [ANS] s and [ANS] degrees.",
       R"j([36, 5])j", {R"j([5, 36])j"}},
  });
}

TEST(RotationRateWordings, WithdrawsWhereTheUnitOrTheAngleAfterTheAskedValueChanges) {
  // Minutes after the value, or another angle.
  expect_withdrawn({
      {"A wheel makes one complete revolution every 30 seconds. Degrees per second = ? Time for 180 degrees = ? "
       "minutes",
       R"j([12, 15])j"},
      {"A wheel makes one complete revolution every 30 seconds. Degrees per second = ? Time for 90 degrees = ? "
       "seconds",
       R"j([12, 15])j"},
      // A unit after each blank names the answers the other way round.
      {"A lamp sweeps through one complete revolution every 72 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees? Answer: [ANS] seconds and [ANS] degrees per second",
       R"j([36, 5])j"},
      {"A lamp sweeps through one complete revolution every 72 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees? [ANS] s and [ANS] degrees.",
       R"j([5, 36])j"},
      {"A lamp sweeps through one complete revolution every 72 seconds. How many degrees does it turn per second? "
       "[ANS] seconds. How many seconds does it take to turn 180 degrees? [ANS] degrees",
       R"j([5, 36])j"},
      {"A wheel makes one complete revolution every 30 seconds. Degrees per second = ? seconds Time for 180 degrees "
       "= ? degrees",
       R"j([12, 15])j"},
  });
}

// Each problem appears twice, with the right pair and with the pair swapped, so loose grammar must
// not loosen the check on order. In the machine row the plurals are missing, and "16 second",
// "many degree" and "many second" have to count as the full units: 360 / 16 = 22.5 and 16 / 2 = 8.
// "A complete revolution" stands for one revolution there where the carousel takes 120 seconds,
// giving 3 and 60. The nouns "a rotation of 180 degrees" and "a turn of 180 degrees" ask for the
// same half turn as the verb does.
TEST(RotationRateWordings, DecidesOnOtherVerbsAndFormsOfItsStatementAndHalfTurn) {
  // Another verb for making the revolution, a participle after what turns, the question before it with "for", a rotation of 180 degrees, and the seconds asked in the singular.
  expect_generic({
      {"A fan finishes one complete revolution every 4 seconds. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[90, 2]", "pass"},
      {"A fan finishes one complete revolution every 4 seconds. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[2, 90]", "fail"},
      {"The wheel of a machine do one complete revolution every 16 second. How many degree it turn in one second, and how many second it need for turning 180 degree?",
       "[22.5, 8]", "pass"},
      {"The wheel of a machine do one complete revolution every 16 second. How many degree it turn in one second, and how many second it need for turning 180 degree?",
       "[8, 22.5]", "fail"},
      {"A rotating stage turns through one complete revolution every 72 seconds at a constant rate. Determine its angular velocity in degrees per second and the time, in seconds, required for a rotation of 180 degrees.",
       "[5, 36]", "pass"},
      {"A rotating stage turns through one complete revolution every 72 seconds at a constant rate. Determine its angular velocity in degrees per second and the time, in seconds, required for a rotation of 180 degrees.",
       "[36, 5]", "fail"},
      {"Find the angular speed (degrees per second) and the time to turn 180 degrees for a carousel that makes a complete revolution every 120 seconds.",
       "[3, 60]", "pass"},
      {"Find the angular speed (degrees per second) and the time to turn 180 degrees for a carousel that makes a complete revolution every 120 seconds.",
       "[60, 3]", "fail"},
      {"Find the degrees per second and the seconds to turn 180 degrees for a wheel completing one complete revolution every 9 seconds.",
       "[40, 4.5]", "pass"},
      {"Find the degrees per second and the seconds to turn 180 degrees for a wheel completing one complete revolution every 9 seconds.",
       "[4.5, 40]", "fail"},
      {"A drum makes one complete revolution every 10 seconds. How many degrees does it turn per second, and how long does a turn of 180 degrees take?",
       "[36, 5]", "pass"},
      {"A drum makes one complete revolution every 10 seconds. How many degrees does it turn per second, and how long does a turn of 180 degrees take?",
       "[5, 36]", "fail"},
  });
}

TEST(RotationRateWordings, WithdrawsWhereAWordBesideTheseFormsChangesTheAnswer) {
  // Beside those forms, another unit, count, angle or rate, or a second thing that turns.
  expect_withdrawn({
      {"A fan finishes one complete revolution every 4 minutes. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[90, 2]"},
      {"A fan finishes two complete revolutions every 4 seconds. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[90, 2]"},
      {"A fan finishes its first complete revolution after 4 seconds. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[90, 2]"},
      {"A fan finishes one complete revolution every 4 seconds while slowing down. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[90, 2]"},
      {"A fan finishes half of one complete revolution every 4 seconds, so it finishes one complete revolution every 4 seconds. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[90, 2]"},
      {"The wheel of a machine do one complete revolution every 16 second. How many degree it turn in one second, and how many second it need for turning 90 degree?",
       "[22.5, 8]"},
      {"The wheel of a machine do one complete revolution every 16 second. How many degree it turn in one second, and how many minute it need for turning 180 degree?",
       "[22.5, 8]"},
      {"The wheel of a machine do one complete revolution every 16 second. How many degree it turn in one second, and how many second it need for turning 180 degree two times?",
       "[22.5, 8]"},
      {"The wheel of a machine do one complete revolution every 16 second. How many degree it turn in one second, and how many second hand it need for turning 180 degree?",
       "[22.5, 8]"},
      {"A rotating stage turns through one complete revolution every 72 seconds at a constant rate. Determine its angular velocity in degrees per second and the time, in seconds, required for a rotation of 360 degrees.",
       "[5, 36]"},
      {"A rotating stage turns through one complete revolution every 72 seconds at a constant rate. Determine its angular velocity in degrees per second and the time, in seconds, required for a rotation of 180 degrees and back.",
       "[5, 36]"},
      {"A rotating stage turns through one complete revolution every 72 seconds at a constant rate. Determine its angular velocity in degrees per second and the time, in seconds, required for two rotations of 180 degrees.",
       "[5, 36]"},
      {"A rotating stage turns through one complete revolution every 72 seconds at a constant rate. Determine its angular velocity in degrees per second and the time, in seconds, required for a rotation of 180 radians.",
       "[5, 36]"},
      {"A rotating stage turns through one complete revolution every 72 seconds at a constant rate. Determine its angular velocity in degrees per second and the time, in seconds, required for a rotation of 180 degrees at half speed.",
       "[5, 36]"},
      {"Find the angular speed (degrees per second) and the time to turn 180 degrees for a carousel twice as fast as one that makes a complete revolution every 120 seconds.",
       "[3, 60]"},
      {"Find the angular speed (degrees per second) and the time to turn 180 degrees for the second carousel, if the first that makes a complete revolution every 120 seconds.",
       "[3, 60]"},
      {"Find the angular speed (degrees per minute) and the time to turn 180 degrees for a carousel that makes a complete revolution every 120 seconds.",
       "[3, 60]"},
      {"Find the angular speed (degrees per second) and the time to turn 180 degrees for a carousel that makes a complete revolution every 120 seconds when it is switched off.",
       "[3, 60]"},
      {"Find the angular speed (degrees per second) and the time to turn 180 degrees if a carousel makes half a complete revolution every 120 seconds.",
       "[3, 60]"},
      {"Find the degrees per second and the seconds to turn 180 degrees for a wheel making two complete revolutions every 9 seconds.",
       "[40, 4.5]"},
      {"Find the degrees per second and the seconds to turn 180 degrees for a wheel making one complete revolution every 9 minutes.",
       "[40, 4.5]"},
      {"Find the degrees per second and the seconds to turn 180 degrees for a wheel making one complete revolution every 9 seconds slower than before.",
       "[40, 4.5]"},
  });
}

// In the passive rows what turns comes last, after "by", and the "it" of the next sentence refers
// back to it. For the Ferris wheel 40 seconds gives 360 / 40 = 9 and 40 / 2 = 20. "Also" may open
// the second question or follow its verb, as in "Find also the seconds"; in both places it only
// adds the second question and leaves the rate as the first answer. Each problem is given with the
// right pair and then with the pair swapped, so [72, 2.5] passes for 5 seconds and [2.5, 72]
// fails.
TEST(RotationRateWordings, DecidesOnAPassiveStatementAndASecondQuestionAskedAlso) {
  // The revolution said to be made by what turns, and the second question asked "also" in a sentence of its own.
  expect_generic({
      {"A fan makes one complete revolution every 5 seconds. Find the degrees it turns per second. Find also the seconds it takes to turn 180 degrees.",
       "[72, 2.5]", "pass"},
      {"A fan makes one complete revolution every 5 seconds. Find the degrees it turns per second. Find also the seconds it takes to turn 180 degrees.",
       "[2.5, 72]", "fail"},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second? Also, how many seconds does it take to turn 180 degrees?",
       "[18, 10]", "pass"},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second? Also, how many seconds does it take to turn 180 degrees?",
       "[10, 18]", "fail"},
      {"One complete revolution every 40 seconds is completed by a Ferris wheel. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]", "pass"},
      {"One complete revolution every 40 seconds is completed by a Ferris wheel. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[20, 9]", "fail"},
      {"One complete revolution every 3 seconds is made by the fan. Find the degrees per second and the seconds to turn 180 degrees.",
       "[120, 1.5]", "pass"},
      {"One complete revolution every 3 seconds is made by the fan. Find the degrees per second and the seconds to turn 180 degrees.",
       "[1.5, 120]", "fail"},
  });
}

// What follows "by" has to be a single plain thing for the passive form to be read. In "the gear
// that drives a Ferris wheel twice as fast" the 40 seconds belong to the gear, and the wheel would
// turn in 20 seconds, giving 18 and 10, so "it" has two possible meanings with different answers.
// "Half of" a wheel and a wheel "and its twin" are refused for the same lack of one clear thing.
// After "Find also", a third quantity such as the number of turns would leave a pair of numbers
// one answer short, so that is not decided either.
TEST(RotationRateWordings, WithdrawsWhereAWordBesideThePassiveOrTheSecondQuestionChangesTheAnswer) {
  // Beside those forms, another unit, count, angle, or what turns said to be another.
  expect_withdrawn({
      {"One complete revolution every 40 minutes is completed by a Ferris wheel. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]"},
      {"One complete revolution every 40 seconds is not completed by a Ferris wheel. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]"},
      {"Two complete revolutions every 40 seconds are completed by a Ferris wheel. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]"},
      {"One complete revolution every 40 seconds is completed by the gear that drives a Ferris wheel twice as fast. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]"},
      {"One complete revolution every 40 seconds is completed by half of a Ferris wheel. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]"},
      {"One complete revolution every 40 seconds is completed by a Ferris wheel and its twin, together. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]"},
      {"A fan makes one complete revolution every 5 seconds. Find the degrees it turns per second. Find also the seconds it takes to turn 90 degrees.",
       "[9, 20]"},
      {"A fan makes one complete revolution every 5 seconds. Find the degrees it turns per second. Find also the minutes it takes to turn 180 degrees.",
       "[9, 20]"},
      {"A fan makes one complete revolution every 5 seconds. Find the degrees it turns per minute. Find also the seconds it takes to turn 180 degrees.",
       "[9, 20]"},
      {"A fan makes one complete revolution every 5 seconds. Find the degrees it turns per second. Find also the seconds it takes to turn 180 degrees twice.",
       "[9, 20]"},
      {"A fan makes one complete revolution every 5 seconds. Find the degrees it turns per second. Find also the number of turns and the seconds it takes to turn 180 degrees.",
       "[9, 20]"},
  });
}

// One subject governs two verbs joined by "and", and the period belongs to the second of them. The
// first verb only says that the thing turns, with or without a steady manner: "The drum spins and
// completes" has none and is still decided, at 180 and 1 for 2 seconds. "How long time" and "how
// much time" name no unit, and the answer is taken in seconds like the period, so 12 seconds gives
// a rate of 30 and a half turn of 6. Missing verb endings, as in "A fan turn", do not matter.
TEST(RotationRateWordings, DecidesOnASteadySpeedSaidWithWithAndTheTimeAskedHowLong) {
  // "turn with constant speed and make ...", "how long time it need for 180 degrees".
  expect_generic({
      {"A fan turn with constant speed and make one complete revolution every 5 seconds. How many degrees it turn per second, and how long time it need for 180 degrees?",
       "[72, 2.5]", "pass"},
      {"A fan turn with constant speed and make one complete revolution every 5 seconds. How many degrees it turn per second, and how long time it need for 180 degrees?",
       "[2.5, 72]", "fail"},
      {"A wheel rotates with a steady speed and does one complete revolution every 12 seconds. How many degrees per second? How much time does it need to turn 180 degrees?",
       "[30, 6]", "pass"},
      {"A wheel rotates with a steady speed and does one complete revolution every 12 seconds. How many degrees per second? How much time does it need to turn 180 degrees?",
       "[6, 30]", "fail"},
      {"The drum spins and completes one complete revolution every 2 seconds. Find the degrees per second and how long time to turn 180 degrees.",
       "[180, 1]", "pass"},
      {"The drum spins and completes one complete revolution every 2 seconds. Find the degrees per second and how long time to turn 180 degrees.",
       "[1, 180]", "fail"},
  });
}

// All these rows are made from one decided sentence by a single change, and all keep its pair [72,
// 2.5], so any verdict shows that the change was overlooked. Two revolutions in 5 seconds would
// give 144 and 1.25; a period of 5 minutes, or 300 seconds, would give 1.2 and 150; a half turn at
// half speed would take 5 seconds, not 2.5. "Constant speed of 3 rpm" means a turn every 20
// seconds, which contradicts the 5 seconds stated, so the manner may be skipped only when no
// figure follows it.
TEST(RotationRateWordings, WithdrawsWhereTheSpeedChangesOrAnotherTurnOrUnitIsAsked) {
  // A speed that changes or is given, two revolutions, another unit or angle.
  expect_withdrawn({
      {"A fan turn with constant speed and make two complete revolutions every 5 seconds. How many degrees it turn per second, and how long time it need for 180 degrees?",
       "[72, 2.5]"},
      {"A fan turn with increasing speed and make one complete revolution every 5 seconds. How many degrees it turn per second, and how long time it need for 180 degrees?",
       "[72, 2.5]"},
      {"A fan turn with constant speed and make one complete revolution every 5 minutes. How many degrees it turn per second, and how long time it need for 180 degrees?",
       "[72, 2.5]"},
      {"A fan turn with constant speed and make one complete revolution every 5 seconds. How many degrees it turn per second, and how long time it need for 90 degrees?",
       "[72, 2.5]"},
      {"A fan turn with constant speed and make one complete revolution every 5 seconds. How many degrees it turn per second, and how long time it need for 180 degrees at half speed?",
       "[72, 2.5]"},
      {"A fan turn with constant speed of 3 rpm and make one complete revolution every 5 seconds. How many degrees it turn per second, and how long time it need for 180 degrees?",
       "[72, 2.5]"},
      {"A fan turn with constant speed and make one complete revolution every 5 seconds. How many degrees it turn per second, and how long time in minutes it need for 180 degrees?",
       "[72, 2.5]"},
  });
}

// Forms that other tests accept are joined here to one more clause, so the end of a sentence
// counts as much as its start. "And also per minute" and "and also 90 degrees" each ask for a
// third number that a pair cannot hold, although "Also, how many seconds" is accepted elsewhere as
// the second question. The pairs are right for the plain reading, for example 30 and 6 for 12
// seconds or 60 and 3 for 6 seconds. A period said of "each blade", followed by a question about
// the fan, is likewise left undecided.
TEST(RotationRateWordings, WithdrawsWhereAnAdmittedFormIsJoinedToAnotherChange) {
  // A form read elsewhere in this file, joined to a word or clause that changes what is asked.
  expect_withdrawn({
      {"A fan makes one complete revolution every 5 seconds. How many degrees does it turn per second, and also per minute? How many seconds does it take to turn 180 degrees?",
       "[72, 2.5]"},
      {"A fan makes one complete revolution every 5 seconds. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees, and also 90 degrees?",
       "[72, 2.5]"},
      {"How many degrees per second and how many seconds to turn 180 degrees if it makes one complete revolution every 12 seconds and then slows down?",
       "[30, 6]"},
      {"How many degrees per second and how many seconds to turn 180 degrees for a fan that makes one complete revolution every 2 seconds, and for a wheel that makes one every 4 seconds?",
       "[180, 1]"},
      {"Find the degrees per second and the seconds to turn 180 degrees for a wheel making one complete revolution every 9 seconds faster.",
       "[40, 4.5]"},
      {"How many degrees per second and how many seconds to turn 180 degrees when it makes one complete revolution every 12 seconds at first?",
       "[30, 6]"},
      {"How many degrees per second and how many seconds to turn 180 degrees if it did not make one complete revolution every 12 seconds?",
       "[30, 6]"},
      {"A fan finishes one complete revolution every 5 seconds except the first. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[72, 2.5]"},
      {"A fan is finishing one complete revolution every 5 seconds twice. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[72, 2.5]"},
      {"One complete revolution every 6 seconds is made by each blade of a fan. How many degrees does the fan turn per second, and how many seconds does it take to turn 180 degrees?",
       "[60, 3]"},
  });
}

// A steady speed said after the period, the questions as fields.
TEST(RotationRateWordings, DecidesWhereASteadySpeedFollowsItsPeriod) {
  // The second wrong pair in each row has the right rate but gives the whole period where the half
  // turn is asked: for 60 seconds the answers are 360 / 60 = 6 and 60 / 2 = 30, and [6,60] must
  // fail. This catches a check that stops once the first value fits. The abbreviations "sec" and
  // "deg" count as the full units, even in the mixed form "deg/second", and the unit in brackets
  // after the last field confirms seconds. The count may be the digit "1" or the word "one".
  expect_decided({
      {"Beacon lamp: 1 complete revolution every 60 sec, steady speed.\nRate in deg/second = ?\nTime to turn 180 deg "
       "(seconds) = ?",
       R"([6,30])", {R"([30,6])", R"([6,60])"}},
      {"Carousel: one complete revolution every 40 seconds, constant speed.\nRate in deg/second = ?\nTime to turn 180 "
       "deg (seconds) = ?",
       R"([9,20])", {R"([20,9])", R"([9,40])"}},
  });
}

// A speed that changes, another unit, another turn or another count of revolutions beside those words.
TEST(RotationRateWordings, WithdrawsWhereTheSpeedOrTheFieldsSayMore) {
  // The last five rows hold pairs worked out for the changed text, and they are withdrawn all the
  // same: 6 degrees per second is 360 per minute or about 0.1047 radians per second, 90 degrees
  // take 15 seconds, the half turn is 0.5 minutes, and two revolutions in 60 seconds give 12 and
  // 15. The aim is to give no verdict outside the known form, even where the sum could be done.
  // "Steady speed of 2 rpm" would mean 30 seconds a turn against the 60 stated, so a figure after
  // the manner stops the decision.
  expect_withdrawn({
      {"Beacon lamp: 1 complete revolution every 60 sec, decreasing speed.\nRate in deg/second = ?\nTime to turn 180 "
       "deg (seconds) = ?", R"([6,30])"},
      {"Beacon lamp: 1 complete revolution every 60 sec, steady speed for the first minute.\nRate in deg/second = "
       "?\nTime to turn 180 deg (seconds) = ?", R"([6,30])"},
      {"Beacon lamp: 1 complete revolution every 60 sec, steady speed, then twice as fast.\nRate in deg/second = "
       "?\nTime to turn 180 deg (seconds) = ?", R"([6,30])"},
      {"Beacon lamp: 1 complete revolution every 60 sec, steady speed of 2 rpm.\nRate in deg/second = ?\nTime to turn "
       "180 deg (seconds) = ?", R"([6,30])"},
      {"Beacon lamp: 1 complete revolution every 60 sec, steady speed.\nRate in deg/minute = ?\nTime to turn 180 deg "
       "(seconds) = ?", R"([360,30])"},
      {"Beacon lamp: 1 complete revolution every 60 sec, steady speed.\nRate in rad/second = ?\nTime to turn 180 deg "
       "(seconds) = ?", R"([0.1047,30])"},
      {"Beacon lamp: 1 complete revolution every 60 sec, steady speed.\nRate in deg/second = ?\nTime to turn 90 deg "
       "(seconds) = ?", R"([6,15])"},
      {"Beacon lamp: 1 complete revolution every 60 sec, steady speed.\nRate in deg/second = ?\nTime to turn 180 deg "
       "(minutes) = ?", R"([6,0.5])"},
      {"Beacon lamp: 2 complete revolutions every 60 sec, steady speed.\nRate in deg/second = ?\nTime to turn 180 deg "
       "(seconds) = ?", R"([12,15])"},
  });
}

// What turns said to turn, "doing" one complete revolution.
TEST(RotationRateWordings, DecidesWhereItTurnsDoingOneCompleteRevolution) {
  // The verb of the statement comes back in both questions, so "spin 180 degrees" has to be read
  // as the same half turn that other rows call turning or rotating. Six seconds gives 360 / 6 = 60
  // and 6 / 2 = 3. The two wrong pairs guard different mistakes: [3,60] has the right values in
  // the wrong order, and [60,6] gives the time of the whole revolution for the half. The clause
  // with "doing" has no subject of its own and takes the fan from the words before the comma.
  expect_decided({
      {"A fan spins, doing one complete revolution every 6 seconds. How many degrees does it spin per second, and how "
       "many seconds does it take to spin 180 degrees?",
       R"([60,3])", {R"([3,60])", R"([60,6])"}},
  });
}

// Other revolutions, another unit or a speed that changes beside those words.
TEST(RotationRateWordings, WithdrawsWhereItTurnsDoingOtherRevolutions) {
  // Two of these pairs are right for what their text says. Two revolutions in 6 seconds give 720 /
  // 6 = 120 degrees per second and a half turn of 1.5 seconds, and one revolution in 6 minutes, or
  // 360 seconds, gives 1 and 180. They are still withdrawn, because the count and the unit fall
  // outside the form that is decided. The last row keeps the plain pair [60,3], but "faster and
  // faster" and "at first" say that the rate does not last, so the 6 seconds cannot answer either
  // question.
  expect_withdrawn({
      {"A fan spins, doing two complete revolutions every 6 seconds. How many degrees does it spin per second, and how "
       "many seconds does it take to spin 180 degrees?", R"([120,1.5])"},
      {"A fan spins, doing one complete revolution every 6 minutes. How many degrees does it spin per second, and how "
       "many seconds does it take to spin 180 degrees?", R"([1,180])"},
      {"A fan spins faster and faster, doing one complete revolution every 6 seconds at first. How many degrees does "
       "it spin per second, and how many seconds does it take to spin 180 degrees?", R"([60,3])"},
  });
}

// ", running steadily," set apart after what turns.
TEST(RotationRateWordings, DecidesWhereItIsSaidToRunSteadily) {
  // The clause between commas parts the fan from its verb, so the reader has to step over it and
  // still join "makes" to the fan. It may do so because "steadily" agrees with a single constant
  // rate. For 0.5 seconds the answers are 360 / 0.5 = 720 and 0.5 / 2 = 0.25. [0.25,720] is
  // refused for its order, and [720,0.5] because it repeats the period where half of it is asked.
  // With a period below one second, the half turn is a small fraction and the rate a large number.
  expect_decided({
      {"A fan, running steadily, makes one complete revolution every 0.5 seconds. Find the degrees it turns per second "
       "and the seconds it takes to turn 180 degrees.",
       R"([720,0.25])", {R"([0.25,720])", R"([720,0.5])"}},
  });
}

// A speed that changes, another unit or a time limit beside those words.
TEST(RotationRateWordings, WithdrawsWhereItRunsOtherwise) {
  // The clause between the commas may be skipped only when it is the plain steady one. "At 2 rpm"
  // means 30 seconds a turn and cannot agree with 0.5 seconds, which is 120 rpm. "Steadily for a
  // minute" sets a limit after which nothing is known. The first three rows keep [720,0.25], the
  // pair for the plain sentence. In the last row the clause is unchanged but the unit is not: 0.5
  // minutes are 30 seconds, so [12,15] is the right pair, and the row is still to be withdrawn.
  expect_withdrawn({
      {"A fan, running faster and faster, makes one complete revolution every 0.5 seconds. Find the degrees it turns "
       "per second and the seconds it takes to turn 180 degrees.", R"([720,0.25])"},
      {"A fan, running at 2 rpm, makes one complete revolution every 0.5 seconds. Find the degrees it turns per second "
       "and the seconds it takes to turn 180 degrees.", R"([720,0.25])"},
      {"A fan, running steadily for a minute, makes one complete revolution every 0.5 seconds. Find the degrees it "
       "turns per second and the seconds it takes to turn 180 degrees.", R"([720,0.25])"},
      {"A fan, running steadily, makes one complete revolution every 0.5 minutes. Find the degrees it turns per second "
       "and the seconds it takes to turn 180 degrees.", R"([12,15])"},
  });
}

// A revolution said to happen in its period, and seconds written "second(s)".
TEST(RotationRateWordings, DecidesWhereTheRevolutionHappensAndOnSecondsWithTheirPluralOpen) {
  // In the first row the supposition stands between the two questions and the revolution itself is
  // the subject, so the fan is known only from the question before it. Four seconds gives 360 / 4
  // = 90 and 4 / 2 = 2. In the second row the brackets of "second(s)" belong to the unit, while
  // "(a)" and "(b)" in the same text label the parts, so brackets cannot all be handled alike.
  // Each row refuses the swapped pair and also the pair that gives the full period as the time of
  // the half turn.
  expect_decided({
      {"How many degrees per second does a fan turn if one complete revolution occurs every 4 seconds, and how many "
       "seconds does it need to turn 180 degrees?",
       R"([90,2])", {R"([2,90])", R"([90,4])"}},
      {"A lamp makes one complete revolution every 8 second(s). Find (a) its rate in degrees per second and (b) the "
       "time in seconds it takes to turn 180 degrees.",
       R"([45,4])", {R"([4,45])", R"([45,8])"}},
  });
}

// Another count of revolutions, another unit, a happening that is not steady.
TEST(RotationRateWordings, WithdrawsWhereWhatHappensOrTheUnitChanges) {
  // "Twice every 4 seconds" makes the time for one turn 2 seconds, so [180,1] is the right pair,
  // and the minute rows also carry pairs that fit: 4 minutes are 240 seconds and give 1.5 and 120,
  // while 8 minutes are 480 seconds and give 0.75 and 240. None of the three is to be decided.
  // "First occurs after 4 seconds" tells when a revolution happened, not how often it does, so the
  // 4 is not a period. "minute(s)" must not be accepted just because the open plural is accepted
  // for seconds.
  expect_withdrawn({
      {"How many degrees per second does a fan turn if one complete revolution occurs twice every 4 seconds, and how "
       "many seconds does it need to turn 180 degrees?", R"([180,1])"},
      {"How many degrees per second does a fan turn if one complete revolution occurs every 4 minutes, and how many "
       "seconds does it need to turn 180 degrees?", R"([1.5,120])"},
      {"How many degrees per second does a fan turn if one complete revolution first occurs after 4 seconds, and how "
       "many seconds does it need to turn 180 degrees?", R"([90,2])"},
      {"A lamp makes one complete revolution every 8 second(s) at first. Find (a) its rate in degrees per second and "
       "(b) the time in seconds it takes to turn 180 degrees.", R"([45,4])"},
      {"A lamp makes one complete revolution every 8 minute(s). Find (a) its rate in degrees per second and (b) the "
       "time in seconds it takes to turn 180 degrees.", R"([0.75,240])"},
  });
}

// The blanks labelled "Rate" and "Time", in a pair of labels, under a
// table's head, or in brackets, in the order asked.
TEST(RotationRateWordings, DecidesOnBlanksLabelledRateAndTimeInTheOrderAsked) {
  // Labels on the blanks are accepted here because they run in the same order as the questions.
  // For 20 seconds that is the rate 18 and then the time 10. In the drum row the half turn is
  // asked first and the tuple reads (time, rate), so 4 seconds gives [2,90], and [90,2] is refused
  // even though the rate leads in the other rows. In the table each column head stands over its
  // own blank. [18,20] is refused because its second value is the whole period and not half of it.
  expect_decided({
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\nRate: [ANS]\nTime: [ANS]",
       R"([18,10])", {R"([10,18])", R"([18,20])"}},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees? ([ANS], [ANS])", R"([18,10])", {R"([10,18])"}},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\n| degrees per second | seconds for 180 degrees |\n|---|---|\n"
       "| [ANS] | [ANS] |",
       R"([18,10])", {R"([10,18])"}},
      {"A drum makes one complete revolution every 4 seconds. How many seconds does it take to turn 180 degrees, and "
       "how many degrees does it turn per second? (time, rate) = ([ANS], [ANS])",
       R"([2,90])", {R"([90,2])"}},
      // Each blank with its own unit after it.
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\n   Rate: [ANS] degrees per second    Time: [ANS] seconds",
       R"([18,10])", {R"([10,18])"}},
  });
}

// Labels in another order than asked, or in another unit.
TEST(RotationRateWordings, WithdrawsWhereTheLabelsTurnTheOrderOrTheUnit) {
  // The first three rows put the time before the rate after asking for the rate first, and carry
  // [10,18], the pair that would suit the labels. Questions and labels then point to different
  // orders, and no verdict is wanted. The rows with another unit carry values worked out for it:
  // 10 seconds are 0.1667 minutes, 20 seconds a turn is 0.05 revolutions per second or 3 rpm, and
  // 18 degrees per second is 1080 per minute. The row with the two units exchanged carries
  // [18,10], which fits the labels "Rate" and "Time" but not the units.
  expect_withdrawn({
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\nTime: [ANS]\nRate: [ANS]", R"([10,18])"},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees? (time, rate) = ([ANS], [ANS])", R"([10,18])"},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\n| seconds for 180 degrees | degrees per second |\n|---|---|\n"
       "| [ANS] | [ANS] |",
       R"([10,18])"},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\nRate: [ANS]\nTime (minutes): [ANS]", R"([18,0.1667])"},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\nRate (in revolutions per second): [ANS]\nTime: [ANS]",
       R"([0.05,10])"},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\nRate: [ANS] rpm\nTime: [ANS]", R"([3,10])"},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\nRate: [ANS] seconds\nTime: [ANS] degrees per second",
       R"([18,10])"},
      {"A wheel makes one complete revolution every 20 seconds. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?\nRate: [ANS] degrees per minute\nTime: [ANS] seconds",
       R"([1080,10])"},
  });
}

// The questions first, joined to what turns by "of".
TEST(RotationRateWordings, DecidesOnTheQuestionsJoinedToWhatTurnsByOf) {
  // Both questions stand before the thing and its period, and one "of" serves both, so neither can
  // be worked out until the end of the sentence is reached. The first "of" follows "180 degrees"
  // directly, yet it belongs to the wheel's rate as well as to its half turn. Sixteen seconds
  // gives 360 / 16 = 22.5 and 16 / 2 = 8. The refused pairs are the right values in the wrong
  // order and the right rate beside the full 16 seconds, which would be the time for 360 degrees.
  expect_decided({
      {"What are the degrees per second and the seconds for 180 degrees of a wheel that makes one complete "
       "revolution every 16 seconds?",
       R"([22.5,8])", {R"([8,22.5])", R"([22.5,16])"}},
  });
}

// A part of what turns, or another unit, after "of".
TEST(RotationRateWordings, WithdrawsWhereWhatTurnsAfterOfIsAPartOrTheUnitChanges) {
  // "Of half of a wheel" puts a second "of" before the wheel, so a search for the nearest name
  // after "of" would wrongly accept it. "On average" comes at the very end: an average period
  // fixes neither the rate at a given second nor the time of a given half turn, so [22.5,8] cannot
  // be confirmed. The row in minutes has the pair that suits it, since 16 minutes are 960 seconds
  // and give 360 / 960 = 0.375 and 480, but a period in minutes is not decided in this form.
  expect_withdrawn({
      {"What are the degrees per second and the seconds for 180 degrees of a wheel that makes one complete "
       "revolution every 16 minutes?", R"([0.375,480])"},
      {"What are the degrees per second and the seconds for 180 degrees of half of a wheel that makes one complete "
       "revolution every 16 seconds?", R"([22.5,8])"},
      {"What are the degrees per second and the seconds for 180 degrees of a wheel that makes one complete "
       "revolution every 16 seconds on average?", R"([22.5,8])"},
  });
}

// What turns presented first ("There is a fan that ..."), its period set
// apart ("A fan, every 3 seconds, makes ..."), "so that it makes", and
// turning "continuously".
TEST(RotationRateWordings, DecidesOnWhatTurnsPresentedThePeriodSetApartAndSoThatItMakes) {
  // These sentences put words between the thing that turns and its revolution, or wrap one in the
  // other. In the mill wheel row the period comes before the verb, set off by commas, and still
  // belongs to "makes one complete revolution", so 20 seconds gives 18 and 10. "So that it makes"
  // needs "it" to point back to the turbine, where 4 seconds gives 90 and 2. "Continuously" says
  // that the turning does not stop and changes neither sum. [180,2] is refused because 2 seconds
  // is the whole turn of the fan.
  expect_decided({
      {"There is a fan that makes one complete revolution every 2 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees?",
       R"([180,1])", {R"([1,180])", R"([180,2])"}},
      {"A mill wheel, every 20 seconds, makes one complete revolution. How many degrees does it turn per second, and "
       "how many seconds does it take to turn 180 degrees?",
       R"([18,10])", {R"([10,18])"}},
      {"A turbine spins so that it makes one complete revolution every 4 seconds. How many degrees does it turn per "
       "second, and how many seconds does it take to turn 180 degrees?",
       R"([90,2])", {R"([2,90])"}},
      {"A beacon turns continuously, making one complete revolution every 10 seconds. How many degrees does it turn "
       "per second, and how many seconds does it take to turn 180 degrees?",
       R"([36,5])", {R"([5,36])"}},
  });
}

// A second thing turning, another count or unit, a period that is not
// exact, or a speed that changes.
TEST(RotationRateWordings, WithdrawsWherePresentedSetApartOrSoThatItSaysMore) {
  // Small words inside the accepted frames carry the change. "Or so" and "almost" make the period
  // or the revolution inexact, and "continuously faster" turns a harmless adverb into a changing
  // speed, though each pair there fits the plain sentence. With a fan and a wheel both presented,
  // "it" could mean either, and the wheel at 4 seconds would give 90 and 2, not 180 and 1. Two
  // revolutions in 10 seconds are one in 5, so [72,2.5] is right, as is [0.3,600] for 20 minutes,
  // or 1200 seconds, yet both stay undecided.
  expect_withdrawn({
      {"There is a fan that makes one complete revolution every 2 seconds and a wheel that makes one every 4 "
       "seconds. How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       R"([180,1])"},
      {"Imagine a wheel that makes two complete revolutions every 10 seconds. How many degrees does it turn per "
       "second, and how many seconds does it take to turn 180 degrees?",
       R"([72,2.5])"},
      {"A mill wheel, every 20 minutes, makes one complete revolution. How many degrees does it turn per second, and "
       "how many seconds does it take to turn 180 degrees?",
       R"([0.3,600])"},
      {"A mill wheel, every 20 seconds or so, makes one complete revolution. How many degrees does it turn per "
       "second, and how many seconds does it take to turn 180 degrees?",
       R"([18,10])"},
      {"A turbine spins so that it almost makes one complete revolution every 4 seconds. How many degrees does it "
       "turn per second, and how many seconds does it take to turn 180 degrees?",
       R"([90,2])"},
      {"A beacon turns continuously faster, making one complete revolution every 10 seconds. How many degrees does "
       "it turn per second, and how many seconds does it take to turn 180 degrees?",
       R"([36,5])"},
  });
}

// The two questions numbered on lines of their own, under a title that
// names the topic; a third question, numbers that start elsewhere or a
// question that says more still withdraw.
TEST(RotationRateWordings, DecidesOnItsQuestionsNumberedOnLinesOfTheirOwn) {
  // Layout must fall away before the words are read: the quote mark and bold marks of the first
  // row, and the tags of the last, where "72" stands inside a span and the degree sign is written
  // "&deg;". The "3" in the data-id attribute is no quantity and must not compete with the 72,
  // which gives 5 and 36. The line numbers 1 and 2 are labels too. For 16 seconds [8, 22.5] fails
  // when the rate is part 1 and passes when the half turn is part (a), so the order comes from the
  // text.
  expect_generic({
      {"## Warm-up: Rotational rate\n\n> A lighthouse lamp makes **one complete revolution** every **16 seconds**."
       "\n\n1. How many degrees does the lamp turn per second?\n2. How many seconds does it take the lamp to turn 180 "
       "degrees?\n\n*Show your reasoning.*",
       "[22.5, 8]", "pass"},
      {"A lighthouse lamp makes one complete revolution every 16 seconds.\n1. How many degrees does the lamp turn "
       "per second?\n2. How many seconds does it take the lamp to turn 180 degrees?",
       "[8, 22.5]", "fail"},
      {"A lighthouse lamp makes one complete revolution every 16 seconds.\n(a) How many seconds does it take the "
       "lamp to turn 180 degrees?\n(b) How many degrees does the lamp turn per second?",
       "[8, 22.5]", "pass"},
      {"<div class=\"problem\" data-id=\"rot-3\">\n  <p>A radar antenna sweeps out one <strong>complete "
       "revolution</strong> every <span class=\"num\">72</span> seconds.</p>\n  <ol type=\"a\">\n    <li>How many "
       "degrees does it rotate per second?</li>\n    <li>How many seconds does it take to rotate 180&deg;?</li>\n  "
       "</ol>\n</div>",
       "[5, 36]", "pass"},
  });
  // Numbering that starts at 2 hints at a part that is not given, and a third question asks for
  // more than a pair can hold. In the later rows the labels run against the text. With the half
  // turn asked first but marked (b), the order of the text gives [10, 18] for 20 seconds and the
  // order of the labels gives [18, 10], and nothing in the problem says which to use. The same
  // doubt arises when the questions run 1, 2 and the blanks run 2, 1, even though [12, 15] follows
  // the questions.
  expect_withdrawn({
      {"A lighthouse lamp makes one complete revolution every 16 seconds.\n1. How many degrees does the lamp turn "
       "per second?\n2. How many seconds does it take the lamp to turn 180 degrees?\n3. How many degrees does it "
       "turn in a minute?",
       "[22.5, 8]"},
      {"A lighthouse lamp makes one complete revolution every 16 seconds.\n2. How many degrees does the lamp turn "
       "per second?\n3. How many seconds does it take the lamp to turn 180 degrees?",
       "[22.5, 8]"},
      {"A lighthouse lamp makes one complete revolution every 16 seconds.\n(a) How many degrees does the lamp turn "
       "per second?\n(b) How many seconds does it take the lamp to turn 180 degrees? Give it in minutes.",
       "[22.5, 8]"},
      // Parts labelled out of order may name the answers otherwise.
      {"A wheel makes one complete revolution every 30 seconds.\n1. How many degrees does it turn per second?\n2. How "
       "many seconds does it take to turn 180 degrees?\nAnswers: (2) [ANS], (1) [ANS]",
       "[12, 15]"},
      {"A wheel makes one complete revolution every 30 seconds.\n1. How many degrees does it turn per second?\n2. How "
       "many seconds does it take to turn 180 degrees?\nPart 2: [ANS]\nPart 1: [ANS]",
       "[12, 15]"},
      {"A wheel makes one complete revolution every 20 seconds. How many seconds does it take to turn 180 degrees?(b) "
       "How many degrees does it turn per second?(a)",
       "[10, 18]"},
      {"A wheel makes one complete revolution every 20 seconds. [b] How many seconds does it take to turn 180 degrees? "
       "[a] How many degrees does it turn per second?",
       "[10, 18]"},
      {"A wheel makes one complete revolution every 20 seconds. b) How many seconds does it take to turn 180 degrees, "
       "a) how many degrees does it turn per second?",
       "[10, 18]"},
      {"A wheel makes one complete revolution every 30 seconds. (b) How many degrees does it turn per second? (a) How "
       "many seconds does it take to turn 180 degrees?",
       "[12, 15]"},
      {"A wheel makes one complete revolution every 30 seconds. Find (a) the degrees it turns per second and (b) the "
       "seconds it takes to turn 180 degrees.\n(b) [ANS] seconds\n(a) [ANS] degrees per second",
       "[12, 15]"},
  });
}


// Both answers asked in the order the questions ask them.
TEST(RotationRateWordings, DecidesWhereBothAnswersAreAskedInTheOrderAsked) {
  // The closing sentence states the rule that is applied without it too, so it must neither change
  // the verdict nor block it. For 16 seconds the rate is 360 / 16 = 22.5 and the half turn 16 / 2
  // = 8, and the rate is asked first. The text is the same in both rows and only the order of the
  // answer differs, so the pass and the fail together show that the order is really checked and
  // that the sentence was not read as leave to answer in either order.
  expect_generic({
      {"A lighthouse lamp makes one complete revolution every 16 seconds. How many degrees does the lamp turn per "
       "second, and how many seconds does it take the lamp to turn 180 degrees? Give both answers in the order asked.",
       "[22.5, 8]", "pass"},
      {"A lighthouse lamp makes one complete revolution every 16 seconds. How many degrees does the lamp turn per "
       "second, and how many seconds does it take the lamp to turn 180 degrees? Give both answers in the order asked.",
       "[8, 22.5]", "fail"},
  });
  // The same closing sentence is spoiled here in two ways. "In the order asked, seconds first"
  // contradicts itself, since the rate is asked first, so neither order can be held against the
  // answer. "In reverse order" is clear enough and would want [8, 22.5], but the row holds [22.5,
  // 8] and expects no verdict at all, not a fail. Accepting the sentence by its opening words
  // "Give both answers" would therefore be too broad: what comes after them has to be read to the
  // end before the order is settled.
  expect_withdrawn({
      {"A lighthouse lamp makes one complete revolution every 16 seconds. How many degrees does the lamp turn per "
       "second, and how many seconds does it take the lamp to turn 180 degrees? Give both answers in the order "
       "asked, seconds first.",
       "[22.5, 8]"},
      {"A lighthouse lamp makes one complete revolution every 16 seconds. How many degrees does the lamp turn per "
       "second, and how many seconds does it take the lamp to turn 180 degrees? Give both answers in reverse order.",
       "[22.5, 8]"},
  });
}


// A sheet named for both answers is named by its own words.
TEST(RotationRateWordings, WithdrawsWhereTheSheetForBothAnswersIsNamedByAWordOfItsOwn) {
  // The subject of the worksheet can change how the number is read. With the point as a decimal
  // mark, 3.600 seconds gives 360 / 3.6 = 100 and a half turn of 1.8. In German writing the point
  // groups thousands, so the same figure is 3600 seconds and gives 0.1 and 1800, which is the pair
  // in this row. The two readings differ by a factor of a thousand, and the word "German" is the
  // only hint of which is meant, so neither a pass nor a fail is wanted.
  expect_withdrawn({
      {"A rotating restaurant makes one complete revolution every 3.600 seconds. How many degrees does it turn per "
       "second, and how many seconds does it take to turn 180 degrees? I need both answers for my German worksheet.",
       "[0.1, 1800]"},
  });
  expect_generic({
      {"A lighthouse lamp makes one complete revolution every 16 seconds. How many degrees does the lamp turn per "
       "second, and how many seconds does it take the lamp to turn 180 degrees? I need both answers for my maths "
       "worksheet.",
       "[22.5, 8]", "pass"},
  });
}

// What turns said to "go" one complete revolution, and turning at its normal
// speed; beside them, other revolutions, another speed or another unit.
TEST(RotationRateWordings, DecidesWhereItGoesOneRevolutionAtItsNormalSpeed) {
  // "Normal speed" is accepted because the period and both questions then refer to the same
  // turning: 72 seconds gives 5 and 36, and [5, 72] fails for giving the whole turn as the half.
  // The other Ferris wheel rows bring in a second speed. Where only the rate is asked at half
  // speed, [2.5, 36] halves the rate and keeps the time, a reading that the text allows but does
  // not settle. Where the period belongs to the top speed, the normal one is unknown. Two
  // revolutions in 18 seconds would give [40, 4.5], and that is left undecided too.
  expect_generic({
      {"the merry-go-round at the park goes one complete revolution every 18 seconds. how many degrees per second is "
       "that, and how many seconds for it to go 180 degrees?",
       "[20, 9]", "pass"},
      {"the merry-go-round at the park goes one complete revolution every 18 seconds. how many degrees per second is "
       "that, and how many seconds for it to go 180 degrees?",
       "[9, 20]", "fail"},
      {"The giant Ferris wheel makes one complete revolution every 72 seconds when it runs at its normal speed. At "
       "what rate, in degrees per second, does the wheel turn? How many seconds does it take the wheel to turn "
       "through 180 degrees?",
       "[5, 36]", "pass"},
      {"The giant Ferris wheel makes one complete revolution every 72 seconds when it runs at its normal speed. At "
       "what rate, in degrees per second, does the wheel turn? How many seconds does it take the wheel to turn "
       "through 180 degrees?",
       "[5, 72]", "fail"},
      {"the merry-go-round at the park goes two complete revolutions every 18 seconds. how many degrees per second is "
       "that, and how many seconds for it to go 180 degrees?",
       "[40, 4.5]", "none"},
      {"the merry-go-round at the park goes one complete revolution every 18 minutes. how many degrees per second is "
       "that, and how many seconds for it to go 180 degrees?",
       "[20, 9]", "none"},
      {"The giant Ferris wheel makes one complete revolution every 72 seconds when it runs at its normal speed. At "
       "what rate, in degrees per second, does the wheel turn at half speed? How many seconds does it take the wheel "
       "to turn through 180 degrees?",
       "[2.5, 36]", "none"},
      {"The giant Ferris wheel makes one complete revolution every 72 seconds when it runs at half its normal speed. "
       "At what rate, in degrees per second, does the wheel turn? How many seconds does it take the wheel to turn "
       "through 180 degrees?",
       "[5, 36]", "none"},
      {"The giant Ferris wheel makes one complete revolution every 72 seconds when it runs at its top speed. At "
       "what rate, in degrees per second, does the wheel turn at its normal speed? How many seconds does it take "
       "the wheel to turn through 180 degrees?",
       "[5, 36]", "none"},
  });
}

// Both answers to be written in the boxes on the right, or "(write both
// numbers)"; beside that note, another unit, order or rounding asked.
TEST(RotationRateWordings, DecidesWithBothAnswersWrittenInTheBoxesOnTheRight) {
  // The same pair can be right or wrong depending on the period: with the rate asked first, [8,
  // 22.5] fails for 16 seconds and passes for 45, where 360 / 45 = 8 and 45 / 2 = 22.5. The note
  // about boxes or both numbers is accepted only when nothing is added to it. "In reverse order"
  // would make [8, 22.5] right for 16 seconds, and "rounded" would turn 22.5 into 23, but both
  // rows are withdrawn, not worked out. "FRONT:" and "BACK:" mark the sides of a card and add
  // nothing to the question.
  expect_generic({
      {"A lighthouse lamp makes one complete revolution every 16 seconds.\n  (a) Through how many degrees does the "
       "lamp turn each second?\n  (b) How many seconds does it take the lamp to turn 180 degrees?\nWrite both "
       "answers in the boxes on the right.",
       "[22.5, 8]", "pass"},
      {"A lighthouse lamp makes one complete revolution every 16 seconds.\n  (a) Through how many degrees does the "
       "lamp turn each second?\n  (b) How many seconds does it take the lamp to turn 180 degrees?\nWrite both "
       "answers in the boxes on the right.",
       "[8, 22.5]", "fail"},
      {"A lighthouse lamp makes one complete revolution every 16 seconds.\n  (a) Through how many degrees does the "
       "lamp turn each second?\n  (b) How many seconds does it take the lamp to turn 180 degrees?\nWrite both "
       "answers in minutes in the boxes on the right.",
       "[22.5, 8]", "none"},
      {"A lighthouse lamp makes one complete revolution every 16 seconds.\n  (a) Through how many degrees does the "
       "lamp turn each second?\n  (b) How many seconds does it take the lamp to turn 180 degrees?\nWrite both "
       "answers in the boxes on the right, in reverse order.",
       "[8, 22.5]", "none"},
      // The note in brackets, on a card's back; beside it, another unit or
      // rounding.
      {"FRONT: A carousel makes one complete revolution every 45 seconds. Find (i) how many degrees it turns per "
       "second and (ii) how many seconds it needs to turn 180 degrees.\n\nBACK: (write both numbers)",
       "[8, 22.5]", "pass"},
      {"FRONT: A carousel makes one complete revolution every 45 seconds. Find (i) how many degrees it turns per "
       "second and (ii) how many seconds it needs to turn 180 degrees.\n\nBACK: (write both numbers)",
       "[22.5, 8]", "fail"},
      {"A carousel makes one complete revolution every 45 seconds. Find (i) how many degrees it turns per second and "
       "(ii) how many seconds it needs to turn 180 degrees.\n\n(write both numbers in minutes)",
       "[8, 22.5]", "none"},
      {"A carousel makes one complete revolution every 45 seconds. Find (i) how many degrees it turns per second and "
       "(ii) how many seconds it needs to turn 180 degrees.\n\n(write both numbers rounded)",
       "[8, 23]", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
