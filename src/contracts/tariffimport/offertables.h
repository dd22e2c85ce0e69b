#pragma once

#include <QString>
#include <QVector>

namespace kelvora::contracts {

// The fixed tables of the offer imports, as data.

// Which insurer numbering a source uses: the tariff service's (GFB offers and the data service),
// its casco variant (with "37"), the home offers' (without "17"), and the online shop's (the
// extended online-sales table).
enum class InsurerNumbering { Tarifa, TarifaCasco, Lakas, Online };

// The main insurer's short code (RövidNév of főbiztosító) of a source's insurer number, compared
// as text; empty when the number has none.
QString fobiztositoRovidNev(InsurerNumbering szamozas, const QString& szam);

// The row of cmbFizMod ("Csekk", "Átutalás", "Inkasszó", "Egyszeri díjas") for a payment method
// code: "1" 0, "2" 1, "3" 2, anything else 1.
int fizetesiModSor(const QString& fizm);
// The row of cmbFizUtem ("Havi", "Negyedéves", "Féléves", "Éves") for a frequency code: "1" 0,
// "2" 1, "3" 2, "4" 3, anything else 0.
int fizetesiUtemSor(const QString& fizu);

// How a party value becomes a parameter of the client record.
enum class PartyValue {
    Text,          // as received
    Trimmed,       // blanks removed at both ends
    NonEmpty,      // set only when not empty (a date of birth)
    PrivateFlag,   // 0 for "3" (a company), else 1
    DocumentType,  // "1", "2", "3" as numbers, anything else null
    WithIdentity,  // a name, and when it is not empty, "(azonosító okmány: " + second value + ")"
};

// One parameter of UgyfelRogzites filled from an offer's party values: the parameter, the owner's
// ("tulaj...") and the operator's ("uzemb...") value names (empty: that party has none), and for
// WithIdentity the second value's names.
struct PartyParameter {
    const char* parameter;
    const char* tulaj;
    const char* uzemb;
    PartyValue fajta;
    const char* tulajMasodik = "";
    const char* uzembMasodik = "";
};
const QVector<PartyParameter>& felParameterek();

}  // namespace kelvora::contracts
