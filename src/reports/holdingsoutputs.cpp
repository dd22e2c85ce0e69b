/*
 * Produces the files of the holdings list window from a ReportRequest: one list for the chosen
 * filters, one file per agent, or the Daroder export. The holdings outputs share the argument list
 * of holdingsArguments and the procedure call in runHoldings, while the PDF branch goes through
 * produceReport. The session supplies the user's agent limits and holds the current export file
 * name, which each output sets before it writes. Dates are checked before the first query of a
 * list-file run, so a bad text stops it before a file is made.
 */
#include "reports/holdingsoutputs.h"

#include "common/procedures/searchrestriction.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "db/procedures.h"
#include "reports/holdingsfilter.h"
#include "reports/reportdata.h"
#include "reports/reportrunner.h"
#include "reports/sqlfilter.h"

#include <QDir>

namespace kelvora::reports {

namespace {

// A ticked range whose date text is not a date stops the output.
void checkRanges(const ReportRequest& w) {
    // Stops at the first bad text, from before to, in the order of holdingsRanges(). The message
    // quotes the text as typed.
    for (const HoldingsRange& r : holdingsRanges()) {
        if (w.check(QString::fromUtf8(r.check)) != 1) continue;
        for (const char* f : {r.from, r.to})
            if (!dateArg(w.value(QString::fromUtf8(f))).isValid())
                throw legacy::RuntimeError(
                    legacy::RuntimeError::TypeMismatch,
                    QStringLiteral("Nem jó dátumot adott meg: %1").arg(w.text(QString::fromUtf8(f))));
    }
}

// The call works on its own copy of the arguments, so the caller's list is unchanged afterwards;
// holdingsListFile writes that list into the audit line.
db::ResultSet runHoldings(db::Connection& conn, const QString& procedure, const QVariantList& args) {
    conn.setCommandTimeout(0);
    QVariantList a = args;
    return db::Procedures::call(conn, procedure, a);
}

// True when the session holds at least one of the two agent keys: 0 and 12 add up to 12, 0 and 0
// to 0.
bool boundToOwnAgent() {
    const Munkamenet& s = munkamenet();
    return ugynokKulcs(s.CsakSajatAdat) + ugynokKulcs(s.SajatUkKod) != 0;
}

}  // namespace

QString holdingsDayFolder(const QDate& day) {
    return dataPath(QStringLiteral("AllomanyListak") + day.toString(QStringLiteral("yyyyMMdd")));
}

// The slash is replaced before safeBaseName sees the text, so it becomes a dash: "Dr. Kiss/A" is
// handed on as "Dr Kiss-A".
QString holdingsAgentBaseName(const QString& displayText) {
    QString t = displayText;
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char('"'));
    t.replace(QLatin1Char('/'), QLatin1Char('-'));
    return safeBaseName(t);
}

// The names lead: a name without a value at its index is still listed, with the text of an unset
// value. Two parameters give "a=>1;b=>2;" after the opening sentence.
QString holdingsAuditText(const QStringList& names, const QVariantList& values) {
    QString t = QStringLiteral("Sikeres állománylekérdezés.");
    for (int i = 0; i < names.size(); ++i)
        t += names[i] + QStringLiteral("=>") + reportValueText(values.value(i)) + QLatin1Char(';');
    return t;
}

// A user bound to an agent must choose one before anything is queried; without a choice the list
// would not be limited to that agent. Then come the date check, the query, the audit line and the
// file, in that order.
QString holdingsListFile(db::Connection& conn, const ReportRequest& w) {
    Munkamenet& s = munkamenet();
    if (w.choice(QStringLiteral("ÜK1")) < 0 && boundToOwnAgent()) {
        showMessage(QStringLiteral("Egy üzletkötőt ki kell választani!"));
        return QString();
    }
    checkRanges(w);
    // Ticking the box that ignores the year of the anniversary switches to the other procedure.
    // The box is not among the arguments, which are the same for both.
    const QString procedure = w.check(QStringLiteral("chkEvfordEvvel")) != 0
                                  ? QStringLiteral("D_Allomanylista_komplex_Evnelkul")
                                  : QStringLiteral("D_Allomanylista_komplex");
    const QVariantList args = holdingsArguments(w, false, true);
    const db::ResultSet sorok = runHoldings(conn, procedure, args);
    s.ExportFajlNev = QStringLiteral("KelvoraAdatok");
    // Logged after the query has returned and before the file is written, so a result without rows
    // is logged too. The time comes from the database's own expression, the other values are
    // bound.
    conn.execute(
        QStringLiteral("INSERT INTO D_log (Idopont, Felhasznalo, FelhID, Esemeny) VALUES (%1, ?, ?, ?)")
            .arg(conn.dialect().now()),
        {s.FelhasznaloNev, s.FelhasznaloKod, holdingsAuditText(db::Procedures::parameters(procedure), args)});
    ListaExcelbeMent(sorok, s.ExportFajlNev);
    // The name is tested again after the write, and an empty one means that there is no file to
    // open.
    if (!s.ExportFajlNev.isEmpty()) ListaFajlMegnyit(s.ExportFajlNev);
    return s.ExportFajlNev;
}

