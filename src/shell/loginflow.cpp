/*
 * Turns the typed login data into an open main connection, prepared online-sales connections and a
 * checked user, all kept in the session object that munkamenet() returns. belep drives the
 * sequence: it builds the connection text, opens the main connection, finds out whether the
 * workstation is in the office, sets up the second and third connections, saves the profile and
 * then checks the user. The later steps read their settings and the user through the main
 * connection, so it has to be open before them. Failures of the online connections are told to the
 * user without ending the login, whereas other exceptions end it.
 */
#include "shell/loginflow.h"

#include "common/procedures/auditlog.h"
#include "common/rules/actionguard.h"
#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/passwords.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/connectiontext.h"
#include "db/dberror.h"
#include "db/rowversion.h"

namespace kelvora {

namespace {
const QString kSzerverHiba =
    QStringLiteral("A szervert nem sikerült elérni. Lehet hogy nem létezik, vagy le van állítva.");

QString buildText(const QString& user, const QString& password, const QString& database,
                  const QString& server) {
    // A server of blanks only counts as empty and selects QSQLITE, though Data Source still gets
    // the text as typed. With a server given, the provider is QPSQL.
    db::ConnectionText ct;
    ct.set(QStringLiteral("Provider"),
           server.trimmed().isEmpty() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"));
    ct.set(QStringLiteral("Persist Security Info"), QStringLiteral("False"));
    ct.set(QStringLiteral("User ID"), user);
    ct.set(QStringLiteral("Password"), password);
    ct.set(QStringLiteral("Initial Catalog"), database);
    ct.set(QStringLiteral("Data Source"), server);
    return ct.toString();
}

// D_Set's Ertek as a whole number (CInt); a value that is not a number fails the attempt.
int ertekSzam(const QVariant& v) {
    // The conversion error is rethrown as a DbError that carries the offending value, so a setting
    // such as "abc" is reported like a database failure.
    try {
        return legacy::toInt32(v);
    } catch (const legacy::RuntimeError&) {
        throw db::DbError(
            QStringLiteral("Típuseltérés: a beállítás értéke nem szám (%1).").arg(v.toString()));
    }
}

// Opens an online-sales connection; its failure is shown and the login goes on.
bool openOnline(db::Connection& c, const QString& text, bool quietFailure = false,
                bool* generalFailure = nullptr) {
    QString description;
    try {
        c.open(text);
        return true;
    } catch (const db::DbError& e) {
        description = e.description();  // an expected failure: told below by what the text is like
    }
    // Parsing the text again tells a malformed text from a connection that could not be made. A
    // caller that passes generalFailure gets the second case as true and without a message, so
    // that it can try another text first; a malformed text is still shown unless quietFailure is
    // set.
    db::ConnectionText parsed;
    const bool malformed = !db::ConnectionText::parse(text, &parsed, nullptr);
    if (generalFailure) *generalFailure = !malformed;
    if (!quietFailure && !(generalFailure && *generalFailure))
        showMessage(malformed ? failureText(kSzerverHiba, description) : kSzerverHiba);
    return false;
}

void logLine(db::Connection& fo, const QString& who, const QVariant& id, const QString& event) {
    naploSorIr(fo, who, id, event);
}
}  // namespace

QString foKapcsolatiSzoveg(const BejelentkezesiAdatok& a) {
    // The first rule that matches wins. The shared word serves as both user name and password, and
    // the check for an empty setting keeps an empty database password from matching a workstation
    // that has no shared login.
    const QString shared = Workstation::value(QStringLiteral("KozosSqlBelepes"));
    if (!shared.isEmpty() && a.adatbazisJelszo == shared)
        return buildText(shared, a.adatbazisJelszo, a.adatbazis, a.szerver);
    for (const QString& s : Workstation::list(QStringLiteral("SzervizSzerverek")))
        if (s.compare(a.szerver, Qt::CaseInsensitive) == 0)
            return buildText(Workstation::value(QStringLiteral("SzervizFelhasznalo")),
                             Workstation::value(QStringLiteral("SzervizJelszo")), a.adatbazis, a.szerver);
    // With no AdminSqlFelhasznalo setting the user name falls back to "sa"; the password is the
    // one typed in the window.
    return buildText(Workstation::value(QStringLiteral("AdminSqlFelhasznalo"), QStringLiteral("sa")),
                     a.adatbazisJelszo, a.adatbazis, a.szerver);
}

QString irodaiCsere(const QString& szoveg, bool irodan) {
    const QString kulso = Workstation::value(QStringLiteral("OnlineSzerverKulso"));
    // The check for an empty address matters beyond saving work: QString::replace with an empty
    // search text would insert the office server between all the characters.
    if (!irodan || kulso.isEmpty()) return szoveg;
    QString s = szoveg;
    return s.replace(kulso, Workstation::value(QStringLiteral("OnlineSzerverIrodai")));
}

QString kibovitettIrodaiCsere(const QString& szoveg, bool irodan) {
    // The second replacement runs on the result of the first, so both outside addresses end up as
    // the same office server.
    QString s = irodaiCsere(szoveg, irodan);
    const QString kulsoIroda = Workstation::value(QStringLiteral("IrodaiKulsoSzerver"));
    if (irodan && !kulsoIroda.isEmpty())
        s.replace(kulsoIroda, Workstation::value(QStringLiteral("OnlineSzerverIrodai")));
    return s;
}

QString ujraprobaSzoveg(const QString& szoveg) {
    // Unlike the two functions above, this one does not ask whether the workstation is in the
    // office, and it removes the second address instead of replacing it.
    QString s = szoveg;
    const QString kulso = Workstation::value(QStringLiteral("OnlineSzerverKulso"));
    if (!kulso.isEmpty()) s.replace(kulso, Workstation::value(QStringLiteral("OnlineSzerverIrodai")));
    const QString kulsoIroda = Workstation::value(QStringLiteral("IrodaiKulsoSzerver"));
    if (!kulsoIroda.isEmpty()) s.remove(kulsoIroda);
    return s;
}

void Bejelentkezes::onlineKapcsolatok(const BejelentkezesiAdatok& a, bool irodan) {
    Munkamenet& m = munkamenet();
    db::Connection& fo = m.fo();
    // The connection objects are made once and reused by later attempts in the same session.
    if (!m.MasodikKapcsolat) m.MasodikKapcsolat = std::make_unique<db::Connection>();
    if (!m.HarmadikKapcsolat) m.HarmadikKapcsolat = std::make_unique<db::Connection>();

    const InstallationSettings& beallitasok = InstallationSettings::atLogin(fo);
    const auto r14 = beallitasok.singleRow(14);
    // Without row 14 the online sales are off: the multiplier is 0 and row 140 is not looked at.
    if (!r14) {
        m.TarifaSzorzo = 0;
        return;
    }
    db::Connection& masodik = *m.MasodikKapcsolat;
    // A connection left open by an earlier attempt is closed before it gets a new text.
    masodik.close();
    const int ertek = ertekSzam(r14->value);
    const QString megj = r14->note;
    // Values 0 and 12 only store the text for later use; 1, 10 and 11 also open the connection and
    // set the multiplier from it only when that succeeds.
    switch (ertek) {
        case 0:
            masodik.setConnectionText(irodaiCsere(megj, irodan));
            m.MasodlagosKapcsolatiSzoveg = masodik.connectionText();
            m.TarifaSzorzo = 0;
            break;
        case 12:
            masodik.setConnectionText(irodaiCsere(megj, irodan));
            // Value 12 gives the same multiplier as 10, but without opening the connection here.
            m.TarifaSzorzo = 10;
            break;
        case 1:
            masodik.setConnectionText(irodaiCsere(megj, irodan));
            m.MasodlagosKapcsolatiSzoveg = masodik.connectionText();
            if (openOnline(masodik, masodik.connectionText())) m.TarifaSzorzo = 1;
            break;
        case 10: {
            masodik.setConnectionText(kibovitettIrodaiCsere(megj, irodan));
            m.MasodlagosKapcsolatiSzoveg = masodik.connectionText();
            // Becomes true only when a well-formed text could not be opened. A malformed text has
            // already been shown by openOnline and is not tried again.
            bool general = false;
            if (openOnline(masodik, masodik.connectionText(), false, &general)) {
                m.TarifaSzorzo = 10;
            } else if (general) {
                // The second attempt starts from the note as stored, not from the text already
                // substituted, and its failure is not shown.
                const QString retry = ujraprobaSzoveg(megj);
                m.MasodlagosKapcsolatiSzoveg = retry;
                openOnline(masodik, retry, true);
            }
            break;
        }
        case 11: {
            // The source question is asked only of one configured user with the matching password.
            // The test for an empty setting keeps an empty user name from matching when nothing is
            // configured.
            const bool kerdezett =
                !Workstation::value(QStringLiteral("ForrasValasztoFelhasznalo")).isEmpty() &&
                a.felhasznalo == Workstation::value(QStringLiteral("ForrasValasztoFelhasznalo")) &&
                a.jelszo == Workstation::value(QStringLiteral("ForrasValasztoJelszo"));
            int kod = 11;
            QString text = irodaiCsere(megj, irodan);
            if (kerdezett) {
                // OK keeps the note's text but changes the code to 10; Cancel keeps 11 and takes
                // the other source's text, without the office substitution.
                if (askOkCancel(QStringLiteral(
                        "DWO-s szerződéseket akarsz betölteni? (ha nem akkor TZQA-esek jönnek!)"))) {
                    kod = 10;
                } else {
                    text = Workstation::value(QStringLiteral("MasodikForrasKapcsolatiSzoveg"));
                    kod = 11;
                }
            }
            masodik.setConnectionText(text);
            m.MasodlagosKapcsolatiSzoveg = text;
            if (openOnline(masodik, text)) m.TarifaSzorzo = kod;
            break;
        }
        default:
            // Other values become the multiplier themselves and open nothing: 5 gives 5.
            m.TarifaSzorzo = ertek;
            break;
    }

    // Cleared before the row is looked up, so that a missing row 140 does not leave the source of
    // an earlier login.
    m.MasodlagosForras.clear();
    const auto r140 = beallitasok.singleRow(140);
    if (!r140) return;
    m.MasodlagosForras = r140->note2;
    db::Connection& harmadik = *m.HarmadikKapcsolat;
    // A third connection that is already open is kept, and the row's value is then not read.
    if (harmadik.isOpen()) return;
    // Row 140 is applied after row 14 and so has the last word: if row 14 gave 1, a 0 here makes
    // it 0, while a 10 whose connection fails to open leaves it at 1.
    const int e140 = ertekSzam(r140->value);
    if (e140 == 0) {
        m.TarifaSzorzo = 0;
    } else if (e140 == 1 || e140 == 10 || e140 == 11) {
        const QString text = r140->note;
        harmadik.setConnectionText(text);
        if (openOnline(harmadik, text)) m.TarifaSzorzo = e140;
    } else {
        m.TarifaSzorzo = e140;
    }
}

BelepesEredmeny Bejelentkezes::felhasznaloEllenoriz(const BejelentkezesiAdatok& a) {
    Munkamenet& m = munkamenet();
    db::Connection& fo = m.fo();
    // The typed name is bound as a parameter; only the dialect's comparison goes into the SQL
    // text. Should several rows match, the order makes the one with the lowest FKODJA count.
    m.FelhasznaloRekord =
        fo.query(QStringLiteral("SELECT * FROM felhaszn WHERE %1 ORDER BY FKODJA")
                     .arg(fo.dialect().textEquals(db::IndexedColumn{QStringLiteral("UkUserID")})),
                 {a.felhasznalo});
    if (m.FelhasznaloRekord.recordCount() == 0) {
        // The log line is written through the main connection, so it has to come before the close
        // below.
        logLine(fo, a.felhasznalo, {}, QStringLiteral("Sikertelen bejelentkezés (rossz felhasználónév)."));
        showMessage(QStringLiteral("Nem létező felhasználó!"), QStringLiteral("Login"));
        fo.close();
        return BelepesEredmeny::NemLetezoFelhasznalo;
    }
    m.FelhasznaloRekord.moveFirst();
    const QVariant stored = m.FelhasznaloRekord.value(QStringLiteral("UkPSW"));
    if (!JelszoEgyezik(a.jelszo, stored)) {
        logLine(fo, a.felhasznalo, {}, QStringLiteral("Sikertelen bejelentkezés (rossz jelszó)."));
        showMessage(QStringLiteral("Érvénytelen jelszó! Próbálja újra!"), QStringLiteral("Login"));
        fo.close();
        return BelepesEredmeny::RosszJelszo;
    }
    const QVariant kod = m.FelhasznaloRekord.value(QStringLiteral("FKODJA"));
    // A password stored in the older form is replaced by its JelszoTaroltForma here, after
    // JelszoEgyezik has accepted the typed one; doing it earlier could store a wrong password.
    if (!JelszoHashelt(stored.toString()))
        fo.execute(
            QStringLiteral("UPDATE felhaszn SET UkPSW = ?, %1 WHERE FKODJA = ?").arg(db::rowVersionBump()),
            {JelszoTaroltForma(a.jelszo), kod});
    logLine(fo,
            m.FelhasznaloRekord.value(QStringLiteral("FNEVE")).toString() + QLatin1Char('/') +
                m.FelhasznaloRekord.value(QStringLiteral("UkUserID")).toString(),
            kod, QStringLiteral("Sikeres bejelentkezés."));
    return BelepesEredmeny::Sikeres;
}

BelepesEredmeny Bejelentkezes::belep(const BejelentkezesiAdatok& a, const Kapcsolok& k) {
    Munkamenet& m = munkamenet();
    InstallationSettings::forgetLogin();  // this login reads the settings afresh
    // Only the last step inside the guard replaces this value, so an attempt that breaks off at an
    // earlier step returns Hiba.
    BelepesEredmeny eredmeny = BelepesEredmeny::Hiba;
    guardAction(kapcsolodasiHibaSzoveg(), [&] {
        m.KapcsolatiSzoveg = foKapcsolatiSzoveg(a);
        m.AktAdatbazis = a.adatbazis;
        m.SzerverNev = a.szerver;
        db::Connection& fo = m.fo();
        fo.setConnectionText(m.KapcsolatiSzoveg);
        fo.open();

        QString valasz;
        const QString cimOldal = Workstation::value(QStringLiteral("NyilvanosCimOldal"));
        // Without a configured page or a callback the answer stays empty, and the workstation
        // counts as outside the office.
        if (!cimOldal.isEmpty() && k.cimLekeres) valasz = k.cimLekeres(cimOldal);
        const QString irodaiCim = Workstation::value(QStringLiteral("IrodaiNyilvanosCim"));
        const bool irodan = !irodaiCim.isEmpty() && valasz.contains(irodaiCim);

        onlineKapcsolatok(a, irodan);
        // The profile is saved once the main connection has opened but before the user is checked,
        // so it is kept even after a wrong password. If saving throws, the user check does not
        // run.
        if (k.profilMentes) k.profilMentes();
        eredmeny = felhasznaloEllenoriz(a);
    });
    return eredmeny;
}

}  // namespace kelvora
