#pragma once

// The rights notation applied to a window's widgets, menus and toolbars (the notation itself is
// common/rules/rights.h).

#include "common/rules/rights.h"

#include <QHash>
#include <QList>

class QLabel;
class QObject;
class QWidget;

namespace kelvora {

// The element of the window's label array with that number, or nullptr.
QLabel* labelArrayElement(QWidget* window, int index);
// Every element of the window's label array by its number (the one labelArrayElement gives), from
// one walk over the window: for a caller that looks up many.
QHash<int, QLabel*> labelArrayElements(QWidget* window);

// ---- Applying the rules to a window (reads munkamenet().JogLista) ----

// The control rule applied to every tagged control of the window (widgets and actions, in creation
// order; toolbar buttons are left to TagJogAlkalmaz; feature windows inside it are not entered).
void VezerloJogAlkalmaz(QWidget* window, int mode);
// The list rule applied to every menu entry of the window (top-level menus and commands on the
// menu bar included), in creation order. An entry that cannot be hidden is disabled instead.
void MenuJogAlkalmaz(QWidget* window);
// The list rule applied to one menu entry, toolbar button (QAction), menu or widget.
void TagJogAlkalmaz(QObject* item);

// The items of a window in the order the rules walk them (tests, and the main window).
QList<QObject*> vezerlokSorrendben(QWidget* window);
bool isMenuEntry(const QObject* item);
bool isToolbarButton(const QObject* item);

}  // namespace kelvora
