/*
 * Answers lookups for the offer loaders from fixed tables and short rules, without a database and
 * without state that changes after it is built. Insurer numbers go through one of two text-keyed
 * maps, chosen by the source's numbering, and come out as a short code. Payment codes become list
 * rows, with a fallback row for codes not recognised. Party values are rows of parameter, value
 * names and conversion kind, so one table serves both owner and operator.
 */
#include "contracts/tariffimport/offertables.h"

#include <QHash>

namespace kelvora::contracts {

namespace {

using Table = QHash<QString, QString>;

// Converts with fromUtf8 because codes such as "ÁB" and "MÁV" hold non-ASCII letters. A number
// listed twice would keep only its last code, since insert replaces the value of an existing key.
Table tablazat(std::initializer_list<std::pair<const char*, const char*>> sorok) {
    Table t;
    for (const auto& s : sorok) t.insert(QString::fromUtf8(s.first), QString::fromUtf8(s.second));
    return t;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Three numberings share it: a row added here also reaches the casco and home offers unless
// fobiztositoRovidNev excludes it.
const Table& tarifaTabla() {
    static const Table t = tablazat({{"1", "AHB"},
                                     {"2", "GEN"},
                                     {"3", "ÁB"},
                                     {"4", "SIG"},
                                     {"5", "MÁV"},
                                     {"6", "AXA"},
                                     {"7", "TIR"},
                                     {"8", "GAR"},
                                     {"9", "POS"},
                                     {"10", "ARG"},
                                     {"11", "UNI"},
                                     {"12", "EUR"},
                                     {"13", "GTE"},
                                     {"14", "MKB"},
                                     {"15", "KBE"},
                                     {"16", "WAB"},
                                     {"17", "AIM"},
                                     {"23", "AST"}});
    return t;
}

// A number can mean another insurer here than in tarifaTabla: "2" is AXA here and GEN there. Both
// "0" and "24" lead to GAR, so a code cannot be turned back into one number.
const Table& onlineTabla() {
    static const Table t = tablazat({{"0", "GAR"},
                                     {"24", "GAR"},
                                     {"1", "AHB"},
                                     {"2", "AXA"},
                                     {"3", "GEN"},
                                     {"4", "Pos"},
                                     {"5", "ARG"},
                                     {"6", "ÁB"},
                                     {"7", "EUR"},
                                     {"8", "KBE"},
                                     {"9", "MÁV"},
                                     {"10", "UNI"},
                                     {"11", "TIR"},
                                     {"14", "GTE"},
                                     {"16", "MKB"},
                                     {"22", "WAB"},
                                     {"17", "SIG"},
                                     {"18", "AIM"},
                                     {"25", "AST"}});
    return t;
}

}  // namespace

// Keys match as exact text, so "01" does not find "1"; an unlisted number gives an empty string
// through QHash::value.
QString fobiztositoRovidNev(InsurerNumbering szamozas, const QString& szam) {
    switch (szamozas) {
        case InsurerNumbering::Tarifa:
            return tarifaTabla().value(szam);
        case InsurerNumbering::TarifaCasco:
            return szam == QLatin1String("37") ? QStringLiteral("SIG") : tarifaTabla().value(szam);
        case InsurerNumbering::Lakas:
            // Without this check "17" would come back as AIM from the shared table.
            return szam == QLatin1String("17") ? QString() : tarifaTabla().value(szam);
        case InsurerNumbering::Online:
            return onlineTabla().value(szam);
    }
    return QString();
}

// "2", an empty text and unknown codes all reach the last return, so the result stays within 0 to
// 2.
int fizetesiModSor(const QString& fizm) {
    if (fizm == QLatin1String("1")) return 0;
    if (fizm == QLatin1String("3")) return 2;
    return 1;
}

int fizetesiUtemSor(const QString& fizu) {
    if (fizu == QLatin1String("2")) return 1;
    if (fizu == QLatin1String("3")) return 2;
    if (fizu == QLatin1String("4")) return 3;
    return 0;
}

// An empty name marks a value the party does not have, as with the operator's "@P34" and "@P36".
// Only the WithIdentity rows give the two trailing names; the others take the empty defaults of
// PartyParameter.
const QVector<PartyParameter>& felParameterek() {
    using V = PartyValue;
    static const QVector<PartyParameter> t{
        {"@P2", "tulajnev", "uzembnev", V::Trimmed},
        {"@P3", "tulajirszam", "uzembirszam", V::Text},
        {"@P4", "tulajvaros", "uzembvaros", V::Text},
        {"@P5", "tulajcimutca", "uzembcimutca", V::Text},
        {"@P6", "tulajszulido", "uzembszulido", V::NonEmpty},
        {"@P12", "tulajmunkahelyitel", "uzembmunkahelyitel", V::Text},
        {"@P13", "tulajtelefon", "uzembtelefon", V::Text},
        {"@P14", "tulajmobil", "uzembmobil", V::Text},
        {"@P21", "tulajbankszamla", "uzembbankszamla", V::Text},
        {"@P30", "tulajbankneve", "uzembbankneve", V::Text},
        {"@P33", "tulajnem", "uzembnem", V::PrivateFlag},
        {"@P34", "tulajokmanytipus", "", V::DocumentType},
        {"@P35", "tulajokmanyszam", "uzembokmanyszam", V::Text},
        {"@P36", "tulajdonosokmkiallito", "", V::Text},
        {"@P37", "tulajleanykorineve", "uzembleanykorineve", V::Text},
        {"@P38", "tulajanyjaneve", "uzembanyjaneve", V::Text},
        {"@P39", "tulajallampolgarsag", "uzemballampolgarsag", V::Text},
        {"@P42", "tulajdonoskepviselo", "uzembentartokepviselo", V::WithIdentity,
         "tulajdonoskepviselobeosztas", "uzembentartokepviselobeosztas"},
        {"@P43", "tulajdonoskezbesitoneve", "uzembentartokezbesitoneve", V::WithIdentity,
         "tulajdonoskezbesitoigszam", "uzembentartokezbesitoigszam"},
        {"@P44", "tulajszulhely", "uzembszulhely", V::Text},
        {"@P45", "tulajlevcirszam", "uzemblevcirszam", V::Text},
        {"@P46", "tulajlevcvaros", "uzemblevcvaros", V::Text},
        {"@P47", "tulajlevcimutca", "uzemblevcimutca", V::Text},
        {"@P54", "tulajemail", "uzembemail", V::Text},
        {"@P55", "tulajadoszam", "uzembadoszam", V::Text},
        {"@P56", "tulajadoigszam", "uzembadoigszam", V::Text},
        {"@P57", "tulajcegjegyzek", "uzembcegjegyzek", V::Text},
    };
    return t;
}

}  // namespace kelvora::contracts
