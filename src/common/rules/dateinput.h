#pragma once

// The date fields of every window: the field always holds a whole date, the user overtypes its
// digits, and leaving it accepts "yyyymmdd" and "yymmdd" and writes the date back as "yyyy.mm.dd".
// The procedures work on a TextFieldState so that they run without a screen; the line edit
// overloads in common/widgets/dateinputfield.h connect them to a real field.

#include "common/rules/textfieldstate.h"
#include "db/clock.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace kelvora {

// The mark that DatumBevitelIgazit puts at the end of a rejected input.
inline constexpr QChar DatumElutasitasJel = QChar(0x00DF);  // ß

// The texts of the wrong-date message.
QString hibasDatumSzoveg();  // "Nem jó dátumot adott meg"
QString hibasDatumFejlec();  // "Hibás adatbevitel"

// How DatumBevitelIgazit shows its one-button message (text, header). By default it is the
// program's one-button message window; tests install their own. An empty hook restores the default.
using DatumUzenetHook = std::function<void(const QString& uzenet, const QString& fejlec)>;
void setDatumUzenetHook(DatumUzenetHook hook);
// The default itself: the windows layer installs the one-button message window at start-up
// (installWidgetDefaults); without it the message goes through the prompter.
void setDatumUzenetAlap(DatumUzenetHook hook);

// On getting the focus: an empty field gets today as "yyyy.mm.dd"; a field with any text is left alone.
void DatumMezoMaiNapTolt(TextFieldState& field, const QDate& today = clock::today());

// Key down. keyCode: 46 Delete, 8 Backspace, 37 Left arrow; shift: 1 Shift, 2 Ctrl, 4 Alt.
// Without modifiers Delete is swallowed (0) and Backspace becomes Left; Shift+Delete empties the field.
void DatumMezoBillentyuKezel(TextFieldState& field, qint16& keyCode, qint16& shift);

// Key press: the typed character overtypes the one under the caret when the result still fits
// "yyyy.mm.dd" (year starting with 1 or 2); the caret skips the points. keyAscii is always 0 after.
// An empty field first gets today's date as the workstation's short date text.
void DatumMezoGepelesSegit(TextFieldState& field, qint16& keyAscii, const QDate& today = clock::today());

// Validation before the focus leaves: a wrong date keeps the focus (cancel true) with the whole text
// selected; a good one is written back as "yyyy.mm.dd"; an empty field stays empty.
void DatumMezoErvenyesit(TextFieldState& field, bool& cancel);

// Normalises a date text: 6 digits (yymmdd) and 8 digits (yyyymmdd) get their points, 10- and
// 16-character texts are read as they are. Returns the empty text, "yyyy.mm.dd" (or
// "yyyy.mm.dd hh:mm" for a longer text), or a text ending in DatumElutasitasJel after showing the
// wrong-date message. `datum` is rewritten in place (points inserted; emptied for a wrong length).
QString DatumBevitelIgazit(QString& datum);

// Checks a date text without changing it: the empty text for an empty one, the date (a QDate, or a
// QDateTime when a time is given) when it reads, and the number 0 after a plain message box
// ("Nem jó dátumot adott meg", the program's title) when it does not.
QVariant DatumEllenoriz(const QString& datum);
// The text that callers write back from DatumEllenoriz's result: "0" for a wrong date, the empty
// text, or the date as the workstation's short date text.
QString DatumEllenorizSzoveg(const QVariant& eredmeny);

// Due dates. Mode 1: `napok` working days (Monday to Friday; no holiday calendar) forward from
// `kezdet`, counting `napok` down to 0 (a negative count goes backwards, counting up to 0). Any other
// mode: `napok` calendar days. A result outside the years 100-9999 raises legacy::RuntimeError.
QDate DatumLeptet(const QDate& kezdet, qint32& napok, qint16 mod);

}  // namespace kelvora
