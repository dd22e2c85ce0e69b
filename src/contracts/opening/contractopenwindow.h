#pragma once

#include "contracts/core/contractstate.h"
#include "contracts/opening/contractopen.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QWidget;

namespace kelvora {
class TobboszlopKombo;
}

namespace kelvora::contracts {

// The controls of the contract window's search row and version list, as the window built them.
struct ContractSearchRow {
    QWidget* window = nullptr;            // holds the "Az ügyfél neve:" labels
    TobboszlopKombo* contract = nullptr;  // Keresendő
    QComboBox* searchKind = nullptr;      // KerAdat
    TobboszlopKombo* client = nullptr;    // KeresettÜgyfél
    QLineEdit* clientName = nullptr;      // Text1
    QComboBox* versions = nullptr;        // CmbPrev
    QString title;                        // the window's caption, over the failure messages
};

// The contract window's search row, version list and opening: finds a contract by a key or by its
// client and opens it (or one of its versions) through the screen-free opening. What the opening
// read goes out as a value (`opened`); the window shows it. Knows the window only by the controls
// of its search row.
class ContractOpener : public QObject {
    Q_OBJECT

  public:
    ContractOpener(const ContractSearchRow& row, EditorState& state, QObject* parent);

    // The opening of the contract chosen in the contract picker (SzerzodesMegjelenit).
    void SzerzodesMegjelenit();
    // The opening of the contract of `key` (the one on screen shown again as stored, whatever the
    // picker holds since).
    void openContract(const QVariant& key);
    void KerAdat_Click();
    void CmbPrev_Click();
    // A client chosen in the client picker: its contracts fill the contract picker.
    void KeresettUgyfel_Click();
    // The version list: "(Aktuális)" and the archived versions, the shown one chosen.
    void showVersions(const QVector<ContractVersion>& versions);
    // The version list read again for the contract on screen (nothing without one); a failed read
    // leaves the list as it is.
    void VerzioListaTolt();

    // What the last opening read.
    const OpenedContract& megnyitott() const { return opened_; }

  signals:
    // Return in the contract picker.
    void searchConfirmed();
    // An opening starts: nothing is read yet.
    void aboutToOpen();
    // A contract was found and read: `key` is the picker's value, `archived` whether a version of
    // the archive is shown.
    void opened(const kelvora::contracts::OpenedContract& contract, const QVariant& key, bool archived);
    // The version list's choice has been opened.
    void versionChosen();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ContractSearchRow row_;
    EditorState& state_;
    OpenedContract opened_;
    bool clientListFilling_ = false;
    QPointer<QLineEdit> clientName_;
    QPointer<QLineEdit> contractText_;
    QPointer<TobboszlopKombo> client_;
};

}  // namespace kelvora::contracts