// Both agent limits can apply at once. The column order is fixed, because holdingsPerAgent reads
// key, name, old code and title by the indexes 0 to 3.
db::ResultSet holdingsAgents(db::Connection& conn) {
    const Munkamenet& s = munkamenet();
    SqlFilter f;
    f.add(QStringLiteral("UKNEV <> ''"));
    if (untypedEquals(s.Beallitas4, 1)) f.add(QStringLiteral("UKKILEP IS NULL"));
    const int own = ugynokKulcs(s.CsakSajatAdat);
    const int above = ugynokKulcs(s.SajatUkKod);
    if (own != 0) f.add(QStringLiteral("UKKOD = ?"), {own});
    // The key is bound twice: once for the agent himself, once for the agents directly linked to
    // him. The subquery goes one step down, not through the whole chain.
    if (above != 0)
        f.add(QStringLiteral(
                  "(UKKOD = ? OR UKKOD IN (SELECT UkKodAd FROM D_FelulJutSzazalekok WHERE UkKodKap = ?))"),
              {above, above});
    return conn.query(
        QStringLiteral("SELECT UKKOD, UKNEV, \"ÜkKódRégi\" AS ukkodregi, UKTITULUS FROM Uzkot") + f.where() +
            QStringLiteral(" ORDER BY ") + conn.dialect().orderByText(QStringLiteral("UKNEV")),
        f.values());
}

QStringList holdingsPerAgent(db::Connection& conn, const ReportRequest& window, bool pdf,
                             const std::function<void(const QVariantList&)>& selected) {
    Munkamenet& s = munkamenet();
    QStringList written;
    if (!pdf) checkRanges(window);
    // The loop reads the agents through a reference into the session, so MunkaRekordhalmaz2 must
    // not be assigned again until the loop has ended.
    s.MunkaRekordhalmaz2 = holdingsAgents(conn);
    const db::ResultSet& agents = s.MunkaRekordhalmaz2;
    // Without agents the function returns before the day folder is created.
    if (agents.recordCount() == 0) return written;
    const QString folder = holdingsDayFolder();
    makePrivateFolder(folder);
    for (int i = 0; i < agents.recordCount(); ++i) {
        const QVariant code = agents.at(i, 0);
        const QString display = agents.at(i, 1).toString() + QLatin1Char(' ') + agents.at(i, 3).toString();
        // The row follows the columns of the window's agent picker: the key is at index 2 and the
        // displayed text at index 3.
        if (selected) selected({agents.at(i, 1), agents.at(i, 2), code, display, i});
        // Each agent gets a fresh copy of the request in which just the agent's key and text are
        // replaced, so the other filters are the same for all files.
        ReportRequest w = window;
        w.fields.insert(QStringLiteral("ÜK1"), code);
        w.fields.insert(QStringLiteral("ÜK1.text"), display);
        const QString base = QDir(folder).absoluteFilePath(holdingsAgentBaseName(display));
        s.ExportFajlNev = base;
        if (pdf) {
            w.code = 24;
            w.printNow = false;
            w.exportPath = base;
            const ProducedReport p = produceReport(conn, w);
            if (p.written) written << p.report.pdfPath;
        } else {
            const db::ResultSet sorok = runHoldings(conn, QStringLiteral("D_Allomanylista_komplex"),
                                                    holdingsArguments(w, false, true));
            // An agent without rows gets no file and is missing from the returned list.
            if (sorok.recordCount() > 0) written << ListaExportIr(sorok, base);
        }
    }
    return written;
}

QString daroderExport(db::Connection& conn, const ReportRequest& w) {
    Munkamenet& s = munkamenet();
    if (w.choice(QStringLiteral("ÜK1")) < 0) {
        showMessage(QStringLiteral("Először válassz ki egy üzletkötőt!!!"));
        return QString();
    }
    // The agent's key is compared with three columns at once, so a row counts whichever of the
    // three places he holds.
    const db::ResultSet sorok =
        conn.query(QStringLiteral("SELECT * FROM d_daroder_v WHERE ? IN (uzkoto1, uzkoto2, uzkoto3)"),
                   {w.value(QStringLiteral("ÜK1")).toInt()});
    s.ExportFajlNev = QStringLiteral("DaroderExport");
    ListaExcelbeMent(sorok, s.ExportFajlNev);
    if (!s.ExportFajlNev.isEmpty()) ListaFajlMegnyit(s.ExportFajlNev);
    return s.ExportFajlNev;
}

}  // namespace kelvora::reports
