#include "json/parser.h"

#include "json/text_reader.h"
#include "json/writer.h"

namespace pellrun::json {

std::string ParseError::message() const {
  std::string s = text;
  s += " at line ";
  write_u64(line, s);
  s += " column ";
  write_u64(column, s);
  return s;
}

std::expected<Value, ParseError> parse(std::string_view text) { return parse(text, {}); }

std::expected<Value, ParseError> parse(std::string_view text, std::span<const WideIntegerAt> wide_integers) {
  TextReader reader(text);
  reader.restore_wide_integers(wide_integers);
  Value value;
  if (!reader.read_value(value) || !reader.finish()) return std::unexpected(reader.error());
  return value;
}

}  // namespace pellrun::json
