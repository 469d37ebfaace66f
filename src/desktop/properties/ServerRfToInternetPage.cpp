#include "desktop/properties/ServerRfToInternetPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvarin {

ServerRfToInternetPage::ServerRfToInternetPage(SettingsStore& store, QWidget* parent)
    : PropertyPage(store, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("The Configuration is done from Each Radioport."), this));
  layout->addStretch();
}

}  // namespace kelvarin
