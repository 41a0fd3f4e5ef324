// A price now, N percent higher than the earlier price asked for.
#include <gtest/gtest.h>

#include "cpp/orchestrator/verification/check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_decided;
using testing::expect_generic;
using testing::expect_withdrawn;

// The number each problem turns on is the price now divided by (1 + N/100), because the percentage
// is taken of the earlier price. $672 at 12 percent gives 672 / 1.12 = 600. The tempting mistake
// is to take the percentage off the price now: $19.08 at 6 percent gives 19.08 / 1.06 = 18, while
// 19.08 * 0.94 = 17.9352, which is the 17.94 expected to fail. Work out the quotient this way for
// a new row before choosing its expected word.
TEST(PercentHigherBaseValueWordings, DecidesInTheWordsOfItsStatementAndQuestion) {
  // A row is the problem, a candidate answer and the expected outcome: "pass" for a right
  // candidate, "fail" for a wrong one, "none" where the problem is left undecided. The failing
  // candidates differ in kind. Some are one off (74 where 84 / 1.12 = 75, 41 where 56 / 1.4 = 40),
  // some take the percentage off (48 where 60 / 1.2 = 50), and 793.5 puts it on again (690 * 1.15,
  // where 690 / 1.15 = 600). The guitar row shows that "none" says nothing about the candidate:
  // 390 / 1.3 is exactly 300.
  expect_generic({
      // A wage or a salary and its rate; a price per measure of what is sold;
      // where it is sold; an apostrophe left out.
      {"Find the original wage if a new weekly wage of $672 is 12 percent higher than the original weekly wage.",
       "600", "pass"},
      {"Find the old salary: the new salary of $11,400 a month is 14 percent higher than the old salary.", "10000",
       "pass"},
      {"Gasoline sells for $4.14 a gallon, which is 15 percent higher than it was a year ago. Find the price a year "
       "ago.",
       "3.6", "pass"},
      {"A pair of running shoes costs $96.30 online. This price is 7 percent higher than the price before the "
       "increase. Find the price before the increase.",
       "90", "pass"},
      {"After a price rise, a bag of coffee costs $13.80 at the corner shop. The new price is 15 percent higher than "
       "the old price. Find the old price.",
       "12", "pass"},
      {"pizza is $19.08 now?? thats 6 percent higher than last year. find last years price", "18", "pass"},
      {"pizza is $19.08 now?? thats 6 percent higher than last year. find last years price", "17.94", "fail"},
      {"my phone bill is 25 percent higher than last month, it's $56.25 now. find what it was last month", "45",
       "pass"},
      {"Prices in 2024 are 10 percent higher than in 2023. Find the 2023 price if the price is now $110.",
       "100", "pass"},
      {"Prices in 2024 are 10 percent higher than in 2023. Find last year's price if the price is now "
       "$110.",
       "100", "pass"},
      {"This year, the price of a lamp is 6 percent higher than it was last year. Find the original price "
       "if the lamp now costs $106.",
       "100", "pass"},
      {"Hey everyone, my gym membership is now $49.50 a month, which is 10 percent higher than last year's "
       "monthly price. Can someone find last year's monthly price?",
       "45", "pass"},
      {"A car rental company charges $71.50 per day, which is 10 percent higher than it charged last summer. "
       "Find the daily charge last summer.",
       "65", "pass"},
      {"A coat costs $150 this year. That's 25 percent higher than last year's price. Find last year's "
       "price.",
       "120", "pass"},
      {"Find the original price of a jacket that now sells for $90, which is 20 percent higher than the "
       "original price.",
       "75", "pass"},
      {"Mrs. Okafor pays $84 for a sack of flour, which is 12 percent higher than last year's price. Find "
       "last year's price.",
       "74", "fail"},
      {"Given that a toaster costs $39 now, which is 30 percent higher than last year's price, find last "
       "year's price.",
       "30", "pass"},
      {"A carton of eggs is now $4.20, which is 40 percent higher than last year's price. What was last "
       "year's price? Find it.",
       "3", "pass"},
      {"(1 point) A yearly magazine subscription costs $33 now, which is 10 percent higher than last year's "
       "price. Find last year's price in dollars. Enter a number only.",
       "30", "pass"},
      {"Teacher: A textbook now costs $63, which is 5 percent higher than last year's price. Class, find "
       "last year's price, showing your working.",
       "60", "pass"},
      {"A carton of eggs is now $4.20, which is 40 percent higher than last year's price. What was last "
       "year's price? Find it. Type only the number.",
       "3.2", "fail"},
      {"Good morning! A lamp costs $48 now, which is 20 percent higher than last year's price. Please "
       "find last year's price and send me the answer. Thanks!",
       "40", "pass"},
      {"Kofi's mother buys a bag of rice for $26 now, which is 30 percent higher than last year's price. "
       "Find last year's price.",
       "20", "pass"},
      {"A laptop bag costs $56 now, which is 40 percent higher than last year's price.\n(a) Find last "
       "year's price.",
       "41", "fail"},
      {"SECTION C (Answer all questions)\nA lamp now costs $60, which is 20 percent higher than last year's "
       "price. Find last year's price.",
       "50", "pass"},
      {"A lamp now costs $60, which is 20 percent higher than last year's price. Find last year's price.\n......."
       "................................. (3)",
       "50", "pass"},
      {"Hi, my son has this question: A kettle now costs $66, which is 10 percent higher than last year's "
       "price. Find last year's price. Thank you!",
       "60", "pass"},
      {"Knowledge/Understanding [3 marks]\nGood evening sir, a lamp now costs $60, which is 20 percent "
       "higher than last year's price. Find last year's price. Thanks so much!!! 😊",
       "50", "pass"},
      {"A used car is listed at $10,350 this year. This is 15 percent higher than the listing price last "
       "year. Find the listing price last year.",
       "9000", "pass"},
      {"Carlos paid $297 for a tablet this year. The tablet's price is 35 percent higher than it was last "
       "year. Find the price last year, in dollars.",
       "220", "pass"},
      {"After a fare increase, a bus pass costs $63, which is 5 percent higher than the fare before the "
       "increase. Find the fare before the increase.",
       "60", "pass"},
      {"This year a theme park ticket costs $96, which is 20 percent higher than last year. Find last "
       "year's ticket price.\nLast year's price: $[ANS]",
       "81", "fail"},
      {"A family's monthly grocery bill is now $690, which is 15 percent higher than the bill last year. "
       "Find the bill last year.",
       "600", "pass"},
      {"A family's monthly grocery bill is now $690, which is 15 percent higher than the bill last year. "
       "Find the bill last year.",
       "793.5", "fail"},
      {"This year the school trip costs $84 per student. That is 5 percent higher than last year's cost "
       "per student. Find last year's cost per student.",
       "80", "pass"},
      // A word of the classes joined by a hyphen is read as itself: "second-hand" as "second", as in
      // "second-year" (which year), so the model verifier decides.
      {"A second-hand guitar is on sale for $390, which is 30 percent higher than what it cost last year. "
       "Find what it cost last year.",
       "300", "none"},
      {"A pizza costs $13.80 today. Today's price is 15 percent higher than the price last year. Find "
       "the price last year.",
       "12", "pass"},
      {"Find the original price of a bike that now sells for $240, a price 20 percent higher than the "
       "original price.",
       "200", "pass"},
      {"A tank of fuel costs $60 now, which is 20 percent higher than last year's price. Find last year's "
       "price of a tank.",
       "50", "pass"},
      {"A tank of fuel costs $60 now, which is 20 percent higher than last year's price. Find last year's "
       "price of a tank.",
       "48", "fail"},
      {"A gallon of paint costs $230 now. This is 15 percent higher than last year's price. Find last "
       "year's price, in dollars.",
       "200", "pass"},
      {"A gallon of paint costs $230 now. This is 15 percent higher than last year's price. Find last "
       "year's price, in dollars.",
       "195.5", "fail"},
      // The question first, naming what is priced, and the facts after it.
      {"Could you please help me find the price of a heater last year? It costs $66 now, which is 10 percent "
       "higher than last year's price. Thank you!",
       "60", "pass"},
      {"Could you please help me find the price of a heater last year? It costs $66 now, which is 10 percent "
       "higher than last year's price. Thank you!",
       "59.4", "fail"},
  });
}

// The anchors in their order (the price now, its rise, the question) among
// the few words a question or a join may carry, however the facts are said.
TEST(PercentHigherBaseValueWordings, DecidesOnTheAnchorsInAnyOfTheirWordings) {
  // Several problems hold numbers that are neither the price nor the percentage, and the expected
  // answers show they must stay out of the sum. A "2-litre" bottle at $3.30 and 10 percent gives
  // 3.30 / 1.1 = 3, and "the 2025 price" of $84 at 20 percent gives 84 / 1.2 = 70. The percentage
  // may have a decimal: 225 / 1.125 = 200. One failing candidate is the price now itself, 66 where
  // 66 / 1.1 = 60, so echoing a number from the text must not count as an answer.
  expect_generic({
      // The price now said with another verb, with no verb, with its amount
      // named, or the other way round.
      {"In 2024 a laptop was priced at $1,320, which was 10 percent higher than its price in 2023. Find the 2023 "
       "price.",
       "1200", "pass"},
      {"In 2024 a laptop was priced at $1,320, which was 10 percent higher than its price in 2023. Find the 2023 "
       "price.",
       "1188", "fail"},
      {"my phone plan went up to $33 a month which is 10 percent higher than before, need to find the old price",
       "30", "pass"},
      {"A bus fare of $2.88 is 20 percent higher than the old fare. Find the old fare.", "2.4", "pass"},
      {"A bus fare of $2.88 is 20 percent higher than the old fare. Find the old fare.", "2.304", "fail"},
      {"Price of a sandwich now: $6.90. That is 15 percent higher than last year. Find last year's price.", "6",
       "pass"},
      {"$66 is the price of a blender now, which is 10 percent higher than last year's price. Find last year's "
       "price.",
       "60", "pass"},
      {"The new price of a sandwich, $6.90, is 15 percent higher than the old price. Find the old price.", "6",
       "pass"},
      {"A blender which costs $66 now is 10 percent higher than last year's price. Find last year's price.", "60",
       "pass"},
      {"A pair of jeans now sells at a price of $60, 20 percent higher than the old price. Find the old price.",
       "50", "pass"},
      {"A smartwatch has a price of $360, which is 20 percent higher than last year's price. Find last year's price.",
       "300", "pass"},
      {"The museum charges $24 for entry now, which is 20 percent higher than last year. Find last year's price.",
       "20", "pass"},
      // What is priced, with where or what for, or one measure of it.
      {"The rent on a studio apartment is $1,045 per month this year. That is 10 percent higher than the rent last "
       "year. Find last year's monthly rent.",
       "950", "pass"},
      {"Tickets to the museum cost $23 this year, which is 15 percent higher than last year. Find last year's "
       "ticket price.",
       "20", "pass"},
      {"The price of one litre of olive oil is now $12, which is 20 percent higher than the price last year. Find "
       "the price last year.",
       "10", "pass"},
      {"A season pass costs $225, which is 12.5 percent higher than the price of the same pass last year. Find the "
       "price of the pass last year.",
       "200", "pass"},
      // The join of the price and its rise.
      {"A blender costs $66 now, making it 10 percent higher than last year's price. Find last year's price.", "60",
       "pass"},
      {"A blender now costs $66 (10 percent higher than last year's price). Find last year's price.", "60", "pass"},
      {"A coat costs $150 now \u2014 which is 25 percent higher than last year's price. Find last year's price.",
       "120", "pass"},
      {"* Price now: $162\n* 8 percent higher than last year's price\nFind last year's price.", "150", "pass"},
      {"The current price of a blender is $66. Given that this price is 10 percent higher than the price one year "
       "ago, find the price one year ago.",
       "60", "pass"},
      {"Tutor: A jacket costs $96 now.\nTutor: That's 20 percent higher than last year's price.\nTutor: Find last "
       "year's price.",
       "80", "pass"},
      // The earlier price in other words.
      {"A blender costs $66 now, 10 percent higher than a year earlier. Find the price a year earlier.", "60",
       "pass"},
      {"A blender costs $66 now, 10 percent higher than the previous year's price. Find the previous year's price.",
       "60", "pass"},
      {"The blender cost now $66, what is 10 percent higher than the price of last year. Find the price of last "
       "year.",
       "60", "pass"},
      {"A blender now costs $66, which is 10 percent higher than last year ' s price . Find last year ' s price .",
       "60", "pass"},
      {"A book costs $30 now, which is 20 percent higher than the original price (before the increase). Find the "
       "original price.",
       "25", "pass"},
      {"Prices in 2024 are 10 percent higher than in 2023. Find the price a year ago if the price is now $110.",
       "100", "pass"},
      // The question in other words, or first.
      {"A blender now costs $66, which is 10 percent higher than last year's price. Find how much the blender cost "
       "last year.",
       "60", "pass"},
      {"A blender now costs $66, which is 10 percent higher than last year's price. Find last year's blender "
       "price.",
       "60", "pass"},
      {"A blender now costs $66, which is 10 percent higher than last year's price. Find the blender's price last "
       "year.",
       "66", "fail"},
      {"If a blender costs $66 now, which is 10 percent higher than last year's price, find last year's price.", "60",
       "pass"},
      {"Find the price last year of a sandwich that costs $6.90 now, which is 15 percent higher than last year's "
       "price.",
       "6", "pass"},
      {"Find the old price of a printer whose price is now $230, 15 percent higher than the old price.", "200",
       "pass"},
      {"Find the price of the lamp last year, if the lamp costs $46 now, which is 15 percent higher than last "
       "year's price.",
       "40", "pass"},
      // A size in the name of what is priced, the year of the price now, a
      // short form of "year".
      {"A 2-litre bottle of soda costs $3.30 now, which is 10 percent higher than last year's price. Find last "
       "year's price of the bottle.",
       "3", "pass"},
      {"The 2025 price of a concert ticket is $84, which is 20 percent higher than the 2024 price. Find the 2024 "
       "price in $.",
       "70", "pass"},
      {"jacket $96 now, 20 percent higher than last yr. find last yr price", "80", "pass"},
      {"Student: the jacket is $96 now\nStudent: its 20 percent higher than last years price\nStudent: how do i "
       "find last years price",
       "76.8", "fail"},
  });
}

// Each problem stands here twice, once with its quotient and once with a wrong value, so a wording
// that is recognised but computed wrongly shows up as well as one that is not recognised. For $91
// at 30 percent the pair is 91 / 1.3 = 70 and 91 * 0.7 = 63.7. For the weekly rent the wrong value
// is the price now, 462, beside 462 / 1.1 = 420. Add new wordings in such pairs, since a pass
// alone would not show that wrong answers are caught.
TEST(PercentHigherBaseValueWordings, DecidesWhereverThePriceIsToldAndTheEarlierPriceNamed) {
  expect_generic({
      // The price now by a label and an arrow, by its amount and time alone;
      // a dash before the question; the earlier price named by a month, an
      // edition, the start of a season, an introductory rate, the thing of
      // last year; what it charged asked first.
      {"Weekly rent -> $462 (this is 10 percent higher than last year's rent)\nFind last year's rent.",
       "420", "pass"},
      {"Weekly rent -> $462 (this is 10 percent higher than last year's rent)\nFind last year's rent.",
       "462", "fail"},
      {"$91 now, and that's 30 percent higher than before - find the price before?",
       "70", "pass"},
      {"$91 now, and that's 30 percent higher than before - find the price before?",
       "63.7", "fail"},
      {"A jar of honey went up to $9.45, which is 5 percent higher than the old price - find the old price.",
       "9", "pass"},
      {"A jar of honey went up to $9.45, which is 5 percent higher than the old price - find the old price.",
       "8.98", "fail"},
      {"Find the earlier value. A bond closed at $515 today, 3 percent higher than the earlier value.",
       "500", "pass"},
      {"Find the earlier value. A bond closed at $515 today, 3 percent higher than the earlier value.",
       "499.55", "fail"},
      {"Streaming: $13 per month, 30 percent higher than the introductory rate. Find the introductory rate.",
       "10", "pass"},
      {"Streaming: $13 per month, 30 percent higher than the introductory rate. Find the introductory rate.",
       "9.1", "fail"},
      {"Diesel costs $62.40 per fill-up, 4 percent higher than it was in March. Find the March cost.",
       "60", "pass"},
      {"Diesel costs $62.40 per fill-up, 4 percent higher than it was in March. Find the March cost.",
       "59.9", "fail"},
      {"A cookbook costs $57.50, which is 15 percent higher than the price of the previous edition. Find the price "
       "of the previous edition.",
       "50", "pass"},
      {"A cookbook costs $57.50, which is 15 percent higher than the price of the previous edition. Find the price "
       "of the previous edition.",
       "48.88", "fail"},
      {"A ski jacket is priced at $210, 40 percent higher than the price at the start of the season. Find the price "
       "at the start of the season.",
       "150", "pass"},
      {"A ski jacket is priced at $210, 40 percent higher than the price at the start of the season. Find the price "
       "at the start of the season.",
       "126", "fail"},
      {"The zoo's family pass is $84 this year — 5 percent higher than last year's pass. Find the price of last "
       "year's pass.",
       "80", "pass"},
      {"The zoo's family pass is $84 this year — 5 percent higher than last year's pass. Find the price of last "
       "year's pass.",
       "79.8", "fail"},
      {"Find what a club charged per month before, if it now charges $42 per month, 20 percent higher than before.",
       "35", "pass"},
      {"Find what a club charged per month before, if it now charges $42 per month, 20 percent higher than before.",
       "33.6", "fail"},
      {"The current price is 25 percent higher than the launch price, and the current price is $75. Find the launch "
       "price.",
       "60", "pass"},
      {"The current price is 25 percent higher than the launch price, and the current price is $75. Find the launch "
       "price.",
       "56.25", "fail"},
  });
}

