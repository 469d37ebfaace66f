#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/SettingsStore.h"
#include "settings/SettingsKeyRows.h"

namespace kelvarin {

// Typed settings keys. Each key object names one row of the key table and
// is checked against it while compiling (the row exists, has this kind and
// this many numbers), so a reader cannot spell a key, its section, its
// default or its limit differently from the table:
//
//   const std::string call = keys::kMyCall(port).Read(store);   // "NOCALL", cut to 19
//   keys::kMaxHops(port).Write(store, 4);
//
// Calling the key with the numbers of its placeholders gives the concrete
// key (MYCALL0), which reads and writes the store.

namespace key_detail {

consteval const SettingsKeyRow& RowOf(std::string_view pattern) {
  for (const SettingsKeyRow& row : kSettingsKeyRows) {
    if (row.pattern == pattern) return row;
  }
  throw "this key is not in the key table";
}

consteval int PlaceholderCount(std::string_view pattern) {
  int count = 0;
  for (std::size_t p = 0; p + 1 < pattern.size(); ++p) {
    if (pattern[p] == '%') ++count, ++p;
  }
  return count;
}

// The key name with the numbers put in for the placeholders, in order.
std::string FormatKeyName(std::string_view pattern, std::span<const int> numbers);

// The row's default as an integer (0 for a row without one).
int DefaultInt(const SettingsKeyRow& row);

}  // namespace key_detail

// Why `text` cannot be stored under a key of `row` (its rule, its length
// limit, its range once parsed), or nothing when it can. Shared by `--set`
// and the property pages; the message names no key.
std::optional<std::string> CheckSettingText(const SettingsKeyRow& row, std::string_view text);
std::optional<std::string> CheckSettingInt(const SettingsKeyRow& row, int value);

// One concrete key: its row and its name.
class ConcreteKey {
 public:
  ConcreteKey(const SettingsKeyRow& row, std::string name) : row_(&row), name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const SettingsKeyRow& row() const { return *row_; }

 protected:
  const SettingsKeyRow* row_;
  std::string name_;
};

class IntSetting : public ConcreteKey {
 public:
  using ConcreteKey::ConcreteKey;
  // The stored integer, or the table's default when missing or not a number.
  int Read(const SettingsStore& store) const;
  // Read, held to the key's range (list counts: below zero none, above the
  // limit the limit).
  int ReadInRange(const SettingsStore& store) const;
  // Read, with `fallback` for a missing key instead of the table's default:
  // for a page that offers another starting value than a port loads.
  int ReadOr(const SettingsStore& store, int fallback) const;
  // The table's default.
  int Default() const { return key_detail::DefaultInt(*row_); }
  bool Write(SettingsStore& store, int value) const;
};

class BoolSetting : public ConcreteKey {
 public:
  using ConcreteKey::ConcreteKey;
  bool Read(const SettingsStore& store) const;
  // The stored number as it is (nonzero is on), for readers that keep it.
  int ReadNumber(const SettingsStore& store) const;
  bool Write(SettingsStore& store, bool on) const;
};

class TextSetting : public ConcreteKey {
 public:
  using ConcreteKey::ConcreteKey;
  // The stored text or the table's default, cut to the key's longest text.
  std::string Read(const SettingsStore& store) const;
  // Read, with `fallback` for a missing key instead of the table's default.
  std::string ReadOr(const SettingsStore& store, std::string_view fallback) const;
  bool Write(SettingsStore& store, std::string_view text) const;
};

class BinarySetting : public ConcreteKey {
 public:
  using ConcreteKey::ConcreteKey;
  std::optional<std::vector<std::uint8_t>> Read(const SettingsStore& store) const;
  bool Write(SettingsStore& store, std::span<const std::uint8_t> bytes) const;
};

template <SettingsKind Kind>
struct SettingOfKind;
template <>
struct SettingOfKind<SettingsKind::Int> {
  using Type = IntSetting;
};
template <>
struct SettingOfKind<SettingsKind::Bool> {
  using Type = BoolSetting;
};
template <>
struct SettingOfKind<SettingsKind::Text> {
  using Type = TextSetting;
};
template <>
struct SettingOfKind<SettingsKind::Binary> {
  using Type = BinarySetting;
};

// A key of the table, typed by its kind and the count of its numbers.
template <SettingsKind Kind, int Numbers>
class SettingKey {
 public:
  using Concrete = typename SettingOfKind<Kind>::Type;

  consteval explicit SettingKey(std::string_view pattern) : row_(&key_detail::RowOf(pattern)) {
    if (row_->kind != Kind) throw "the key table gives this key another kind";
    if (key_detail::PlaceholderCount(pattern) != Numbers) {
      throw "the key table gives this key another count of numbers";
    }
  }

  const SettingsKeyRow& row() const { return *row_; }
  std::size_t maxLength() const { return row_->maxLength; }
  IntRange range() const { return row_->range; }

  template <class... N>
  requires(sizeof...(N) == Numbers) Concrete operator()(N... numbers) const {
    const std::array<int, Numbers> values{static_cast<int>(numbers)...};
    return Concrete(*row_, key_detail::FormatKeyName(row_->pattern, values));
  }

  std::optional<std::string> Check(std::string_view text) const {
    return CheckSettingText(*row_, text);
  }

 private:
  const SettingsKeyRow* row_;
};

template <int Numbers>
using IntKey = SettingKey<SettingsKind::Int, Numbers>;
template <int Numbers>
using BoolKey = SettingKey<SettingsKind::Bool, Numbers>;
template <int Numbers>
using TextKey = SettingKey<SettingsKind::Text, Numbers>;
template <int Numbers>
using BinaryKey = SettingKey<SettingsKind::Binary, Numbers>;

}  // namespace kelvarin
