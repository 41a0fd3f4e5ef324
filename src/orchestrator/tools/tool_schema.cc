/*
 * Checks embedded tool schemas against a fixed JSON Schema subset and tests values against such
 * schemas. Validation and matching are separate recursive walks that share the keyword names, the
 * reviewed pattern constants and the nesting limit: validate_at stops at the first fault and names
 * its path, while matches_at answers only yes or no. matches_at applies the rules common to all
 * kinds, then hands numbers, strings, arrays and objects to a helper for that kind, and the array
 * and object helpers call it back one level deeper. Matching does not require earlier validation,
 * so its helpers test the form of a rule before reading it. A keyword or pattern added to one walk
 * needs its counterpart in the other.
 */
#include "orchestrator/tools/tool_schema.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/content_scan.h"
#include "core/text.h"
#include "json/utf8.h"

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;

// An allow list: validate_at refuses a key that is not here instead of ignoring it. The declared
// size must equal the number of entries, since a larger one would add empty names and so admit ""
// as a keyword.
constexpr std::array<std::string_view, 17> kSupportedKeywords = {
    "type",     "enum",      "const",    "items",       "oneOf",    "pattern",    "minimum",
    "maximum",  "minLength", "maxLength", "minItems",   "maxItems", "uniqueItems", "required",
    "properties", "additionalProperties", "description",
};

constexpr std::array<std::string_view, 7> kSupportedTypes = {"null",   "boolean", "integer", "number",
                                                              "string", "array",   "object"};

// The unsigned-integer constraints, in the order they are checked.
constexpr std::array<std::string_view, 4> kCountKeywords = {"minLength", "maxLength", "minItems", "maxItems"};

// Shared by the faults of shape, such as a wrong JSON type or a missing part; limits, unsupported
// names, open objects and refused descriptions carry codes of their own.
constexpr std::string_view kMalformed = "embedded_tool_schema_malformed";

template <std::size_t N>
bool is_one_of(std::string_view text, const std::array<std::string_view, N>& set) {
  return std::find(set.begin(), set.end(), text) != set.end();
}

// Builds the error as std::unexpected, so a check can return it directly from a function whose
// success value is void. The format string is tied to the argument types, so each {} needs its
// argument at the call.
template <class... Args>
std::unexpected<PortError> fault(PortErrorKind kind, std::string_view code, fmt::format_string<Args...> format,
                                 Args&&... args) {
  return std::unexpected(PortError::with_format(kind, code, format, std::forward<Args>(args)...));
}

// A letter, then `max_rest` more bytes at most, each a letter, a digit or
// one of `extra`.
bool is_letter_led_name(std::string_view text, std::size_t max_rest, std::string_view extra) {
  // The length limit is max_rest + 1 because the leading letter is counted apart: 31 allows 32
  // bytes in all. The empty test must come first, as front() needs a byte to read.
  if (text.empty() || text.size() > max_rest + 1 || !core::is_ascii_letter(text.front())) return false;
  return std::all_of(text.begin() + 1, text.end(), [extra](char c) {
    return core::is_ascii_letter(c) || core::is_ascii_digit(c) || extra.find(c) != std::string_view::npos;
  });
}

// Bounded public metadata: non-empty, untrimmed of nothing, short, well-formed
// UTF-8 without C0 or C1 control characters or DEL, and free of instruction
// phrases.
bool is_public_description(const std::string& text) {
  if (text.empty() || text.size() > kMaxSchemaDescriptionBytes) return false;
  // Trimming is used only as a test: a shorter result means white space at one of the ends, and
  // the text is refused, not repaired.
  if (core::trim_white_space(text).size() != text.size()) return false;
  // Must precede the byte loop, which relies on C2 being followed by a continuation byte. In valid
  // UTF-8 that byte is 80 or more, so the single comparison with 9F is enough: C2 85 is refused
  // and C2 A0 passes.
  if (!json::is_valid_utf8(text)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast, a platform with signed char would see bytes from 80 up as negative, and
    // the test against 0x20 would refuse all non-ASCII text.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    // U+0080..U+009F are written C2 80..C2 9F.
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return false;
  }
  return !core::contains_prompt_injection(json::Value(text));
}

