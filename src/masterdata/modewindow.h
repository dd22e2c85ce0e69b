#pragma once

#include "common/rules/recordeditor.h"
#include "db/resultset.h"
#include "masterdata/moderecord.h"
#include "masterdata/yearkey.h"

#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::masterdata {

// "Módozat és jutalékkulcs kezelés": the insurers, the modes of the chosen insurer, the chosen
// mode's data, its year commission rows and its MLM factor bands. The window state (Allapot):
// 0 browsing, 1 editing a mode, 2 a year row, 3 an MLM band; negative while the program fills it.
class FrmModozatRogz : public QWidget {
    Q_OBJECT

  public:
    const FieldForm& mezok() const { return *mezok_; }
    explicit FrmModozatRogz(QWidget* parent = nullptr);
    ~FrmModozatRogz() override;

    enum Gomb { Uj = 0, Modosit = 1, Megsem = 2, Rogzites = 3, EvUj = 4, EvModosit = 5, EvTorles = 6 };
    enum Racsok { BiztositoRacs = 0, ModozatRacs = 1, EvRacs = 2, MlmRacs = 3 };
    void CmdB_Click(int index);

    qint16 allapot() const { return Allapot; }
    bool ujRekord() const { return UjRekord; }
    const db::ResultSet& racsRekordok(int racs) const { return rekordok_[racs]; }

    // The fields as records.
    ModozatAdat modozatMezok() const;
    EvKulcsAdat evKulcsMezok() const;
    MlmSavAdat mlmMezok() const;

    std::array<Racs*, 4> FGData{};
    QTabWidget* SSTab1 = nullptr;
    std::array<QPushButton*, 7> CmdB{};

    // Tab 0: the mode.
    QLineEdit* Megnevezés = nullptr;
    QComboBox* CmbTípus = nullptr;
    QLineEdit* RövidNév = nullptr;
    QLineEdit* TxtMLM = nullptr;
    QComboBox* CmbÉvford = nullptr;
    QLabel* LblÉvford = nullptr;
    QLineEdit* txtSztornotartalek = nullptr;
    QCheckBox* chkMegjelenit = nullptr;
    QCheckBox* Évfüggő = nullptr;
    std::array<QLineEdit*, 8> Text1{};
    QCheckBox* chkLUHNkell = nullptr;
    QComboBox* cmbKotUtem = nullptr;
    QComboBox* cmbFentUtem = nullptr;
    QComboBox* cmbJutalekAlap = nullptr;
    QLineEdit* txtAllListKodok = nullptr;
    QPushButton* CommandButton1 = nullptr;
    QPushButton* cmdListakeszit = nullptr;
    QLineEdit* TxtResp = nullptr;
    QLabel* LblResp = nullptr;
    QComboBox* CmbNyomtatvány = nullptr;
    QLabel* LblPublikus = nullptr;
    QLabel* LblModozatonkenti = nullptr;
    // Tab 0: the year row.
    QLineEdit* TxtÉv = nullptr;
    QLineEdit* TxtKjut = nullptr;
    QLineEdit* TxtKKJut = nullptr;
    QLineEdit* TxtKFenn = nullptr;
    QLineEdit* TxtKKFenn = nullptr;
    QLabel* LblKifizetett = nullptr;
    // Tab 1: the MLM band.
    QLineEdit* TxtMLMÉv = nullptr;
    std::array<QLineEdit*, 2> TxtMLMTartam{};
    std::array<QLineEdit*, 2> TxtMLMÉvesdíj{};
    std::array<QLineEdit*, 2> TxtMLMBizt{};
    QComboBox* CmbMLMGyak = nullptr;
    QComboBox* CmbMLMMód = nullptr;
    QLineEdit* TxOFaktor = nullptr;
    QLineEdit* TxtMLmFaktor = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Layout (modewindow.cpp).
    void epit();
    std::unique_ptr<FieldForm> mezok_;  // the fields, made from the window's field table
    // the mode, the year row and the MLM band being changed: each its version as listed, its listed
    // values and its fields as the change began
    RecordEditor szerkeszto_;
    RecordEditor evSzerkeszto_;
    RecordEditor mlmSzerkeszto_;
    QVBoxLayout* evGombok_ = nullptr;  // the year-row buttons' column on the mode tab
    QWidget* modozatLap();
    QWidget* mlmLap();
    void racsFejlecek();

    // Filling and state (modewindowstate.cpp).
    void Form_Load();
    void BiztositoRacsTolt();
    void ModozatRacsTolt();
    void EvKulcsRacsTolt();
    void MlmFaktorRacsTolt();
    void fillGrid(int racs, const db::ResultSet& rekordok, const QStringList& mezok);
    void NyomtatvanyTipusTolt();
    void ModozatBetoltes();
    void EvKulcsBetoltes();
    void MlmFaktorBetoltes();
    void AllapotAlkalmaz();
    void FGData_RowColChange(int racs);
    void racsValtas(int racs);
    void racsPozicional(int racs, const QString& mezo, qint32 ertek);

    // Buttons (modewindowstate.cpp).
    void modozatKezd(bool uj);
    void evKulcsKezd(bool uj);
    void mlmSavKezd(bool uj);
    void modozatMentes();
    void modozatSzerkesztoBetolt();
    void evKulcsMentes();
    void evSzerkesztoBetolt();
    void mlmSavMentes();
    void mlmSzerkesztoBetolt();
    void evKulcsTorles();
    void modozatKodEllenorzes();
    void modozatLista();

    bool vanAktualis(int racs) const;
    QVariant aktualisErtek(int racs, const QString& mezo) const;
    QVariant aktualisFoBiztTipus() const;
    bool mlmFulLatszik() const;

    qint16 Allapot = -1;
    bool UjRekord = false;
    std::array<db::ResultSet, 4> rekordok_;
    QVariant betoltottNyomtatvany_;  // MODKIFSZ of the mode loaded, written back on a save
    bool megjelenitUres_ = false;    // the mode loaded has no MODJKP2
};

// Registers the window under the form name "frmMódozatRögz".
void registerModeWindow();

}  // namespace kelvora::masterdata