// The letter "p" is accepted because the facts themselves tie it to the old monthly cost, and the
// question asks for that same letter: 42 / 1.05 = 40. The launch row works the same way with a
// time: "when it was launched" and "the launch price" name one moment, so 540 / 1.35 = 400 is the
// answer and 540 * 0.65 = 351 is not. The withdrawing test that follows changes one of these links
// at a time.
TEST(PercentHigherBaseValueWordings, DecidesWithTheEarlierPriceByALetterAndThePriceInATable) {
  // Two table layouts are covered. In the semicolon form the price and its rise share the kettle's
  // row, under the heads "current price" and "change", giving 46 / 1.15 = 40. In the form with
  // bars the table holds only the price now, $99, and the rise is told in a sentence below it,
  // giving 99 / 1.1 = 90. The cent asked for in the ticket rows alters nothing, because 321 / 1.07
  // is exactly 300, while 321 * 0.93 = 298.53 must still fail.
  expect_generic({
      // The earlier price named by a letter and asked by it; the price now in
      // a table's row; the time of a launch; an answer to the cent.
      {"Find p: a gym costs $42 per month, which is 5 percent higher than p, the old monthly cost.",
       "40", "pass"},
      {"Find p: a gym costs $42 per month, which is 5 percent higher than p, the old monthly cost.",
       "39.9", "fail"},
      {"product;current price;change\nkettle;$46;15 percent higher than in 2023\nFind the 2023 price of the kettle.",
       "40", "pass"},
      {"product;current price;change\nkettle;$46;15 percent higher than in 2023\nFind the 2023 price of the kettle.",
       "39.1", "fail"},
      {"| | Price |\n|---|---|\n| Now | $99 |\n\nThe current price is 10 percent higher than the launch price. Find "
       "the launch price.",
       "90", "pass"},
      {"| | Price |\n|---|---|\n| Now | $99 |\n\nThe current price is 10 percent higher than the launch price. Find "
       "the launch price.",
       "89.1", "fail"},
      {"A console costs $540 today, 35 percent higher than when it was launched. Find the launch price.",
       "400", "pass"},
      {"A console costs $540 today, 35 percent higher than when it was launched. Find the launch price.",
       "351", "fail"},
      {"A ticket costs $321, which is 7 percent higher than the price last year. Find last year's price to the "
       "nearest cent.",
       "300", "pass"},
      {"A ticket costs $321, which is 7 percent higher than the price last year. Find last year's price to the "
       "nearest cent.",
       "298.53", "fail"},
  });
}

// Most candidates here are the plain quotient, such as 63 / 1.4 = 45 or 448 / 1.12 = 400, and the
// expected word is still "none". The point is that the sum is easy but the words no longer support
// it: the letter asked is another one, the row asked is missing, or the head says "sale price".
// Deciding such a problem would pass an answer to a different question. A few rows expect "pass";
// they mark how far the withdrawal may reach and should stay next to their neighbours.
TEST(PercentHigherBaseValueWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // Gloves at $48 and 20 percent show why a changed measure withdraws: with "per glove" asked,
  // both 48 / 1.2 = 40 and its half, 20, are left undecided. A hyphen with spaces before the
  // percentage also withdraws, since "- 25 percent" can be read as a minus, while the long dash is
  // accepted elsewhere. The season rows treat "fall" and "autumn" as one season, and "summer" as
  // the same word behind a non-breaking space, a tab or "the", so such a price cannot be both the
  // one now and the earlier one.
  expect_generic({
      // Another letter, another row, another head, another time asked, another rounding.
      {"Find x: a phone plan costs $63 per month, which is 40 percent higher than y, the old monthly cost.",
       "45", "none"},
      {"Find x: a phone plan costs $63 per month, which is 40 percent higher than x, the old weekly cost.",
       "45", "none"},
      {"Find x: a phone plan costs $63 per month, which is 40 percent higher than x, the old monthly cost of a "
       "tablet plan.",
       "45", "none"},
      {"Find x + 5: a phone plan costs $63 per month, which is 40 percent higher than x, the old monthly cost.",
       "45", "none"},
      {"Find 2x: a phone plan costs $63 per month, which is 40 percent higher than x, the old monthly cost.",
       "45", "none"},
      {"item;current price;change\nbicycle;$448;12 percent higher than in 2022\nscooter;$300;20 percent higher than "
       "in 2022\nFind the 2022 price of the bicycle.",
       "400", "none"},
      {"item;current price;change\nbicycle;$448;12 percent higher than in 2022\nFind the 2022 price of the scooter.",
       "400", "none"},
      {"item;current price;change\nbicycle;$448;12 percent higher than in 2022\nFind the 2021 price of the bicycle.",
       "400", "none"},
      {"item;sale price;change\nbicycle;$448;12 percent higher than in 2022\nFind the 2022 price of the bicycle.",
       "400", "none"},
      {"item;current price;change\nbicycle;$448;12 percent higher than in 2022\nFind the 2022 price of two bicycles.",
       "400", "none"},
      {"| | Price |\n|---|---|\n| Now | $315 |\n| Launch | $180 |\n\nThe current price is 75 percent higher than the "
       "launch price. Find the launch price.",
       "180", "none"},
      {"| | Price |\n|---|---|\n| Last year | $315 |\n\nThe current price is 75 percent higher than the launch "
       "price. Find the launch price.",
       "180", "none"},
      {"| | Fee |\n|---|---|\n| Now | $315 |\n\nThe current price is 75 percent higher than the launch price. Find "
       "the launch price.",
       "180", "none"},
      {"| | Price |\n|---|---|\n| Now | $315 |\n\nThe sale price is 75 percent higher than the launch price. Find "
       "the launch price.",
       "180", "none"},
      {"| | Price |\n|---|---|\n| Now | $315 |\n\nThe current price is 75 percent higher than the launch price. Find "
       "the price last year.",
       "180", "none"},
      {"A tablet costs $396 today, 65 percent higher than when it was launched. Find the introductory price.",
       "240", "none"},
      {"A tablet costs $396 today, 65 percent higher than when it was launched. Find the price a year after launch.",
       "240", "none"},
      {"A tablet costs $396 today, 65 percent higher than when it was introduced. Find the launch price.",
       "240", "none"},
      {"A ticket costs $250, which is 7 percent higher than the price last year. Find last year's price to the "
       "nearest dollar.",
       "233.64", "none"},
      {"A ticket costs $250, which is 7 percent higher than the price last year. Find last year's price to the "
       "nearest cent, then add a $2 fee.",
       "233.64", "none"},
      // Beside a label, an arrow, a dash, a month, an edition, a season's start, the
      // thing of last year, the price now named twice by other names.
      {"Monthly rent -> $1,080 (this is 20 percent higher than last year's deposit)\nFind last year's rent.",
       "900", "none"},
      {"Monthly rent -> $1,080 (this is 20 percent higher than last year's rent)\nFind last year's weekly rent.",
       "900", "none"},
      {"Monthly rent -> $1,080 (this is 20 percent higher than last year's rent)\nFind last year's rent for two "
       "months.",
       "900", "none"},
      {"$54 now, and that's 8 percent higher than before - find the price before tax?",
       "50", "none"},
      {"$54 now, and that's 8 percent higher than before - find last year's price?",
       "50", "none"},
      {"$54 now, and that's 8 percent higher than before - find the price before, plus shipping?",
       "50", "none"},
      {"A bag of coffee went up to $19.44, which is 8 percent higher than the old price - find the old price per "
       "pound.",
       "18", "none"},
      {"A bag of coffee went up to $19.44, which is 8 percent higher than the old price - then it dropped again. "
       "Find the old price.",
       "18", "none"},
      {"The museum's annual pass is $37.80 this year -5 percent higher than last year's pass. Find the price of last "
       "year's pass.",
       "36", "none"},
      {"The museum's annual pass is $37.80 this year - 5 percent higher than last year's pass. Find the price of "
       "last year's parking pass.",
       "36", "none"},
      {"The museum's annual pass is $37.80 this year - 5 percent higher than last year's pass. Find the price of "
       "last year's ticket.",
       "36", "none"},
      {"The museum's annual pass is $37.80 this year - 5 percent higher than last year's pass. Find the price of the "
       "pass two years ago.",
       "36", "none"},
      {"Subscription: $26 per month, 30 percent higher than the introductory rate. Find the launch rate.",
       "20", "none"},
      {"Subscription: $26 per month, 30 percent higher than the introductory rate. Find the introductory rate for "
       "students.",
       "20", "none"},
      {"Subscription: $26 per month, 30 percent higher than the introductory rate. Find the introductory rate per "
       "year.",
       "20", "none"},
      {"Find the earlier value. A share closed at $742 today, 6 percent higher than the earlier value of the index.",
       "700", "none"},
      {"Find the face value. A share closed at $742 today, 6 percent higher than the earlier value.",
       "700", "none"},
      {"A share opened at $700 and closed at $742 today, 6 percent higher than the earlier value. Find the earlier "
       "value.",
       "700", "none"},
      {"A share closed at $742 today, 6 percent higher than the earlier value of two shares. Find the earlier value.",
       "700", "none"},
      {"Gas costs $93.60 per fill-up, 4 percent higher than it was in January. Find the January cost per gallon.",
       "90", "none"},
      {"Gas costs $93.60 per fill-up, 4 percent higher than it was in January. Find the March cost.",
       "90", "none"},
      {"Gas costs $93.60 per fill-up, 4 percent higher than it was in January. Find last month's cost.",
       "90", "none"},
      {"Gas costs $93.60 per fill-up, 4 percent higher than it was in January. Find the January cost per tank.",
       "90", "none"},
      {"Gloves cost $12 per glove, 20 percent higher than last year's price per pair. Find last year's price per "
       "pair.",
       "10", "none"},
      {"A pair of gloves costs $12, 20 percent higher than last year's glove. Find the price of last year's glove.",
       "10", "none"},
      {"A coat with a hood costs $120, 20 percent higher than last year's hood. Find the price of last year's hood.",
       "100", "none"},
      {"A lunch special costs $13.20, which is 10 percent higher than it was in March. Find the January price.",
       "12", "none"},
      {"A winter hat is priced at $26, 30 percent higher than the price at the start of the season. Find the price "
       "at the end of the season.",
       "20", "none"},
      {"A hat is priced at $26, 30 percent higher than the price at the start of the season. Find the price at the "
       "start of the year.",
       "20", "none"},
      {"A textbook costs $85.50, which is 14 percent higher than the price of the previous edition. Find the price "
       "of the first edition.",
       "75", "none"},
      {"A textbook costs $85.50, which is 14 percent higher than the price of the previous edition. Find the price "
       "of the previous model.",
       "75", "none"},
      {"A textbook costs $85.50, which is 14 percent higher than the price of the previous edition of the workbook. "
       "Find the price of the previous edition.",
       "75", "none"},
      {"A textbook costs $85.50, which is 14 percent higher than the price of the previous edition two years ago. "
       "Find the price of the previous edition.",
       "75", "none"},
      {"Find what a gym charged per month before, if it now charges $2,400 per year, 60 percent higher than before.",
       "1500", "none"},
      {"Find what a gym charged per year before, if a spa now charges $2,400 per year, 60 percent higher than before.",
       "1500", "none"},
      {"Find what a gym charged per year two years ago, if it now charges $2,400 per year, 60 percent higher than "
       "last year.",
       "1500", "none"},
      {"The current price is 50 percent higher than the launch price, and the sale price is $45. Find the launch "
       "price.",
       "30", "none"},
      {"The current price is 50 percent higher than the launch price. The sale price is $45. Find the launch price.",
       "30", "none"},
      {"The current price is 50 percent higher than the launch price, and the price in March is $45. Find the launch "
       "price.",
       "30", "none"},
      {"The current price is 50 percent higher than the launch price, and the shipping fee is $45. Find the launch "
       "price.",
       "30", "none"},
      {"Weekly parking -> $46 (this is 15 percent higher than last year's parking fee)\nFind last year's monthly "
       "parking fee.",
       "40", "none"},
      {"Tuition -> $5,500 per term (10 percent higher than last year)\nFind last year's tuition per year.",
       "5000", "none"},
      {"A pair of running shoes costs $96.30 now, which is 7 percent higher than last year's price. Find last "
       "year's price of one shoe.",
       "45", "none"},
      {"Gasoline sells for $4.14 a gallon, which is 15 percent higher than it was a year ago. Find the price of a "
       "litre a year ago.",
       "3.6", "none"},
      {"Two coats now cost $150 for the pair, which is 25 percent higher than last year's price. Find "
       "last year's price of one coat.",
       "120", "none"},
      {"This year, the price of a lamp is 6 percent higher than it was last year. Find the original price "
       "if the laptop now costs $106.",
       "100", "none"},
      {"A coat now costs $150, which is 25 percent higher than last year's price. Find last year's price "
       "of the jacket.",
       "120", "none"},
      {"Prices in 2024 are 10 percent higher than in 2023. Find the 2021 price if the price is now $110.",
       "100", "none"},
      {"Prices in 2024 are 4 percent higher than in 2020. Find last year's price if the price is now $104.",
       "100", "none"},
      {"This year the price is 25 percent higher than last year. Find last year's price in cents if the "
       "price is now $150.",
       "120", "none"},
      {"A coat costs $120 now. Last year's price was 25 percent higher than this year's price. Find last "
       "year's price.",
       "96", "none"},
      {"A pass costs $50 per week, which is 25 percent higher than last year. Find last year's monthly "
       "cost.",
       "40", "none"},
      {"A monthly pass costs $60, which is 20 percent higher than last year's weekly pass price. Find "
       "last year's weekly pass price.",
       "50", "none"},
      {"Grace wants to buy 2 cellos priced at $575 in a music shop. The shop owner says this is 15 percent "
       "higher than last year's price. Find last year's price of the cello.",
       "500", "none"},
      {"Grace wants to buy a cello priced at $575 in a music shop. The shop owner says this is 15 percent "
       "higher than last month's price. Find last year's price of the cello.",
       "500", "none"},
      {"Mrs. Okafor pays $84 for a sack of flour, which is 12 percent higher than last year's price. Please "
       "find last year's price, rounding to the nearest dollar.",
       "75", "none"},
      {"Sofia notices that a bike helmet costs $39 now, which is 30 percent higher than last year's price. "
       "Find last year's price of the strap.",
       "30", "none"},
      {"In the octal system, a coat now costs $150, which is 25 percent higher than last year's price. "
       "Find last year's price.",
       "120", "none"},
      {"A house is listed at $300,000 this year, which is 20 percent higher than the selling price last "
       "year. Find the listing price last year.",
       "250000", "none"},
      {"Carlos paid $297 for a tablet this year. The charger's price is 35 percent higher than it was "
       "last year. Find the price last year.",
       "220", "none"},
      {"After a fare increase, a bus pass costs $63, which is 5 percent higher than the fare before the "
       "increase. Find the fare two years ago.",
       "60", "none"},
      {"This year a theme park ticket costs $96, which is 20 percent higher than last year. Find last "
       "year's ticket price.\nThis year's price: $[ANS]",
       "80", "none"},
      {"A family's monthly grocery bill is now $690, which is 15 percent higher than the weekly bill last "
       "year. Find the bill last year.",
       "600", "none"},
      {"This year the school trip costs $84 per student. That is 5 percent higher than last year's cost "
       "per class. Find last year's cost per student.",
       "80", "none"},
      {"Find the original price of a bike that now sells for $240, a price 20 percent higher than the "
       "original price, in euros.",
       "200", "none"},
      {"A pair of gloves costs $48 now, which is 20 percent higher than last year's price. Find last year's "
       "price per glove.",
       "40", "none"},
      {"A pair of gloves costs $48 now, which is 20 percent higher than last year's price. Find last year's "
       "price per glove.",
       "20", "none"},
      {"A pair of gloves costs $48 now, which is 20 percent higher than last year's price. Find last year's "
       "price of one glove.",
       "40", "none"},
      {"A dozen eggs costs $6 now, which is 20 percent higher than last year's price. Find last year's "
       "price per egg.",
       "5", "none"},
      {"A week at the hotel costs $700 now, which is 40 percent higher than last year's price. Find last "
       "year's price per night.",
       "500", "none"},
      {"The hotel charges $700 per week now, which is 40 percent higher than last year's price. Find last "
       "year's price per night.",
       "500", "none"},
      {"Socks cost $24 each now, which is 20 percent higher than last year's price. Find last year's price "
       "per pair.",
       "20", "none"},
      {"A coat with a hood costs $60 now, which is 20 percent higher than last year's price. Find last "
       "year's price of the hood.",
       "50", "none"},
      {"A tank of fuel costs $60 now, which is 20 percent higher than last year's price. Find last year's "
       "price of the fuel.",
       "50", "none"},
      {"A coat now costs $150, which is 25 percent higher than last year's price. Her coupon still applies. "
       "Find last year's price.",
       "120", "none"},
      // A measure or a kind the question names that the facts do not.
      {"A gym membership costs $600 now, which is 20 percent higher than last year's price. Find last year's price "
       "per month.",
       "500", "none"},
      {"A gym membership costs $600 now, which is 20 percent higher than last year's price. Find last year's monthly "
       "price.",
       "500", "none"},
      {"A weekend room costs $300 now, which is 20 percent higher than last year's price. Find last year's price per "
       "night.",
       "250", "none"},
      {"A coat costs $150 now, which is 25 percent higher than last year's price. Find last year's sale price.",
       "120", "none"},
      {"An annual pass costs $100 now, which is 25 percent higher than last year's price. Find last year's ticket "
       "price.",
       "80", "none"},
      // A rise of another price, or of another thing.
      {"A coat costs $150 now. The sale price is 25 percent higher than last year's price. Find last year's price.",
       "120", "none"},
      {"A coat costs $150 now. A red coat is 25 percent higher than last year's price. Find last year's price.",
       "120", "none"},
      {"A coat costs $150 and a hat is 25 percent higher than last year's price. Find last year's price.", "120",
       "none"},
      {"A coat costs $150 now, which is 25 percent higher than last year's price of the hat. Find last year's "
       "price.",
       "120", "none"},
      {"A ticket to the show costs $46, which is 15 percent higher than last year. Find last year's price of a "
       "ticket to the zoo.",
       "40", "none"},
      {"Tickets for a child cost $23 now, which is 15 percent higher than last year. Find last year's price for an "
       "adult.",
       "20", "none"},
      {"A coffee costs $4.60 at the airport, which is 15 percent higher than the price in town. Find the price in "
       "town.",
       "4", "none"},
      {"What was last year's price of a printer, if the scanner now costs $230, which is 15 percent higher than "
       "last year's price? Find it.",
       "200", "none"},
      // Another time asked than the one the rise is measured from.
      {"Find last year's price: a sofa sells for $121, a price 10 percent higher than the original price.", "110",
       "none"},
      {"Find the price two years ago of a coat that costs $150 now, which is 25 percent higher than last year's "
       "price.",
       "120", "none"},
      {"Find the price of the coat last year. It costs $150 now, 25 percent higher than it was two years ago.",
       "120", "none"},
      {"Prices are 10 percent higher than in 2020. Find the price a year ago if the price is now $110.", "100",
       "none"},
      {"A coat costs $150 in 2025, which is 25 percent higher than in 2024. Find the price two years ago.", "120",
       "none"},
      // A price that is not the one now, a count, a sign, another unit.
      {"The price of a coat went up to $150 from $120, which is 25 percent higher than last year's price. Find "
       "last year's price.",
       "120", "none"},
      {"A coat is offered at $150 to members, which is 25 percent higher than last year's price. Find last year's "
       "price.",
       "120", "none"},
      {"A coat costs $150 each now, which is 25 percent higher than last year's price. Find last year's price.",
       "120", "none"},
      {"A coat costs $150 now - 25 percent higher than last year's price. Find last year's price.", "120", "none"},
      {"A coat costs $150 now, which is 25 percent higher than last year's price. What did it cost last year in "
       "euros? Find it.",
       "120", "none"},
      {"A coat costs $150 now, which is 25 percent higher than last year's price. Find last year's price, then "
       "double it.",
       "120", "none"},
      {"A 2-litre bottle of soda costs $3.30 now, which is 10 percent higher than last year's price. Find last "
       "year's price of a 1-litre bottle.",
       "3", "none"},
      {"The 2025 price of a concert ticket is $84, which is 20 percent higher than the 2023 price. Find last "
       "year's price.",
       "70", "none"},
      {"jacket $96 now, 20 percent higher than last yr. find the price two yrs ago", "80", "none"},
      // "than it was in 2019": the year asked is that year, and only that.
      {"The price of a gym membership is 35 percent higher than it was in 2019. The membership now costs $54. Find "
       "the 2019 price.",
       "40", "pass"},
      {"The price of a gym membership is 35 percent higher than it was in 2019. The membership now costs $54. Find "
       "the 2018 price.",
       "40", "none"},
      {"The price of a gym membership is 35 percent higher than it was in 2019. The membership now costs $54. Find "
       "last year's price.",
       "40", "none"},
      // A price of the year the rise runs from is no price now, and a price
      // now is of one year.
      {"The coat cost $150 in 2019. Today it is 25 percent higher than it was in 2019. Find the 2019 price.", "120",
       "none"},
      {"The coat cost $150 in 2021. In 2024 it is 25 percent higher than it was in 2019. Find the 2019 price.", "120",
       "none"},
      {"The coat cost $150 in 2021. It is 25 percent higher than it was in 2019. Find the 2019 price.", "120", "pass"},
      // So is a season's: the price now is of one, and never of the one the
      // rise runs from.
      {"A coat costs $150 in summer. Its price in spring is 25 percent higher than its price in winter. Find its "
       "price in winter.",
       "120", "none"},
      {"A coat costs $150 in the summer. In the spring, its price is 25 percent higher than its price in the winter. "
       "Find its price in the winter.",
       "120", "none"},
      {"A coat costs $150 in winter. This is 25 percent higher than its price in the winter. Find its price in "
       "winter.",
       "120", "none"},
      {"A coat costs $150 in fall. Its price is 25 percent higher than its price in autumn. Find its price in "
       "autumn.",
       "120", "none"},
      {"In autumn, a coat costs $150, which is 25 percent higher than its price in the fall. Find its price in the "
       "fall.",
       "120", "none"},
      {"A coat costs $150 in summer. Its price is 25 percent higher than its price in\u00a0summer. Find its price "
       "in\u00a0summer.",
       "120", "none"},
      {"A coat costs $150 in summer. Its price is 25 percent higher than its price in  the\tsummer. Find its price "
       "in  the\tsummer.",
       "120", "none"},
      {"A coat costs $150 this summer. Its price is 25 percent higher than its price in summer. Find its price in "
       "summer.",
       "120", "none"},
      {"This winter's price of a coat is $150. Its price is 25 percent higher than its price in winter. Find its "
       "price in winter.",
       "120", "none"},
      {"A coat costs $150 this summer. Its price in spring is 25 percent higher than its price in winter. Find its "
       "price in winter.",
       "120", "none"},
      {"A coat costs $150 this summer. Its price is 25 percent higher than its price last summer. Find its price "
       "last summer.",
       "120", "pass"},
      {"A coat costs $150 in summer. Its price is 25 percent higher than its price in winter. Find its price in "
       "winter.",
       "120", "pass"},
      {"A coat costs $150 in winter. This is 25 percent higher than its price last winter. Find its price last "
       "winter.",
       "120", "pass"},
      {"A bus fare of $2.88 is 20 percent higher than the old fare. Find the old price of the train fare.", "2.4",
       "none"},
  });
}

