#pragma once

// "Üzletkötő kiválasztása" (frmUzletkotoValaszt): a small modal window in which the user searches
// an active sales agent and takes it over into the contract editor's first agent drop-down. The
// chosen agent's key is also left in the session's ValasztottUkKod (0: no agent chosen).

#include "common/widgets/formbuilder.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;

namespace kelvora {

class TobboszlopKombo;

class frmUzletkotoValaszt : public QDialog {
    Q_OBJECT

  public:
    // `szerkesztoUK1`: the drop-down that receives the choice (the editor's ÜK1); may be null.
    explicit frmUzletkotoValaszt(TobboszlopKombo* szerkesztoUK1, QWidget* parent = nullptr);

    QLabel* Label17 = nullptr;
    TobboszlopKombo* UK1 = nullptr;  // "ÜK1"
    QPushButton* cmbKivalaszt = nullptr;

    // Ctrl+Enter in ÜK1: lists the active agents whose name or visible code (per-user setting
    // Kód 1) begins with the text and chooses the first. Finding nobody changes nothing.
    void Kereses();
    // "Kiválasztás": with a chosen row, puts it as the only row of the editor's drop-down, chooses
    // it there, sets ValasztottUkKod and closes; without one, does nothing.
    void Kivalasztas();

    const FieldForm& mezok() const { return *mezok_; }

  private:
    QPointer<TobboszlopKombo> szerkeszto_;
    std::unique_ptr<FieldForm> mezok_;  // the field, made from the window's field table
};

// Shows the window modally for the editor's drop-down: ValasztottUkKod is set to 0 first; the
// result is ValasztottUkKod afterwards (0: closed without a choice).
int UzletkotoValasztas(TobboszlopKombo* szerkesztoUK1, QWidget* parent = nullptr);

}  // namespace kelvora
