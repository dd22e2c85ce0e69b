#include "common/widgets/contentcombo.h"

#include "common/widgets/textroom.h"

namespace kelvora {

ContentCombo::ContentCombo(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    keepOpeningWidth(this);
}

QSize ContentCombo::minimumSizeHint() const {
    // the size hint is worked out again whenever the entries change
    return QComboBox::minimumSizeHint().expandedTo(sizeHint());
}

}  // namespace kelvora
