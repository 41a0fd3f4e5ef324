#include "filekv/errors.h"

#include <cstring>

#include <fmt/format.h>

namespace pellrun::filekv {

namespace {
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

std::string quoted(const std::string& s) { return fmt::format("\"{}\"", s); }
}  // namespace

IoError IoError::from_errno(int code, std::string_view what) {
  char buf[256];
  const char* text = strerror_r(code, buf, sizeof buf);
  return IoError(Kind::Os, code, fmt::format("{}: {} (os error {})", what, text, code));
}

std::string IoError::debug() const {
  return fmt::format("IoError {{ code: {}, message: {} }}", os_code_, quoted(message_));
}

std::string StorageError::display() const {
  return std::visit(Overload{
                        [](const Corruption& c) { return fmt::format("Data corruption detected: {}", c.text); },
                        [](const Io& e) { return fmt::format("Unrecoverable I/O error: {}", e.error.display()); },
                        [](const WalCorrupted& w) { return fmt::format("WAL corrupted: {}", w.text); },
                    },
                    value_);
}

std::string StorageError::debug() const {
  return std::visit(Overload{
                        [](const Corruption& c) { return fmt::format("Corruption({})", quoted(c.text)); },
                        [](const Io& e) { return fmt::format("Io({})", e.error.debug()); },
                        [](const WalCorrupted& w) { return fmt::format("WalCorrupted({})", quoted(w.text)); },
                    },
                    value_);
}

const IoError* StorageError::source() const {
  const auto* io = std::get_if<Io>(&value_);
  return io ? &io->error : nullptr;
}

std::string IndexError::display() const {
  return std::visit(Overload{
                        [](const Io& e) { return fmt::format("I/O error: {}", e.error.display()); },
                        [](const IndexNotFound& n) { return fmt::format("Index not found: {}", n.text); },
                        [](const Serialization& s) { return fmt::format("Serialization error: {}", s.json_error); },
                    },
                    value_);
}

std::string IndexError::debug() const {
  return std::visit(Overload{
                        [](const Io& e) { return fmt::format("Io({})", e.error.debug()); },
                        [](const IndexNotFound& n) { return fmt::format("IndexNotFound({})", quoted(n.text)); },
                        [](const Serialization& s) { return fmt::format("Serialization({})", quoted(s.json_error)); },
                    },
                    value_);
}

const IoError* IndexError::source() const {
  const auto* io = std::get_if<Io>(&value_);
  return io ? &io->error : nullptr;
}

std::string StoreError::display() const {
  return std::visit(Overload{
                        [](const StorageError& e) { return e.display(); },
                        [](const IndexError& e) { return e.display(); },
                        [](const IoError& e) { return e.display(); },
                        [](const Message& m) { return m.text; },
                    },
                    value_);
}

std::string StoreError::debug() const {
  return std::visit(Overload{
                        [](const StorageError& e) { return fmt::format("Storage({})", e.debug()); },
                        [](const IndexError& e) { return fmt::format("Index({})", e.debug()); },
                        [](const IoError& e) { return fmt::format("Io({})", e.debug()); },
                        [](const Message& m) { return fmt::format("Message({})", quoted(m.text)); },
                    },
                    value_);
}

const IoError* StoreError::source() const {
  return std::visit(Overload{
                        [](const StorageError& e) { return e.source(); },
                        [](const IndexError& e) { return e.source(); },
                        [](const IoError&) -> const IoError* { return nullptr; },
                        [](const Message&) -> const IoError* { return nullptr; },
                    },
                    value_);
}

}  // namespace pellrun::filekv
