#include "packet/CallCheck.h"

namespace kelvarin {

namespace {

constexpr std::size_t kMaxCallChars = 6;
constexpr int kMaxSsid = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsCallChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c); }

bool IsValidSsid(std::string_view digits) {
  if (digits.empty() || digits.size() > 2) return false;
  if (digits.size() == 2 && digits[0] == '0') return false;
  int value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return value <= kMaxSsid;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char upper = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
    if (upper != b[i]) return false;
  }
  return true;
}

}  // namespace

bool IsValidAx25Call(std::string_view text) {
  const std::size_t dash = text.find('-');
  const std::string_view call = text.substr(0, dash);
  if (call.empty() || call.size() > kMaxCallChars) return false;
  for (char c : call) {
    if (!IsCallChar(c)) return false;
  }
  return dash == std::string_view::npos || IsValidSsid(text.substr(dash + 1));
}

bool IsTransmitCall(std::string_view call) {
  return IsValidAx25Call(call) && !SameLetters(call.substr(0, call.find('-')), kPlaceholderCall);
}

}  // namespace kelvarin
