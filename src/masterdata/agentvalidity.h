#pragma once

// Rows valid from a date to a date (an empty end: open-ended), as the agents' rates per main
// insurer and the override commissions keep them: which of them are current, and their colours.

#include "db/clock.h"

#include <QColor>
#include <QDate>
#include <QVariant>

namespace kelvora::masterdata {

enum class Ervenyesseg {
    Nincs,           // none of the tests matches
    Lejart,          // ended before today
    Ervenyes,        // valid today
    MegNemErvenyes,  // starts after today
    Ellentmondo      // its start lies after its end
};

// The tests in order, a later match overriding an earlier one; an open end counts as today plus
// one day. A row ending today is still valid today (the lists take both ends as inclusive).
Ervenyesseg ervenyesseg(const QDate& tol, const QDate& ig, const QDate& ma);
// The same from stored values (dates or date texts; null for an open end).
Ervenyesseg ervenyesseg(const QVariant& tol, const QVariant& ig, const QDate& ma = clock::today());

struct SorSzinek {
    QColor hatter;  // invalid: the grid's default
    QColor betu;
};

// The colours of the rates per main insurer (a current row white) and of the override commissions
// (a current row light blue).
SorSzinek jutalekSorSzinek(Ervenyesseg e);
SorSzinek feluljutalekSorSzinek(Ervenyesseg e);

// A stored date value as a date (QDate, QDateTime or a date text); an invalid date for null.
QDate datumErtek(const QVariant& v);

}  // namespace kelvora::masterdata
