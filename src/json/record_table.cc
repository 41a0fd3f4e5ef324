/*
 * Reads and writes records by table, keeping two lists: `fields` holds what a reader accepts and
 * `written` what a writer may emit. make_record() splits its input into the two and prepares the
 * message texts and a name order. read_record() and read_record_text() choose the object or the
 * array form, where the description's `array` setting decides how short an array may be. Both
 * writers ask emit() what to do with each written member. Members the input lacks are left as the
 * caller set them, and a failed read may leave the record partly filled.
 */
#include "json/record_table.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace pellrun::json {

// Searches only the members that can be read, so the name of a derived member gives -1 and is
// handled as unknown input.
int RecordDesc::find(std::string_view name) const noexcept {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (fields[k].name == name) return static_cast<int>(k);
  }
  return -1;
}

RecordDesc make_record(std::string name_text, Unknown unknown, std::initializer_list<Field> fields,
                       RestAccess rest) {
  // What the description views; never freed (record_table.h).
  struct Storage {
    std::string name_text;
    std::string count_text;
    std::vector<Field> fields;
    std::vector<Field> written;
    std::vector<std::uint32_t> written_by_name;
    std::string expected_fields;
  };
  Storage& s = *new Storage();
  // The parameter is moved from here, so the texts built below must use s.name_text.
  s.name_text = std::move(name_text);
  std::vector<std::string_view> names;
  for (const Field& f : fields) {
    // A choice the member's type cannot honour is a mistake in the table.
    assert(f.omit != Omit::WhenEmpty || f.ops->is_empty != nullptr);
    assert(f.omit != Omit::WhenDefault || f.ops->is_default != nullptr);
    // A derived member is written but not read, so it counts neither in count_text nor in
    // expected_fields: three members with one derived give "2 elements". Omit::Always is the
    // reverse, a member that is read but not written.
    if (!f.derived) {
      s.fields.push_back(f);
      names.push_back(f.name);
    }
    if (f.omit != Omit::Always) s.written.push_back(f);
  }
  // The value writer builds its object in key order without sorting.
  s.written_by_name.resize(s.written.size());
  // Starts as 0, 1, 2 and so on, then is sorted by the names the indices stand for: members
  // written as `b`, `a`, `c` give 1, 0, 2. `written` itself keeps the table's order for the text
  // writer.
  for (std::uint32_t k = 0; k < s.written_by_name.size(); ++k) s.written_by_name[k] = k;
  std::stable_sort(s.written_by_name.begin(), s.written_by_name.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return s.written[a].name < s.written[b].name; });
  s.count_text = s.name_text + " with ";
  write_u64(s.fields.size(), s.count_text);
  s.count_text += s.fields.size() == 1 ? " element" : " elements";
  s.expected_fields = expected_names(names);

  // The views are taken only now that the storage is complete; a string or vector that grew
  // afterwards could move its contents and leave them dangling.
  RecordDesc d;
  d.name_text = s.name_text;
  d.count_text = s.count_text;
  d.unknown = unknown;
  d.fields = s.fields;
  d.written = s.written;
  d.written_by_name = s.written_by_name;
  d.expected_fields = s.expected_fields;
  d.rest = rest;
  d.storage = &s;
  return d;
}

