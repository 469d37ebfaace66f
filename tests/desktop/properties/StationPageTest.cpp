#include <QCheckBox>
#include <QComboBox>

#include "desktop/properties/StationPage.h"
#include "desktop/properties/PropertyTestSupport.h"
#include "toolkit/MaskedLineEdit.h"

namespace kelvarin::test {
namespace {

const QString kDegree = QStringLiteral("\u00B0");

class StationPageTest : public SheetTest {
 protected:
  StationPage* OpenPage() {
    Open();
    page_ = Show<StationPage>(QStringLiteral("Port1::Station"));
    return page_;
  }
  QCheckBox* SendPhg() const {
    return Titled<QCheckBox>(page_, QStringLiteral("Send Range Code (PHG)"));
  }
  // Types over the whole field from its first position, as the operator does.
  static void TypeOver(MaskedLineEdit* field, const QString& keys) {
    field->setFocus();
    field->setCursorPosition(0);
    QTest::keyClicks(field, keys);
  }
  StationPage* page_ = nullptr;
};

TEST_F(StationPageTest, FreshPortShowsZeroAndStoresTheDefaults) {
  OpenPage();
  EXPECT_EQ(page_->Latitude()->text(), QStringLiteral("N 00") + kDegree + QStringLiteral("00.00'"));
  EXPECT_EQ(page_->Longitude()->text(),
            QStringLiteral("E 000") + kDegree + QStringLiteral("00.00'"));
  EXPECT_EQ(Labelled(page_, QStringLiteral("TX Every"))->text(), QStringLiteral("0"));
  EXPECT_EQ(Labelled(page_, QStringLiteral("Comments"))->text(), QStringLiteral("TQVtracker"));
  EXPECT_TRUE(page_->StationTypes()->selectedItems().isEmpty());
  EXPECT_FALSE(SendPhg()->isChecked());
  EXPECT_FALSE(page_->PhgList(0)->isEnabled());

  // South at zero is still north; the hemisphere is typed over, digits kept.
  TypeOver(page_->Latitude(), QStringLiteral("S"));
  ASSERT_TRUE(Confirm());
  const std::vector<std::string> expected = {
      "LATITUDE0", "LATITUDET0", "LONGITUDE0",    "LONGITUDET0",   "POSTEXT0",
      "POSEVERY0", "POSVIA0",    "POSSYMBOL0",    "POSICONTABLE0", "POSICON0",
      "PHG0",      "PHGENABLE0", "POSLONGITUDE0", "POSLATITUDE0"};
  EXPECT_EQ(KeyOrder(), expected);
  EXPECT_EQ(Text("LATITUDE0"), "0000.00N");
  EXPECT_EQ(Text("LONGITUDE0"), "00000.00E");
  EXPECT_EQ(Text("LATITUDET0"),
            "N000\xB0"
            "00.00'");
  EXPECT_EQ(Int("POSEVERY0"), 0);  // timed reports off until asked for
  // No type chosen and none stored: the "Digi" pair.
  EXPECT_EQ(Int("POSICON0"), '#');
  EXPECT_EQ(Int("POSICONTABLE0"), '/');
  EXPECT_EQ(Text("PHG0"), "");
  EXPECT_EQ(Int("PHGENABLE0"), 0);
  EXPECT_EQ(Text("POSLATITUDE0"), "0000.00N");
}

TEST_F(StationPageTest, TypedPositionIsStoredInBothForms) {
  OpenPage();
  // 75 minutes carry into the degrees.
  TypeOver(page_->Latitude(), QStringLiteral("N4975"));
  TypeOver(page_->Longitude(), QStringLiteral("W07201.75"));
  EXPECT_EQ(page_->Longitude()->text(),
            QStringLiteral("W 072") + kDegree + QStringLiteral("01.75'"));
  page_->StationTypes()->setCurrentRow(4);  // "Digi(Overlay)"
  QLineEdit* overlay = Labelled(page_, QStringLiteral("OverLay"));
  EXPECT_TRUE(overlay->isEnabled());
  QTest::keyClicks(overlay, QStringLiteral("r"));
  Retype(Labelled(page_, QStringLiteral("TX Every")), QStringLiteral("10"));
  ASSERT_TRUE(Confirm());

  EXPECT_EQ(Text("LATITUDE0"), "5015.00N");
  EXPECT_EQ(Text("LATITUDET0"),
            "N050\xB0"
            "15.00'");
  EXPECT_EQ(Text("LONGITUDE0"), "07201.75W");
  EXPECT_EQ(Text("LONGITUDET0"),
            "W0072\xB0"
            "01.75'");
  EXPECT_EQ(Int("POSEVERY0"), 10);
  EXPECT_EQ(Text("POSSYMBOL0"), "R");
  EXPECT_EQ(Int("POSICON0"), '#');
  EXPECT_EQ(Int("POSICONTABLE0"), '\\');

  // Opening again shows what was stored.
  Open();
  auto* again = Show<StationPage>(QStringLiteral("Port1::Station"));
  EXPECT_EQ(again->Latitude()->text(), QStringLiteral("N 50") + kDegree + QStringLiteral("15.00'"));
  EXPECT_EQ(again->StationTypes()->currentRow(), 4);
}

TEST_F(StationPageTest, PhgFollowsTheStoredCodeAndTheFourLists) {
  store_->WriteProfileString(kSettingsSection, "PHG0", "5130");
  store_->WriteProfileInt(kSettingsSection, "PHGENABLE0", 0);
  OpenPage();
  // A stored code turns the box on, whatever the stored switch says.
  EXPECT_TRUE(SendPhg()->isChecked());
  EXPECT_EQ(page_->PhgList(0)->currentText(), QStringLiteral("25 Watts"));
  EXPECT_EQ(page_->PhgList(1)->currentText(), QStringLiteral("20f or 6.1m"));
  EXPECT_EQ(page_->PhgList(2)->currentText(), QStringLiteral("3db"));
  EXPECT_EQ(page_->PhgList(3)->currentText(), QStringLiteral("Omni"));
  EXPECT_TRUE(page_->PhgList(3)->isEnabled());

  Click(SendPhg());
  EXPECT_FALSE(page_->PhgList(0)->isEnabled());
  EXPECT_FALSE(Labelled<QComboBox>(page_, QStringLiteral("Power"))->isEnabled());
  page_->PhgList(0)->setCurrentIndex(9);
  ASSERT_TRUE(Confirm());
  // The code is kept whenever all four lists have a choice; the box decides
  // only whether it is sent.
  EXPECT_EQ(Text("PHG0"), "9130");
  EXPECT_EQ(Int("PHGENABLE0"), 0);
}

TEST_F(StationPageTest, RefusesAnEmptyIntervalAndALongOverlay) {
  store_->WriteProfileString(kSettingsSection, "POSSYMBOL0", "AB");
  OpenPage();
  QLineEdit* every = Labelled(page_, QStringLiteral("TX Every"));
  Retype(every, QString());
  BoxSeen box;
  AnswerBox(box);
  EXPECT_FALSE(Confirm());
  EXPECT_EQ(box.text, QStringLiteral("Please enter an integer."));

  QTest::keyClicks(every, QStringLiteral("5"));
  AnswerBox(box);
  EXPECT_FALSE(Confirm());
  EXPECT_EQ(box.text, QStringLiteral("Please enter no more than 1 characters."));
  EXPECT_EQ(Int("POSEVERY0"), -999);
}

TEST_F(StationPageTest, NoTypeChosenKeepsTheStoredPair) {
  store_->WriteProfileInt(kSettingsSection, "POSICON0", 'n');
  store_->WriteProfileInt(kSettingsSection, "POSICONTABLE0", '/');
  OpenPage();
  EXPECT_EQ(page_->StationTypes()->currentItem()->text(), QStringLiteral("Node"));
  page_->StationTypes()->clearSelection();
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Int("POSICON0"), 'n');
  EXPECT_EQ(Int("POSICONTABLE0"), '/');
}

}  // namespace
}  // namespace kelvarin::test
