#pragma once

#include "contracts/core/contractagents.h"
#include "contracts/core/contractrecord.h"
#include "contracts/offers/outsidedata.h"
#include "contracts/opening/contractpayments.h"
#include "contracts/opening/contractsearch.h"
#include "contracts/opening/contractversions.h"
#include "db/resultset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// Opening a contract, without a screen: the contract's row (the live one of szerzek or one of its
// archived versions) and everything the contract window shows of it, read in the opening's order.
// A step that fails is skipped and leaves its part empty (never the values of another contract);
// the outside-data panel and the payments can end the opening early.

// What the opening reads of the session.
struct OpeningContext {
    db::Connection* fo = nullptr;
    OfferSourceConnections kulso;
    OwnDataRestriction korlat;
    int beallitas1 = 1;
    QString cegKulcs;
    static OpeningContext munkamenetbol();
};

// Where the opening stopped.
enum class OpeningEnd { Teljes, KulsoAdat, Befizetesek };

struct OpenedContract {
    bool megtalalt = false;
    db::ResultSet sor;  // the row with modtip and FlottaDij (MunkaRekordhalmaz7)
    QVariant kulcs;
    qint32 archivId = 0;     // the version shown, 0 the live contract
    qint64 rowVersion = -1;  // the live row's version as read (db/rowversion.h), -1 an archived one
    QVector<ContractVersion> verziok;
    int modTipus = 0;      // the mode's main mode (0 when the mode is gone)
    int feliratTipus = 0;  // the layout: 0 for an insurance contract, else the mode type
    QVariant biztosito;    // codes to select in the insurer and mode lists
    QVariant modozat;
    QStringList figyelmeztetesek;  // the two mode warnings
    // The term list: "1".."40" for other than insurance contracts, else the mode's years and "1".
    bool tartamEvek40 = false;
    QVector<QPair<QString, int>> tartamLista;
    // The fields' values keyed by control: texts, positions of the fixed lists, item data of the
    // coded lists (-1 none), check boxes 0/1.
    ContractRecord rekord;
    // Captions and visibility of labels and fields ("Label46", "Lbl(12)", "Rögzítő", ...).
    QHash<QString, QString> feliratok;
    QHash<QString, bool> lathato;
    // Parties: the one-row picker lists (7 columns), empty when the client is missing.
    QVariant szerzodoKod;
    QVector<QVector<QVariant>> szerzodoSorok;
    bool vanBiztositott = false;
    QVector<QVector<QVariant>> biztositottSorok;
    // Agents: in the agents list (mode types 99-899) or in the three slots.
    bool uzletkotoRacs = false;
    AgentList uzletkotoLista;
    std::array<AgentSlot, 3> uzletkotoHelyek;
    OutsideDataPanel panel;
    QString nyilatkozat;
    std::optional<PaymentsView> befizetesek;  // the installation that shows them
    bool jarmuFulek = false;                  // tabs "Gépjárművek" and "Gépjármű"
    QString dokumentumNev;                    // the key as "0000000"
    OpeningEnd vege = OpeningEnd::Teljes;
};

// Opens contract `kulcs`, or its archived version `archivId` (0: the live row). A contract the
// user may not see (own-data restriction) is not found.
OpenedContract szerzodesMegnyit(const OpeningContext& k, const QVariant& kulcs, qint32 archivId = 0);

// The compared values of the marked fields as the opening shows them.
MarkedValues jeloltErtekek(const OpenedContract& sz);

// The one-row picker list of a client (7 columns: name, registered address, mailing address, code,
// position 0, birth date, end of mandate); empty when the client is missing.
QVector<QVector<QVariant>> ugyfelValasztoSor(db::Connection& conn, const QVariant& ugyfelKod);
// The same lists of several clients in one read: one list per code, in the codes' order (a code
// given twice gets its list twice; a null or missing one an empty list).
QVector<QVector<QVector<QVariant>>> ugyfelValasztoSorok(db::Connection& conn,
                                                        const QVariantList& ugyfelKodok);

// The fields the opening fills from the row's columns, as the field table names them: control,
// column, fill kind.
enum class FillKind { Szoveg, Datum, Item, Pozicio, Jelolo };
struct OpeningField {
    QString vezerlo;
    QString oszlop;
    FillKind mod;
};
const QVector<OpeningField>& megnyitasMezok();

}  // namespace kelvora::contracts
