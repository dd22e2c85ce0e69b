/*
 * Turns the entries of the two small list windows into procedure arguments and writes the rows
 * that come back to a list file. Both spreadsheet functions read their fields from the request by
 * control name, call one procedure and pass its rows to writeAndOpen. The file name travels
 * through the session's ExportFajlNev, which is also what they return.
 */
#include "reports/smalllists.h"

#include "common/procedures/searchrestriction.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "reports/reportfilling.h"
#include "reports/sqlfilter.h"

namespace kelvora::reports {

// Equal limits fail too: 60 and 400 pass, 60 and 60 do not.
bool noCommissionLimitsValid(const QString& days1, const QString& days2) {
    return legacy::val(days2) > legacy::val(days1);
}

// The larger age gives the earlier date, so days2 comes first: 60 and 400 read as 400 days ago to
// 60 days ago. Fractions of a day are cut off.
QString noCommissionRangeText(const QString& days1, const QString& days2, const QDate& today) {
    return QStringLiteral("Időszak: ") + legacy::shortDateText(today.addDays(-qint64(legacy::val(days2)))) +
           QStringLiteral(" - ") + legacy::shortDateText(today.addDays(-qint64(legacy::val(days1))));
}

int noCommissionGroupingValue(int index) {
    return index == 2 ? 2 : index == 3 ? 1 : 0;
}

namespace {
void writeAndOpen(const ListRows& rows, const QString& name) {
    Munkamenet& s = munkamenet();
    s.ExportFajlNev = name;
    ListaExcelbeMent(rows, s.ExportFajlNev);
    // Tested after the export, since an empty name at this point means there is no file to open.
    if (!s.ExportFajlNev.isEmpty()) ListaFajlMegnyit(s.ExportFajlNev);
}
}  // namespace

QString noCommissionSpreadsheet(db::Connection& conn, const ReportRequest& w) {
    Munkamenet& s = munkamenet();
    const double d1 = legacy::val(w.text(QStringLiteral("txtNapok1")));
    const double d2 = legacy::val(w.text(QStringLiteral("txtNapok2")));
    conn.setCommandTimeout(0);
    QVariantList args;
    QString procedure = QStringLiteral("d_JutNelkuliSzerzek");
    const int sajat = ugynokKulcs(s.SajatUkKod), csak = ugynokKulcs(s.CsakSajatAdat);
    if (sajat != 0 || csak != 0) {
        // The own-data restriction takes the place of the grouping. SajatUkKod wins when both keys
        // are set: with keys 12 and 5 the last two arguments are 4 and 12; with just the second
        // they are 3 and 5.
        procedure = QStringLiteral("d_JutNelkuliSzerzekUj");
        args = {d1, d2, sajat != 0 ? 4 : 3, sajat != 0 ? sajat : csak};
    } else {
        args = {d1, d2, noCommissionGroupingValue(w.choice(QStringLiteral("cmbCsoportositas")))};
    }
    writeAndOpen(db::Procedures::call(conn, procedure, args), QStringLiteral("Jutalék nélküli szerződések"));
    return s.ExportFajlNev;
}

QString clientContractsSpreadsheet(db::Connection& conn, const ReportRequest& w) {
    Munkamenet& s = munkamenet();
    const QDate from = dateArg(w.value(QStringLiteral("Text1"))),
                to = dateArg(w.value(QStringLiteral("Text2")));
    // Both dates are checked before the database is asked, so a bad one leaves ExportFajlNev as it
    // was.
    if (!from.isValid() || !to.isValid()) {
        showMessage(QStringLiteral("Nem jó dátumot adott meg"), QStringLiteral("Hibás adatbevitel"));
        return QString();
    }
    const int b = w.choice(QStringLiteral("BiztositoCB")), m = w.choice(QStringLiteral("ModozatCB"));
    // The order is the procedure's parameter order. The date kind and the deleted mark share one
    // argument, and a negative insurer or mode is sent as 0.
    QVariantList args = {
        w.value(QStringLiteral("Szerződő")),
        from,
        to,
        dateKindValue(w.choice(QStringLiteral("RDatra")), w.check(QStringLiteral("Törölt")) == 1),
        b < 0 ? 0 : b,
        m < 0 ? 0 : m};
    conn.setCommandTimeout(0);
    writeAndOpen(db::Procedures::call(conn, QStringLiteral("D_UgyfelAllomany"), args),
                 QStringLiteral("KelvoraAdatok"));
    return s.ExportFajlNev;
}

}  // namespace kelvora::reports
