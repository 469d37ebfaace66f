#pragma once

#include <QDialog>

#include "base/Version.h"

class QLabel;

namespace kelvarin {

// "About Kelvarin": the icon, the version line and OK.
class AboutBox : public QDialog {
  Q_OBJECT

 public:
  AboutBox(VersionNumbers version, QWidget* parent = nullptr);

  QString versionText() const;

 private:
  QLabel* versionLine_;
};

}  // namespace kelvarin
