/*
 * Builds the wording of reader errors in two layers. The describe functions turn an offending
 * value into a phrase and expected_names() turns a list of names into one; the template functions
 * then join such phrases with fixed words. Everything is returned as an owned string, so the
 * arguments need to live only for the call.
 */
#include "json/read_error.h"

#include "json/writer.h"

namespace pellrun::json {

std::string describe_value(const Value& v) {
  switch (v.kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return describe_bool(v.as_bool());
    case Kind::Number:
      // Integers are tried as u64, then as i64, so that a double is what remains for
      // describe_f64(): 5 gives an integer phrase, while 5.0 gives a floating point one.
      if (v.is_u64()) return describe_u64(v.as_u64());
      if (v.is_i64()) return describe_i64(v.as_i64());
      return describe_f64(v.as_double());
    case Kind::String: return describe_string(v.as_string());
    case Kind::Array: return "sequence";
    case Kind::Object: return "map";
  }
  // Each Kind listed above returns by itself; this gives the function a result on the path after
  // the switch.
  return "null";
}

std::string describe_bool(bool b) { return b ? "boolean `true`" : "boolean `false`"; }

std::string describe_u64(std::uint64_t n) {
  std::string s = "integer `";
  write_u64(n, s);
  s += '`';
  return s;
}

std::string describe_i64(std::int64_t n) {
  std::string s = "integer `";
  write_i64(n, s);
  s += '`';
  return s;
}

std::string describe_f64(double d) {
  std::string s = "floating point `";
  write_double(d, s);
  s += '`';
  return s;
}

std::string describe_string(std::string_view text) {
  std::string s = "string \"";
  // Works byte by byte: what is not listed is copied unchanged, so multi-byte UTF-8 stays whole
  // and other control characters go in raw.
  for (char c : text) {
    switch (c) {
      case '"': s += "\\\""; break;
      case '\\': s += "\\\\"; break;
      case '\t': s += "\\t"; break;
      case '\r': s += "\\r"; break;
      case '\n': s += "\\n"; break;
      default: s += c;
    }
  }
  s += '"';
  return s;
}

std::string expected_names(std::span<const std::string_view> names) {
  std::string s;
  auto quoted = [&](std::string_view n) {
    s += '`';
    s += n;
    s += '`';
  };
  switch (names.size()) {
    // An empty list still has to read well after "expected ", as for a record that has no members.
    case 0: return "nothing";
    case 1: quoted(names[0]); return s;
    case 2:
      quoted(names[0]);
      s += " or ";
      quoted(names[1]);
      return s;
    default:
      s = "one of ";
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) s += ", ";
        quoted(names[i]);
      }
      return s;
  }
}

namespace {

// The texts below are short concatenations of fixed words and the names or
// descriptions they are about.
template <class... Parts>
std::string concat(const Parts&... parts) {
  std::string s;
  // Both folds run over the whole pack: the first adds up the sizes so that one reservation is
  // enough, the second appends in argument order. The sum has no value for an empty pack, so at
  // least one part is needed, and each must convert to a string_view.
  s.reserve((std::string_view(parts).size() + ...));
  (s.append(std::string_view(parts)), ...);
  return s;
}

}  // namespace

std::string invalid_type_text(std::string_view unexpected, std::string_view expected) {
  return concat("invalid type: ", unexpected, ", expected ", expected);
}

std::string invalid_value_text(std::string_view unexpected, std::string_view expected) {
  return concat("invalid value: ", unexpected, ", expected ", expected);
}

// `length` is the number to print, which need not be an array's size: for an array that is too
// short, the record readers pass the index of the first member that had to be there.
std::string invalid_length_text(std::size_t length, std::string_view expected) {
  std::string count;
  write_u64(length, count);
  return concat("invalid length ", count, ", expected ", expected);
}

std::string missing_field_text(std::string_view name) { return concat("missing field `", name, "`"); }

std::string duplicate_field_text(std::string_view name) { return concat("duplicate field `", name, "`"); }

std::string unknown_field_text(std::string_view name, std::string_view expected) {
  return concat("unknown field `", name, "`, expected ", expected);
}

std::string unknown_variant_text(std::string_view name, std::string_view expected) {
  return concat("unknown variant `", name, "`, expected ", expected);
}

}  // namespace pellrun::json
