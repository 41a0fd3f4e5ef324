// The JSON value every area exchanges: null, boolean, number, string, array
// and object. A number is exactly one of u64, i64 (negative values only) or a
// finite double, so 1 and 1.0 are different values. An object keeps one entry
// per key in ascending byte order of the keys, which makes the compact text of
// equal values byte-identical.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace pellrun::json {

class Value;
struct Member;
class TextReader;

enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

namespace detail {
// Holds the long literals read from one text, one after another (see
// LiteralStore): each literal double whose literal stands in it holds a
// counted reference to it.
struct LiteralBlock;
}  // namespace detail

// The magnitude of an integer literal of at most kDigits digits, in three
// words, least significant first.
struct WideMagnitude {
  // 10^57 - 1 is below 2^190: the top word keeps its two highest bits clear.
  static constexpr std::size_t kDigits = 57;
  std::uint64_t words[3] = {};
};

// A number literal that its double does not hold, as the parser reads it:
// the double nearest to the literal, with the literal kept beside it. Two
// kinds come so: an integer literal outside both integer ranges (a
// non-negative one above 2^64 - 1, a negative one below -2^63), and a
// literal with a fraction or an exponent whose double is not its value
// (0.1, 4503599627370496.5, 9007199254740993.0; not 0.5 or 1e3), or is
// 2^53 or more in magnitude (9007199254740992.0), a double that stands for
// its neighbours as well. One
// double is the rounding of many such literals, so a reader that must tell
// them apart (the checks that judge an answer) reads the literal; every
// other reading (kind, equality, the written forms) sees the double alone.
//
// The literal takes no storage of its own. An integer of up to 57 digits
// (below 10^57, about 2^189) is kept as its magnitude in the value itself,
// and a decimal of up to 19 significant digits as its significand and power
// of ten, whence its text is written again when asked for (a JSON integer
// has no leading zero, so its magnitude and sign give it back; a decimal
// comes back as its digits and exponent, "45035996273704965e-1"). A longer
// one is copied by the reader into a block that it shares with the other
// long literals of the text read, and which lives as long as one literal
// double refers to it. Copying and releasing are safe from any thread.
class LiteralDouble {
 public:
  // The nearest double.
  double value = 0;

  LiteralDouble(const LiteralDouble& other) noexcept
      : value(other.value), words_{other.words_[0], other.words_[1], other.words_[2]} {
    if (held()) add_reference();
  }
  // The integer moved from is left as 0, with nothing to release.
  LiteralDouble(LiteralDouble&& other) noexcept
      : value(other.value), words_{other.words_[0], other.words_[1], other.words_[2]} {
    other.words_[0] = other.words_[1] = other.words_[2] = 0;
  }
  LiteralDouble& operator=(const LiteralDouble& other) noexcept;
  LiteralDouble& operator=(LiteralDouble&& other) noexcept;
  ~LiteralDouble() {
    if (held()) release();
  }

  // The literal: an integer as written, an optional '-' and its digits (at
  // most 309 of them, as the double is finite); a decimal as written when
  // it is long, else as its significand and exponent ("-1e-1" for -0.1,
  // "118059162071741113e0").
  std::string literal() const;
  // Whether the literal is an integer's (no fraction, no exponent).
  bool is_integer() const noexcept;

  friend bool operator==(const LiteralDouble& a, const LiteralDouble& b) noexcept { return a.value == b.value; }

 private:
  friend class LiteralStore;  // makes them

  // The top word of a literal held in a block: this bit and the literal's
  // size. A magnitude's top word never has it.
  static constexpr std::uint64_t kHeld = std::uint64_t{1} << 63;
  // The top word of a decimal kept in the value: this bit alone. Nor does
  // a magnitude's top word have it.
  static constexpr std::uint64_t kDecimal = std::uint64_t{1} << 62;

  LiteralDouble(double value, std::uint64_t w0, std::uint64_t w1, std::uint64_t w2) noexcept
      : value(value), words_{w0, w1, w2} {}
  bool held() const noexcept { return (words_[2] & kHeld) != 0; }
  void add_reference() const noexcept;
  void release() noexcept;

  // A magnitude (WideMagnitude's words; the sign is that of `value`); for
  // a decimal: its significand, its power of ten (two's complement) and
  // kDecimal; for a held literal: the block, the literal's first byte,
  // kHeld | its size.
  std::uint64_t words_[3];
};

// How a reader makes literal doubles, and where it keeps the long literals:
// in blocks it fills one after another, each literal double referring to its
// place in one. The first block is small, as most texts hold few such literals or
// none; later ones grow. Not thread-safe (one reader's); what it made is.
class LiteralStore {
 public:
  LiteralStore() noexcept = default;
  LiteralStore(const LiteralStore&) = delete;
  LiteralStore& operator=(const LiteralStore&) = delete;
  ~LiteralStore();

