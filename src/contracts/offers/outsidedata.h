#pragma once

#include "db/resultset.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The outside-data panel of an opened contract (tab "Gépjármű"): what the source of the offer the
// contract was recorded from knows about it. The first two letters of the offer number
// (TarifaAzonosito) name the source; each source is a loader of its own file that fills the panel
// through this one interface.

// The panel's labels: 21 caption/value pairs of the label array Label15 (0-41).
struct PanelLabelPair {
    int felirat;
    int ertek;
    const char* szoveg;  // the caption's design text
};
const QVector<PanelLabelPair>& panelParok();

struct OutsideDataPanel {
    QHash<int, QString> ertekek;    // value label -> text (every value label, empty after the reset)
    QHash<int, QString> feliratok;  // caption label -> text (every caption)
    QVector<QPair<QString, QString>> regiAdatok;  // the "gw" record, field by field
    bool regiAdatokLathato = false;
    bool jarmuFul = false;  // a source delivered the offer's row: the vehicle tab may be chosen
    // The opening ends here (a stop of the source); the later steps do not run.
    bool megszakit = false;
    QStringList uzenetek;         // messages shown to the user (OK box), in order
    bool sorszamKijelol = false;  // the offer-number box gets the focus with its text selected
    QString modTipusSzuro;        // the mode type the mode list is limited to (empty: unchanged)
};

// The panel after its reset: every value empty, the design captions.
OutsideDataPanel uresPanel();

// What a source may use: the session's three connections (the second and third are the two
// online-sales databases, null when not open) and the stored procedure that the installation
// names for the "kw" source.
struct OfferSourceConnections {
    db::Connection* fo = nullptr;
    db::Connection* masodik = nullptr;
    db::Connection* harmadik = nullptr;
    QString masodlagosForras;
    QString tarifaOldal;  // the tariff site's address (TarifaOldalUrl)
    static OfferSourceConnections munkamenetbol();
};

// One source: the prefixes it serves (lower case) and its loader. The loader fills the panel and
// may give the offer's row in the online-sales column names (the common fill then shows it).
struct OfferSource {
    QStringList elotagok;
    std::function<std::optional<db::ResultSet>(const QString& ajanlatszam, const QString& szam,
                                               const OfferSourceConnections& k, OutsideDataPanel& panel)>
        tolt;
};
// The sources in the order their prefixes are tested.
const QVector<OfferSource>& kulsoAdatForrasok();

// The panel of an offer number (empty: nothing shown). Failing reads of a source leave its labels
// empty; only the stops and messages of the sources reach the caller.
OutsideDataPanel kulsoAdatPanel(const QString& ajanlatszam, const OfferSourceConnections& k);

// An offer key typed after the prefix: digits only (as a number), nothing otherwise.
std::optional<qlonglong> ajanlatKulcs(const QString& szam);

// The common fill of the online-sales columns from the first row of `sor`.
void onlineOszlopokTolt(const db::ResultSet& sor, OutsideDataPanel& panel);

// The sources, one file each: the online-sales databases (onlinesalesoffers.cpp), the procedure the
// installation names (procedureoffer.cpp), the Brokka export (brokkaoffer.cpp), the maker's tariff
// service ("k9", "c9", tariffdata.cpp) and the old system's record (oldrecordoffer.cpp).
OfferSource onlineCascoSource();
OfferSource onlineMotorSource();
OfferSource firstOnlineSource();
OfferSource procedureSource();
OfferSource brokkaSource();
OfferSource tariffServiceSource();
OfferSource oldRecordSource();

}  // namespace kelvora::contracts
