/*
 * Gathers what the contract window needs when it opens and holds small rules the window applies
 * later. szerkesztoBetoltes fills a plain EditorLoadData from the settings, the session values
 * passed in and a few list queries, and runs the client preload only when the per-user flag asks
 * for it. The checklist works in two stages: mellekletLista resolves insurer and mode to a main
 * insurer and a mode type, then hands over to mellekletListaFobiztositora, which runs the list
 * query. The scroll bar and print functions use no connection, and a refused print carries its
 * message in hiba with the report number left at 0.
 */
#include "contracts/core/editorload.h"

#include "common/procedures/attachmentrule.h"
#include "common/procedures/searchrestriction.h"
#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/samekey.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::contracts {

namespace {

// Dates and date-times both go through the legacy date text, so a date-time loses its time of day.
// Other types pass as their plain text, and null gives an empty text.
QString datumSzoveg(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QString();
    if (v.typeId() == QMetaType::QDate) return legacy::dateText(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return legacy::dateText(v.toDateTime().date());
    return v.toString();
}

}  // namespace

QVector<QVariant> ugyfelValasztoSorbol(const QVector<QVariant>& r) {
    // Starting from empty texts rather than null variants means a column skipped below still reads
    // as text. Column 4 is left for the preload, because its number depends on a sort this
    // function knows nothing about.
    QVector<QVariant> s(7, QString());
    s[0] = plainText(r.value(1));
    if (!plainText(r.value(3)).isEmpty())
        s[1] = plainText(r.value(2)) + QLatin1Char(' ') + plainText(r.value(3)) + QStringLiteral(", ") +
               plainText(r.value(4));
    if (!plainText(r.value(4)).isEmpty())
        s[2] = plainText(r.value(5)) + QLatin1Char(' ') + plainText(r.value(6)) + QStringLiteral(", ") +
               plainText(r.value(7));
    // The two dates are filled only together with the client code, so a row without a code carries
    // none of the three.
    if (!plainText(r.value(0)).isEmpty()) {
        s[3] = plainText(r.value(0));
        s[5] = datumSzoveg(r.value(8));
        s[6] = datumSzoveg(r.value(9));
    }
    return s;
}

QVector<QVector<QVariant>> ugyfelElotoltesSorok(db::Connection& conn, const QVariant& csakSajatAdat) {
    const SajatAdatSzures szures = SajatAdatSzures::olvas(conn, csakSajatAdat, QVariant());
    // p starts empty and receives the values for the condition's placeholders while feltetel
    // builds it, so this has to happen before the query runs.
    QVariantList p;
    const QString feltetel =
        szures.feltetel(QStringLiteral("Ugyfel.UGKOD"), QStringLiteral("Ugyfel"), QStringLiteral("UGKOD"),
                        {QStringLiteral("UGUZKOT"), QStringLiteral("UGUZKOT2"), QStringLiteral("UGUZKOT3")},
                        QStringLiteral("D_UgyfelUzkot"), QStringLiteral("UgyfelID"), p);
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT Ugyfel.UGKOD, Ugyfel.UGNEV, Ugyfel.UGISZAM, Ugyfel.UGVAROS, Ugyfel.UGUTCA, LevcIrsz, "
            "LevcVaros, LevcUtca, UgSzDat, \"MegbízásiMegszűnt\" FROM Ugyfel "
            "WHERE (torolt IS NULL OR torolt = 0)%1")
            .arg(feltetel),
        p);
    QVector<QVector<QVariant>> sorok;
    sorok.reserve(rs.recordCount());
    int i = 0;
    for (const auto& r : rs.rows()) {
        if (plainText(r.value(1)).isEmpty()) continue;
        sorok.append(ugyfelValasztoSorbol(r));
    }
    // Hungarian alphabetical order, then the running numbers
    magyarSorrend(sorok, 0, int(sorok.size()), 0);
    // Numbering after the sort makes the numbers run 0, 1, 2 in display order, without gaps for
    // the nameless clients skipped above.
    for (auto& s : sorok) s[4] = QString::number(i++);
    return sorok;
}

