#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "client/tokens/bpe_data.h"
#include "client/tokens/bpe_encoding.h"
#include "client/tokens/bpe_merge.h"
#include "client/tokens/bpe_pretokenizer.h"
#include "client/tokens/bpe_rank_table.h"
#include "client/utf8_text.h"

namespace pellrun::client::bpe {
namespace {

std::string base64(std::string_view bytes) {
  static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// All 256 single bytes (ranks 0..255), then the given tokens.
std::string vocabulary(const std::vector<std::string>& tokens) {
  std::string text;
  std::uint32_t rank = 0;
  for (int b = 0; b < 256; ++b) text += base64(std::string(1, static_cast<char>(b))) + " " + std::to_string(rank++) + "\n";
  for (const std::string& t : tokens) text += base64(t) + " " + std::to_string(rank++) + "\n";
  return text;
}

TEST(TokenRankTable, FindsEveryTokenAndNothingElse) {
  auto table = RankTable::parse(vocabulary({"ab", "abc", "hello world"}));
  ASSERT_TRUE(table.has_value()) << table.error();
  EXPECT_EQ(table->size(), 259u);
  EXPECT_EQ(table->find("a"), static_cast<Rank>('a'));
  EXPECT_EQ(table->find(std::string(1, '\0')), 0u);
  EXPECT_EQ(table->find("ab"), 256u);
  EXPECT_EQ(table->find("abc"), 257u);
  EXPECT_EQ(table->find("hello world"), 258u);
  EXPECT_EQ(table->find("abcd"), kNoRank);
  EXPECT_EQ(table->find(""), kNoRank);
  EXPECT_EQ(table->find(std::string(5000, 'a')), kNoRank);
  EXPECT_EQ(table->max_token_length(), 11u);
}

TEST(TokenRankTable, RefusesMalformedVocabularies) {
  const std::string good = vocabulary({});
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "empty vocabulary"},
      {good + "YWI=\n", "line 257: missing rank"},
      {good + "Y!I= 300\n", "line 257: invalid base64 token"},
      {good + "YWI 300\n", "line 257: invalid base64 token"},
      {good + "YWI= x\n", "line 257: invalid rank"},
      {good + "YWI= 99999999999\n", "line 257: invalid rank"},
      {good + "YWI= 256\nYWI= 257\n", "line 258: token appears twice"},
      {good + "YWI= 255\n", "rank 255 appears twice"},
      {vocabulary({}).substr(vocabulary({}).find('\n') + 1), "single-byte token 0x00 is missing"},
  };
  for (const Case& c : cases) {
    auto table = RankTable::parse(c.text);
    ASSERT_FALSE(table.has_value()) << c.error;
    EXPECT_EQ(table.error(), c.error);
  }
}

TEST(TokenRankTable, LastLineMayLackItsLineFeed) {
  std::string text = vocabulary({"ab"});
  text.pop_back();
  auto table = RankTable::parse(text);
  ASSERT_TRUE(table.has_value()) << table.error();
  EXPECT_EQ(table->find("ab"), 256u);
}

TEST(TokenMerge, LowestRankMergesFirstAndLeftmostWinsTies) {
  // "ab" outranks "bc", so "abc" -> "ab" + "c"; "aaa" ties -> "aa" + "a".
  auto table = RankTable::parse(vocabulary({"ab", "bc", "aa"}));
  ASSERT_TRUE(table.has_value());
  for (auto merge : {merge_piece_flat, merge_piece_heap}) {
    std::vector<Rank> out;
    merge(*table, "abc", out);
    EXPECT_EQ(out, (std::vector<Rank>{256, 'c'}));
    out.clear();
    merge(*table, "aaa", out);
    EXPECT_EQ(out, (std::vector<Rank>{258, 'a'}));
  }
}

TEST(TokenMerge, FlatAndHeapAgreeOnTheRealVocabularies) {
  std::mt19937 rng(7);
  const std::string alphabets[] = {"abcdefghijklmnopqrstuvwxyz", "etaoinshr", " \n\t", "0123456789",
                                   "\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80"};
  for (EncodingId id : {EncodingId::Cl100kBase, EncodingId::O200kBase}) {
    auto encoding = BpeEncoding::shared(id);
    ASSERT_TRUE(encoding.has_value()) << encoding.error();
    const RankTable& ranks = (*encoding)->ranks();
    for (int i = 0; i < 400; ++i) {
      const std::string& alphabet = alphabets[i % 5];
      std::string piece;
      const std::size_t length = 1 + rng() % (i < 300 ? 40 : 3000);
      while (piece.size() < length) piece += alphabet[rng() % alphabet.size()];
      std::vector<Rank> flat, heap;
      merge_piece_flat(ranks, piece, flat);
      merge_piece_heap(ranks, piece, heap);
      ASSERT_EQ(flat, heap) << piece;
      EXPECT_EQ(count_piece(ranks, piece), ranks.find(piece) != kNoRank ? 1u : heap.size());
    }
  }
}

// Pieces of letters from many scripts (two-, three- and four-byte
// characters), with spaces, digits, punctuation and stray bytes beside them:
// every character that may start whole meets every kind of neighbour.
TEST(TokenMerge, CharactersStartingWholeChangeNoTokenOnTheRealVocabularies) {
  std::mt19937 rng(31);
  const std::vector<std::string> letters = {
      "a", "Z", "\xC3\xA9", "\xC3\xB1", "\xD0\xB0", "\xD0\xBF", "\xD1\x8F", "\xCE\xB1", "\xCF\x89", "\xD8\xA7",
      "\xD9\x85", "\xD7\x90", "\xE0\xA4\x95", "\xE0\xA5\x8D", "\xE4\xBD\xA0", "\xE7\x9A\x84", "\xE4\xB8\x80",
      "\xE3\x81\x82", "\xE3\x82\xAB", "\xEA\xB0\x80", "\xED\x95\x9C", "\xE2\x80\x94", "\xEF\xBC\x8C",
      "\xF0\x9F\x98\x80", " ", "1", ".", "\n", "'", "\x80", "\xE4"};
  for (EncodingId id : {EncodingId::Cl100kBase, EncodingId::O200kBase}) {
    auto encoding = BpeEncoding::shared(id);
    ASSERT_TRUE(encoding.has_value()) << encoding.error();
    const RankTable& ranks = (*encoding)->ranks();
    for (int i = 0; i < 3000; ++i) {
      // Mostly one script at a time, as words are; now and then anything.
      const std::size_t base = rng() % letters.size();
      const std::size_t spread = i % 4 == 0 ? letters.size() : 3;
      std::string piece;
      const std::size_t length = 1 + rng() % (i % 50 == 0 ? 400 : 48);
      while (piece.size() < length) piece += letters[(base + rng() % spread) % letters.size()];
      std::vector<Rank> bytewise, tokens;
      merge_piece_bytewise(ranks, piece, bytewise);
      merge_piece(ranks, piece, tokens);
      ASSERT_EQ(tokens, bytewise) << (*encoding)->name() << " piece " << i;
    }
  }
}

TEST(TokenMerge, ACharacterStartsWholeOnlyWhereNoTokenAroundItCouldMergeFirst) {
  const std::string a = "\xD0\xB0";  // U+0430, two bytes
  struct Case {
    std::vector<std::string> tokens;  // ranks 256, 257, ...
    std::string piece;
    std::vector<Rank> expected;
    bool whole_after_nothing, whole_after_ascii, whole_after_continuation;
  };
  const Case cases[] = {
      // Only the character itself: it starts whole anywhere.
      {{a}, "x" + a, {'x', 256}, true, true, true},
      // A space and the lead byte merge before the character does: not
      // after an ASCII byte, still at the start or after another character.
      {{" \xD0", a}, " " + a, {256, 0xB0}, true, false, true},
      // A longer token holding the character ranks below it: merging it
      // whole would let "x" + U+0430 merge before "wx", which from single
      // bytes comes first.
      {{"x" + a, "wx", a}, "wx" + a, {257, 258}, false, false, false},
  };
  for (const Case& c : cases) {
    auto ranks = RankTable::parse(vocabulary(c.tokens));
    ASSERT_TRUE(ranks.has_value()) << ranks.error();
    using Beside = RankTable::Beside;
    EXPECT_EQ(ranks->whole_character_start(0x430, Beside::kNothing, Beside::kNothing), c.whole_after_nothing);
    EXPECT_EQ(ranks->whole_character_start(0x430, Beside::kAscii, Beside::kNothing), c.whole_after_ascii);
    EXPECT_EQ(ranks->whole_character_start(0x430, Beside::kContinuation, Beside::kNothing),
              c.whole_after_continuation);
    std::vector<Rank> bytewise, tokens;
    merge_piece_bytewise(*ranks, c.piece, bytewise);
    merge_piece(*ranks, c.piece, tokens);
    EXPECT_EQ(bytewise, c.expected);
    EXPECT_EQ(tokens, c.expected);
  }
}

// Random text of `length` bytes drawn the way long pieces look: characters of
// one alphabet at random, in runs, or in a repeating pattern.
std::string long_piece(std::mt19937& rng, const std::string& alphabet, std::size_t length) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < alphabet.size();) {
    const unsigned char lead = static_cast<unsigned char>(alphabet[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    chars.push_back(alphabet.substr(i, n));
    i += n;
  }
  std::string piece;
  const int style = static_cast<int>(rng() % 3);
  while (piece.size() < length) {
    const std::string& c = chars[style == 2 ? (piece.size() / 5) % chars.size() : rng() % chars.size()];
    for (int k = style == 1 ? 1 + static_cast<int>(rng() % 30) : 1; k > 0; --k) piece += c;
  }
  return piece;
}

TEST(TokenMerge, WindowedMergeGivesTheWholeMergesTokensOnTheRealVocabularies) {
  std::mt19937 rng(19);
  const std::string alphabets[] = {"abcdefghijklmnopqrstuvwxyz", "a", "ab", "aAbB", "etaoinshr", "!=-*#_.",
                                   " ", "\xE7\x9A\x84\xE4\xB8\x80\xE6\x98\xAF\xE4\xB8\x8D", "\xC3\xA9" "e",
                                   "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM"};
  for (EncodingId id : {EncodingId::Cl100kBase, EncodingId::O200kBase}) {
    auto encoding = BpeEncoding::shared(id);
    ASSERT_TRUE(encoding.has_value()) << encoding.error();
    const RankTable& ranks = (*encoding)->ranks();
    for (int i = 0; i < 60; ++i) {
      const std::string piece = long_piece(rng, alphabets[i % std::size(alphabets)], 5000 + rng() % 60000);
      std::vector<Rank> whole, windowed;
      merge_piece_heap(ranks, piece, whole);
      // Windows of a few hundred bytes: dozens of junctions per piece.
      EXPECT_EQ(merge_piece_windowed(ranks, piece, MergeWindow{600, 100}, windowed), 0u);
      ASSERT_EQ(windowed, whole) << (*encoding)->name() << " piece " << i;
    }
    // Past the default window, the ordinary entry points take the windowed path.
    const std::string piece = long_piece(rng, alphabets[0], 3 * MergeWindow{}.bytes + 77);
    std::vector<Rank> whole, tokens;
    merge_piece_heap(ranks, piece, whole);
    merge_piece(ranks, piece, tokens);
    EXPECT_EQ(tokens, whole);
    EXPECT_EQ(count_piece(ranks, piece), whole.size());
  }
}

// Vocabularies of random two- and three-byte tokens with random ranks, so
// that merges often make a pair ranked below the one just merged, and text
// made of descending walks (each next byte chosen so that the new pair
// ranks just below the last one): along such a walk the merge proceeds from its
// right end leftwards, so a merge at one point depends on bytes far to its
// right. The junction check must catch every junction where that shows,
// whatever the windows.
TEST(TokenMerge, WindowedMergeIsExactOnArbitraryVocabularies) {
  std::mt19937 rng(23);
  std::size_t enlarged = 0;
  for (int v = 0; v < 40; ++v) {
    const std::string alphabet = std::string("abcdefghijklmnop").substr(0, 4 + v % 13);
    std::vector<std::string> tokens;
    for (char x : alphabet) {
      for (char y : alphabet) {
        if (rng() % 5 != 0) tokens.push_back({x, y});
        for (char z : alphabet) {
          if (rng() % 8 == 0) tokens.push_back({x, y, z});
        }
      }
    }
    std::shuffle(tokens.begin(), tokens.end(), rng);
    auto ranks = RankTable::parse(vocabulary(tokens));
    ASSERT_TRUE(ranks.has_value()) << ranks.error();
    for (int i = 0; i < 20; ++i) {
      std::string piece(1, alphabet[0]);
      const std::size_t length = 200 + rng() % 3000;
      while (piece.size() < length) {
        // The next byte whose pair ranks highest below the last pair, so
        // that walks descend slowly and run long.
        const Rank last = piece.size() >= 2 ? ranks->find(piece.substr(piece.size() - 2)) : kNoRank;
        char next = alphabet[rng() % alphabet.size()];
        Rank best = 0;
        for (char c : alphabet) {
          const Rank r = ranks->find(std::string{piece.back(), c});
          if (r != kNoRank && r < last && r >= best) {
            best = r;
            next = c;
          }
        }
        piece += next;
      }
      std::vector<Rank> whole, windowed;
      merge_piece_heap(*ranks, piece, whole);
      enlarged += merge_piece_windowed(*ranks, piece, MergeWindow{1, 1}, windowed);  // as small as tokens allow
      ASSERT_EQ(windowed, whole) << "vocabulary " << v << " piece " << i;
    }
  }
  EXPECT_GT(enlarged, 0u);  // some junctions did depend on far bytes
}

TEST(TokenMerge, AJunctionThatDependsOnFarBytesMakesTheWindowsGrow) {
  // Bytes 1, 2, ..., 200: each adjacent pair is a token, ranked lower the
  // further right it stands. The last pair merges first and every merge
  // takes the part its left neighbour would have paired with, so which
  // pairs merge is decided by the right end, 200 bytes away.
  std::vector<std::string> tokens;
  for (int b = 199; b >= 1; --b) tokens.push_back({static_cast<char>(b), static_cast<char>(b + 1)});
  auto ranks = RankTable::parse(vocabulary(tokens));
  ASSERT_TRUE(ranks.has_value()) << ranks.error();
  // Windows of 8 bytes pair from their own right ends, at even offsets: the
  // whole merge of an odd-length run pairs at odd ones, so the junctions
  // fail the check and the windows grow until one holds the run.
  for (int end : {200, 199}) {
    std::string piece;
    for (int b = 1; b <= end; ++b) piece += static_cast<char>(b);
    std::vector<Rank> whole, windowed;
    merge_piece_heap(*ranks, piece, whole);
    const std::size_t enlarged = merge_piece_windowed(*ranks, piece, MergeWindow{1, 1}, windowed);
    EXPECT_EQ(enlarged > 0, end % 2 == 1) << end;
    EXPECT_EQ(windowed, whole) << end;
    EXPECT_EQ(whole.size(), (end + 1) / 2u);  // pairs from the right end, one lone byte when odd
  }
}

TEST(TokenPretokenizer, WhiteSpaceEscapesBecomeTheUnicodeWhiteSpaceSet) {
  const std::string ws =
      R"(\x{09}-\x{0D}\x{20}\x{85}\x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000})";
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {R"(\s+)", "[" + ws + "]+"},
      {R"(\s+(?!\S))", "[" + ws + "]+(?![^" + ws + "])"},
      {R"([^\s\p{L}])", "[^" + ws + R"(\p{L}])"},
      {R"([]\s])", "[]" + ws + "]"},
      {R"(\\s)", R"(\\s)"},
      {R"(\p{N}{1,3})", R"(\p{N}{1,3})"},
  };
  for (const Case& c : cases) EXPECT_EQ(white_space_pattern(c.in), c.out) << c.in;
}

