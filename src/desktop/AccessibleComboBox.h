#pragma once

namespace kelvarin {

// Combo boxes as assistive tools should see them. Qt names a combo box
// after its current entry on Linux, so a screen reader hears "25 Watts"
// instead of "Power"; with this installed a combo box is named by its
// accessible name or its label (the label's buddy), and its entry is its
// value. Install once, after the application object exists.
void InstallAccessibleComboBoxes();

}  // namespace kelvarin
