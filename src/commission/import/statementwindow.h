#pragma once

// The statement windows' load side: "Jutalék betöltés és ellenőrzés" (frmJutEll) and "Floppys
// jutalékok" (Floppysjutalékok). The insurer box, the load button with its progress label, the
// deletion of loaded items, the layout editor frame (opened with Ctrl and the right mouse button
// on the insurer box, or for any insurer of the register by the new-layout button) and the insurer-specific
// operations. What they decide and store lives in the plain modules beside this file; the window only
// forwards.

#include "commission/import/statementinsurers.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementwindowfields.h"
#include "common/rules/recordeditor.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
}

namespace kelvora::commission::import {

class ItemListPanel;
class RowTablePanel;

class StatementWindow : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { Check, Electronic };
    explicit StatementWindow(Kind kind, QWidget* parent = nullptr);
    ~StatementWindow() override;
    const FieldForm& mezok() const { return *mezok_; }
    // The layout editor's boxes (layoutEditorFields()).
    const FieldForm& layoutForm() const { return *layoutForm_; }

    QComboBox* FőBizt = nullptr;
    QPushButton* Command4 = nullptr;     // load
    QPushButton* Command5 = nullptr;     // deletion
    QPushButton* cmdUjLeiras = nullptr;  // a layout for an insurer of the register
    QLabel* LblFRec = nullptr;
    QLineEdit* Text1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QLineEdit*, 28> txtAdat{};
    std::array<QLabel*, 28> Label2{};
    QPushButton* cmdRogzit = nullptr;
    QPushButton* cmdBetoltCKbol = nullptr;
    QPushButton* cmdMegsem = nullptr;
    QPushButton* cmdAhbGenerali = nullptr;
    QPushButton* cmdAhbJutalek = nullptr;
    QPushButton* cmdJutaleklista = nullptr;
    QPushButton* cmdHianyzoKotvenyek = nullptr;
    QPushButton* cmdEuropaJutalek = nullptr;
    ItemListPanel* lists = nullptr;
    RowTablePanel* rowTable = nullptr;

    // The open-file dialog (tests put their own here): the chosen path, or nothing for Cancel.
    std::function<std::optional<QString>(const QString& title)> fileChooser;
    // The insurer picker of the new-layout button (tests put their own here): the chosen
    // insurer's code, or nothing for Cancel.
    std::function<std::optional<QString>(const QList<StatementInsurer>& insurers)> insurerChooser;

    void JutalekfajlBetoltes();
    void Command5_Click();
    // The mouse release over the insurer box: Ctrl alone with the right button opens the editor.
    void FőBizt_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // Opens the editor for an insurer picked from the register: its layout, or empty fields with
    // its code when it has none yet; the insurer is chosen in the box.
    void cmdUjLeiras_Click();
    void cmdRogzit_Click();
    void cmdMegsem_Click();
    void cmdBetoltCKbol_Click();
    // Fills the insurer box again (the window's start).
    void fillInsurers();
    bool loading() const { return loading_; }
    // The summary list, then the detail list of its first row.
    void refreshLists();
    void HianyzoKotvenyListaMutat();
    void EuropaJutalekBetoltes();

  public slots:
    // Its menu entry chosen again: the lists show the items as they stand now (other workstations
    // load, post and delete them too), the chosen summary row kept.
    void shownAgain();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString insurerCode() const;
    // Shows the insurer's layout as read (none: the new layout's texts) in the editor.
    void showLayout(const QString& insurer, const std::optional<db::Versioned<StatementLayout>>& layout);
    void showLayout(const std::array<QString, 28>& texts);
    QString openedLayoutKey_;  // the key field's text when the editor was opened
    QString openedInsurer_;    // the insurer whose layout the editor opened
    // its version and values as read, and the boxes as they showed them (none read: version -1)
    RecordEditor layoutEditor_{layoutEditorFields()};

    Kind kind_;
    std::unique_ptr<FieldForm> mezok_;
    std::unique_ptr<FieldForm> layoutForm_;
    bool loading_ = false;
};

}  // namespace kelvora::commission::import
