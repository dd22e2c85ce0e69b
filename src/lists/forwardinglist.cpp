/*
 * Supplies the data behind the proposal forwarding window: insurers, their past hand-over days,
 * the contracts to show and the filter text for the sheet. forwardingContracts works in two ways,
 * chosen by whether a date is given: without one it looks for contracts in the waiting state, with
 * one for those handed over on that day. The column aliases of its query are the names
 * forwardingGridFields lists, so the two must change together.
 */
#include "lists/forwardinglist.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "reports/printconfirmation.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

namespace kelvora::lists {

namespace {

// The stored value may arrive as a date, a date with time, or text. Text goes through
// dateFromStoredText, whose result can again be either kind, so the time is dropped there as well.
QDate dateOfValue(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QVariant stored = db::dateFromStoredText(v.toString());
    return stored.typeId() == QMetaType::QDateTime ? stored.toDateTime().date() : stored.toDate();
}

}  // namespace

db::ResultSet forwardingInsurers(db::Connection& conn) {
    // Code 0 is left out, so it can't be chosen as an insurer.
    return conn.query(QStringLiteral("SELECT BiztNeve, BiztKod FROM Biztosit WHERE BiztKod <> 0 ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("BiztNeve")));
}

QStringList handOverDates(db::Connection& conn, const QVariant& insurer) {
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT LeadasDatuma FROM szerzek WHERE biztosit = ? AND LeadasDatuma IS NOT NULL "
                       "ORDER BY LeadasDatuma DESC"),
        {insurer});
    QStringList dates;
    // Duplicates are judged by the formatted day, not by the stored value: hand-overs at 9:10 and
    // 15:40 of one day give one entry. The set only answers "seen before"; the list keeps the
    // query's newest-first order.
    QSet<QString> seen;
    for (const auto& r : rs.rows()) {
        const QString text = legacy::dateText(dateOfValue(r.value(0)));
        if (!text.isEmpty() && !seen.contains(text)) {
            seen.insert(text);
            dates << text;
        }
    }
    return dates;
}

// The position is the grid column, counted from 0. The window relies on SzerzodesSorszam being at
// 3 and Pipa at 11. The list is static, so the returned reference stays valid.
const QStringList& forwardingGridFields() {
    static const QStringList f = {QStringLiteral("kep"),      QStringLiteral("AjSzam"),
                                  QStringLiteral("UgNev"),    QStringLiteral("SzerzodesSorszam"),
                                  QStringLiteral("UgCim"),    QStringLiteral("ModNeve"),
                                  QStringLiteral("Rendszam"), QStringLiteral("EdCsekk"),
                                  QStringLiteral("Kezdet"),   QStringLiteral("Edij"),
                                  QStringLiteral("Befdij"),   QStringLiteral("Pipa")};
    return f;
}

db::ResultSet forwardingContracts(db::Connection& conn, const QVariant& insurer, const QString& date,
                                  const QVariant& userCode) {
    // 'A' in Pipa is the tick mark, so each row arrives ticked. The address parts are wrapped in
    // COALESCE because joining a NULL with || would make the whole text NULL. The joins are inner
    // ones: a contract without its policyholder, insurer or mode row does not appear.
    const QString select = QStringLiteral(
        "SELECT '' AS kep, 'A' AS Pipa, U.UGNEV AS UgNev, "
        "COALESCE(CAST(U.UGISZAM AS VARCHAR(20)), '') || ' ' || COALESCE(U.UGVAROS, '') || ', ' || "
        "COALESCE(U.UGUTCA, '') AS UgCim, B.BiztNeve AS BiztNeve, M.MODNEVE AS ModNeve, S.RENDSZAM AS "
        "Rendszam, "
        "S.MELLEKLET AS melleklet, S.melleklet_old AS MELLEKLET_old, S.AJSZAM AS AjSzam, "
        "S.\"Szerződéssorszám\" AS SzerzodesSorszam, S.EDCsekk AS EdCsekk, S.KEZDET AS Kezdet, S.EDIJ AS "
        "Edij, "
        "S.BEFDIJ AS Befdij, S.LeadasDatuma AS LeadasDatuma "
        "FROM szerzek S JOIN Ugyfel U ON U.UGKOD = S.SZERZODO JOIN Biztosit B ON B.BiztKod = S.biztosit "
        "JOIN Modozat M ON M.ModKod = S.modozat WHERE ");
    // insurer, mode and policyholder in Hungarian order
    const db::Dialect& d = conn.dialect();
    // The contract number comes last and settles the order among contracts of the same insurer,
    // mode and policyholder.
    const QString order =
        QStringLiteral(" ORDER BY %1, %2, %3, S.\"Szerződéssorszám\"")
            .arg(d.orderByText(QStringLiteral("B.BiztNeve")), d.orderByText(QStringLiteral("M.MODNEVE")),
                 d.orderByText(QStringLiteral("U.UGNEV")));
    db::ResultSet rs;
    if (date.isEmpty()) {
        const QVariant waiting = reports::waitingProposalState(conn, userCode);
        // Compared as text, so the mark for every insurer is recognised whether the key holds a
        // number or a string.
        if (insurer.toString() == QLatin1String("-1"))
            rs = conn.query(select + QStringLiteral("S.\"Állapot\" = ?") + order, {waiting});
        else
            rs = conn.query(select + QStringLiteral("S.\"Állapot\" = ? AND S.biztosit = ?") + order,
                            {waiting, insurer});
    } else {
        // the day of the hand-over: its date and time lie within that day (bound as dates, which compare
        // alike with the stored times on both backends)
        const auto day = legacy::parseDate(date);
        // A text that is no date gives an empty result that still has the grid's fields, so the
        // caller can fill the grid from it as usual.
        if (!day) return db::ResultSet(forwardingGridFields(), {});
        // The range includes its start and excludes its end: 23:59 on the day belongs to it, 0:00
        // on the next day does not.
        rs = conn.query(
            select + QStringLiteral("S.biztosit = ? AND S.LeadasDatuma >= ? AND S.LeadasDatuma < ?") + order,
            {insurer, *day, day->addDays(1)});
    }
    return rs;
}

// Keeps the rows' order: 101 ticked, 102 not and 103 ticked give "101,103". With nothing ticked
// the text is empty, which the window takes as nothing to print.
QString forwardingFilter(const QVector<QPair<QString, bool>>& numberAndTick) {
    QStringList numbers;
    for (const auto& [number, ticked] : numberAndTick)
        if (ticked) numbers << number;
    return numbers.join(QLatin1Char(','));
}

}  // namespace kelvora::lists