// Walks the schema depth first and returns the first fault, so the order of the blocks decides
// which error a schema with several faults reports. `closed` is handed down unchanged, which makes
// the rule for closed objects hold at each nested level. `label` grows with the path, and a nested
// fault is returned as it is, already naming its place.
std::expected<void, PortError> validate_at(const json::Value& schema, const std::string& label, bool closed,
                                           std::size_t depth) {
  // The root has depth 0, so a schema at depth kMaxToolSchemaNesting is still accepted and the
  // next level is refused. This comes before the schema is looked at, which bounds the recursion.
  if (depth > kMaxToolSchemaNesting) {
    return fault(PortErrorKind::InvalidInput, "embedded_tool_schema_too_complex", "{} is nested too deeply", label);
  }
  const json::Object* object = schema.if_object();
  if (object == nullptr) {
    return fault(PortErrorKind::InvalidInput, kMalformed, "{} must be a JSON Schema object", label);
  }
  if (object->empty()) return fault(PortErrorKind::InvalidInput, kMalformed, "{} must not be empty", label);
  // Keys are checked before any of their values, so at one level an unsupported keyword is
  // reported ahead of a malformed supported one.
  for (const json::Member& member : *object) {
    if (!is_one_of(member.key, kSupportedKeywords)) {
      return fault(PortErrorKind::InvalidInput, "embedded_tool_schema_keyword_unsupported",
                   "{} contains an unsupported JSON Schema keyword", label);
    }
  }

  if (const json::Value* description = object->find("description")) {
    if (!description->is_string()) {
      return fault(PortErrorKind::InvalidInput, kMalformed, "{}.description must be a string", label);
    }
    if (!is_public_description(description->as_string())) {
      return fault(PortErrorKind::Rejected, "embedded_tool_schema_description_rejected",
                   "{}.description must be non-empty, bounded public metadata without control or instruction text",
                   label);
    }
  }

  if (const json::Value* one_of = object->find("oneOf")) {
    const json::Array* branches = one_of->if_array();
    if (branches == nullptr || branches->empty()) {
      return fault(PortErrorKind::InvalidInput, kMalformed, "{}.oneOf must be a non-empty array", label);
    }
    // Bounds the breadth, as the depth test bounds the nesting, and runs before any branch is
    // visited.
    if (branches->size() > kMaxOneOfBranches) {
      return fault(PortErrorKind::InvalidInput, "embedded_tool_schema_too_complex", "{}.oneOf has too many branches",
                   label);
    }
    for (std::size_t i = 0; i < branches->size(); ++i) {
      auto checked = validate_at((*branches)[i], fmt::format("{}.oneOf[{}]", label, i), closed, depth + 1);
      if (!checked) return checked;
    }
  }

  // Holds one name for a string type and several for a list, so the later checks need not know
  // which form was written. It stays empty when `type` is absent, and then the object block below
  // is skipped.
  std::vector<std::string_view> types;
  if (const json::Value* type = object->find("type")) {
    if (type->is_string()) {
      types.push_back(type->as_string());
    } else if (const json::Array* names = type->if_array(); names != nullptr && !names->empty()) {
      for (const json::Value& name : *names) {
        if (!name.is_string()) {
          return fault(PortErrorKind::InvalidInput, kMalformed, "{}.type array must contain strings", label);
        }
        types.push_back(name.as_string());
      }
    } else {
      return fault(PortErrorKind::InvalidInput, kMalformed, "{}.type must be a string or string array", label);
    }
    for (std::string_view name : types) {
      if (!is_one_of(name, kSupportedTypes)) {
        return fault(PortErrorKind::InvalidInput, "embedded_tool_schema_type_unsupported",
                     "{} contains an unsupported JSON type", label);
      }
    }
  }

  // One "object" in the list is enough: ["object", "null"] must meet the same object rules as
  // "object" alone.
  if (std::find(types.begin(), types.end(), "object") != types.end()) {
    const json::Value* properties = object->find("properties");
    const json::Value* required = object->find("required");
    if (properties != nullptr && !properties->is_object()) {
      return fault(PortErrorKind::InvalidInput, kMalformed, "{}.properties must be an object", label);
    }
    if (required != nullptr && !required->is_array()) {
      return fault(PortErrorKind::InvalidInput, kMalformed, "{}.required must be an array", label);
    }
    if (closed && (properties == nullptr || required == nullptr)) {
      return fault(PortErrorKind::InvalidInput, kMalformed, "{}.properties and {}.required are required", label,
                   label);
    }
    // Together with the closed check before it, this guarantees that `properties` is present
    // whenever `required` is. The loop over the required names dereferences `properties` without a
    // test and depends on that.
    if (!closed && required != nullptr && properties == nullptr) {
      return fault(PortErrorKind::InvalidInput, kMalformed, "{}.properties is required when {}.required is present",
                   label, label);
    }
    if (required != nullptr) {
      std::set<std::string_view> seen;
      for (const json::Value& name : required->as_array()) {
        if (!name.is_string()) {
          return fault(PortErrorKind::InvalidInput, kMalformed, "{}.required must contain strings", label);
        }
        // insert() reports false for a name already seen, so with `a` declared, ["a", "a"] fails
        // at its second entry. An undeclared name fails on the first half of the condition.
        if (!properties->as_object().contains(name.as_string()) || !seen.insert(name.as_string()).second) {
          return fault(PortErrorKind::InvalidInput, kMalformed,
                       "{}.required contains a duplicate or undeclared property", label);
        }
      }
    }
    const json::Value* additional = object->find("additionalProperties");
    // Absent, true and a schema are all refused here; only a literal false closes the object. The
    // schema form handled next can therefore be reached only when `closed` is false.
    if (closed && (additional == nullptr || !additional->is_bool() || additional->as_bool())) {
      return fault(PortErrorKind::InvalidInput, "embedded_tool_args_schema_open",
                   "{} must set additionalProperties to false", label);
    }
    if (additional != nullptr && !additional->is_bool()) {
      // Anything but a boolean is treated as a schema, so a number or string here is refused by
      // the nested call as not being an object.
      auto checked = validate_at(*additional, fmt::format("{}.additionalProperties", label), closed, depth + 1);
      if (!checked) return checked;
    }
    if (properties != nullptr) {
      for (const json::Member& property : properties->as_object()) {
        auto checked = validate_at(property.value, fmt::format("{}.{}", label, property.key), closed, depth + 1);
        if (!checked) return checked;
      }
    }
  }

  // Checked whatever `type` says, so a faulty item schema is found even where no "array" type is
  // declared.
  if (const json::Value* items = object->find("items")) {
    auto checked = validate_at(*items, fmt::format("{}.items", label), closed, depth + 1);
    if (!checked) return checked;
  }

  if (const json::Value* pattern = object->find("pattern")) {
    // The comparison is with the exact text, so an equivalent expression written differently is
    // refused. This list and the branches of match_reviewed_pattern must stay in step: a pattern
    // accepted only here would match no string.
    const bool reviewed = pattern->is_string() && (pattern->as_string() == kPatternHex64 ||
                                                   pattern->as_string() == kPatternAlnumName ||
                                                   pattern->as_string() == kPatternIdentifier ||
                                                   pattern->as_string() == kPatternQualifiedName ||
                                                   pattern->as_string() == kPatternSignedDigits);
    if (!reviewed) {
      return fault(PortErrorKind::InvalidInput, "embedded_tool_schema_pattern_unsupported",
                   "{}.pattern is outside the reviewed schema subset", label);
    }
  }

  for (std::string_view keyword : kCountKeywords) {
    const json::Value* count = object->find(keyword);
    // Negative and fractional counts such as -1 or 2.5 are refused, which lets count_bound read
    // the bound with as_u64 later.
    if (count != nullptr && !count->is_u64()) {
      return fault(PortErrorKind::InvalidInput, kMalformed, "{}.{} must be an unsigned integer", label, keyword);
    }
  }

  const json::Value* unique = object->find("uniqueItems");
  const json::Value* enumeration = object->find("enum");
  const json::Value* minimum = object->find("minimum");
  const json::Value* maximum = object->find("maximum");
  // An empty enum is refused because no value could satisfy it: matches_at needs an equal entry.
  // The is_array test comes first so that as_array is called only on an array.
  const bool bad_enum = enumeration != nullptr && (!enumeration->is_array() || enumeration->as_array().empty());
  const bool malformed_constraint = (unique != nullptr && !unique->is_bool()) || bad_enum ||
                                    (minimum != nullptr && !minimum->is_number()) ||
                                    (maximum != nullptr && !maximum->is_number());
  if (malformed_constraint) {
    return fault(PortErrorKind::InvalidInput, kMalformed, "{} contains a malformed constraint", label);
  }
  // `const` may hold any value.
  return {};
}

