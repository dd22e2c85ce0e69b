#pragma once

#include <QString>

class QWidget;

namespace kelvora {

// The application name under which window placements are kept in the per-user settings store:
// the system's Hungarian description (not the name of the login profiles).
inline constexpr char kAblakHelyzetAlkalmazas[] = "Szerződés és jutaléknyilvántartó rendszer";

// The store key of one placement value of a window: the application name, the section
// "Window Startup\" with the window's tag text (its object name when it has no tag), the key.
QString ablakHelyzetKulcs(const QWidget* ablak, const QString& kulcs);

// Saves (`ment` true) or restores the placement of a window in userSettings(), under the section
// of the window. Saving writes "State" (0 normal, 1 minimised, 2 maximised) when the state is
// included; unless the window is minimised, "Top", "Left" and "State" (in pixels, the platform's
// window units), "Width" and "Height" when included; then "Visible" ("True"/"False") when included.
// Restoring reads only "Visible" and "State" (when included), each with the window's current value
// as default, and applies them. A window inside an MDI frame is placed by its frame.
void AblakHelyzetKezel(QWidget* ablak, bool ment, bool szelesseg, bool magassag, bool lathatosag,
                       bool allapot);

}  // namespace kelvora