// A sentence before or after the problem that is none of the frame's shapes
// (a story of who works on it and where, a remark on its objects) leaves it
// to the model verifier.
TEST(PercentHigherBaseValueWordings, WithdrawsOnASentenceAroundItOfNoShapeOfTheFrame) {
  // The candle row gives a wrong candidate, 18 * 0.8 = 14.4, and the others give the right
  // quotient, such as 210 / 1.05 = 200, yet the expected word is "none" for both kinds. An unknown
  // sentence therefore stops the decision before the answer matters. The last row shows how little
  // it takes: the phone plan at $33 passes with 30 in an earlier test, and a subject line and a
  // blank line put in front of nearly the same words are enough to withdraw it.
  expect_generic({
      {"Nadia sells handmade candles at a market in Leeds. Each candle now costs $18, which is 20 percent "
       "higher than last year's price. Find last year's price.",
       "14.4", "none"},
      {"Grace pays $210 a month for her phone and internet, which is 5 percent higher than last year. "
       "Find what she paid a month last year.",
       "200", "none"},
      {"Grace wants to buy a cello priced at $575 in a music shop. The shop owner says this is 15 percent "
       "higher than last year's price. Find last year's price of the cello.",
       "500", "none"},
      {"Sofia notices that a bike helmet costs $39 now, which is 30 percent higher than last year's price. "
       "Find last year's price.",
       "30", "none"},
      {"Elena's family shops at a local market. A basket of apples now costs $6.60 there, which is 10 "
       "percent higher than last year's price. Find last year's price.",
       "6", "none"},
      {"hw help: can you pls help a lamp now costs $60, which is 20 percent higher than last year's price. "
       "find last year's price, show steps. thx in advance",
       "50", "none"},
      // The name of what is priced ends with its line.
      {"Subject: the store gives student pricing\n\nbro my phone plan went up to $33 a month which is 10 percent "
       "higher than before, need to find the old price",
       "30", "none"},
  });
}

// A measure is accepted by being the same in the price now and in the question, not by being on a
// short list of units: "per bag" twice gives 2.20 / 1.1 = 2. When bread is priced per loaf and
// asked per slice or per bag, nothing in the text says how many go into a loaf, so 4.40 / 1.1 = 4
// may not be passed. The roll row breaks the match in the rise instead of the question, and
// withdraws too.
TEST(PercentHigherBaseValueWordings, DecidesOnAPriceByAnyMeasureOrValuation) {
  // The pair of coat rows shows that the kind of price must carry through to the question. After
  // "25 percent higher than last year's sale price", asking for last year's sale price passes with
  // 150 / 1.25 = 120, while asking for last year's price is undecided, because the two may differ.
  // "Marked $174" is a price now and gives 174 / 1.45 = 120, but "marked down to $174" speaks of a
  // cut and withdraws, although the numbers are the same.
  expect_generic({
      // A price per any measure, a valuation; and the words beside them that withdraw.
      {"Rice: $2.20 per bag now (10 percent higher than last year). Find last year's price per bag.",
       "2", "pass"},
      {"Rice: $2.20 per bag now (10 percent higher than last year). Find last year's price per bag.",
       "1.98", "fail"},
      {"A vase is valued at $330, which is 10 percent higher than its value last year. Find its value last year.",
       "300", "pass"},
      {"A vase is valued at $330, which is 10 percent higher than its value last year. Find its value last year.",
       "297", "fail"},
      {"Bread: $4.40 per loaf now (10 percent higher than last year). Find last year's price per slice.",
       "4", "none"},
      {"Bread: $4.40 per loaf now (10 percent higher than last year). Find last year's price per bag.",
       "4", "none"},
      {"Bread: $4.40 per loaf now (10 percent higher than last year's price per roll). Find last year's price per "
       "loaf.",
       "4", "none"},
      // a price marked on the thing
      {"The headphones on the shelf are marked $174, a price that is 45 percent higher than the launch price. Find "
       "the launch price.",
       "120", "pass"},
      {"The headphones on the shelf are marked $174, a price that is 45 percent higher than the launch price. Find "
       "the launch price.",
       "95.7", "fail"},
      {"The headphones are marked $174, which is 45 percent higher than the launch price. Find the launch price "
       "after tax.",
       "120", "none"},
      {"The headphones are marked down to $174, which is 45 percent higher than the launch price. Find the launch "
       "price.",
       "120", "none"},
      // a kind of the earlier price that the question leaves out
      {"A coat is marked $150, which is 25 percent higher than last year's sale price. Find last year's price.",
       "120", "none"},
      {"A coat is marked $150, which is 25 percent higher than last year's sale price. Find last year's sale price.",
       "120", "pass"},
      {"A painting is valued at $6,600, which is 10 percent higher than its value last year. Find its insured value "
       "last year.",
       "6000", "none"},
      {"A painting is valued at $6,600, which is 10 percent higher than its value last year. Find its value two "
       "years ago.",
       "6000", "none"},
      {"A painting is valued at $6,600, which is 10 percent higher than the frame's value last year. Find its value "
       "last year.",
       "6000", "none"},
  });
}

TEST(PercentHigherBaseValueWordings, DecidesInTerseAndNonNativeWordings) {
  // Articles left out, "in last year", "r" for are; and the words beside them that withdraw.
  expect_generic({
      {"Price of one litre of olive oil is $16.50 now. It is 10 percent higher than in last year. Find price of last "
       "year.",
       "15", "pass"},
      {"Price of one litre of olive oil is $16.50 now. It is 10 percent higher than in last year. Find price of last "
       "year.",
       "14.85", "fail"},
      {"shoes r $66 now, 10 percent higher than last yr. find last yr's price",
       "60", "pass"},
      {"shoes r $66 now, 10 percent higher than last yr. find last yr's price",
       "59.4", "fail"},
      {"Price of one kilo of cheese is $13.20 now. It is 10 percent higher than in last year. Find price of two "
       "kilos last year.",
       "12", "none"},
      {"Price of one kilo of cheese is $13.20 now. It is 10 percent higher than in last two years. Find price of "
       "last year.",
       "12", "none"},
      {"tickets r $27 now for adults, 8 percent higher than last yr. find last yr's price for kids",
       "25", "none"},
      {"tickets r $27 now, 8 percent higher than last yr. find last yr's price in euros",
       "25", "none"},
  });
}

// "It used to be" names a time without a date, so the question has to use the same words: 920 /
// 1.15 = 800 passes for "the price it used to be", while "last year's price" or "used to be in
// 2020" adds a date the facts do not give. Where a person charges, the same person has to appear
// on both sides. The tutor's 54 / 1.2 = 45 is decided, but the plumber whose apprentice charged
// the earlier price is not, although 96 / 1.2 = 80 could be worked out.
TEST(PercentHigherBaseValueWordings, DecidesOnARaiseAndOnWhatItUsedToCostOrWhatWasCharged) {
  // A price raised to, what it used to be, what he charged; and the words beside them that withdraw.
  expect_generic({
      {"The price of a canoe was raised to $920, which is 15 percent higher than it used to be. Find the price it "
       "used to be.",
       "800", "pass"},
      {"The price of a canoe was raised to $920, which is 15 percent higher than it used to be. Find the price it "
       "used to be.",
       "782", "fail"},
      {"A tutor charges $54 per hour now, 20 percent higher than she charged last year. Find what she charged per "
       "hour last year.",
       "45", "pass"},
      {"A tutor charges $54 per hour now, 20 percent higher than she charged last year. Find what she charged per "
       "hour last year.",
       "43.2", "fail"},
      {"The price of a kayak was raised to $690, which is 15 percent higher than it used to be. Find last year's "
       "price.",
       "600", "none"},
      {"The price of a kayak was raised to $690, which is 15 percent higher than it used to be. Find the price it "
       "used to be in 2020.",
       "600", "none"},
      {"The price of a kayak was raised to $690, which is 15 percent higher than the paddle used to cost. Find the "
       "price the kayak used to be.",
       "600", "none"},
      {"A plumber charges $96 per hour now, 20 percent higher than he charged last year. Find what he charged per "
       "day last year.",
       "80", "none"},
      {"A plumber charges $96 per hour now, 20 percent higher than he charged last year. Find what he charged two "
       "years ago.",
       "80", "none"},
      {"A plumber charges $96 per hour now, 20 percent higher than his apprentice charged last year. Find what he "
       "charged per hour last year.",
       "80", "none"},
  });
}

// Two kinds of year are kept apart: "last school year" asked by the same name gives 69 / 1.15 =
// 60, while "last year" after a rise from last school year is left undecided. The payer is matched
// by name, so what Ravi paid passes with 66 / 1.1 = 60 and what Sam paid, when the facts speak of
// Pat, does not. The bicycle rows put the rise first and the price after it, 437 / 1.15 = 380, and
// the question in euros withdraws that same number.
TEST(PercentHigherBaseValueWordings, DecidesOnAPriceAtAnAmountAPayerAndASchoolYear) {
  // The new price at an amount, a school year, what the payer paid; and the words beside them that withdraw.
  expect_generic({
      {"At $42, the new price of a puzzle is 5 percent higher than its old price. Find the old price.",
       "40", "pass"},
      {"At $42, the new price of a puzzle is 5 percent higher than its old price. Find the old price.",
       "39.9", "fail"},
      {"This season a road bicycle is priced 15 percent higher than it was last season. The bicycle now sells for "
       "$437. Find last season's price.",
       "380", "pass"},
      {"This season a road bicycle is priced 15 percent higher than it was last season. The bicycle now sells for "
       "$437. Find last season's price in euros.",
       "380", "none"},
      // Who lists "it" may list another thing than the one whose price rose.
      {"The dealer lists it at $9,000 now. The truck's tires are priced 20 percent higher than they were last season. "
       "Find the old price.",
       "7500", "none"},
      {"A locker costs $69 for this school year, 15 percent higher than last school year. Find last school year's "
       "price.",
       "60", "pass"},
      {"A locker costs $69 for this school year, 15 percent higher than last school year. Find last school year's "
       "price.",
       "58.65", "fail"},
      {"Ravi pays $66 a month for a phone plan, which is 10 percent higher than last year. Find what Ravi paid per "
       "month last year.",
       "60", "pass"},
      {"Ravi pays $66 a month for a phone plan, which is 10 percent higher than last year. Find what Ravi paid per "
       "month last year.",
       "59.4", "fail"},
      {"At $31.50, the new price of a book is 5 percent higher than its old price. Find the old price of the "
       "bookmark.",
       "30", "none"},
      {"At $31.50, the new price of a book is 5 percent higher than its old price in euros. Find the old price.",
       "30", "none"},
      {"A parking permit costs $230 for this school year, 15 percent higher than last school year. Find last year's "
       "price.",
       "200", "none"},
      {"A parking permit costs $230 for this school year, 15 percent higher than last school year. Find last school "
       "year's price for two permits.",
       "200", "none"},
      {"Pat pays $45 a month for internet, which is 25 percent higher than last year. Find what Sam paid per month "
       "last year.",
       "36", "none"},
      {"Pat pays $45 a month for internet, which is 25 percent higher than last year. Find what Pat paid per week "
       "last year.",
       "36", "none"},
      {"Pat pays $45 a month for internet, which is 25 percent higher than last year. Find what Pat paid per month "
       "two years ago.",
       "36", "none"},
  });
}