namespace {

// Which members a reading has seen; members are few, so a small inline set.
class SeenSet {
 public:
  // More than 32 members move the flags to the heap. Otherwise bits_ points into this very object,
  // which therefore must not be moved or copied. test() and set() check no bounds, so k has to be
  // below n.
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
  for (std::size_t k = 0; k < d.fields.size(); ++k) {
    if (!seen.test(k) && d.fields[k].required) return static_cast<int>(k);
  }
  return -1;
}

// May the array form end before this member?
bool may_leave_off(const RecordDesc& d, const Field& f) {
  // TrailingOptional goes by `required` alone. TrailingDefaults wants a declared default and a
  // type without an absent state, so a member that can be absent must be given in the array even
  // if it has a default.
  switch (d.array) {
    case ArrayForm::TrailingOptional: return !f.required;
    case ArrayForm::TrailingDefaults: return f.has_default && f.ops->is_absent == nullptr;
    case ArrayForm::Complete:
    case ArrayForm::None: return false;
  }
  return false;
}

// The first member at or after position k that the array form must hold, or -1.
int first_needed_from(const RecordDesc& d, std::size_t k) {
  // Under ArrayForm::Complete no member may be left off, so this returns k itself whenever k is a
  // valid position.
  for (; k < d.fields.size(); ++k) {
    if (!may_leave_off(d, d.fields[k])) return static_cast<int>(k);
  }
  return -1;
}

bool read_object(const RecordDesc& d, void* record, const Object& o, std::string& error) {
  SeenSet seen(d.fields.size());
  for (const Member& m : o) {
    const int k = d.find(m.key);
    if (k < 0) {
      // A choice added here must return or continue as these do, because k is -1 and is used as an
      // index right after the switch.
      switch (d.unknown) {
        case Unknown::Refuse: error = unknown_field_text(m.key, d.expected_fields); return false;
        case Unknown::Skip: continue;
        case Unknown::Keep: d.rest.get(record)->insert_or_assign(m.key, m.value); continue;
      }
    }
    if (!d.fields[static_cast<std::size_t>(k)].ops->read(record, m.value, error)) return false;
    seen.set(static_cast<std::size_t>(k));
  }
  // Runs after the whole object, so an unknown key or a bad value is reported ahead of a missing
  // member.
  if (const int k = first_missing(d, seen); k >= 0) {
    error = missing_field_text(d.fields[static_cast<std::size_t>(k)].name);
    return false;
  }
  return true;
}

bool read_array(const RecordDesc& d, void* record, const Array& a, std::string& error) {
  const std::size_t n = d.fields.size();
  for (std::size_t k = 0; k < n && k < a.size(); ++k) {
    if (!d.fields[k].ops->read(record, a[k], error)) return false;
  }
  if (a.size() < n) {
    // Take four members and an array of two. Under Complete the message says "invalid length 2";
    // under TrailingOptional, with the third optional and the fourth required, it says "invalid
    // length 3", the index of the member that is lacking.
    if (const int k = first_needed_from(d, a.size()); k >= 0) {
      error = invalid_length_text(static_cast<std::size_t>(k), d.count_text);
      return false;
    }
  }
  if (a.size() > n) {
    error = invalid_length_text(a.size(), kExpectFewerElements);
    return false;
  }
  return true;
}

bool read_object_text(const RecordDesc& d, void* record, TextReader& in) {
  SeenSet seen(d.fields.size());
  // The callback gets a key whose colon is still unread, so each accepting path must read the
  // colon and the value itself. Returning false ends the reading with the error already set in the
  // reader.
  const bool read = detail::read_members_text(in, [&](std::string_view key) {
    const int k = d.find(key);
    if (k < 0) {
      switch (d.unknown) {
        case Unknown::Refuse: return in.fail_here(unknown_field_text(key, d.expected_fields));
        case Unknown::Skip: return in.read_colon() && in.skip_value();
        case Unknown::Keep: {
          // An owned copy is made first, since `key` is only a view and the reader is about to
          // move on.
          std::string name(key);
          Value v;
          if (!in.read_colon() || !in.read_value(v)) return false;
          d.rest.get(record)->insert_or_assign(std::move(name), std::move(v));
          return true;
        }
      }
    }
    const auto index = static_cast<std::size_t>(k);
    if (seen.test(index)) return in.fail_here(duplicate_field_text(d.fields[index].name));
    if (!in.read_colon() || !d.fields[index].ops->read_text(record, in)) return false;
    // Marked only after the value was read; a second occurrence of the key is then refused above,
    // before its value is looked at.
    seen.set(index);
    return true;
  });
  if (!read) return false;
  if (const int k = first_missing(d, seen); k >= 0) {
    return in.fail_here(missing_field_text(d.fields[static_cast<std::size_t>(k)].name));
  }
  return true;
}

bool read_array_text(const RecordDesc& d, void* record, TextReader& in) {
  if (!in.begin_array()) return false;
  bool first = true;
  for (std::size_t k = 0; k < d.fields.size(); ++k) {
    const int r = in.next_element(first);
    if (r < 0) return false;
    if (r == 0) {
      // Fewer elements than members: the rest take their defaults unless
      // one of them must be there.
      in.close();
      // The array ended after k elements, so members from k on are the ones left off, the same
      // test as in read_array().
      if (const int j = first_needed_from(d, k); j >= 0) {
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
    // With no members the loop above never runs, so `first` is still true and one call tells `[]`
    // from an array that has elements.
    return in.fail_at_next("trailing characters");
  }
  return in.end_fixed_array();
}

// What the writers do with one member of one record.
enum class Emit { Skip, Null, Write };

// Decides for both writers, so a record gives the same declared members as text and as a Value. A
// type without is_absent is never absent. Only Omit::Never turns an absent member into null; the
// other choices leave it out.
Emit emit(const Field& f, const void* record) {
  const bool absent = f.ops->is_absent != nullptr && f.ops->is_absent(record);
  switch (f.omit) {
    case Omit::WhenAbsent: return absent ? Emit::Skip : Emit::Write;
    case Omit::Never: return absent ? Emit::Null : Emit::Write;
    // Absence is tested first, so is_empty and is_default see only members that are present.
    // Neither pointer is tested for null, which is why make_record() asserts them.
    case Omit::WhenEmpty: return absent || f.ops->is_empty(record) ? Emit::Skip : Emit::Write;
    case Omit::WhenDefault: return absent || f.ops->is_default(record) ? Emit::Skip : Emit::Write;
    case Omit::Always: return Emit::Skip;
  }
  return Emit::Skip;
}

}  // namespace

bool read_record(const RecordDesc& d, void* record, const Value& in, std::string& error) {
  if (const Object* o = in.if_object()) return read_object(d, record, *o, error);
  // With ArrayForm::None an array falls through to the type error, just as a number or a string
  // does.
  if (const Array* a = in.if_array(); a != nullptr && d.array != ArrayForm::None) {
    return read_array(d, record, *a, error);
  }
  error = invalid_type_text(describe_value(in), d.name_text);
  return false;
}

bool read_record_text(const RecordDesc& d, void* record, TextReader& in) {
  const int c = in.peek();
  if (c == '{') return read_object_text(d, record, in);
  if (c == '[' && d.array != ArrayForm::None) return read_array_text(d, record, in);
  return in.fail_invalid_type(d.name_text);
}

Value record_to_value(const RecordDesc& d, const void* record) {
  const Object* rest = d.unknown == Unknown::Keep ? d.rest.get_const(record) : nullptr;
  Object o;
  o.reserve(d.written.size() + (rest ? rest->size() : 0));
  // push_back_sorted() relies on names arriving in ascending order, which walking by
  // written_by_name provides; walking `written` directly would break that.
  for (std::uint32_t k : d.written_by_name) {
    const Field& f = d.written[k];
    switch (emit(f, record)) {
      case Emit::Skip: break;
      case Emit::Null: o.push_back_sorted(std::string(f.name), Value()); break;
      case Emit::Write: o.push_back_sorted(std::string(f.name), f.ops->to_value(record)); break;
    }
  }
  // Passed through after the declared members: one of the same name wins.
  if (rest != nullptr) {
    for (const Member& m : *rest) o.insert_or_assign(m.key, m.value);
  }
  return Value(std::move(o));
}

// Writes the members without braces, so the caller must have begun an object and must end it, as
// write_record() does. The order is the table's, whereas record_to_value() goes by name.
void write_record_members(const RecordDesc& d, const void* record, TextWriter& out) {
  for (const Field& f : d.written) {
    switch (emit(f, record)) {
      case Emit::Skip: break;
      case Emit::Null:
        out.key(f.name);
        out.null();
        break;
      case Emit::Write:
        out.key(f.name);
        f.ops->write(record, out);
        break;
    }
  }
}

void write_record(const RecordDesc& d, const void* record, TextWriter& out) {
  out.begin_object();
  write_record_members(d, record, out);
  if (d.unknown == Unknown::Keep) {
    for (const Member& m : *d.rest.get_const(record)) {
      out.key(m.key);
      out.value(m.value);
    }
  }
  out.end_object();
}

}  // namespace pellrun::json
