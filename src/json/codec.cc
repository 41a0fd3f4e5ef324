/*
 * Reads and writes the scalar and object members whose codecs are too long for the header. Reading
 * from a Value tests its type and puts a message in the error string on a mismatch; reading from
 * text takes a token from the TextReader and records failures there. The integer functions at the
 * end serve every width: IntegerCodec passes its bounds and name, then casts the number it gets
 * back to its own type.
 */
#include "json/codec.h"

#include <cmath>
#include <limits>

namespace pellrun::json {

// ---- scalar codecs ----

bool BoolCodec::read(const Value& in, bool& out, std::string& error) {
  if (in.is_bool()) {
    out = in.as_bool();
    return true;
  }
  error = invalid_type_text(describe_value(in), kExpectBool);
  return false;
}

bool F64Codec::read(const Value& in, double& out, std::string& error) {
  if (in.is_number()) {
    out = in.number_as_double();
    return true;
  }
  error = invalid_type_text(describe_value(in), kExpectF64);
  return false;
}

bool F64Codec::read_text(TextReader& in, double& out) {
  NumberToken n;
  if (!in.read_number(n, kExpectF64)) return false;
  // The token's type tells which field holds the number. Integers above 2^53 may round:
  // 9007199254740993 becomes 9007199254740992.
  out = n.type == NumberToken::Type::U64   ? static_cast<double>(n.u)
        : n.type == NumberToken::Type::I64 ? static_cast<double>(n.i)
                                           : n.d;
  return true;
}

bool F32Codec::read(const Value& in, float& out, std::string& error) {
  if (!in.is_number()) {
    error = invalid_type_text(describe_value(in), kExpectF32);
    return false;
  }
  const double d = in.number_as_double();
  // Must come before the cast, which is undefined for a finite double outside the float range.
  // 1e39 and -1e39 are refused, the limit being about 3.4e38.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
    error = invalid_value_text(describe_f64(d), kExpectF32);
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool F32Codec::read_text(TextReader& in, float& out) {
  NumberToken n;
  if (!in.read_number(n, kExpectF32)) return false;
  std::string error;
  // Goes through the Value reader so that both paths share one range check and message.
  return read(n.to_value(), out, error) || in.fail_here(std::move(error));
}

bool ObjectCodec::read(const Value& in, Object& out, std::string& error) {
  if (const Object* o = in.if_object()) {
    out = *o;
    return true;
  }
  error = invalid_type_text(describe_value(in), kExpectMap);
  return false;
}

bool ObjectCodec::read_text(TextReader& in, Object& out) {
  // Testing the first character gives the "a map" message for other types, and means the value
  // read below is an object when as_object is called.
  if (in.peek() != '{') return in.fail_invalid_type(kExpectMap);
  Value v;
  if (!in.read_value(v)) return false;
  out = std::move(v.as_object());
  return true;
}

void ObjectCodec::write(const Object& v, TextWriter& out) {
  out.begin_object();
  for (const Member& m : v) {
    out.key(m.key);
    out.value(m.value);
  }
  out.end_object();
}

// ---- integers ----

namespace detail {

namespace {

// Range check shared by both readers; the message names the offending number.
bool check_integer(bool negative, std::uint64_t u, std::int64_t i, std::int64_t lo, std::uint64_t hi,
                   std::string_view name, std::string& error) {
  // One bound per sign is enough, since lo is at most zero and hi at least zero. For u8 (0 to
  // 255), -1 fails against lo and 300 against hi.
  if (negative) {
    if (i < lo) {
      error = invalid_value_text(describe_i64(i), name);
      return false;
    }
  } else if (u > hi) {
    error = invalid_value_text(describe_u64(u), name);
    return false;
  }
  return true;
}

}  // namespace

bool read_integer(const Value& in, std::int64_t lo, std::uint64_t hi, std::string_view name, std::uint64_t& u,
                  std::int64_t& i, bool& negative, std::string& error) {
  if (in.is_u64()) {
    negative = false;
    u = in.as_u64();
  } else if (in.is_i64()) {
    // The flag tells check_integer and the caller's cast which of u and i to use.
    negative = true;
    i = in.as_i64();
  } else {
    error = invalid_type_text(describe_value(in), name);
    return false;
  }
  return check_integer(negative, u, i, lo, hi, name, error);
}

bool read_integer_text(TextReader& in, std::int64_t lo, std::uint64_t hi, std::string_view name, std::uint64_t& u,
                       std::int64_t& i, bool& negative) {
  NumberToken n;
  if (!in.read_number(n, name)) return false;
  // A floating-point token is a type error whatever its value; nothing is rounded to an integer.
  if (n.type == NumberToken::Type::F64) return in.fail_here(invalid_type_text(describe_f64(n.d), name));
  negative = n.type == NumberToken::Type::I64;
  u = n.u;
  i = n.i;
  std::string error;
  return check_integer(negative, u, i, lo, hi, name, error) || in.fail_here(std::move(error));
}

}  // namespace detail

}  // namespace pellrun::json
