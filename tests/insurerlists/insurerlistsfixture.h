#pragma once

// The in-force and arrears tests' set-up: the registrations, a fresh database as the session's main
// connection with two main insurers of the test's own, profile rows and list files written by the
// test (Windows-1250).

#include "clients/clientsregistration.h"
#include "commission/commissionregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "contracts/contractsregistration.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "insurerlists/inforcefields.h"
#include "insurerlists/inforceload.h"
#include "insurerlists/insurerlistsregistration.h"
#include "insurerlists/insurerlistsschema.h"
#include "masterdata/masterdataregistration.h"
#include "reports/reportsregistration.h"
#include "testdb.h"

#include <QFile>
#include <QMap>
#include <QStringEncoder>

namespace kelvora::test {

inline constexpr int kInsurerA = 901;  // "TA", "Alfa Teszt Biztosító"
inline constexpr int kInsurerB = 902;  // "TB", "Béta Teszt Biztosító"

inline void registerInsurerListModules() {
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    clients::registerClients();
    commission::registerCommission();
    contracts::registerContracts();
    reports::registerReports();
    insurerlists::registerInsurerLists();
}

inline db::Connection& insurerListSession() {
    resetMunkamenet();
    munkamenet().FoKapcsolat = openFresh();
    munkamenet().FelhasznaloKod = 7;
    db::Connection& c = *munkamenet().FoKapcsolat;
    c.execute(
        QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES "
                       "(?, 'TA', 'Alfa Teszt Biztosító', 0), (?, 'TB', 'Béta Teszt Biztosító', 0)"),
        {kInsurerA, kInsurerB});
    return c;
}

inline void writeAnsiFile(const QString& path, const QString& text) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QStringEncoder enc("windows-1250");
    f.write(enc.encode(text));
}

// An in-force profile row: every column empty unless given.
inline void insertInForceProfile(db::Connection& c, int insurer, const QString& type,
                                 const QMap<QString, QString>& values) {
    QStringList cols{QStringLiteral("fobiztkod"), QStringLiteral("fobiztkod_rsz")};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
    QVariantList params{insurer, type};
    for (const insurerlists::InForceField& f : insurerlists::inForceFields()) {
        cols << db::Schema::quoteIdent(f.column);
        marks << QStringLiteral("?");
        params << values.value(f.column, QString());
    }
    c.execute(
        QStringLiteral("INSERT INTO allomany_param (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')),
        params);
}

// The in-force load's window side answered by the test.
class ScriptedInForceUi final : public insurerlists::InForceLoadUi {
  public:
    QString file;  // empty: the dialog is cancelled
    QString sheet;
    QList<bool> answers;  // the questions' answers in order (Yes when none is left)
    QStringList questions, messages, logText, filters;
    qint64 lastProgress = -1;
    QList<qint64> counts;  // every count the load showed, in order
    std::optional<QString> chooseFile(const QString&, const QString& filter) override {
        filters << filter;
        if (file.isEmpty()) return std::nullopt;
        return file;
    }
    QString chooseSheet(const QStringList&) override { return sheet; }
    bool askYesNo(const QString& text, bool) override {
        questions << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    void message(const QString& text, bool) override { messages << text; }
    void log(const QString& text) override { logText << text; }
    void progress(qint64 n) override {
        lastProgress = n;
        counts << n;
    }
    void setProgressVisible(bool) override {}
};

}  // namespace kelvora::test
