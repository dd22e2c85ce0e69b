/*
 * Reads, shows and records the commission percentage that one agent receives after another, and
 * produces the list of settings. For a save, feluljutalekRogzites checks the raw box texts,
 * converts them and runs two stored procedures; the window then reads the agent's rows with
 * feluljutalekLekerdez and hands them to feluljutalekRacsTolt. The functions keep no state between
 * calls: connection, grid and values arrive as arguments, and the outcome of a save returns as a
 * FeluljutalekMentes.
 */
#include "masterdata/override.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/drivererror.h"
#include "db/procedures.h"
#include "db/repeatable.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentvalidity.h"

namespace kelvora::masterdata {

db::ResultSet feluljutalekLekerdez(db::Connection& conn, int ukKodKap) {
    // The NULL test keeps open-ended settings, since comparing ErvTol with a NULL end is not true
    // and would drop them. The CASE gives 0 to a setting that covers today and 1 to the rest, so
    // past and future ones sort below. The two-argument arg() fills %1 and %2 in one pass, without
    // rescanning the inserted SQL.
    const QString sql =
        QStringLiteral(
            "SELECT D_FelulJutSzazalekok.*, uzkot.UKNEV FROM D_FelulJutSzazalekok "
            "INNER JOIN Uzkot uzkot ON uzkot.UKKOD = D_FelulJutSzazalekok.UkKodAd "
            "WHERE D_FelulJutSzazalekok.UkKodKap = ? AND (D_FelulJutSzazalekok.ErvIg IS NULL OR "
            "D_FelulJutSzazalekok.ErvTol <> D_FelulJutSzazalekok.ErvIg) "
            "ORDER BY CASE WHEN D_FelulJutSzazalekok.ErvTol <= %1 AND (D_FelulJutSzazalekok.ErvIg IS NULL OR "
            "D_FelulJutSzazalekok.ErvIg >= %1) THEN 0 ELSE 1 END, %2, D_FelulJutSzazalekok.ErvTol")
            .arg(conn.dialect().today(), conn.dialect().orderByText(QStringLiteral("uzkot.UKNEV")));
    return conn.query(sql, {ukKodKap});
}

void feluljutalekRacsBeallit(Racs& racs) {
    Racs::BulkUpdate bulk(racs);
    racs.setRows(1);
    racs.setCols(4);
    racs.setHeadings({QStringLiteral("Márkakereskedés"), QStringLiteral("Jutalék mértéke %"),
                      QStringLiteral("Érvényes (-tól)"), QStringLiteral("Érvényes (-ig)")});
    const int szelesseg[] = {2700, 1500, 1200, 1200};
    for (int i = 0; i < 4; ++i) racs.setColWidthTwips(i, szelesseg[i]);
}

void feluljutalekRacsTolt(Racs& racs, const db::ResultSet& rs, const QDate& ma) {
    // Runs before the empty check, so an agent without settings leaves just the heading row, not
    // the rows of the agent shown before.
    feluljutalekRacsBeallit(racs);
    if (rs.recordCount() == 0) return;
    Racs::BulkUpdate bulk(racs);
    // Row 0 holds the headings, so record r goes to row r + 1: three records need four rows.
    racs.setRows(1 + rs.recordCount());
    const char* mezok[] = {"UKNEV", "Szazalek", "ErvTol", "ErvIg"};
    for (int r = 0; r < rs.recordCount(); ++r) {
        const SorSzinek sz = feluljutalekSorSzinek(
            ervenyesseg(rs.at(r, QStringLiteral("ErvTol")), rs.at(r, QStringLiteral("ErvIg")), ma));
        for (int c = 0; c < 4; ++c) {
            racs.setTextMatrix(r + 1, c, RacsCellaFormaz(rs.at(r, QString::fromUtf8(mezok[c]))).szoveg);
            racs.setCellBackColor(r + 1, c, sz.hatter);
            racs.setCellForeColor(r + 1, c, sz.betu);
        }
    }
}

// The brackets come off before the number is read and the sign is applied at the end: "(2,5)"
// becomes "2,5", then "2.5", and returns -2.5.
double feluljutalekSzazalek(const QString& szoveg) {
    QString t = szoveg.trimmed();
    bool negativ = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negativ = true;
        t = t.mid(1, t.size() - 2);
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double d = legacy::val(t);
    return negativ ? -d : d;
}

QString jogosultKotelezoUzenet() {
    return QStringLiteral("A felüljutalékra jogosult üzletkötőt kötelező kiválasztani!");
}

QString markakereskedesKotelezoUzenet() {
    return QStringLiteral("Az alkuszt/márkakereskedést kötelező kiválasztani!");
}

QString egyidejuFeluljutalekUzenet() {
    return QStringLiteral(
        "Ugyanennek a párnak ugyanettől a naptól közben egy másik munkaállomás is rögzített "
        "felüljutalékot, ezért a rögzítés nem történt meg. Nézze meg a beállításokat, és ha kell, "
        "rögzítse újra.");
}

// The checks run in the order agent, dealer, date, and the first failure returns at once, so at
// most one of their messages appears and neither procedure has run.
FeluljutalekMentes feluljutalekRogzites(db::Connection& conn, const FeluljutalekUj& uj) {
    FeluljutalekMentes e;
    auto elutasit = [&e](FeluljutalekMentes::Mezo mezo, const QString& uzenet) {
        showMessage(uzenet);
        e.allapot = FeluljutalekMentes::Elutasitva;
        e.mezo = mezo;
        return e;
    };
    if (isBlankValue(uj.ukKodKap)) return elutasit(FeluljutalekMentes::Jogosult, jogosultKotelezoUzenet());
    if (isBlankValue(uj.ukKodAd))
        return elutasit(FeluljutalekMentes::Markakereskedes, markakereskedesKotelezoUzenet());
    const auto tol = legacy::parseDate(uj.ervTol, legacy::DateForms::AllowCompact);
    if (!tol) return elutasit(FeluljutalekMentes::ErvTol, ervTolKotelezoUzenet());
    try {
        // Conversion stays inside the try so that a legacy::RuntimeError from it returns as Hiba.
        // The values are built once, before the repeatable block, so a second run passes the same
        // four.
        const double szazalek = feluljutalekSzazalek(uj.szazalek);
        const QVariantList ertekek{legacy::toInt32(uj.ukKodKap), legacy::toInt32(uj.ukKodAd), szazalek, *tol};
        // the earlier rates are read and ended in the transaction that stores the new one, run
        // again when another workstation stored a rate of the pair meanwhile
        db::repeatable(conn, [&] {
            db::Procedures::call(conn, QStringLiteral("D_FeluljutRogzit1"), ertekek);
            db::Procedures::call(conn, QStringLiteral("D_FeluljutRogzit"), ertekek);
        });
    } catch (const db::DbError& ex) {
        e.allapot = FeluljutalekMentes::Hiba;
        // A unique-key refusal gets the fixed text that asks the user to look again; other
        // database errors keep their own description.
        e.hiba = db::isUniqueRefusal(ex) ? egyidejuFeluljutalekUzenet() : ex.description();
    } catch (const legacy::RuntimeError& ex) {
        e.allapot = FeluljutalekMentes::Hiba;
        e.hiba = ex.description();
    }
    return e;
}

// Uzkot is joined twice, as K for the receiving agent and A for the one after whom. Unlike
// feluljutalekLekerdez there is no date filter, so settings whose start equals their end are
// listed too.
db::ResultSet feluljutalekListaLekerdez(db::Connection& conn) {
    return conn.query(QStringLiteral(
        "SELECT K.UKNEV AS \"AkiKapja\", A.UKNEV AS \"AkiUtán\", F.Szazalek AS \"Jutalékkulcs\", "
        "F.ErvTol AS \"Érvényes_tól\", F.ErvIg AS \"Érvényes_ig\" FROM D_FelulJutSzazalekok F "
        "INNER JOIN Uzkot K ON K.UKKOD = F.UkKodKap INNER JOIN Uzkot A ON A.UKKOD = F.UkKodAd"));
}

void feluljutalekListaKeszit(db::Connection& conn, const ListFileContext& list) {
    const db::ResultSet sorok = feluljutalekListaLekerdez(conn);
    list.fileName = QStringLiteral("FeluljutalekBeallitasok");
    ListaExcelbeMent(sorok, list.fileName);
    if (!list.fileName.isEmpty()) ListaFajlMegnyit(list.fileName);
}

}  // namespace kelvora::masterdata
