#pragma once

#include "common/rules/recordeditor.h"
#include "common/widgets/formbuilder.h"
#include "db/resultset.h"
#include "fleets/windowfields.h"

#include <QVariant>
#include <QVector>
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::fleets {

// "Flotta kezelés" (FrmFlotta): the fleets of a client, created, renamed and deleted, and which of
// the client's contracts with the fleet's insurer belong to each.
class FrmFlotta : public QWidget {
    Q_OBJECT

  public:
    explicit FrmFlotta(QWidget* parent = nullptr);
    static QString caption() { return QStringLiteral("Flotta kezelés"); }

    int SzerkesztesiAllapot = 0;  // 0 browsing, 1 the header, 2 the contract list
    bool UjFlotta = false;

    void CmdB_Click(int index);
    // A client chosen in the picker.
    void UgyfelValasztva();
    // A row of list 0 (the fleets) chosen.
    void FlottaValasztva(int row);
    // A double click on list 1 or 2 at its current row.
    void FGData_DblClick(int list);
    // A row of list 1 or 2 chosen: its attachment text shown under it.
    void SzerzodesValasztva(int list);

    const FieldForm& mezok() const { return *mezok_; }
    // The client's fleets as read; the current one.
    const db::ResultSet& flottak() const { return flottak_; }
    int aktualisFlotta() const { return aktualis_; }
    // The rows of list 1 (index 0) and list 2 (index 1): key, policy, premium, plate, start, end, attachment.
    const QVector<QVector<QVariant>>& szerzodesSorok(int list) const { return sorok_[list]; }

  private:
    QVariant ugyfelKod() const;
    QVariant flottaId() const;
    void UgyfelFlottaiTolt();
    void FlottaFejlecMutat();
    void FlottaSzerzodesekTolt();
    void FlottanKivuliSzerzodesekTolt();
    void FlottaGombAllapot();
    void listaRajzol(int list);
    void fejlecMentes();
    void torles();
    void szerzodesMentes();
    // Moves row `n` of list `list` (0 the fleet's, 1 outside it) to the other; false when there is none.
    bool atrak(int list, int n);
    // The fleet's list as fields: each contract's key, in the list (1).
    EditValues szerzodesTagsag() const;
    // The contracts moved again as `kept` says: into the list (1) or out of it (none).
    void mozgat(const EditValues& kept);

    std::unique_ptr<FieldForm> mezok_;
    TobboszlopKombo* ugyfel_ = nullptr;
    QLineEdit* nev_ = nullptr;
    QComboBox* biztosito_ = nullptr;
    Racs* racs_[3] = {};
    QPlainTextEdit* megj_[2] = {};
    db::ResultSet flottak_;
    int aktualis_ = -1;
    QVector<QVector<QVariant>> sorok_[2];
    // The header as shown: the fleet's version and its name (the only field a rename stores).
    RecordEditor fejlec_{fleetWindowFields(), {QStringLiteral("TxtNév")}};
    // The contract list as loaded: the fleet's version and, for each contract of both lists, whether
    // it is in the fleet (the list is stored whole, versioned through the fleet).
    RecordEditor szerzodesek_{{}, {}};
};

}  // namespace kelvora::fleets
