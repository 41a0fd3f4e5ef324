#include "json/value.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace pellrun::json {

// A literal double takes no more room than a string, the largest of the other
// alternatives: values stay as large as they were before it existed.
static_assert(sizeof(LiteralDouble) <= sizeof(std::string));
static_assert(sizeof(std::uintptr_t) <= sizeof(std::uint64_t));
static_assert(sizeof(Value) == 40);

namespace detail {

// A counted header followed by the literals' bytes. While a reader fills a
// block it holds one reference of its own and, besides, one for every
// literal the block may still take (each takes at least one byte): making a
// literal double turns one of those into its reference without
// touching the count, which no other thread can then see change.
struct LiteralBlock {
  std::atomic<std::size_t> refs;

  char* text() noexcept { return reinterpret_cast<char*>(this + 1); }
};

namespace {

LiteralBlock* new_block(std::size_t capacity, std::size_t refs) {
  void* memory = ::operator new(sizeof(LiteralBlock) + capacity);
  return ::new (memory) LiteralBlock{refs};
}

void release(LiteralBlock* block, std::size_t refs) noexcept {
  if (block->refs.fetch_sub(refs, std::memory_order_acq_rel) == refs) {
    block->~LiteralBlock();
    ::operator delete(block);
  }
}

}  // namespace
}  // namespace detail

namespace {

bool holds_children(const Value& v) noexcept {
  if (const Array* a = v.if_array()) return !a->empty();
  if (const Object* o = v.if_object()) return !o->empty();
  return false;
}

// Levels released by recursion before deeper containers go to the heap.
constexpr int kRecursiveReleaseDepth = 32;

struct KeyLess {
  bool operator()(const Member& m, std::string_view key) const noexcept { return std::string_view(m.key) < key; }
};

}  // namespace

// ---- Object ----

Object::Object(std::initializer_list<Member> members) {
  members_.reserve(members.size());
  for (const Member& m : members) insert_or_assign(m.key, m.value);
}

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

Object Object::from_members(std::vector<Member> members) {
  auto less = [](const Member& a, const Member& b) { return std::string_view(a.key) < std::string_view(b.key); };
  bool strictly_sorted = true;
  for (std::size_t i = 1; i < members.size(); ++i) {
    if (!(std::string_view(members[i - 1].key) < std::string_view(members[i].key))) {
      strictly_sorted = false;
      break;
    }
  }
  if (!strictly_sorted) {
    std::stable_sort(members.begin(), members.end(), less);
    // Equal keys are adjacent and keep their input order: the last of a run wins.
    std::size_t out = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (out > 0 && members[out - 1].key == members[i].key) {
        members[out - 1].value = std::move(members[i].value);
      } else {
        if (out != i) members[out] = std::move(members[i]);
        ++out;
      }
    }
    members.resize(out);
  }
  Object o;
  o.members_ = std::move(members);
  return o;
}

bool Object::operator==(const Object& other) const {
  if (members_.size() != other.members_.size()) return false;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].key != other.members_[i].key) return false;
    if (!(members_[i].value == other.members_[i].value)) return false;
  }
  return true;
}

// ---- LiteralDouble ----

namespace {

// Pointers are kept in the words of a literal double.
std::uint64_t word_of(const void* p) noexcept {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}
template <class T>
T* pointer_of(std::uint64_t word) noexcept {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(word));
}

// Appends the decimal digits of a magnitude to `out`: nineteen digits at a
// time, the lowest group first, by long division of the words.
void append_magnitude(const WideMagnitude& magnitude, std::string& out) {
  constexpr std::uint64_t kGroup = 10'000'000'000'000'000'000ull;  // 10^19
  constexpr int kGroupDigits = 19;
  std::uint64_t words[3] = {magnitude.words[0], magnitude.words[1], magnitude.words[2]};
  std::uint64_t groups[4];  // three words hold fewer than 58 digits
  int count = 0;
  do {
    unsigned __int128 rest = 0;
    for (int i = 2; i >= 0; --i) {
      const unsigned __int128 part = (rest << 64) | words[i];
      words[i] = static_cast<std::uint64_t>(part / kGroup);
      rest = part % kGroup;
    }
    groups[count++] = static_cast<std::uint64_t>(rest);
  } while (words[0] != 0 || words[1] != 0 || words[2] != 0);
  char digits[kGroupDigits];
  out += std::to_string(groups[--count]);
  while (count > 0) {
    std::uint64_t group = groups[--count];
    for (int i = kGroupDigits - 1; i >= 0; --i, group /= 10) digits[i] = static_cast<char>('0' + group % 10);
    out.append(digits, kGroupDigits);
  }
}

}  // namespace

