#pragma once

// The statement windows' load side: "Jutalék betöltés és ellenőrzés" (frmJutEll) and "Floppys
// jutalékok" (Floppysjutalékok). The insurer box, the load button with its progress label, the
// deletion of loaded items, the layout editor frame (opened with Ctrl and the right mouse button
// on the insurer box) and the insurer-specific operations. What they decide and store lives in
// the plain modules beside this file; the window only forwards.

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora::commission::import {

class ItemListPanel;
class RowTablePanel;

class StatementWindow : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { Check, Electronic };
    explicit StatementWindow(Kind kind, QWidget* parent = nullptr);

    QComboBox* FőBizt = nullptr;
    QPushButton* Command4 = nullptr;  // load
    QPushButton* Command5 = nullptr;  // deletion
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

    void JutalekfajlBetoltes();
    void Command5_Click();
    // The mouse release over the insurer box: Ctrl alone with the right button opens the editor.
    void FőBizt_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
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

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString insurerCode() const;

    Kind kind_;
    bool loading_ = false;
};

}  // namespace kelvora::commission::import