// ---- matching ----

// The rank of a value's representation; numbers of different
// representations are different values.
int representation_rank(const json::Value& v) {
  // The numbers returned are the case labels in json_order, with objects falling to its default,
  // so a change here must be made there too.
  if (v.is_null()) return 0;
  if (v.is_bool()) return 1;
  if (v.is_u64()) return 2;
  if (v.is_i64()) return 3;
  if (v.is_double()) return 4;
  if (v.is_string()) return 5;
  if (v.is_array()) return 6;
  return 7;
}

// A total order on values whose equivalence is json::Value equality: values
// compare as their preorder token sequences (representation, then the
// scalar, or the container's size and, for objects, its keys, then the
// children), walked iteratively.
std::weak_ordering json_order(const json::Value& a, const json::Value& b) {
  // An explicit stack replaces recursion, so deeply nested values do not use up the call stack. It
  // holds pointers into a and b and copies no value.
  std::vector<std::pair<const json::Value*, const json::Value*>> stack{{&a, &b}};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    const int rank = representation_rank(*x);
    // Past this line both sides have the same representation, so the accessor chosen by x's rank
    // is valid for y as well.
    if (auto c = rank <=> representation_rank(*y); c != 0) return c;
    switch (rank) {
      case 0: break;
      case 1:
        if (auto c = x->as_bool() <=> y->as_bool(); c != 0) return c;
        break;
      case 2:
        if (auto c = x->as_u64() <=> y->as_u64(); c != 0) return c;
        break;
      case 3:
        if (auto c = x->as_i64() <=> y->as_i64(); c != 0) return c;
        break;
      case 4:
        // Values are finite, so < and > decide; -0.0 and 0.0 are equal.
        if (x->as_double() < y->as_double()) return std::weak_ordering::less;
        if (x->as_double() > y->as_double()) return std::weak_ordering::greater;
        break;
      case 5:
        if (auto c = x->as_string() <=> y->as_string(); c != 0) return c;
        break;
      case 6: {
        const json::Array& xs = x->as_array();
        const json::Array& ys = y->as_array();
        // Size is compared before content, so [9] sorts ahead of [1, 2]. Equal sizes also let one
        // index serve both arrays in the next step.
        if (auto c = xs.size() <=> ys.size(); c != 0) return c;
        // Pushed from last to first so that element 0 is popped first. Its whole subtree is then
        // settled before element 1 is looked at, which keeps the comparison in preorder and the
        // ordering consistent for sorting.
        for (std::size_t i = xs.size(); i-- > 0;) stack.emplace_back(&xs[i], &ys[i]);
        break;
      }
      default: {
        const json::Object& xo = x->as_object();
        const json::Object& yo = y->as_object();
        if (auto c = xo.size() <=> yo.size(); c != 0) return c;
        // All keys are compared before any member's value. The sizes are already equal, so testing
        // xi alone also keeps yi within its object.
        for (auto xi = xo.begin(), yi = yo.begin(); xi != xo.end(); ++xi, ++yi) {
          if (auto c = xi->key <=> yi->key; c != 0) return c;
        }
        // The pairs are gathered in forward order and then appended in reverse, so the first
        // member ends on top of the stack, as with arrays.
        std::vector<std::pair<const json::Value*, const json::Value*>> children;
        children.reserve(xo.size());
        for (auto xi = xo.begin(), yi = yo.begin(); xi != xo.end(); ++xi, ++yi) {
          children.emplace_back(&xi->value, &yi->value);
        }
        stack.insert(stack.end(), children.rbegin(), children.rend());
        break;
      }
    }
  }
  return std::weak_ordering::equivalent;
}

