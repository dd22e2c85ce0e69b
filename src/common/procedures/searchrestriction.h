#pragma once

// What the shared search procedures have in common: the own-data restriction of a search and the
// Hungarian alphabetical order of its rows.

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora {

// An agent key as the session and the callers pass it: an empty value, a null and 0 all mean
// "no agent" (0).
int ugynokKulcs(const QVariant& value);

// The own-data restriction of a search. `csakSajatAdat` (the own agent of a user who sees only
// own data) allows that agent alone; `sajatUkKod` (the own agent of a user who sees own data and
// that of the agents below him) allows that agent and every agent that pays him an override
// (UkKodAd of the D_FelulJutSzazalekok rows whose UkKodKap is he). Both 0: no restriction.
class SajatAdatSzures {
  public:
    static SajatAdatSzures olvas(db::Connection& conn, const QVariant& csakSajatAdat,
                                 const QVariant& sajatUkKod);

    bool aktiv() const { return !csoportok_.isEmpty(); }

    // The condition (with a leading " AND ") that a row passes when one of its agents is allowed:
    // `ownerKey` (the row's key, e.g. "Ugyfel.UGKOD") is the key of a `table` row whose
    // `agentColumns` hold an allowed agent, or the `linkKeyColumn` of a `linkTable` row whose UkKod
    // is allowed. Written as a key list, so that the database reads the allowed agents' rows by the
    // agent indexes instead of testing every row the rest of the search finds. Appends its values
    // to `params`; the empty text when the restriction is not active.
    QString feltetel(const QString& ownerKey, const QString& table, const QString& keyColumn,
                     const QStringList& agentColumns, const QString& linkTable, const QString& linkKeyColumn,
                     QVariantList& params) const;

    // The same restriction as branches whose union is the allowed rows: the first agent column
    // (the one most rows fill) tested directly, so that the database reads the allowed agent's
    // rows by that column's index, and the rest as a key list as above. One empty branch when the
    // restriction is not active. Each branch: a condition with a leading " AND " and its values.
    // The same restriction tested on the row itself, for a search that an index has already
    // narrowed to a few rows: one of the row's `rowAgentColumns` (qualified, e.g. "s.UZKOTO1") holds
    // an allowed agent, or a `linkTable` row of the row's `ownerKey` does. Appends its values to
    // `params`; the empty text when the restriction is not active.
    QString sorFeltetel(const QString& ownerKey, const QStringList& rowAgentColumns, const QString& linkTable,
                        const QString& linkKeyColumn, QVariantList& params) const;

    struct Ag {
        QString feltetel;
        QVariantList ertekek;
    };
    QVector<Ag> agak(const QString& ownerKey, const QString& table, const QString& keyColumn,
                     const QStringList& agentColumns, const QString& linkTable,
                     const QString& linkKeyColumn) const;

  private:
    QVector<QVariantList> csoportok_;  // each group: the allowed agent keys; a row passes every group
};

// Sorts rows [from, to) by the text of one column in the Hungarian order of the database layer
// (db::textLess(): letter case ignored, each accented vowel right after its base vowel, no double
// letters), stably: the same order as an ORDER BY of Dialect::orderByText().
void magyarSorrend(QVector<QVector<QVariant>>& rows, int from, int to, int column);
// The rows of a result set in that order of one field.
db::ResultSet magyarRendezve(const db::ResultSet& rs, const QString& field);

}  // namespace kelvora
