#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace kelvora {

// The program's version for the main window's caption: major.minor.revision.
QString programVerzio();

// The online-sales tariff code of the user from the code the connecting phase left and CTarifa.
int tarifaSzorzoFelhasznalora(int kapcsolodasiKod, const QVariant& ctarifa);

// The last phase of a successful login: rights codes, the main window's caption and status bar,
// the user's session values, unread broadcast messages, the schema gate, the grid colours and the
// settings. Gives false when the attempt ended with the connection-failure message; the program
// end of a refused schema goes through endProgram(). On true the main window is shown and the
// login window (when given) is closed.
bool BejelentkezesUtan(QWidget* loginWindow, QVariant& maxUzId);

// The broadcast-message step alone (for tests): shows the unread messages of d_uzi.
void UzenetekMutatasa(QVariant& maxUzId);

}  // namespace kelvora