// Between the price and its rise a long dash, an equals sign or a semicolon may stand, as long as
// nothing else does: "= $72; it is 20 percent higher" gives 72 / 1.2 = 60, but "= $88 + tax"
// leaves the real price unknown. One increase is a time, so "after a price increase" and "before
// the increase" fit together and give 39 / 1.3 = 30. With "a second price increase" there are two
// possible earlier prices, and 26 / 1.3 = 20 might be either.
TEST(PercentHigherBaseValueWordings, DecidesOnThePriceNowByAnySignOrAfterTheIncrease) {
  // The price now after "priced at", "=", a dash or an increase; "in dollars" after the verb; and the words beside them
  // that withdraw.
  expect_generic({
      {"Now priced at $44, a fan is 10 percent higher than last year. Find last year's price.",
       "40", "pass"},
      {"Now priced at $44, a fan is 10 percent higher than last year. Find last year's price.",
       "39.6", "fail"},
      {"Current cost of a heater = $72; it is 20 percent higher than the original cost. Find the original cost.",
       "60", "pass"},
      {"Current cost of a heater = $72; it is 20 percent higher than the original cost. Find the original cost.",
       "57.6", "fail"},
      {"A rake costs $39 after a price increase, which is 30 percent higher than the cost before the increase. Find "
       "the cost before the increase.",
       "30", "pass"},
      {"A rake costs $39 after a price increase, which is 30 percent higher than the cost before the increase. Find "
       "the cost before the increase.",
       "27.3", "fail"},
      {"Raincoat — $46 — 15 percent higher than last year. Find last year's price.",
       "40", "pass"},
      {"Raincoat — $46 — 15 percent higher than last year. Find last year's price.",
       "39.1", "fail"},
      {"A saw costs $55, which is 10 percent higher than the earlier price. Find, in dollars, the earlier price.",
       "50", "pass"},
      {"A saw costs $55, which is 10 percent higher than the earlier price. Find, in dollars, the earlier price.",
       "49.5", "fail"},
      {"Now priced at $55, a kettle is 10 percent higher than last year. Find last year's price of the toaster.",
       "50", "none"},
      {"Now priced at $55 with tax, a kettle is 10 percent higher than last year. Find last year's price.",
       "50", "none"},
      {"Current cost of a blender = $88 + tax; it is 10 percent higher than the original cost. Find the original "
       "cost.",
       "80", "none"},
      {"Current cost of a blender = $88; it is 10 percent higher than the original cost of a mixer. Find the "
       "original cost.",
       "80", "none"},
      {"A drill costs $99, which is 10 percent higher than the earlier price. Find, in euros, the earlier price.",
       "90", "none"},
      {"A mop costs $26 after a second price increase, which is 30 percent higher than the cost before the increase. "
       "Find the cost before the increase.",
       "20", "none"},
      {"A mop costs $26 after a price increase, which is 30 percent higher than the cost before the increase. Find "
       "the cost before the first increase.",
       "20", "none"},
      {"Umbrella — $33 each — 10 percent higher than last year. Find last year's price.",
       "30", "none"},
      {"Umbrella — $33 — 10 percent higher than last year's raincoat. Find last year's price.",
       "30", "none"},
  });
}

TEST(PercentHigherBaseValueWordings, DecidesWithABlankAfterTheQuestionAndTheFactsGivenAfterIt) {
  // A blank after the question, "Given:" before the facts, the price now between commas, an answer in dollars; and the
  // words beside them that withdraw.
  expect_generic({
      {"A scarf costs $36, which is 20 percent higher than last year's price. Find last year's price. [ANS]",
       "30", "pass"},
      {"A scarf costs $36, which is 20 percent higher than last year's price. Find last year's price. [ANS]",
       "28.8", "fail"},
      {"Find last year's price. Given: a kite costs $24 now, 20 percent higher than last year's price.",
       "20", "pass"},
      {"Find last year's price. Given: a kite costs $24 now, 20 percent higher than last year's price.",
       "19.2", "fail"},
      {"A kite, now $24, is 20 percent higher than last year's price. Find last year's price, please.",
       "20", "pass"},
      {"A kite, now $24, is 20 percent higher than last year's price. Find last year's price, please.",
       "19.2", "fail"},
      {"A kite costs $24. It is 20 percent higher than last year's price. Find last year's price. Give your answer "
       "in dollars.",
       "20", "pass"},
      {"A kite costs $24. It is 20 percent higher than last year's price. Find last year's price. Give your answer "
       "in dollars.",
       "19.2", "fail"},
      {"A coat costs $150, which is 25 percent higher than last year's price. Find last year's price. [ANS] [ANS]",
       "120", "none"},
      {"A coat costs $150, which is 25 percent higher than last year's price. Find last year's price. [ANS]\nFind "
       "the price two years ago. [ANS]",
       "120", "none"},
      {"A coat costs $150. It is 25 percent higher than last year's price. Find last year's price. Give your answer "
       "in euros.",
       "120", "none"},
      {"A coat costs $150. It is 25 percent higher than last year's price. Find last year's price. Give your answer "
       "in dollars, rounded to the nearest ten.",
       "120", "none"},
      {"Find last year's price. Given: a coat costs $150 now, 25 percent higher than the price two years ago.",
       "120", "none"},
      {"A coat costs $150 now, 25 percent higher than last year's price. Find last year's price, please, in euros.",
       "120", "none"},
      {"A coat, now $150, is 25 percent higher than last year's hat price. Find last year's price.",
       "120", "none"},
      {"A coat, now $150 with a hood, is 25 percent higher than last year's price. Find last year's price.",
       "120", "none"},
      {"A coat with a hood costs $150, which is 25 percent higher than last year's price of the hood. Find last "
       "year's price of the hood.",
       "120", "none"},
  });
}

// An amount in parentheses counts as the price now only when it stands there alone: "($345)" gives
// 345 / 1.15 = 300, while "($1,380 with delivery)" includes something the earlier price may not.
// "Increased and is now" is one step from the previous cost. "Increased twice" makes "previous"
// uncertain, since it may mean the cost before the last step or before both, so 52.80 / 1.1 = 48
// is left undecided. A measure such as "per week" must not turn into "per month" in the question.
TEST(PercentHigherBaseValueWordings, DecidesOnAPriceThatIncreasedAndAnAmountInParentheses) {
  // "increased and is now", the amount in parentheses; and the words beside them that withdraw.
  expect_generic({
      {"The cost of a parking pass increased and is now $33, which is 10 percent higher than the previous cost. Find "
       "the previous cost.",
       "30", "pass"},
      {"The cost of a parking pass increased and is now $33, which is 10 percent higher than the previous cost. Find "
       "the previous cost.",
       "29.7", "fail"},
      {"The current price of a desk ($345) is 15 percent higher than the original price. Find the original price.",
       "300", "pass"},
      {"The current price of a desk ($345) is 15 percent higher than the original price. Find the original price.",
       "293.25", "fail"},
      {"The cost of a gym membership increased and is now $52.80 per week, which is 10 percent higher than the "
       "previous cost. Find the previous cost per month.",
       "48", "none"},
      {"The cost of a gym membership increased twice and is now $52.80, which is 10 percent higher than the previous "
       "cost. Find the previous cost.",
       "48", "none"},
      {"The current price of a sofa ($1,380 with delivery) is 15 percent higher than the original price. Find the "
       "original price.",
       "1200", "none"},
      {"The current price of a sofa ($1,380) is 15 percent higher than the original price of the armchair. Find the "
       "original price.",
       "1200", "none"},
      {"The current price of a sofa ($1,380 per month) is 15 percent higher than the original price. Find the "
       "original price per week.",
       "1200", "none"},
  });
}

// Here the earlier price is told by who paid or asked it, and that person becomes part of its
// name. "What the dealer paid" asked again gives 6500 / 1.3 = 5000, but "what the buyer paid" is
// another sum. Even "last year's monthly rent" withdraws after "the rent she paid last year", with
// 957 / 1.1 = 870 as candidate, because the payer is dropped. The failing values vary: 294 is 210
// * 1.4, and 33.6 is 60 percent of $56, where 56 / 1.6 = 35 is right.
TEST(PercentHigherBaseValueWordings, DecidesOnWhatASellerAsksWhatABuyerPaidAndThePriceItReplaced) {
  // What the store asks, what the dealer paid, the premium it replaced; and the words beside them that withdraw.
  expect_generic({
      {"For a road bike, the shop now asks $690, which is 15 percent higher than the original price. Find the "
       "original price.",
       "600", "pass"},
      {"For a road bike, the shop now asks $690, which is 15 percent higher than the original price. Find the "
       "original price.",
       "586.5", "fail"},
      {"A used van is listed at $6,500, 30 percent higher than what the dealer paid for it. Find what the dealer "
       "paid.",
       "5000", "pass"},
      {"A used van is listed at $6,500, 30 percent higher than what the dealer paid for it. Find what the dealer "
       "paid.",
       "4550", "fail"},
      {"A home insurance premium is now $840, which is 5 percent higher than the premium it replaced. Find the "
       "previous premium.",
       "800", "pass"},
      {"A home insurance premium is now $840, which is 5 percent higher than the premium it replaced. Find the "
       "previous premium.",
       "798", "fail"},
      {"For a tennis racket, the store now asks $138 for two, which is 15 percent higher than the original price. "
       "Find the original price.",
       "120", "none"},
      {"For a tennis racket, the store now asks $138, which is 15 percent higher than the original price. Find the "
       "original price of the strings.",
       "120", "none"},
      {"For a tennis racket, the store now asks $138, which is 15 percent higher than the online shop asks. Find the "
       "original price.",
       "120", "none"},
      {"A used car is listed at $9,100, 30 percent higher than what the dealer paid for it. Find what the buyer paid.",
       "7000", "none"},
      {"A used bicycle sells for $210. That price is 40 percent higher than the price the shop paid for it. Find the "
       "price the shop paid.",
       "150", "pass"},
      {"A used bicycle sells for $210. That price is 40 percent higher than the price the shop paid for it. Find the "
       "price the shop paid.",
       "294", "fail"},
      {"A used bicycle sells for $210, which is 40 percent higher than the price the shop paid for it. Find the price "
       "the dealer paid.",
       "150", "none"},
      {"A bike sells for $150, which is 25 percent higher than the price he paid for it. Find the price she paid for it.",
       "120", "none"},
      {"A bike sells for $150, which is 25 percent higher than the premium the shop paid for it. Find the price the shop "
       "paid.",
       "120", "none"},
      {"A used car is listed at $9,100, 30 percent higher than what the dealer paid for it. Find what the dealer "
       "paid for two.",
       "7000", "none"},
      {"A used car is listed at $9,100, 30 percent higher than what the dealer paid for the van. Find what the "
       "dealer paid.",
       "7000", "none"},
      {"A car's insurance premium is now $1,050, which is 5 percent higher than the premium it replaced. Find the "
       "premium two years ago.",
       "1000", "none"},
      {"A car's insurance premium is now $1,050, which is 5 percent higher than the premium it replaced. Find the "
       "launch premium.",
       "1000", "none"},
      // The rent a payer paid then, named as the price now is; a price of
      // where it sells, asked as named.
      {"The monthly rent on Jana's apartment is now $957, which is 10 percent higher than the rent she paid last "
       "year. Find the rent she paid last year.",
       "870", "pass"},
      {"The monthly rent on Jana's apartment is now $957, which is 10 percent higher than the rent she paid last "
       "year. Find the rent she paid last year.",
       "861.3", "fail"},
      // Who paid the earlier price is named again in the question: another
      // may have paid it.
      {"The monthly rent on Jana's apartment is now $957, which is 10 percent higher than the rent she paid last "
       "year. Find last year's monthly rent.",
       "870", "none"},
      {"Maya's rent is now $1,260, which is 5 percent higher than the rent Tom paid last year. Find last year's rent.",
       "1200", "none"},
      {"The price of a used car is now $6,300, which is 5 percent higher than the price the dealer paid for it. Find "
       "the original price.",
       "6000", "none"},
      {"The rent on Jana's apartment is now $957, which is 10 percent higher than the fee she paid last year. Find "
       "last year's rent.",
       "870", "none"},
      {"The rent on Jana's apartment is now $957, which is 10 percent higher than the rent she paid last year. Find "
       "the rent he paid last year.",
       "870", "none"},
      {"A graphing calculator sells for $117 at the campus store, a price 30 percent higher than the online price. "
       "Find the online price.",
       "90", "pass"},
      {"A graphing calculator sells for $117 at the campus store, a price 30 percent higher than the online price. "
       "Find the online price.",
       "81.9", "fail"},
      {"A graphing calculator sells for $117, which is 30 percent higher than the online price. Find the store "
       "price.",
       "90", "none"},
      {"A graphing calculator sells for $117, which is 30 percent higher than the online price. Find the price.",
       "90", "none"},
      // A price above its face value.
      {"A resale concert ticket is 60 percent higher than its face value. If the ticket now sells for $56, find the "
       "face value.",
       "35", "pass"},
      {"A resale concert ticket is 60 percent higher than its face value. If the ticket now sells for $56, find the "
       "face value.",
       "33.6", "fail"},
      {"A concert ticket now sells for $56, which is 60 percent higher than its face value. Find the price.", "35",
       "none"},
      // Where the thing priced is, by its name.
      {"The rent on a studio flat in Lisbon is now $990, 10 percent higher than it was in 2022. Find the rent in 2022.",
       "900", "pass"},
      {"The rent on a studio flat in Lisbon is now $990, 10 percent higher than it was in 2022. Find the rent in 2022.",
       "891", "fail"},
      {"The rent on a studio flat in Lisbon is now $990, 10 percent higher than it was in 2022. Find the rent in Porto "
       "in 2022.",
       "900", "none"},
      {"The rent for a studio flat in Lisbon is $1,320 a month. The rent for a studio flat in Porto is 10 percent "
       "higher than last year. Find last year's rent.",
       "1200", "none"},
      {"The rent for a cabin in June is $880 a week. The rent for a cabin in August is 10 percent higher than last "
       "year's rent. Find last year's rent.",
       "800", "none"},
      {"A studio flat in Lisbon rents for $1,300 a month now. A studio flat in the suburbs is 30 percent higher than "
       "last year. Find last year's rent.",
       "1000", "none"},
      // The question names the earlier price as earlier; a price of no time
      // or a kind of the price now's may be the price now.
      {"A coat now costs $150, which is 25 percent higher than the original price. Find the price.", "120", "none"},
      {"A coat now costs $150, which is 25 percent higher than last year's price. Find the coat's price.", "120",
       "none"},
      {"A ticket's face value is $96 now, which is 60 percent higher than last year's price. Find the face value.",
       "60", "none"},
  });
}

// "Now" after a label and a colon is enough to mark the price now, with no verb: 60 / 1.2 = 50
// passes and 60 * 0.8 = 48 fails. The third row keeps this short form from reaching too far. "Now
// $180, later $200" holds two amounts, and the rise could belong to either one: 180 / 1.2 = 150,
// while 200 / 1.2 is about 166.67. The candidate 150 fits the first reading only, so the problem
// stays undecided.
TEST(PercentHigherBaseValueWordings, DecidesWithTheTimeNowAfterALabel) {
  // "now" after a label; and the words beside it that withdraw.
  expect_generic({
      {"Earbuds: now $60, which is 20 percent higher than the launch price. Find the launch price.",
       "50", "pass"},
      {"Earbuds: now $60, which is 20 percent higher than the launch price. Find the launch price.",
       "48", "fail"},
      {"Headphones: now $180, later $200, which is 20 percent higher than the launch price. Find the launch price.",
       "150", "none"},
  });
}

// A row here holds the problem, the right answer and a list of wrong ones; in R"j(50)j" the value
// is just 50, since the j and the parentheses are delimiters. The wrong value is the right one
// plus 7 throughout, for example 57 beside 60 / 1.2 = 50 and 1007 beside 1200 / 1.2 = 1000. For
// the larger amounts that is a difference of less than one percent, so a comparison by wide
// relative tolerance would accept what must be refused.
TEST(PercentHigherBaseValueWordings, DecidesOnARiseToALevelWhatItSoldForAndWhenItsPayerBegan) {
  // The price now reached by a rise ("after being raised to a level ..."), what it sold or went for then,
  // the time someone began to pay it ("when she signed up"), a price now after "now" alone, a wholesale
  // or purchase price, a measure of two words ("per square metre"), and the cent asked for.
  expect_decided({
      {"The gym fee is $60 a month now, after being raised to a level 20 percent higher than the old fee. Find the "
       "old fee.",
       R"j(50)j", {R"j(57)j"}},
      {"A ferry ticket costs $33 after being increased to an amount 10 percent higher than the original ticket "
       "price. Find the original ticket price.",
       R"j(30)j", {R"j(37)j"}},
      {"Season passes sell for $130. That is 30 percent higher than what they sold for three years ago. Find what "
       "they sold for three years ago.",
       R"j(100)j", {R"j(107)j"}},
      {"A lamp goes for $45 now, which is 50 percent higher than what it went for last year. Find last year's price, "
       "to the cent.",
       R"j(30)j", {R"j(37)j"}},
      {"Raj pays $88 for his internet plan now, an amount 10 percent higher than the plan cost when he signed up. "
       "Find what the plan cost when he signed up.",
       R"j(80)j", {R"j(87)j"}},
      {"the rent is $1,200 now, which is 20 percent higher than when we moved in. find the rent when we moved in",
       R"j(1000)j", {R"j(1007)j"}},
      {"A scarf is $24 now, 20 percent higher than before. how do i find what it was back then",
       R"j(20)j", {R"j(27)j"}},
      {"Now $56, which is 40 percent higher than before. Find the price before.",
       R"j(40)j", {R"j(47)j"}},
      {"Today $99, which is 10 percent higher than last year. Find last year's price.",
       R"j(90)j", {R"j(97)j"}},
      {"A jacket is $78, which is 30 percent higher than the wholesale cost. Find the wholesale cost.",
       R"j(60)j", {R"j(67)j"}},
      {"A phone sells for $450, which is 50 percent higher than its purchase price. Find the purchase price.",
       R"j(300)j", {R"j(307)j"}},
      {"Office space rents at $55 per square foot, which is 10 percent higher than a year earlier. Find the rent a "
       "year earlier.",
       R"j(50)j", {R"j(57)j"}},
      {"Land is valued at $1,300 per square metre, which is 30 percent higher than two years ago. Find the value two "
       "years ago.",
       R"j(1000)j", {R"j(1007)j"}},
      {"A bike costs $138 now, which is 15 percent higher than what it cost when my sister bought it. Find what it "
       "cost when my sister bought it.",
       R"j(120)j", {R"j(127)j"}},
      {"A sofa sells for $460, which is 15 percent higher than its purchase price. Find the purchase price to two "
       "decimal places.",
       R"j(400)j", {R"j(407)j"}},
  });
}

