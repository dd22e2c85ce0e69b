/*
 * Lists the archived versions of a contract and works out which fields to mark when one of them is
 * shown. The marking compares two sets of values taken before and after an opening, guided by a
 * fixed table that says how each field is compared. It touches no controls: the result is a set of
 * control names.
 */
#include "contracts/opening/contractversions.h"

#include "db/connection.h"

#include <QDate>

namespace kelvora::contracts {

QVector<ContractVersion> verzioLista(db::Connection& conn, const QVariant& kulcs) {
    QVector<ContractVersion> out;
    // Without a key there is nothing to look for, so no query is sent.
    if (kulcs.isNull() || !kulcs.isValid()) return out;
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT id, ervtol FROM d_szerzek_archiv WHERE \"Szerződéssorszám\" = ? "
                                  "ORDER BY ervtol DESC, id"),
                   {kulcs});
    out.reserve(rs.recordCount());
    for (const auto& r : rs.rows()) {
        // A missing date leaves the text after the dash empty: version 12 then reads "12 - ".
        const QDate d = r.value(1).toDate();
        out.append(
            {r.value(0).toInt(), r.value(0).toString() + QStringLiteral(" - ") +
                                     (d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString())});
    }
    return out;
}

const QVector<MarkedField>& jeloltMezok() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QVector<MarkedField> t = [] {
        using M = MarkComparison;
        QVector<MarkedField> v;
        auto add = [&](const char* n, M m = M::Szoveg, const char* k = "") {
            v.append({QString::fromUtf8(n), m, QString::fromUtf8(k)});
        };
        add("BiztositoCB", M::ItemData);
        add("ModozatC", M::ItemData);
        for (const char* n : {"Önrész",       "ÖnrészFt",         "Ajánlatszám",
                              "Kötvényszám",  "EDCsekk",          "txtNyugtaSzam",
                              "DíjszKezd",    "Kezdete",          "Tartam",
                              "LízingAz",     "Rendszám",         "Alvázszám",
                              "MABISZdij",    "DijRendezveIg",    "AktualisFizUtemSzDij",
                              "BMbesorolas",  "ÉvesDíj",          "BefDíj",
                              "TörlésDátuma", "LeadasDatum",      "AlairasDatum",
                              "Lejár",        "JutJog",           "BiztÖsszeg",
                              "txtEBekuldes", "txtPapirErkezett", "txtFenykepErkezett"})
            add(n);
        // The third value names the typing box beside the picker, whose text is what counts for
        // these two fields.
        add("Szerződő", M::KiseroSzoveg, "Text2");
        add("Biztosított", M::KiseroSzoveg, "Text3");
        for (const char* n : {"ÜK1", "ÜK2", "ÜK3", "Melléklet"}) add(n);
        add("CmbJutTípus", M::ItemData);
        add("Finansz", M::ItemData);
        add("txtLizingFIkezd");
        add("txtLizingFIvege");
        add("cmbNyiltkozat");
        add("cmbTorlesOka", M::ItemData);
        return v;
    }();
    return t;
}

QSet<QString> valtozottMezok(const MarkedValues& elotte, const MarkedValues& utana, bool archiv) {
    QSet<QString> out;
    if (!archiv) return out;
    for (const MarkedField& m : jeloltMezok()) {
        // Values are looked up by `vezerlo` even for fields with a companion box, so the caller
        // must store the companion's text under the picker's name.
        const QVariant a = elotte.value(m.vezerlo), b = utana.value(m.vezerlo);
        // A missing item data counts as -1, so a change from 5 to no entry is marked. Texts such
        // as "12,5" and "12,50" differ, while a missing value equals an empty text.
        const bool mas = m.mod == MarkComparison::ItemData
                             ? (a.isValid() ? a.toInt() : -1) != (b.isValid() ? b.toInt() : -1)
                             : a.toString() != b.toString();
        if (mas) out.insert(m.vezerlo);
    }
    return out;
}

}  // namespace kelvora::contracts
