/*
 * Readers that turn JSON into times, paths, unit variants and records written as arrays. They work
 * on one of two sources: a parsed json::Value, with the message handed back through a string, or a
 * json::TextReader, which is itself told of the failure. The array readers fill a record in the
 * order of its field table, through each field's ops, and ask first_needed_from whether an array
 * that stops early is acceptable.
 */
#include "context/document_codecs.h"

namespace pellrun::context::detail {
namespace {

// May a member be missing at the end of an array form? Only one with a
// default of its own (a plain member marked .optional()).
bool may_end_before(const json::Field& f, bool every) {
  // With `every` set nothing may be missing. Otherwise a field that is not required must still be
  // present if its ops carry an is_absent hook.
  return !every && !f.required && f.ops->is_absent == nullptr;
}

// The first member at or after k that must be in the array, or -1.
int first_needed_from(const json::RecordDesc& d, std::size_t k, bool every) {
  // Skips fields that may be missing, so the result can lie beyond the array's end: if it stops at
  // k = 2, where field 2 may be missing but field 3 may not, the result is 3, and that goes into
  // the length message.
  for (; k < d.fields.size(); ++k) {
    if (!may_end_before(d.fields[k], every)) return static_cast<int>(k);
  }
  return -1;
}

std::string count_text(const json::RecordDesc& d) {
  std::string out = d.name_text + " with " + std::to_string(d.fields.size());
  out += d.fields.size() == 1 ? " element" : " elements";
  return out;
}

}  // namespace

bool TimeCodec::read(const json::Value& in, core::UtcTime& out, std::string& error) {
  const std::string* s = in.if_string();
  if (s == nullptr) {
    error = json::invalid_type_text(json::describe_value(in), kExpectTime);
    return false;
  }
  auto t = core::parse_rfc3339(*s);
  if (!t) {
    error = std::move(t.error());
    return false;
  }
  out = *t;
  return true;
}

bool TimeCodec::read_text(json::TextReader& in, core::UtcTime& out) {
  if (in.peek() != '"') return in.fail_invalid_type(kExpectTime);
  std::string s;
  if (!in.read_string(s, kExpectTime)) return false;
  auto t = core::parse_rfc3339(s);
  if (!t) return in.fail_here(std::move(t.error()));
  out = *t;
  return true;
}

bool PathCodec::read(const json::Value& in, std::filesystem::path& out, std::string& error) {
  std::string s;
  if (!json::StringCodec::read(in, s, error)) return false;
  out = std::move(s);
  return true;
}

bool PathCodec::read_text(json::TextReader& in, std::filesystem::path& out) {
  std::string s;
  if (!in.read_string(s, json::kExpectString)) return false;
  out = std::move(s);
  return true;
}

bool fail_unknown_variant(json::TextReader& in, std::string_view name, std::string_view expected) {
  return in.fail_here(json::unknown_variant_text(name, expected));
}

// Accepts a plain string or an object with one member whose value is null, as in {"Name": null}.
// The name is a view into `in` and must not outlive it.
bool read_unit_variant(const json::Value& in, std::string_view& name, std::string& error) {
  if (const std::string* s = in.if_string()) {
    name = *s;
    return true;
  }
  const json::Object* o = in.if_object();
  if (o == nullptr || o->size() != 1) {
    error = "expected value";
    return false;
  }
  const json::Member& m = *o->begin();
  if (!m.value.is_null()) {
    error = json::invalid_type_text(json::describe_value(m.value), json::kExpectUnit);
    return false;
  }
  name = m.key;
  return true;
}

bool read_array_form(const json::RecordDesc& d, void* record, json::TextReader& in, bool every) {
  if (!in.begin_array()) return false;
  bool first = true;
  for (std::size_t k = 0; k < d.fields.size(); ++k) {
    const int r = in.next_element(first);
    if (r < 0) return false;
    // Negative means the reader failed, 0 that the array ended before field k; otherwise an
    // element is waiting to be read.
    if (r == 0) {
      in.close();
      if (const int j = first_needed_from(d, k, every); j >= 0) {
        return in.fail_here(json::invalid_length_text(static_cast<std::size_t>(j), count_text(d)));
      }
      return true;
    }
    if (!d.fields[k].ops->read_text(record, in)) return false;
  }
  return in.end_fixed_array();
}

bool read_array_form(const json::RecordDesc& d, void* record, const json::Value& in, bool every,
                     std::string& error) {
  const json::Array& a = in.as_array();
  const std::size_t n = d.fields.size();
  for (std::size_t k = 0; k < n && k < a.size(); ++k) {
    if (!d.fields[k].ops->read(record, a[k], error)) return false;
  }
  // Length is judged after the elements, so a bad element is reported ahead of a wrong count. On
  // failure the record may already be partly filled.
  if (a.size() < n) {
    if (const int j = first_needed_from(d, a.size(), every); j >= 0) {
      error = json::invalid_length_text(static_cast<std::size_t>(j), count_text(d));
      return false;
    }
  }
  if (a.size() > n) {
    error = "trailing characters";
    return false;
  }
  return true;
}

}  // namespace pellrun::context::detail
