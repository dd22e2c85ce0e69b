#include "common/widgets/contentcombo.h"

namespace kelvora {

ContentCombo::ContentCombo(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QSize ContentCombo::minimumSizeHint() const {
    // the size hint is worked out again whenever the entries change
    return QComboBox::minimumSizeHint().expandedTo(sizeHint());
}

}  // namespace kelvora