TEST(TokenPretokenizer, SplitsIntoThePatternsPieces) {
  auto pre = Pretokenizer::compile(encoding_data(EncodingId::Cl100kBase).pattern);
  ASSERT_TRUE(pre.has_value()) << pre.error();
  std::vector<std::string> pieces;
  pre->split("Hello world's 12345  \n\n  x\xE1\xA0\x8Ey", [&](std::string_view p) { pieces.emplace_back(p); });
  // U+180E is not white space: it joins "x" as punctuation-like text.
  const std::vector<std::string> expected{"Hello", " world", "'s", " ",  "123", "45",
                                          "  \n\n", " ", " x", "\xE1\xA0\x8E" "y"};
  EXPECT_EQ(pieces, expected);
}

TEST(TokenPretokenizer, LongWhiteSpaceRunsSplitAsThePatternSays) {
  // Matching a run backtracks over all of it (\s*[\r\n]+ first fails): a run
  // of over ten million characters (PCRE2's default step limit) still splits.
  for (EncodingId id : {EncodingId::Cl100kBase, EncodingId::O200kBase}) {
    auto pre = Pretokenizer::compile(encoding_data(id).pattern);
    ASSERT_TRUE(pre.has_value()) << pre.error();
    struct Case {
      std::string unit;
      std::size_t last;  // the size of the last piece
    };
    // Spaces: "x", the run but its last space, that space with "x". A run
    // ending in a line feed: "x", the whole run, "x".
    for (const Case& c : {Case{" ", 2}, Case{"\t", 2}, Case{" \n", 1}}) {
      std::string text = "x";
      for (std::size_t i = 0; i < (std::size_t{12} << 20) / c.unit.size(); ++i) text += c.unit;
      text += "x";
      std::vector<std::size_t> sizes;
      EXPECT_TRUE(pre->split(text, [&](std::string_view p) { sizes.push_back(p.size()); }));
      const std::vector<std::size_t> expected{1, text.size() - 1 - c.last, c.last};
      EXPECT_EQ(sizes, expected) << encoding_name(id) << " " << c.unit.size();
    }
  }
}

