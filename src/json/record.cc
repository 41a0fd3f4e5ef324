/*
 * Moves records between C++ objects and JSON by walking a table of fields. make_record() builds
 * the table; the readers match an object's members by name or an array's elements by position and
 * fill the record through each field's ops, and the writers walk the same table in its order.
 * Readers of a Value report through `error`, readers of text through the TextReader. Members the
 * input lacks keep what the caller had put in the record, and a failed read may leave it partly
 * filled. The codecs and the detail functions handle single values.
 */
#include "json/record.h"

#include <memory>

namespace pellrun::json {

// ---- scalar codecs ----

bool StringCodec::read(const Value& in, std::string& out, std::string& error) {
  if (const std::string* s = in.if_string()) {
    out = *s;
    return true;
  }
  error = invalid_type_text(describe_value(in), kExpectString);
  return false;
}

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
  // Integer literals are accepted too, so `5` gives 5.0; the cast rounds, and an integer beyond
  // 2^53 may lose its lowest digits.
  out = n.type == NumberToken::Type::U64   ? static_cast<double>(n.u)
        : n.type == NumberToken::Type::I64 ? static_cast<double>(n.i)
                                           : n.d;
  return true;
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
  // Testing for the brace first gives the map message for other input and ensures that the value
  // read below is an object when as_object() is called.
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
  // A negative number is compared with lo alone and any other with hi alone, so signed and
  // unsigned never meet in one comparison. With lo -128 and hi 127, 200 fails because u > hi; with
  // lo 0, -1 fails because i < lo.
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

// `negative` tells the caller whether i or u holds the number; the other one is not set here. A
// double is a type error even when it is whole: 5.0 is refused, not converted to 5.
bool read_integer(const Value& in, std::int64_t lo, std::uint64_t hi, std::string_view name, std::uint64_t& u,
                  std::int64_t& i, bool& negative, std::string& error) {
  if (in.is_u64()) {
    negative = false;
    u = in.as_u64();
  } else if (in.is_i64()) {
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
  // The token's type decides, not its value, so a literal read as a double is refused before any
  // range check.
  if (n.type == NumberToken::Type::F64) return in.fail_here(invalid_type_text(describe_f64(n.d), name));
  negative = n.type == NumberToken::Type::I64;
  u = n.u;
  i = n.i;
  std::string error;
  return check_integer(negative, u, i, lo, hi, name, error) || in.fail_here(std::move(error));
}

// Accepts a bare string or an object with a single key, and refuses `{}` as well as two keys.
// `name` becomes a view into `in`, so it may be used only while `in` lives unchanged.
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
    // The spelling is checked before the unit value, so an unknown name is
    // reported first.
    name = o->begin()->key;
    return true;
  }
  error = invalid_type_text(describe_value(in), kExpectEnum);
  return false;
}

// Call this only after read_variant_name() has accepted `in`: an object is then known to have one
// member, and begin() is dereferenced without a test. The string form carries no value and passes;
// `{"a":1}` fails because 1 is not null.
bool check_unit_variant(const Value& in, std::string& error) {
  const Object* o = in.if_object();
  if (o == nullptr || o->begin()->value.is_null()) return true;
  error = invalid_type_text(describe_value(o->begin()->value), kExpectUnit);
  return false;
}

}  // namespace detail

// ---- record tables ----

int RecordDesc::find(std::string_view name) const noexcept {
  // Linear search on the exact bytes of the name. The index returned is also the member's position
  // in the array form and its slot in a SeenSet.
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (fields[k].name == name) return static_cast<int>(k);
  }
  return -1;
}

RecordDesc make_record(std::string_view name, Unknown unknown, std::initializer_list<Field> fields,
                       RestAccess rest) {
  RecordDesc d;
  d.name_text = "struct ";
  d.name_text += name;
  d.unknown = unknown;
  d.fields.assign(fields.begin(), fields.end());
  d.rest = rest;
  bool any_required = false;
  std::vector<std::string_view> names;
  for (const Field& f : d.fields) {
    any_required = any_required || f.required;
    names.push_back(f.name);
  }
  // count_text is used only in the message about a required member missing from a short array, so
  // a table without required members leaves it empty.
  if (any_required) {
    d.count_text = d.name_text + " with ";
    write_u64(d.fields.size(), d.count_text);
    d.count_text += d.fields.size() == 1 ? " element" : " elements";
  }
  d.expected_fields = expected_names(names);
  return d;
}

