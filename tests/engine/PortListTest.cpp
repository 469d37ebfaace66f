#include <gtest/gtest.h>

#include "engine/PortList.h"

namespace kelvarin {
namespace {

using Names = std::vector<std::string>;

struct PortListCase {
  std::string text;
  Names expected;
};

TEST(PortList, ParsesCountAndDescriptions) {
  const PortListCase cases[] = {
      {"2;Port1 first radio;Port2 second radio;", {"Port1 first radio", "Port2 second radio"}},
      // Runs of separators count as one; descriptions past the count are ignored.
      {"3;A;;B;C;D;", {"A", "B", "C"}},
      {"0;", {}},
      // Announced but not named: empty descriptions.
      {"3;A;B;", {"A", "B", ""}},
      {"", {}},
      // The count: leading blanks allowed, read up to the first non-digit,
      // no digits at all read as 0.
      {"  2x;a;b", {"a", "b"}},
      {"two;a;b", {}},
      {"-1;a", {}},
      // Leading separators are a run like any other.
      {";;1;;a", {"a"}},
      // A zero byte ends the engine's text.
      {std::string("2;a\0b;c", 7), {"a", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const PortNameTable table = ParsePortList(c.text);
    EXPECT_EQ(table.descriptions, c.expected);
    EXPECT_EQ(table.count(), static_cast<int>(c.expected.size()));
  }
}

TEST(PortList, IsCutToTheTableBounds) {
  std::string text = "99999999999;" + std::string(300, 'd') + ";short";
  const PortNameTable table = ParsePortList(text);
  ASSERT_EQ(table.count(), kMaxPorts);
  EXPECT_EQ(table.descriptions[0], std::string(kMaxPortDescription, 'd'));
  EXPECT_EQ(table.descriptions[1], "short");
  EXPECT_EQ(table.descriptions[2], "");
}

}  // namespace
}  // namespace kelvarin
