#pragma once

// A drop-down as wide as its longest entry, also when its list is filled after the window took
// its size: the room it asks for at least follows its entries (a plain drop-down keeps the
// smallest size it worked out while still empty, and a tight layout then cuts its entries). Once
// shown it keeps that width (keepOpeningWidth): an entry filled or chosen later moves nothing.

#include <QComboBox>

namespace kelvora {

class ContentCombo : public QComboBox {
  public:
    explicit ContentCombo(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
};

}  // namespace kelvora
