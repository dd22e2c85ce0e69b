#pragma once

// The export files of the Brokka broker back office: records of "(name)[value]" fields, a record
// ending with the first line whose last character is "]", read in Windows-1250.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kelvora::imports {

class TextLines;

// The code page of Brokka's text files and of their XML copy.
inline constexpr const char* kBrokkaCodePage = "Windows-1250";

// The next record of the file: lines joined (without their breaks) up to the first one ending with
// "]", or up to the end of the file. Nothing at the end of the file.
std::optional<QString> BrokkaRekordOlvas(TextLines& sorok);

// A field name as it is matched: every double quote and blank removed ("TARIFALANDO M=\"0\""
// becomes "TARIFALANDOM=0").
QString brokkaNevTisztit(const QString& nev);

// The plain fields the text loader stores, each in the column of its own name, in table order.
const QStringList& brokkaSzovegMezok();
// The premium columns of the tariff fields.
const QStringList& brokkaDijOszlopok();
// The plain columns only the XML copy fills (declarations, the new-vehicle flag and the reasons),
// in table order.
const QStringList& brokkaXmlSimaOszlopok();

// The two tariff keys of a load: both empty at its start, each kept from record to record until
// a later announcing field replaces it.
struct BrokkaTarifaKulcsok {
    QString gfb;
    QString casco;
};

struct BrokkaErtek {
    QString oszlop;
    QString ertek;  // apostrophes as "´", at most 500 characters
};

// The stored values of one record as read (its first and last character are the opening
// parenthesis and the closing bracket), in the order of the fields; a later value of a column
// overrides an earlier one. Empty for a record shorter than 4 characters. Unknown names are
// ignored; the announcing tariff fields set `kulcsok`.
QVector<BrokkaErtek> brokkaRekordErtekek(const QString& rekord, BrokkaTarifaKulcsok& kulcsok);

// The record's XML row for "proba.xml": `belso` is the record without its first and last
// character.
QString XmlSorKepez(QStringView belso);

// The records bar's label: value, "/", maximum and the percentage ("3/8 (37,5 %)"); just "0/8"
// with `szazalek` false.
QString brokkaFolyamatSzoveg(qint64 ertek, qint64 maximum, bool szazalek = true);

}  // namespace kelvora::imports
