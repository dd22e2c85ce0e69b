#pragma once

class QLineEdit;

namespace kelvora::clients {

// Makes a line edit a date field of the client editor: the shared date field, except that an empty
// field gets today's date when a key is pressed in it (not when it merely gets the focus, so that
// moving through the window leaves an unknown date empty), and Delete empties the field.
void ugyfelDatumMezo(QLineEdit* field);

}  // namespace kelvora::clients
