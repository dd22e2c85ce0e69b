#pragma once

// A control given the focus stands in view: a scroll area that holds part of a window scrolls to
// the control that takes the focus inside it, whether the user moved there or a check of the
// window put the focus on the field it names.

class QScrollArea;

namespace kelvora {

// From now on, whenever a control inside the area's content takes the focus, the area scrolls
// the control into view, with the frame it stands in when that fits (the field's commands); so
// does the control that holds the focus as the area takes its content.
void keepFocusInView(QScrollArea* area);

}  // namespace kelvora
