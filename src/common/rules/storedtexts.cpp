/*
 * Measures texts against the column lengths db::Schema gives and stops at the first that is too
 * long.
 */
#include "common/rules/storedtexts.h"

#include "db/schema.h"

namespace kelvora {

std::optional<QString> tooLongText(const FieldTable& table, const QString& tableName,
                                   const QVector<StoredText>& texts) {
    for (const StoredText& t : texts) {
        const int limit = db::Schema::columnLength(tableName, t.column);
        // A limit of zero or less means no check; a text of exactly limit characters passes.
        if (limit <= 0 || t.value.size() <= limit) continue;
        if (const FieldSpec* f = findField(table, t.field)) return tooLongFieldText(*f, limit);
        return QStringLiteral("A(z) „%1” mező legfeljebb %2 karakter hosszú lehet.").arg(t.field).arg(limit);
    }
    return std::nullopt;
}

}  // namespace kelvora
