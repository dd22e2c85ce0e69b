// Catalogue cases of codes 1 to 11, 15, 18, 19, 20 and 22.
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "reports/printconfirmation.h"
#include "reports/reportcases.h"
#include "reports/sqlfilter.h"

namespace kelvora::reports::cases {

namespace {

QString today() {
    return legacy::shortDateText(QDate::currentDate());
}
// A field whose text evaluates to 0 counts as not set, and the callers then fall back to a group
// code or 0.
bool isSet(const ReportRequest& r, const QString& field) {
    return legacy::val(r.text(field)) != 0;
}
// Negative choices are sent as 0, so a choice of -1 becomes 0 while 7 stays 7.
QVariant itemDataOrZero(const ReportRequest& r, const QString& field) {
    const int v = r.choice(field);
    return v < 0 ? 0 : v;
}

// Unlike most cases in the switch below, this one runs its procedure itself, because the empty
// flag needs the row count. It then attaches the subreport rows for the same closing.
void commissionOfClosing(db::Connection& conn, const ReportRequest& r, ReportCase& w) {
    w.formula(QStringLiteral("{@Időszaktól}"),
              r.text(QStringLiteral("Text1")) + QStringLiteral(" - ") + r.text(QStringLiteral("Text2")));
    w.formula(QStringLiteral("{@JelCím}"),
              QStringLiteral("Jutaléklista, ") + r.text(QStringLiteral("Text3")));
    // A set ÜK2 goes through as its own value. Otherwise the group choice decides: JutListaTul 0
    // sends 1, and any other choice sends 0.
    const QVariant agent = isSet(r, QStringLiteral("ÜK2"))
                               ? r.value(QStringLiteral("ÜK2"))
                               : QVariant(r.choice(QStringLiteral("JutListaTul")) == 0 ? 1 : 0);
    // Both procedures take the same two arguments in the same order, so only the name depends on
    // the installation.
    w.call(isInstallation(QStringLiteral("Quenbarr")) ? QStringLiteral("Jutaléklista_IDvel1")
                                                      : QStringLiteral("Jutaléklista_IDvel"),
           {r.choice(QStringLiteral("cmbZarasIdMKER")), agent});
    runOnce(conn, w);
    // This reads w.main, so it has to stay after runOnce.
    w.empty = w.main.recordCount() < 1;
    const int closing = r.choice(QStringLiteral("cmbZarasIdMKER"));
    // The two placeholders are bound in order: the closing itself for rows whose Jogcím is '0' or
    // '1', and the closing before it for the rest, including a null Jogcím. With closing 57, the
    // first kind must have zaras_id 57 and the others 56. Rows with a zero amount are left out.
    w.subreports.insert(
        QStringLiteral("Folyószla részletező"),
        conn.query(
            QStringLiteral(
                "SELECT \"ÜkKódja\" AS ukkod, \"Megjegyzés\" AS megjegyzes, \"Összeg\" AS osszeg "
                "FROM \"ÜKFolyószla\" WHERE zaras_id = CASE WHEN \"Jogcím\" IN ('0', '1') THEN CAST(? AS "
                "INTEGER) "
                "ELSE CAST(? AS INTEGER) END AND tipus = 'Kifizethető jutalék' AND \"Összeg\" <> 0 ORDER BY "
                "\"Sorszám\""),
            {closing, closing - 1}));
}

}  // namespace

// Runs the procedure already prepared in w, so its name and arguments must be set first. The
// result is stored in w.main, flagged as assigned and also shared through the session.
void runOnce(db::Connection& conn, ReportCase& w) {
    conn.setCommandTimeout(0);
    // The call gets a local copy, so w.arguments keeps the prepared values whatever happens to the
    // list.
    QVariantList args = w.arguments;
    w.main = db::Procedures::call(conn, w.procedure, args);
    w.mainAssigned = true;
    munkamenet().MegosztottRekordhalmaz = w.main;
}

// Packs the date option and the cancelled flag into one number from 1 to 6: option 0 gives 1 or 2,
// option 1 gives 3 or 4, option 2 gives 5 or 6. Option 1 with cancelled is 1 + 2 + 1 = 4. An
// option outside 0 to 2 yields an invalid QVariant instead of a number.
QVariant dateKindValue(int option, bool cancelled) {
    if (option < 0 || option > 2) return QVariant();
    return 1 + 2 * option + (cancelled ? 1 : 0);
}

// Fills w according to its code. Codes 1, 7, 15, 19 and 22 also assign w.main here, while the
// other cases stop once the procedure and its arguments are prepared. A code without a case leaves
// w untouched.
void commissionAndLists(db::Connection& conn, const ReportRequest& r, ReportCase& w) {
    const Munkamenet& s = munkamenet();
    switch (w.code) {
        case 1:
        case 15:
        case 19:
            commissionOfClosing(conn, r, w);
            break;
        case 2:
        case 18:
        case 20: {
            // The third argument follows the same rule as in commissionOfClosing, but reads ÜK1
            // instead of ÜK2: its value if set, otherwise 1 for group choice 0 and 0 for the rest.
            w.call(QStringLiteral("Jutaléklista"),
                   {r.text(QStringLiteral("Text1")), r.text(QStringLiteral("Text2")),
                    isSet(r, QStringLiteral("ÜK1"))
                        ? r.value(QStringLiteral("ÜK1"))
                        : QVariant(r.choice(QStringLiteral("JutListaTul")) == 0 ? 1 : 0)});
            w.formula(
                QStringLiteral("{@Időszaktól}"),
                r.text(QStringLiteral("Text1")) + QStringLiteral(" - ") + r.text(QStringLiteral("Text2")));
            w.formula(QStringLiteral("{@JelCím}"),
                      QStringLiteral("Jutaléklista, ") + r.text(QStringLiteral("Text3")));
            break;
        }
        case 3: {
            QVariant p1;
            QString prefix;
            // A set ÜK1 narrows the list to that value; without it, p1 carries a group code, 2 for
            // brokers and 1 for dealers. Only the first prefix ends in a colon, since the shown
            // text of ÜK1 is appended to it in the header.
            if (isSet(r, QStringLiteral("ÜK1"))) {
                p1 = r.value(QStringLiteral("ÜK1"));
                prefix = QStringLiteral("Állománylista: ");
            } else if (r.choice(QStringLiteral("ÁllListTul")) == 0) {
                p1 = 2;
                prefix = QStringLiteral("Alkuszi állománylista");
            } else {
                p1 = 1;
                prefix = QStringLiteral("Dealeri állománylista");
            }
            const int option = r.choice(QStringLiteral("RDatra"));
            static const char* labels[] = {
                "Szerződések kezdete: ", "Rögzítés dátuma: ", "Lízing lejárat dátuma: "};
            // The range check keeps an option outside 0 to 2 from indexing past the labels; the
            // period is then printed without a label.
            const QString label = option >= 0 && option <= 2 ? QString::fromUtf8(labels[option]) : QString();
            w.formula(QStringLiteral("{@Időszaktól}"), label + r.text(QStringLiteral("Text1")) +
                                                           QStringLiteral("-") +
                                                           r.text(QStringLiteral("Text2")));
            // The whole period, both ends included, is already in {@Időszaktól}, so this one stays
            // blank.
            w.formula(QStringLiteral("{@Időszakig}"), QString());
            w.formula(QStringLiteral("{@Fejléc}"), prefix + r.shownText(QStringLiteral("ÜK1")));
            // The date kind is derived from the same option as the printed label, so the two must
            // keep the same order. Option 2 prints the leasing expiry label and sends 5, or 6 when
            // Törölt is checked.
            w.call(QStringLiteral("Állománylista"),
                   {p1, r.text(QStringLiteral("Text1")), r.text(QStringLiteral("Text2")),
                    dateKindValue(option, r.check(QStringLiteral("Törölt")) == 1),
                    itemDataOrZero(r, QStringLiteral("BiztositoCB")),
                    itemDataOrZero(r, QStringLiteral("ModozatCB"))});
            break;
        }
        case 4:
            w.formula(QStringLiteral("{@Kelt}"), QStringLiteral("Kelt: ") + today());
            w.formula(QStringLiteral("{@Felhasználó}"), s.FelhasznaloNev);
            w.formula(
                QStringLiteral("{@Sablon}"),
                QStringLiteral("Tisztelt ") + r.shownText(QStringLiteral("FőBizt")) + QStringLiteral("!"));
            w.call(QStringLiteral("D_ÖrökítésekLista"), {r.value(QStringLiteral("FőBizt"))});
            break;
        case 5:
            w.formula(QStringLiteral("{@Felhaszn}"), QStringLiteral("Nyomtatta:  ") + s.FelhasznaloNev);
            w.call(QStringLiteral("D_JutListaBizt"), {r.value(QStringLiteral("FőBizt"))});
            break;
        case 6:
            // toInt gives 0 when the value cannot be converted, so the procedure receives an
            // integer in every case.
            w.call(QStringLiteral("D_NyomtKiadLista"), {r.value(QStringLiteral("j")).toInt()});
            break;
        case 7:
        case 22: {
            // The company line, from the company row as data.
            const auto c = companyRow(conn);
            auto f = [&](const char* n) { return c.value(QString::fromLatin1(n)).toString(); };
            // Stops both codes before any formula or query is made. Only a wholly empty row is
            // refused; a single null column just leaves a gap in the line, which is built as name
            // (postcode town, street).
            if (c.isEmpty()) throw ReportError(QStringLiteral("Nincsenek megadva a cég adatai."));
            w.formula(QStringLiteral("{@Cegnev}"), f("NEV") + QStringLiteral(" (") + f("IRSZ") +
                                                       QLatin1Char(' ') + f("VAROS") + QStringLiteral(", ") +
                                                       f("CIM") + QLatin1Char(')'));
            if (w.code == 7) {
                const QVariant p1 = waitingProposalState(conn);
                // The chosen BiztositoCB value counts only when the session's forwarding mode
                // equals 1; in other modes -1 is sent in its place.
                const QVariant p2 = untypedEquals(s.AjanlatTovabbitasMod, 1)
                                        ? r.value(QStringLiteral("BiztositoCB"))
                                        : QVariant(-1);
                w.call(QStringLiteral("D_AjTov"), {p1, p2});
                runOnce(conn, w);
            } else {
                SqlFilter filter;
                // The condition text and the bound values must both come from this one filter, so
                // that placeholders and values match in number and order.
                filter.in(QStringLiteral("S.\"Szerződéssorszám\""), numberList(s.JelentesSzuro));
                // Left joins keep a contract in the list even if its client, insurer or product
                // row is absent. The COALESCE calls matter because joining text with a null would
                // make the whole address null.
                w.main = conn.query(
                    QStringLiteral(
                        "SELECT U.UGNEV AS ugnev, TRIM(COALESCE(CAST(U.UGISZAM AS VARCHAR(20)), '') || ' ' "
                        "|| "
                        "COALESCE(U.UGVAROS, '') || ', ' || COALESCE(U.UGUTCA, '')) AS ugcim, B.BiztNeve AS "
                        "biztneve, M.MODNEVE AS modneve, S.RENDSZAM AS rendszam, S.\"Szerződéssorszám\" AS "
                        "szerzid, S.AJSZAM AS ajszam, S.KTVSZAM AS ktvszam, S.KEZDET AS kezdet FROM Szerzek "
                        "S "
                        "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN Biztosit B ON B.BiztKod = "
                        "S.BIZTOSIT LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT") +
                        filter.where() + QStringLiteral(" ORDER BY B.BiztNeve, M.MODNEVE, U.UGNEV"),
                    filter.values());
                // No procedure is prepared in this branch, so it does by hand what runOnce does
                // after its call: set the flag and share the recordset.
                w.mainAssigned = true;
                munkamenet().MegosztottRekordhalmaz = w.main;
            }
            break;
        }
        case 8: {
            QVariant p1;
            const QVariant agent = r.value(QStringLiteral("ÜK1"));
            // This test differs from isSet: a value of 0 is accepted here, and only an invalid,
            // empty or -1 value falls through to the group codes, -1 for brokers and -2 for
            // dealers.
            if (agent.isValid() && agent.toString() != QLatin1String("-1") && !agent.toString().isEmpty()) {
                p1 = agent;
                w.formula(QStringLiteral("{@Fejléc}"),
                          QStringLiteral("Ügyféllista: ") + r.shownText(QStringLiteral("ÜK1")));
            } else if (r.choice(QStringLiteral("ÁllListTul")) == 0) {
                p1 = -1;
                w.formula(QStringLiteral("{@Fejléc}"), QStringLiteral("Ügyféllista: alkuszok"));
            } else {
                p1 = -2;
                w.formula(QStringLiteral("{@Fejléc}"), QStringLiteral("Ügyféllista: dealerek"));
            }
            // Without a recording date filter the range runs from a fixed early date to the
            // current day. Only RDatra 1 replaces both ends with the typed texts.
            QVariant p2 = QStringLiteral("1990.01.01"), p3 = QDate::currentDate();
            if (r.choice(QStringLiteral("RDatra")) == 1) {
                p2 = r.text(QStringLiteral("Text1"));
                p3 = r.text(QStringLiteral("Text2"));
            }
            // p3 is a QDate by default and text when typed in, so the type decides whether it is
            // formatted as a short date or printed as it stands.
            w.formula(QStringLiteral("{@RogzTol}"),
                      QStringLiteral("Rögzítés dátuma: ") + p2.toString() + QStringLiteral("-") +
                          (p3.typeId() == QMetaType::QDate ? today() : p3.toString()));
            w.call(QStringLiteral("d_UgyfelLista"), {p1, p2, p3});
            break;
        }
        case 9: {
            const double d1 = legacy::val(r.text(QStringLiteral("txtNapok1")));
            const double d2 = legacy::val(r.text(QStringLiteral("txtNapok2")));
            const QDate t = QDate::currentDate();
            w.formula(QStringLiteral("{@Fejléc}"), QStringLiteral("Jutalék nélküli szerződések"));
            // The larger day count belongs in txtNapok2, as it gives the start: 30 and 60 print a
            // period from 60 days ago to 30 days ago. Fractions are cut for the header only; the
            // procedure gets the values uncut.
            w.formula(QStringLiteral("{@Időszaktól}"), legacy::shortDateText(t.addDays(-qint64(d2))));
            w.formula(QStringLiteral("{@Időszakig}"), legacy::shortDateText(t.addDays(-qint64(d1))));
            QVariant p3, p4;
            const int sajat = int(legacy::val(s.SajatUkKod.toString()));
            const int csak = int(legacy::val(s.CsakSajatAdat.toString()));
            // Order matters: a non-zero SajatUkKod wins over CsakSajatAdat when both are set. p3
            // tells the procedure how to read p4: 4 goes with the first, 3 with the second. If
            // both are 0, grouping 2 sends 2, grouping 3 sends 1, anything else 0, and p4 is 1.
            if (sajat == 0 && csak == 0) {
                const int g = r.choice(QStringLiteral("cmbCsoportositas"));
                p3 = g == 2 ? 2 : g == 3 ? 1 : 0;
                p4 = 1;
            } else if (sajat != 0) {
                p3 = 4;
                p4 = sajat;
            } else {
                p3 = 3;
                p4 = csak;
            }
            w.call(QStringLiteral("d_JutNelkuliSzerzekUj"), {d1, d2, p3, p4});
            break;
        }
        case 10:
            w.formula(QStringLiteral("{@Időszaktól}"), r.text(QStringLiteral("Text1")));
            w.formula(QStringLiteral("{@Időszakig}"), r.text(QStringLiteral("Text2")));
            // The two period texts appear only in the header; the procedure selects by the closing
            // alone.
            w.call(QStringLiteral("D_KapottEsKifizetettJutalekok_idvel"),
                   {r.choice(QStringLiteral("cmbZarasIdMKER"))});
            break;
        case 11: {
            w.formula(QStringLiteral("{@Időszaktól}"), r.text(QStringLiteral("Text1")));
            w.formula(QStringLiteral("{@Időszakig}"), r.text(QStringLiteral("Text2")));
            static const char* letters[] = {"É", "F", "N", "H"};
            const int o = r.choice(QStringLiteral("optJutOsszesites"));
            // This procedure gets the shown texts of the three selections, not their stored
            // values. The option is sent as a letter, so 2 becomes N, and an option outside 0 to 3
            // sends an empty string.
            w.call(QStringLiteral("D_JutalekBevEsKiad"),
                   {r.text(QStringLiteral("Text1")), r.text(QStringLiteral("Text2")),
                    r.shownText(QStringLiteral("ÜK1")), r.shownText(QStringLiteral("BiztositoCB")),
                    r.shownText(QStringLiteral("ModozatCB")),
                    o >= 0 && o <= 3 ? QString::fromUtf8(letters[o]) : QString()});
            break;
        }
        default:
            break;
    }
}

}  // namespace kelvora::reports::cases
