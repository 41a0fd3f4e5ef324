/*
 * Steps of reading an enumeration that need no template: the name is taken first, and the value
 * beside it is checked only after the name has matched the table.
 */
#include "json/enumeration.h"

namespace pellrun::json::detail {

bool read_variant_name(const Value& in, std::string_view& name, std::string& error) {
  if (const std::string* s = in.if_string()) {
    name = *s;
    return true;
  }
  if (const Object* o = in.if_object()) {
    if (o->size() != 1) {
      error = invalid_value_text("map", kExpectSingleKey);
      return false;
    }
    // A view into the member's key, so `in` must outlive `name`.
    name = o->begin()->key;
    return true;
  }
  error = invalid_type_text(describe_value(in), kExpectEnum);
  return false;
}

bool check_unit_variant(const Value& in, std::string& error) {
  const Object* o = in.if_object();
  // begin() is valid because read_variant_name has already refused objects without exactly one
  // member; a string passes, having no value to check.
  if (o == nullptr || o->begin()->value.is_null()) return true;
  error = invalid_type_text(describe_value(o->begin()->value), kExpectUnit);
  return false;
}

bool fail_not_enum(TextReader& in, EnumText form) {
  if (form == EnumText::AsValue) return in.fail_invalid_type(kExpectEnum);
  if (in.peek() < 0) return in.fail_here("EOF while parsing a value");
  return in.fail_at_next("expected value");
}

bool finish_streamed_variant(TextReader& in) {
  if (!in.read_colon()) return false;
  if (in.peek() != 'n') return in.fail_invalid_type(kExpectUnit);
  if (!in.consume_null()) return false;
  const int after = in.peek();
  // {"red":null,"x":1} stops here, at the comma.
  if (after != '}') return in.fail_at_next(after < 0 ? "EOF while parsing an object" : "expected value");
  in.close();
  return true;
}

}  // namespace pellrun::json::detail