TEST(TokenPretokenizer, BadPatternIsReported) {
  auto pre = Pretokenizer::compile("(unclosed");
  ASSERT_FALSE(pre.has_value());
  EXPECT_NE(pre.error().find("pattern does not compile at offset 9"), std::string::npos) << pre.error();
}

TEST(TokenEncoding, BuildChecksTheVocabularyDigest) {
  EncodingData data = encoding_data(EncodingId::Cl100kBase);
  data.vocabulary = data.vocabulary.substr(0, data.vocabulary.size() - 1);
  auto encoding = BpeEncoding::build(data);
  ASSERT_FALSE(encoding.has_value());
  EXPECT_EQ(encoding.error().rfind("vocabulary SHA-256 ", 0), 0u) << encoding.error();
  EXPECT_NE(encoding.error().find("does not match the expected " + std::string(data.vocabulary_sha256)),
            std::string::npos);
}

TEST(TokenEncoding, SharedInstanceIsBuiltOnce) {
  auto a = BpeEncoding::shared(EncodingId::O200kBase);
  auto b = BpeEncoding::shared(EncodingId::O200kBase);
  ASSERT_TRUE(a.has_value() && b.has_value());
  EXPECT_EQ(a->get(), b->get());
  EXPECT_EQ((*a)->name(), "o200k_base");
  EXPECT_EQ((*a)->ranks().size(), 199998u);
}

