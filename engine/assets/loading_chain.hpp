#pragma once
// The names of the files being read, outermost first, while reading one file reads the files it
// refers to: a file that refers back to itself is refused instead of read for ever.
//
//   if (auto cycle = chain.CycleTo(key)) throw AssetFormatError(file, "", "refers back ... (" + *cycle + ")");
//   LoadingChain::Link reading = chain.Enter(key);  // `key` leaves the chain with `reading`
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class LoadingChain {
 public:
  class [[nodiscard]] Link {
   public:
    explicit Link(std::vector<std::string>& names) : _names(names) {}
    ~Link() { _names.pop_back(); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

   private:
    std::vector<std::string>& _names;
  };

  // "a -> b -> key" when `key` is being read already; nullopt otherwise.
  std::optional<std::string> CycleTo(const std::string& key) const {
    if (std::find(_names.begin(), _names.end(), key) == _names.end()) return std::nullopt;
    std::string chain;
    for (const auto& n : _names) chain += n + " -> ";
    return chain + key;
  }
  // `key` is being read until the returned link ends.
  Link Enter(std::string key) {
    _names.push_back(std::move(key));
    return Link(_names);
  }

 private:
  std::vector<std::string> _names;
};

}  // namespace engine
