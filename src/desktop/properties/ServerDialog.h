#pragma once

#include <QDialog>
#include <filesystem>

#include "gateway/ServerList.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kelvarin {

class SettingsStore;

// "Internet Server Connection.": the APRS-IS server, chosen from the server
// list file or typed (and then, if the operator wants, added to the file),
// the login and the start-up switches. OK stores them; Cancel stores nothing.
class ServerDialog : public QDialog {
  Q_OBJECT
 public:
  ServerDialog(SettingsStore& store, std::filesystem::path serverList = kServerListFileName,
             QWidget* parent = nullptr);

  void accept() override;

  QComboBox* Servers() const { return servers_; }

 private:
  SettingsStore& store_;
  std::filesystem::path serverList_;
  QComboBox* servers_ = nullptr;
  QCheckBox* connectAtStartup_ = nullptr;
  QCheckBox* reconnect_ = nullptr;
  QLineEdit* login_ = nullptr;
  QLineEdit* password_ = nullptr;
};

// The "Connect to APRS Server..." command's dialog, with the server list
// file of the current directory. True when the operator confirmed it: the
// caller then connects with the settings just stored.
bool RunServerDialog(QWidget* parent, SettingsStore& store);

}  // namespace kelvarin