TEST(TokenEncoding, SpecialTextsAreSpecialOnlyWhenAllowed) {
  auto encoding = BpeEncoding::shared(EncodingId::Cl100kBase);
  ASSERT_TRUE(encoding.has_value());
  const std::string text = "a <|endoftext|><|endofprompt|> <|endoftext";
  EXPECT_EQ((*encoding)->encode(text), (std::vector<Rank>{64, 220, 100257, 100276, 83739, 8862, 728, 428}));
  EXPECT_EQ((*encoding)->count(text), 8u);
  EXPECT_GT((*encoding)->count_ordinary(text), 8u);
}

}  // namespace
}  // namespace pellrun::client::bpe

namespace pellrun::client::bpe {
namespace {

// The hand-written scanner of o200k_base's pattern against PCRE2 alone, on
// texts drawn from every class of character the pattern tells apart: both
// must give the same pieces.
TEST(TokenPretokenizer, HandScannerSplitsAsTheRegularExpressionDoes) {
  const std::string_view pattern = encoding_data(EncodingId::O200kBase).pattern;
  auto fast = Pretokenizer::compile(pattern);
  auto regex = Pretokenizer::compile(pattern, Pretokenizer::Engine::kRegexOnly);
  ASSERT_TRUE(fast.has_value()) << fast.error();
  ASSERT_TRUE(regex.has_value()) << regex.error();
  const auto pieces = [](const Pretokenizer& pre, std::string_view text) {
    std::vector<std::string> out;
    pre.split(text, [&](std::string_view p) { out.emplace_back(p); });
    return out;
  };
  const std::vector<std::string> alphabet = {
      "a", "z", "A", "Z", "s", "S", "t", "T", "r", "e", "E", "v", "l", "L", "m", "d", "D", "'", "'", "'",
      "0", "7", " ", " ", " ", "  ", "\t", "\r", "\n", "\r\n", "\v", "\f", ",", ".", "/", "-", "(", "!", "_",
      "\xC2\x85", "\xC2\xA0", "\xE3\x80\x80", "\xE2\x80\xA8", "\xE1\xA0\x8E",          // white space, U+180E
      "\xC3\xA9", "\xC3\x89", "\xC3\x9F", "\xC7\x85", "\xC5\xBF",                     // é É ß ǅ ſ
      "\xD0\xB4", "\xD0\x94", "\xCE\xB1", "\xCE\x91",                                 // д Д α Α
      "\xE7\x9A\x84", "\xE4\xB8\x80", "\xE3\x81\x82", "\xEA\xB0\x80", "\xD8\xA8",     // CJK, kana, Hangul, Arabic
      "\xE0\xA4\x95", "\xE0\xA4\xBE", "\xE0\xA5\x8D", "\xCC\x81", "\xCA\xB0",         // क ा ् (marks), U+0301, ʰ (Lm)
      "\xD9\xA3", "\xE2\x85\xA0", "\xC2\xBD", "\xEF\xBC\x91",                         // ٣ Ⅰ ½ １ (numbers)
      "\xF0\x9F\x98\x80", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "\xE2\x9D\xA4\xEF\xB8\x8F",  // emoji
      "\xF0\x9D\x9F\x8E", "\xF0\x90\x90\x80", "\xEF\xBF\xBD", "\xE2\x80\x8D", "\xC2\xAD",  // 𝟎 𐐀 U+FFFD ZWJ SHY
  };
  std::mt19937 rng(15);
  std::vector<std::string> texts = {
      "", "I'm here, they'RE not; WE'LL see 'S 'ſ 'st", "HTMLParser getX XMLHttpRequest ABC's",
      "1234567 12 3.5 ٣٣٣٣ ⅠⅡⅢⅣ", "a  \n\n  b \t\r\n c   ", "   ", "\n", "x ", " x", "don't//\n\n/",
      "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
  };
  for (int t = 0; t < 4000; ++t) {
    std::string text;
    const int length = static_cast<int>(rng() % 40);
    for (int i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
    texts.push_back(std::move(text));
  }
  // Arbitrary bytes, made valid the way the encodings make them valid.
  for (int t = 0; t < 1000; ++t) {
    std::string bytes;
    const int length = static_cast<int>(rng() % 48);
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(rng() % 4 == 0 ? rng() % 256 : 0x20 + rng() % 0x60);
    texts.push_back(repair_utf8(bytes));
  }
  // Every character of the Basic Multilingual Plane, alone and beside others.
  for (std::uint32_t cp = 0x20; cp < 0x10000; cp += 7) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string c;
    if (cp < 0x80) {
      c += static_cast<char>(cp);
    } else if (cp < 0x800) {
      c += static_cast<char>(0xC0 | (cp >> 6));
      c += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      c += static_cast<char>(0xE0 | (cp >> 12));
      c += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      c += static_cast<char>(0x80 | (cp & 0x3F));
    }
    texts.push_back(c + " " + alphabet[cp % alphabet.size()] + c + "a'S" + c + c + "  ");
  }
  for (const std::string& text : texts) EXPECT_EQ(pieces(*fast, text), pieces(*regex, text)) << text;
}

}  // namespace
}  // namespace pellrun::client::bpe
