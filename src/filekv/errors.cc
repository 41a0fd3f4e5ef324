/*
 * Turns the store's errors into text and leads back to the I/O error beneath them. StoreError
 * hands its work to the storage or index error it holds, and those hand theirs to IoError, so each
 * layer adds only its own wording. display() gives the readable message, while debug() names every
 * layer and quotes the texts. Each variant is visited with one lambda per alternative, so an
 * alternative that no lambda accepts does not compile.
 */
#include "filekv/errors.h"

#include <cstring>

#include <fmt/format.h>

#include "core/quoted_text.h"

namespace pellrun::filekv {

namespace {
// Inherits the call operators of several lambdas and brings them into one overload set, from which
// std::visit picks by the type held. Without the using line the call would be ambiguous.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
// Deduces the lambda types from the braces, since they have no names to write out.
template <class... F>
Overload(F...) -> Overload<F...>;
}  // namespace

IoError IoError::from_errno(int code, std::string_view what) {
  char buf[256];
  // This form of strerror_r returns the text and may leave `buf` untouched, so only the returned
  // pointer is used. Code 2 with "open x" gives "open x: No such file or directory (os error 2)"
  // on Linux.
  const char* text = strerror_r(code, buf, sizeof buf);
  return IoError(Kind::Os, code, fmt::format("{}: {} (os error {})", what, text, code));
}

// Texts in the debug forms are in the quoted form, so a message holding a
// quote or a line break still reads as one value.
std::string IoError::debug() const {
  // Doubled braces are how fmt prints a single literal one.
  return fmt::format("IoError {{ code: {}, message: {} }}", os_code_, core::quoted_text(message_));
}

std::string StorageError::display() const {
  return std::visit(Overload{
                        [](const Corruption& c) { return fmt::format("Data corruption detected: {}", c.text); },
                        [](const Io& e) { return fmt::format("Unrecoverable I/O error: {}", e.error.display()); },
                        [](const WalCorrupted& w) { return fmt::format("WAL corrupted: {}", w.text); },
                    },
                    value_);
}

// An Io alternative is not quoted again, because the inner debug form has already quoted its
// message.
std::string StorageError::debug() const {
  return std::visit(Overload{
                        [](const Corruption& c) { return fmt::format("Corruption({})", core::quoted_text(c.text)); },
                        [](const Io& e) { return fmt::format("Io({})", e.error.debug()); },
                        [](const WalCorrupted& w) { return fmt::format("WalCorrupted({})", core::quoted_text(w.text)); },
                    },
                    value_);
}

// Null for the other alternatives. The pointer refers into this object, so it must not outlive it.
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

// An Io here reads the same as one in StorageError; the Index or Storage wrapper added by
// StoreError tells them apart.
std::string IndexError::debug() const {
  return std::visit(Overload{
                        [](const Io& e) { return fmt::format("Io({})", e.error.debug()); },
                        [](const IndexNotFound& n) { return fmt::format("IndexNotFound({})", core::quoted_text(n.text)); },
                        [](const Serialization& s) { return fmt::format("Serialization({})", core::quoted_text(s.json_error)); },
                    },
                    value_);
}

const IoError* IndexError::source() const {
  const auto* io = std::get_if<Io>(&value_);
  return io ? &io->error : nullptr;
}

// Adds no prefix of its own, so a message that starts with a known prefix still starts with it
// here.
std::string StoreError::display() const {
  return std::visit(Overload{
                        [](const StorageError& e) { return e.display(); },
                        [](const IndexError& e) { return e.display(); },
                        [](const IoError& e) { return e.display(); },
                        [](const Message& m) { return m.text; },
                    },
                    value_);
}

// Layers nest from the outside in, as in "Storage(Io(IoError { code: 5, ... }))".
std::string StoreError::debug() const {
  return std::visit(Overload{
                        [](const StorageError& e) { return fmt::format("Storage({})", e.debug()); },
                        [](const IndexError& e) { return fmt::format("Index({})", e.debug()); },
                        [](const IoError& e) { return fmt::format("Io({})", e.debug()); },
                        [](const Message& m) { return fmt::format("Message({})", core::quoted_text(m.text)); },
                    },
                    value_);
}

// An IoError held directly is the error itself with nothing beneath it, hence null. The explicit
// return types are needed because std::visit wants the same type from every lambda, and a bare
// nullptr has another.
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
