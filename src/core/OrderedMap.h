#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

/// A map that keeps its entries in insertion order, for the game's tables and states that are
/// walked "in map order" (ball kinds, boosts, perks, shop rows): std::map would sort them and
/// change what the player sees. Lookups are linear, which suits maps of a handful of entries.
///
/// The names follow std::map so the usual idioms (range-for, find/contains, operator[]) read the
/// same. A key changes only through erase and a new insert; iterating gives pairs whose key must
/// not be written.
template <typename Key, typename Value>
class OrderedMap {
 public:
  using value_type = std::pair<Key, Value>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  /// Entries in the order given; a repeated key keeps its first value, as std::map does.
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const value_type& entry : entries) insert(entry.first, entry.second);
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator find(const Key& key) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& entry) { return entry.first == key; });
  }
  const_iterator find(const Key& key) const {
    return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& entry) { return entry.first == key; });
  }
  bool contains(const Key& key) const { return find(key) != end(); }

  /// As find, but the entry at `hint` (where the caller found the key last time) is tried first:
  /// a caller that looks one key up at every step pays one comparison while the map keeps its
  /// order, and still finds the key after any insert or erase. A miss searches the whole map
  /// and leaves the position found (or the size, when the key is absent) in `hint`.
  template <typename Probe>
  [[gnu::always_inline]] const_iterator find(const Probe& key, std::size_t& hint) const {
    // Forced inline, the miss path kept apart: called out of line, a string_view key is spilled
    // to the stack as two words and read back as one wider load, a stall on every ball's step.
    if (hint < entries_.size() && entries_[hint].first == key)
      return entries_.begin() + static_cast<std::ptrdiff_t>(hint);
    return FindAndRemember(key, hint);
  }

  /// Throws std::out_of_range for a missing key; code that can meet an unknown key (a kind read
  /// from a save, say) uses find or contains and reports it instead.
  Value& at(const Key& key) {
    auto found = find(key);
    if (found == end()) throw std::out_of_range("OrderedMap::at: no entry with this key");
    return found->second;
  }
  const Value& at(const Key& key) const {
    auto found = find(key);
    if (found == end()) throw std::out_of_range("OrderedMap::at: no entry with this key");
    return found->second;
  }

  /// The value of the key, appended with a default value at the end when missing.
  Value& operator[](const Key& key) {
    auto found = find(key);
    if (found != end()) return found->second;
    entries_.emplace_back(key, Value{});
    return entries_.back().second;
  }

  /// Appends the entry unless the key is present; returns whether it was added.
  bool insert(const Key& key, Value value) {
    if (contains(key)) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  /// Replaces the value in place (keeping the key's position) or appends a new entry.
  void insert_or_assign(const Key& key, Value value) {
    auto found = find(key);
    if (found != end()) {
      found->second = std::move(value);
      return;
    }
    entries_.emplace_back(key, std::move(value));
  }

  /// Removes the key's entry, keeping the others in order; returns how many were removed (0 or 1).
  std::size_t erase(const Key& key) {
    auto found = find(key);
    if (found == end()) return 0;
    entries_.erase(found);
    return 1;
  }
  void clear() { entries_.clear(); }

  /// Equal when they hold the same entries in the same order.
  friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

 private:
  /// The miss path of the hinted find: the whole map, leaving where the key was found in `hint`.
  template <typename Probe>
  const_iterator FindAndRemember(const Probe& key, std::size_t& hint) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const value_type& entry) { return entry.first == key; });
    hint = static_cast<std::size_t>(found - entries_.begin());
    return found;
  }

  std::vector<value_type> entries_;
};
