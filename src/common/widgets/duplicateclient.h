#pragma once

// The duplicate-client check: before a new client is recorded, the clients whose names resemble
// the typed one are listed (the client search procedure D_UgyfelTallozo_csoport), and the user
// either picks the existing client or declares that the client is not in the list.
//
//   D_Kapcsolat k = D_Kapcsolat::munkamenetbol();
//   k.UFNev = typedName;
//   k.LetezoUgyfel();
//   if (letezoUgyfel().Kivalasztott > 0) ... an existing client was chosen; -1: a new client.

#include "db/resultset.h"

#include <QString>
#include <QVariant>

namespace kelvora {

namespace db {
class Connection;
}

// The answer of the dialog "Létező ügyfelek", kept from one check to the next as the dialog's
// single instance keeps its members.
struct LetezoUgyfelValasz {
    // The chosen client's key; -1 when the client is not in the list or nothing similar exists.
    qint32 Kivalasztott = -1;
    // The chosen row's five visible cells, each followed by ";", when the choice was made by a
    // double-click; the empty text after a choice made with the buttons.
    QString KivAdatai;
};
LetezoUgyfelValasz& letezoUgyfel();

class D_Kapcsolat {
  public:
    db::Connection* Adatok = nullptr;  // the connection the search runs on
    // The clerk's search scope: the rights level, the own-data restriction (0: every client) and
    // the own agent of the own-and-subordinate restriction (0: none).
    qint16 JogSzint = 0;
    QVariant CsakSajatAdat = 0;
    QVariant SajatUkKod = 0;
    QString UFNev;     // the typed client name
    qint32 UGKod = 0;  // after LetezoUgyfel: the chosen key, or -1
    QString UGadatok;  // after LetezoUgyfel: KivAdatai, or "" with nothing similar

    // The session's connection and the clerk's scope, as the window takes them.
    static D_Kapcsolat munkamenetbol();

    // Searches the similar clients under the scope and, when there are any, asks the
    // user in the modal dialog. Database failures reach the caller; no dialog is shown then and
    // the dialog's answer is not touched.
    void LetezoUgyfel();
};

}  // namespace kelvora
