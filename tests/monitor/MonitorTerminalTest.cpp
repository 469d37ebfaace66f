#include <gtest/gtest.h>

#include <QTextBlock>

#include "monitor/ColorRef.h"
#include "settings/MemorySettingsStore.h"
#include "monitor/MonitorTerminal.h"
#include "base/SettingsStore.h"

namespace kelvarin {
namespace {

const QColor kOwn = ColorFromColorRef(0x808000);
const QColor kHeader = ColorFromColorRef(0xFF0000);
const QColor kTransmit = ColorFromColorRef(0x0000FF);

class MonitorTerminalTest : public ::testing::Test {
 protected:
  MonitorTerminalTest() { store.WriteProfileString(kSettingsSection, "MYCALL", "N0CALL"); }

  std::unique_ptr<MonitorTerminal> MakePane() {
    return std::make_unique<MonitorTerminal>(LoadMonitorStyle(store));
  }
  static QColor ColorOfLine(const MonitorTerminal& pane, int line) {
    const QTextBlock block = pane.document()->findBlockByNumber(line);
    return block.begin().fragment().charFormat().foreground().color();
  }
  static QColor Normal(const MonitorTerminal& pane) { return pane.palette().color(QPalette::Text); }

  MemorySettingsStore store;
};

// Colour by kind and content: own call, other header, sent header, body.
TEST_F(MonitorTerminalTest, LinesAreColouredByWhatTheyAre) {
  struct Row {
    std::string text;
    char kind;
    QColor header;
    bool bodyIsNormal;
  };
  const Row rows[] = {
      {" 1:Fm N0CALL-9 To APRS <UI pid=F0 Len=10 >\r!1234.56N/\r", 'U', kOwn, true},
      {" 1:Fm DL1ABC To APRS <UI pid=F0 Len=10 >\r!1234.56N/\r", 'U', kHeader, true},
      {" 1:Fm N0CALL To APRS Via WIDE2-1 <UI >\r>status\r", 'T', kTransmit, true},
      {" 1:Fm DL1ABC To APRS <UI pid=F0 Len=10 >\r", 'T', kTransmit, false},
      {"no header here, just a long line\r", 'U', QColor(), false},
  };
  for (const Row& row : rows) {
    auto pane = MakePane();
    pane->ShowMonitorText(row.text, row.kind);
    const QColor expected = row.header.isValid() ? row.header : Normal(*pane);
    EXPECT_EQ(ColorOfLine(*pane, 0), expected) << row.text;
    if (row.bodyIsNormal) EXPECT_EQ(ColorOfLine(*pane, 1), Normal(*pane)) << row.text;
  }
}

TEST_F(MonitorTerminalTest, BodyThatLooksLikeAHeaderIsColouredAsOne) {
  auto pane = MakePane();
  pane->ShowMonitorText("first line of text\r 2:Fm DL1ABC To APRS\r", 'U');
  EXPECT_EQ(ColorOfLine(*pane, 0), Normal(*pane));
  EXPECT_EQ(ColorOfLine(*pane, 1), kHeader);
}

TEST_F(MonitorTerminalTest, LineEndsAreNormalised) {
  const char* variants[] = {"header line\r\nbody line", "header line\n\rbody line",
                            "header line\rbody line", "header line\nbody line\r\n"};
  for (const char* text : variants) {
    auto pane = MakePane();
    pane->ShowMonitorText(text, 'U');
    EXPECT_EQ(pane->toPlainText(), QStringLiteral("header line\nbody line\n")) << text;
    EXPECT_EQ(pane->LineCount(), 2) << text;
  }
}

TEST_F(MonitorTerminalTest, OnlyTextsOfTenToThreeThousandBytesAreShown) {
  struct Row {
    std::size_t length;
    bool shown;
  };
  for (const Row row : {Row{9, false}, Row{10, true}, Row{3000, true}, Row{3001, false}}) {
    auto pane = MakePane();
    pane->ShowMonitorText(std::string(row.length, 'x'), 'U');
    EXPECT_EQ(!pane->toPlainText().isEmpty(), row.shown) << row.length;
  }
}

TEST_F(MonitorTerminalTest, TerminatingZeroEndsTheTextAndBlankTextShowsNothing) {
  auto pane = MakePane();
  pane->ShowMonitorText(std::string_view("visible text\0hidden", 19), 'U');
  EXPECT_EQ(pane->toPlainText(), QStringLiteral("visible text\n"));
  auto empty = MakePane();
  empty->ShowMonitorText(std::string_view("\0\0\0\0\0\0\0\0\0\0\0", 11), 'U');
  EXPECT_TRUE(empty->toPlainText().isEmpty());
}

// Past the line limit the pane loses as many characters from its start as
// the new text has, even when that cuts into a line.
TEST_F(MonitorTerminalTest, TrimPastTheLineLimitDropsTheNewTextsLength) {
  store.WriteProfileInt(kSettingsSection, "MONITORBUFFERLINES", 3);
  auto pane = MakePane();
  for (int i = 0; i < 3; ++i)
    pane->ShowMonitorText("line " + std::to_string(i) + " of text\r", 'U');
  pane->ShowMonitorText("a fourteen ch\r", 'U');  // 3 lines: not above the limit yet
  EXPECT_EQ(pane->LineCount(), 4);
  pane->ShowMonitorText("next text\r", 'U');  // 10 characters after normalising
  // "line 0 of " is the ten characters that go.
  EXPECT_EQ(pane->toPlainText().toStdString(),
            "text\nline 1 of text\nline 2 of text\na fourteen ch\nnext text\n");
}

TEST_F(MonitorTerminalTest, StyleIsReadOnceWhenThePaneIsMade) {
  auto pane = MakePane();
  store.WriteProfileInt(kSettingsSection, "MONITORHEADCOLOR", 0x00FF00);
  store.WriteProfileString(kSettingsSection, "MYCALL", "DL1ABC");
  pane->ShowMonitorText(" 1:Fm DL1ABC To APRS\r", 'U');
  EXPECT_EQ(ColorOfLine(*pane, 0), kHeader);
  auto later = MakePane();
  later->ShowMonitorText(" 1:Fm DL1XYZ To APRS\r", 'U');
  EXPECT_EQ(ColorOfLine(*later, 0), QColor(0, 0xFF, 0));
}

TEST_F(MonitorTerminalTest, BytesAreUtf8WhereValidElseLatin1) {
  auto pane = MakePane();
  pane->ShowMonitorText(
      "temp 21\xC2\xB0"
      "C ok\r",
      'U');
  pane->ShowMonitorText(
      "temp 21\xB0"
      "C old\r",
      'U');
  EXPECT_EQ(pane->toPlainText(), QString::fromUtf8("temp 21°C ok\ntemp 21°C old\n"));
}

}  // namespace
}  // namespace kelvarin
