// Canonical JSON: the one rule by which the runtime names content. The
// canonical text of a value is its compact text with object members in
// ascending byte order of their keys (every json::Value object already keeps
// that order), and its identity is the SHA-256 of that text as 64 lower-case
// hexadecimal digits without prefix.
//
// Pure functions; safe on any thread; values of any depth are handled
// without recursion (the JSON layer copies and writes iteratively).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "json/value.h"

namespace pellrun::orchestrator {

// The SHA-256 of the value's canonical text as 64 lower-case hexadecimal
// digits. Total: the writer cannot fail on a json::Value.
std::string canonical_json_sha256(const json::Value& value);

// The value rebuilt with every object, at every depth, in key order. A
// json::Value keeps its objects sorted, so this is an iterative deep copy;
// it exists so that callers state where canonical order is required.
json::Value canonicalize_json_value(const json::Value& value);

// The members of an object in ascending name order, each value passed
// through canonicalize_json_value; the caller rebuilds the object.
std::vector<std::pair<std::string, json::Value>> canonical_object_members(json::Object object);

}  // namespace pellrun::orchestrator
