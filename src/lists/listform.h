#pragma once

// The fields of a list window in one grid at its top, the room below them left empty.

#include "common/widgets/formbuilder.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <memory>

namespace kelvora::lists {

inline FieldForm& layOutListFields(QWidget* window, std::unique_ptr<FieldForm>& form,
                                   const FieldTable& fields) {
    form = std::make_unique<FieldForm>(window, fields);
    auto* grid = new QGridLayout;
    form->layOut(grid, 0, QString());
    auto* main = new QVBoxLayout(window);
    main->addLayout(grid);
    main->addStretch();
    return *form;
}

}  // namespace kelvora::lists