  // A literal of at most WideMagnitude::kDigits digits, by its magnitude
  // (not zero), with the sign of `value`.
  static LiteralDouble make(double value, const WideMagnitude& magnitude) noexcept {
    return LiteralDouble(value, magnitude.words[0], magnitude.words[1], magnitude.words[2]);
  }
  // A decimal literal, significand * 10^power with the sign of `value`, of
  // at most 19 significant digits.
  static LiteralDouble make_decimal(double value, std::uint64_t significand, std::int64_t power) noexcept {
    return LiteralDouble(value, significand, static_cast<std::uint64_t>(power), LiteralDouble::kDecimal);
  }
  // Any other literal, as written: copied into the current block.
  LiteralDouble make(double value, std::string_view literal);

  // The first block's room: several literals, or the longest one ('-' and
  // 309 digits).
  static constexpr std::size_t kFirstBlockBytes = 512;
  // The bound of a block's growth: a value kept from a text holds at most
  // this much of its literals' room.
  static constexpr std::size_t kLargestBlockBytes = 16 * 1024;

 private:
  void start_block(std::size_t at_least);

  detail::LiteralBlock* block_ = nullptr;
  std::size_t used_ = 0;
  std::size_t room_ = 0;
  // The references the block may still give out besides the reader's own.
  std::size_t spare_refs_ = 0;
  std::size_t next_capacity_ = kFirstBlockBytes;
};

// Whether an integer literal outside both integer ranges can read as `d`:
// d is at least 2^64 or at most -2^63. Such a double that comes without its
// literal may be the rounding of any of the integers nearest to it.
constexpr bool in_wide_integer_range(double d) noexcept { return d >= 0x1p64 || d <= -0x1p63; }

// Where a literal double stands in a compact text written from a value (the
// byte offset of its first character), with the literal double. The writer
// lists them and the parser takes them back, so that a text stored with its
// list (ValidatedJson) reads back with its literals.
struct LiteralDoubleAt {
  std::size_t offset = 0;
  LiteralDouble number;

  friend bool operator==(const LiteralDoubleAt& a, const LiteralDoubleAt& b) noexcept {
    return a.offset == b.offset && a.number.literal() == b.number.literal();
  }
};

// An object: a flat vector of members sorted by key bytes (a key that is a
// prefix of another sorts first). Inserting a present key replaces its value
// in place. Iteration follows key order.
class Object {
 public:
  using iterator = std::vector<Member>::iterator;
  using const_iterator = std::vector<Member>::const_iterator;

  Object() = default;
  Object(std::initializer_list<Member> members);

  // Defined after Member, which they need complete.
  std::size_t size() const noexcept;
  bool empty() const noexcept;
  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;
  iterator begin() noexcept;
  iterator end() noexcept;

  // nullptr when the key is absent.
  const Value* find(std::string_view key) const noexcept;
  Value* find(std::string_view key) noexcept;
  bool contains(std::string_view key) const noexcept { return find(key) != nullptr; }

  // Inserts or replaces; returns the stored value.
  Value& insert_or_assign(std::string key, Value value);
  // Returns the value under key, inserting null first when absent.
  Value& operator[](std::string_view key);
  // Removes the key; false when it was absent.
  bool erase(std::string_view key);
  void clear() noexcept;
  void reserve(std::size_t n);

  // Appends a member whose key sorts after every present key. The caller
  // guarantees the order (parsers of already sorted input use it); an
  // out-of-order key falls back to insert_or_assign.
  Value& push_back_sorted(std::string key, Value value);

  // Builds an object from members in any order in one sort: when a key occurs
  // more than once the member given last wins (the parser's duplicate rule).
  static Object from_members(std::vector<Member> members);

  bool operator==(const Object& other) const;

 private:
  std::vector<Member> members_;
};

using Array = std::vector<Value>;

class Value {
 public:
  // The inline constructors are defined after Member, which the object
  // alternative needs complete.
  Value() noexcept;
  Value(std::nullptr_t) noexcept;
  Value(bool b) noexcept;
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
  Value(I i) noexcept;
  // A non-finite double becomes null.
  Value(double d) noexcept;
  Value(const char* s);
  Value(std::string_view s);
  Value(std::string s) noexcept;
  Value(Array a) noexcept;
  Value(Object o) noexcept;

  // Copy is deep; destruction of arbitrarily deep values does not recurse.
  Value(const Value& other);
  // Out of line: inlined, the variant's move trips GCC's uninitialised-use
  // warning at every caller.
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Kind kind() const noexcept {
    switch (v_.index()) {
      case 0: return Kind::Null;
      case 1: return Kind::Bool;
      case 2:
      case 3:
      case 4: return Kind::Number;
      case 5: return Kind::String;
      case 6: return Kind::Array;
      case 7: return Kind::Object;
      default: return Kind::Number;  // a literal double
    }
  }
  bool is_null() const noexcept { return v_.index() == 0; }
  bool is_bool() const noexcept { return v_.index() == 1; }
  bool is_u64() const noexcept { return v_.index() == 2; }
  bool is_i64() const noexcept { return v_.index() == 3; }
  // A literal double is a double.
  bool is_double() const noexcept { return v_.index() == 4 || v_.index() == 8; }
  bool is_integer() const noexcept { return is_u64() || is_i64(); }
  bool is_number() const noexcept { return is_u64() || is_i64() || is_double(); }
  bool is_string() const noexcept { return v_.index() == 5; }
  bool is_array() const noexcept { return v_.index() == 6; }
  bool is_object() const noexcept { return v_.index() == 7; }

