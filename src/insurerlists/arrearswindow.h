#pragma once

// "Intervenciók feldolgozása" (FrmIntervencio): the arrears items with their filters, the load of
// an insurer's arrears list, the handling of the current item, the print of the arrears list, the
// deletion of a wrongly loaded list and the insurer's import profile.

#include "common/rules/recordeditor.h"
#include "db/resultset.h"
#include "insurerlists/arrearsfields.h"

#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::insurerlists {

struct Handling;

class FrmIntervencio : public QWidget {
    Q_OBJECT
  public:
    explicit FrmIntervencio(QWidget* parent = nullptr);
    ~FrmIntervencio() override;
    static QString caption() { return QStringLiteral("Intervenciók feldolgozása"); }
    const FieldForm& mezok() const { return *mezok_; }

    TobboszlopKombo* FőBizt = nullptr;
    QLabel* LblFRec = nullptr;
    QPushButton* cmdSzures = nullptr;
    QLineEdit* Kezdete = nullptr;
    QPushButton* cmdBetolt = nullptr;
    QComboBox* CmbSzűrés = nullptr;
    QCheckBox* Chck = nullptr;
    TobboszlopKombo* Kiválaszt1 = nullptr;
    Racs* FGData = nullptr;
    QLabel* Label9 = nullptr;
    QGroupBox* fraIntezes = nullptr;
    TobboszlopKombo* Kiválasztott = nullptr;
    QLineEdit* TxtEDátum = nullptr;
    QComboBox* CmbStatusz = nullptr;
    QPushButton* CmdModosit = nullptr;
    QLineEdit* TxtMegj = nullptr;
    QPushButton* CmdNyomt = nullptr;
    QGroupBox* fraTorles = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton* cmbTorles = nullptr;
    QGroupBox* fraParameterek = nullptr;
    QVector<QLineEdit*> Text1;  // 14
    QVector<QLabel*> Label7;    // 14
    QPushButton* Command1 = nullptr;

    std::function<std::optional<QString>(const QString&)> fileChooser;

    void Form_Load();
    void FőBizt_Click();
    void openProfileEditor();
    void IntervencioRacsTolt();
    void cmdSzures_Click();
    void IntervencioIntezesMutat();
    void FGData_RowColChange();
    void CmdModosit_Click();
    void CmdNyomt_Click();
    void cmbTorles_Click();
    void Command1_Click();
    void cmdBetolt_Click();
    // Ctrl+Enter in an agent box: the agents found for its text.
    void searchAgents(TobboszlopKombo& box);
    bool Kezdete_Validate();

    QString chosenInsurer() const;
    // Whether the chosen item's handling shows another value than the one read (typed, not stored).
    bool handlingChanged() const;
    const db::ResultSet& listRows() const { return *list_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill(bool filterButton);
    // The handling of the chosen item as the fields hold it.
    Handling typedHandling() const;
    // After a refused store: the list read again and item `id` shown (false: not on the list).
    bool readItemAgain(const QVariant& id);
    std::unique_ptr<FieldForm> mezok_;
    // The chosen item's handling as shown: the item's version and the fields.
    RecordEditor handling_{arrearsHandlingFields()};
    // The profile as its boxes were read: the profile's version and the boxes.
    RecordEditor profile_{arrearsProfileFields()};
    // The list the grid shows: its first screen until the rest is read.
    std::shared_ptr<db::ResultSet> list_ = std::make_shared<db::ResultSet>();
    int busy_ = 0;
    // The insurer whose profile the boxes were read from.
    QString profileInsurer_;
};

void registerArrearsWindow();

}  // namespace kelvora::insurerlists
