// A member held as an ordered map from text keys to values of one codec
// ("module identifier -> counters", "node identifier -> node"). Both writers
// emit the entries in ascending byte order of the keys; the reader needs an
// object ("a map") and reads every entry's value by the element codec.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "json/record.h"

namespace pellrun::contracts {

template <class C>
struct MapOf {
  using value_type = std::map<std::string, typename C::value_type>;

  static bool read(const json::Value& in, value_type& out, std::string& error) {
    const json::Object* o = in.if_object();
    if (o == nullptr) {
      error = json::invalid_type_text(json::describe_value(in), json::kExpectMap);
      return false;
    }
    out.clear();
    for (const json::Member& m : *o) {
      typename C::value_type element{};
      if (!C::read(m.value, element, error)) return false;
      out.emplace_hint(out.end(), m.key, std::move(element));
    }
    return true;
  }
  static bool read_text(json::TextReader& in, value_type& out) {
    if (in.peek() != '{') return in.fail_invalid_type(json::kExpectMap);
    if (!in.begin_object()) return false;
    out.clear();
    bool first = true;
    std::string_view key;
    for (;;) {
      const int r = in.next_key(first, key);
      if (r < 0) return false;
      if (r == 0) break;
      std::string name(key);
      typename C::value_type element{};
      if (!in.read_colon() || !C::read_text(in, element)) return false;
      out.insert_or_assign(std::move(name), std::move(element));  // a later duplicate wins, as in the parser
    }
    in.close();
    return true;
  }
  static json::Value to_value(const value_type& v) {
    json::Object o;
    o.reserve(v.size());
    for (const auto& [k, element] : v) o.push_back_sorted(k, C::to_value(element));  // std::map is byte-ordered
    return json::Value(std::move(o));
  }
  static void write(const value_type& v, json::TextWriter& out) {
    out.begin_object();
    for (const auto& [k, element] : v) {
      out.key(k);
      C::write(element, out);
    }
    out.end_object();
  }
};

}  // namespace pellrun::contracts
