#pragma once

#include "clients/clientfields.h"
#include "clients/clientform.h"
#include "clients/clientsave.h"
#include "common/rules/recordeditor.h"

#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::clients {

// The client editor "Ügyfél módosítás": finding a client (search combo, client code, mandate
// number), viewing it (browse mode: the fields' mirror labels) and entering or changing it (edit
// mode). What it decides and stores lives in the client record functions; the window copies its
// fields into an UgyfelUrlap and back.
class frmUjUgyfelModosito : public QWidget {
    Q_OBJECT

  public:
    explicit frmUjUgyfelModosito(QWidget* parent = nullptr);
    ~frmUjUgyfelModosito() override;

    static QString formName() { return QStringLiteral("frmUjUgyfelModosito"); }

    // Form-level state.
    qint16 Uzemmod = 0;  // 0 browse, 1 edit
    bool UjUgyfel = false;
    int MentesRendben = 0;
    int KeresettMasolas = 0;
    QVariant ElozoBillentyu, UtolsoBillentyu;
    double OsszSzazalek() const { return allapot_.racs.OsszSzazalek; }
    const UzletkotoRacs& uzletkotoRacs() const { return allapot_.racs; }

    // The controls made from the field table (clientfields.h).
    const FieldForm& mezok() const { return *mezok_; }

    // The fields as a record, and the record written back into the fields.
    UgyfelUrlap urlap() const;
    void urlapBeallit(const UgyfelUrlap& u);

    // The window's operations.
    void CmdB_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void UgyfelBetolt();
    void UrlapAllapotFrissit();
    void UzletkotoReszRacsBeallit();
    void ÜgyfKód_KeyDown(qint16 keyCode, qint16 shift);
    void MegbSorsz_Ker_KeyDown(qint16 keyCode, qint16 shift);
    void MegbSorszáma_KeyDown(qint16 keyCode, qint16 shift);
    void CímIrSzám_LostFocus();
    void LevcISz_LostFocus();
    void Név_LostFocus();
    void Magánszemély_Click();
    void cmbRogzit_Click();
    void CmdModosit_Click();
    void cmbMegsem_Click();
    void Kiválasztott_KeyDown(qint16 keyCode, qint16 shift);
    void Üzletkötő_KeyDown(int index, qint16 keyCode, qint16 shift);
    void Text2_KeyDown(qint16 keyCode, qint16 shift);

    // Controls, by their names.
    TobboszlopKombo* Keresett = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* ÜgyfKód = nullptr;
    QLineEdit* MegbSorsz_Ker = nullptr;
    std::array<QToolButton*, 2> CmdB{};
    QToolButton* Command1 = nullptr;
    QToolButton* Command2 = nullptr;
    QTabWidget* SSTab1 = nullptr;

    QLineEdit *Név = nullptr, *CímIrSzám = nullptr, *CímVáros = nullptr, *CímUtca = nullptr,
              *TxtCim_bejelent = nullptr;
    QCheckBox* Magánszemély = nullptr;
    QLineEdit *LevcISz = nullptr, *LevCVaros = nullptr, *LevCUtca = nullptr;
    QLineEdit *PrivátTel = nullptr, *MunkahelyiTel = nullptr, *RádióTel = nullptr, *Email = nullptr;
    QLabel* lblEmail = nullptr;
    QComboBox* AzonosítóTípusa = nullptr;
    QLineEdit *AzonosítóSzáma = nullptr, *AzonosítóKiállító = nullptr;
    QFrame *MagánszemélyAdatai = nullptr, *Cégadatok = nullptr, *Frame1 = nullptr, *ÜkDoboz = nullptr,
           *Fram = nullptr, *Személyes = nullptr;
    QLineEdit *ElőzőNév = nullptr, *SzületésiIdő = nullptr, *SzületésiHely = nullptr, *AnyjaNeve = nullptr,
              *Állampolgársága = nullptr, *Adoazonosito = nullptr;
    QLineEdit *FőTevékenység = nullptr, *Adoszam = nullptr, *txtCegjegyzSzam = nullptr, *Székhely = nullptr,
              *KépviseletreJogosultak = nullptr, *KézbesítésiAdatok = nullptr;
    QLineEdit *Megbízási = nullptr, *MegbSorszáma = nullptr, *MegbStorno = nullptr;
    std::array<TobboszlopKombo*, 3> Üzletkötő{};
    std::array<QLineEdit*, 6> Rész{};
    std::array<QLabel*, 6> százalékCímke{};
    QLineEdit *TxtIg_jöv = nullptr, *TxtTárs_jöv = nullptr, *TxtEgyébjöv = nullptr, *TxtHavikiad = nullptr,
              *TxtPu_kot = nullptr;
    QComboBox* CmbJogviszony = nullptr;
    QLineEdit* txtKamaraiTagszam = nullptr;
    QLabel* lblKamara = nullptr;
    QCheckBox* chkMarketing = nullptr;
    QLineEdit *Munkahely = nullptr, *Foglalkozása = nullptr, *Beosztása = nullptr, *Névnap = nullptr,
              *Hobby = nullptr, *MegkerIdeje = nullptr, *MegkerMódja = nullptr, *Bank = nullptr,
              *Bankszámlaszám = nullptr;
    QComboBox *CsaládiÁllapot = nullptr, *Osztályozás = nullptr;
    QPlainTextEdit* Megjegyzés = nullptr;
    QLineEdit *Rögzítő = nullptr, *RögzDátuma = nullptr, *Módosító = nullptr, *MódDátuma = nullptr;

    TobboszlopKombo* Kiválasztott = nullptr;
    QLineEdit* txtSzazalek = nullptr;
    QToolButton *cmbRogzit = nullptr, *CmdModosit = nullptr, *cmbMegsem = nullptr;
    Racs* grdUzletkotok = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void felepit();
    void bekot();
    void FormLoad();
    void racsMegjelenit();
    void beallitasbolRejtettek();
    void iranyitoszamKeres(QLineEdit* iranyitoszam, QLineEdit* varos);
    void vedett(const std::function<void()>& munka, const QString& mit);

    std::unique_ptr<FieldForm> mezok_;  // the controls of the field table
    // The client as a change of it began (its version, stored values and fields).
    RecordEditor szerkeszto_{ugyfelMezok(), ugyfelTaroltMezok()};
    UgyfelUrlap allapot_;  // what the fields do not hold: the agent grid, the loaded row, switches
    bool betoltve_ = false;
    bool iras_ = false;  // the fields are being written from a record
};

// Registers the window's factory.
void registerClientEditorWindow();

}  // namespace kelvora::clients
