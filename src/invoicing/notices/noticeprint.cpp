#include "invoicing/notices/noticeprint.h"

#include "common/rules/session.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QStringList>

namespace kelvora::invoicing::notices {

namespace {
void open(int code, QWidget* caller) {
    reports::ReportRequest r;
    r.code = code;
    r.caller = caller;
    reports::openReport(r);
}
}  // namespace

void printChequeOfLine(int chequeLine, QWidget* caller) {
    munkamenet().SzamlaErtek4 = chequeLine;
    open(505, caller);
}

void printInvoice(int invoice, const QString& year, QWidget* caller) {
    Munkamenet& m = munkamenet();
    m.SzamlaErtek4 = invoice;
    // an invoice of notices credits nothing (a credit note's print may have left its invoice here)
    m.SzamlaErtek2 = 0;
    m.SzamlaSzoveg2.clear();
    if (!year.isEmpty()) m.SzamlaSzuroSzoveg = year;
    open(10000, caller);
}

void printDocuments(const QList<int>& documents, bool cheques, QWidget* caller) {
    QStringList ids;
    for (int d : documents) ids << QString::number(d);
    Munkamenet& m = munkamenet();
    m.SzamlaErtek4 = -1;
    m.SzamlaErtek2 = 0;
    m.SzamlaSzoveg2.clear();
    m.SzamlaSzuroSzoveg = ids.join(QLatin1Char(','));
    open(cheques ? 505 : 10000, caller);
}

}  // namespace kelvora::invoicing::notices
