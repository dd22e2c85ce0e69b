/*
 * Collects one contract's data through a fixed sequence of queries into a single result. The
 * contract's row comes first and ends the work if it is not found; the mode, terms, fields,
 * parties, agents, stamps, panel, statement and payments are then derived from its columns or key.
 * Later parts lean on earlier ones: the agents' layout and the closing captions need the mode
 * type, and the hand-written fields must follow the table-driven loop. Most reads run as separate
 * steps, so an exception costs only that part. The finished result can then be reduced to the
 * values that the marked fields are compared by.
 */
#include "contracts/opening/contractopen.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractlayout.h"
#include "contracts/core/editorload.h"
#include "db/connection.h"
#include "db/rowversion.h"

#include <functional>

namespace kelvora::contracts {

namespace {

// A value of the row; null for a column the row lacks (an older archived row).
QVariant oszlop(const db::ResultSet& sor, const QString& nev) {
    return sor.hasField(nev) ? sor.at(0, nev) : QVariant();
}
// Column names with accents are written as UTF-8 literals, so they are decoded before the lookup.
QVariant oszlop(const db::ResultSet& sor, const char* nev) {
    return oszlop(sor, QString::fromUtf8(nev));
}
// The caller decides what null means: -1 for a list with nothing selected, 0 for a mode type or an
// item number.
int egesz(const QVariant& v, int nullErtek) {
    if (isNullValue(v)) return nullErtek;
    return legacy::toInt16(v);
}

// A step of the opening: a failure is skipped and the next step runs.
void lepes(const std::function<void()>& munka) {
    // Only exceptions derived from std::exception are stopped here. Whatever the step stored
    // before it threw stays in the result, so a list being filled row by row can end up partial.
    try {
        munka();
    } catch (const std::exception&) {
        // nothing is lost: the step's part stays empty and the opening goes on with the next step
    }
}

}  // namespace

// The context holds a bare pointer to the session's connection and does not own it. A context
// built by hand must set fo, because szerzodesMegnyit dereferences it without a test.
OpeningContext OpeningContext::munkamenetbol() {
    Munkamenet& m = munkamenet();
    OpeningContext k;
    k.fo = &m.fo();
    k.kulso = OfferSourceConnections::munkamenetbol();
    k.korlat = OwnDataRestriction::munkamenetbol();
    k.beallitas1 = m.Beallitas1;
    k.cegKulcs = m.CegKulcs;
    return k;
}

namespace {

// The stored fields the opening's own code fills: the insurer, mode and term lists (filled with
// their entries first), the annual premium (or the fleet's), the payment method and rhythm, the
// agents' shares (with their slots) and the modification date (a change's own, never shown).
bool kodbolNyitott(const QString& mezo) {
    // Names must match fieldKey exactly, including accents and case. A field dropped from this
    // list would be filled straight from its column: cmbFizUtem would then get the raw 12 instead
    // of list item 0.
    static const QStringList m = {"ModozatC",   "BiztositoCB", "Tartam",   "ÉvesDíj", "cmbFizMod",
                                  "cmbFizUtem", "Jut1",        "Jut2",     "Jut3",    "JutF1",
                                  "JutF2",      "JutF3",       "TxtModDat"};
    return m.contains(mezo);
}

// How the opening fills a field from its column, by the kind the field table names; the start date
// is written as a date.
FillKind kitoltes(const FieldSpec& f) {
    // The conversion decides first; the field's name matters only for kinds not listed here, where
    // Kezdete goes through dateText and the others through formattedText.
    switch (f.conversion) {
        case Conversion::Check:
            return FillKind::Jelolo;
        case Conversion::ComboPosition:
            return FillKind::Pozicio;
        case Conversion::ComboBound:
        case Conversion::ComboCode:
            return FillKind::Item;
        default:
            return fieldKey(f) == QLatin1String("Kezdete") ? FillKind::Datum : FillKind::Szoveg;
    }
}

}  // namespace

const QVector<OpeningField>& megnyitasMezok() {
    // every field of the table with a column, in the table's order, but the pickers (the opening
    // reads a party's or an agent's list row with it) and those the code fills
    static const QVector<OpeningField> t = [] {
        // Built once, on the first call, and shared afterwards, so the returned reference stays
        // valid and later changes to the field table would not show.
        QVector<OpeningField> v;
        for (const FieldSpec& f : contractFields()) {
            const QString mezo = fieldKey(f);
            // An empty column name marks a field that has no column. The test reads the first
            // character, so column must point to a string.
            if (!*f.column || f.conversion == Conversion::None || f.kind == FieldKind::Picker ||
                kodbolNyitott(mezo))
                continue;
            v.append({mezo, QString::fromUtf8(f.column), kitoltes(f)});
        }
        return v;
    }();
    return t;
}

// The result has as many entries as the codes given, so callers can index it by position. For
// codes 5, null, 5 the query binds 5 once, and the result is its list, an empty list and its list
// again.
QVector<QVector<QVector<QVariant>>> ugyfelValasztoSorok(db::Connection& conn,
                                                        const QVariantList& ugyfelKodok) {
    QVector<QVector<QVector<QVariant>>> out(ugyfelKodok.size());
    QVariantList kodok;
    for (const QVariant& k : ugyfelKodok)
        if (!isNullValue(k) && !kodok.contains(k)) kodok << k;
    // Without a code the placeholder list would be empty, and IN () is not valid SQL.
    if (kodok.isEmpty()) return out;
    QStringList jelek(kodok.size(), QStringLiteral("?"));
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, LevCIrsz, LevCVaros, LevCUtca, UGSZDAT, "
            "\"MegbízásiMegszűnt\" FROM Ugyfel WHERE UGKOD IN (%1)")
            .arg(jelek.join(QStringLiteral(", "))),
        kodok);
    for (int i = 0; i < ugyfelKodok.size(); ++i) {
        if (isNullValue(ugyfelKodok[i])) continue;
        // The database may return the rows in any order and leaves out missing clients, so each
        // code looks for its row by key, not by position.
        for (const auto& r : rs.rows()) {
            if (!ugyanazKulcs(r.value(0), ugyfelKodok[i])) continue;
            QVector<QVariant> s = ugyfelValasztoSorbol(r);
            s[4] = 0;
            out[i] = {s};
            break;
        }
    }
    return out;
}