std::string LiteralDouble::literal() const {
  if (held()) return std::string(pointer_of<const char>(words_[1]), words_[2] & ~kHeld);
  std::string out;
  if (std::signbit(value)) out += '-';
  if (words_[2] == kDecimal) {
    // The exponent even when it is 0: without it, digits that fit 64 bits
    // would read back as an integer.
    out += std::to_string(words_[0]);
    out += 'e';
    out += std::to_string(static_cast<std::int64_t>(words_[1]));
    return out;
  }
  append_magnitude(WideMagnitude{{words_[0], words_[1], words_[2]}}, out);
  return out;
}

bool LiteralDouble::is_integer() const noexcept {
  if (words_[2] == kDecimal) return false;
  if (!held()) return true;
  const std::string_view text(pointer_of<const char>(words_[1]), words_[2] & ~kHeld);
  return text.find_first_of(".eE") == std::string_view::npos;
}

void LiteralDouble::add_reference() const noexcept {
  pointer_of<detail::LiteralBlock>(words_[0])->refs.fetch_add(1, std::memory_order_relaxed);
}

void LiteralDouble::release() noexcept { detail::release(pointer_of<detail::LiteralBlock>(words_[0]), 1); }

LiteralDouble& LiteralDouble::operator=(const LiteralDouble& other) noexcept {
  if (this != &other) *this = LiteralDouble(other);
  return *this;
}

LiteralDouble& LiteralDouble::operator=(LiteralDouble&& other) noexcept {
  if (this != &other) {
    if (held()) release();
    value = other.value;
    for (int i = 0; i < 3; ++i) {
      words_[i] = other.words_[i];
      other.words_[i] = 0;
    }
  }
  return *this;
}

LiteralStore::~LiteralStore() {
  if (block_ != nullptr) detail::release(block_, 1 + spare_refs_);
}

LiteralDouble LiteralStore::make(double value, std::string_view literal) {
  if (literal.size() > room_) start_block(literal.size());
  char* text = block_->text() + used_;
  std::memcpy(text, literal.data(), literal.size());
  used_ += literal.size();
  room_ -= literal.size();
  --spare_refs_;
  return LiteralDouble(value, word_of(block_), word_of(text), LiteralDouble::kHeld | literal.size());
}

void LiteralStore::start_block(std::size_t at_least) {
  const std::size_t capacity = std::max(next_capacity_, at_least);
  // As many references as literals the block can take: each takes at least
  // one byte.
  detail::LiteralBlock* block = detail::new_block(capacity, 1 + capacity);
  if (block_ != nullptr) detail::release(block_, 1 + spare_refs_);
  block_ = block;
  used_ = 0;
  room_ = capacity;
  spare_refs_ = capacity;
  next_capacity_ = std::min(2 * next_capacity_, kLargestBlockBytes);
}

// ---- Value ----

Value::Value(double d) noexcept {
  if (std::isfinite(d)) v_ = d;
}

// Copying walks an explicit stack: containers are created with their final
// sizes first, so the addresses of their elements stay put while the stack
// holds them.
Value::Value(const Value& other) {
  if (!other.is_array() && !other.is_object()) {
    v_ = other.v_;  // a scalar: no recursion
    return;
  }
  struct Job {
    const Value* src;
    Value* dst;
  };
  std::vector<Job> stack{{&other, this}};
  while (!stack.empty()) {
    const Job job = stack.back();
    stack.pop_back();
    if (const Array* a = job.src->if_array()) {
      job.dst->v_ = Array(a->size());
      Array& dst = job.dst->as_array();
      for (std::size_t i = 0; i < a->size(); ++i) {
        if ((*a)[i].is_array() || (*a)[i].is_object()) {
          stack.push_back(Job{&(*a)[i], &dst[i]});
        } else {
          dst[i].v_ = (*a)[i].v_;
        }
      }
    } else if (const Object* o = job.src->if_object()) {
      std::vector<Member> members(o->size());
      std::size_t i = 0;
      for (const Member& m : *o) members[i++].key = m.key;
      job.dst->v_ = Object::from_members(std::move(members));  // already sorted: no reordering
      auto dst = job.dst->as_object().begin();
      for (const Member& m : *o) {
        if (m.value.is_array() || m.value.is_object()) {
          stack.push_back(Job{&m.value, &dst->value});
        } else {
          dst->value.v_ = m.value.v_;
        }
        ++dst;
      }
    } else {
      job.dst->v_ = job.src->v_;
    }
  }
}

