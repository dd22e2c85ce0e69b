/*
 * Shows a small window for a date range and an insurer and turns them into a report request. The
 * constructor builds the fields, loads the insurers and presets the dates. CmdB_Click then checks
 * both dates, copies the choices into the request's named fields and opens the report whose code
 * stands in reportCode, so the opener must set reportCode before "OK" is pressed.
 */
#include "invoicing/register/reportparamsdialog.h"

#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/datefield.h"
#include "db/clock.h"
#include "db/connection.h"
#include "invoicing/register/reportpartners.h"
#include "invoicing/windowkit.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::invoicing {

namespace {
const QString kReportParamsCaption = QStringLiteral("Nyomtatási paraméterek");
}

FrmNymtPar::FrmNymtPar(QWidget* parent) : QWidget(parent) {
    // close() also destroys the window, so a pointer kept by the opener must not outlive it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(kReportParamsCaption);
    auto* fo = new QVBoxLayout(this);
    auto* keret = new QGroupBox(QStringLiteral("Paraméterek"), this);
    auto* urlap = new QFormLayout(keret);
    cmbPartner = new QComboBox(keret);
    cmbPartner->setObjectName(QStringLiteral("cmbPartner"));
    urlap->addRow(QStringLiteral("Partner"), cmbPartner);
    auto* datumok = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        TxtD[i] = new DatumMezo(keret);
        TxtD[i]->setObjectName(QStringLiteral("TxtD%1").arg(i));
        datumok->addWidget(TxtD[i]);
    }
    urlap->addRow(QStringLiteral("Teljesítés dátuma"), datumok);
    fo->addWidget(keret);
    auto* gombok = okMegsemSor(this, CmdB, [this](int i) { CmdB_Click(i); });
    fo->addLayout(gombok);
    guardAction(
        QStringLiteral("A biztosítók betöltése nem sikerült."),
        [this] {
            db::ResultSet rs = reportPartners(munkamenet().fo());
            KomboToltesRekordbol(rs, cmbPartner, QStringLiteral("BiztKod"), ElsoSorMind,
                                 QStringLiteral("BIZTNEVE"));
            // Row 0 stands for no particular insurer: CmdB_Click sends cmbPartner only for a row
            // above 0.
            cmbPartner->setCurrentIndex(0);
        },
        kReportParamsCaption);
    // The dates are set outside the guarded load. On 15 May the range starts as 14 April to 15
    // May.
    TxtD[0]->setValue(clock::today().addDays(-31));
    TxtD[1]->setValue(clock::today());
}

void FrmNymtPar::CmdB_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    // The first date that fails its check takes the focus, and no report is started.
    for (DatumMezo* d : TxtD)
        if (!d->ervenyes()) {
            d->setFocus();
            return;
        }
    guardAction(
        QStringLiteral("A jelentés indítása nem sikerült."),
        [this] {
            // the report reads the range and the insurer as values, never as a condition text
            reports::ReportRequest r;
            r.code = reportCode;
            r.fields.insert(QStringLiteral("TxtD0"), TxtD[0]->text());
            r.fields.insert(QStringLiteral("TxtD1"), TxtD[1]->text());
            if (cmbPartner->currentIndex() > 0)
                r.fields.insert(QStringLiteral("cmbPartner"), KomboItemDataOlvas(cmbPartner));
            // The window closes only after openReport has returned; an exception from it skips
            // close().
            reports::openReport(r);
            close();
        },
        kReportParamsCaption);
}

}  // namespace kelvora::invoicing
