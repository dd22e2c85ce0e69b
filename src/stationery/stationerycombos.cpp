/*
 * Reads main insurers and form types as rows of name and code, loads them into two-column combos
 * and runs the agent search. Reading and filling are separate steps, so rows read once can serve
 * several combos. The code in the second column is the value that chosenValue() hands on to
 * queries.
 */
#include "stationery/stationerycombos.h"

#include "common/rules/actionguard.h"
#include "common/widgets/multicombo.h"
#include "db/connection.h"
#include "stationery/stationerykinds.h"

namespace kelvora::stationery {

KomboSorok mainInsurerRows(db::Connection& conn, bool withBroker) {
    KomboSorok rows;
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT \"BiztosítóNeve\", \"RövidNév\" FROM \"főbiztosító\" ORDER BY ") +
                   conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
    for (int i = 0; i < rs.recordCount(); ++i) rows.append({rs.at(i, 0).toString(), rs.at(i, 1).toString()});
    // Added after the sorted rows, so the broker entry comes last whatever its name.
    if (withBroker) rows.append({kBrokerName, kBrokerCode});
    return rows;
}

KomboSorok typeRows(db::Connection& conn, const QString& insurer) {
    KomboSorok rows;
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT AjNeve, \"AjKód\" FROM \"Nyomtatványtipusok\" WHERE AjBiztosit = ? ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("AjNeve")),
        {insurer});
    for (int i = 0; i < rs.recordCount(); ++i) rows.append({rs.at(i, 0).toString(), rs.at(i, 1).toString()});
    return rows;
}

void setUpTwoColumnCombo(TobboszlopKombo& combo) {
    combo.setColumnCount(2);
    combo.setTextColumn(0);
    combo.setBoundColumn(1);
    // The code column has no width: the user sees the name while the value comes from the code.
    combo.setColumnWidths(QStringLiteral("200 pt;0 pt"));
}

void FobiztositoKomboTolt(TobboszlopKombo& combo, const KomboSorok& rows) {
    combo.setRows(rows);
}

void NyomtatvanyFajtaKomboTolt(TobboszlopKombo& combo, const KomboSorok& types, const QString& insurer,
                               bool fixedKinds, bool clearBrokerText) {
    // The fixed kinds hang on the types: an insurer without types gets neither, and the list stays
    // empty unless it is the broker.
    if (!types.isEmpty()) {
        KomboSorok rows = types;
        if (fixedKinds) {
            rows.append({fixedKindName(kGreenCard), QString::number(kGreenCard)});
            rows.append({fixedKindName(kCheque), QString::number(kCheque)});
        }
        combo.setRows(rows);
        combo.setText(QString());
        return;
    }
    // Saved first, because replacing the rows may change the text that has to be kept.
    const QString text = combo.text();
    combo.setRows({});
    if (fixedKinds && insurer == kBrokerCode) {
        if (clearBrokerText) combo.setText(QString());
        combo.setRows({{fixedKindName(kReceiptBook), QString::number(kReceiptBook)}});
        if (!clearBrokerText) combo.setText(text);
        return;
    }
    combo.setText(text);
}

QString chosenValue(const TobboszlopKombo& combo) {
    return combo.listIndex() < 0 ? QString() : combo.value().toString();
}

bool activeAgentSearch(TobboszlopKombo& agents, db::Connection& conn, int beallitas1,
                       const QString& caption) {
    // Read before the rows are replaced, since choosing a hit overwrites the typed text.
    const QString typed = agents.text();
    KomboSorok rows;
    if (!guardAction(
            QStringLiteral("Hiba történt az üzletkötők keresése közben."),
            [&] { rows = uzletkotoSorok(aktivUzletkotoKereses(conn, typed, beallitas1), beallitas1); },
            caption))
        return false;
    if (rows.isEmpty()) return false;
    agents.setRows(rows);
    agents.setListIndex(0);
    const int length = int(agents.text().size());
    // With 3 characters typed and a name of 11, the selection starts at 3 and covers 8, so further
    // typing replaces the completion. The minimum keeps the start inside a name shorter than the
    // typed text.
    const int start = int(qMin(typed.size(), qsizetype(length)));
    agents.setSelStart(start);
    agents.setSelLength(length - start);
    return true;
}

}  // namespace kelvora::stationery
