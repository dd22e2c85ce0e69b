#pragma once

#include "commission/structures/salesgroups.h"
#include "common/rules/recordeditor.h"
#include "db/rowversion.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kelvora {
class DatumMezo;
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::commission::structures {

// "Csoportok beállítása" (frmCsoportok): the sales groups, a kind-1 group's payment parameters, a
// dealer group's rate sets per main insurer and a group's members. The reads and saves are
// salesgroups and grouprates; the window shows and forwards.
class FrmCsoportok : public QWidget {
    Q_OBJECT

  public:
    explicit FrmCsoportok(QWidget* parent = nullptr);
    ~FrmCsoportok() override;

    static QString caption() { return QStringLiteral("Csoportok beállítása"); }

    int CsoportMuvelet = 0;
    // the chosen group's version as read with its rate sets: a new set is stored over it
    qint64 csoportVerzio_ = 0;

    void Form_Load();
    void cmbCsoportok_Click();
    void CmdB_Click(int index);
    void JTábla_Click(int index);
    void cmbRogzites_Click();
    void CsoportJutalekRacsTolt();
    // The chosen group's id, -1 when none is chosen.
    qint32 valasztottCsoport() const;
    // The group's own fields as shown (salesGroupStoredFields(): the name, the active mark 1 or 0,
    // the chosen option's position), and putting them back.
    EditValues csoportErtekek() const;
    void csoportErtekekBe(const EditValues& ertekek);
    // A kind-1 group's payment parameters as shown (salesGroupParameterFields(): the date's and the
    // rates' texts, the chosen table kind's index), and putting them back.
    EditValues parameterErtekek() const;
    void parameterErtekekBe(const EditValues& ertekek);
    // The group's name and active mark, made from their table; a kind-1 group's payment
    // parameters, likewise.
    const FieldForm& mezok() const { return *mezok_; }
    const FieldForm& parameterMezok() const { return *parameterMezok_; }

    QTabWidget* SSTab1 = nullptr;
    QComboBox* cmbCsoportok = nullptr;
    QGroupBox* frmCsoport = nullptr;
    QLineEdit* txtCsopNev = nullptr;
    QCheckBox* chkAktiv = nullptr;
    QRadioButton* optJutalap[2] = {};
    QPushButton* CmdB[7] = {};
    QGroupBox* fraJutalek = nullptr;
    QWidget* fraJutaGombok = nullptr;
    QRadioButton* JTábla[8] = {};  // 0, 1, 2, 6 and 7 exist
    QLineEdit* txtKotesiRegi = nullptr;
    QLineEdit* txtKotesiUj = nullptr;
    QLineEdit* txtFenntRegi = nullptr;
    QLineEdit* txtFenntUj = nullptr;
    QLabel* lblKötési = nullptr;
    QLabel* lblFenntartási = nullptr;
    QLabel* lblRégi = nullptr;
    QLabel* lblUj = nullptr;
    QLabel* lblUjErvTol = nullptr;
    QLabel* lblUjErv1 = nullptr;
    QLabel* lblUjErv2 = nullptr;
    DatumMezo* txtUjErvTol = nullptr;
    QLabel* Label33 = nullptr;
    QGroupBox* fraBiztJut = nullptr;
    QComboBox* cmbFoBiztositok = nullptr;
    DatumMezo* txtErvTol = nullptr;
    QLineEdit* txtCascoJut = nullptr;
    QLineEdit* txtCascFennt = nullptr;
    QLineEdit* txtGFBjut = nullptr;
    QLineEdit* txtGFBfennt = nullptr;
    QLineEdit* txtLAKjut = nullptr;
    QLineEdit* txtLAKfennt = nullptr;
    QCheckBox* chkBefolyt = nullptr;
    QCheckBox* ChkJutalékAlap = nullptr;
    QPushButton* cmbRogzites = nullptr;
    QPushButton* cmbKilep = nullptr;
    Racs* grdJutSzazalekok = nullptr;
    Racs* grdCsoporttagok = nullptr;

  private:
    void build();
    QWidget* csoportFul();
    QWidget* jutalekFul();
    QWidget* dealerKeret();
    void csoportGombok(bool szerkeszt);
    void parameterSzerkeszt(bool be);
    void tagokTolt(qint32 id);

    // the chosen group as read: its version, its stored values and its fields as its change began;
    // and the same of its payment parameters
    RecordEditor csoportSzerkeszto_;
    RecordEditor parameterSzerkeszto_;
    CsoportParameterek parameterek() const;
    std::unique_ptr<FieldForm> mezok_;
    std::unique_ptr<FieldForm> parameterMezok_;
};

}  // namespace kelvora::commission::structures
