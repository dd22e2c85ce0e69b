#pragma once

// The dialog "Létező ügyfelek" (LétezőÜgyfél) of the duplicate-client check: a list of the similar
// clients and two buttons. "Szerepel a listán, nem rögzítem" answers the selected row's client,
// "Nincs a listában" answers -1 (a new client); a double-click on a row answers that row's client
// together with its data. The dialog has no close box: it is answered with one of the three. It comes
// up as the clerk leaves the name field: what she types on meanwhile is kept for her window.

#include "db/resultset.h"

#include <QDialog>

class QPushButton;

namespace kelvora {

class Racs;
class TypedAhead;

class LetezoUgyfelAblak : public QDialog {
    Q_OBJECT

  public:
    explicit LetezoUgyfelAblak(QWidget* parent = nullptr);

    Racs* UgyfelLista = nullptr;  // "ÜgyfélLista": name, postcode, town, street, birth date, key (hidden)
    QPushButton* CancelButton = nullptr;  // "&Szerepel a listán, nem rögzítem"
    QPushButton* OKButton = nullptr;      // "&Nincs a listában"

    // Fills the list from the search result (columns 0 key, 1 name, 2 postcode, 3 town, 4 street,
    // 5 birth date, by position) and selects the first data row.
    void ListaTolt(const db::ResultSet& rs);
    // The three answers (they write letezoUgyfel() and close the dialog).
    void SzerepelAListan();
    void NincsAListaban();
    void SorDuplaKattintas();

    bool valaszolt() const { return valaszolt_; }
    // What the clerk typed on while the list was shown, for the window she types in.
    TypedAhead& tovabbGepeles() { return *tovabbGepeles_; }

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    qint32 kivalasztottKulcs() const;
    void alapElrendezes();

    bool valaszolt_ = false;
    TypedAhead* tovabbGepeles_ = nullptr;
};

}  // namespace kelvora
