#include "reports/reportcatalogue.h"

#include "common/rules/amountwords.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/paths.h"
#include "db/procedures.h"
#include "reports/invoiceprinting.h"
#include "reports/reportcases.h"

#include <QDir>

namespace kelvora::reports {

namespace {

QString installationKey() {
    return munkamenet().CegKulcs.trimmed();
}

bool agentChosen(const ReportRequest& r, const QString& field) {
    return legacy::val(r.text(field)) != 0;
}

// The company header formulas: the texts set on the formulas of these names, letter case ignored.
void companyHeaderFormulas(const ReportDefinition& def, ReportData& data) {
    const auto& c = data.company;
    auto s = [&](const char* f) { return reportValueText(c.value(QString::fromLatin1(f))); };
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("SKELT"), QStringLiteral("Kelt:")},
        {QStringLiteral("SUSER"), QStringLiteral("Kiállító: ")},
        {QStringLiteral("SPAGE"), QStringLiteral("Oldal:")},
        {QStringLiteral("SREKLÁM"), QStringLiteral("Kelvora for Windows v%1.%2.%3")
                                        .arg(KELVORA_VERSION_MAJOR)
                                        .arg(KELVORA_VERSION_MINOR)
                                        .arg(KELVORA_VERSION_PATCH)},
        {QStringLiteral("SCÉG"), s("NEV")},
        {QStringLiteral("SCÉGVÁROS"), s("IRSZ") + QStringLiteral(", ") + s("VAROS")},
        {QStringLiteral("SCÉGUTCA"), s("CIM")},
        {QStringLiteral("SADONR"), QStringLiteral("Adószám: ") + s("ADOSZAM")},
    };
    for (const FormulaDef& f : def.formulas)
        for (const auto& v : values)
            if (f.name.toUpper() == v.first) data.setFormula(f.name, v.second);
}

bool appliesFormulas(int code) {
    return code < 500 || (code >= 513 && code <= 515) || code == 517;
}

}  // namespace

bool isInstallation(const QString& key) {
    return installationKey().compare(key, Qt::CaseInsensitive) == 0;
}

QMap<QString, QVariant> companyRow(db::Connection& conn) {
    QMap<QString, QVariant> out;
    const db::ResultSet rs = conn.query(QStringLiteral("SELECT * FROM CEG"));
    if (rs.recordCount() == 0) return out;
    for (int i = 0; i < rs.fieldCount(); ++i) out.insert(rs.fieldName(i).toUpper(), rs.at(0, i));
    return out;
}

QString reportFileName(int code, const ReportRequest& r) {
    auto jutLista = [] {
        QString name = QStringLiteral("CRepJutLista");
        if (isInstallation(QStringLiteral("Quenbarr")))
            name = QStringLiteral("CRepJutListaFeulReszletezovel");
        if (isInstallation(QStringLiteral("HARMULEK"))) name = QStringLiteral("CRepJutListaHARMULEK");
        return name;
    };
    switch (code) {
        case 1:
        case 15:
        case 514:
        case 515:
            return jutLista();
        case 19:
            return QStringLiteral("CRepJutLista");
        case 2:
        case 18:
        case 20:
            return QStringLiteral("CRepJutListaMKer");
        case 3:
        case 12:
            return agentChosen(r, QStringLiteral("ÜK1")) ? QStringLiteral("Állománylista")
                                                         : QStringLiteral("Állománylista2");
        case 4:
            return QStringLiteral("CRepÖrökítések");
        case 5:
            return QStringLiteral("CRepJutListBizt");
        case 6:
            return QStringLiteral("CRepNyomtKiad");
        case 7:
        case 22:
            return QStringLiteral("CRepAjTov");
        case 8:
            return QStringLiteral("UgyfListUzkotBont");
        case 9:
            return r.choice(QStringLiteral("cmbCsoportositas")) != 0
                       ? QStringLiteral("JutalekNelkuliSzerzekUzkot")
                       : QStringLiteral("JutalekNelkuliSzerzekBizt");
        case 10:
            return QStringLiteral("CRepKapottEsKifizJut");
        case 11:
            return QStringLiteral("CRepKapottEsKifizJutIdoszak");
        case 13:
            return QStringLiteral("UgyfelAllomanylista");
        case 14:
            return QStringLiteral("CRepNyomtatvanylista");
        case 16:
            return QStringLiteral("EDCsekk");
        case 17:
            return QStringLiteral("CRepBriselElsoLevel");
        case 21:
            return QStringLiteral("CRepIntervencio");
        case 23:
            return QStringLiteral("CRepDijUtalas");
        case 24:
            return QStringLiteral("CRepRogzitett");
        case 25:
            return QStringLiteral("CRepJutReklamacio");
        case 500:
        case 501:
            return QStringLiteral("CRepSzlak");
        case 502:
            return QStringLiteral("CRepSzlaAFA");
        case 503:
            return QStringLiteral("CRepSzlakAFAR");
        case 504:
            return QStringLiteral("CRepmegbizasi");
        case 505:
            return QStringLiteral("CRepdijelo_csekk");
        case 506:
            return QStringLiteral("CRepbank");
        case 507:
            return QStringLiteral("CRepbizttovabb");
        case 508:
            return QStringLiteral("CRephibalista");
        case 517:
            return QStringLiteral("CRepHianyzoKotvenyek");
        case 509:
            return QStringLiteral("CRepjutlista_mlm_alap");
        case 510:
        case 511:
            return QStringLiteral("CRepJutLista_Bontott");
        case 512:
            return QStringLiteral("CRepJutSzlaElteres");
        case 513:
            return QStringLiteral("CRepKapottEsKifizJutUzkot");
        case 10000:
            return QStringLiteral("CRepinvoice");
        default:
            return QString();
    }
}

