#pragma once

namespace kelvora {

// Loads Qt's own Hungarian texts (the buttons of button boxes and message boxes, the file and
// folder dialogs) from the installation's Qt translations, once, and makes Hungarian the locale of
// Qt's own widgets (the month names of a calendar, the file kinds a file dialog names). Gives false
// when the translations are not installed: Qt's dialogs then speak English.
bool loadQtTranslations();

}  // namespace kelvora
