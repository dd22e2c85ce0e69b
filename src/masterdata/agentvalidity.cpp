/*
 * Sorts a from-to period into one of five states relative to a given day and gives each state its
 * row colours. Stored values are first brought to plain dates, so the rule itself works on dates
 * only, with an invalid date standing for a missing one.
 */
#include "masterdata/agentvalidity.h"

#include "common/rules/legacy.h"

#include <QGuiApplication>
#include <QPalette>

namespace kelvora::masterdata {

QDate datumErtek(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return {};
    // The legacy date form is tried first; otherwise the first ten characters are read as an ISO
    // date, which drops a time part as in "2024-03-01 00:00:00". Unreadable text gives an invalid
    // date, the same as null.
    if (const auto d = legacy::parseDate(t)) return *d;
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    return iso;
}

Ervenyesseg ervenyesseg(const QDate& tol, const QDate& ig, const QDate& ma) {
    // Tomorrow as the end makes an open row fail the test for ended and pass the one for current.
    const QDate vege = ig.isValid() ? ig : ma.addDays(1);
    Ervenyesseg e = Ervenyesseg::Nincs;
    if (tol.isValid() && tol <= ma && vege < ma) e = Ervenyesseg::Lejart;
    if (tol.isValid() && tol <= ma && vege >= ma) e = Ervenyesseg::Ervenyes;
    if (tol.isValid() && tol > ma) e = Ervenyesseg::MegNemErvenyes;
    // Must stay last: a row from 10 May to 1 May, seen on 20 May, has already matched as ended.
    // Without a start date no test matches, whatever the end.
    if (ig.isValid() && tol.isValid() && tol > ig) e = Ervenyesseg::Ellentmondo;
    return e;
}

Ervenyesseg ervenyesseg(const QVariant& tol, const QVariant& ig, const QDate& ma) {
    return ervenyesseg(datumErtek(tol), datumErtek(ig), ma);
}

namespace {
// The two lists differ only in the background of a current row, hence the parameter.
SorSzinek kozos(Ervenyesseg e, const QColor& ervenyesHatter) {
    switch (e) {
        case Ervenyesseg::Lejart:
            return {QColor(64, 64, 255), QColor(128, 255, 255)};
        case Ervenyesseg::Ervenyes:
            return {ervenyesHatter, QColor(0, 0, 0)};
        case Ervenyesseg::MegNemErvenyes:
            return {QColor(192, 192, 255), QColor(0, 0, 0)};
        case Ervenyesseg::Ellentmondo:
            // the system colour of button shadows
            return {QGuiApplication::palette().color(QPalette::Active, QPalette::Dark), QColor(0, 0, 0)};
        case Ervenyesseg::Nincs:
            break;
    }
    return {};
}
}  // namespace

SorSzinek jutalekSorSzinek(Ervenyesseg e) {
    return kozos(e, QColor(255, 255, 255));
}

SorSzinek feluljutalekSorSzinek(Ervenyesseg e) {
    return kozos(e, QColor(160, 160, 255));
}

}  // namespace kelvora::masterdata
