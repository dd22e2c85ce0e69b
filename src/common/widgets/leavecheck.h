#pragma once

// Leaving a field: the field's own check (a required value, a range in order, a look-up) runs once
// the focus has gone from the field to another control, by Tab, a click or a step of the window. A
// message box, a drop-down list, a menu or another window taking the focus is not leaving: the
// clerk has not moved on in her window.
//
// One check of a window at a time. While a leave check runs, with its message and the focus it puts
// back, leaving another field of the same window checks nothing: the focus only passed that field
// on its way back, the clerk never left it. So a check that fails puts the focus back once, and two
// neighbours that each take the focus back after their message never send it to and fro.
//
//     onLeave(Sorszam1, [this] { Sorszam1_LostFocus(); });
//     onEditingFinished(TxtCikkszam, [this] { cikkAtvesz(); });  // left, or Enter pressed in it

#include <functional>

class QAbstractSpinBox;
class QLineEdit;
class QWidget;

namespace kelvora {

// From now on `check` runs each time the focus leaves `field` for another control, but not while
// the field's signals are blocked: a window's form blocks them as the window goes (a window that
// makes its fields itself blocks them in its destructor), so that no check runs on a window half
// destroyed, as when it is closed, or the program ends, while the field has the focus.
void onLeave(QWidget* field, std::function<void()> check);

// From now on `check` runs as a leave check each time the field says the clerk is done with it
// (editingFinished: she leaves it, or presses Enter in it).
void onEditingFinished(QLineEdit* field, std::function<void()> check);
void onEditingFinished(QAbstractSpinBox* field, std::function<void()> check);

// Runs `step` as a leave check of the window `field` stands in: a check put off until the focus has
// settled, or the focus put back later. Runs nothing and returns false while another leave check of
// that window runs.
bool asLeaveCheck(QWidget* field, const std::function<void()>& step);

// True while a leave check of the window `field` stands in runs.
bool leaveCheckRunning(const QWidget* field);

}  // namespace kelvora
