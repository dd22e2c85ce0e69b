#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kelvora::commission::import {

// One commission item read from a statement line or row, as it goes into D_BiztJutalek.
struct StatementItem {
    QString ktvszam;
    QString ugnev;
    double jutalap = 0;
    double jutszazal = 0;
    double jutosszeg = 0;
    std::optional<QDate> ervtol;
    std::optional<QDate> ervig;
    QString uzletkotokod;
    QString juttipus;
    QString feluljutalek;
    QString rendszam;
    QString modozat;
};

}  // namespace kelvora::commission::import