// A switch instead of the variant's own move, which dispatches through a
// table of functions: moves are the most frequent operation of the parser.
Value::Value(Value&& other) noexcept {
  switch (other.v_.index()) {
    case 0: break;
    case 1: v_.emplace<1>(*std::get_if<1>(&other.v_)); break;
    case 2: v_.emplace<2>(*std::get_if<2>(&other.v_)); break;
    case 3: v_.emplace<3>(*std::get_if<3>(&other.v_)); break;
    case 4: v_.emplace<4>(*std::get_if<4>(&other.v_)); break;
    case 5: v_.emplace<5>(std::move(*std::get_if<5>(&other.v_))); break;
    case 6: v_.emplace<6>(std::move(*std::get_if<6>(&other.v_))); break;
    case 7: v_.emplace<7>(std::move(*std::get_if<7>(&other.v_))); break;
    case 8: v_.emplace<8>(std::move(*std::get_if<8>(&other.v_))); break;
    default: v_ = std::move(other.v_); break;  // valueless after a failed allocation
  }
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void Value::release_children(Value& v, int depth, std::vector<Value>& deferred) {
  auto release = [&](Value& child) {
    if (!holds_children(child)) return;
    if (depth < kRecursiveReleaseDepth) {
      release_children(child, depth + 1, deferred);
    } else {
      deferred.push_back(std::move(child));
    }
  };
  if (Array* a = v.if_array()) {
    for (Value& child : *a) release(child);
    a->clear();
  } else if (Object* o = v.if_object()) {
    for (Member& m : *o) release(m.value);
    o->clear();
  }
}

Value& Value::operator=(Value&& other) noexcept {
  if (!is_array() && !is_object()) {
    v_ = std::move(other.v_);  // nothing nested to release
    return *this;
  }
  if (this != &other) {
    // The old content is destroyed through ~Value, which does not recurse.
    Value old(std::move(*this));
    v_ = std::move(other.v_);
  }
  return *this;
}

// Destruction empties containers depth-first, recursing a bounded number of
// levels and deferring deeper containers to a heap stack, so any depth is
// released without exhausting the machine stack.
Value::~Value() {
  // Scalars and empty containers hold nothing nested: the variant's own
  // destructor is all they need (this is the case of every value released
  // below, whose children are emptied first).
  if (!holds_children(*this)) return;
  std::vector<Value> deferred;
  release_children(*this, 0, deferred);
  while (!deferred.empty()) {
    Value v = std::move(deferred.back());
    deferred.pop_back();
    release_children(v, 0, deferred);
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

// Equality walks an explicit stack as well.
bool operator==(const Value& a, const Value& b) {
  std::vector<std::pair<const Value*, const Value*>> stack{{&a, &b}};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    if (x->is_double() || y->is_double()) {
      // A literal double is its double.
      if (!x->is_double() || !y->is_double() || !(x->as_double() == y->as_double())) return false;
      continue;
    }
    if (x->v_.index() != y->v_.index()) return false;
    if (const Array* xa = x->if_array()) {
      const Array& ya = y->as_array();
      if (xa->size() != ya.size()) return false;
      for (std::size_t i = 0; i < xa->size(); ++i) stack.emplace_back(&(*xa)[i], &ya[i]);
    } else if (const Object* xo = x->if_object()) {
      const Object& yo = y->as_object();
      if (xo->size() != yo.size()) return false;
      auto yi = yo.begin();
      for (const Member& m : *xo) {
        if (m.key != yi->key) return false;
        stack.emplace_back(&m.value, &yi->value);
        ++yi;
      }
    } else if (!(x->v_ == y->v_)) {
      return false;
    }
  }
  return true;
}

}  // namespace pellrun::json
