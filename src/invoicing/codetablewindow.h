#pragma once

#include "common/rules/recordeditor.h"
#include "db/resultset.h"

#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::invoicing {

// "Szótártörzs": the kinds of the code table on the left, the entries of the current kind on the
// right, one kind or entry edited at a time below them.
class FrmSzotar : public QWidget {
    Q_OBJECT

  public:
    explicit FrmSzotar(QWidget* parent = nullptr);
    ~FrmSzotar() override;
    static QString formName() { return QStringLiteral("FrmSzotar"); }

    int uzemmod() const { return Uzemmod; }
    int aktivRacs() const { return AktivRacs; }
    // The kind's and the entry's fields, made from their table.
    const FieldForm& mezok() const { return *mezok_; }
    // The commands of the buttons CmdB(0) to CmdB(4).
    void parancs(int index);
    // A click on grid `index`.
    void racsKattintas(int index);

    std::array<Racs*, 2> FGAdat{};
    QGroupBox* Keret = nullptr;
    QLineEdit* TxtKód = nullptr;
    QLineEdit* TxtNév = nullptr;
    QLineEdit* TxtÉrték = nullptr;
    QComboBox* CmbTípus = nullptr;
    QLineEdit* txtTartozik = nullptr;
    QLineEdit* txtKovetel = nullptr;
    QLabel* LblÉrték = nullptr;
    QLabel* LblTartozik = nullptr;
    QLabel* LblKovetel = nullptr;
    std::array<QPushButton*, 5> CmdB{};

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TipusListaTolt();
    void SzotarListaTolt();
    void SzotarTetelMutat();
    void ErtekMezoBeallit();
    void tipus8Elrendezes();
    void SzotarKotelezoJelol(bool kotelezo);
    void SzotarGombokAllit();
    // Back to browsing after an edit, the focus on the list it was made in.
    void bongeszesbe();
    // Makes the row of key `azon` the current one of list `index` (0 the kinds, 1 the entries).
    void sorraAll(int index, qint32 azon);
    void sorValtas(int index);
    void mentes();
    void szerkesztoBetolt();
    void torles();
    qint32 aktualisTipus() const;
    db::ResultSet& aktivLista() { return AktivRacs == 0 ? tipusok_ : tetelek_; }

    long AktivRacs = 0;
    int Uzemmod = 0;
    bool UjRekord = false;
    bool fokuszAtadas_ = false;  // the boxes of an edit being disabled pass the focus on
    db::ResultSet tipusok_;
    db::ResultSet tetelek_;
    std::unique_ptr<FieldForm> mezok_;
    // the entry and the kind being changed: each its version as listed, its listed values and its
    // fields as the change began
    RecordEditor tetelSzerkeszto_;
    RecordEditor tipusSzerkeszto_;
};

void registerCodeTableWindow();

}  // namespace kelvora::invoicing
