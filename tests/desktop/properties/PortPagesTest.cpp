#include <QCheckBox>
#include <QRadioButton>

#include "desktop/properties/BeaconPage.h"
#include "desktop/properties/CrossDigiPage.h"
#include "desktop/properties/InternetToRfPage.h"
#include "desktop/properties/RfToInternetPage.h"
#include "desktop/properties/PropertyTestSupport.h"

namespace kelvarin::test {
namespace {

std::vector<std::uint8_t> Selection(std::initializer_list<std::int32_t> values) {
  std::vector<std::uint8_t> bytes;
  for (std::int32_t v : values) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
    }
  }
  return bytes;
}

TEST_F(SheetTest, BeaconRoundTripAndIntegerRefusal) {
  Open();
  auto* page = Show<BeaconPage>(QStringLiteral("Port1::Beacon"));
  QLineEdit* via = Labelled(page, QStringLiteral("Via Path"));
  QLineEdit* info = Labelled(page, QStringLiteral("Beacon Info"));
  QLineEdit* every = Labelled(page, QStringLiteral("Beacon Every"));
  EXPECT_EQ(via->text(), QString());
  EXPECT_EQ(info->text(), QStringLiteral("Kelvarin"));
  EXPECT_EQ(every->text(), QStringLiteral("30"));

  Retype(via, QStringLiteral("wide2-2"));
  Retype(info, QStringLiteral("Digi, gateway"));
  Retype(every, QString());
  BoxSeen box;
  AnswerBox(box);
  EXPECT_FALSE(Confirm());
  EXPECT_EQ(box.text, QStringLiteral("Please enter an integer."));
  EXPECT_EQ(sheet_->CurrentPage(), page);

  QTest::keyClicks(every, QStringLiteral("1x5"));
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(KeyOrder(), (std::vector<std::string>{"BTEXT0", "VIAPATH0", "BTIME0"}));
  EXPECT_EQ(Text("BTEXT0"), "Digi, gateway");
  EXPECT_EQ(Text("VIAPATH0"), "WIDE2-2");
  EXPECT_EQ(Int("BTIME0"), 15);
}

TEST_F(SheetTest, RfToInternetModes) {
  struct Case {
    int stored;
    const char* shown;  // nullptr: no button
    const char* chosen;
    int written;
  };
  const Case cases[] = {
      {-999, "Do Not Gate Anything.", "Gate Everything Heard.", 2},
      {1, "Gate only Digipeated Frames by us.", "Do Not Gate Anything.", 0},
      {2, "Gate Everything Heard.", "Gate only Digipeated Frames by us.", 1},
      {7, nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    if (c.stored != -999) store_->WriteProfileInt(kSettingsSection, "RF2I-1", c.stored);
    Open();
    auto* page = Show<RfToInternetPage>(QStringLiteral("Port2::Rf To Internet"));
    for (QRadioButton* button : page->findChildren<QRadioButton*>()) {
      EXPECT_EQ(button->isChecked(), c.shown && button->text() == QLatin1String(c.shown))
          << button->text().toStdString();
    }
    if (c.chosen) Click(Titled(page, QString::fromLatin1(c.chosen)));
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(Int("RF2I-1"), c.written);
  }
}

// One key behind the box on every Rf To Internet page and the Internet To RF
// page: a page the user did not change leaves a missing key missing, and the
// page the user changed decides.
TEST_F(SheetTest, FollowIgateRulesBoxIsOneKeyOnBothGatewayPages) {
  Open();
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Int("IGATERULES"), -999);

  Open();
  auto* rf = Show<RfToInternetPage>(QStringLiteral("Port2::Rf To Internet"));
  auto* box = Titled<QCheckBox>(rf, QStringLiteral("Follow APRS-IS IGate rules"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isChecked());
  Click(box);
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Int("IGATERULES"), 1);

  Open();
  auto* is = Show<InternetToRfPage>(QStringLiteral("APRS Server::Internet To RF"));
  box = Titled<QCheckBox>(is, QStringLiteral("Follow APRS-IS IGate rules"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked());
  Click(box);
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Int("IGATERULES"), 0);
}