// These rows have a problem and a candidate but no list of wrong answers, since no verdict is
// wanted. Many candidates are the quotient, so a computed match is no reason to decide. Rounding
// shows it well: $27 at 50 percent gives 27 / 1.5 = 18, but to the nearest ten dollars the answer
// would be 20. "To the nearest dollar" withdraws even where 45 / 1.5 = 30 is whole and would not
// change, so the wording rules and not the number.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheseWordsChangeTheTimeTheKindOrTheMeasure) {
  // Beside those words: another time or person, another kind of price or measure, another rounding, or
  // another step of the sum.
  expect_withdrawn({
      {"The gym fee is $60 a month now, after being raised to a level 20 percent higher than the old fee. Find the "
       "old fee per year.",
       R"j(50)j"},
      {"The gym fee is $60 a month now, after being raised twice to a level 20 percent higher than the old fee. Find "
       "the old fee.",
       R"j(50)j"},
      {"The gym fee is $60 a month now, after being raised to a level 20 percent higher than the old fee and then "
       "cut by $5. Find the old fee.",
       R"j(50)j"},
      {"Season passes sell for $130. That is 30 percent higher than what they sold for three years ago. Find what "
       "they sold for two years ago.",
       R"j(100)j"},
      {"A lamp goes for $45 now, which is 50 percent higher than what it went for last year. Find last year's price, "
       "to the nearest dollar.",
       R"j(30)j"},
      {"A lamp goes for $45 now, which is 50 percent higher than what it went for last year. Find what it went for "
       "two years ago.",
       R"j(30)j"},
      {"Raj pays $88 for his internet plan now, an amount 10 percent higher than the plan cost when he signed up. "
       "Find what the plan cost when his brother signed up.",
       R"j(80)j"},
      {"the rent is $1,200 now, which is 20 percent higher than when we moved in. find the rent when they moved in",
       R"j(1000)j"},
      {"the rent is $1,200 now, which is 20 percent higher than when we moved in. find the rent when we moved out",
       R"j(1000)j"},
      {"Raj pays $88 for his internet plan now, an amount 10 percent higher than the plan cost when he signed up. "
       "Find what the plan cost when he first signed up.",
       R"j(80)j"},
      {"A scarf is $24 now, 20 percent higher than before. how do i find what it will be next year",
       R"j(20)j"},
      {"Now $56, which is 40 percent higher than before. Find the price after another 40 percent rise.",
       R"j(40)j"},
      {"Now $56 after a $4 discount, which is 40 percent higher than before. Find the price before.",
       R"j(40)j"},
      {"Now $56 each, which is 40 percent higher than before. Find the price before for a pair.",
       R"j(40)j"},
      {"A jacket is $78, which is 30 percent higher than the wholesale cost. Find the retail price.",
       R"j(60)j"},
      {"A jacket is $78, which is 30 percent higher than the wholesale cost. Find the wholesale cost per dozen.",
       R"j(60)j"},
      {"The retail price of a jacket is $78, which is 30 percent higher than the wholesale cost. Find the sale price.",
       R"j(60)j"},
      {"Land is valued at $1,300 per square metre, which is 30 percent higher than two years ago. Find the value per "
       "square foot two years ago.",
       R"j(1000)j"},
      {"Land is valued at $1,300 per square metre, which is 30 percent higher than two years ago. Find the value of "
       "a 10 square metre plot two years ago.",
       R"j(1000)j"},
      {"Land is valued at $1,300 per square metre, which is 30 percent higher than two years ago. Find the value per "
       "hectare two years ago.",
       R"j(1000)j"},
      {"Today $99, which is 10 percent higher than last year. Find next year's price.",
       R"j(90)j"},
      {"A phone sells for $450, which is 50 percent higher than its purchase price. Find the profit.",
       R"j(300)j"},
      {"A phone sells for $450, which is 50 percent higher than its purchase price. Find the purchase price in euros.",
       R"j(300)j"},
      {"Now $27, which is 50 percent higher than before. Find the price before, to the nearest ten dollars.",
       R"j(18)j"},
      {"rent is $1,470 now and that's 40 percent higher than 5 years ago... how do i find what it will be in 5 years",
       R"j(1050)j"},
      {"A lamp goes for $45 now, which is 50 percent higher than what it went for last year. Find last year's price, "
       "to the cent, in pounds.",
       R"j(30)j"},
      {"Office space rents at $55 per square foot, which is 10 percent higher than a year earlier. Find the rent per "
       "square metre a year earlier.",
       R"j(50)j"},
      {"Office space rents at $55 per square foot, which is 10 percent higher than a year earlier. Find the rent a "
       "year later.",
       R"j(50)j"},
      {"A textbook sells for $91. That is 30 percent higher than what it sold for two years ago. Find what it sells "
       "for used.",
       R"j(70)j"},
      {"A textbook sells for $91. That is 30 percent higher than what it sold for back then. Find what it sold for "
       "two years ago.",
       R"j(70)j"},
      {"A bike costs $138 now, which is 15 percent higher than what it cost when my sister bought it. Find what it "
       "cost when my brother bought it.",
       R"j(120)j"},
      {"A sofa sells for $460, which is 15 percent higher than its purchase price. Find the purchase price to one "
       "decimal place.",
       R"j(400)j"},
      {"A sofa sells for $460, which is 15 percent higher than its purchase price. Find the purchase price to two "
       "significant figures.",
       R"j(400)j"},
  });
}

// The wrong answers here follow no single pattern; they lie above the right one, as 54.5 beside
// 52.50 / 1.05 = 50 and 1285.0 beside 1380 / 1.15 = 1200. Small amounts are included too:
// electricity at $0.33 and 10 percent gives 0.33 / 1.1 = 0.3, and petrol at $1.98 gives 1.8, so
// the decimals must survive the division and the comparison. "When it launched" and "the launch
// price" count as one time, as do "at launch" and "its price at launch".
TEST(PercentHigherBaseValueWordings, DecidesOnMoreWordingsOfThePriceItsRiseAndTheLaunch) {
  // More wordings of the price now, its rise and the earlier price; the time it launched ("when it
  // launched", "at launch") named as the launch price names it.
  expect_decided({
      {"The price of a train ticket is now $52.50. This is 5 percent higher than the price last month. Find the "
       "price last month.",
       R"j(50)j", {R"j(54.5)j"}},
      {"Find the price of the bike before the increase, if it now sells for $230, which is 15 percent higher than "
       "before the increase.",
       R"j(200)j", {R"j(215.0)j"}},
      {"A concert ticket now costs $84, 20 percent higher than in 2023. Find the 2023 price.",
       R"j(70)j", {R"j(75.9)j"}},
      {"After a price rise, a box of cereal costs $5.75, which is 15 percent higher than the old price. Find the old "
       "price.",
       R"j(5)j", {R"j(6.35)j"}},
      {"Electricity now costs $0.33 per kWh, which is 10 percent higher than last year. Find last year's price per "
       "kWh.",
       R"j(0.3)j", {R"j(1.32)j"}},
      {"A laptop costs $1,380 now. That's 15 percent higher than the price when it launched. Find the launch price.",
       R"j(1200)j", {R"j(1285.0)j"}},
      {"Current monthly rent: $1,650, which is 10 percent higher than the previous rent. Find the previous rent.",
       R"j(1500)j", {R"j(1606.0)j"}},
      {"The cost of a haircut has gone up to $42, which is 20 percent higher than it was two years ago. Find what it "
       "cost two years ago.",
       R"j(35)j", {R"j(38.45)j"}},
      {"Find last year's price. A tablet costs $360 this year, which is 20 percent higher than last year's price.",
       R"j(300)j", {R"j(322.0)j"}},
      {"A museum ticket is $27 now. This price is 8 percent higher than the original price. Find the original price.",
       R"j(25)j", {R"j(27.75)j"}},
      {"My coffee costs $4.60 now, which is 15 percent higher than it was last year. Find how much it was last year.",
       R"j(4)j", {R"j(5.28)j"}},
      {"A movie ticket costs $15.60 now, which is 20 percent higher than the price five years ago. Find the price "
       "five years ago.",
       R"j(13)j", {R"j(14.91)j"}},
      {"The new price of a scooter is $575, 15 percent higher than the old price. Find the old price in dollars.",
       R"j(500)j", {R"j(536.0)j"}},
      {"Today a kilo of coffee beans sells for $33, a price 10 percent higher than a month ago. Find the price a "
       "month ago.",
       R"j(30)j", {R"j(33.1)j"}},
      {"A phone that costs $690 today is 15 percent higher than it was at launch. Find its price at launch.",
       R"j(600)j", {R"j(643.0)j"}},
      {"The fee for a swimming lesson rose to $26, which is 30 percent higher than the old fee. Find the old fee.",
       R"j(20)j", {R"j(22.4)j"}},
      {"Petrol is $1.98 a litre now, 10 percent higher than last month. Find last month's price per litre.",
       R"j(1.8)j", {R"j(2.93)j"}},
  });
}

// The launch is accepted only as one plain moment. "A year after launch" contains the word but
// asks for a later price, "relaunched" and "the second launch" speak of another event, and
// "launched in Europe" ties the earlier price to a place the question leaves out. The candidates
// are the launch prices, 1380 / 1.15 = 1200 and 690 / 1.15 = 600, so a rule that merely looks for
// the word "launch" on both sides would wrongly pass several of them.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheLaunchIsAnotherTime) {
  // A launch beside another time, another launch, or a place.
  expect_withdrawn({
      {"A laptop costs $1,380 now. That's 15 percent higher than the price when it launched. Find the price a year "
       "after launch.",
       R"j(1200)j"},
      {"A laptop costs $1,380 now. That's 15 percent higher than the price when it launched. Find the price when it "
       "was relaunched.",
       R"j(1200)j"},
      {"A phone that costs $690 today is 15 percent higher than it was at launch. Find its price last year.",
       R"j(600)j"},
      {"A phone that costs $690 today is 15 percent higher than it was at launch. Find its price at the second "
       "launch.",
       R"j(600)j"},
      {"A laptop costs $1,380 now. That's 15 percent higher than the price when it launched in Europe. Find the "
       "launch price.",
       R"j(1200)j"},
  });
}

// Every wrong answer here is 1.1 times the right one. Where the rise is itself 10 percent, that is
// the price now: 13.2 beside 13.20 / 1.1 = 12, and 2640 beside 2400. In the other rows it is a
// number that is nowhere in the text, such as 264 beside 276 / 1.15 = 240. The skateboard problem
// also carries a question number, "Q3.", and a year; neither is an amount, and 84 / 1.4 = 60 is
// expected.
TEST(PercentHigherBaseValueWordings, DecidesOnAValuationNowAndWhatItCostInAYear) {
  // A value now ("is now valued at") and what it cost in a year named ("what it cost in 2020").
  expect_decided({
      {"A bag of rice is $13.20 now. It is 10 percent higher than the price a year ago. Find the price a year ago, "
       "to the nearest cent.",
       R"j(12)j", {R"j(13.2)j"}},
      {"Find the original price: a watch now sells for $276, which is 15 percent higher than the original price.",
       R"j(240)j", {R"j(264)j"}},
      {"The current price of a bus ticket is $3.30. This price is 10 percent higher than the previous price. Find "
       "the previous price.",
       R"j(3)j", {R"j(3.3)j"}},
      {"Bread costs $4.20 now; that is 5 percent higher than last month's price. Find last month's price.",
       R"j(4)j", {R"j(4.4)j"}},
      {"A hotel charges $231 per night now, which is 5 percent higher than last year. Find last year's price per "
       "night.",
       R"j(220)j", {R"j(242)j"}},
      {"This year the school fee is $2,640, which is 10 percent higher than last year's fee. Find last year's fee.",
       R"j(2400)j", {R"j(2640)j"}},
      {"Gas now costs $3.45 per gallon, 15 percent higher than it cost last year. Find the price per gallon last "
       "year.",
       R"j(3)j", {R"j(3.3)j"}},
      {"A painting is now valued at $6,500, which is 30 percent higher than its value five years ago. Find its value "
       "five years ago.",
       R"j(5000)j", {R"j(5500)j"}},
      {"The price of a cinema ticket rose to $14.40, which is 20 percent higher than the old price. Find the old "
       "price.",
       R"j(12)j", {R"j(13.2)j"}},
      {"Q3. A skateboard costs $84, which is 40 percent higher than what it cost in 2020. Find what it cost in 2020.",
       R"j(60)j", {R"j(66)j"}},
  });
}

// The first row differs from a decided one by a single digit: the rise runs from 2020 and the
// question asks for 2021, so 84 / 1.4 = 60 is the cost in the wrong year. In the same way "five
// years ago" does not answer "ten years ago". The repair row keeps both times the same but puts a
// second amount, $500, beside the $6,500. It is then unclear which value the 30 percent refers to,
// and 6500 / 1.3 = 5000 is not confirmed.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheValuationOrTheYearChanges) {
  // Another year or time asked, or a further sum beside the value.
  expect_withdrawn({
      {"A skateboard costs $84, which is 40 percent higher than what it cost in 2020. Find what it cost in 2021.",
       R"j(60)j"},
      {"A painting is now valued at $6,500, which is 30 percent higher than its value five years ago. Find its value "
       "ten years ago.",
       R"j(5000)j"},
      {"A painting is now valued at $6,500 after a $500 repair, which is 30 percent higher than its value five years "
       "ago. Find its value five years ago.",
       R"j(5000)j"},
  });
}

// The possessive has to be the same word in the rise and in the question; the name at the start
// does not settle whose price is meant. "His salary two years ago" in both places gives 52800 /
// 1.1 = 48000, and "her rent last year" in both gives 1100 / 1.1 = 1000. The wrong answers are the
// amounts now, 52800 and 1100, which a reader would give by repeating the only sum of money in the
// text.
TEST(PercentHigherBaseValueWordings, DecidesOnWhosePriceItWasNamedAlike) {
  // Whose price it was by a possessive ("his salary two years ago"), named alike in the rise and the question.
  expect_decided({
      {"Sam's salary is now $52,800, which is 10 percent higher than his salary two years ago. Find his salary two "
       "years ago.",
       R"j(48000)j", {R"j(52800)j"}},
      {"Ana's rent is now $1,100, which is 10 percent higher than her rent last year. Find her rent last year.",
       R"j(1000)j", {R"j(1100)j"}},
  });
}

// One word is changed in each row, and the candidate is still the quotient of the unchanged
// problem. With "his" in the facts and "her" in the question, 52800 / 1.1 = 48000 would be the
// salary of the wrong person; "my" and "their" after "her" do the same. The row with "two years
// ago" keeps the possessive and changes the time instead, which shows that both parts of the name
// are checked and that a match in one does not excuse the other.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereWhosePriceItWasChanges) {
  // Another possessive in the question, or another time.
  expect_withdrawn({
      {"Sam's salary is now $52,800, which is 10 percent higher than his salary two years ago. Find her salary two "
       "years ago.",
       R"j(48000)j"},
      {"Ana's rent is now $1,100, which is 10 percent higher than her rent last year. Find my rent last year.",
       R"j(1000)j"},
      {"Ana's rent is now $1,100, which is 10 percent higher than her rent last year. Find her rent two years ago.",
       R"j(1000)j"},
      {"Ana's rent is now $1,100, which is 10 percent higher than her rent last year. Find their rent last year.",
       R"j(1000)j"},
  });
}

// The question may be a clause in place of a noun: "what the price was last year" asks for the
// same thing as "last year's price", so 150 / 1.25 = 120 stands. "What the old price was" carries
// its time in the word "old" and needs no other, giving 46 / 1.15 = 40. The wrong values are a
// tenth above the right ones, 132, 44 and 33; the last of them is also the price now in its
// problem.
TEST(PercentHigherBaseValueWordings, DecidesOnWhatThePriceWasAndTheAmountItCost) {
  // The earlier price asked as what it was ("what the price was last year") or as an amount ("the amount it
  // cost last year").
  expect_decided({
      {"A coat costs $150 now, which is 25 percent higher than last year's price. Find what the price was last year.",
       R"j(120)j", {R"j(132)j"}},
      {"A kettle costs $46 now, 15 percent higher than the old price. Find what the old price was.",
       R"j(40)j", {R"j(44)j"}},
      {"A scarf costs $33 now, which is 10 percent higher than last year. Find the amount it cost last year.",
       R"j(30)j", {R"j(33)j"}},
  });
}