// True when two elements of `items` are equal; O(n log n) by sorting.
bool has_duplicate(const json::Array& items) {
  // Indices are sorted instead of the elements, which leaves `items` untouched and avoids moving
  // whole JSON values.
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&items](std::size_t l, std::size_t r) { return json_order(items[l], items[r]) < 0; });
  // Sorting puts equal elements side by side, so neighbours are enough. For [3, 1, 3] the 1 comes
  // first and the two 3s are then compared. Starting at 1 makes arrays of no or one element free
  // of duplicates.
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (json_order(items[order[i - 1]], items[order[i]]) == 0) return true;
  }
  return false;
}

// Unicode scalar values of well-formed UTF-8: the bytes that are not
// continuation bytes.
std::size_t scalar_count(std::string_view text) {
  // For the bytes 61 C3 A9 ("aé"), A9 & C0 gives 80 and is skipped, so the count is 2, not 3.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A bound given as a non-negative integer; other forms are ignored.
const json::Value* count_bound(const json::Object& schema, std::string_view keyword) {
  const json::Value* bound = schema.find(keyword);
  // Null stands for both an absent and an unusable bound, so callers skip the check in either
  // case. The pointer refers to the value inside `schema`.
  return bound != nullptr && bound->is_u64() ? bound : nullptr;
}

// Declared early because matches_array and matches_object call it for nested schemas, while it
// calls them in turn.
bool matches_at(const json::Value& value, const json::Value& schema, std::size_t depth);

bool matches_number(const json::Value& value, const json::Object& schema) {
  // Bounds are compared as doubles, so the integer 1 meets a minimum of 1.0, although const and
  // enum hold those two apart.
  const double number = value.number_as_double();
  const json::Value* minimum = schema.find("minimum");
  // Both bounds are inclusive: 5 passes a minimum of 5 and a maximum of 5.
  if (minimum != nullptr && minimum->is_number() && !(number >= minimum->number_as_double())) return false;
  const json::Value* maximum = schema.find("maximum");
  if (maximum != nullptr && maximum->is_number() && !(number <= maximum->number_as_double())) return false;
  return true;
}

bool matches_string(const std::string& text, const json::Object& schema) {
  // Lengths count Unicode scalar values, not bytes, so a two-byte character uses up one unit of
  // maxLength.
  const std::size_t length = scalar_count(text);
  if (const json::Value* min = count_bound(schema, "minLength"); min != nullptr && length < min->as_u64()) return false;
  if (const json::Value* max = count_bound(schema, "maxLength"); max != nullptr && length > max->as_u64()) return false;
  if (const json::Value* pattern = schema.find("pattern")) {
    // A pattern that is not a string, or not one of the reviewed texts, refuses the string.
    // Malformed length bounds, by contrast, are ignored.
    return pattern->is_string() && match_reviewed_pattern(text, pattern->as_string());
  }
  return true;
}

bool matches_array(const json::Array& items, const json::Object& schema, std::size_t depth) {
  // The count limits come first because they cost nothing next to the sort behind uniqueItems and
  // the recursion into items.
  if (const json::Value* min = count_bound(schema, "minItems"); min != nullptr && items.size() < min->as_u64()) {
    return false;
  }
  if (const json::Value* max = count_bound(schema, "maxItems"); max != nullptr && items.size() > max->as_u64()) {
    return false;
  }
  if (const json::Value* unique = schema.find("uniqueItems");
      unique != nullptr && unique->is_bool() && unique->as_bool() && has_duplicate(items)) {
    return false;
  }
  if (const json::Value* item_schema = schema.find("items")) {
    for (const json::Value& item : items) {
      // Depth counts schema levels, not value levels: parts of a value that no nested schema
      // describes are not descended into.
      if (!matches_at(item, *item_schema, depth + 1)) return false;
    }
  }
  return true;
}

bool matches_object(const json::Object& members, const json::Object& schema, std::size_t depth) {
  // Checked before the early return for a missing `properties`, so required names count even in a
  // schema that declares no properties.
  if (const json::Value* required = schema.find("required"); required != nullptr && required->is_array()) {
    for (const json::Value& name : required->as_array()) {
      if (name.is_string() && !members.contains(name.as_string())) return false;
    }
  }
  const json::Value* properties = schema.find("properties");
  // Without declared properties, undeclared members are not restricted, and additionalProperties
  // is not consulted.
  if (properties == nullptr || !properties->is_object()) return true;
  const json::Value* additional = schema.find("additionalProperties");
  for (const json::Member& member : members) {
    if (const json::Value* declared = properties->as_object().find(member.key)) {
      // A declared member is judged by its own schema alone; additionalProperties concerns only
      // the names that `properties` lacks.
      if (!matches_at(member.value, *declared, depth + 1)) return false;
    } else if (additional == nullptr || additional->is_bool()) {
      // An absent additionalProperties acts as false. With only x declared, {"x": 1, "y": 2} is
      // refused for y unless additionalProperties is true or a schema that y's value matches.
      if (additional == nullptr || !additional->as_bool()) return false;
    } else if (!matches_at(member.value, *additional, depth + 1)) {
      return false;
    }
  }
  return true;
}

// Whether the type name fits the value's kind.
bool type_fits(std::string_view name, const json::Value& value) {
  if (name == "null") return value.is_null();
  if (name == "boolean") return value.is_bool();
  // Names may overlap: 3 fits both "integer" and "number", while 3.5 fits only "number".
  if (name == "integer") return value.is_integer();
  if (name == "number") return value.is_number();
  if (name == "string") return value.is_string();
  if (name == "array") return value.is_array();
  if (name == "object") return value.is_object();
  return false;
}

// Every rule present must hold, so each block can only refuse, and passing one leads on to the
// next. The constraints at the end depend on the value's kind, not on the declared type: minLength
// says nothing about a number, and a schema without `type` still limits the strings it meets.
bool matches_at(const json::Value& value, const json::Value& schema_value, std::size_t depth) {
  if (depth > kMaxToolSchemaNesting) return false;
  const json::Object* schema = schema_value.if_object();
  if (schema == nullptr) return false;

  if (const json::Value* one_of = schema->find("oneOf"); one_of != nullptr && one_of->is_array()) {
    // Exactly one branch must match, so all are tried and counted. The value 3 against the
    // branches "integer" and "number" matches twice and is refused. A match does not end the
    // check: the sibling keywords still apply.
    std::size_t matched = 0;
    for (const json::Value& branch : one_of->as_array()) {
      if (matches_at(value, branch, depth + 1)) ++matched;
    }
    if (matched != 1) return false;  // also false for an empty oneOf
  }
  // The test is on the pointer, so a `const` of JSON null is a real rule that only null meets,
  // distinct from an absent `const`.
  if (const json::Value* constant = schema->find("const"); constant != nullptr && !(value == *constant)) {
    return false;
  }
  if (const json::Value* enumeration = schema->find("enum"); enumeration != nullptr && enumeration->is_array()) {
    const json::Array& allowed = enumeration->as_array();
    if (std::none_of(allowed.begin(), allowed.end(), [&value](const json::Value& v) { return v == value; })) {
      return false;
    }
  }
  if (const json::Value* type = schema->find("type")) {
    std::vector<std::string_view> names;
    if (type->is_string()) {
      names.push_back(type->as_string());
    } else if (type->is_array()) {
      for (const json::Value& name : type->as_array()) {
        if (name.is_string()) names.push_back(name.as_string());
      }
    } else {
      return false;
    }
    // One fitting name is enough, so ["string", "null"] accepts both a text and null.
    if (!names.empty() &&
        std::none_of(names.begin(), names.end(), [&value](std::string_view n) { return type_fits(n, value); })) {
      return false;
    }
  }

  // Null and booleans have no constraints left at this point; the other kinds go to their helper,
  // and the two container helpers receive the depth so that they can pass it on increased.
  switch (value.kind()) {
    case json::Kind::Null:
    case json::Kind::Bool: return true;
    case json::Kind::Number: return matches_number(value, *schema);
    case json::Kind::String: return matches_string(value.as_string(), *schema);
    case json::Kind::Array: return matches_array(value.as_array(), *schema, depth);
    case json::Kind::Object: return matches_object(value.as_object(), *schema, depth);
  }
  return false;
}

}  // namespace

