/*
 * Lists the transfers of a chosen client in a grid and changes the current row's state by single
 * keys; separately, it opens a report for a main insurer. Choosing a client fires
 * listIndexChanged, which calls RacsTolt. A key in the grid passes eventFilter and reaches
 * Rekordok_KeyDown, which asks, applies the change and calls RacsTolt again. The grid doubles as
 * the store of the row's key, so what RacsTolt writes is read back by column number.
 */
#include "fleets/transferstatewindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "fleets/fleetlookups.h"
#include "fleets/fleettext.h"
#include "fleets/transfers.h"
#include "fleets/windowfields.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::fleets {

namespace {
// One width per grid column, in the order RacsTolt fills them. Columns 7 and 8 get 0: they hold
// the main mode and main insurer that Rekordok_KeyDown needs to address the row.
const int kWidths[] = {2000, 2100, 2000, 1000, 1000, 1200, 1200, 0, 0};
}  // namespace

OrokModosit::OrokModosit(QWidget* parent) : QWidget(parent) {
    setObjectName(u("ÖrökMódosít"));
    setWindowTitle(caption());
    mezok_ = std::make_unique<FieldForm>(this, transferStateFields());
    racs_ = mezok_->as<Racs>(u("Rekordok"));
    auto* keret = new QGroupBox(u("A keresendő örökítések szerződője:"), this);
    auto* k = new QGridLayout(keret);
    mezok_->layOut(k, 0, u("ugyfel"));
    auto* nyomtat = new QGridLayout;
    mezok_->layOut(nyomtat, 0, u("nyomtat"));
    auto* lista = new QGridLayout;
    mezok_->layOut(lista, 0, u("lista"));
    auto* fo = new QVBoxLayout(this);
    fo->addWidget(keret);
    fo->addLayout(lista, 1);
    fo->addLayout(nyomtat);

    racs_->setCols(9);
    for (int c = 0; c < 9; ++c) racs_->setColWidthTwips(c, kWidths[c]);
    racs_->setToolTip(
        u("DEL -> rekord törlése; T -> elutasított örökítés; N -> átállítás nyomtatottra; Ú -> "
          "átállítás nem nyomtatottra; Ö -> átállítás örökítettre; M -> módosítás"));
    racs_->table()->installEventFilter(this);

    auto* keresett = mezok_->as<TobboszlopKombo>(u("Keresett"));
    ctrlEnterKeresesJelol(*keresett);
    connect(keresett, &TobboszlopKombo::keyDown, this, [keresett](qint16& kod, qint16& s) {
        // Const copies are passed on, so the search leaves the event's own key and shift values as
        // they came.
        const qint16 kk = kod, shift = s;
        guardAction(
            u("Hiba történt az ügyfelek keresése közben."), [&] { UgyfelValasztoTolt(*keresett, kk, shift); },
            caption());
    });
    connect(keresett, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) RacsTolt();
    });
    connect(mezok_->as<QPushButton>(u("Command1")), &QPushButton::clicked, this,
            &OrokModosit::Command1_Click);

    guardAction(
        u("Hiba történt az ablak betöltésekor."),
        [&] {
            db::ResultSet rs = mainInsurersByCode(munkamenet().fo());
            auto* c = mezok_->as<QComboBox>(u("FőBizt"));
            // Column 1 is shown and column 0 kept as item data, which Command1_Click sends to the
            // report.
            for (int r = 0; r < rs.recordCount(); ++r) c->addItem(rs.at(r, 1).toString(), rs.at(r, 0));
            c->setCurrentIndex(-1);
        },
        caption());
    racs_->setRows(1);
    openAtContentSize(this);
}

void OrokModosit::RacsTolt() {
    auto* keresett = mezok_->as<TobboszlopKombo>(u("Keresett"));
    guardAction(
        u("Hiba történt az örökítések betöltésekor."),
        [&] {
            const db::ResultSet rs = clientTransfers(munkamenet().fo(), keresett->value());
            racs_->setRows(1);
            if (rs.recordCount() == 0) {
                racs_->hide();
                return;
            }
            // Row 0 stays outside the data: three transfers make four rows, filled from 1 to 3.
            racs_->setRows(rs.recordCount() + 1);
            // Column 4 has no name because its text comes from Állapot through transferStateText;
            // the condition in the loop keeps the empty name from being looked up.
            const char* mezok[] = {"BiztNev",     "Módozat",   "KtvSzam",    "Rendszám",    "",
                                   "LeadásDátum", "ÖrökDátum", "Főmódozat1", "Főbiztosító1"};
            for (int r = 0; r < rs.recordCount(); ++r)
                for (int c = 0; c < 9; ++c) {
                    const QVariant v =
                        c == 4 ? QVariant(transferStateText(rs.at(r, u("Állapot")))) : rs.at(r, u(mezok[c]));
                    const RacsCella cella = RacsCellaFormaz(v);
                    racs_->setCell(r + 1, c, cella.szoveg, cella.igazitas, QColor());
                }
            // Each load that finds rows makes the first transfer current, so after a change the
            // next key acts on row 1, wherever the changed row stood.
            racs_->setRow(1);
            racs_->show();
        },
        caption());
}

bool OrokModosit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == racs_->table() && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Only keys with a meaning are swallowed, which keeps the table's built-in letter search
        // from moving the current row; arrows and other keys pass on.
        if (stateKeyFor(k->key(), k->text()) != StateKey::None) {
            Rekordok_KeyDown(k->key(), k->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OrokModosit::Rekordok_KeyDown(int qtKey, const QString& text) {
    munkamenet().BetoltesFolyamatban = 0;
    const StateKey key = stateKeyFor(qtKey, text);
    const int sor = racs_->row();
    // The method can also be called without eventFilter, so the key is tested again, and row 0 is
    // refused.
    if (key == StateKey::None || sor < 1 || sor >= racs_->rows()) return;
    if (!askYesNo(stateKeyQuestion(key, racs_->textMatrix(sor, 0)), caption())) return;
    TransferKey t;
    // These texts must match the stored values, so a changed format or column order in RacsTolt
    // has to be carried over here.
    t.mainInsurer = racs_->textMatrix(sor, 8);
    t.mainMode = racs_->textMatrix(sor, 7);
    t.client = mezok_->as<TobboszlopKombo>(u("Keresett"))->value();
    t.policy = racs_->textMatrix(sor, 2);
    t.plate = racs_->textMatrix(sor, 3);
    // The grid is reloaded only when guardAction returns true; otherwise it keeps the rows it had.
    if (guardAction(
            u("Hiba történt az örökítés módosításakor."), [&] { applyStateKey(munkamenet().fo(), key, t); },
            caption()))
        RacsTolt();
}

void OrokModosit::Command1_Click() {
    auto* c = mezok_->as<QComboBox>(u("FőBizt"));
    reports::ReportRequest r;
    r.code = 4;
    r.fields = {{u("FőBizt"), c->currentData()}, {u("FőBizt.text"), c->currentText()}};
    r.caller = this;
    guardAction(
        u("Hiba történt a nyomtatás előkészítésekor."), [&] { reports::openReport(r); }, caption());
}

}  // namespace kelvora::fleets
