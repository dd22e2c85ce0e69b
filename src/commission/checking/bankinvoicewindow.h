#pragma once

#include "db/resultset.h"

#include <QVariant>
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::commission::checking {

// "CRM": the unprocessed bank items (upper left), the open invoices of the insurer an item's
// account is linked to (upper right), and below either the insurers an unlinked item's partner may
// be or the clients found by name. A double-click on an item lists its insurer's invoices (or the
// candidates), on a candidate links the item's account to it, on an invoice settles it with the
// item the invoices were listed for.
class frmCRM : public QWidget {
    Q_OBJECT

  public:
    explicit frmCRM(QWidget* parent = nullptr);
    ~frmCRM() override;

    static QString caption() { return QStringLiteral("CRM"); }

    // What the lower list holds.
    enum class AlsoLista { Ures, Jeloltek, Ugyfelek };
    // What the upper left list holds.
    enum class FelsoLista { Tetelek, Szerzodesek };

    void Form_Load();
    void grdSzerzodesek_DblClick();
    void grdUgyfelek_DblClick();
    void grdJutalek_DblClick();
    void cmdExcelLista_Click();
    void UgyfelKereses();
    void BiztositoJeloltListaTolt();
    void UgyfelEsSzerzodesListaTolt();
    void UgyfelSzerzodesListaTolt();
    void SzerzodesJutalekListaTolt();

    AlsoLista alsoLista() const { return also_; }
    const FieldForm& form() const { return *mezok_; }

    Racs* grdSzerzodesek = nullptr;
    Racs* grdJutalek = nullptr;
    Racs* grdUgyfelek = nullptr;
    QLineEdit* txtUgyfel = nullptr;
    QLineEdit* Kezdete = nullptr;
    QLineEdit* Vege = nullptr;
    QPushButton* cmdExcelLista = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The key in a column of a list's current data row; invalid when the list has no data row.
    static QVariant aktualis(const Racs& racs, int oszlop);

    std::unique_ptr<FieldForm> mezok_;
    AlsoLista also_ = AlsoLista::Ures;
    FelsoLista felso_ = FelsoLista::Tetelek;
    QVariant szamlakTetele_;  // the bank item whose insurer's invoices the invoice list shows
    db::ResultSet jeloltek_;  // the insurer candidates the lower list shows, with their versions
};

}  // namespace kelvora::commission::checking