QVector<QVector<QVariant>> ugyfelValasztoSor(db::Connection& conn, const QVariant& ugyfelKod) {
    return ugyfelValasztoSorok(conn, {ugyfelKod}).value(0);
}

// A null key returns without a query. Callers check megtalalt first and then vege: an early end
// leaves megtalalt true while the parts after it keep their defaults.
OpenedContract szerzodesMegnyit(const OpeningContext& k, const QVariant& kulcs, qint32 archivId) {
    OpenedContract sz;
    sz.kulcs = kulcs;
    db::Connection& c = *k.fo;
    if (isNullValue(kulcs)) return sz;

    // The row, under the own-data restriction.
    lepes([&] {
        const bool archiv = archivId != 0;
        // The values in p must stay in the order of the question marks in the text: the key, the
        // version id, then what the restriction's condition needs.
        QVariantList p{kulcs};
        QString feltetel = QStringLiteral("s.\"Szerződéssorszám\" = ?");
        if (archiv) {
            // The key stays in the condition beside the id, so a version id belonging to another
            // contract finds nothing.
            feltetel += QStringLiteral(" AND s.id = ?");
            p << archivId;
        }
        feltetel += szerzodesLathato(c, QStringLiteral("s"), k.korlat, p);
        // The LEFT JOIN keeps a contract whose mode is gone, with a null modtip. FlottaDij is null
        // when the contract has no rows in d_gepj_szerz.
        sz.sor = c.query(
            QStringLiteral("SELECT s.*, m.modtip AS modtip, (SELECT SUM(g.edij) FROM d_gepj_szerz g "
                           "WHERE g.szerz = s.\"Szerződéssorszám\") AS FlottaDij FROM %1 s "
                           "LEFT JOIN modozat m ON m.modkod = s.modozat WHERE %2")
                .arg(archiv ? QStringLiteral("d_szerzek_archiv") : QStringLiteral("szerzek"), feltetel),
            p);
    });
    // A query that threw and a contract that is absent or hidden both end here, with megtalalt
    // still false.
    if (sz.sor.recordCount() == 0) {
        sz.sor = db::ResultSet();
        return sz;
    }
    if (sz.sor.recordCount() > 1) sz.sor = db::ResultSet(sz.sor.fields(), {sz.sor.rows().first()});
    sz.megtalalt = true;
    // s and the lambda below refer to sz.sor itself, so sor must not be replaced from here on.
    const db::ResultSet& s = sz.sor;
    auto o = [&](const char* n) { return oszlop(s, n); };

    lepes([&] { sz.verziok = verzioLista(c, kulcs); });
    if (archivId != 0) sz.archivId = egesz(o("id"), 0);
    if (archivId == 0 && !oszlop(s, db::rowVersionColumn()).isNull()) sz.rowVersion = db::rowVersionOf(s, 0);
    sz.modTipus = egesz(o("modtip"), 0);
    const QVariant tipus = o("SZERZEK_TIPUS");
    // A contract without a type counts as insurance, like type 1.
    const bool biztositas = isNullValue(tipus) || tipus.toInt() == 1;
    sz.feliratTipus = biztositas ? 0 : sz.modTipus;
    sz.biztosito = o("biztosit");
    sz.modozat = o("modozat");

    // The mode: missing, or not a product of the contract's insurer. Its insurer and its commission
    // years are read together (one row with null years when it has none).
    bool modozatValaszthato = false;
    QVector<QPair<QString, int>> modozatEvei;
    lepes([&] {
        if (isNullValue(sz.modozat)) {
            sz.figyelmeztetesek << QStringLiteral("Nincs módozat kiválasztva a szerződéshez! Pótold!!!");
            return;
        }
        const db::ResultSet rs =
            c.query(QStringLiteral("SELECT m.MODBIZT, j.ev, j.azon FROM modozat m LEFT JOIN d_modjut j "
                                   "ON j.modozat = m.modkod WHERE m.modkod = ? ORDER BY j.azon"),
                    {sz.modozat});
        const QVariant bizt = rs.recordCount() > 0 ? rs.at(0, 0) : QVariant();
        // A deleted mode gives no row and so a null insurer, which leads to the same warning as a
        // different insurer. In both cases no years are collected, and an insurance contract's
        // term list holds only "1".
        modozatValaszthato =
            !isNullValue(bizt) && !isNullValue(sz.biztosito) && bizt.toInt() == sz.biztosito.toInt();
        if (!modozatValaszthato) {
            sz.figyelmeztetesek << QStringLiteral(
                "A szerződéshez berögzített módozat nem a kiválasztott biztosító terméke.");
            return;
        }
        // Skips the row of nulls that the LEFT JOIN gives for a mode without commission years.
        for (const auto& r : rs.rows())
            if (!r.value(1).isNull() || !r.value(2).isNull())
                modozatEvei.append({formattedText(r.value(1)), egesz(r.value(2), 0)});
    });

    // The term list.
    sz.tartamEvek40 = !biztositas;
    lepes([&] {
        if (sz.tartamEvek40) {
            for (int i = 1; i <= 40; ++i) sz.tartamLista.append({QString::number(i), i});
            return;
        }
        // Each entry pairs the shown text with the item number stored in TARTAM. The closing "1"
        // carries item 0.
        sz.tartamLista += modozatEvei;
        sz.tartamLista.append({QStringLiteral("1"), 0});
    });

    // The fields.
    for (const OpeningField& m : megnyitasMezok()) {
        // A column missing from an archived row arrives as null: lists then get -1 and check boxes
        // 0. Any nonzero number ticks a box, so -1 becomes 1.
        const QVariant v = oszlop(s, m.oszlop);
        switch (m.mod) {
            case FillKind::Szoveg:
                sz.rekord.beallit(m.vezerlo, formattedText(v));
                break;
            case FillKind::Datum:
                sz.rekord.beallit(m.vezerlo, legacy::dateText(v.toDate()));
                break;
            case FillKind::Item:
            case FillKind::Pozicio:
                lepes([&] { sz.rekord.beallit(m.vezerlo, egesz(v, -1)); });
                break;
            case FillKind::Jelolo:
                lepes([&] {
                    sz.rekord.beallit(m.vezerlo, isNullValue(v) ? 0 : (legacy::toDouble(v) != 0 ? 1 : 0));
                });
                break;
        }
    }
    sz.rekord.beallit(QStringLiteral("Tartam"), egesz(o("TARTAM"), -1));
    // the financier: a null is the entry with item data 0
    if (isNullValue(o("Finanszírozó"))) sz.rekord.beallit(QStringLiteral("Finansz"), 0);
    // the loan amounts take the places of the expiry and settled-until dates
    if (!isNullValue(tipus) && tipus.toInt() == 3) {
        // These overwrite values the loop above may have written to the same controls, so they
        // must come after it.
        sz.rekord.beallit(QStringLiteral("Lejár"), formattedText(o("HITEL_LTP_OSSZEG")));
        sz.rekord.beallit(QStringLiteral("DijRendezveIg"), formattedText(o("HITEL_ELET_OSSZEG")));
    }
    const QString tarifa = formattedText(o("Tarifaazonosito"));
    sz.lathato[QStringLiteral("Label46")] = !tarifa.isEmpty();
    if (!tarifa.isEmpty())
        sz.feliratok[QStringLiteral("Label46")] = QStringLiteral("Tarifa sorszám: ") + tarifa;
    double flottaDij = 0;
    // Vehicle premiums of 30000 and 45000 give 75000 under "Flottadíj:". A null or zero sum, or a
    // failed conversion, leaves 0 here, and the contract's own EDIJ is shown instead.
    lepes([&] { flottaDij = isNullValue(o("FlottaDij")) ? 0 : legacy::toDouble(o("FlottaDij")); });
    sz.rekord.beallit(QStringLiteral("ÉvesDíj"), formattedText(flottaDij != 0 ? o("FlottaDij") : o("EDIJ")));
    sz.feliratok[QStringLiteral("Lbl(12)")] =
        flottaDij != 0 ? QStringLiteral("Flottadíj:") : QStringLiteral("Éves díj:");
    lepes([&] {
        sz.rekord.beallit(QStringLiteral("cmbFizMod"), egesz(o("FIZMOD"), -1));
        // The stored 12, 4, 2 and 1 become list items 0, 1, 2 and 3. Null or another value leaves
        // the control unset.
        switch (egesz(o("FIZUTEM"), -1)) {
            case 1:
                sz.rekord.beallit(QStringLiteral("cmbFizUtem"), 3);
                break;
            case 2:
                sz.rekord.beallit(QStringLiteral("cmbFizUtem"), 2);
                break;
            case 4:
                sz.rekord.beallit(QStringLiteral("cmbFizUtem"), 1);
                break;
            case 12:
                sz.rekord.beallit(QStringLiteral("cmbFizUtem"), 0);
                break;
            default:
                break;
        }
    });
    if (sz.rekord.index(QStringLiteral("SajátDíj")) == 0) sz.lathato[QStringLiteral("DíjszKezd")] = false;

    // Parties.
    sz.szerzodoKod = o("SZERZODO");
    const QVariant biztott = o("BIZTOTT");
    // A BIZTOTT of 0 means no insured party, just like null.
    sz.vanBiztositott = !isNullValue(biztott) && biztott.toDouble() != 0;
    lepes([&] {
        // A missing insured party is passed as null, not left out, so that two lists come back and
        // both indexes exist. If both codes are the same client, each list gets the row.
        const auto sorok = ugyfelValasztoSorok(c, {sz.szerzodoKod, sz.vanBiztositott ? biztott : QVariant()});
        sz.szerzodoSorok = sorok[0];
        sz.biztositottSorok = sorok[1];
    });
    sz.rekord.beallit(QStringLiteral("Text2"),
                      sz.szerzodoSorok.isEmpty() ? QString() : sz.szerzodoSorok[0][0].toString());
    sz.rekord.beallit(QStringLiteral("Text3"),
                      sz.biztositottSorok.isEmpty() ? QString() : sz.biztositottSorok[0][0].toString());

    // Agents: the set not shown stays empty.
    sz.uzletkotoRacs = uzletkotokRacsban(sz.modTipus);
    if (sz.uzletkotoRacs) {
        lepes([&] {
            // The INNER JOIN drops shares whose agent no longer exists, and only rows with a
            // positive Allapot are listed.
            const db::ResultSet rs =
                c.query(QStringLiteral(
                            "SELECT u.UkNev, d.UkResz, d.UkKod FROM d_szerzuzkot d INNER JOIN uzkot u "
                            "ON u.UkKod = d.UkKod WHERE d.SzerzID = ? AND d.Allapot > 0 ORDER BY d.Sorszam"),
                        {kulcs});
            for (const auto& r : rs.rows()) {
                AgentRow u;
                u.nev = formattedText(r.value(0));
                u.resz = formattedText(r.value(1));
                u.allapot = QString::fromUtf8(kAllapotElo);
                u.ukKod = r.value(2);
                sz.uzletkotoLista.sorok.append(u);
            }
        });
    } else {
        lepes([&] { sz.uzletkotoHelyek = uzletkotoHelyek(c, s, k.beallitas1); });
    }

    // Recorder and last modifier, both users read at once.
    sz.feliratok[QStringLiteral("Módosító")] = QString();
    sz.feliratok[QStringLiteral("Rögzítő")] = QString();
    lepes([&] {
        QVariantList kodok;
        for (const char* ui : {"UTMODUI", "ROGZUI"})
            if (!isNullValue(o(ui)) && !kodok.contains(o(ui))) kodok << o(ui);
        if (kodok.isEmpty()) return;
        QStringList jelek(kodok.size(), QStringLiteral("?"));
        const db::ResultSet f =
            c.query(QStringLiteral("SELECT FKODJA, FNEVE FROM felhaszn WHERE FKODJA IN (%1)")
                        .arg(jelek.join(QStringLiteral(", "))),
                    kodok);
        // Writes "name - date" under the given caption, and leaves it empty when the column is
        // null or the user has no row.
        auto belyeg = [&](const char* ui, const char* datum, const char* cimke) {
            if (isNullValue(o(ui))) return;
            for (const auto& r : f.rows())
                if (ugyanazKulcs(r.value(0), o(ui))) {
                    sz.feliratok[QString::fromUtf8(cimke)] =
                        formattedText(r.value(1)) + QStringLiteral(" - ") + formattedText(o(datum));
                    return;
                }
        };
        belyeg("UTMODUI", "UtModDat", "Módosító");
        belyeg("ROGZUI", "ROGZDAT", "Rögzítő");
    });
    sz.feliratok[QStringLiteral("Label39")] = formattedText(o("LeadasDatuma"));

    // The outside-data panel.
    lepes([&] { sz.panel = kulsoAdatPanel(tarifa, k.kulso); });
    // Covers a failed step as well, since the panel then still has no captions.
    if (sz.panel.feliratok.isEmpty()) sz.panel = uresPanel();
    if (sz.panel.megszakit) {
        sz.vege = OpeningEnd::KulsoAdat;
        return sz;
    }

    // Statement.
    lepes([&] {
        const db::ResultSet rs = c.query(
            QStringLiteral("SELECT t.Leiras FROM d_szerznyilatkozat n INNER JOIN D_NyilatkozatTipusok t "
                           "ON n.allapot = t.ID WHERE n.szerzid = ?"),
            {kulcs});
        if (rs.recordCount() > 0) sz.nyilatkozat = formattedText(rs.at(0, 0));
    });
    sz.rekord.beallit(QStringLiteral("cmbNyiltkozat"), sz.nyilatkozat);

    // Payments and transfers of the first-premium cheque.
    if (befizetesekLathatok(k.cegKulcs)) {
        // Runs outside a step: a failure reported in hiba ends the opening here, and the view is
        // kept for the caller.
        sz.befizetesek = befizetesekTolt(c, formattedText(o("EDCsekk")));
        if (sz.befizetesek->hiba) {
            sz.vege = OpeningEnd::Befizetesek;
            return sz;
        }
    }

    // Closing steps.
    const int t = sz.modTipus;
    sz.jarmuFulek = t == 21 || t == 22 || t == 55 || t == 56;
    // Pads with zeros but never cuts: 1234 gives "0001234", while an eight-digit key keeps its
    // eight digits.
    sz.dokumentumNev = QStringLiteral("%1").arg(kulcs.toLongLong(), 7, 10, QLatin1Char('0'));
    // From 1000 up these labels get no entry at all, whereas lower types without vehicle tabs get
    // two explicitly empty captions.
    if (t < 1000) {
        sz.feliratok[QStringLiteral("Lbl(9)")] =
            sz.jarmuFulek ? QStringLiteral("Rendszám:") : QStringLiteral("Kockázatviselés helye:");
        sz.feliratok[QStringLiteral("Lbl(24)")] = sz.jarmuFulek ? QStringLiteral("BM besorolás:") : QString();
        sz.feliratok[QStringLiteral("Lbl(30)")] = sz.jarmuFulek ? QStringLiteral("Alvázszám:") : QString();
    }
    return sz;
}

