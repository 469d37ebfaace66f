#include "app/properties/PrpertiesServerRF2I.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvarin {

PrpertiesServerRF2I::PrpertiesServerRF2I(SettingsStore& store, QWidget* parent)
    : PropertyPage(store, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("The Configuration is done from Each Radioport."), this));
  layout->addStretch();
}

}  // namespace kelvarin
