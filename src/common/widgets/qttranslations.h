#pragma once

namespace kelvora {

// Loads Qt's own Hungarian texts (the buttons of button boxes and message boxes, the file and
// folder dialogs) from the installation's Qt translations, once. Gives false when they are not
// installed: Qt's dialogs then speak English.
bool loadQtTranslations();

}  // namespace kelvora
