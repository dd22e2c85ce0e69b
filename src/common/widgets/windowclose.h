#pragma once

// How a feature window closes: Escape, its close box, the frame of the main window and the end of
// the program all close it through one path, and a window with an edit not yet saved asks before
// the edit is lost.

#include <QString>
#include <functional>

class QWidget;

namespace kelvora {

// Closes a feature window: its frame in the main window's work area when it has one.
void ablakBezar(QWidget* ablak);

// What Escape does to a window whose edit is not saved.
enum class EscMentetlen {
    Kerdez,  // asks, as the close box does
    Elvet,   // closes the window and drops the edit without a question (the window's own rule)
    Semmi,   // does nothing while the edit lasts (the window's own rule)
};

// Escape anywhere on the window closes it; an open drop-down list takes its Escape itself and
// closes alone. With `mentetlen`, a window whose edit is not saved asks before it is closed (close
// box, Escape unless `esc` drops the edit, the main window's closing) and stays open when the user
// answers No.
void escBezarja(QWidget* ablak, std::function<bool()> mentetlen = {},
                EscMentetlen esc = EscMentetlen::Kerdez);

// The same question for a window that Escape does not close.
void bezaraskorKerdez(QWidget* ablak, std::function<bool()> mentetlen);

// Whether the window asks before an unsaved edit is lost (the tests of every editor read it).
bool kerdezBezaraskor(const QWidget* ablak);

// The question asked before an unsaved edit is discarded. Enter answers it No, which keeps the
// window and the edit; only a Yes chosen as such discards.
QString elvetesKerdes();

}  // namespace kelvora
