#pragma once

#include "common/rules/recordeditor.h"
#include "common/widgets/formbuilder.h"
#include "db/resultset.h"
#include "fleets/vehicles.h"
#include "fleets/windowfields.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::fleets {

// "Gépjármű törzs" (FrmGepj): a vehicle found by the beginning of its plate, shown with the
// contracts whose fleet lines carry it, new vehicles and changes recorded.
class FrmGepj : public QWidget {
    Q_OBJECT

  public:
    explicit FrmGepj(QWidget* parent = nullptr);
    static QString caption() { return QStringLiteral("Gépjármű törzs"); }

    int SzerkesztesiAllapot = 0;  // 0 browsing, 1 entering or changing
    bool UjGepjarmu = false;

    void CmdB_Click(int index);
    // Enter in the plate picker.
    void RendszamKereses();
    // A row chosen in the plate picker.
    void RendszamValasztva();

    const FieldForm& mezok() const { return *mezok_; }
    // The vehicle shown (no row: none).
    const db::ResultSet& aktualis() const { return aktualis_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void GepjarmuMutat();
    void GepjGombAllapot();
    void UzembentartoTolt(const QVariant& ugyfelKod);
    void RendszamListaFrissit(const QVariant& id);
    void jarmuOlvas(const QVariant& id);
    void mentes();
    VehicleFields mezoErtekek() const;
    void mezokMutat(const VehicleFields& f);
    QLineEdit* szoveg(const char* nev) const;
    void nagybetus(QLineEdit* e);

    std::unique_ptr<FieldForm> mezok_;
    db::ResultSet aktualis_;
    // The vehicle as its change began: its version, its stored columns and its fields (a new
    // vehicle: none).
    RecordEditor jarmu_{vehicleWindowFields()};
    TobboszlopKombo* rendszamok_ = nullptr;
    TobboszlopKombo* uzembentarto_ = nullptr;
    Racs* szerzodesek_ = nullptr;
};

}  // namespace kelvora::fleets
