#pragma once

// The statement-import tests' set-up: the registrations, a fresh database as the session's main
// connection, layout rows written by the test, and statement files in Windows-1250.

#include "commission/commissionregistration.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementload.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"
#include "reports/reportsregistration.h"
#include "testdb.h"

#include <QMap>
#include <QStringEncoder>

namespace kelvora::test {

inline void registerStatementModules() {
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    reports::registerReports();
    commission::registerCommission();
}

inline db::Connection& statementSession() {
    resetMunkamenet();
    munkamenet().FoKapcsolat = openFresh();
    return *munkamenet().FoKapcsolat;
}

inline QByteArray cp1250(const QString& s) {
    QStringEncoder enc("windows-1250");
    return enc.encode(s);
}

// The layout of a tab-separated statement: policy number, name, base, percent, amount, period, kind,
// agent code, plate, product; no heading line.
inline QMap<QString, QVariant> tabLayout() {
    return {{QStringLiteral("Ktvszam"), QStringLiteral("0")},
            {QStringLiteral("UgNev"), QStringLiteral("1")},
            {QStringLiteral("JutAlap"), QStringLiteral("2")},
            {QStringLiteral("JutSzazal"), QStringLiteral("3")},
            {QStringLiteral("JutOsszeg"), QStringLiteral("4")},
            {QStringLiteral("ErvTol"), QStringLiteral("5")},
            {QStringLiteral("ErvIg"), QStringLiteral("6")},
            {QStringLiteral("JutTipus"), QStringLiteral("7")},
            {QStringLiteral("Feluljutalek"), QStringLiteral("N")},
            {QStringLiteral("UzletkotoKod"), QStringLiteral("8")},
            {QStringLiteral("FajlTipus"), QStringLiteral("txt")},
            {QStringLiteral("KotesiKodok"), QStringLiteral("SZ,K")},
            {QStringLiteral("Elvalaszto"), QStringLiteral("tab")},
            {QStringLiteral("Elsosor"), QStringLiteral("0")},
            {QStringLiteral("KihagyOszlop"), QVariant()},
            {QStringLiteral("KihagyErtek"), QVariant()},
            {QStringLiteral("Rendszam"), QStringLiteral("9")},
            {QStringLiteral("Modozat"), QStringLiteral("10")},
            {QStringLiteral("NemKellNulla"), QStringLiteral("I")},
            {QStringLiteral("allomany"), QStringLiteral("N")}};
}

// A layout row: every column "-1" unless given (a null QVariant writes NULL).
inline void insertLayout(db::Connection& c, const QString& code, const QMap<QString, QVariant>& values) {
    using namespace commission::import;
    QStringList cols, marks;
    QVariantList params;
    for (const auto& col : layoutColumns()) {
        cols << col.column;
        marks << QStringLiteral("?");
        QVariant v = values.contains(col.column) ? values.value(col.column) : QVariant(QStringLiteral("-1"));
        if (col.column == QLatin1String("FoBiztKod")) v = code;
        params << (v.isNull() ? QVariant(QMetaType::fromType<QString>()) : v);
    }
    c.execute(QStringLiteral("INSERT INTO D_BiztJutalek_Param (%1) VALUES (%2)")
                  .arg(cols.join(','), marks.join(',')),
              params);
}

// The load's window side answered by the test: the files to choose in order, and the sheet.
class ScriptedLoadUi final : public commission::import::LoadUi {
  public:
    QStringList files;  // an empty entry is a cancelled dialog
    QString sheet;
    QStringList offeredSheets;
    QStringList titles;
    qint64 lastProgress = -1;
    std::optional<QString> chooseFile(const QString& title) override {
        titles << title;
        if (files.isEmpty()) return std::nullopt;
        const QString f = files.takeFirst();
        if (f.isEmpty()) return std::nullopt;
        return f;
    }
    QString chooseSheet(const QStringList& sheets) override {
        offeredSheets = sheets;
        return sheet;
    }
    void progress(qint64 n) override { lastProgress = n; }
};

}  // namespace kelvora::test
