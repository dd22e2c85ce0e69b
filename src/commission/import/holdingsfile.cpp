/*
 * Collects names and plates per policy number from the holdings file and merges them into
 * statement items. The constructor reads the whole file, complete then runs for the statement's
 * items, and failure is asked last, because its answer depends on which items were completed.
 * Problems found on the way are stored instead of being reported at once.
 */
#include "commission/import/holdingsfile.h"

#include "commission/import/layoutprofile.h"
#include "commission/import/statementreader.h"
#include "db/drivererror.h"
#include "db/schema.h"
#include "imports/importer.h"

namespace kelvora::commission::import {

HoldingsFile::HoldingsFile(const PreparedLayout& layout, const QString& path, db::Backend backend,
                           const std::function<void(qint64)>& progress) {
    const QString items = QStringLiteral("D_BiztJutalek");
    const int nameLength = db::Schema::columnLength(items, QStringLiteral("ugnev"));
    const int plateLength = db::Schema::columnLength(items, QStringLiteral("rendszam"));
    auto source = imports::openSource(layout.holdings, path);
    file_ = source->file();
    const auto outcome = imports::importFields(
        *source, layout.holdings, *layout.holdingsFields,
        [&](const imports::FieldRow& fields, const imports::Row& row) -> imports::MaybeFieldIssue {
            HoldingsLine h;
            if (auto e = holdingsLineOf(fields, h)) return e;
            // Skipped before held_ is indexed, since indexing would create an entry for a policy
            // without data.
            if (h.ktvszam.isEmpty() || (h.ugnev.isEmpty() && h.rendszam.isEmpty())) return std::nullopt;
            Holding& held = held_[h.ktvszam];
            // A refused value stays out of the item: the line is told instead, once the
            // statement is through.
            const auto take = [&](const QString& value, int length, QString& into) {
                if (value.isEmpty()) return;
                if (auto refused = db::textRefusal(backend, value, length)) {
                    if (held.refusedLine == 0) held.refusedLine = row.line;
                    refusal_ = *refused;
                    return;
                }
                into = value;
            };
            take(h.ugnev, nameLength, held.ugnev);
            take(h.rendszam, plateLength, held.rendszam);
            return std::nullopt;
        },
        progress);
    readFailure_ = outcome.failure;
}

void HoldingsFile::complete(StatementItem& item) {
    if (held_.isEmpty()) return;
    const auto held = held_.constFind(item.ktvszam);
    if (held == held_.cend()) return;
    if (!held->ugnev.isEmpty()) item.ugnev = held->ugnev;
    if (!held->rendszam.isEmpty()) item.rendszam = held->rendszam;
    // Keeps the lowest line over the completed items: 40 and then 12 gives 12. Refused lines of
    // policies that no completed item has are thus not told.
    if (held->refusedLine != 0 && (refusedLine_ == 0 || held->refusedLine < refusedLine_))
        refusedLine_ = held->refusedLine;
}

std::optional<imports::Issue> HoldingsFile::failure() const {
    // a refused line lies before the line the reading stopped at
    if (refusedLine_ != 0) return imports::Issue{file_, refusedLine_, QString(), refusal_};
    return readFailure_;
}

}  // namespace kelvora::commission::import
