#include "masterdata/commissionlookupwindow.h"
#include "common/rules/actionguard.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/contractsearch.h"

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"
#include "masterdata/agentsearch.h"
#include "masterdata/commissionlookup.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvora::masterdata {

namespace {

// The hourglass and the connection's time-out for the look-up, both set back whatever happens.
class LekerdezesKorulmenyek {
  public:
    explicit LekerdezesKorulmenyek(db::Connection& conn) : conn_(conn), idokorlat_(conn.commandTimeout()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        conn_.setCommandTimeout(0);
    }
    ~LekerdezesKorulmenyek() {
        conn_.setCommandTimeout(idokorlat_);
        QApplication::restoreOverrideCursor();
    }
    LekerdezesKorulmenyek(const LekerdezesKorulmenyek&) = delete;
    LekerdezesKorulmenyek& operator=(const LekerdezesKorulmenyek&) = delete;

  private:
    db::Connection& conn_;
    int idokorlat_;
};
}  // namespace

JutKerKtvUj::JutKerKtvUj(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JutKerKtvUj"));
    setWindowTitle(caption());

    auto* kereses = ContractSearch::forLookup(caption(), this);
    static_cast<ContractSearchControls&>(*this) = kereses->controls();

    lblÜgyfélNeve = nevvel(new QLabel(this), "lblÜgyfélNeve");
    lblMódozat = nevvel(new QLabel(this), "lblMódozat");
    lblSzerzKezd = nevvel(new QLabel(this), "lblSzerzKezd");
    grdJutalékok = nevvel(new Racs(this), "grdJutalékok");

    QFont vastag;
    vastag.setBold(true);
    fraBevétel = nevvel(new QGroupBox(QStringLiteral("Összes bevétel:"), this), "fraBevétel");
    lblBevSzam = nevvel(new QLabel(fraBevétel), "lblBevSzam");
    lblBevSzam->setFont(vastag);
    (new QHBoxLayout(fraBevétel))->addWidget(lblBevSzam);
    fraKiadas = nevvel(new QGroupBox(QStringLiteral("Összes kiadás:"), this), "fraKiadás");
    lblKiadSzam = nevvel(new QLabel(fraKiadas), "lblKiadSzam");
    lblKiadSzam->setFont(vastag);
    (new QHBoxLayout(fraKiadas))->addWidget(lblKiadSzam);

    auto* osszesen = new QHBoxLayout;
    osszesen->addWidget(fraBevétel);
    osszesen->addWidget(fraKiadas);
    osszesen->addStretch();
    auto* fo = new QVBoxLayout(this);
    fo->addWidget(kereses);
    fo->addWidget(lblÜgyfélNeve);
    fo->addWidget(lblMódozat);
    fo->addWidget(lblSzerzKezd);
    fo->addWidget(grdJutalékok, 1);
    fo->addLayout(osszesen);
    openAtContentSize(this);

    connect(kereses, &ContractSearch::contractChosen, this, [this] { Keresendo_Click(); });

    VezerloJogAlkalmaz(this, 0);
    JutalekRacsBeallit();
}

void JutKerKtvUj::JutalekRacsBeallit() {
    jutalekRacsBeallit(*grdJutalékok);
}

void JutKerKtvUj::Keresendo_Click() {
    Munkamenet& m = munkamenet();
    const QVariant szerzodes = kivalasztottErtek(*Keresendő);
    db::ResultSet rs;
    if (!guardAction(
            QStringLiteral("Hiba történt a jutalékok keresése közben."),
            [&] {
                db::Connection& conn = m.fo();
                LekerdezesKorulmenyek korulmenyek(conn);
                rs = jutalekKotvenyenkentLekerdez(conn, szerzodes);
            },
            caption()))
        return;
    const bool csakSajat =
        m.CsakSajatAdat.isValid() && !m.CsakSajatAdat.isNull() && !untypedEquals(m.CsakSajatAdat, 0);
    const JutalekKereses k = jutalekEsemenyek(rs, csakSajat);
    jutalekRacsTolt(*grdJutalékok, k);
    if (k.vanSor) {
        lblÜgyfélNeve->setText(k.ugyfel);
        lblMódozat->setText(k.modozat);
        lblSzerzKezd->setText(k.kezdet);
        lblBevSzam->setText(legacy::generalText(k.bevetelOsszesen));
        lblKiadSzam->setText(legacy::generalText(k.kiadasOsszesen));
    } else {
        lblBevSzam->clear();
        lblKiadSzam->clear();
    }
}

}  // namespace kelvora::masterdata
