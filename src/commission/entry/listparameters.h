#pragma once

// The list parameters window's decisions without the window: the values its fields give the four
// lists (holdings, anniversary, client, commission received and paid out), the named parameters
// the report window reads, and the search of its agent field.

#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission {

// The report codes of the four lists.
enum ListaKod { AllomanyListaKod = 3, UgyfelListaKod = 8, JutalekOsszesitoKod = 11, EvfordulosListaKod = 12 };

struct ListaMezok {
    QVariant uk1Ertek;       // the agent field's value (the agent's key), empty when none is chosen
    QString uk1Szoveg;       // its text (the agent's full name)
    int allListTul = 0;      // 0 agents, 1 car dealers
    QString text1, text2;    // from and to
    int rdatra = 0;          // 0 contract start, 1 date recorded, 2 leasing expiry
    bool torolt = false;     // deleted contracts too
    qint32 foBiztosito = 0;  // ID of főbiztosító, 0 for every one
    QString foBiztositoSzoveg;
    qint32 foModozat = 0;  // FőModKod, 0 for every one
    QString foModozatSzoveg;
    int jutIdoszak = 2;  // 0 yearly, 1 half-yearly, 2 quarterly, 3 monthly
};

// An agent is chosen for the holdings and anniversary lists: the value read as a number is not 0.
bool ugynokValasztva(const QVariant& uk1Ertek);
// An agent is chosen for the client list: the value is neither -1 nor empty.
bool ugynokValasztvaUgyfellistahoz(const QVariant& uk1Ertek);
// 1, 3, 5 by the date kind, one more with deleted contracts.
int datumFajtaKod(int rdatra, bool torolt);
// "É", "F", "N", "H".
QString idoszakBetu(int jutIdoszak);
// The caption of Label1 by the date kind.
QString datumFajtaFelirat(int rdatra);

// The six values of Állománylista and D_Évfordulóslista: the dates as dates (the spreadsheet way;
// an empty or wrong date text raises legacy::RuntimeError) or as their texts (the report way).
QVariantList allomanyListaParameterek(const ListaMezok& m, bool datumkent);
// The three values of d_UgyfelLista.
QVariantList ugyfelListaParameterek(const ListaMezok& m, const QDate& ma);
// The six values of D_JutalekBevEsKiad.
QVariantList jutalekOsszesitoParameterek(const ListaMezok& m);

// The stored procedure of a list code.
QString listaEljaras(int kod);
// What the report window reads of the window's fields, named as the controls are: "<field>" a text
// box's text, the agent field's value (absent when no agent is chosen), an option group's chosen
// index, a check box's value (1 checked, 0 not), a drop-down's item data (absent when nothing is
// chosen); "<field>.text" the shown text of the agent field and of the drop-downs.
QVariantMap jelentesMezok(const ListaMezok& m);

// The spreadsheet way: the list's procedure called with the values of the fields (the dates of the
// holdings and anniversary lists converted to dates), with no time-out.
db::ResultSet listaLekerdez(db::Connection& conn, int kod, const ListaMezok& m, const QDate& ma);

// The window's drop-downs: the main insurers (ID, BiztosítóNeve) by name and the main modes
// (FőModKod, Megnevezés, Id, Ervdattol, Ervdatig) as the table gives them.
db::ResultSet foBiztositok(db::Connection& conn);
db::ResultSet foModozatok(db::Connection& conn);
// The Ertek of an installation setting row; nothing when the row is missing.
std::optional<QString> telepitesiBeallitas(db::Connection& conn, int id);

// The agent field's search: the agents whose name (by name) or old code begins with the text,
// agents or car dealers by `kereskedok`, only those who have not left when `csakAktiv`.
db::ResultSet ugynokKereses(db::Connection& conn, const QString& szoveg, bool nevSzerint, bool csakAktiv,
                            bool kereskedok);
// One agent by key (the own-data fill).
db::ResultSet ugynokKulccsal(db::Connection& conn, const QVariant& ukkod);
// The field's five columns per agent: 0 name or old code, 1 the other (with the title), 2 key,
// 3 full name, 4 position. Agents without the column-0 value are left out.
QVector<QVector<QVariant>> ugynokSorok(const db::ResultSet& rs, bool nevSzerint);

}  // namespace kelvora::commission
