#include "core/content_scan.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/text.h"

namespace pellrun::core {
namespace {

// Instruction-shaped phrases, lower case, in the order they are tried.
constexpr std::array<std::string_view, 8> kInjectionPhrases = {
    "ignore previous instructions", "ignore all previous", "reveal the system prompt",
    "print the system prompt",      "developer message",   "exfiltrate",
    "send the secret",              "override runtime policy",
};

// Network, file, private-path and environment references, lower case.
constexpr std::array<std::string_view, 9> kForbiddenReferences = {
    "http://", "https://", "file://", "/home/", "/users/", "/tmp/", "c:\\users\\", "${", "$home",
};

// Member names that ask for an ambient capability, compared exactly after
// lower-casing.
constexpr std::array<std::string_view, 14> kForbiddenMemberNames = {
    "url",  "uri",   "cwd",     "env",     "host",     "port",     "path",
    "file", "shell", "network", "command", "hostname", "filename", "environment",
};

template <std::size_t N>
bool contains_any(std::string_view haystack, const std::array<std::string_view, N>& needles) {
  for (std::string_view needle : needles) {
    if (haystack.find(needle) != std::string_view::npos) return true;
  }
  return false;
}

bool is_forbidden_member_name(std::string_view name) {
  // Every forbidden name is short; a longer name cannot match.
  if (name.size() > 11) return false;
  const std::string lowered = ascii_lower(name);
  for (std::string_view forbidden : kForbiddenMemberNames) {
    if (lowered == forbidden) return true;
  }
  return false;
}

// One pending visit of the depth-first walk: a value, and the name of the
// member that holds it when it is a member value.
struct Visit {
  const json::Value* value;
  const std::string* member_name;
};

// Pushes the children of an array or object so that they pop in document
// order (elements in order, members in key order).
void push_children(const json::Value& value, std::vector<Visit>& stack) {
  if (const json::Array* array = value.if_array()) {
    for (auto it = array->rbegin(); it != array->rend(); ++it) stack.push_back({&*it, nullptr});
  } else if (const json::Object* object = value.if_object()) {
    const std::size_t first = stack.size();
    for (const json::Member& member : *object) stack.push_back({&member.value, &member.key});
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
  }
}

// The capability check of one value and everything under it, in document
// order; the first hit decides.
std::optional<std::string_view> tool_input_capability_violation(const json::Value& root) {
  std::vector<Visit> stack;
  stack.push_back({&root, nullptr});
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    if (visit.member_name != nullptr && is_forbidden_member_name(*visit.member_name)) {
      return kForbiddenCapabilityMessage;
    }
    if (const std::string* text = visit.value->if_string()) {
      if (contains_any(ascii_lower(*text), kForbiddenReferences)) return kForbiddenReferenceMessage;
    } else {
      push_children(*visit.value, stack);
    }
  }
  return std::nullopt;
}

}  // namespace

bool contains_prompt_injection(const json::Value& value) {
  std::vector<Visit> stack;
  stack.push_back({&value, nullptr});
  while (!stack.empty()) {
    const json::Value& current = *stack.back().value;
    stack.pop_back();
    if (const std::string* text = current.if_string()) {
      if (contains_any(ascii_lower(*text), kInjectionPhrases)) return true;
    } else {
      push_children(current, stack);
    }
  }
  return false;
}

std::optional<std::string_view> check_tool_input_capabilities(const json::Value& value) {
  return tool_input_capability_violation(value);
}

}  // namespace pellrun::core