// The clause must keep both its past tense and its plain noun. "What the price will be next year"
// has the same shape as an accepted question but looks forward, and no fact here gives a later
// price. "What the sale price was" adds a kind, and "the amount it cost per week" adds a measure
// that the facts lack. The candidates 150 / 1.25 = 120, 33 / 1.1 = 30 and 46 / 1.15 = 40 are the
// answers to the plain questions only.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereWhatThePriceWasIsOfAnotherTimeOrKind) {
  // Another time, kind or measure, or a price to come.
  expect_withdrawn({
      {"A coat costs $150 now, which is 25 percent higher than last year's price. Find what the price was two years "
       "ago.",
       R"j(120)j"},
      {"A coat costs $150 now, which is 25 percent higher than last year's price. Find what the sale price was last "
       "year.",
       R"j(120)j"},
      {"A scarf costs $33 now, which is 10 percent higher than last year. Find the amount it cost per week last year.",
       R"j(30)j"},
      {"A kettle costs $46 now, 15 percent higher than the old price. Find what the price will be next year.",
       R"j(40)j"},
  });
}

// The whole problem is one sentence here: the facts hang on "Given" and the question follows a
// comma, so there is no full stop to separate the earlier price told from the earlier price asked.
// Both say "last year's price", and 150 / 1.25 = 120 is the answer. The wrong value, 150, is the
// price now, which would come out if the amount after "Given" were taken for the thing asked.
TEST(PercentHigherBaseValueWordings, DecidesAfterGivenBeforeTheFacts) {
  // The facts after "Given" ("Given that the first prize is $8 ...", "Given a coat now costs ...").
  expect_decided({
      {"Given a coat now costs $150, which is 25 percent higher than last year's price, find last year's price.",
       R"j(120)j", {R"j(150)j"}},
  });
}

// Each row changes one thing in the decided sentence that starts with "Given". "Next year's price"
// differs from "last year's price" by one word, and treating it as the earlier price would pass
// 150 / 1.25 = 120 for a question the facts cannot answer. "After a $10 discount" leaves open
// whether the rise is counted from $150 or from the $160 before the discount; the second reading
// gives 160 / 1.25 = 128, so the candidate 120 is only one of two possible answers.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheGivenFactsOrTheQuestionChange) {
  // A sum or a later stop asked, a discount told, another year asked.
  expect_withdrawn({
      {"Given a coat now costs $150, which is 25 percent higher than last year's price, find next year's price.",
       R"j(120)j"},
      {"Given a coat now costs $150 after a $10 discount, which is 25 percent higher than last year's price, find "
       "last year's price.",
       R"j(120)j"},
  });
}

// The candidate is 18 in each row, which is the quotient of the two $27 problems only, 27 / 1.5.
// These rows are there for their wording: the change is often in the rise and not in the question,
// as with "when his sister signed up" in the facts and "when he signed up" asked. Asking for "the
// raise" is another trap, since $60 a month at 20 percent gives an old fee of 50 and a raise of
// 10, two different answers from the same facts.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheTimeItBeganOrWhosePriceChanges) {
  // The time someone began, whose price it was, a price now after "Now", what it sold for, a launch and a
  // raise to a level, beside words that change the time, the person, the price or what is asked.
  expect_withdrawn({
      {"Raj pays $88 for his internet plan now, an amount 10 percent higher than the plan cost when his sister "
       "signed up. Find what the plan cost when he signed up.",
       R"j(18)j"},
      {"Raj pays $88 for his internet plan now, an amount 10 percent higher than the plan cost when he signed up. "
       "Find what the plan cost when he first signed up.",
       R"j(18)j"},
      {"Sam's salary is now $52,800, which is 10 percent higher than her salary two years ago. Find his salary two "
       "years ago.",
       R"j(18)j"},
      {"Now $27 after tax, which is 50 percent higher than before. Find the price before.",
       R"j(18)j"},
      {"Now $27, which is 50 percent higher than before tax. Find the price before.",
       R"j(18)j"},
      {"A textbook sells for $91. That is 30 percent higher than what it sold for used two years ago. Find the "
       "earlier price, to the cent.",
       R"j(18)j"},
      {"A lamp goes for $45 now, which is 50 percent higher than what it went for in the sale last year. Find last "
       "year's price.",
       R"j(18)j"},
      {"the rent is $1,200 now, which is 20 percent higher than when we moved in. find the deposit when we moved in",
       R"j(18)j"},
      {"A laptop costs $1,380 now. That's 15 percent higher than the price when it launched. Find the launch price "
       "of the tablet.",
       R"j(18)j"},
      {"The gym fee is $60 a month now, after being raised to a level 20 percent higher than the old fee. Find the "
       "raise.",
       R"j(18)j"},
  });
}

// A plural subject does not mean several prices are at stake. "Ticket prices rose to $33" gives
// one amount, and the question asks for one price, so the sum is the usual 33 / 1.1 = 30. The time
// now is "this season" and the earlier one "last season", named alike in the rise and the
// question. The price now, 33, is the answer to refuse.
TEST(PercentHigherBaseValueWordings, DecidesOnPricesNamedInThePlural) {
  // Prices named in the plural ("Ticket prices rose to $33 this season").
  expect_decided({
      {"Ticket prices rose to $33 this season, which is 10 percent higher than last season. Find last season's price.",
       R"j(30)j", {R"j(33)j"}},
  });
}

// A plural leaves more room for groups, so any word that picks one out withdraws: "for children"
// in the question, or "for adults" in the facts with none in the question. "The two prices" asks
// for more than the single value 33 / 1.1 = 30 can give. "Next season's price" differs from the
// decided question in one word and points the other way in time, where a rise from last season
// says nothing.
TEST(PercentHigherBaseValueWordings, WithdrawsWherePluralPricesAreOfOthersOrAnotherTime) {
  // Another group, two prices, or another season asked.
  expect_withdrawn({
      {"Ticket prices rose to $33 this season, which is 10 percent higher than last season. Find last season's price "
       "for children.",
       R"j(30)j"},
      {"Ticket prices rose to $33 this season, which is 10 percent higher than last season. Find next season's price.",
       R"j(30)j"},
      {"Ticket prices rose to $33 this season for adults, which is 10 percent higher than last season. Find last "
       "season's price.",
       R"j(30)j"},
      {"Ticket prices rose to $33 this season, which is 10 percent higher than last season. Find the two prices last "
       "season.",
       R"j(30)j"},
  });
}

TEST(PercentHigherBaseValueWordings, DecidesOnThePriceBackThen) {
  // The earlier price asked as the price back then, the time the facts named ("when i started uni").
  expect_decided({
      {"bus fare $2.75 now, 10 percent higher than when i started uni. find the fare back then",
       R"j(2.5)j", {R"j(2.75)j"}},
      {"A pass is $33 now, 10 percent higher than two years ago. Find the price back then.",
       R"j(30)j", {R"j(33.0)j"}},
  });
}

// "Back then" stays tied to the one moment the facts give, so starting and finishing uni must not
// be mixed up. The unit matters as well: the fare back then is 2.75 / 1.1 = 2.5 dollars, and asked
// in cents it would be 250. For the pass, 33 / 1.1 = 30 answers the plain question, but two passes
// would need another sum, and "back then and now" asks for two prices where one value is offered.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereThePriceBackThenIsMeasuredOrTimedOtherwise) {
  // Another unit or quantity, another time, the price now too.
  expect_withdrawn({
      {"bus fare $2.75 now, 10 percent higher than when i started uni. find the fare back then in cents",
       R"j(30)j"},
      {"bus fare $2.75 now, 10 percent higher than when i started uni. find the fare when i finished uni",
       R"j(30)j"},
      {"A pass is $33 now, 10 percent higher than two years ago. Find the price back then for two passes.",
       R"j(30)j"},
      {"A pass is $33 now, 10 percent higher than two years ago. Find the price back then and now.",
       R"j(30)j"},
  });
}

TEST(PercentHigherBaseValueWordings, DecidesOnAnAmountARaiseByTheSellerAndPleaseAfterTheVerb) {
  // The price now as an amount it comes to, a rise by who sets the price, the earlier price as that one, and please
  // after the verb of asking.
  expect_decided({
      {"The price of the bike is $132 now, it is 10 percent higher than in the last year. Find please the price "
       "of last year.",
       R"j(120)j", {R"j(145.2)j", R"j(118.8)j"}},
      {"A monthly phone bill amounts to $46, an amount 15 percent higher than the previous bill. Find the "
       "previous bill.",
       R"j(40)j", {R"j(52.9)j", R"j(39.1)j"}},
      {"The rent amounts to $1,050, which is 5 percent higher than the old rent. Find the old rent.",
       R"j(1000)j", {R"j(1102.5)j", R"j(997.5)j"}},
      {"Find the original price of the lamp. Now it sells for $66, which is 10 percent higher than that original "
       "price.",
       R"j(60)j", {R"j(72.6)j", R"j(59.4)j"}},
      {"The bag now costs $75, 25 percent higher than that earlier price. Find the earlier price.",
       R"j(60)j", {R"j(93.75)j", R"j(56.25)j"}},
      {"A museum raised its ticket price to $18. The new price is 20 percent higher than the old price. Find the "
       "old price.",
       R"j(15)j", {R"j(21.6)j", R"j(14.4)j"}},
  });
}

// "Raised by $240 to $2,640" agrees with the rise, since 2640 / 1.1 = 2400 and 2640 - 240 = 2400,
// and it is withdrawn even so, because a second amount stands beside the price now. "The last year
// of the lease" and "the last month of sale" look like a time just past but belong to something
// else. In the parking row the price and the rise are of two different fees, so 60 / 1.1, about
// 54.55, mixes them.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheAmountTheRaiseOrThatPriceChanges) {
  // Another measure, a time of something else, what is added or raised by, or another thing's price.
  expect_withdrawn({
      {"The price of the bike is $132 now, it is 10 percent higher than in the last year of the lease. Find "
       "please the price of last year.",
       R"j(120)j"},
      {"The rent amounts to $1,050 with tax, which is 5 percent higher than the old rent. Find the old rent.",
       R"j(1000)j"},
      {"The rent amounts to $1,050 a year, which is 5 percent higher than the old monthly rent. Find the old rent.",
       R"j(1000)j"},
      {"Find the amount of the increase. The rent amounts to $1,050, which is 5 percent higher than the old rent.",
       R"j(1000)j"},
      {"A gym raised its annual fee to $2,640. The new fee is 10 percent higher than the old monthly fee. Find "
       "the old fee.",
       R"j(2400)j"},
      {"A gym raised its annual fee by $240 to $2,640. The new fee is 10 percent higher than the old fee. Find "
       "the old fee.",
       R"j(2400)j"},
      {"A gym raised its annual fee to $2,640. The new fee is 10 percent higher than the old fee. Find the old "
       "monthly fee.",
       R"j(2400)j"},
      {"A gym raised its parking fee to $60. The new membership fee is 10 percent higher than the old fee. Find "
       "the old fee.",
       R"j(54.55)j"},
      {"The bag now costs $75, 25 percent higher than that earlier price plus tax. Find the earlier price.",
       R"j(60)j"},
      {"The bag now costs $75, 25 percent higher than that earlier price. Find the earlier price of the strap.",
       R"j(60)j"},
      {"A gym raised its annual fee to $2,640 per member. The new fee is 10 percent higher than the old fee per "
       "family. Find the old fee.",
       R"j(2400)j"},
      {"The price of the laptop is now $96.60, it is 5 percent higher than in the last month of sale. Find please "
       "the price of last month.",
       R"j(92)j"},
      {"A water bill amounts to $69, an amount 50 percent higher than the previous bill. Find the amount of the "
       "previous bill's tax.",
       R"j(46)j"},
      {"A water bill amounts to $69 after the discount, an amount 50 percent higher than the previous bill. Find "
       "the previous bill.",
       R"j(46)j"},
  });
}

// The letter gets its meaning in the first sentence, and the rise and the question then use only
// the letter, so the definition has to be carried through the whole text. P stands for the
// original price and gives 66 / 1.1 = 60; R stands for last year's rent and gives 1260 / 1.05 =
// 1200. The wrong values apply the rise again or take it off the price now: 72.6 and 59.4 for P,
// 1323 and 1197 for R. "In dollars" after the letter adds nothing new.
TEST(PercentHigherBaseValueWordings, DecidesOnTheEarlierPriceNamedByALetterFirst) {
  // "Let P be the original price.", then the price now and its rise over P, and P asked.
  expect_decided({
      {"Let P be the original price. A lamp now costs $66, which is 10 percent higher than P. Find P.",
       R"j(60)j", {R"j(72.6)j", R"j(59.4)j"}},
      {"Let R be last year's rent. The rent this year is $1,260, 5 percent higher than R. Find R in dollars.",
       R"j(1200)j", {R"j(1323)j", R"j(1197)j"}},
  });
}

// Some candidates are the true answer to the changed question and are still withdrawn. With "Find
// R + 100", 1260 / 1.05 = 1200 and the candidate is 1300. With "10 percent higher than 2P", 66 /
// 1.1 = 60 is 2P and the candidate is 30. The frame covers the bare letter and no sum built on it.
// A letter defined but missing from the rise also withdraws, as in "5 percent higher than the
// original rent" after R was set as last year's rent.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheLetterOrWhatItNamesChanges) {
  // Another letter, another time or thing for the letter, another unit, or more asked than the letter.
  expect_withdrawn({
      {"Let R be last year's rent. The rent this year is $1,260, 5 percent higher than R. Find R in euros.",
       R"j(1200)j"},
      {"Let R be last year's rent. The rent this year is $1,260, 5 percent higher than Q. Find R.",
       R"j(1200)j"},
      {"Let R be last year's rent. The rent this year is $1,260, 5 percent higher than R. Find R + 100.",
       R"j(1300)j"},
      {"Let R be last year's rent. The rent this year is $1,260, 5 percent higher than the rent two years ago. Find R.",
       R"j(1200)j"},
      {"Let R be last year's rent. The rent this year is $1,260, 5 percent higher than the original rent. Find R.",
       R"j(1200)j"},
      {"Let P be the original price. A lamp now costs $66, which is 10 percent higher than 2P. Find P.",
       R"j(30)j"},
      {"Let P be the original price. A lamp now costs $66 with tax, which is 10 percent higher than P. Find P.",
       R"j(60)j"},
      {"Let P be the original price of the shade. A lamp now costs $66, which is 10 percent higher than P. Find P.",
       R"j(60)j"},
      {"Let P be the original price. A lamp now costs $66, which is 10 percent higher than P. Find P and the rise.",
       R"j(60)j"},
  });
}

// The misspelt "It's" still starts a sentence about the bike of the sentence before, so the price
// and the rise belong to one thing and 240 / 1.2 = 200 is decided. Accepting the slip must not
// change the sum: 240 * 1.2 = 288 and 240 * 0.8 = 192 stay wrong. "The price of last year" is
// taken as last year's price, the time in which the rise was told.
TEST(PercentHigherBaseValueWordings, DecidesWithItsWrittenWithAnApostrophe) {
  // "It's price" for "its price", a slip of spelling.
  expect_decided({
      {"A bike costs $240 now. It's price is 20 percent higher than last year. Find the price of last year.",
       R"j(200)j", {R"j(288)j", R"j(192)j"}},
  });
}

// The tolerance for "It's price" covers those two words and no more. A word between them, as in
// "It's rental price", names another kind of price, and the row spelt "Its rental price" shows
// that the kind withdraws the problem and not the apostrophe. A helmet in the rise or in the
// question makes it the price of another thing. The candidate 240 / 1.2 = 200 is the bike's
// earlier price in all of these, and none of them asks for just that.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereItsPriceIsAnotherThingsOrKind) {
  // Another thing's price, a rental price, or a price with more in it.
  expect_withdrawn({
      {"A bike costs $240 now. It's price is 20 percent higher than last year's helmet. Find the price of last year.",
       R"j(200)j"},
      {"A bike costs $240 now. It's rental price is 20 percent higher than last year. Find the price of last year.",
       R"j(200)j"},
      {"A bike costs $240 now. Its rental price is 20 percent higher than last year. Find the price of last year.",
       R"j(200)j"},
      {"A bike costs $240 now. It's price is 20 percent higher than last year. Find the price of last year's helmet.",
       R"j(200)j"},
      {"A bike costs $240 now. It's price with tax is 20 percent higher than last year. Find the price of last year.",
       R"j(200)j"},
  });
}

// The usual order is turned round: the rise comes first and the price now is joined to it by
// "and", with the ticket as the subject of both. That shared subject is what lets $56 be taken as
// the price that is 12 percent higher, giving 56 / 1.12 = 50. The wrong answers are 56 * 1.12 =
// 62.72 and 56 * 0.88 = 49.28, the second of them less than a dollar away.
TEST(PercentHigherBaseValueWordings, DecidesWithTheRiseFirstAndThePriceJoinedByAnd) {
  // "A ticket is 12 percent higher than last year's price and costs $56 now."
  expect_decided({
      {"A ticket is 12 percent higher than last year's price and costs $56 now. Find last year's price.",
       R"j(50)j", {R"j(62.72)j", R"j(49.28)j"}},
  });
}

