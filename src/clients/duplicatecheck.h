#pragma once

#include "db/resultset.h"

#include <QDialog>
#include <QString>

namespace kelvora {
class Racs;
}

namespace kelvora::clients {

// The clients similar to a typed name, by the shared client search (the user's rights group,
// own-data agent and own agent code of the session).
db::ResultSet letezoUgyfelek(const QString& nev);

// "Létező ügyfelek": the similar clients of a new client's name; the user says whether the client
// is among them. Kivalasztott: the chosen client's code, or -1 ("&Nincs a listában").
class LetezoUgyfelDialog : public QDialog {
    Q_OBJECT

  public:
    explicit LetezoUgyfelDialog(const db::ResultSet& ugyfelek, QWidget* parent = nullptr);
    int Kivalasztott = -1;
    Racs* lista = nullptr;

  private:
    db::ResultSet ugyfelek_;
};

// LetezoUgyfel: shows the dialog when the name has similar clients and gives the code the user
// chose, or -1 (not on the list, or nothing similar).
int LetezoUgyfel(const QString& nev);

}  // namespace kelvora::clients