std::expected<void, core::PortError> validate_tool_schema(const json::Value& schema, std::string_view label,
                                                          bool require_closed_objects) {
  // The label is copied into a string because nested calls extend it into paths; the root starts
  // at depth 0.
  return validate_at(schema, std::string(label), require_closed_objects, 0);
}

bool matches_tool_schema(const json::Value& value, const json::Value& schema) { return matches_at(value, schema, 0); }

bool match_reviewed_pattern(std::string_view text, std::string_view pattern) noexcept {
  // Each known text selects a hand-written test of the whole input, so anchors in the pattern text
  // make no difference. For the hexadecimal pattern, uppercase A to F is refused.
  if (pattern == kPatternHex64) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return core::is_ascii_digit(c) || (c >= 'a' && c <= 'f'); });
  }
  // The second argument is the upper repeat count in the pattern: {0,31} after the first letter
  // gives at most 32 bytes, and {0,63} below gives 64.
  if (pattern == kPatternAlnumName) return is_letter_led_name(text, 31, "");
  if (pattern == kPatternIdentifier) return is_letter_led_name(text, 31, "_");
  if (pattern == kPatternQualifiedName) return is_letter_led_name(text, 63, "_.:-");
  if (pattern == kPatternSignedDigits) {
    // One leading digit plus up to 4095 more; the sign is removed before counting and does not use
    // up a place.
    constexpr std::size_t kMaxDigits = 4096;
    std::string_view digits = text;
    // Only one sign is removed, so "+-5" leaves "-5" and fails the digit test, and a lone "+"
    // leaves nothing and fails the empty test.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > kMaxDigits) return false;
    if (!std::all_of(digits.begin(), digits.end(), core::is_ascii_digit)) return false;
    // A leading zero is allowed only as the whole number: "0" and "-0" match, "007" does not.
    return digits.size() == 1 || digits.front() != '0';
  }
  return false;
}

}  // namespace pellrun::orchestrator