  // Unchecked accessors: the kind must match.
  bool as_bool() const noexcept { return *std::get_if<bool>(&v_); }
  std::uint64_t as_u64() const noexcept { return *std::get_if<std::uint64_t>(&v_); }
  std::int64_t as_i64() const noexcept { return *std::get_if<std::int64_t>(&v_); }
  double as_double() const noexcept {
    return v_.index() == 4 ? *std::get_if<double>(&v_) : std::get_if<LiteralDouble>(&v_)->value;
  }
  const std::string& as_string() const noexcept { return *std::get_if<std::string>(&v_); }
  std::string& as_string() noexcept { return *std::get_if<std::string>(&v_); }
  const Array& as_array() const noexcept { return *std::get_if<Array>(&v_); }
  Array& as_array() noexcept { return *std::get_if<Array>(&v_); }
  const Object& as_object() const noexcept { return *std::get_if<Object>(&v_); }
  Object& as_object() noexcept { return *std::get_if<Object>(&v_); }

  // Checked accessors: nullptr when the kind differs.
  const std::string* if_string() const noexcept { return std::get_if<std::string>(&v_); }
  const Array* if_array() const noexcept { return std::get_if<Array>(&v_); }
  Array* if_array() noexcept { return std::get_if<Array>(&v_); }
  const Object* if_object() const noexcept { return std::get_if<Object>(&v_); }
  Object* if_object() noexcept { return std::get_if<Object>(&v_); }
  // The double read from a literal it does not hold, with its literal (see
  // LiteralDouble); nullptr for every other value (a double read from a
  // literal it holds, or made in code, included).
  const LiteralDouble* if_literal_double() const noexcept { return std::get_if<LiteralDouble>(&v_); }

  // Any number as a double (integers converted to the nearest double).
  double number_as_double() const noexcept;

  // Member lookup on an object value; nullptr for other kinds or absent keys.
  const Value* find(std::string_view key) const noexcept;

  // Equality of the system's conventions: kinds agree, numbers only equal when
  // both are u64, both i64 or both doubles with equal values (3 != 3.0; a
  // literal double is its double).
  friend bool operator==(const Value& a, const Value& b);

 private:
  friend class TextReader;  // builds parsed values in place

  using Storage =
      std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object, LiteralDouble>;

  // Empties the containers below v; see ~Value.
  static void release_children(Value& v, int depth, std::vector<Value>& deferred);

  // The storage of an integer: i64 for a negative one, u64 otherwise. Made
  // as it is returned, so a value is built with its alternative at once:
  // one built null and then assigned would destroy the null first, and
  // GCC, inlining that at every caller, could not tell that nothing else
  // stood there (a maybe-uninitialized warning per caller).
  template <class I>
  static Storage integer_storage(I i) noexcept;

  Storage v_;
};

struct Member {
  std::string key;
  Value value;
};

inline std::size_t Object::size() const noexcept { return members_.size(); }
inline bool Object::empty() const noexcept { return members_.empty(); }
inline Object::const_iterator Object::begin() const noexcept { return members_.begin(); }
inline Object::const_iterator Object::end() const noexcept { return members_.end(); }
inline Object::iterator Object::begin() noexcept { return members_.begin(); }
inline Object::iterator Object::end() noexcept { return members_.end(); }

inline Value::Value() noexcept = default;
inline Value::Value(std::nullptr_t) noexcept {}
inline Value::Value(bool b) noexcept : v_(b) {}
template <class I>
inline Value::Storage Value::integer_storage(I i) noexcept {
  if constexpr (std::is_signed_v<I>) {
    if (i < 0) return Storage(std::in_place_index<3>, static_cast<std::int64_t>(i));
  }
  return Storage(std::in_place_index<2>, static_cast<std::uint64_t>(i));
}
template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
inline Value::Value(I i) noexcept : v_(integer_storage(i)) {}
inline Value::Value(const char* s) : v_(std::string(s)) {}
inline Value::Value(std::string_view s) : v_(std::string(s)) {}
inline Value::Value(std::string s) noexcept : v_(std::move(s)) {}
inline Value::Value(Array a) noexcept : v_(std::move(a)) {}
inline Value::Value(Object o) noexcept : v_(std::move(o)) {}

}  // namespace pellrun::json