// After "and" the amount must be the full price of the same ticket now. "Costs $56 more" makes it
// a difference: if 12 percent is $56, the earlier price is 56 / 0.12, about 466.67, far from the
// candidate 50. "The parking costs $56" gives the second half its own subject. The row in the past
// tense, "was ... and cost $56 then", has no price now at all, so there is nothing for the rise to
// lead back from.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereThePriceJoinedByAndSaysMore) {
  // A price of more, of two, of another thing, with a fee, per person, or then.
  expect_withdrawn({
      {"A ticket is 12 percent higher than last year's price and costs $56 more now. Find last year's price.",
       R"j(50)j"},
      {"A ticket is 12 percent higher than last year's price and costs $56 for two now. Find last year's price.",
       R"j(50)j"},
      {"A ticket is 12 percent higher than last year's price and the parking costs $56 now. Find last year's price.",
       R"j(50)j"},
      {"A ticket is 12 percent higher than last year's price and costs $56 with the fee. Find last year's price.",
       R"j(50)j"},
      {"A ticket is 12 percent higher than last year's price and it costs $56 per person now. Find last year's "
       "price per family.",
       R"j(50)j"},
      {"A ticket was 12 percent higher than last year's price and cost $56 then. Find last year's price.",
       R"j(50)j"},
      {"A ticket is 12 percent higher than last year's price and costs $56 in euros now. Find last year's price.",
       R"j(50)j"},
  });
}

// The amount sits in a clause between two commas, so the subject "the ticket price" and its rise
// are split by the very number they need. Joining them across the clause gives 27 / 1.08 = 25. The
// wrong answers are 27 * 1.08 = 29.16 and 27 * 0.92 = 24.84; the second rounds to 25, so it is
// refused only if the comparison looks at the cents.
TEST(PercentHigherBaseValueWordings, DecidesWithThePriceNowInAClauseOfItsOwn) {
  // "The ticket price, which is now $27, is 8 percent higher than ..."
  expect_decided({
      {"The ticket price, which is now $27, is 8 percent higher than last season's price. Find last season's price.",
       R"j(25)j", {R"j(29.16)j", R"j(24.84)j"}},
  });
}

// The clause between the commas must say "is now" and the amount, and nothing else. "Which was
// $27" withdraws even without a date, since the price may have changed since, and "was $27 last
// year" gives the amount a time that is not now. "For two" and "with fees" make $27 more than one
// ticket's price. The candidate 27 / 1.08 = 25 stays the same in all the rows, so only the words
// separate them from the decided problem.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereThePriceInItsClauseSaysMore) {
  // A price for two, of another time, with fees, of another thing, or another season asked.
  expect_withdrawn({
      {"The ticket price, which is now $27 for two, is 8 percent higher than last season's price. Find last "
       "season's price.",
       R"j(25)j"},
      {"The ticket price, which was $27 last year, is 8 percent higher than last season's price. Find last "
       "season's price.",
       R"j(25)j"},
      {"The ticket price, which was $27, is 8 percent higher than last season's price. Find last season's price.",
       R"j(25)j"},
      {"The ticket price, which is now $27, is 8 percent higher than last season's parking price. Find last "
       "season's price.",
       R"j(25)j"},
      {"The ticket price, which is now $27 with fees, is 8 percent higher than last season's price. Find last "
       "season's price.",
       R"j(25)j"},
      {"The ticket price, which is now $27, is 8 percent higher than last season's price. Find next season's price.",
       R"j(25)j"},
  });
}

// There are two wrong answers to a row: the percentage taken off the price now, and the right
// answer plus 1. The yearly fee has 230 * 0.85 = 195.50 and 201 beside 230 / 1.15 = 200. Amounts
// such as "$ 88", with a space after the sign, read like the others: 88 / 1.1 = 80. For the cook,
// "per hour" in the facts and "hourly" in the question are the same measure, so 24 / 1.2 = 20 is
// decided.
TEST(PercentHigherBaseValueWordings, DecidesAfterAnIncreaseOnAFeeChargedAndAPriceInThePast) {
  // "After an increase,", "the fee charged last year", "the price in the past", "Find y, the original price, if".
  expect_decided({
      {"After an increase, a desk lamp sells for $52; this is 30 percent higher than the original price. "
       "Find the original price.",
       R"j(40)j", {R"j(36.40)j", R"j(41)j"}},
      {"Find the old fare. After an increase, the bus fare is $3.30, which is 10 percent higher than the "
       "old fare.",
       R"j(3)j", {R"j(2.97)j", R"j(4)j"}},
      {"A haircut costs $36, 20 percent higher than the price charged in the previous year. Find the "
       "price charged in the previous year.",
       R"j(30)j", {R"j(28.80)j", R"j(31)j"}},
      {"The price of a bus pass is 25 percent higher than it was in the past. Today it costs $75. Find "
       "the price in the past.",
       R"j(60)j", {R"j(56.25)j", R"j(61)j"}},
      {"A sandwich costs $9 now, which is 50 percent higher than the price in the past. Find the price in "
       "the past.",
       R"j(6)j", {R"j(4.50)j", R"j(7)j"}},
      {"The yearly fee of $230 is 15 percent higher than the fee charged last year. Find the fee charged "
       "last year.",
       R"j(200)j", {R"j(195.50)j", R"j(201)j"}},
      {"Find y, the original price, if a lamp priced at $ 88 is 10 percent higher than y.",
       R"j(80)j", {R"j(79.20)j", R"j(81)j"}},
      {"Lamp now $ 60, i.e. 20 percent higher than before the change. Find the old price.",
       R"j(50)j", {R"j(48.00)j", R"j(51)j"}},
      {"A bike now sells for $ 330, i.e. 10 percent higher than last year's price. Find last year's "
       "price.",
       R"j(300)j", {R"j(297.00)j", R"j(301)j"}},
      {"A cook now earns $24 per hour, which is 20 percent higher than the earlier wage. Find the "
       "earlier hourly wage.",
       R"j(20)j", {R"j(19.20)j", R"j(21)j"}},
      {"Find the old weekly salary: a clerk now earns $660 per week, an amount 10 percent higher than "
       "the old salary.",
       R"j(600)j", {R"j(594.00)j", R"j(601)j"}},
  });
}

// The candidate is 0 in the first rows, which is no quotient of any problem here, and a plausible
// value in the later ones, so the words have to withdraw in both cases. "Twice the price before
// the change" shows the danger of the plausible ones: 60 / 1.2 = 50 is twice the price, and the
// price itself is 25. "20 percent lower" needs another division, 60 / 0.8 = 75. "After an increase
// of 10 percent" puts a second percentage beside the 30 that counts.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheChargeThePastTheLetterOrTheWageSaysMore) {
  // Another payer, a span of the past, another letter or price, a fall, a wage with more in it or another measure.
  expect_withdrawn({
      {"After an increase of $5, a lamp sells for $52; this is 30 percent higher than the original "
       "price. Find the original price.",
       R"j(0)j"},
      {"The yearly club fee of $230 is 15 percent higher than the fee charged to members last year. Find "
       "the fee charged to guests last year.",
       R"j(0)j"},
      {"A haircut costs $36, 20 percent higher than the price charged in the previous year. Find the "
       "price charged two years ago.",
       R"j(0)j"},
      {"The price of a bus pass is 25 percent higher than it was in the past two years. Today it costs "
       "$75. Find the price in the past.",
       R"j(0)j"},
      {"Find y, the original price, if a lamp priced at $ 88 is 10 percent higher than z.",
       R"j(0)j"},
      {"Find y, the new price, if a lamp priced at $ 88 is 10 percent higher than y.",
       R"j(0)j"},
      {"Lamp now $ 60, i.e. 20 percent lower than before the change. Find the old price.",
       R"j(0)j"},
      {"A cook now earns $24 per hour, which is 20 percent higher than the earlier wage. Find the "
       "earlier weekly wage.",
       R"j(0)j"},
      {"A cook now earns $24 per hour after tax, which is 20 percent higher than the earlier wage. Find "
       "the earlier hourly wage.",
       R"j(0)j"},
      {"The yearly fee of $230 is 15 percent higher than the fee paid by the club last year. Find the "
       "fee paid last year.",
       R"j(200)j"},
      {"A haircut costs $36, 20 percent higher than the price charged in the past. Find the price "
       "charged in the past 3 years.",
       R"j(30)j"},
      {"A sandwich costs $9 now, which is 50 percent higher than the price in the past year. Find the "
       "price in the past week.",
       R"j(6)j"},
      {"Find y, the original price, if a lamp priced at $ 88 is 10 percent higher than y. Find y in "
       "euros.",
       R"j(80)j"},
      {"Find y, the original weekly price, if a lamp priced at $ 88 is 10 percent higher than y.",
       R"j(80)j"},
      {"Lamp now $ 60, i.e. 20 percent higher than twice the price before the change. Find the old "
       "price.",
       R"j(50)j"},
      {"Lamp now $ 60, i.e. the price is 20 percent higher than before the change plus tax. Find the old "
       "price.",
       R"j(50)j"},
      {"A cook now earns $24 per hour more, which is 20 percent higher than the earlier wage. Find the "
       "earlier hourly wage.",
       R"j(20)j"},
      {"A cook now earns $24 per hour in tips, which is 20 percent higher than the earlier wage. Find "
       "the earlier hourly wage.",
       R"j(20)j"},
      {"The phone has price $99 off now and this is 10 percent higher than the price in the past month. "
       "Please find the price of the past month.",
       R"j(90)j"},
      {"The phone has price $99 now and this is 10 percent higher than the price in the past two months. "
       "Please find the price of the past month.",
       R"j(90)j"},
      {"After an increase of 10 percent, a desk lamp sells for $52; this is 30 percent higher than the "
       "original price. Find the original price.",
       R"j(40)j"},
  });
}

// The letter follows the words it stands for, "the original price y", and the question may then
// use the letter alone. In "Find the old price p, given: ..." the pair is repeated in the rise
// without an article, and 66 / 1.1 = 60 is expected. The last row has no description at all: "20
// percent higher than y. Find y." is enough, since y can only be what the $90 is measured from, 90
// / 1.2 = 75. The wrong 76 and 72.00 lie on both sides.
TEST(PercentHigherBaseValueWordings, DecidesOnTheEarlierPriceNamedThenItsLetter) {
  // "the original price y. Find y.", "Find the old price p, given: ... higher than old price p".
  expect_decided({
      {"Find the old price p, given: new price = $66; the new price is 10 percent higher than old price "
       "p.",
       R"j(60)j", {R"j(59.40)j", R"j(61)j"}},
      {"A bag now costs $90, which is 20 percent higher than the original price y. Find y.",
       R"j(75)j", {R"j(72.00)j", R"j(76)j"}},
      {"Find the previous rent r if the rent is now $1,050, 5 percent higher than the previous rent r.",
       R"j(1000)j", {R"j(997.50)j", R"j(1001)j"}},
      {"A bag now costs $90, which is 20 percent higher than y. Find y.",
       R"j(75)j", {R"j(72.00)j", R"j(76)j"}},
  });
}

// Letter and description have to agree in both places. "New price p" in the rise contradicts "old
// price p" in the question, and "the weekly rent r" adds a measure the question lacks. Sums on the
// letter withdraw as well: with 90 / 1.2 = 75, "y + 10" would be 85, "2y" would be 150 and y in
// cents 7500. The candidate is 0 throughout, which answers none of these problems, so the rows
// rest on their words alone.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheLetterAfterThePriceChanges) {
  // Another letter, another price or thing for it, another measure, or more than the letter asked.
  expect_withdrawn({
      {"Find the old price p, given: new price = $66; the new price is 10 percent higher than old price "
       "q.",
       R"j(0)j"},
      {"Find the old price p, given: new price = $66; the new price is 10 percent higher than new price "
       "p.",
       R"j(0)j"},
      {"A bag now costs $90, which is 20 percent higher than the original price y of a belt. Find y.",
       R"j(0)j"},
      {"A bag now costs $90, which is 20 percent higher than the original price y. Find y + 10.",
       R"j(0)j"},
      {"Find the previous rent r if the rent is now $1,050, 5 percent higher than the weekly rent r.",
       R"j(0)j"},
      {"A bag now costs $90, which is 20 percent higher than the original price y. Find z.",
       R"j(0)j"},
      {"A bag now costs $90, which is 20 percent higher than the original price y. Find 2y.",
       R"j(0)j"},
      {"A bag now costs $90, which is 20 percent higher than the original price y. Find y in cents.",
       R"j(0)j"},
      {"A bag now costs $90 after tax, which is 20 percent higher than the original price y. Find y.",
       R"j(0)j"},
  });
}

// Two or three words may stand between the time and the noun of the price, as in "weekly cleaning
// service fee", and the time still belongs to the fee. The rise then speaks only of "the fee
// charged last year", which is taken to be for the same span, so 84 / 1.2 = 70. The wrong answers
// are 67.20, the percentage taken off, and 71, one too many. The withdrawing test after this one
// names the span a second time and differently.
TEST(PercentHigherBaseValueWordings, DecidesOnAPriceNamedWithItsTimeBeforeTheObject) {
  // "The monthly gym membership fee of $60", "The yearly parking permit fee of $330".
  expect_decided({
      {"The weekly cleaning service fee of $84 is 20 percent higher than the fee charged last year. Find "
       "the fee charged last year.",
       R"j(70)j", {R"j(67.20)j", R"j(71)j"}},
      {"A monthly streaming plan price of $15 is 25 percent higher than the original price. Find the "
       "original price.",
       R"j(12)j", {R"j(11.25)j", R"j(13)j"}},
      {"The monthly gym membership fee of $60 is 20 percent higher than the fee charged last year. Find "
       "the fee charged last year.",
       R"j(50)j", {R"j(48.00)j", R"j(51)j"}},
      {"The yearly parking permit fee of $330 is 10 percent higher than last year's fee. Find last "
       "year's fee.",
       R"j(300)j", {R"j(297.00)j", R"j(301)j"}},
  });
}

// Leaving the span out in the rise or the question is allowed, but naming another one is not.
// "Weekly" in the facts with "monthly" in the question would need a count of weeks in a month, and
// "per day" a division by seven: 84 / 1.2 = 70 a week is 10 a day. When the rise itself runs from
// a monthly fee, a weekly amount is compared with a monthly one, and the quotient is not last
// year's weekly fee at all.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereThatTimeIsAnotherInTheQuestionOrTheRise) {
  // A monthly fee asked of a weekly one, a monthly fee it rose from, or a price per day asked.
  expect_withdrawn({
      {"The weekly cleaning service fee of $84 is 20 percent higher than the fee charged last year. Find "
       "the monthly fee charged last year.",
       R"j(0)j"},
      {"The weekly cleaning service fee of $84 is 20 percent higher than the monthly fee charged last "
       "year. Find the fee charged last year.",
       R"j(0)j"},
      {"The weekly cleaning service fee of $84 is 20 percent higher than the fee charged last year. Find "
       "the fee charged last year per day.",
       R"j(0)j"},
  });
}

// One row turns on a single letter in an abbreviation: "i.e." restates the price and lets the rise
// belong to it, while "e.g." makes the rise an example, so 60 / 1.2 = 50 is not confirmed. "60
// percent lower" beside a candidate of 72 / 1.6 = 45 shows that the direction must be read too,
// since lower would mean 72 / 0.4 = 180. Where x is "the old price of a pass" and the price now is
// of a ticket, the letter stands for another thing.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheChargeThePastTheLetterOrTheAbbreviationChanges) {
  // A charge for two or by someone, a future or another span asked, "e.g.", a new price asked, another letter or measure.
  expect_withdrawn({
      {"A haircut costs $36, 20 percent higher than the price charged for two last year. Find the price "
       "charged last year.",
       R"j(30)j"},
      {"A haircut costs $36, 20 percent higher than the price paid by students last year. Find the price "
       "paid last year.",
       R"j(30)j"},
      {"A haircut costs $36, 20 percent higher than the price charged in the past. Find the price "
       "charged in the future.",
       R"j(30)j"},
      {"The phone has price $99 now and this is 10 percent higher than the price in the past month. "
       "Please find the price of the next month.",
       R"j(90)j"},
      {"The phone has price $99 now and this is 10 percent higher than the price in the past month. "
       "Please find the price in the past year.",
       R"j(90)j"},
      {"Lamp now $ 60, i.e. 20 percent higher than before the change. Find the new price.",
       R"j(50)j"},
      {"Lamp now $ 60, e.g. 20 percent higher than before the change. Find the old price.",
       R"j(50)j"},
      {"Find x, the old price, if a ticket priced at $ 63 is 50 percent higher than y.",
       R"j(42)j"},
      {"Find x, the old weekly price, if a ticket priced at $ 63 is 50 percent higher than x.",
       R"j(42)j"},
      {"Find x, the old price of a pass, if a ticket priced at $ 63 is 50 percent higher than x.",
       R"j(42)j"},
      {"Find the old price x, given: new price = $72; the new price is 60 percent higher than old price "
       "y.",
       R"j(45)j"},
      {"Find the old price x, given: new price = $72; the new price is 60 percent lower than old price "
       "x.",
       R"j(45)j"},
      {"Find the old price x, given: new price = $72 per month; the new price is 60 percent higher than "
       "old weekly price x.",
       R"j(45)j"},
  });
}

