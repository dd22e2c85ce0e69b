#pragma once

// The check that a window shows every text in full: no label, button, check box, group title,
// tab or grid heading is narrower (or lower) than its text needs in the widget's own font, with
// the style's margins; no grid that shows values has lost all its headings; no caption is a control's name
// ("Label3") and no window's caption is one of its check boxes; no text field is narrower than what it must
// show (its value, a date or an amount by its kind, or three digits), and no drop-down narrower than the
// widest item of its list.

#include <QStringList>
#include <functional>

class QWidget;

namespace kelvora::test {

// One line per text that does not fit: "object name: \"text\" needs N, has M". Only widgets that
// are visible are looked at; a grid column of width 0 (a hidden column) is skipped.
QStringList clippedTexts(QWidget* window);

// The grid headings that are a column's bare name ("RekordID", "befizeto") rather than a heading.
QStringList bareColumnHeadings(QWidget* window);

// Turns the event loop until the layouts of the window have settled: no control of it moved, resized,
// came or went in two turns running (a grown label asks each layout above it in turn), at most 50 turns.
void settleLayouts(QWidget* window);

// The checks here read where the controls stand and the room their texts need, never what is drawn:
// a window looked at page by page and entry by entry is laid out, shown, exposed and activated as
// ever, but not drawn meanwhile (its updates are off, and so are those of the controls it gets).
void lookWithoutDrawing(QWidget* window);

// The main window as a clerk has it, looked at without drawing: 1280 x 800, shown and exposed, and
// with `active` the active window as well. Whether it came so far.
[[nodiscard]] bool showMainWindow(QWidget* main, bool active = true);

// Shows the window at its opening size, lets the layouts settle and returns clippedTexts().
QStringList clippedTextsWhenShown(QWidget* window);

// Puts a long entry (a long insurer's name) in each shown drop-down of the window in turn, editable
// ones as typed text and the others as a list item chosen, and takes it out again: one line for each
// drop-down whose long entry moved or resized another control of the window or resized the window
// (saying so when it made it larger than `largest`). A drop-down keeps its width; a long entry scrolls in it.
QStringList dropDownsMovingNeighbours(QWidget* window, QSize largest = QSize(1280, 800));

// Types a long text into each shown text field of the window that takes typing, key by key as a
// clerk's keyboard gives it (the window's own handlers and the field's key filters running), and
// takes it out again: one line for each field whose typed text moved or resized another control of the window
// or resized the window. What is typed scrolls in its field; the field is as wide as it opened.
// The focus goes from field to field meanwhile, into each and out of it by Tab, and leaving a
// field its check says what it says once: a line too for each move after which more was said.
QStringList typingMovingNeighbours(QWidget* window);

// Takes the window from one of its modes into another by `change` (the command a clerk gives: "Módosít",
// "Mégsem"), and returns one line for each control seen before and after (shown, and not lying
// under a control shown over it, as a mirror label under its field) that now stands elsewhere
// or is sized otherwise in the part of the window that holds it (however far that part is scrolled),
// and one for a window resized: going between modes moves no field, so the clerk finds each where she
// saw it, and the columns of the window keep their split. What `change` says is answered as Esc
// answers it.
QStringList modeChangeMovingControls(QWidget* window, const std::function<void()>& change);

// Puts the focus on each shown field of the window in turn, as a click does, and leaves it by Tab,
// as the fields stand (a new entry's empty fields, say): one line for each move of the focus after
// which the checks of the fields left said more than one thing, two fields sending the focus to and
// fro, each check taking it back after its message. The window in front meanwhile; its messages and
// questions answered as Esc answers them. (typingMovingNeighbours says the same as it types.)
QStringList fieldsSendingTheFocusToAndFro(QWidget* window);

// The fields a clerk clicks into and finds another control lying over: for each shown, enabled text
// field, drop-down, spin box and check box of the window, the control a mouse click at its middle
// reaches must be the field itself (or a part of it). One line per field covered, naming what covers it.
QStringList fieldsCoveredFromClicks(QWidget* window);

}  // namespace kelvora::test
