// The breakdown frame of the first-premium window: one payment or forwarded amount of the chosen
// bank item entered, changed or deleted, its fields filled from the holdings, an online sale or the
// tariff service by the cheque identifier or the contract number.
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "payments/bank/bankrights.h"
#include "payments/bank/breakdown.h"
#include "payments/bank/insurernames.h"
#include "payments/bank/lookups.h"
#include "payments/bank/newerbankwindow.h"
#include "services/servicesettings.h"
#include "services/tariffservice.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

namespace kelvora::payments {

namespace {

// The frame's text fields and what of the row each shows.
const struct {
    const char* control;
    QString BreakdownRow::*value;
} kBreakdownFields[] = {
    {"txtBankR_csekkazon", &BreakdownRow::cheque},     {"cmbBankR_biztosito", &BreakdownRow::insurer},
    {"cmbBankR_modozat", &BreakdownRow::mode},         {"txtBankR_rendszam", &BreakdownRow::plate},
    {"cmbBankR_szerzodo", &BreakdownRow::holder},      {"txtBankR_IrSzam", &BreakdownRow::postcode},
    {"txtBankR_Varos", &BreakdownRow::town},           {"txtBankR_Utca", &BreakdownRow::street},
    {"txtBankR_Osszeg", &BreakdownRow::amount},        {"txtBankR_Ktvszam", &BreakdownRow::policy},
    {"txtBankR_Ajanlatszam", &BreakdownRow::proposal}, {"txtBankR_Datum", &BreakdownRow::date},
};

// The row types of the four type options, in their order.
const char* const kBreakdownTypes[] = {"D", "J", "M", "T"};

}  // namespace

BreakdownRow NewerBankWindow::breakdownFields() const {
    BreakdownRow r;
    for (const auto& f : kBreakdownFields) r.*f.value = form_->value(QString::fromUtf8(f.control)).toString();
    for (int i = 0; i < 4; ++i)
        if (typeOptions_[i] && typeOptions_[i]->isChecked()) r.type = QString::fromLatin1(kBreakdownTypes[i]);
    r.debit = directionOptions_[1] && directionOptions_[1]->isChecked();
    return r;
}

void NewerBankWindow::setBreakdownType(const QString& type, bool debit) {
    for (int i = 0; i < 4; ++i)
        if (type == QLatin1String(kBreakdownTypes[i]) && typeOptions_[i]) typeOptions_[i]->setChecked(true);
    if (directionOptions_[debit ? 1 : 0]) directionOptions_[debit ? 1 : 0]->setChecked(true);
}

void NewerBankWindow::setCommissionTypeAllowed(bool allowed) {
    if (typeOptions_[1]) typeOptions_[1]->setEnabled(allowed);
}

void NewerBankWindow::setBreakdownFields(const BreakdownRow& r) {
    for (const auto& f : kBreakdownFields) form_->setValue(QString::fromUtf8(f.control), r.*f.value);
    setBreakdownType(r.type, r.debit);
}

void NewerBankWindow::newBreakdownRow() {
    if (currentItem() < 0) {
        showMessage(QStringLiteral("Nincs kiválasztott banktétel!"), title(), Icon::Critical);
        return;
    }
    ujFelvitel_ = 1;
    breakdownEditor_.clear();
    tabs_->setEnabled(false);
    breakdown_->show();
    showBreakdownFirstField();
}

void NewerBankWindow::changeBreakdownRow() {
    const qint64 key = cell(4, 8).toLongLong();
    guardRowAction(
        QStringLiteral("Hiba történt a részletező sor betöltésekor."),
        [&] {
            // a new row (-1) unless a stored one is loaded below, with the version it was read at
            db::Versioned<BreakdownRow> row{breakdownFields(), -1};
            if (key != 0) {
                if (!loadBreakdownRow(munkamenet().fo(), key, row)) throw db::RowGone();
                setBreakdownFields(row.record);
            }
            // the row as loaded: its version, its stored values and the frame's fields
            breakdownEditor_.load(row.version, row.record.stored, editorValues(breakdownEditor_, *form_));
            breakdown_->show();
            tabs_->setEnabled(false);
            ujFelvitel_ = 0;
            showBreakdownFirstField();
        },
        [this] { rereadBreakdown(); }, title());
}

void NewerBankWindow::showBreakdownFirstField() {
    // the frame stands below the tabs: its first field takes the focus, which brings it into view
    // where the window scrolls in its frame
    if (QWidget* first = form_->control(QStringLiteral("txtBankR_csekkazon"))) first->setFocus();
}

void NewerBankWindow::rereadBreakdown() {
    breakdown_->hide();
    ujFelvitel_ = 0;
    tabs_->setEnabled(true);
    BanktetelReszletezoTolt();
    KijeloltOsszegSzamol();
}

void NewerBankWindow::cmbBankR_Megsem_Click() {
    breakdown_->hide();
    ujFelvitel_ = 0;
    tabs_->setEnabled(true);
}

void NewerBankWindow::cmbBankR_Rogzit_Click() {
    guardRowAction(
        QStringLiteral("Hiba történt a részletező sor rögzítésekor."),
        [this] {
            // the row as the frame holds it (again after a refusal, with her values put back);
            // none when it may not be stored
            const auto entry = [this]() -> std::optional<BreakdownRow> {
                BreakdownRow row = breakdownFields();
                row.stored = breakdownEditor_.storedBase();
                if (const Refusal r = breakdownRefusal(row)) {
                    showMessage(*r);
                    focusField(form_->control(row.cheque.trimmed().isEmpty()
                                                  ? QStringLiteral("txtBankR_csekkazon")
                                                  : QStringLiteral("txtBankR_Osszeg")));
                    return std::nullopt;
                }
                return row;
            };
            if (!entry()) return;
            db::Connection& conn = munkamenet().fo();
            BreakdownPlace place;
            place.statementNumber = cell(3, 0);
            place.statementDate = legacy::parseDate(cell(3, 1)).value_or(QDate());
            place.item = currentItem();
            place.legalTitle = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
            place.user = munkamenet().FelhasznaloKod;
            const qint64 key = ujFelvitel_ == 1 ? 0 : cell(4, 8).toLongLong();
            if (ujFelvitel_ != 1 && key == 0) return;
            bool stored = false;
            // another workstation's change of the row since it was loaded: asked, and on Yes the
            // row as it stored it, with the fields typed here put back in a change of it, stored
            // again
            const StoreOutcome out =
                storeKeepingTyping(breakdownEditor_, form_.get(),
                                   {.store =
                                        [&] {
                                            const std::optional<BreakdownRow> row = entry();
                                            if (!row) return;
                                            storeBreakdownRow(conn, breakdownEditor_.over(*row), place, key);
                                            stored = true;
                                        },
                                    .reload =
                                        [&] {
                                            rereadBreakdown();
                                            Racs* g = grid(4);
                                            for (int r = 1; r < g->rows(); ++r)
                                                if (g->textMatrix(r, 8).toLongLong() == key) {
                                                    g->setRow(r);
                                                    changeBreakdownRow();
                                                    return !breakdown_->isHidden();
                                                }
                                            return false;
                                        }},
                                   title(), this);
            if (out != StoreOutcome::Stored || !stored) return;
            BanktetelReszletezoTolt();
            breakdown_->hide();
            ujFelvitel_ = 0;
            tabs_->setEnabled(true);
            if (breakdownBalances(kijeloltOsszeg_, legacy::val(cell(1, 2))) &&
                askYesNo(
                    QStringLiteral("A részletező összege azonos a bankkivonaton szereplő tétel összegével. "
                                   "Lezárhatom a banktételt?"))) {
                closeItem(conn, currentItem());
                FGData_RowColChange(3);
            }
        },
        [this] { rereadBreakdown(); }, title());
}

void NewerBankWindow::txtBankR_csekkazon_LostFocus() {
    const QString cheque = form_->value(QStringLiteral("txtBankR_csekkazon")).toString();
    if (cheque.isEmpty()) return;
    db::Connection& conn = munkamenet().fo();
    const std::optional<HoldingsRow> h = holdingsRow(conn, HoldingsKey::Cheque, cheque);
    BreakdownRow row = breakdownFields();
    if (h) {
        applyHoldings(row, *h, mainInsurerName(conn, h->shortCode));
    } else if (cheque.startsWith(QLatin1Char('3'))) {
        // an online sale: its offer in the online sales database
        db::Connection* online = munkamenet().HarmadikKapcsolat.get();
        if (!online || !applyOnlineOffer(*online, conn, cheque, row)) return;
    } else if (cheque.startsWith(QLatin1Char('4'))) {
        // a cheque of the maker's tariff service; a failed call has shown its own message
        const std::optional<QDomDocument> reply =
            CsekkAdatLeker(munkamenet().TarifaOldalUrl, CegFelhasznalo(conn).value_or(QString()),
                           CegJelszo(conn).value_or(QString()), cheque.mid(3, 2), cheque.mid(5, 7));
        if (!reply) return;
        applyTariffCheque(*reply, conn, cheque, row);
    }
    setBreakdownFields(row);
    setCommissionTypeAllowed(commissionRows(conn, cheque) == 0);
}

void NewerBankWindow::contractNumberLookUp(bool policy) {
    const QString value =
        form_->value(policy ? QStringLiteral("txtBankR_Ktvszam") : QStringLiteral("txtBankR_Ajanlatszam"))
            .toString();
    if (value.isEmpty()) return;
    const std::optional<HoldingsRow> h =
        holdingsRow(munkamenet().fo(), policy ? HoldingsKey::Policy : HoldingsKey::Proposal, value);
    if (!h) return;
    BreakdownRow row = breakdownFields();
    applyHoldings(row, *h, h->insurer);
    setBreakdownFields(row);
}

void NewerBankWindow::deleteBreakdownRow() {
    if (cell(4, 8).isEmpty()) return;
    if (!hasRight(bankDeletionRight())) {
        showMessage(QStringLiteral("Nincs jogosultsága a törléshez!"), title(), Icon::Critical);
        return;
    }
    if (!askYesNo(QStringLiteral("Valóban törölhető az adatbázisból a kijelölt tétel?\n(csekkazonosító: ") +
                  cell(4, 2) + QStringLiteral(", összeg: ") + cell(4, 7) + QStringLiteral(")")))
        return;
    const qint64 key = cell(4, 8).toLongLong();
    guardRowAction(
        QStringLiteral("Hiba történt a részletező sor törlésekor."),
        [&] {
            payments::deleteBreakdownRow(munkamenet().fo(), key);
            BanktetelReszletezoTolt();
            KijeloltOsszegSzamol();
        },
        [this] { rereadBreakdown(); }, title());
}

}  // namespace kelvora::payments
