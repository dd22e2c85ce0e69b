#pragma once

#include "common/rules/prompt.h"
#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

class EditorState;

// The session's values the offer loaders read: taken once by the window that runs a load.
struct OfferSession {
    db::Connection* masodik = nullptr;   // online sales database of the "k6" and "ca" offers
    db::Connection* harmadik = nullptr;  // online sales database of the "ke" and "ce" offers
    QString masodlagosForras;            // the web portal's source procedure (empty: none)
    QString cegKulcs;                    // the installation key
    QString tarifaOldal;                 // the tariff site's address (TarifaOldalUrl)
    int tarifaSzorzo = 0;                // 11: the shop's own database
    int setErtek12 = 0;                  // 1: the shop's agent candidates by the offer's MkerID
    QString setErtek31;                  // 1: the agent's commission shares go into the offer
    QVariant felhasznaloKod;             // the clerk, recorded on the clients an offer brings in
    static OfferSession munkamenetbol();
};

// What an offer loader reads from and writes into the contract window. The window implements it
// with its own controls, so that setting a value runs the control's handlers as a user's choice
// would (the insurer's modes, the policyholder's address); tests implement it with a recorder.
class OfferTarget {
  public:
    virtual ~OfferTarget() = default;

    virtual EditorState& allapot() = 0;
    // The session's values for this load (OfferSession::munkamenetbol() where a window runs it).
    virtual OfferSession munkamenetErtekek() const = 0;
    // The agent a load chose by itself or by the picker; the window keeps it where the agent picker
    // leaves its choice (ValasztottUkKod), 0 before the picker is shown.
    virtual void setValasztottUzletkoto(qint32 kod) { Q_UNUSED(kod); }
    // The window's caption, the title of its warnings.
    virtual QString cim() const { return programTitle(); }

    // The offer-number box txtSorszam.
    virtual QString sorszam() const = 0;
    virtual void setSorszam(const QString& szoveg) = 0;
    // Its whole text selected and the focus on it.
    virtual void sorszamKijelol() = 0;
    // Disabled until one of the window's action buttons enables it again.
    virtual void sorszamTiltas() = 0;

    // A text field of the contract (Kezdete, DijRendezveIg, Ajánlatszám, Kötvényszám, Rendszám,
    // Alvázszám, BMbesorolas, EDCsekk, txtKockVisHelye and the amount fields).
    virtual QString mezo(const QString& nev) const = 0;
    virtual void setMezo(const QString& nev, const QString& szoveg) = 0;
    // A fixed list (cmbFizMod, cmbFizUtem) set to a row by position.
    virtual void setListaSor(const QString& nev, int sor) = 0;
    // A list (Finansz) set to its first row whose text equals `szoveg`; no row chosen when none
    // does or the text is empty.
    virtual void setListaSzoveg(const QString& nev, const QString& szoveg) {
        Q_UNUSED(szoveg);
        setListaSor(nev, -1);
    }
    // BiztositoCB filled with these insurer branches (biztkod, biztneve), the first one chosen.
    virtual void setBiztositok(const db::ResultSet& agak) = 0;
    // ÜK1 with this agent as its only row, chosen.
    virtual void setUzletkoto(qint32 kod, const QString& nev, const QString& regiKod) = 0;
    // The value of ÜK1 (null when nothing is chosen).
    virtual QVariant uzletkoto() const = 0;
    // The agent picker, modal; its choice goes into ÜK1.
    virtual void uzletkotoValasztas() = 0;
    // The duplicate-client check for a name: the chosen client's code, or -1 for a new client.
    virtual qint32 letezoUgyfel(const QString& nev) = 0;
    // A client into a party picker ("Szerződő", "Biztosított"), which runs its selection handler.
    virtual void setFel(const QString& valaszto, qint32 ugyfelKod) = 0;
    // The value label `index` of the product data panel Label15.
    virtual void setPanelErtek(int index, const QString& szoveg) = 0;
    // The chosen row of a list (BiztositoCB, ModozatC, cmbTorlesOka, ...); -1 when none is chosen.
    virtual int listaSor(const QString& nev) const = 0;
};

// A loader of one source: reads the number from the target itself and reports every failure by a
// message box.
using OfferLoader = std::function<void(db::Connection& fo, OfferTarget& cel)>;

// The loaders by the offer number's first two characters (exact, lower case). A later source
// registers its prefixes here; the first registration of a prefix wins.
void registerOfferLoader(const QString& elotag, OfferLoader loader);
bool hasOfferLoader(const QString& elotag);

// The show button beside the offer number (cmbMegmutat): with the hourglass and the loading flag
// on, refuses a number that a stored contract already carries ("A kért szerződés már rögzítve
// van. Kötvényszám: " and its policy number), otherwise disables the number box and runs the
// loader of its prefix (nothing for an unknown prefix). The end of load (mode filter lifted,
// flag off, pointer back) runs on every way out, a failure included.
void ajanlatMegmutat(db::Connection& fo, OfferTarget& cel);

// "A kért szerződés már rögzítve van. Kötvényszám: <policy number>" when a contract carries this
// offer number; nothing otherwise.
std::optional<QString> marRogzitett(db::Connection& fo, const QString& sorszam);

}  // namespace kelvora::contracts
