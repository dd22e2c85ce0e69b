#pragma once

// A control given the focus stands in view: a scroll area that holds part of a window scrolls to
// the control that takes the focus inside it, whether the user moved there or a check of the
// window put the focus on the field it names.

#include <QString>

class QScrollArea;
class QWidget;

namespace kelvora {

// From now on, whenever a control inside the area's content takes the focus, the area scrolls
// the control into view, with the frame it stands in when that fits (the field's commands); so
// does the control that holds the focus as the area takes its content.
void keepFocusInView(QScrollArea* area);

// Puts the focus on the field a check's message names and brings it into view: each tab page that
// holds it comes to the front (an enabled one), the field takes the focus, and every scroll area
// around it scrolls it into view, at once and again once the layouts have placed what the tabs
// showed. A field that cannot take the focus (hidden or disabled) is left alone.
void focusField(QWidget* field);
// The same for the field of `window` named `control` (its object name); nothing for no name.
void focusField(QWidget* window, const QString& control);
// The same, keeping `alsoInView` (the window's search row) in view beside the field in every scroll
// area around both, where the two fit in it together; else the field alone is brought into view.
void focusField(QWidget* field, QWidget* alsoInView);

// The first field of `page` in the window's Tab order that takes the focus (a text field, a
// drop-down, a check box; no command button nor the tabs of a tab set), or nullptr.
QWidget* firstField(QWidget* page);

}  // namespace kelvora
