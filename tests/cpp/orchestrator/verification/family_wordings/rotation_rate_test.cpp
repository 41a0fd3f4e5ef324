// One complete revolution in N seconds: the degrees turned per second and the
// seconds to turn 180 degrees, in the order asked.
#include <gtest/gtest.h>

#include "cpp/orchestrator/verification/check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_generic;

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

TEST(RotationRateWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  expect_generic({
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
  });
}

// A sentence before or after the problem that is none of the frame's shapes
// (a story of who works on it and where, a remark on its objects) leaves it
// to the model verifier.
TEST(RotationRateWordings, WithdrawsOnASentenceAroundItOfNoShapeOfTheFrame) {
  expect_generic({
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

}  // namespace
}  // namespace pellrun::orchestrator
