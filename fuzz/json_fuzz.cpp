// Fuzzes the JSON layer: the parser, the canonical writer round trip, the
// pretty layout, and a record read from a value and straight from text.
// Any crash, sanitizer report or broken invariant below is a finding.
// Seeds: fuzz/corpus/json_fuzz.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "json/parser.h"
#include "json/record.h"
#include "json/utf8.h"
#include "json/writer.h"

namespace {

using namespace pellrun::json;

enum class Mode { Fast, Slow };
constexpr auto json_spellings(Mode) { return spellings<Mode>({{Mode::Fast, "fast"}, {Mode::Slow, "slow"}}); }

struct Item {
  std::string name;
  std::int32_t weight = 0;
  friend bool operator==(const Item&, const Item&) = default;
  static const RecordDesc& json_record() {
    static const RecordDesc desc =
        record<Item>("Item", Closed, {field<&Item::name>("name"), field<&Item::weight>("weight").optional()});
    return desc;
  }
};

struct Sample {
  std::uint64_t id = 0;
  Mode mode = Mode::Fast;
  std::optional<std::string> note;
  std::vector<Item> items;
  Value payload;
  double ratio = 0;
  std::uint8_t level = 0;
  friend bool operator==(const Sample&, const Sample&) = default;
  static const RecordDesc& json_record() {
    using R = Sample;
    static const RecordDesc desc = record<R>("Sample", Open,
                                             {
                                                 field<&R::id>("id"),
                                                 field<&R::mode>("mode"),
                                                 field<&R::note>("note"),
                                                 field<&R::items>("items").optional(),
                                                 field<&R::payload>("payload").optional(),
                                                 field<&R::ratio>("ratio").optional(),
                                                 field<&R::level>("level").optional(),
                                             });
    return desc;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  auto parsed = parse(text);
  if (parsed) {
    // The compact text is canonical: it reads back as the same value and
    // writes again to the same bytes.
    const std::string compact = to_compact_string(*parsed);
    auto again = parse(compact);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *parsed);
    FUZZ_CHECK(to_compact_string(*again) == compact);
    // The same text lists where its literal doubles stand, and reads back with
    // them, literal for literal; each literal alone reads as itself.
    std::string listed;
    std::vector<LiteralDoubleAt> wide;
    write_compact(*parsed, listed, wide);
    FUZZ_CHECK(listed == compact);
    auto restored = parse(listed, wide);
    FUZZ_CHECK(restored.has_value() && *restored == *parsed);
    std::string relisted;
    std::vector<LiteralDoubleAt> rewide;
    write_compact(*restored, relisted, rewide);
    FUZZ_CHECK(relisted == compact && rewide == wide);
    for (const LiteralDoubleAt& w : wide) {
      auto alone = parse(w.number.literal());
      FUZZ_CHECK(alone.has_value() && alone->if_literal_double() != nullptr &&
                 alone->if_literal_double()->literal() == w.number.literal());
    }
    auto pretty = parse(to_pretty_string(*parsed));
    FUZZ_CHECK(pretty.has_value() && *pretty == *parsed);
    // Only well-formed UTF-8 gets through the parser.
    FUZZ_CHECK(value_is_valid_utf8(*parsed));
    // The copy is deep and equal.
    const Value copy = *parsed;
    FUZZ_CHECK(copy == *parsed);

    auto from_value = read<Sample>(*parsed);
    if (from_value) {
      auto back = read<Sample>(to_value(*from_value));
      FUZZ_CHECK(back.has_value() && *back == *from_value);
      auto back_from_text = read_text<Sample>(to_text(*from_value));
      FUZZ_CHECK(back_from_text.has_value() && *back_from_text == *from_value);
    } else {
      FUZZ_CHECK(!from_value.error().text.empty());
    }
  } else {
    FUZZ_CHECK(!parsed.error().text.empty());
    FUZZ_CHECK(parsed.error().line >= 1);
  }

  // Where the whole text parses, reading straight from it accepts a subset of
  // what the value reader accepts (it also refuses duplicate members), with
  // the same result. (Undeclared members of any depth are skipped from text,
  // so the text reader may succeed where the parser refuses the depth.)
  auto from_text = read_text<Sample>(text);
  if (from_text && parsed) {
    auto via_value = read<Sample>(*parsed);
    FUZZ_CHECK(via_value.has_value() && *via_value == *from_text);
  }
  auto list = read_text<std::vector<Item>>(text);
  if (list && parsed) {
    auto list_via_value = read<std::vector<Item>>(*parsed);
    FUZZ_CHECK(list_via_value.has_value() && *list_via_value == *list);
  }
  return 0;
}