EditorLoadData szerkesztoBetoltes(db::Connection& conn, const QString& cegKulcs, int beallitas2,
                                  int setErtek16, int setErtek25, int setErtek28,
                                  const QVariant& csakSajatAdat) {
    EditorLoadData b;
    // the commission-free days count only when the setting has exactly one row
    const db::ResultSet s36 = conn.query(QStringLiteral("SELECT Ertek FROM D_Set WHERE ID = 36"));
    if (s36.recordCount() == 1) {
        // A text that can't become a 32-bit integer raises RuntimeError. Catching it here keeps
        // one bad setting from stopping the whole load.
        try {
            b.JutalekmentesNapok = legacy::toInt32(legacy::val(plainText(s36.at(0, 0))));
        } catch (const legacy::RuntimeError&) {
            b.JutalekmentesNapok = 0;
        }
    }
    const InstallationSettings beallitasok(conn);
    auto egy = [&](int id) { return beallitasok.isOn(id); };
    b.dijeloirasFul = egy(29);
    b.lizingEsFizetes = egy(1);
    b.mellekletLista = egy(5);
    b.evforduloModozatbol = egy(24);
    // These three come from the session values in the parameters and not from beallitasok, so they
    // are only as fresh as what the caller passes. Setting 16 is compared with 2, the other two
    // with 1.
    b.fenntartasiReszek = setErtek25 == 1;
    b.csekkNyomtatas = setErtek28 == 1;
    b.uzletkotokFul = setErtek16 == 2;
    b.erkezesiDatumokFul = !cegKulcs.isEmpty();
    b.smsJutalek = sameKey(cegKulcs, QStringLiteral("brisel"));
    b.sajatDijFelirat = sameKey(cegKulcs, QStringLiteral("Sardemiko")) ? QStringLiteral("Saját szerzés")
                                                                       : QStringLiteral("Saját díjszedés");
    b.nyilatkozatok =
        conn.query(QStringLiteral("SELECT ID, Leiras FROM D_NyilatkozatTipusok ORDER BY ID LIMIT 4"));
    b.torlesOkok = conn.query(QStringLiteral("SELECT ID, Megnevezes FROM D_TorlesOkok ORDER BY ID"));
    b.finanszirozok = conn.query(QStringLiteral("SELECT ID, FinNeve FROM Finanszirozok ORDER BY ") +
                                 conn.dialect().orderByText(QStringLiteral("FinNeve")));
    b.ugyfelElotoltes = beallitas2 == 1;
    if (b.ugyfelElotoltes) b.ugyfelSorok = ugyfelElotoltesSorok(conn, csakSajatAdat);
    return b;
}

QVector<AttachmentRow> mellekletLista(db::Connection& conn, int biztKod, int modKod, const QVariant& kulcs,
                                      bool ujSzerzodes) {
    // The mode is looked at only once an insurer is chosen, so biztKod -1 with a valid modKod
    // still leaves both F and P at -1.
    QString F = QStringLiteral("-1");
    int P = -1;
    if (biztKod >= 0) {
        F = plainText(
            conn.scalar(QStringLiteral("SELECT \"Főbiztosító\" FROM Biztosit WHERE BiztKod = ?"), {biztKod}));
        if (modKod >= 0) {
            // The join accepts the mode only if its own insurer has the same main insurer F. A
            // mode that belongs elsewhere finds no row and leaves P at -1.
            const QVariant p = conn.scalar(
                QStringLiteral(
                    "SELECT m.MODTIP FROM Modozat m INNER JOIN Biztosit b ON m.MODBIZT = b.BiztKod "
                    "WHERE m.ModKod = ? AND b.\"Főbiztosító\" = ?"),
                {modKod, F});
            P = p.isNull() || !p.isValid() ? -1 : p.toInt();
        }
    }
    return mellekletListaFobiztositora(conn, F, P, kulcs, ujSzerzodes);
}