void runCase(db::Connection& conn, const ReportRequest& r, ReportCase& w) {
    if (w.code <= 25) {
        if (w.code <= 11 || w.code == 15 || w.code == 18 || w.code == 19 || w.code == 20 || w.code == 22)
            cases::commissionAndLists(conn, r, w);
        else
            cases::listsAndPaperwork(conn, r, w);
    } else if (w.code >= 500 && w.code <= 517) {
        cases::invoicesAndClosing(conn, r, w);
    }
}

QString commissionPdfPath(const ReportRequest& r) {
    QString p = r.text(QStringLiteral("Text3"));
    p.remove(QLatin1Char('.'));
    QString q = p;
    q.remove(QLatin1Char(' '));
    const bool byName = isInstallation(QStringLiteral("Brisel")) || isInstallation(QStringLiteral("DWO")) ||
                        isInstallation(QStringLiteral("Zemplurok")) ||
                        isInstallation(QStringLiteral("Vorkentasil")) ||
                        isInstallation(QStringLiteral("Ozmarelt"));
    QString a = r.text(byName ? QStringLiteral("ÜK2.0") : QStringLiteral("ÜK2.1"));
    a.remove(QLatin1Char('.'));
    a.remove(QLatin1Char('/'));
    const QString folder = QDir(dataPath(QStringLiteral("JutalekListak"))).absoluteFilePath(safeFileName(q));
    return QDir(folder).absoluteFilePath(
        safeFileName(a + QLatin1Char('_') + q + QStringLiteral("_Jutalék.pdf")));
}

LoadedReport loadReport(db::Connection& conn, const ReportRequest& r) {
    if (r.code == 10000) return loadInvoice(conn);  // the invoice has its own preparation
    LoadedReport out;
    ReportCase& w = out.work;
    w.code = r.code;
    w.fileName = reportFileName(r.code, r);
    if ((r.code == 510 || r.code == 511) && munkamenet().SzamlaMegjegyzes.isEmpty()) {
        w.nothing = true;
        out.output = OutputKind::None;
        return out;
    }
    runCase(conn, r, w);
    out.definition = &loadReportDefinition(w.fileName);
    const ReportDefinition& def = *out.definition;
    ReportData& data = out.data;
    data.company = companyRow(conn);
    for (const FormulaDef& f : def.formulas) data.setFormula(f.name, f.defaultText);
    if (appliesFormulas(r.code)) {
        for (const FormulaDef& f : def.formulas)
            if (data.formula(f.name).isEmpty())
                data.setFormula(f.name, f.number ? QStringLiteral("0") : QString());
        for (const auto& column : w.formulaTable)
            for (const FormulaDef& f : def.formulas)
                if (column.first.compare(QStringLiteral("{@%1}").arg(f.name), Qt::CaseInsensitive) == 0)
                    data.setFormula(f.name, column.second);
        if (!w.mainAssigned && !w.procedure.isEmpty()) {
            conn.setCommandTimeout(0);
            QVariantList args = w.arguments;
            w.main = db::Procedures::call(conn, w.procedure, args);
        }
    }
    data.main = w.main;
    for (auto it = w.subreports.constBegin(); it != w.subreports.constEnd(); ++it)
        data.setSubreport(it.key(), it.value());
    for (const SubreportDef& s : def.subreports)
        if (!data.subreport(s.name)) data.setSubreport(s.name, db::ResultSet());
    data.parameters = w.parameters;
    if (w.companyFormulas) companyHeaderFormulas(def, data);

    // The output.
    const int c = r.code;
    if (r.printNow) {
        out.output = OutputKind::Printer;
    } else if (c == 15 || c == 18 || c == 510 || c == 511 || c == 515) {
        out.output = w.empty ? OutputKind::None : OutputKind::Pdf;
        out.pdfPath = commissionPdfPath(r);
    } else if (c == 24) {
        out.output = data.main.recordCount() > 0 ? OutputKind::Pdf : OutputKind::None;
        out.pdfPath = r.exportPath + QStringLiteral(".pdf");
    } else {
        out.output = OutputKind::Viewer;
    }
    return out;
}

}  // namespace kelvora::reports
