#pragma once

// The clerk's side of the choice a refused store offers where both workstations changed one field
// (common/widgets/keptvaluesdialog.h), for the window tests of the editors that keep what was typed.

#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"

#include <QRadioButton>
#include <QStringList>
#include <optional>

namespace kelvora::test {

// Answers every choice shown from now on: `rows` gets "hers / stored" for each field offered, the
// first field then takes her value (`mine` true) or the stored one (false), and without `mine` the
// choice stands as the dialog offers it. setModalHandler({}) ends it.
inline void answerKeptValues(QStringList& rows, std::optional<bool> mine = std::nullopt) {
    setModalHandler([&rows, mine](QDialog& d) {
        auto& kept = dynamic_cast<KeptValuesDialog&>(d);
        for (int i = 0; kept.mineButton(i); ++i)
            rows << kept.mineButton(i)->text() + QStringLiteral(" / ") + kept.storedButton(i)->text();
        if (mine) (*mine ? kept.mineButton(0) : kept.storedButton(0))->setChecked(true);
        kept.accept();
    });
}

}  // namespace kelvora::test
