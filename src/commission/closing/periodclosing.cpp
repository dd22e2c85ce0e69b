/*
 * Closes a commission period on request. run goes through the refusals that need no change to the
 * data, asks the user, makes a backup and then calls distribute, which does the database work of
 * the closing in one transaction. Only after that commit are contract statuses sent out, and only
 * for one installation. The ClosingOutcome is filled in along the way, so an early return hands
 * back what was reached so far.
 */
#include "commission/closing/periodclosing.h"

#include "commission/closing/closingdata.h"
#include "commission/closing/closingjobs.h"
#include "commission/closing/multilevelhook.h"
#include "commission/closing/periodname.h"
#include "commission/closing/tariffreport.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/databasebackup.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "reports/reportcatalogue.h"
#include "services/tariffservice.h"

namespace kelvora::commission::closing {

QString closingRight() {
    return QStringLiteral("JUTZARAS");
}

// Backup, status sending and clock are callable members, given their working defaults here and
// replaceable before run. progress gets no value here, and reportOnlineContracts tests it before
// calling.
PeriodClosing::PeriodClosing(db::Connection& conn) : conn_(conn) {
    backup = db::backupDatabase;
    sendStatus = [](const QString& a, const QString& u, const QString& p, const QString& id, const QString& s,
                    const QString& k) { TarifaStatuszKuld(a, u, p, id, s, k); };
    now = [] { return clock::now(); };
}

namespace {
// Installation setting 37 names the folder of the closing's backups.
QString closingBackupFolder(db::Connection& conn) {
    const InstallationSettings settings(conn);
    return db::backupFolder(settings.isOn(37), settings.note(37));
}

}  // namespace

ClosingOutcome PeriodClosing::run(const ClosingRequest& request) {
    ClosingOutcome out;
    if (!request.rights.has(closingRight())) {
        showMessage(QStringLiteral("Nincs jogosultsága a jutalékzárás futtatásához!"));
        return out;
    }
    const std::optional<QString> name = periodName(request.year, request.month, request.supplement);
    if (!name) {
        showMessage(QStringLiteral(
                        "A zárás időszaka hibás: az év négy számjegy, a hónap 1 és 12 közötti szám legyen!"),
                    QStringLiteral("Hibás adatbevitel"));
        return out;
    }
    const std::optional<QDate> until = legacy::parseDate(request.advancesUntil);
    if (!until) {
        showMessage(QStringLiteral("Nem jó dátumot adott meg"), QStringLiteral("Hibás adatbevitel"));
        return out;
    }
    // Refused before the question and the backup, because distribute calls the settlement without
    // testing it, and calling an empty std::function throws.
    if (request.multiLevel && !multiLevelSettlement()) {
        showMessage(QStringLiteral("Az MLM zárás nem érhető el, a zárás nem indult el."));
        return out;
    }
    if (!askYesNo(QStringLiteral("Lezárja a(z) %1 időszakot (előlegek elszámolása %2-ig)?\nA zárás előtt "
                                 "adatbázismentés készül.")
                      .arg(*name, legacy::dateText(*until))))
        return out;

    // The guard comes before the backup: a refused closing makes none. The closing itself asks
    // again under the closing's lock (another workstation may be closing the period just now).
    if (periodClosed(conn_, *name)) {
        showMessage(QString::fromUtf8(kAlreadyClosedText));
        return out;
    }

    bool backedUp = false;
    try {
        const QString file = db::backupFilePath(closingBackupFolder(conn_),
                                                db::backupDatabaseName(conn_, request.databaseName), now());
        // The path and the flag are set only once the backup has returned, so a failed one leaves
        // backupFile untouched. A failure to work out the folder or the name counts as a failed
        // backup too.
        backup(conn_, file);
        out.backupFile = file;
        backedUp = true;
    } catch (const Error&) {
        // a failed backup is a question to the user below, not the end of the closing
    }
    // The question is asked only after a failed backup; a yes goes on without one, a no ends the
    // run as Stopped.
    if (!backedUp &&
        !askYesNo(QStringLiteral("Az adatbázismentés nem sikerült. Lefuttatja ennek ellenére a zárást?"))) {
        showMessage(QStringLiteral("A zárás nem készült el, az adatbázis kézi mentése után futtassa újra!"));
        out.result = ClosingOutcome::Result::Stopped;
        return out;
    }

    // No value means the period was closed by someone else after the check above, while the user
    // was answering or the backup was running.
    const std::optional<int> zaras = distribute(*until, *name, request.multiLevel, request);
    if (!zaras) {
        showMessage(QString::fromUtf8(kAlreadyClosedText));
        return out;
    }
    out.zarasId = *zaras;
    out.result = ClosingOutcome::Result::Closed;
    // The closing is already committed here, so trouble with the reports cannot undo it. When the
    // user name or password is missing, the result is ClosedQuietly and the final message is left
    // out.
    if (isInstallation(request.cegKulcs, QStringLiteral("brisel")) &&
        !reportOnlineContracts(request.tarifaOldal, out.zarasId, out)) {
        out.result = ClosingOutcome::Result::ClosedQuietly;
        return out;
    }
    showMessage(QStringLiteral("A zárás befejeződött..."));
    return out;
}

// Does the distribution, the optional multi-level settlement and the group commission in that
// order, and gives the new closing's id. The group step first asks whether its table exists, since
// counting rows in a missing table would fail, and it is skipped when the table is empty.
std::optional<int> PeriodClosing::distribute(const QDate& until, const QString& name, bool multiLevel,
                                             const ClosingRequest& request) {
    // One closing at a time: a second workstation waits here, then finds the period closed.
    db::JobTransaction tx(conn_, kClosingJob);
    // Leaves before anything has been written, so the uncommitted transaction has nothing to lose.
    if (periodClosed(conn_, name)) return std::nullopt;
    db::Procedures::call(conn_, QStringLiteral("D_JutalekKiosztas"), QVariantList{until, name});
    // The procedure just called created this row, so the id can only be read after it. It is
    // looked up by period name, which keeps it apart from the closing the multi-level settlement
    // makes.
    const int zaras =
        conn_.scalar(QStringLiteral("SELECT Zaras_ID FROM D_Zaras_idoszakok WHERE IdoszakNev = ?"), {name})
            .toInt();
    if (multiLevel) multiLevelSettlement()(conn_, MultiLevelRequest{request.year, request.month, progress});
    // The group commission of this closing (not of the multi-level closing made just before).
    if (conn_.hasTable(QStringLiteral("D_CsoportJutSzBizt")) &&
        conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM D_CsoportJutSzBizt")).toInt() > 0)
        db::Procedures::call(conn_, QStringLiteral("D_CsoportJutFelt"), QVariantList{zaras});
    // An exception from any step above skips this line, so the steps take effect together or not
    // at all.
    tx.commit();
    return zaras;
}

// Gives false only when the user name or password is null, before anything is sent. A closing
// without such contracts still gives true.
bool PeriodClosing::reportOnlineContracts(const QString& tarifaOldal, int zarasId, ClosingOutcome& outcome) {
    const QVariant user = conn_.scalar(QStringLiteral("SELECT NEV FROM szotar WHERE KOD = 'BETOLT'"));
    if (isNullValue(user)) return false;
    const QVariant password = conn_.scalar(QStringLiteral("SELECT NEV FROM szotar WHERE KOD = 'JELSZO'"));
    if (isNullValue(password)) return false;
    const QStringList contracts = settledOnlineContracts(conn_, zarasId);
    for (int i = 0; i < contracts.size(); ++i) {
        // Counts every contract, including those skipped below. With four contracts, one of them
        // without a tariff item, progress ends at 4 of 4 while reported is 3.
        if (progress) progress(i + 1, int(contracts.size()));
        const std::optional<TariffItem> item = tariffItem(contracts[i]);
        if (!item) continue;
        sendStatus(tarifaOldal, user.toString(), password.toString(), item->id, QStringLiteral("3"),
                   item->modeKind);
        // Reached only when sendStatus returned, so a call that throws is not counted.
        ++outcome.reported;
    }
    return true;
}

}  // namespace kelvora::commission::closing
