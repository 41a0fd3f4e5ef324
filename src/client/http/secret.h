// SecretString: owned secret bytes (a bearer token, or a header line holding
// one) whose memory is overwritten with zeros whenever the value is
// replaced, moved from or dropped. Built at its final size so no
// reallocation leaves an unwiped copy behind.
#pragma once

#include <string>
#include <string_view>

namespace pellrun::client {

// Overwrites the whole capacity of `s` with zeros and empties it.
void wipe_string(std::string& s) noexcept;

class SecretString {
 public:
  SecretString() = default;
  explicit SecretString(std::string_view bytes) { assign(bytes); }
  // Joins the pieces into one secret, allocated once at its final size.
  static SecretString concat(std::string_view a, std::string_view b);
  ~SecretString() { wipe_string(value_); }

  SecretString(const SecretString& other) { assign(other.value_); }
  SecretString& operator=(const SecretString& other) {
    if (this != &other) assign(other.value_);
    return *this;
  }
  SecretString(SecretString&& other) noexcept {
    value_.swap(other.value_);
    wipe_string(other.value_);
  }
  SecretString& operator=(SecretString&& other) noexcept {
    if (this != &other) {
      wipe_string(value_);
      value_.swap(other.value_);
      wipe_string(other.value_);
    }
    return *this;
  }

  void assign(std::string_view bytes) {
    wipe_string(value_);
    value_.reserve(bytes.size());
    value_.assign(bytes.data(), bytes.size());
  }
  std::string_view view() const noexcept { return value_; }
  const char* c_str() const noexcept { return value_.c_str(); }
  std::size_t size() const noexcept { return value_.size(); }
  bool empty() const noexcept { return value_.empty(); }

 private:
  std::string value_;
};

}  // namespace pellrun::client
