// Argument parsing and conversion for the module's methods.
//
// parse_arguments matches the positional tuple and the keyword dictionary
// against a FunctionSignature and reports mistakes with the interpreter's
// usual TypeError texts, each naming the function as "Class.method()"
// ("Class.__new__()" for a constructor). The converters below set a Python
// exception and return nothing on failure; argument_error() then turns a
// failed conversion's TypeError (exactly TypeError, not a subclass) into
// TypeError "argument '<name>': <message>", keeping its cause. Any other
// exception passes unchanged.
#pragma once

#include "python/py_ref.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pellrun::python {

struct Parameter {
  const char* name;
  bool keyword_only = false;
  // Positional parameters: the first FunctionSignature::required ones are
  // required. Keyword-only parameters: this flag.
  bool required_keyword = false;
};

struct FunctionSignature {
  const char* class_name;
  const char* function_name;  // "__new__" for constructors
  std::span<const Parameter> parameters;  // positional ones first
  std::size_t required = 0;               // leading required positionals
};

// Fills `out` (one slot per parameter, borrowed references) and returns true,
// or sets TypeError and returns false. Absent optional arguments stay nullptr.
bool parse_arguments(const FunctionSignature& sig, PyObject* args, PyObject* kwargs, std::span<PyObject*> out);

// Re-raises a pending TypeError as "argument '<name>': <message>".
void argument_error(const char* name);

// The object's type name, or "<failed to extract type name>".
std::string type_name_of(PyObject* obj);

// Conversions; on failure a Python exception is set.
std::optional<std::string_view> to_text(PyObject* obj);      // str only
std::optional<float> to_f32(PyObject* obj);                  // float(), rounded to f32
std::optional<std::uint32_t> to_u32(PyObject* obj);          // integer index, 0..2^32-1
std::optional<std::uint64_t> to_u64(PyObject* obj);          // integer index, 0..2^64-1

// Sets TypeError "'<type>' object cannot be converted to '<target>'".
void raise_conversion_error(PyObject* obj, std::string_view target);

// New str from UTF-8 text; nullptr with an error set on failure.
PyObject* new_text(std::string_view text) noexcept;

}  // namespace pellrun::python
