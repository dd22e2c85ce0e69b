/*
 * Completes a login by carrying the user's record into the shared session and then opening the
 * main window. BejelentkezesUtan fills the session first, because the message step and the later
 * ones read from it, then passes the schema gate, adds what the schema lacks and loads the
 * settings. A failed guarded step or a refused gate stops the login with false, while a failure in
 * the message step is swallowed and the login goes on.
 */
#include "shell/afterlogin.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/modal.h"
#include "db/schema.h"
#include "shell/loginflow.h"
#include "shell/loginmessages.h"
#include "shell/loginrights.h"
#include "shell/loginsettings.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/schemagate.h"
#include "shell/schemarights.h"

#include <QWidget>
#include <cmath>

namespace kelvora {

QString programVerzio() {
    return QStringLiteral("%1.%2.%3")
        .arg(KELVORA_VERSION_MAJOR)
        .arg(KELVORA_VERSION_MINOR)
        .arg(KELVORA_VERSION_PATCH);
}

int tarifaSzorzoFelhasznalora(int kod, const QVariant& ctarifa) {
    // A missing CTarifa counts as a factor of 1 for codes 1 and 10, but gives 0 for code 11. With
    // CTarifa 1.2, code 1 gives 1, code 10 gives 12 and code 11 gives 0, since 11 needs exactly 1.
    const bool nincs = !ctarifa.isValid() || ctarifa.isNull();
    switch (kod) {
        case 1:
            return nincs ? 1 : int(std::lround(ctarifa.toDouble()));
        case 10:
            return nincs ? 10 : int(std::lround(10 * ctarifa.toDouble()));
        case 11:
            return (!nincs && ctarifa.toDouble() == 1) ? 11 : 0;
        default:
            return 0;
    }
}

void UzenetekMutatasa(QVariant& maxUzId) {
    Munkamenet& m = munkamenet();
    // Messages are read over this separate connection, while the user's last read id is fetched
    // and stored through m.fo().
    db::Connection uzenetKapcsolat;
    try {
        uzenetKapcsolat.open(m.MasodlagosKapcsolatiSzoveg);
        db::Connection& fo = m.fo();
        maxUzId = lastReadMessage(fo, m.FelhasznaloKod);
        m.UzenetMaxAzon = newestMessage(uzenetKapcsolat);
        // With 40 as the last read id and 43 as the newest, the messages after 40 are shown. A
        // null last read id compares as 0.
        if (!m.UzenetMaxAzon.isNull() && maxUzId.toDouble() < m.UzenetMaxAzon.toDouble()) {
            const db::ResultSet rs = messagesAfter(uzenetKapcsolat, maxUzId.toLongLong());
            frmUzenet ablak(&maxUzId);
            // The session value is tested again before each message, so setting it to 0 while one
            // is shown ends the series.
            for (int i = 0; i < rs.recordCount() && m.UzenetMaxAzon.toDouble() > 0; ++i) {
                ablak.mutat(rs.at(i, QStringLiteral("uzenet")).toString(), rs.at(i, QStringLiteral("id")));
                execModal(ablak);
            }
            // The window holds a pointer to maxUzId, so the id marked as read is whatever stands
            // there after the last showing.
            if (maxUzId.toDouble() > 0) markMessagesRead(fo, maxUzId.toLongLong(), m.FelhasznaloKod);
        }
    } catch (const std::exception&) {
        // the message step is skipped without a message
    }
}

bool BejelentkezesUtan(QWidget* loginWindow, QVariant& maxUzId) {
    Munkamenet& m = munkamenet();
    if (!guardAction(Bejelentkezes::kapcsolodasiHibaSzoveg(), [&] {
            const db::ResultSet& user = m.FelhasznaloRekord;
            const int jogSzint = int(user.value(QStringLiteral("UkJogSzint")).toLongLong());
            m.JogLista = rightsOfLevel(m.fo(), jogSzint);

            FoAblak& foAblak = FoAblak::peldany();
            foAblak.setWindowTitle(FoAblak::designCaption() + QStringLiteral(" Verzió: ") + programVerzio());
            foAblak.setStatusPanel(2, QStringLiteral("Bejelentkezett felhasználó: ") +
                                          user.value(QStringLiteral("FNEVE")).toString());
            foAblak.setStatusPanel(3, QStringLiteral("Szerver: ") + m.SzerverNev +
                                          QStringLiteral(" - Adatbázis: ") + m.AktAdatbazis);

            m.FelhasznaloKod = user.value(QStringLiteral("FKODJA"));
            m.FelhasznaloNev = user.value(QStringLiteral("FNEVE")).toString();
            m.EmailNev = user.value(QStringLiteral("EMailNev")).toString();
            m.EmailCim = user.value(QStringLiteral("EmailCim")).toString();
            m.JogSzint = jogSzint;
            const QVariant dok = user.value(QStringLiteral("Dok_tarol"));
            m.DokTarolas = (dok.isNull() || dok.toDouble() == 0) ? 0 : 1;
            // This overwrites the code it reads, so each login needs a fresh one from the
            // connecting phase. Code 10 with CTarifa 1.2 becomes 12, and converting 12 again would
            // give 0.
            m.TarifaSzorzo = tarifaSzorzoFelhasznalora(m.TarifaSzorzo, user.value(QStringLiteral("CTarifa")));
        }))
        return false;

    // This has to follow the block above, because the last read id is looked up by the
    // FelhasznaloKod set there.
    UzenetekMutatasa(maxUzId);

    if (!SemaVerzioKapu()) return false;
    // Tables and columns that this program's windows need and an older database lacks are added now,
    // unless the user did not allow the database to be changed.
    if (!guardAction(QStringLiteral("Az adatbázis szerkezetének kiegészítése nem sikerült."), [&] {
            if (!SemaModositasElutasitva()) ensureSchemaAtLogin(m.fo());
        }))
        return false;
    RacsSzinekBeallit();
    // Menu entries named by the settings are hidden before show(), so the user does not see them
    // appear first.
    BeallitasokBeolvas([](const QString& vezerlo) { FoAblak::peldany().hideEntry(vezerlo); });

    if (loginWindow) loginWindow->close();
    FoAblak::peldany().show();
    return true;
}

}  // namespace kelvora
