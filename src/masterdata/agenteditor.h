#pragma once

// "Üzletkötők módosítása" (ÜkMódosít): one sales agent looked up, shown and, with the rights for
// it, changed or recorded new. The record, its checks and its saves are in agentrecord.h; the
// commission systems' panel in agentcommission.h; this window wires them to its controls.

#include "common/rules/recordeditor.h"
#include "common/widgets/formbuilder.h"
#include "db/resultset.h"
#include "masterdata/agenteditorfields.h"
#include "masterdata/agentrecord.h"

#include <QHash>
#include <QVector>
#include <QWidget>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvora {
class TobboszlopKombo;
}

namespace kelvora::masterdata {

class UkModosit : public QWidget {
    Q_OBJECT

  public:
    explicit UkModosit(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Üzletkötők módosítása"); }

    // Window state: 0 viewing, 1 editing; the new-agent and save-failed flags.
    int Allapot = 0;
    bool UjUzletkoto = false;
    bool MentesSikertelen = false;

    // Operations of the window.
    void UkAdatokBetoltese();
    void UkMezokTorlese();
    void UkVezerlokAllapota();
    void JTabla_Click(int index);
    void CmdB_Click(int index);
    void Rogz_Click();
    void UkUjRogzites();
    void UkModositasMentes();
    void UkKeresoLista();
    void cmbBiztFuggoJutalek_Click();
    void chkBiztJutKulcs_Click();
    void IrSzam_LostFocus();
    void Kilepes_LostFocus();
    void cmbBesorol_Click();
    // A key in the search box: Ctrl+Enter runs the agent picker on the typed text.
    void Kivalasztott_KeyDown(qint16& keyCode, qint16& shift);

    // The field values as the saves read them, and writing them back.
    UzletkotoMezok mezok() const;
    void mezokBeallit(const UzletkotoMezok& m);
    // The chosen commission system (the checked option), 0 when none.
    int valasztottRendszer() const;
    QLabel* lbl(int index) const;
    // The agent's data fields, made from their field table.
    const FieldForm& adatMezok() const { return *adatMezok_; }

    // Controls, by their names.
    TobboszlopKombo* Kiválasztott = nullptr;
    QLineEdit* Text1 = nullptr;  // the search box's typing part
    QLabel* Label16 = nullptr;
    QLineEdit *ÜkNév = nullptr, *ÜkKód = nullptr, *txtRegSzam = nullptr, *ÜkTitulus = nullptr;
    QLineEdit *IrSzám = nullptr, *Város = nullptr, *Utca = nullptr;
    QLineEdit *Telefon = nullptr, *Rádiótelefon = nullptr, *txtFax = nullptr, *txtEmail = nullptr;
    QLineEdit *Belépés = nullptr, *Kilépés = nullptr;
    QLineEdit *txtCegnev = nullptr, *txtLevcIrsz = nullptr, *txtLevcVaros = nullptr, *txtLevcUtca = nullptr;
    QLineEdit *txtThelyIrsz = nullptr, *txtThelyVaros = nullptr, *txtThelyUtca = nullptr;
    QLineEdit *txtAdoszam = nullptr, *txtCegjegyzekszam = nullptr, *txtBankszamlaszam = nullptr;
    QLineEdit *txtSztornotartalekSzaz = nullptr, *txtSztornotartalekMax = nullptr;
    QCheckBox* chkAfa = nullptr;
    QComboBox* cmbBesorol = nullptr;
    TobboszlopKombo* cmbBroventaFelh = nullptr;
    QButtonGroup* JTábla = nullptr;
    QVector<QRadioButton*> JTáblaOpciok;
    QLineEdit *ÁltJut = nullptr, *txtFentJut = nullptr;
    QLineEdit *CascoJut = nullptr, *ÚjCasco = nullptr, *KgfbJut = nullptr, *ÚjKgfb = nullptr,
              *ÚjJut = nullptr;
    QCheckBox *chkEletCsoport = nullptr, *Visszairas = nullptr, *chkJutListaSzoveg = nullptr;
    QCheckBox *chkBiztJutKulcs = nullptr, *chkDarabJut = nullptr;
    QLabel *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr;
    QLabel *Label13 = nullptr, *Label14 = nullptr, *Label22 = nullptr, *Label29 = nullptr, *Label33 = nullptr;
    QLabel *Label34 = nullptr, *Label35 = nullptr, *Label36 = nullptr;
    QPushButton* CmdB[3] = {nullptr, nullptr, nullptr};
    QPushButton* Rögz = nullptr;
    QPushButton* cmbBiztFuggoJutalek = nullptr;

  private:
    std::unique_ptr<FieldForm> adatMezok_;

    void felepites();
    void betoltes();
    void partnerListaTolt();
    void csoportListaTolt(db::ResultSet& rs);
    void partnerMutat(const QVariant& webAzon);
    void csoportMutat(const QVariant& csoport);
    bool kivalasztottVan() const;

    QHash<QString, QWidget*> panel_;  // the rate panel's controls by name
    bool opcioTiltva_[11] = {};       // options that installation setting 19 does not offer
    db::ResultSet partnerRekordok_;   // the rows cmbBroventaFelh was filled from
    db::ResultSet mutatottSor_;       // the shown agent's row
    // the shown agent as loaded or last stored here: its version, its stored values of the columns a
    // change writes and its data fields as shown
    RecordEditor szerkeszto_{uzletkotoAdatMezok()};
    void szerkesztoBetolt();
    bool mezokMegtartva_ = false;  // the search list refills without loading its agent
};

}  // namespace kelvora::masterdata
