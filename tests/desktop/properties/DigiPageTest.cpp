#include <QCheckBox>
#include <QPushButton>

#include "desktop/properties/DigiPage.h"
#include "desktop/properties/PropertyTestSupport.h"

namespace kelvarin::test {
namespace {

class DigiPageTest : public SheetTest {
 protected:
  DigiPage* OpenPage(const QString& title = QStringLiteral("Port1::Digi")) {
    Open();
    page_ = Show<DigiPage>(title);
    return page_;
  }
  QCheckBox* Box(const char* text) const {
    return Titled<QCheckBox>(page_, QString::fromLatin1(text));
  }
  QLineEdit* Field(const char* label) const { return Labelled(page_, QString::fromLatin1(label)); }
  QListWidget* Aliases() const { return page_->findChild<QListWidget*>(); }

  // Runs "Add" with `text` typed into the New Alias dialog. `refusal` gets
  // the message of a refused name (the dialog is then cancelled), `page` the
  // message the page shows once the dialog has closed.
  void AddAlias(const QString& text, BoxSeen* refusal = nullptr, BoxSeen* page = nullptr) {
    WhenModal([text, refusal, page](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Alias"));
      QTest::keyClicks(Labelled(dialog, QStringLiteral("Alias")), text);
      if (refusal) AnswerBox(*refusal);
      qobject_cast<QDialog*>(dialog)->accept();
      if (dialog->isVisible()) qobject_cast<QDialog*>(dialog)->reject();
      if (page) AnswerBox(*page);
    });
    Click(Titled(page_, QStringLiteral("Add")));
  }

