#pragma once

#include "common/rules/prompt.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kelvora::masterdata {

// The drop-down and field helpers that the insurer, mode and financier windows share.

// Chooses the first item whose item data equals the value (the shared KomboItemDataKivalaszt);
// a null or non-numeric value chooses no item.
void komboItemDataKivalaszt(QComboBox* kombo, const QVariant& ertek);

// Item data and field values compare as numbers when both read as numbers, else as texts.
bool ugyanazAzErtek(const QVariant& a, const QVariant& b);

// A field value as a text box shows it: the empty text for a null, a decimal with a decimal comma.
QString mezoSzoveg(const QVariant& ertek);

// Closes a feature window: its frame in the main window's work area when it has one.
void ablakBezar(QWidget* ablak);

// Escape anywhere on the window closes it.
void escBezarja(QWidget* ablak);

// Runs one step of a user action. An error of one of the listed kinds is shown as the work's
// failure (with the error's description) under the window's title and gives false; any other
// error passes on.
template <typename F>
bool lepesProbal(const QString&, const QString&, F& lepes) {
    lepes();
    return true;
}

template <typename Hiba, typename... Tobbi, typename F>
bool lepesProbal(const QString& cim, const QString& munka, F& lepes) {
    try {
        return lepesProbal<Tobbi...>(cim, munka, lepes);
    } catch (const Hiba& e) {
        showFailure(munka, e.description(), cim);
    }
    return false;
}

}  // namespace kelvora::masterdata
