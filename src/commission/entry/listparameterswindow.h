#pragma once

#include "commission/entry/listparameters.h"

#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvora {
class FieldForm;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::commission {

// How a list goes the report way: the report code and the window's fields as the report window
// reads them (jelentesMezok). The report layer installs its opener; without one the report way says
// that printing is not available.
using JelentesMegnyito = std::function<void(int kod, const QVariantMap& mezok)>;
void setJelentesMegnyito(JelentesMegnyito megnyito);

// "Állománylista készítés paraméterei" (Állománylista): the parameters of the holdings,
// anniversary, client and commission-summary lists, which go to the report window or, with the
// spreadsheet box checked, to a list file.
class Allomanylista : public QWidget {
    Q_OBJECT

  public:
    explicit Allomanylista(QWidget* parent = nullptr);
    ~Allomanylista() override;

    static QString caption() { return QStringLiteral("Állománylista készítés paraméterei"); }

    // The fields' values as the lists and the report window read them.
    ListaMezok mezok() const;
    // The form its fields are built by.
    const FieldForm& form() const { return *mezok_; }

    void AllListaBeallitasok();
    void RDatra_Click();
    void JutListNyom_Click();
    void cmbEvfordulosLista_Click();
    void cmdUgyfListNyomt_Click();
    void cmdJutalekok_Click();
    void AllListaUzletkotoKeres(qint16 kod);

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RDatra[3] = {};
    QCheckBox* Törölt = nullptr;
    QComboBox* BiztositoCB = nullptr;
    QComboBox* ModozatCB = nullptr;
    TobboszlopKombo* ÜK1 = nullptr;
    QRadioButton* ÁllListTul[2] = {};
    QRadioButton* optJutOsszesites[4] = {};
    QCheckBox* chkExcelbe = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* JutListNyom = nullptr;
    QPushButton* cmbEvfordulosLista = nullptr;
    QPushButton* cmdUgyfListNyomt = nullptr;
    QPushButton* cmdJutalékok = nullptr;

  private:
    void betolt();
    void sajatUgynok();
    void lista(int kod);
    void jelentes(int kod);
    int valasztott(QRadioButton* const* gombok, int db) const;

    qint16 utolsoBillentyu_ = 0;
    qint16 elozoBillentyu_ = 0;
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora::commission