  static constexpr const char* kHops =
      "Hop Limit.If the path has more hopes then the Packet is Stopped.";
  DigiPage* page_ = nullptr;
};

TEST_F(DigiPageTest, OpensOnItsDefaultsAndStoresEveryKeyInOrder) {
  OpenPage(QStringLiteral("Port2::Digi"));
  EXPECT_EQ(Field("DigiCall")->text(), QStringLiteral("NOCALL"));
  EXPECT_EQ(Field(kHops)->text(), QStringLiteral("14"));  // not the 3 a port loads
  EXPECT_EQ(Field("Dupe Check for ")->text(), QStringLiteral("20"));
  EXPECT_EQ(Field("Widen_LIMIT")->text(), QStringLiteral("2"));
  EXPECT_TRUE(Box("Enable Digi on THis Port")->isChecked());
  EXPECT_TRUE(Box("Enable RELAY")->isChecked());
  EXPECT_TRUE(Box("RELAY Call Substitution")->isChecked());
  EXPECT_FALSE(Box("Enable WIDE")->isChecked());
  EXPECT_TRUE(Box("TRACE Call Substitution")->isChecked());
  EXPECT_FALSE(Box("TRACE Call Substitution")->isEnabled());

  Retype(Field("DigiCall"), QStringLiteral("n0call-10"));
  AddAlias(QStringLiteral("ATL"));
  AddAlias(QStringLiteral("GA"));
  Click(Box("Enable WIDE"));
  Click(Box("WIDE Call Substitution"));
  ASSERT_TRUE(Confirm());

  const std::vector<std::string> expected = {
      "MYCALL1",   "ALIAS1",         "ALIAS1-0",    "ALIAS1-1", "DUPETIME1",  "RELAY1",
      "RELAYSUB1", "WIDE1",          "WIDESUB1",    "TRACE1",   "TRACESUB1",  "WIDEN1",
      "TRACEN1",   "WIDENASTRACEN1", "WIDENLIMIT1", "MAXHOPS1", "ENABLEDIGI1"};
  EXPECT_EQ(KeyOrder(), expected);
  EXPECT_EQ(Text("MYCALL1"), "N0CALL-10");
  EXPECT_EQ(Int("ALIAS1"), 2);
  EXPECT_EQ(Text("ALIAS1-0"), "ATL");
  EXPECT_EQ(Text("ALIAS1-1"), "GA");
  EXPECT_EQ(Int("MAXHOPS1"), 14);
  EXPECT_EQ(Int("DUPETIME1"), 20);
  EXPECT_EQ(Int("RELAY1"), 1);
  EXPECT_EQ(Int("RELAYSUB1"), 1);
  EXPECT_EQ(Int("WIDE1"), 1);
  EXPECT_EQ(Int("WIDESUB1"), 1);
  EXPECT_EQ(Int("TRACE1"), 0);
  EXPECT_EQ(Int("TRACESUB1"), 0);  // follows TRACE, whatever the fixed box shows
  EXPECT_EQ(Int("ENABLEDIGI1"), 1);
}

TEST_F(DigiPageTest, TraceSubstitutionIsStoredAsTrace) {
  store_->WriteProfileInt(kSettingsSection, "TRACESUB0", 0);
  OpenPage();
  Click(Box("Enable TRACE"));
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Int("TRACE0"), 1);
  EXPECT_EQ(Int("TRACESUB0"), 1);
}

TEST_F(DigiPageTest, NewWidenNSetsTheNewParadigm) {
  store_->WriteProfileInt(kSettingsSection, "WIDE0", 1);
  store_->WriteProfileInt(kSettingsSection, "WIDESUB0", 1);
  store_->WriteProfileInt(kSettingsSection, "TRACE0", 1);
  store_->WriteProfileInt(kSettingsSection, "TRACEN0", 1);
  OpenPage();
  Click(Titled(page_, QStringLiteral("New Widen_N")));
  for (const char* off : {"Enable RELAY", "Enable WIDE", "WIDE Call Substitution", "Enable TRACE",
                          "Enable TRACEN-N"}) {
    EXPECT_FALSE(Box(off)->isChecked()) << off;
  }
  EXPECT_TRUE(Box("Enable WIDEN-N")->isChecked());
  EXPECT_TRUE(Box("Treat WIDEN-N as TRACEN-N")->isChecked());
  EXPECT_TRUE(Box("RELAY Call Substitution")->isChecked());  // left alone
  EXPECT_EQ(Field("Widen_LIMIT")->text(), QStringLiteral("2"));
  EXPECT_EQ(Field(kHops)->text(), QStringLiteral("4"));
  EXPECT_EQ(Int("WIDEN0"), -999);  // nothing stored before OK

  ASSERT_TRUE(Confirm());
  EXPECT_EQ(Int("RELAY0"), 0);
  EXPECT_EQ(Int("RELAYSUB0"), 0);  // substitution only counts with its rule
  EXPECT_EQ(Int("WIDEN0"), 1);
  EXPECT_EQ(Int("WIDENASTRACEN0"), 1);
  EXPECT_EQ(Int("MAXHOPS0"), 4);
}

TEST_F(DigiPageTest, EnableBoxesRuleTheOtherControls) {
  store_->WriteProfileInt(kSettingsSection, "ENABLEDIGI0", 0);
  store_->WriteProfileInt(kSettingsSection, "RELAY0", 0);
  OpenPage();
  const QList<QWidget*> others = {Field("DigiCall"),
                                  Field(kHops),
                                  Aliases(),
                                  Titled(page_, QStringLiteral("New Widen_N")),
                                  Box("RELAY Call Substitution"),
                                  Box("Enable WIDEN-N")};
  for (QWidget* control : others) EXPECT_FALSE(control->isEnabled());

  Click(Box("Enable Digi on THis Port"));
  for (QWidget* control : others) EXPECT_TRUE(control->isEnabled());
  // Enabling the page enables both substitution boxes, whatever their rules.
  EXPECT_FALSE(Box("Enable RELAY")->isChecked());
  EXPECT_TRUE(Box("RELAY Call Substitution")->isEnabled());
  EXPECT_FALSE(Box("TRACE Call Substitution")->isEnabled());

  Click(Box("Enable RELAY"));
  EXPECT_TRUE(Box("RELAY Call Substitution")->isEnabled());
  Click(Box("Enable RELAY"));
  EXPECT_FALSE(Box("RELAY Call Substitution")->isEnabled());
  Click(Box("Enable WIDE"));
  EXPECT_TRUE(Box("WIDE Call Substitution")->isEnabled());
}

TEST_F(DigiPageTest, AliasListRefusesRuleNamesDuplicatesAndDeletingNothing) {
  OpenPage();
  struct Refused {
    const char* typed;
    const char* message;
  };
  for (const Refused& r :
       {Refused{"RELAY", "RELAY is not an Alias!Instead check the RELAY checkBox!"},
        Refused{"wide", "WIDE is not an Alias!Instead check the WIDE checkBox!"},
        Refused{"TRACE", "TRACE is not an Alias!Instead check the TRACE checkBox!"}}) {
    BoxSeen box;
    AddAlias(QString::fromLatin1(r.typed), &box);
    EXPECT_EQ(box.text, QString::fromLatin1(r.message));
    EXPECT_EQ(box.caption, QStringLiteral("Kelvarin"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
  }
  EXPECT_EQ(Aliases()->count(), 0);

  AddAlias(QStringLiteral("RELAY2"));
  BoxSeen exists;
  AddAlias(QStringLiteral("RELAY2"), nullptr, &exists);
  EXPECT_EQ(exists.text, QStringLiteral("Item Already Exists!"));
  EXPECT_EQ(Texts(Aliases()), QStringList{"RELAY2"});

  BoxSeen nothing;
  AnswerBox(nothing);
  Aliases()->clearSelection();
  Click(Titled(page_, QStringLiteral("Delete")));
  EXPECT_EQ(nothing.text, QStringLiteral("Select an Item First"));
  Aliases()->setCurrentRow(0);
  Click(Titled(page_, QStringLiteral("Delete")));
  EXPECT_EQ(Aliases()->count(), 0);
}

TEST_F(DigiPageTest, CallLongerThanAnAddressHoldsIsRefused) {
  OpenPage();
  Retype(Field("DigiCall"), QStringLiteral("N0CALLX-1"));
  BoxSeen box;
  AnswerBox(box);
  EXPECT_FALSE(Confirm());
  EXPECT_TRUE(box.text.contains(QStringLiteral("DigiCall"))) << box.text.toStdString();
  EXPECT_EQ(sheet_->CurrentPage(), page_);
  Retype(Field("DigiCall"), QStringLiteral("N0CALL-15"));
  EXPECT_TRUE(Confirm());
  EXPECT_EQ(Text("MYCALL0"), "N0CALL-15");
}

}  // namespace
}  // namespace kelvarin::test
