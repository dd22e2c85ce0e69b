#pragma once

#include "contracts/core/contractagents.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
class InstallationSettings;
}

namespace kelvora::contracts {

// What follows the store of a new contract: its statement, commission row, stationery step and
// agents (inside the store's transaction), and the reports to the offer's sources (after it).

// The calls to outside services, replaceable in tests.
struct OutsideServices {
    // TarifaStatuszBeallit: the offer number, its two-letter prefix, the contract is commission-free.
    std::function<void(db::Connection& fo, const QString& ajanlatszam, const QString& elotag,
                       bool jutalekmentes)>
        tarifaStatusz;
    // FeladasBeallit with its six texts.
    std::function<void(const QStringList& parameterek)> feladas;
    // Filing the fax document the contract was recorded from: nothing until the document filing
    // is part of the program.
    std::function<void(qint32 kulcs)> faxIktatas;
    // The program's own services; the tariff status goes to the tariff site `tarifaOldal`.
    static OutsideServices alapertelmezett(const QString& tarifaOldal);
};

// TarifaStatuszBeallit: reports a "k9", "c9" or "l9" offer to the tariff service (at the tariff
// site `tarifaOldal`) as recorded
// (status "2" for a commission-free contract, else "1"; mode "01", "02", "03"), with the company
// user and password of szotar rows 'BETOLT' and 'JELSZO'. Another prefix or a missing row sends
// nothing.
void TarifaStatuszBeallit(db::Connection& fo, const QString& tarifaOldal, const QString& ajanlatszam,
                          const QString& elotag, bool jutalekmentes);

// ---- The offer number (txtSorszam) ----

// The offer key the tariff service knows: the part after the first "/" (all of it without one),
// tarifaAjanlatKulcs.
QString tarifaAjanlatszam(const QString& sorszam);
// "Hibás nyomtatványszám!" for a "k9" number without a "/" after its fourth character; nothing
// for any other number. Checked before anything is stored.
std::optional<QString> nyomtatvanySzamHiba(const QString& sorszam);
// The six texts of the data service's report of a "k9" number: the company user, the service's
// password, "user", the form code, the offer number, "kgfb".
QStringList feladasParameterek(const QString& cegFelhasznalo, const QString& sorszam);

// The online offer's status in its sales database ("k6"/"ca" by ID in `masodik`, "ke"/"ce" by
// FTLID in `harmadik`): kstatus or cstatus becomes "1" and its last four characters, katad_statusz
// "átadható" when empty. Another prefix changes nothing; a missing database is an error.
void onlineAjanlatStatusz(db::Connection* masodik, db::Connection* harmadik, const QString& sorszam);

// ---- Inside the store's transaction ----

// The commission row's amount: premium times rate over 100, plus a half, cut down to the whole
// number below; nothing when the rate is missing.
QVariant jutalekOsszeg(double evesDij, const QVariant& jutalekKulcs);

// The mode's commission settings: the binding rate (ModJutKPri) and when the commission is
// computed (ModJAlPri; 3 and 5: at recording).
struct ModeCommission {
    QVariant kulcs;
    int szamfejtes = 0;
    bool rogzitesker() const { return szamfejtes == 3 || szamfejtes == 5; }
};
ModeCommission modozatJutalek(db::Connection& conn, int modKod);

// The 17 values of JutalékRögzítés for the contract's commission row.
struct CommissionRow {
    int modKod = -1;
    QString kotvenyszam;
    double evesDij = 0;
    QVariant kulcs;  // the mode's rate
    QDate kezdet, lejar;
    QVariant elsoUzletkoto;
    int biztosito = -1;
    QString ajanlatszam;
    QVariant felhasznalo;
    qint32 szerzodes = 0;
};
QVariantList jutalekRogzitesErtekek(const CommissionRow& s);

// The agents of the agents list as live rows of D_SzerzUzkot for contract `kulcs`: one row per
// agent in list order with its share, state 1. Rows marked "Törölt" are not written. A key or share
// that is no number throws kelvora::Error.
void uzletkotoReszekIr(db::Connection& conn, qint32 kulcs, const AgentList& lista);

// "A rögzített szerződés sorszáma: <key>" and "Szerződő kódja: <code>" on two lines, when
// installation setting 15 is 1; nothing otherwise.
std::optional<QString> eredmenyUzenet(db::Connection& conn, qint32 kulcs);
// The same with setting 15 taken from settings the caller read.
std::optional<QString> eredmenyUzenet(db::Connection& conn, qint32 kulcs,
                                      const InstallationSettings& beallitasok);

}  // namespace kelvora::contracts
