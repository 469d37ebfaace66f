#include <QTreeWidget>

#include "settings/MemorySettingsStore.h"
#include "desktop/properties/BeaconPage.h"
#include "desktop/properties/PropertySheet.h"
#include "desktop/properties/PropertyTestSupport.h"
#include "desktop/properties/EnginePage.h"

namespace kelvarin::test {
namespace {

QStringList TreeLines(const QTreeWidget* tree) {
  QStringList lines;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
    QString line = (*it)->text(0);
    for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
      line.prepend(QStringLiteral("  "));
    lines << line;
  }
  return lines;
}

TEST_F(SheetTest, TreeHoldsTheGlobalPagesThenSixPagesPerPort) {
  Open({"one", "two"});
  const QStringList expected = {
      "Packet Engine",    "Monitor",      "APRS Server",      "  Internet To RF",
      "  RF To Internet", "Port1",        "  Digi",           "  Station",
      "  Beacon",         "  Cross Digi", "  Rf To Internet", "  Digi Options",
      "Port2",            "  Digi",       "  Station",        "  Beacon",
      "  Cross Digi",     "  Rf To Internet", "  Digi Options"};
  EXPECT_EQ(TreeLines(sheet_->Tree()), expected);
  EXPECT_EQ(sheet_->windowTitle(), QStringLiteral("Properties"));

  Open({});
  EXPECT_EQ(TreeLines(sheet_->Tree()), (QStringList{"Packet Engine", "Monitor", "APRS Server",
                                                    "  Internet To RF", "  RF To Internet"}));
}

TEST_F(SheetTest, NodesWithoutAPageAskForAChild) {
  Open();
  for (const QString& node : {QStringLiteral("APRS Server"), QStringLiteral("Port2")}) {
    ASSERT_TRUE(sheet_->SelectTitle(node));
    EXPECT_EQ(sheet_->CurrentPage(), nullptr);
    EXPECT_EQ(sheet_->EmptyPageText()->text(),
              QStringLiteral("Please select a child item of '%1'.").arg(node));
    EXPECT_TRUE(sheet_->EmptyPageText()->isVisible());
  }
}

TEST_F(SheetTest, OnlyShownPagesWriteAndOnlyOnConfirmation) {
  Open();
  // The first page is on show from the start; Port2's beacon page is opened
  // and edited, Port1's never.
  auto* beacon = Show<BeaconPage>(QStringLiteral("Port2::Beacon"));
  Retype(Labelled(beacon, QStringLiteral("Beacon Info")), QStringLiteral("Hello"));
  EXPECT_FALSE(FileExists());
  ASSERT_TRUE(Confirm());

  EXPECT_EQ(Text("BTEXT1"), "Hello");
  EXPECT_EQ(Int("BTIME1"), 30);
  EXPECT_EQ(Text("ComputerName"), "localhost");
  EXPECT_EQ(Int("Port"), 8000);
  EXPECT_EQ(Text("BTEXT0"), "<missing>");
  EXPECT_EQ(Text("MYCALL0"), "<missing>");
  EXPECT_EQ(Int("MONITORTXCOLOR"), -999);
}

TEST_F(SheetTest, RefusalKeepsTheSheetOpenOnThatPage) {
  Open();
  auto* engine = Show<EnginePage>(QStringLiteral("Packet Engine"));
  QLineEdit* port = Labelled(engine, QStringLiteral("Port     "));
  Retype(port, QString());
  Show<BeaconPage>(QStringLiteral("Port1::Beacon"));

  BoxSeen box;
  AnswerBox(box);
  EXPECT_FALSE(Confirm());
  EXPECT_EQ(box.text, QStringLiteral("Please enter an integer."));
  EXPECT_EQ(box.caption, QStringLiteral("Kelvarin"));
  EXPECT_EQ(sheet_->CurrentPage(), engine);
  EXPECT_TRUE(sheet_->isVisible());
  EXPECT_FALSE(FileExists());  // nothing is written while any page refuses

  Retype(port, QStringLiteral("8001"));
  EXPECT_TRUE(Confirm());
  EXPECT_EQ(Int("Port"), 8001);
}

TEST(OpenProperties, CancelWritesNothingButStillReloads) {
  MemorySettingsStore store;
  int reloads = 0;
  WhenModal([](QWidget* modal) {
    auto* sheet = qobject_cast<PropertySheet*>(modal);
    ASSERT_NE(sheet, nullptr);
    sheet->SelectTitle(QStringLiteral("Port1::Digi"));
    sheet->reject();
  });
  EXPECT_EQ(OpenProperties(nullptr, store, {"one"}, [&reloads] { ++reloads; }), QDialog::Rejected);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(store.size(), 0u);

  WhenModal([](QWidget* modal) { qobject_cast<PropertySheet*>(modal)->accept(); });
  EXPECT_EQ(OpenProperties(nullptr, store, {"one"}, [&reloads] { ++reloads; }), QDialog::Accepted);
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(store.GetProfileInt(kSettingsSection, "Port", 0), 8000);
}

}  // namespace
}  // namespace kelvarin::test
