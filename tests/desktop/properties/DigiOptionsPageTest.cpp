#include <QComboBox>

#include "desktop/properties/DigiOptionsPage.h"
#include "desktop/properties/PropertyTestSupport.h"
#include "digi/PortRecord.h"

namespace kelvarin::test {
namespace {

const QString kTitle = QStringLiteral("Port2::Digi Options");
const QString kDirectOnly =
    QStringLiteral("&Direct only: my call, aliases and WIDE1-1 only for stations heard directly");
const QString kUiOnly =
    QStringLiteral("&APRS rules (RELAY, WIDE, TRACE, WIDEn-N, TRACEn-N) for APRS frames only");
const QString kPreempt = QStringLiteral("&Preempt when a later via is mine");
const QString kRate = QStringLiteral("&Rate limit (frames a minute, 0 = none)");
const QString kSourceRate = QStringLiteral("Rate limit per &source (frames a minute, 0 = none)");

TEST_F(SheetTest, DigiOptionsRoundTripThroughTheFileToThePort) {
  Open();
  auto* page = Show<DigiOptionsPage>(kTitle);
  auto* direct = Titled<QCheckBox>(page, kDirectOnly);
  auto* uiOnly = Titled<QCheckBox>(page, kUiOnly);
  auto* preempt = Labelled<QComboBox>(page, kPreempt);
  QLineEdit* rate = Labelled(page, kRate);
  QLineEdit* sourceRate = Labelled(page, kSourceRate);
  ASSERT_TRUE(direct && uiOnly && preempt && rate && sourceRate);

  // Everything off while no key is stored.
  EXPECT_FALSE(direct->isChecked());
  EXPECT_FALSE(uiOnly->isChecked());
  EXPECT_EQ(preempt->currentText(), QStringLiteral("Off"));
  EXPECT_EQ(rate->text(), QStringLiteral("0"));
  EXPECT_EQ(sourceRate->text(), QStringLiteral("0"));

  Click(direct);
  Click(uiOnly);
  preempt->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(preempt, Qt::Key_Down);
  Retype(rate, QStringLiteral("3x0"));
  Retype(sourceRate, QStringLiteral("2"));
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(KeyOrder(), (std::vector<std::string>{"DIRECTONLY1", "PREEMPT1", "RATELIMIT1",
                                                  "SRCRATELIMIT1", "UIONLY1"}));
  EXPECT_EQ(Int("DIRECTONLY1"), 1);
  EXPECT_EQ(Int("PREEMPT1"), 3);
  EXPECT_EQ(Int("RATELIMIT1"), 30);
  EXPECT_EQ(Int("SRCRATELIMIT1"), 2);
  EXPECT_EQ(Int("UIONLY1"), 1);

  // What the port record loads from the file the page wrote.
  const PortRecord port = CreatePortRecord(File(), 1);
  EXPECT_TRUE(port.options.directOnly);
  EXPECT_EQ(port.options.preempt, PreemptMode::Trace);
  EXPECT_EQ(port.options.rateLimit, 30);
  EXPECT_EQ(port.options.sourceRateLimit, 2);
  EXPECT_TRUE(port.options.uiOnly);

  // Opened again, the page shows what was stored.
  Open();
  page = Show<DigiOptionsPage>(kTitle);
  EXPECT_TRUE(Titled<QCheckBox>(page, kDirectOnly)->isChecked());
  EXPECT_EQ(Labelled<QComboBox>(page, kPreempt)->currentIndex(), 3);
  EXPECT_EQ(Labelled(page, kRate)->text(), QStringLiteral("30"));
  EXPECT_EQ(Labelled(page, kSourceRate)->text(), QStringLiteral("2"));
}

TEST_F(SheetTest, DigiOptionsRefuseAnEmptyOrOversizedLimit) {
  store_->WriteProfileInt(kSettingsSection, "PREEMPT1", 9);
  Open();
  auto* page = Show<DigiOptionsPage>(kTitle);
  EXPECT_EQ(Labelled<QComboBox>(page, kPreempt)->currentIndex(), 0) << "unknown mode shows off";
  QLineEdit* rate = Labelled(page, kRate);
  QLineEdit* sourceRate = Labelled(page, kSourceRate);

  struct Case {
    QLineEdit* field;
    QString typed;
    QString message;
  };
  const Case cases[] = {
      {rate, QString(), QStringLiteral("Please enter an integer.")},
      {sourceRate, QStringLiteral("100001"),
       QStringLiteral("Please enter an integer between 0 and 100000.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    Retype(rate, QStringLiteral("10"));
    Retype(sourceRate, QStringLiteral("1"));
    Retype(c.field, c.typed);
    Show<PropertyPage>(QStringLiteral("Port1::Digi Options"));
    BoxSeen box;
    AnswerBox(box);
    EXPECT_FALSE(Confirm());
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, QStringLiteral("Kelvarin"));
    EXPECT_EQ(sheet_->CurrentPage(), page) << "the sheet goes back to the refusing page";
  }
  EXPECT_EQ(Int("RATELIMIT1"), -999) << "nothing written while refused";

  Retype(sourceRate, QStringLiteral("100000"));
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Int("SRCRATELIMIT1"), 100000);
  EXPECT_EQ(Int("PREEMPT1"), 0);
}

}  // namespace
}  // namespace kelvarin::test
