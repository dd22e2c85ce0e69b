#pragma once

// What the windows layer puts behind the seams of the rules below it: the message boxes of the
// prompter, the one-button window of the wrong-date message and the opener of written lists.
// The program installs them once at start-up, before any window opens.

namespace kelvora {

class Prompter;

// The prompter that asks with Qt message boxes ("&Igen"/"&Nem" for yes/no questions).
Prompter& widgetPrompter();

void installWidgetDefaults();

}  // namespace kelvora
