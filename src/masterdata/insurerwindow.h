#pragma once

#include "common/rules/recordeditor.h"
#include "db/resultset.h"
#include "masterdata/insurerrecord.h"

#include "common/widgets/formbuilder.h"

#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::masterdata {

// "Biztosító törzs": the insurer register. Lists every insurer with its main insurer and records,
// changes and deletes insurers; in choose mode (the session's SzamlaAzonAtadas not 0 when it
// opens) it hands the chosen insurer's BiztKod over in KivalasztottFajl.
class BiztRogz : public QWidget {
    Q_OBJECT

  public:
    explicit BiztRogz(QWidget* parent = nullptr);

    enum Gomb { Rogzites = 0, Megsem = 1, Uj = 2, Modosit = 3, Torles = 4, Kivalaszt = 5 };
    void CmdB_Click(int index);

    bool szerkeszt() const { return szerkesztes_ != 0; }
    bool ujBiztosito() const { return uj_; }
    bool valasztoMod() const { return valaszto_; }
    // The entry fields as a record.
    BiztositoAdat mezokAdata() const;

    Racs* Lista = nullptr;
    QFrame* Bevitel = nullptr;
    TobboszlopKombo* FőBizt = nullptr;
    QLineEdit* TxtÜgynökkód = nullptr;
    QLineEdit* BNeve = nullptr;
    QLineEdit* BCíme = nullptr;
    QLineEdit* Vezető = nullptr;
    QLineEdit* TxtAdószám = nullptr;
    QLineEdit* TxtEUAdószám = nullptr;
    QLineEdit* TxtFHat = nullptr;
    QComboBox* CmbBszla = nullptr;
    QComboBox* CmbFizmód = nullptr;
    QComboBox* CmbValuta = nullptr;
    QComboBox* CmbNyelv = nullptr;
    std::array<QPushButton*, 6> CmdB{};

    const FieldForm& mezok() const { return *mezok_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<FieldForm> mezok_;  // the entry's fields, made from the window's field table
    // the insurer being changed: its version as listed, its listed values and its fields as the
    // change began
    RecordEditor szerkeszto_;

    void epit();
    void betolt();
    void BiztositoListaToltes();
    void FobiztositoListaToltes();
    void BiztositoAdatokMutat();
    void KotelezoMezokSzinez(bool alap);
    void GombokAllapotBeallit();
    void listaSorValtozott();
    void szerkesztesKezd(bool uj);
    void szerkesztoBetolt(bool uj);
    void rogzites();
    void megsem();
    void torles();
    void kivalaszt();
    void bezar();
    qint32 aktualisBiztKod() const;

    db::ResultSet biztositok_;
    int szerkesztes_ = 0;
    bool uj_ = false;
    bool valaszto_ = false;
    bool toltes_ = false;
};

// Registers the window under the form name "BiztRögz".
void registerInsurerWindow();

}  // namespace kelvora::masterdata
