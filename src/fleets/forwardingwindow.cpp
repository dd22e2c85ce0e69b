/*
 * A small dialog that lists insurers and opens a report for the chosen one. The constructor builds
 * the form and fills the combo once; OK passes the chosen value on in a ReportRequest and leaves
 * the window open, and the other button closes it.
 */
#include "fleets/forwardingwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/multicombo.h"
#include "fleets/fleetlookups.h"
#include "fleets/fleettext.h"
#include "fleets/windowfields.h"
#include "masterdata/insurercombos.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::fleets {

namespace {
// Shared by loading and by OK, so an empty insurer list gives the same message in both places.
QString noInsurerText() {
    return u("Először a biztosítókat kell rögzíteni!");
}
}  // namespace

FrmBiztValasztAjTovhoz::FrmBiztValasztAjTovhoz(QWidget* parent) : QWidget(parent) {
    setObjectName(u("frmBiztValasztAjTovhoz"));
    setWindowTitle(caption());
    mezok_ = std::make_unique<FieldForm>(this, forwardingInsurerFields());
    auto* racs = new QGridLayout;
    mezok_->layOut(racs, 0, QString());
    auto* gombok = new QGridLayout;
    mezok_->layOut(gombok, 0, u("gombok"));
    auto* fo = new QVBoxLayout(this);
    fo->addLayout(racs);
    fo->addLayout(gombok);
    connect(mezok_->as<QPushButton>(u("cmbOK")), &QPushButton::clicked, this,
            &FrmBiztValasztAjTovhoz::cmbOK_Click);
    connect(mezok_->as<QPushButton>(u("cmbMegsem")), &QPushButton::clicked, this,
            &FrmBiztValasztAjTovhoz::cmbMegsem_Click);
    auto* b = mezok_->as<TobboszlopKombo>(u("BiztositoCB"));
    guardAction(
        u("Hiba történt a biztosítók betöltésekor."),
        [&] {
            const db::ResultSet rs = forwardingInsurers(munkamenet().fo());
            b->clear();
            // The combo has just been cleared and stays without a row, so OK later finds index -1
            // and repeats the message instead of opening the report.
            if (rs.recordCount() == 0) {
                showMessage(noInsurerText());
                return;
            }
            b->setRows(rs.rows());
            // The first insurer is preselected, so OK works without a choice.
            b->setListIndex(0);
        },
        caption());
    openAtContentSize(this);
}

void FrmBiztValasztAjTovhoz::cmbOK_Click() {
    auto* b = mezok_->as<TobboszlopKombo>(u("BiztositoCB"));
    if (b->listIndex() < 0) {
        showMessage(noInsurerText());
        return;
    }
    // The insurer travels under the name of the combo field, and the request carries this window
    // as its caller. The request is a local, valid for the duration of the openReport call.
    reports::ReportRequest r;
    r.code = 7;
    r.fields = {{u("BiztositoCB"), b->value()}};
    r.caller = this;
    guardAction(
        u("Hiba történt a nyomtatás előkészítésekor."), [&] { reports::openReport(r); }, caption());
}

void FrmBiztValasztAjTovhoz::cmbMegsem_Click() {
    masterdata::ablakBezar(this);
}

}  // namespace kelvora::fleets
