#include "desktop/properties/ServerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/SettingsStore.h"
#include "desktop/properties/PageFields.h"
#include "settings/Keys.h"

namespace kelvarin {

ServerDialog::ServerDialog(SettingsStore& store, std::filesystem::path serverList, QWidget* parent)
    : QDialog(parent), store_(store), serverList_(std::move(serverList)) {
  setWindowTitle(QStringLiteral("Internet Server Connection."));

  servers_ = new QComboBox(this);
  servers_->setEditable(true);
  servers_->setInsertPolicy(QComboBox::NoInsert);
  servers_->setMinimumContentsLength(30);
  // The list and the field typed into are both the server, for screen readers.
  servers_->setAccessibleName(QStringLiteral("Server"));
  servers_->lineEdit()->setAccessibleName(QStringLiteral("Server"));
  QStringList entries;
  for (const std::string& entry : ServerListEntries(serverList_)) entries << FromSetting(entry);
  entries.sort();
  servers_->addItems(entries);

  connectAtStartup_ = new QCheckBox(QStringLiteral("Connect to APRS Server on Startup."), this);
  reconnect_ = new QCheckBox(QStringLiteral("Try to Reconnect"), this);
  login_ = new QLineEdit(this);
  password_ = new QLineEdit(this);

  auto* serverForm = new QFormLayout;
  serverForm->addRow(QStringLiteral("Server"), servers_);

  auto* loginGroup = new QGroupBox(this);
  auto* loginNote = new QLabel(QStringLiteral("Login is Always your Callsign. If you do not have a "
                                              "password ask me by email."),
                               loginGroup);
  loginNote->setWordWrap(true);
  auto* loginForm = new QFormLayout;
  loginForm->addRow(QStringLiteral("Login"), login_);
  loginForm->addRow(QStringLiteral("Password"), password_);
  auto* loginLayout = new QVBoxLayout(loginGroup);
  loginLayout->addWidget(loginNote);
  loginLayout->addLayout(loginForm);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &ServerDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ServerDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("The file with the servers is APRServe.txt. "), this));
  layout->addLayout(serverForm);
  layout->addWidget(connectAtStartup_);
  layout->addWidget(reconnect_);
  layout->addWidget(loginGroup);
  layout->addWidget(buttons);

  // The stored server selects the first entry that begins with it, letter
  // case aside; otherwise nothing is selected and the field is empty.
  const QString server = FromSetting(keys::kAprsServer().Read(store_));
  const int found = servers_->findText(server, Qt::MatchStartsWith);
  servers_->setCurrentIndex(found);
  if (found < 0) servers_->setEditText(QString());
  login_->setText(FromSetting(keys::kAprsLogin().Read(store_)));
  password_->setText(FromSetting(keys::kAprsPassword().Read(store_)));
  connectAtStartup_->setChecked(keys::kAprsConnectAtStartup().Read(store_));
  reconnect_->setChecked(keys::kAprsReconnect().Read(store_));
}

void ServerDialog::accept() {
  // The two switches are kept even when the dialog has to stay open.
  keys::kAprsConnectAtStartup().Write(store_, connectAtStartup_->isChecked());
  keys::kAprsReconnect().Write(store_, reconnect_->isChecked());

  const QString server = servers_->currentText();
  const int index = servers_->currentIndex();
  const bool listed = index >= 0 && servers_->itemText(index) == server;
  const QString refusal = QStringLiteral("Please select Server or Cancel the Dialog!");
  if (server.isEmpty()) {
    ShowError(this, refusal);
    servers_->setFocus();
    return;
  }
  if (!listed &&
      AskYesNo(this, QStringLiteral("This APRSSErver is not in the List.\r\nShall i Added it?"))) {
    // A list that cannot be written is not reported: the server is used anyway.
    ServerListAppend(ToSetting(server), serverList_);
  }
  keys::kAprsServer().Write(store_, ToSetting(server));
  keys::kAprsLogin().Write(store_, ToSetting(login_->text()));
  keys::kAprsPassword().Write(store_, ToSetting(password_->text()));
  QDialog::accept();
}

bool RunServerDialog(QWidget* parent, SettingsStore& store) {
  ServerDialog dialog(store, kServerListFileName, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace kelvarin
