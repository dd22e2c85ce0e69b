#pragma once

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace kelvora {

// Rights in tags.
//
// Every control, menu entry and toolbar button may carry its access rules as text in the dynamic
// property "tag" (a QString). A menu's tag lives on its menuAction(). The markers:
//   <n>        usable only in the listed modes (one or more)
//   (n)        not usable in the listed modes; ignored when the tag holds "<" anywhere
//   ! first    visibility follows usability by mode
//   [code]     enabled only when the user's group holds the code (control rule)
//   $n@        the control's text is copied into label n of the window's label array "Lbl"
//   [c1,Ec2]   list rule of menu entries and buttons: shown only with every code; a code marked
//              with E (either case) disables instead of hiding when it is missing
//
// The label array "Lbl" is the set of QLabel children whose objectName is "Lbl" and whose dynamic
// property "index" holds the element's number (see setArrayIndex / labelArrayElement).
// Applying the rules to a window is common/widgets/rightsapply.h.
//
// The control name of an item is its objectName, also kept in the property "controlName".

inline constexpr char kTagProperty[] = "tag";
inline constexpr char kControlNameProperty[] = "controlName";
inline constexpr char kIndexProperty[] = "index";
// An item that the toolkit must keep visible (for example an entry a platform menu owns): hiding it
// is refused, and the list rule disables it instead.
inline constexpr char kCannotHideProperty[] = "cannotHide";
inline constexpr char kLabelArrayName[] = "Lbl";

void setTag(QObject* item, const QString& tag);
QString tagOf(const QObject* item);
void setControlName(QObject* item, const QString& name);
void setArrayIndex(QObject* item, int index);

// ---- The tag notation as pure functions (no widgets) ----

// The rights codes of a rights list: the JOG values of its rows, in order. A list without a JOG
// column gives no codes.
QStringList jogKodok(const db::ResultSet& jogLista);
// A code is held when one of the codes equals it as text (surrounding spaces do not count).
bool jogListabanVan(const QStringList& jogok, const QString& code);

// Mode test of the control rule: with "<" in the tag, blocked unless "<mode>" occurs; otherwise
// blocked when "(mode)" occurs. The mode is written in decimal, a negative one with its sign.
bool modBlokkol(const QString& tag, int mode);
// The text between the first "[" and the first "]" after it; empty without such a pair.
QString jogKodTagbol(const QString& tag);
// The label number between "$" and the first "@" after it, read as a leading whole number
// (no digits read as 0); nothing without such a pair.
std::optional<int> cimkeIndexTagbol(const QString& tag);

// What the control rule does with one control.
struct VezerloHatas {
    bool erintetlen = true;         // empty tag: the control is left as it is
    bool engedelyezett = true;      // the enabled state to set
    std::optional<bool> lathato;    // the visibility to set ("!" tags only)
    std::optional<int> cimkeIndex;  // the label of "Lbl" that gets the control's text
};
VezerloHatas vezerloHatas(const QString& tag, int mode, const QStringList& jogok);

// What the list rule does with one menu entry or button.
enum class TagHatas {
    Megjelenit,  // made visible (its enabled state untouched)
    Elrejt,      // hidden
    Letilt,      // disabled (its visibility untouched)
};
TagHatas tagHatas(const QString& tag, const std::function<bool(const QString&)>& jogVan);
TagHatas tagHatas(const QString& tag, const QStringList& jogok);

// The clerk's rights: the codes of the session's rights list (JogLista), taken at the window and
// handed to the plain functions that decide by a right.
struct UserRights {
    QStringList codes;
    // True when the list holds the code; false for an empty or unreadable list.
    bool has(const QString& code) const;
    static UserRights munkamenetbol();
};

// The rights catalogue beyond the main window's menus: the codes that windows carry in the tags
// of their own controls, declared by each module at start-up. A new database grants the
// administrator's group every code of the menus and of this catalogue.
void jogKodokRegisztral(const QStringList& codes);
QStringList regisztraltJogKodok();

// A code of the rights catalogue with what the catalogue shows for it: its label, the code of the
// entry it hangs under when its own code does not say (HELY), and its type letter ("A" for the top
// entries, "M", "R" or "T" below them; empty: chosen by the catalogue from the code's shape).
struct JogBejegyzes {
    QString kod;
    QString felirat;
    QString hely;
    QString tipus;
};
// Registers codes with their labels and places. A code registered before without them (or with an
// empty label) takes them; a code already labelled keeps its first label and place.
void jogKodokRegisztral(const QList<JogBejegyzes>& entries);
// Every registered code, in the order first registered; a code given bare has an empty label.
QList<JogBejegyzes> regisztraltJogBejegyzesek();

}  // namespace kelvora
