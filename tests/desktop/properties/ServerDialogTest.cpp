#include <QCheckBox>
#include <QComboBox>
#include <fstream>
#include <sstream>

#include "desktop/properties/ServerDialog.h"
#include "desktop/properties/PropertyTestSupport.h"

namespace kelvarin::test {
namespace {

class ServerDialogTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    list_ = dir_.filePath(QStringLiteral("aprserve.txt")).toStdString();
  }
  void WriteList(const std::string& bytes) { std::ofstream(list_, std::ios::binary) << bytes; }
  std::string ListFile() const {
    std::ifstream in(list_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::unique_ptr<ServerDialog> OpenDialog() {
    auto dialog = std::make_unique<ServerDialog>(*store_, list_);
    dialog->show();
    return dialog;
  }
  static QStringList Entries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
  }
  std::filesystem::path list_;
};

TEST_F(ServerDialogTest, ListsTheFileSelectsTheStoredServerAndStoresOnOk) {
  WriteList("; servers near us\r\n\r\nzulu.example:14580\r\nalpha.example:23\r\nhost2:14580");
  store_->WriteProfileString(kSettingsSection, "APRSERVER", "ZULU");
  store_->WriteProfileString(kSettingsSection, "APRSRVLOGIN", "N0CALL");
  store_->WriteProfileInt(kSettingsSection, "APRSRVRECONNECT", 1);
  auto dialog = OpenDialog();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Internet Server Connection."));
  EXPECT_EQ(Entries(dialog->Servers()),
            (QStringList{"alpha.example:23", "host2:14580", "zulu.example:14580"}));
  EXPECT_EQ(dialog->Servers()->currentText(), QStringLiteral("zulu.example:14580"));
  EXPECT_EQ(Labelled(dialog.get(), QStringLiteral("Login"))->text(), QStringLiteral("N0CALL"));
  EXPECT_TRUE(Titled(dialog.get(), QStringLiteral("Try to Reconnect"))->isChecked());

  dialog->Servers()->setCurrentIndex(0);
  QTest::keyClicks(Labelled(dialog.get(), QStringLiteral("Password")), QStringLiteral("12345"));
  Click(Titled(dialog.get(), QStringLiteral("Connect to APRS Server on Startup.")));
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Text("APRSERVER"), "alpha.example:23");
  EXPECT_EQ(Text("APRSRVLOGIN"), "N0CALL");
  EXPECT_EQ(Text("APRSRVPASSWORD"), "12345");
  EXPECT_EQ(Int("APRSRVCONNECTSTARTUP"), 1);
  EXPECT_EQ(Int("APRSRVRECONNECT"), 1);
}

TEST_F(ServerDialogTest, TypedServerIsAddedToTheListOnlyOnYes) {
  const std::string original = "; list\nalpha.example:23\n";
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    WriteList(original);
    auto dialog = OpenDialog();
    dialog->Servers()->setEditText(QStringLiteral("new.example:14580"));
    BoxSeen box;
    AnswerBox(box, answer);
    dialog->accept();
    EXPECT_EQ(box.text, QStringLiteral("This APRSSErver is not in the List.\r\nShall i Added it?"));
    EXPECT_EQ(box.caption, QStringLiteral("Kelvarin"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Text("APRSERVER"), "new.example:14580");  // used either way
    EXPECT_EQ(ListFile(),
              answer == QMessageBox::Yes ? original + "new.example:14580\r\n" : original);
  }
}

TEST_F(ServerDialogTest, EmptyServerKeepsTheDialogOpenButKeepsTheSwitches) {
  auto dialog = OpenDialog();  // no list file: the built-in entry alone
  EXPECT_EQ(Entries(dialog->Servers()),
            QStringList{QString::fromLatin1(kDefaultServerEntry.data())});
  dialog->Servers()->setEditText(QString());
  Click(Titled(dialog.get(), QStringLiteral("Try to Reconnect")));
  BoxSeen box;
  AnswerBox(box);
  dialog->accept();
  EXPECT_EQ(box.text, QStringLiteral("Please select Server or Cancel the Dialog!"));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Int("APRSRVRECONNECT"), 1);
  EXPECT_EQ(Text("APRSERVER"), "<missing>");

  dialog->reject();
  EXPECT_EQ(Text("APRSERVER"), "<missing>");
  EXPECT_FALSE(std::filesystem::exists(list_));
}

}  // namespace
}  // namespace kelvarin::test