class CrossPageTest : public SheetTest {
 protected:
  CrossDigiPage* OpenPage() {
    Open({"Port A", "Port B", "Port C"});
    return Show<CrossDigiPage>(QStringLiteral("Port2::Cross Digi"));
  }
  static QListWidgetItem* Call(CrossDigiPage* page, const QString& call) {
    const auto found = page->CallList()->findItems(call, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
  }
  static void Choose(CrossDigiPage* page, const QString& call) {
    page->CallList()->setCurrentItem(Call(page, call));
  }
  static QList<Qt::CheckState> Ports(CrossDigiPage* page) {
    QList<Qt::CheckState> states;
    for (const QCheckBox* box : page->PortBoxes()) states << box->checkState();
    return states;
  }
  static QStringList PortTexts(CrossDigiPage* page) {
    QStringList texts;
    for (const QCheckBox* box : page->PortBoxes()) texts << box->text();
    return texts;
  }
};

TEST_F(CrossPageTest, ListsCallsAndPortsAndStoresTheEntries) {
  store_->WriteProfileString(kSettingsSection, "MYCALL1", "N0DIGI");
  store_->WriteProfileInt(kSettingsSection, "ALIAS1", 1);
  store_->WriteProfileString(kSettingsSection, "ALIAS1-0", "ATL");
  store_->WriteProfileInt(kSettingsSection, "XPATHS_COUNT1", 2);
  store_->WriteProfileString(kSettingsSection, "XPATHS_CALL0-1", "RELAY");
  store_->WriteProfileBinary(kSettingsSection, "XPATHS_RP0-1", Selection({-1, -1, 2}));
  // Stored while the engine had two ports: the third position reads unselected.
  store_->WriteProfileString(kSettingsSection, "XPATHS_CALL1-1", "LINK");
  store_->WriteProfileBinary(kSettingsSection, "XPATHS_RP1-1", Selection({0, -1}));
  auto* page = OpenPage();

  EXPECT_EQ(Texts(page->CallList()), (QStringList{"ALL", "N0DIGI", "RELAY", "WIDE", "TRACE",
                                                  "WIDEN-N", "TRACEN-N", "ATL", "LINK"}));
  EXPECT_EQ(Call(page, "RELAY")->checkState(), Qt::Checked);
  EXPECT_EQ(Call(page, "LINK")->checkState(), Qt::Checked);
  EXPECT_EQ(Call(page, "WIDE")->checkState(), Qt::Unchecked);
  EXPECT_FALSE(Call(page, "WIDE")->flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(PortTexts(page), (QStringList{"Port A", "Port B", "Port C"}));
  EXPECT_FALSE(page->PortBoxes()[1]->isEnabled());  // its own port
  EXPECT_TRUE(page->PortBoxes()[0]->isEnabled());

  Choose(page, "LINK");
  EXPECT_EQ(Ports(page), (QList{Qt::Checked, Qt::Unchecked, Qt::Unchecked}));
  Choose(page, "RELAY");
  EXPECT_EQ(Ports(page), (QList{Qt::Unchecked, Qt::Unchecked, Qt::Checked}));
  Click(page->PortBoxes()[2]);
  EXPECT_EQ(Call(page, "RELAY")->checkState(), Qt::Unchecked);
  Click(page->PortBoxes()[0]);
  EXPECT_EQ(Call(page, "RELAY")->checkState(), Qt::Checked);

  Choose(page, "WIDEN-N");  // chosen, never given a port: stored with none
  EXPECT_EQ(Ports(page), (QList{Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));
  ASSERT_TRUE(Confirm());

  EXPECT_EQ(Int("XPATHS_COUNT1"), 3);
  EXPECT_EQ(Text("XPATHS_CALL0-1"), "RELAY");
  EXPECT_EQ(File().GetProfileBinary(kSettingsSection, "XPATHS_RP0-1"), Selection({0, -1, -1}));
  EXPECT_EQ(Text("XPATHS_CALL1-1"), "LINK");
  EXPECT_EQ(File().GetProfileBinary(kSettingsSection, "XPATHS_RP1-1"), Selection({0, -1, -1}));
  EXPECT_EQ(Text("XPATHS_CALL2-1"), "WIDEN-N");
  EXPECT_EQ(File().GetProfileBinary(kSettingsSection, "XPATHS_RP2-1"), Selection({-1, -1, -1}));
}

TEST_F(CrossPageTest, AddAndDeleteCalls) {
  auto* page = OpenPage();
  auto add = [page](const QString& text, BoxSeen* seen) {
    WhenModal([text, seen](QWidget* dialog) {
      QTest::keyClicks(Labelled(dialog, QStringLiteral("Alias")), text);
      qobject_cast<QDialog*>(dialog)->accept();
      if (seen) AnswerBox(*seen);
    });
    Click(Titled(page, QStringLiteral("Add Alias")));
  };
  add(QStringLiteral("link"), nullptr);
  EXPECT_EQ(Texts(page->CallList()).last(), QStringLiteral("LINK"));
  EXPECT_TRUE(page->Entries().empty());  // no entry until the call is chosen

  BoxSeen exists;
  add(QStringLiteral("TRACEN-N"), &exists);
  EXPECT_EQ(exists.text, QStringLiteral("Item Already Exists!"));
  EXPECT_EQ(page->CallList()->count(), 8);

  BoxSeen nothing;
  AnswerBox(nothing);
  Click(Titled(page, QStringLiteral("Delete Alias")));
  EXPECT_EQ(nothing.text, QStringLiteral("Select an Item First"));

  // Deleting a call drops its entry too, so it is not stored behind the
  // operator's back and listed again next time.
  Choose(page, "LINK");
  Click(page->PortBoxes()[2]);
  ASSERT_EQ(page->Entries().size(), 1u);
  Click(Titled(page, QStringLiteral("Delete Alias")));
  EXPECT_FALSE(Texts(page->CallList()).contains(QStringLiteral("LINK")));
  EXPECT_TRUE(page->Entries().empty());
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Int("XPATHS_COUNT1"), 0);
}

}  // namespace
}  // namespace kelvarin::test
