/*
 * Moves a result set to a record whose field passes a test. The two entry points build that test,
 * one on folded text and one on numeric value, and keres does the search and turns the zero-based
 * position into a 1-based one.
 */
#include "common/procedures/recordsearch.h"

#include "common/rules/legacy.h"
#include "db/dialect.h"

#include <functional>

namespace kelvora {

namespace {

int keres(db::ResultSet& rekordok, const QString& mezo, const std::function<bool(const QVariant&)>& egyezik) {
    if (rekordok.recordCount() < 1) return -1;
    if (rekordok.eof() || rekordok.bof()) rekordok.moveFirst();
    // A miss also returns 1, so the result alone does not tell it from a match on the first
    // record.
    if (!rekordok.find(mezo, egyezik)) rekordok.moveFirst();
    return rekordok.position() + 1;
}

}  // namespace

int RekordKeresSzovegre(db::ResultSet& rekordok, const QString& ertek, const QString& mezo) {
    const QString kulcs = db::foldText(ertek);
    return keres(rekordok, mezo, [&](const QVariant& v) {
        return v.isValid() && !v.isNull() && db::foldText(v.toString()) == kulcs;
    });
}

int RekordKeresSzamra(db::ResultSet& rekordok, qint32 ertek, const QString& mezo) {
    return keres(rekordok, mezo, [&](const QVariant& v) {
        return v.isValid() && !v.isNull() && legacy::isNumeric(v) && legacy::toDouble(v) == double(ertek);
    });
}

}  // namespace kelvora
