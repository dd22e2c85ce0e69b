#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

class BrokkaProgress;

// One element of a `sor` row of "proba.xml": its name and the two attributes the loader reads.
struct BrokkaXmlElem {
    QString nev;
    QString ertek;             // attribute Value (empty when absent)
    std::optional<QString> m;  // attribute M
};
using BrokkaXmlSor = QVector<BrokkaXmlElem>;

// The `sor` rows of an XML copy read from its text; nothing when the text is no well-formed
// document.
std::optional<QVector<BrokkaXmlSor>> brokkaXmlSorok(const QString& szoveg);
// The same row by row: `sorKesz` gets each row as soon as it is read. False when the text is no
// well-formed document (the rows before the fault were given); `hibaSora` then gets the line of
// the fault, from 1.
bool brokkaXmlSorokOlvas(const QString& szoveg, const std::function<void(BrokkaXmlSor&)>& sorKesz,
                         qint64* hibaSora = nullptr);

// The row a `sor` gives in D_brokka: column -> value, in the loader's column order (the casco
// premiums and key only with a casco annual premium).
QVector<std::pair<QString, QString>> brokkaXmlErtekek(const BrokkaXmlSor& sor);

// The leading number of a text as the old loader read it (0 when it begins with none).
double brokkaSzamErtek(const QString& szoveg);

// The XML loader (the "XML feldolgozás" button): every row of the folder's "proba.xml" replaces
// the D_brokka rows of its offer, and is stored when it names a GFB or a casco insurer. One
// transaction for the whole file. True when the rows were stored. A refusal names the file and,
// for a text that is no well-formed document, the line of the fault.
bool brokkaXmlBetolt(db::Connection& c, const QString& mappa, BrokkaProgress& kijelzo);

}  // namespace kelvora::contracts
