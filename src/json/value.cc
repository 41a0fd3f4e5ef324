#include "json/value.h"

#include <algorithm>
#include <cmath>

namespace pellrun::json {

namespace {

bool holds_children(const Value& v) noexcept {
  if (const Array* a = v.if_array()) return !a->empty();
  if (const Object* o = v.if_object()) return !o->empty();
  return false;
}

// Moves the children of a container into the work stack, leaving it empty.
void detach_children(Value& v, std::vector<Value>& stack) {
  if (Array* a = v.if_array()) {
    for (Value& child : *a) {
      if (holds_children(child)) stack.push_back(std::move(child));
    }
    a->clear();
  } else if (Object* o = v.if_object()) {
    for (Member& m : *o) {
      if (holds_children(m.value)) stack.push_back(std::move(m.value));
    }
    o->clear();
  }
}

bool has_grandchildren(const Value& v) noexcept {
  if (const Array* a = v.if_array()) {
    return std::any_of(a->begin(), a->end(), holds_children);
  }
  if (const Object* o = v.if_object()) {
    return std::any_of(o->begin(), o->end(), [](const Member& m) { return holds_children(m.value); });
  }
  return false;
}

struct KeyLess {
  bool operator()(const Member& m, std::string_view key) const noexcept { return std::string_view(m.key) < key; }
};

}  // namespace

// ---- Object ----

Object::Object(std::initializer_list<Member> members) {
  members_.reserve(members.size());
  for (const Member& m : members) insert_or_assign(m.key, m.value);
}

std::size_t Object::size() const noexcept { return members_.size(); }
bool Object::empty() const noexcept { return members_.empty(); }
Object::const_iterator Object::begin() const noexcept { return members_.begin(); }
Object::const_iterator Object::end() const noexcept { return members_.end(); }
Object::iterator Object::begin() noexcept { return members_.begin(); }
Object::iterator Object::end() noexcept { return members_.end(); }

const Value* Object::find(std::string_view key) const noexcept {
  auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyLess{});
  if (it == members_.end() || it->key != key) return nullptr;
  return &it->value;
}

Value* Object::find(std::string_view key) noexcept {
  return const_cast<Value*>(static_cast<const Object*>(this)->find(key));
}

Value& Object::insert_or_assign(std::string key, Value value) {
  auto it = std::lower_bound(members_.begin(), members_.end(), std::string_view(key), KeyLess{});
  if (it != members_.end() && it->key == key) {
    it->value = std::move(value);
    return it->value;
  }
  it = members_.insert(it, Member{std::move(key), std::move(value)});
  return it->value;
}

Value& Object::operator[](std::string_view key) {
  auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyLess{});
  if (it != members_.end() && it->key == key) return it->value;
  it = members_.insert(it, Member{std::string(key), Value()});
  return it->value;
}

bool Object::erase(std::string_view key) {
  auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyLess{});
  if (it == members_.end() || it->key != key) return false;
  members_.erase(it);
  return true;
}

void Object::clear() noexcept { members_.clear(); }
void Object::reserve(std::size_t n) { members_.reserve(n); }

Value& Object::push_back_sorted(std::string key, Value value) {
  if (!members_.empty() && !(std::string_view(members_.back().key) < std::string_view(key))) {
    return insert_or_assign(std::move(key), std::move(value));
  }
  members_.push_back(Member{std::move(key), std::move(value)});
  return members_.back().value;
}

bool Object::operator==(const Object& other) const {
  if (members_.size() != other.members_.size()) return false;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].key != other.members_[i].key) return false;
    if (!(members_[i].value == other.members_[i].value)) return false;
  }
  return true;
}

// ---- Value ----

Value::Value(double d) noexcept {
  if (std::isfinite(d)) v_ = d;
}

Value::Value(const Value& other) = default;

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // The old content is destroyed through ~Value, which does not recurse.
    Value old(std::move(*this));
    v_ = std::move(other.v_);
  }
  return *this;
}

Value::~Value() {
  if (!has_grandchildren(*this)) return;
  std::vector<Value> stack;
  detach_children(*this, stack);
  while (!stack.empty()) {
    Value v = std::move(stack.back());
    stack.pop_back();
    detach_children(v, stack);
  }
}

Kind Value::kind() const noexcept {
  switch (v_.index()) {
    case 0: return Kind::Null;
    case 1: return Kind::Bool;
    case 2:
    case 3:
    case 4: return Kind::Number;
    case 5: return Kind::String;
    case 6: return Kind::Array;
    default: return Kind::Object;
  }
}

double Value::number_as_double() const noexcept {
  if (is_u64()) return static_cast<double>(as_u64());
  if (is_i64()) return static_cast<double>(as_i64());
  if (is_double()) return as_double();
  return 0.0;
}

const Value* Value::find(std::string_view key) const noexcept {
  const Object* o = if_object();
  return o ? o->find(key) : nullptr;
}

bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

}  // namespace pellrun::json
