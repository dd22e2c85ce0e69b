/*
 * Turns the text typed into an agent box into a list to choose from. A prefix query on Uzkot is
 * sorted again in memory, its rows are reshaped into five columns of text, and the box is refilled
 * with the first match chosen and the untyped rest selected. One by-name flag has to reach both
 * the query and the row builder, since it decides which column is searched, sorted and listed. The
 * box must be set up first, because the row layout relies on column 0 being the text and column 2
 * the key.
 */
#include "masterdata/agentsearch.h"

#include "common/procedures/searchrestriction.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "db/connection.h"
#include "db/dialect.h"

namespace kelvora::masterdata {

namespace {
// A key held as a floating number is written without decimals, so 17.0 gives "17"; a fraction
// would be cut off, text that is no number stays as it is, and null gives an empty string.
QString egesz(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(qint64(d)) : v.toString();
}
}  // namespace

db::ResultSet ukKeresoListaLekerdez(db::Connection& conn, const QString& szoveg, bool nevSzerint,
                                    bool csakAktiv) {
    const db::IndexedColumn oszlop{nevSzerint ? QStringLiteral("UKNEV") : QStringLiteral("ÜkKódRégi")};
    QString sql = QStringLiteral("SELECT * FROM Uzkot WHERE %1").arg(conn.dialect().textPrefix(oszlop));
    if (csakAktiv) sql += QStringLiteral(" AND UKKILEP IS NULL");
    const db::ResultSet rs = conn.query(sql, db::Dialect::prefixBounds(szoveg));
    QVector<QVector<QVariant>> sorok = rs.rows();
    // The query has no ORDER BY, so the order comes from this sort of a copy of the rows, which is
    // then wrapped with the original fields.
    magyarSorrend(sorok, 0, int(sorok.size()),
                  rs.fieldIndex(nevSzerint ? QStringLiteral("UKNEV") : QStringLiteral("ÜkKódRégi")));
    return db::ResultSet(rs.fields(), sorok);
}

QVector<QVector<QVariant>> ukKeresoListaSorok(const db::ResultSet& rs, bool nevSzerint) {
    QVector<QVector<QVariant>> sorok;
    const int nev = rs.fieldIndex(QStringLiteral("UKNEV"));
    const int kod = rs.fieldIndex(QStringLiteral("ÜkKódRégi"));
    const int kulcs = rs.fieldIndex(QStringLiteral("UKKOD"));
    const int titulus = rs.fieldIndex(QStringLiteral("UKTITULUS"));
    int szamlalo = 0;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString n = plainText(rs.at(i, nev));
        const QString k = plainText(rs.at(i, kod));
        const QString keresett = nevSzerint ? n : k;
        // Skipped before the counter moves, so the numbers stay without gaps: if the second of
        // three agents has no key, the others get 0 and 1.
        if (keresett.isEmpty()) continue;
        const QString nevTitulus =
            n.isEmpty() ? QString() : n + QLatin1Char(' ') + plainText(rs.at(i, titulus));
        sorok.append({keresett + QLatin1Char(' '), nevSzerint ? k : nevTitulus, egesz(rs.at(i, kulcs)),
                      nevTitulus, QString::number(szamlalo)});
        ++szamlalo;
    }
    return sorok;
}

void ukKeresoDobozBeallit(TobboszlopKombo& kombo) {
    kombo.setColumnCount(5);
    kombo.setColumnWidths(QStringLiteral("0 pt;0 pt;0 pt;70 pt;100 pt"));
    kombo.setTextColumn(0);
    kombo.setBoundColumn(2);
    kombo.setListWidth(180);
    ctrlEnterKeresesJelol(kombo);
}

UkKeresoBeallitas UkKeresoBeallitas::munkamenetbol() {
    const Munkamenet& m = munkamenet();
    return {m.Beallitas1 == 1, untypedEquals(m.Beallitas4, 1)};
}

bool ukKeresoListaTolt(TobboszlopKombo& kombo, db::Connection& conn, const UkKeresoBeallitas& b) {
    // Read before the list is refilled, because choosing a row replaces the box's text and the
    // typed length is needed below.
    const QString t = kombo.text();
    const db::ResultSet talalat = ukKeresoListaLekerdez(conn, t, b.nevSzerint, b.aktivak);
    if (talalat.recordCount() == 0) return false;
    const QVector<QVector<QVariant>> sorok = ukKeresoListaSorok(talalat, b.nevSzerint);
    // Matches can exist and still all be dropped for an empty search key; leaving here keeps the
    // old list in that case too.
    if (sorok.isEmpty()) return false;
    kombo.setRows(sorok);
    kombo.setListIndex(0);
    const int hossz = int(kombo.text().size());
    const int n = int(t.size());
    // With 2 characters typed and a chosen text of 7, the selection starts at 2 and covers 5, so
    // further typing overwrites the completion. A typed text at least as long only puts the caret
    // at the end.
    kombo.setSelStart(n < hossz ? n : hossz);
    kombo.setSelLength(n < hossz ? hossz - n : 0);
    return true;
}

QVariant kivalasztottErtek(const TobboszlopKombo& kombo) {
    if (kombo.listIndex() < 0) return {};
    const QVariant v = kombo.value();
    // A chosen row with a null or blank key counts as no choice as well.
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return {};
    return v;
}

}  // namespace kelvora::masterdata
