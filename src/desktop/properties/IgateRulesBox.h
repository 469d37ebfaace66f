#pragma once

#include <QCheckBox>

#include "base/SettingsStore.h"

namespace kelvarin {

// "Follow APRS-IS IGate rules" (IGATERULES), on the Rf To Internet and the
// Internet To RF pages alike. It writes the key only when the user changed
// the box, so a settings file without the key keeps it missing, and of two
// pages the one the user changed wins.
class IgateRulesBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit IgateRulesBox(QWidget* parent = nullptr);

  void Read(const SettingsStore& store);
  void Write(SettingsStore& store) const;

 private:
  bool read_ = false;
};

}  // namespace kelvarin