namespace {

// Which members a reading has seen; members are few, so a small inline set.
class SeenSet {
 public:
  // Up to 32 members use the inline array and 33 or more go to the heap. bits_ may point into the
  // object itself, so a SeenSet has to stay where it was constructed. The inline array starts
  // uninitialised, hence the clearing loop.
  explicit SeenSet(std::size_t n) : n_(n) {
    if (n > kInline) heap_ = std::make_unique<bool[]>(n);
    bits_ = heap_ ? heap_.get() : inline_;
    for (std::size_t k = 0; k < n; ++k) bits_[k] = false;
  }
  bool test(std::size_t k) const noexcept { return bits_[k]; }
  void set(std::size_t k) noexcept { bits_[k] = true; }
  std::size_t size() const noexcept { return n_; }

 private:
  static constexpr std::size_t kInline = 32;
  std::size_t n_;
  bool inline_[kInline];
  std::unique_ptr<bool[]> heap_;
  bool* bits_;
};

// The first required member not seen, or -1.
int first_missing(const RecordDesc& d, const SeenSet& seen) {
  // The table's order decides which member is reported, whatever order the input had.
  for (std::size_t k = 0; k < d.fields.size(); ++k) {
    if (!seen.test(k) && d.fields[k].required) return static_cast<int>(k);
  }
  return -1;
}

// The first required member at or after position k, or -1.
int first_required_from(const RecordDesc& d, std::size_t k) {
  for (; k < d.fields.size(); ++k) {
    if (d.fields[k].required) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace

bool read_record(const RecordDesc& d, void* record, const Value& in, std::string& error) {
  if (const Object* o = in.if_object()) {
    SeenSet seen(d.fields.size());
    // There is no duplicate test here, unlike in read_record_text(): by the time text has become
    // an Object, a later duplicate has replaced the earlier one.
    for (const Member& m : *o) {
      const int k = d.find(m.key);
      if (k < 0) {
        // Each choice must return or continue. If one fell out of the switch, k would still be -1
        // and would index the table out of range below.
        switch (d.unknown) {
          case Unknown::Refuse: error = unknown_field_text(m.key, d.expected_fields); return false;
          case Unknown::Skip: continue;
          case Unknown::Keep: d.rest.get(record)->insert_or_assign(m.key, m.value); continue;
        }
      }
      if (!d.fields[static_cast<std::size_t>(k)].ops->read(record, m.value, error)) return false;
      seen.set(static_cast<std::size_t>(k));
    }
    if (const int k = first_missing(d, seen); k >= 0) {
      error = missing_field_text(d.fields[static_cast<std::size_t>(k)].name);
      return false;
    }
    return true;
  }
  if (const Array* a = in.if_array()) {
    const std::size_t n = d.fields.size();
    // Elements are read before the length is judged, so a bad element is reported ahead of a wrong
    // length.
    for (std::size_t k = 0; k < n && k < a->size(); ++k) {
      if (!d.fields[k].ops->read(record, (*a)[k], error)) return false;
    }
    if (a->size() < n) {
      // The message carries the index of the first required member left out, not the array's size.
      // With four members of which only the last is required, an array of two gives k = 3 and
      // "invalid length 3".
      if (const int k = first_required_from(d, a->size()); k >= 0) {
        error = invalid_length_text(static_cast<std::size_t>(k), d.count_text);
        return false;
      }
    }
    if (a->size() > n) {
      error = invalid_length_text(a->size(), kExpectFewerElements);
      return false;
    }
    return true;
  }
  error = invalid_type_text(describe_value(in), d.name_text);
  return false;
}

bool read_record_text(const RecordDesc& d, void* record, TextReader& in) {
  // Reads straight from the text, without building a Value for the declared members. The first
  // character chooses between the object and array forms; anything else is a type error that names
  // the record.
  const int c = in.peek();
  if (c == '{') {
    if (!in.begin_object()) return false;
    SeenSet seen(d.fields.size());
    bool first = true;
    std::string_view key;
    for (;;) {
      const int r = in.next_key(first, key);
      if (r < 0) return false;
      if (r == 0) break;
      const int k = d.find(key);
      if (k < 0) {
        switch (d.unknown) {
          case Unknown::Refuse: return in.fail_here(unknown_field_text(key, d.expected_fields));
          case Unknown::Skip:
            if (!in.read_colon() || !in.skip_value()) return false;
            continue;
          case Unknown::Keep: {
            // `key` is a view handed out by the reader, so the name is copied before the reader
            // moves on to the value.
            std::string name(key);
            Value v;
            if (!in.read_colon() || !in.read_value(v)) return false;
            d.rest.get(record)->insert_or_assign(std::move(name), std::move(v));
            continue;
          }
        }
      }
      const auto index = static_cast<std::size_t>(k);
      // Only declared members are refused as duplicates. A repeated unknown key is skipped again
      // or, under Unknown::Keep, replaces the value kept before.
      if (seen.test(index)) return in.fail_here(duplicate_field_text(d.fields[index].name));
      if (!in.read_colon() || !d.fields[index].ops->read_text(record, in)) return false;
      seen.set(index);
    }
    in.close();
    // Whether a member is missing can be told only once the object has ended.
    if (const int k = first_missing(d, seen); k >= 0) {
      return in.fail_here(missing_field_text(d.fields[static_cast<std::size_t>(k)].name));
    }
    return true;
  }
  if (c == '[') {
    if (!in.begin_array()) return false;
    bool first = true;
    for (std::size_t k = 0; k < d.fields.size(); ++k) {
      const int r = in.next_element(first);
      if (r < 0) return false;
      if (r == 0) {
        // Fewer elements than members: the rest take their defaults unless
        // one of them is required.
        in.close();
        // k elements were read before the array ended, so the search for a required member starts
        // at k.
        if (const int j = first_required_from(d, k); j >= 0) {
          return in.fail_here(invalid_length_text(static_cast<std::size_t>(j), d.count_text));
        }
        return true;
      }
      if (!d.fields[k].ops->read_text(record, in)) return false;
    }
    if (d.fields.empty()) {
      // No member to read: the array must be empty.
      const int r = in.next_element(first);
      if (r < 0) return false;
      if (r == 0) {
        in.close();
        return true;
      }
      // A record without members accepts `[]` alone. This text differs from the one read_record()
      // gives for the same input, which is an invalid length.
      return in.fail_at_next("trailing characters");
    }
    return in.end_fixed_array();
  }
  return in.fail_invalid_type(d.name_text);
}

Value record_to_value(const RecordDesc& d, const void* record) {
  std::vector<Member> members;
  // Unknown::Keep needs a RestAccess given to make_record(), since get_const is called here
  // without a test.
  const Object* rest = d.unknown == Unknown::Keep ? d.rest.get_const(record) : nullptr;
  members.reserve(d.fields.size() + (rest ? rest->size() : 0));
  for (const Field& f : d.fields) {
    // A null is_absent means the member's type has no absent state, so the member is written every
    // time. An absent one becomes null or is left out, as absent_as_null says.
    if (f.ops->is_absent != nullptr && f.ops->is_absent(record)) {
      if (f.absent_as_null) members.push_back(Member{std::string(f.name), Value()});
      continue;
    }
    members.push_back(Member{std::string(f.name), f.ops->to_value(record)});
  }
  if (rest != nullptr) {
    for (const Member& m : *rest) {
      // A kept member with a declared name is dropped, even when the declared one was left out as
      // absent, so no key appears twice. write_record() applies the same rule.
      if (d.find(m.key) < 0) members.push_back(m);
    }
  }
  return Value(Object::from_members(std::move(members)));
}

void write_record(const RecordDesc& d, const void* record, TextWriter& out) {
  out.begin_object();
  for (const Field& f : d.fields) {
    if (f.ops->is_absent != nullptr && f.ops->is_absent(record)) {
      if (f.absent_as_null) {
        out.key(f.name);
        out.null();
      }
      continue;
    }
    out.key(f.name);
    f.ops->write(record, out);
  }
  if (d.unknown == Unknown::Keep) {
    for (const Member& m : *d.rest.get_const(record)) {
      if (d.find(m.key) >= 0) continue;
      out.key(m.key);
      out.value(m.value);
    }
  }
  out.end_object();
}

}  // namespace pellrun::json