// The season stands before the noun it describes and after an article, and the time of the price
// is given elsewhere, by "now" and "last year". The dress therefore gives 78 / 1.3 = 60 with no
// season in play. Without this reading, the rule that a price belongs to one season would stop
// plain problems like these. The wrong answers are the percentage taken off and one too many:
// 54.60 and 61 for the dress, 39.90 and 41 for the wreath.
TEST(PercentHigherBaseValueWordings, DecidesOnAThingNamedByItsSeason) {
  // "a winter coat", "a spring jacket": the season names the kind of thing, never the time of a price.
  expect_decided({
      {"The price of a summer dress is now $78, which is 30 percent higher than its price last year. "
       "Find last year's price.",
       R"j(60)j", {R"j(54.60)j", R"j(61)j"}},
      {"A spring jacket costs $88 now, 10 percent higher than last year's price. Find last year's price.",
       R"j(80)j", {R"j(79.20)j", R"j(81)j"}},
      {"The price of an autumn wreath is now $42, which is 5 percent higher than the original price. "
       "Find the original price.",
       R"j(40)j", {R"j(39.90)j", R"j(41)j"}},
  });
}

// The same words become a time as soon as they describe the price: "the winter price" or "its
// winter price" is a price of a season, and the facts about a summer dress do not give it. "In
// summer a spring jacket" holds both uses in one sentence, the first a time and the second a kind
// of jacket. The candidate is 0 in each row, while the usual sums would give 78 / 1.3 = 60 and 88
// / 1.1 = 80.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereASeasonIsTheTimeOfAPrice) {
  // A season's price asked or risen from, another seasonal thing, or a season now beside another asked.
  expect_withdrawn({
      {"The price of a summer dress is now $78, which is 30 percent higher than its price last year. "
       "Find the winter price.",
       R"j(0)j"},
      {"The price of a summer dress is now $78, which is 30 percent higher than its winter price. Find "
       "last year's price.",
       R"j(0)j"},
      {"A spring jacket costs $88 now, 10 percent higher than the winter coat's price last year. Find "
       "last year's price.",
       R"j(0)j"},
      {"A spring jacket costs $88 now, 10 percent higher than last year's price. Find last year's price "
       "of a winter jacket.",
       R"j(0)j"},
      {"In summer a spring jacket costs $88, 10 percent higher than last year's price. Find last year's "
       "winter price.",
       R"j(0)j"},
  });
}

// A letter may be asked only if the facts set it as the earlier price. With "Let y be the new
// price", asking for y asks for 90, and the candidate 90 / 1.2 = 75 is the value of x. In the row
// where the old price is 10 percent higher than the new one the roles are turned round: from $66
// the old price would be 66 * 1.1 = 72.6, not the candidate 60. The coat row compares a winter
// coat with a summer coat, so 156 / 1.3 = 120 is no price of last year.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheLetterAskedIsNotTheEarlierPrice) {
  // A letter the facts do not name, another letter, more asked, a letter for another thing or for the new price, or another coat.
  expect_withdrawn({
      {"A bag now costs $90, which is 20 percent higher than last year's price. Find y.",
       R"j(75)j"},
      {"Let y be the new price. A bag now costs $90, 20 percent higher than the original price x. Find "
       "y.",
       R"j(75)j"},
      {"A bag now costs $90, which is 20 percent higher than the original price x. Find y.",
       R"j(75)j"},
      {"A bag now costs $90, which is 20 percent higher than the original price x. Find x and y.",
       R"j(75)j"},
      {"A bag now costs $90, which is 20 percent higher than the original price x. Find x%.",
       R"j(75)j"},
      {"A bag now costs $90, which is 20 percent higher than the original price x of the belt. Find x.",
       R"j(75)j"},
      {"Find the old price p, given: new price = $66; the old price is 10 percent higher than new price "
       "p.",
       R"j(60)j"},
      {"A winter coat costs $156 now, 30 percent higher than the price of a summer coat. Find the price "
       "of a winter coat last year.",
       R"j(120)j"},
  });
}

// The price now told after the rise in a sentence of its own that starts
// "If", a price that "equals" its amount, and the price of the one before
// of what is priced ("the cost of the last trip").
TEST(PercentHigherBaseValueWordings, DecidesOnThePriceNowAfterIfOnEqualsAndOnTheOneBefore) {
  // "The last trip" and "the previous concert" name the earlier price by the thing and not by a
  // date, which works because the same noun is priced now: 130 / 1.3 = 100 and 52 / 1.3 = 40. For
  // the fare the two wrong values are 5 * 0.75 = 3.75 and 5, which is both the price now and one
  // more than 5 / 1.25 = 4. In the bicycle problem "spring" is asked as it was told, giving 108 /
  // 1.5 = 72.
  expect_decided({
      {"The price of a bicycle is 50 percent higher than it was in spring. If the bicycle costs $108 now, find the "
       "spring price.",
       R"j(72)j", {R"j(54)j", R"j(73)j"}},
      {"The fare is 25 percent higher than last year and equals $5. Find last year's fare.", R"j(4)j",
       {R"j(3.75)j", R"j(5)j"}},
      {"Current cost of the school trip: $130 per student. It is 30 percent higher than the cost of the last "
       "trip. Find the cost of the last trip.",
       R"j(100)j", {R"j(91)j", R"j(101)j"}},
      {"The current price of the concert is $52. It is 30 percent higher than the price of the previous concert. "
       "Find the price of the previous concert.",
       R"j(40)j", {R"j(36.40)j", R"j(41)j"}},
  });
}

// Another time or thing after "If", more than the amount after "equals",
// and another thing, another time or more than one before.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheIfTheEqualsOrTheOneBeforeSaysMore) {
  // "The last trip" must stay one thing of the same kind: "the last bus" is another thing, "the
  // last two trips" is more than one, and "the first trip" need not be the one before. Asking for
  // "the trip last year" withdraws as well, since the trip before may have been in another year.
  // "Costs $108 more now" turns the amount into a difference; at 50 percent that would make the
  // spring price 108 / 0.5 = 216, three times the candidate 72.
  expect_withdrawn({
      {"The price of a bicycle is 50 percent higher than it was in spring. If the bicycle costs $108 next year, "
       "find the spring price.", R"j(72)j"},
      {"The price of a bicycle is 50 percent higher than it was in spring. If the helmet costs $108 now, find the "
       "spring price.", R"j(72)j"},
      {"The price of a bicycle is 50 percent higher than it was in spring. If the bicycle costs $108 more now, "
       "find the spring price.", R"j(72)j"},
      {"The fare is 25 percent higher than last year and equals $5 plus tax. Find last year's fare.", R"j(4)j"},
      {"The fare is 25 percent higher than last year and equals $5 for two. Find last year's fare.", R"j(4)j"},
      {"Current cost of the school trip: $130 per student. It is 30 percent higher than the cost of the last "
       "bus. Find the cost of the last bus.", R"j(100)j"},
      {"Current cost of the school trip: $130 per student. It is 30 percent higher than the cost of the last "
       "trip. Find the cost of the trip last year.", R"j(100)j"},
      {"Current cost of the school trip: $130 per student. It is 30 percent higher than the cost of the last "
       "two trips. Find the cost of the last two trips.", R"j(100)j"},
      {"Current cost of the school trip: $130 per student. It is 30 percent higher than the cost of the last "
       "trip. Find the cost of the first trip.", R"j(100)j"},
  });
}

// What someone pays "in rent", "in fees": the price now by its name.
TEST(PercentHigherBaseValueWordings, DecidesWhereSomeonePaysAnAmountInAPrice) {
  // The thing priced is missing here; the words "in rent" or "in fees" name the price itself, and
  // the question asks for that name: 920 / 1.15 = 800 for the old rent and 65 / 1.3 = 50 for the
  // fees. "Per month" and "a month" appear only in the facts, and the question may leave them out
  // because it names no other span. The wrong values are 782 and 45.50, the percentage taken off,
  // and 801 and 51, one too many.
  expect_decided({
      {"Lena pays $920 per month in rent now, 15 percent higher than before. Find the old rent.", R"j(800)j",
       {R"j(782)j", R"j(801)j"}},
      {"Tom pays $65 a month in fees, which is 30 percent higher than last year. Find the fees last year.",
       R"j(50)j", {R"j(45.50)j", R"j(51)j"}},
  });
}

// More than the price, another price asked, or another time.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereWhatIsPaidInSaysMore) {
  // The name after "in" has to be the whole of what is paid. "In rent and utilities" covers two
  // things, so 920 / 1.15 = 800 would be the old total and not the old rent, and "back rent" is
  // money owed from before. Asking for the deposit names a price that the facts do not mention. In
  // the last row $65 is paid a week, and fees per month would need more than the division 65 / 1.3
  // = 50.
  expect_withdrawn({
      {"Lena pays $920 per month in rent and utilities now, 15 percent higher than before. Find the old rent.",
       R"j(800)j"},
      {"Lena pays $920 per month in back rent now, 15 percent higher than before. Find the old rent.", R"j(800)j"},
      {"Lena pays $920 per month in rent now, 15 percent higher than before. Find the old deposit.", R"j(800)j"},
      {"Tom pays $65 a month in fees, which is 30 percent higher than last year. Find the fees two years ago.",
       R"j(50)j"},
      {"Tom pays $65 a week in fees, which is 30 percent higher than last year. Find the fees per month last year.",
       R"j(50)j"},
  });
}

// The question asked again after it: "Please find it.", "Can you find it?".
TEST(PercentHigherBaseValueWordings, DecidesWhereTheQuestionIsAskedAgain) {
  // The real question comes first with "What was ...?", and the sentence after it only points back
  // with "it". The two together ask for one value, so the second must not count as another
  // question: 150 / 1.25 = 120 and 60 / 1.2 = 50 are decided. The wrong answers are the percentage
  // taken off, 112.50 and 48, and one too many, 121 and 51. In both rows "it" is the last word of
  // the problem.
  expect_decided({
      {"A coat now costs $150, which is 25 percent higher than last year's price. What was last year's price? "
       "Please find it.",
       R"j(120)j", {R"j(112.50)j", R"j(121)j"}},
      {"A ticket costs $60 now, which is 20 percent higher than last year. What was the price last year? Can you "
       "find it?",
       R"j(50)j", {R"j(48)j", R"j(51)j"}},
  });
}

// Another measure, a change, or more than once.
TEST(PercentHigherBaseValueWordings, WithdrawsWhereTheQuestionAskedAgainSaysMore) {
  // The short follow-up is harmless only while "it" ends the request. The last two candidates are
  // right for the longer request, 2 * 120 = 240 for "double it" and 2 * 50 = 100 for two tickets,
  // and are still left undecided, because no further sum on the earlier price is taken on. A check
  // that compared the candidate with the plain quotient would call both wrong, so withdrawing here
  // also protects a right answer from being failed.
  expect_withdrawn({
      {"A coat now costs $150, which is 25 percent higher than last year's price. What was last year's price? "
       "Please find it in euros.",
       R"j(120)j"},
      {"A coat now costs $150, which is 25 percent higher than last year's price. What was last year's price? "
       "Please find it and double it.",
       R"j(240)j"},
      {"A ticket costs $60 now, which is 20 percent higher than last year. What was the price last year? Can you "
       "find it for two tickets?",
       R"j(100)j"},
  });
}

// Where the thing priced goes, or what it is for, named by names; the
// answer's line labelled with the earlier price's time.
TEST(PercentHigherBaseValueWordings, DecidesWhereTheThingIsNamedByPlacesOrItsLineByItsTime) {
  // Places and team names are part of what is priced and may be long, but they hold no number, so
  // the sums stay plain: 513 / 1.14 = 450 and 432 / 1.2 = 360. The wrong answers take the
  // percentage off the price now, 513 * 0.86 = 441.18 and 432 * 0.8 = 345.6. In the last row the
  // line with the blank repeats the time asked, "two seasons ago", which makes it a label for the
  // answer and not a second question.
  expect_decided({
      {"The price of a return flight from Nairobi to Dubai is now $513, which is 14 percent higher than the price "
       "last year. Find last year's price.",
       R"j(450)j", {R"j(441.18)j"}},
      {"A flight to Dubai now costs $513, which is 14 percent higher than last year's price. Find last year's "
       "price.",
       R"j(450)j", {R"j(441.18)j"}},
      {"A season ticket for Melbourne Victory matches now costs $432. This is 20 percent higher than the price two "
       "seasons ago. Find the price two seasons ago.",
       R"j(360)j", {R"j(345.6)j"}},
      {"A season ticket now costs $432. This is 20 percent higher than the price two seasons ago. Find the price "
       "two seasons ago.\n\nPrice two seasons ago: $[ANS]",
       R"j(360)j", {R"j(345.6)j"}},
  });
  // These rows reuse the prices above, so the candidates 450 and 360 are right for the problems
  // they were changed from. A flight to Paris in the rise means the 14 percent compares two trips;
  // in the question it asks for a price that is not told. "Two matches" is not the season ticket.
  // The last row changes only the label of the answer line: "Price last year" contradicts the
  // question, and it is unclear which of the two the blank is for.
  expect_withdrawn({
      // Another trip's price, another thing's, or another time's line.
      {"The price of a flight to Dubai is now $513, which is 14 percent higher than the price of a flight to Paris "
       "last year. Find last year's price.",
       R"j(450)j"},
      {"A flight to Dubai now costs $513, which is 14 percent higher than last year's price. Find last year's "
       "price of a flight to Paris.",
       R"j(450)j"},
      {"A season ticket for Melbourne Victory matches now costs $432. This is 20 percent higher than the price two "
       "seasons ago. Find the price of two matches two seasons ago.",
       R"j(360)j"},
      {"A season ticket now costs $432. This is 20 percent higher than the price two seasons ago. Find the price "
       "two seasons ago.\n\nPrice last year: $[ANS]",
       R"j(360)j"},
  });
}

// The price now as a number and the word "dollars".
TEST(PercentHigherBaseValueWordings, DecidesWhereThePriceIsANumberOfDollarsInWords) {
  // The unit may follow the number as a word in place of a sign before it, and it may be followed
  // by "now" or by the rise. Both problems give 90 / 1.2 = 75. For the jacket both mistakes are
  // listed, 90 * 0.8 = 72 and 90 * 1.2 = 108. The question does not name a unit, so the candidate
  // is a bare number and is compared with the quotient as such.
  expect_decided({
      {"A jacket now costs 90 dollars, which is 20 percent higher than last year's price. Find last year's price.",
       R"j(75)j", {R"j(72)j", R"j(108)j"}},
      {"The fare is 90 dollars now, which is 20 percent higher than last year's fare. Find last year's fare.",
       R"j(75)j", {R"j(72)j"}},
  });
  // Only a number directly followed by "dollars" is read as the whole amount. The first two
  // candidates are the true answers and are withdrawn all the same: 90 thousand gives 90000 / 1.2
  // = 75000, and 90 dollars and 50 cents gives 90.50 / 1.2, about 75.42. Reading just the 90 would
  // give 75 and call both of them wrong. "Canadian" between the number and the unit makes it
  // another currency, which withdraws too.
  expect_withdrawn({
      // A number word, another amount or another currency beside it.
      {"A jacket now costs 90 thousand dollars, which is 20 percent higher than last year's price. Find last "
       "year's price.",
       R"j(75000)j"},
      {"A jacket now costs 90 dollars and 50 cents, which is 20 percent higher than last year's price. Find last "
       "year's price.",
       R"j(75.42)j"},
      {"A jacket now costs 90 Canadian dollars, which is 20 percent higher than last year's price. Find last "
       "year's price.",
       R"j(75)j"},
  });
}

// The earlier price asked as the thing's, with its time before the price's
// name, or as what it cost for a time.
TEST(PercentHigherBaseValueWordings, DecidesWhereTheThingsEarlierPriceOrWhatItCostPerTimeIsAsked) {
  // "The ticket's original price" puts the owner first and the time between it and the noun, and
  // it is accepted because the ticket is what the facts price: 22 / 1.1 = 20. The gym problem asks
  // twice, first what "it" cost per month and then "Find it", and the month is the span of the
  // price now, so 66 / 1.1 = 60. The wrong values are 19.8 and 24.2 for the ticket and 59.4 for
  // the membership.
  expect_decided({
      {"A museum ticket now sells for $22, which is 10 percent higher than the original price. Find the ticket's "
       "original price.",
       R"j(20)j", {R"j(19.8)j", R"j(24.2)j"}},
      {"This year, a gym membership costs $66 a month, which is 10 percent higher than last year. What did it cost "
       "per month last year? Find it.",
       R"j(60)j", {R"j(59.4)j"}},
  });
  // The owner must be the thing priced and not merely a word in its name: "museum ticket" contains
  // "museum", but the museum's original price is something else, so the candidate 22 / 1.1 = 20 is
  // not confirmed. "Original sale price" slips a kind between the time and the noun. In the last
  // row the facts speak of a month and the question of a week, and 66 / 1.1 = 60 is the monthly
  // cost, which cannot stand for a weekly one.
  expect_withdrawn({
      // Another thing's price, another kind of price, or another time's cost.
      {"A museum ticket now sells for $22, which is 10 percent higher than the original price. Find the museum's "
       "original price.",
       R"j(20)j"},
      {"A museum ticket now sells for $22, which is 10 percent higher than the original price. Find the ticket's "
       "original sale price.",
       R"j(20)j"},
      {"This year, a gym membership costs $66 a month, which is 10 percent higher than last year. What did it cost "
       "per week last year? Find it.",
       R"j(60)j"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