MarkedValues jeloltErtekek(const OpenedContract& sz) {
    MarkedValues e;
    for (const MarkedField& m : jeloltMezok()) {
        // The order of the tests matters. The insurer and the mode are never written to rekord, so
        // they must be caught by name before the general branches read from it.
        if (m.mod == MarkComparison::KiseroSzoveg) {
            e[m.vezerlo] = sz.rekord.szoveg(m.kisero);
        } else if (m.vezerlo == QLatin1String("BiztositoCB")) {
            e[m.vezerlo] = egesz(sz.biztosito, -1);
        } else if (m.vezerlo == QLatin1String("ModozatC")) {
            e[m.vezerlo] = egesz(sz.modozat, -1);
        } else if (m.vezerlo == QLatin1String("Tartam")) {
            // The term is compared by its shown text, taken from the first entry with the stored
            // item: item 5 in the forty-year list gives "5". An item not in the list gives an
            // empty text.
            QString t;
            for (const auto& [szov, item] : sz.tartamLista)
                if (item == sz.rekord.index(m.vezerlo)) {
                    t = szov;
                    break;
                }
            e[m.vezerlo] = t;
        } else if (m.vezerlo.startsWith(QStringLiteral("ÜK"))) {
            // The digits after the two-letter prefix count from 1, so "ÜK1" reads slot 0; only 1
            // to 3 fit the array.
            e[m.vezerlo] = sz.uzletkotoHelyek[m.vezerlo.mid(2).toInt() - 1].oszlop0;
        } else if (m.mod == MarkComparison::ItemData) {
            e[m.vezerlo] = sz.rekord.index(m.vezerlo);
        } else {
            e[m.vezerlo] = sz.rekord.szoveg(m.vezerlo);
        }
    }
    return e;
}

}  // namespace kelvora::contracts
