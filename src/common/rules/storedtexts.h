#pragma once

#include "common/rules/fieldtable.h"

#include <QString>
#include <QVector>
#include <optional>

namespace kelvora {

// A text a save binds for a column (a record held outside a field form's values): the key of the
// field it was typed in, the column it goes to, and the text.
struct StoredText {
    QString field;
    QString column;
    QString value;
};

// The save's check of such texts, held to their columns' declared lengths on both backends alike:
// the message for the first text longer than its column holds (tooLongFieldText, named by its
// field's caption in `table`), or nothing.
std::optional<QString> tooLongText(const FieldTable& table, const QString& tableName,
                                   const QVector<StoredText>& texts);

}  // namespace kelvora
