/*
 * Both overloads read one value through a TextReader and call finish() only if that worked; when
 * either step fails, the reader's error is returned instead of the value. They differ in the mode
 * set on the reader, which must happen before read_value().
 */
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

std::expected<Value, ParseError> parse(std::string_view text, DecimalText decimals) {
  TextReader reader(text);
  if (decimals == DecimalText::WrittenFromDoubles) reader.read_decimals_as_doubles();
  Value value;
  if (!reader.read_value(value) || !reader.finish()) return std::unexpected(reader.error());
  return value;
}

std::expected<Value, ParseError> parse(std::string_view text, std::span<const LiteralDoubleAt> literal_doubles) {
  TextReader reader(text);
  reader.restore_literal_doubles(literal_doubles);
  Value value;
  if (!reader.read_value(value) || !reader.finish()) return std::unexpected(reader.error());
  return value;
}

}  // namespace pellrun::json
