#include "desktop/properties/PropertyPage.h"

namespace kelvarin {

PropertyPage::PropertyPage(SettingsStore& store, QWidget* parent)
    : QWidget(parent), store_(store) {}

void PropertyPage::EnsureRead() {
  if (read_) return;
  read_ = true;
  ReadSettings();
}

}  // namespace kelvarin