QVector<AttachmentRow> mellekletListaFobiztositora(db::Connection& conn, const QString& F, int P,
                                                   const QVariant& kulcs, bool ujSzerzodes) {
    int K = -1;
    // K is the key the stored states are joined on. A key of 123 stays 123, while a new contract,
    // an empty key or a value of 0 becomes -1.
    if (!ujSzerzodes && !kulcs.isNull() && !plainText(kulcs).isEmpty()) {
        const double v = legacy::val(plainText(kulcs));
        K = v == 0 ? -1 : int(legacy::roundHalfEven(v));
    }
    // The placeholders are positional: K belongs to the join, which comes first in the statement,
    // and F, P, P, F to the condition from attachmentApplies, so a change in that condition's
    // placeholders must be matched in the list. The CASE puts types without a main insurer first
    // within each Kotelezo group, since databases differ in where they sort nulls.
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT m.Megnevezes, m.Kotelezo, m.ID, s.Allapot FROM D_Mellekletek m "
                       "LEFT JOIN D_SzerzMellekletek s ON s.MellekletID = m.ID AND s.Azonosito = ? WHERE ") +
            attachmentApplies(QStringLiteral("m"), QStringLiteral("?"), QStringLiteral("?")) +
            QStringLiteral(" ORDER BY m.Kotelezo DESC, CASE WHEN m.FoBiztosito IS NULL THEN 0 ELSE 1 END, "
                           "m.FoBiztosito, ") +
            conn.dialect().orderByText(QStringLiteral("m.Megnevezes")),
        {K, F, P, P, F});
    QVector<AttachmentRow> out;
    for (const auto& r : rs.rows()) {
        AttachmentRow s;
        s.megnevezes = plainText(r.value(0));
        s.kotelezo = r.value(1).toInt();
        s.id = r.value(2).toInt();
        s.allapot = plainText(r.value(3));
        // On loading, only the stored state "1" shows the tick. Another stored state keeps its
        // text but shows none.
        s.igenKep = s.allapot == QLatin1String("1");
        out.append(s);
    }
    return out;
}

void mellekletValt(AttachmentRow& sor) {
    // Any non-empty state counts as set here, so a stored "1" switched twice goes to empty and
    // then to "A", not back to "1".
    if (!sor.allapot.isEmpty()) {
        sor.allapot.clear();
        sor.igenKep = false;
    } else {
        sor.allapot = QStringLiteral("A");
        sor.igenKep = true;
    }
}

ScrollBarState vizszintesGorgeto(int W, int fuggolegesSzelesseg) {
    ScrollBarState g;
    g.lathato = W < 16000;
    g.hossz = std::max(0, W - fuggolegesSzelesseg - 150);
    // One step stands for 100 units of width, with halves rounded to even: W 10000 gives 25, and W
    // 12350 gives 1.5, which becomes 2. Between 12500 and 16000 the bar is visible with a maximum
    // of 0.
    g.maximum = W <= 12500 ? int(legacy::roundHalfEven((12500 - W) / 100.0)) : 0;
    return g;
}

ScrollBarState fuggolegesGorgeto(int H, int vizszintesMagassag) {
    ScrollBarState g;
    g.lathato = H < 11000;
    // The clamp keeps the length from going negative when the window is lower than the other bar
    // plus the margin.
    g.hossz = std::max(0, H - vizszintesMagassag - 500);
    g.maximum = int(legacy::roundHalfEven((10000 - H) / 100.0));
    return g;
}

PrintRequest csekkNyomtatas(const QVariant& keresendoErtek) {
    PrintRequest k;
    if (plainText(keresendoErtek).isEmpty()) {
        k.hiba = QStringLiteral("Szerződés nincs megadva!");
        return k;
    }
    // toInt accepts only a whole number that fits 32 bits, so "12.5" or an overflowing key gets
    // the same refusal as an empty value.
    bool ok = false;
    const qint32 kulcs = plainText(keresendoErtek).toInt(&ok);
    if (!ok) {
        k.hiba = QStringLiteral("Szerződés nincs megadva!");
        return k;
    }
    k.jelentes = 504;
    k.kulcs = kulcs;
    return k;
}

PrintRequest elsoLevelNyomtatas(const QString& keresendoSzoveg, const QVariant& keresendoErtek) {
    PrintRequest k;
    // Text and value are tested separately: a text whose value is 0 is refused, and so is a value
    // whose text has been emptied.
    if (keresendoSzoveg.isEmpty() || legacy::val(plainText(keresendoErtek)) == 0) {
        k.hiba = QStringLiteral("Szerződés nincs kiválasztva!");
        return k;
    }
    k.jelentes = 17;
    k.kulcs = plainText(keresendoErtek).toInt();
    return k;
}

db::ResultSet intervenciok(db::Connection& conn, const QVariant& kulcs) {
    // a program part without the premium arrears follow-up has no arrears items to list
    if (!db::Procedures::exists(QStringLiteral("D_InterLista")))
        return db::ResultSet({QStringLiteral("bktv"), QStringLiteral("betoltve"),
                              QStringLiteral("nemfiznapok"), QStringLiteral("dijhatralek"),
                              QStringLiteral("elintezesstatusz"), QStringLiteral("elintezesdatum")},
                             {});
    return db::Procedures::call(conn, QStringLiteral("D_InterLista"), QVariantList{-1, kulcs});
}

}  // namespace kelvora::contracts
