#include <QCheckBox>
#include <QMenu>

#include "desktop/properties/ColorButton.h"
#include "desktop/properties/InternetToRfPage.h"
#include "desktop/properties/MonitorPage.h"
#include "desktop/properties/PropertyTestSupport.h"
#include "desktop/properties/EnginePage.h"

namespace kelvarin::test {
namespace {

TEST_F(SheetTest, PacketEngineRoundTrip) {
  store_->WriteProfileString(kSettingsSection, "ComputerName", "engine.local");
  Open();
  auto* page = Show<EnginePage>(QStringLiteral("Packet Engine"));
  QLineEdit* name = Labelled(page, QStringLiteral("Computer name or URL or IP Adress"));
  QLineEdit* port = Labelled(page, QStringLiteral("Port     "));
  EXPECT_EQ(name->text(), QStringLiteral("engine.local"));
  EXPECT_EQ(port->text(), QStringLiteral("8000"));
  Retype(name, QStringLiteral("127.0.0.1"));
  QTest::keyClicks(port, QStringLiteral("x1"));  // digits only
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Text("ComputerName"), "127.0.0.1");
  EXPECT_EQ(Int("Port"), 80001);
}

TEST_F(SheetTest, MonitorColoursRoundTrip) {
  store_->WriteProfileInt(kSettingsSection, "MONITORMYCOLOR", 0x00FF00);
  Open();
  auto* page = Show<MonitorPage>(QStringLiteral("Monitor"));
  EXPECT_EQ(page->MyColor()->ColorRef(), 0x00FF00u);
  EXPECT_EQ(page->HeaderColor()->ColorRef(), 0xFF0000u);
  EXPECT_EQ(page->TransmitColor()->ColorRef(), 0xFF00FFu);  // the page's own default
  // The palette opens on the current colour (blue) and is worked with the
  // keyboard: the arrow keys move through the grid of five columns, Space
  // chooses. Blue stands in the third row, third column.
  QString title;
  QStringList names;
  WhenModal([&](QWidget* modal) {
    title = modal->windowTitle();
    EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Space}) {
      names << QApplication::focusWidget()->accessibleName();
      QTest::keyClick(QApplication::focusWidget(), key);
    }
  });
  Click(page->HeaderColor());
  EXPECT_EQ(names, (QStringList{"Blue", "Silver", "Teal"}));
  EXPECT_EQ(title, QStringLiteral("Header Color"));
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Int("MONITORMYCOLOR"), 0x00FF00);
  EXPECT_EQ(Int("MONITORHEADCOLOR"), 0x808000);
  EXPECT_EQ(Int("MONITORTXCOLOR"), 0xFF00FF);
}

class Internet2RFTest : public SheetTest {
 protected:
  InternetToRfPage* OpenPage() {
    Open({"Port A", "Port B", "Port C"});
    return Show<InternetToRfPage>(QStringLiteral("APRS Server::Internet To RF"));
  }
  void AddFilter(InternetToRfPage* page, const QString& text) {
    WhenModal([text](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Filter"));
      QTest::keyClicks(Labelled(dialog, QStringLiteral("Filter")), text);
      qobject_cast<QDialog*>(dialog)->accept();
    });
    Click(Titled(page, QStringLiteral("Add")));
  }
};

TEST_F(Internet2RFTest, OpensOnDefaultsAndWritesEveryKey) {
  store_->WriteProfileInt(kSettingsSection, "I2RF_IP", 1);
  store_->WriteProfileInt(kSettingsSection, "I2RF_RP_1", 1);
  auto* page = OpenPage();
  EXPECT_EQ(Labelled(page, QStringLiteral("Path for RF"))->text(), QStringLiteral("WIDE2-2"));
  EXPECT_TRUE(page->FilterList()->count() == 0);
  EXPECT_EQ(Texts(page->PortList()), (QStringList{"Port A", "Port B", "Port C"}));
  EXPECT_EQ(page->PortList()->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(page->PortList()->item(0)->checkState(), Qt::Unchecked);

  Click(Titled(page, QStringLiteral("Mobile Stations")));
  Click(Titled(page, QStringLiteral("DX Spots")));
  Retype(Labelled(page, QStringLiteral("Path for RF")), QStringLiteral("WIDE1-1"));
  AddFilter(page, QStringLiteral("sv"));  // typed in lower case, kept in upper case
  AddFilter(page, QStringLiteral("N0"));
  AddFilter(page, QString());  // an empty entry lets every station through
  EXPECT_EQ(Texts(page->FilterList()), (QStringList{"", "N0", "SV"}));  // the list is sorted

  page->FilterList()->setCurrentRow(1);
  Click(Titled(page, QStringLiteral("Delete")));
  EXPECT_EQ(Texts(page->FilterList()), (QStringList{"", "SV"}));
  page->FilterList()->clearSelection();
  Click(Titled(page, QStringLiteral("Delete")));  // nothing selected: nothing happens
  EXPECT_EQ(page->FilterList()->count(), 2);

  page->PortList()->item(2)->setCheckState(Qt::Checked);
  page->PortList()->item(1)->setCheckState(Qt::Unchecked);
  ASSERT_TRUE(Confirm());

  const std::vector<std::string> written = KeyOrder();
  const std::vector<std::string> expected = {
      "I2RF_IP",       "I2RF_RP_1",    "I2RF_FIXED",  "I2RF_VEHICLE",
      "I2RF_WEATHER",  "I2RF_DIGI",    "I2RF_OBJECT", "I2RF_MSG",
      "I2RF_DX",       "I2RF_VIAPATH", "I2RF_FILTER", "I2RF_FILTER-0",
      "I2RF_FILTER-1", "I2RF_RPCOUNT", "I2RF_RP_0",   "I2RF_RP_2"};
  EXPECT_EQ(written, expected);
  EXPECT_EQ(Int("I2RF_VEHICLE"), 1);
  EXPECT_EQ(Int("I2RF_FIXED"), 0);
  EXPECT_EQ(Int("I2RF_DX"), 1);
  EXPECT_EQ(Int("I2RF_IP"), 1);  // no box: left as it was
  EXPECT_EQ(Text("I2RF_VIAPATH"), "WIDE1-1");
  EXPECT_EQ(Int("I2RF_FILTER"), 2);
  EXPECT_EQ(Text("I2RF_FILTER-0"), "");
  EXPECT_EQ(Text("I2RF_FILTER-1"), "SV");
  EXPECT_EQ(Int("I2RF_RPCOUNT"), 3);
  EXPECT_EQ(Int("I2RF_RP_0"), 0);
  EXPECT_EQ(Int("I2RF_RP_1"), 0);
  EXPECT_EQ(Int("I2RF_RP_2"), 1);
}

TEST_F(Internet2RFTest, FilterLongerThanItsLimitIsRefused) {
  auto* page = OpenPage();
  BoxSeen box;
  WhenModal([&box](QWidget* dialog) {
    QTest::keyClicks(Labelled(dialog, QStringLiteral("Filter")), QString(200, QLatin1Char('A')));
    AnswerBox(box);
    qobject_cast<QDialog*>(dialog)->accept();
    EXPECT_TRUE(dialog->isVisible());  // still open for a shorter entry
    qobject_cast<QDialog*>(dialog)->reject();
  });
  Click(Titled(page, QStringLiteral("Add")));
  EXPECT_EQ(box.text, QStringLiteral("Please enter no more than 199 characters."));
  EXPECT_EQ(page->FilterList()->count(), 0);
}

}  // namespace
}  // namespace kelvarin::test
