// The older bank window's items tied to the payer list: an item entered, stored with the payer rows
// it pays, refunds or forwards, or deleted with them, and the payer balance list of the current item.
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/multicombo.h"
#include "db/connection.h"
#include "payments/bank/bankprocedures.h"
#include "payments/bank/differences.h"
#include "payments/bank/items.h"
#include "payments/bank/markedrows.h"
#include "payments/bank/olderbankwindow.h"
#include "payments/bank/payermatching.h"

#include <QComboBox>
#include <QLabel>

namespace kelvora::payments {

void OlderBankWindow::itemEdit(int index) {
    const bool editing = index != 4;
    allapot_ = editing ? 1 : 0;
    if (index == 5) ujFelvitel_ = -1;
    if (index == 4) ujFelvitel_ = 0;
    if (index == 4 || index == 5) TetelMezokbeTolt();  // a new item starts from empty fields
    // the item as listed: its version, its stored values (with the clerk who stored it) and its
    // fields as they show them
    if (index == 6)
        itemEditor_.load(currentItemVersion(), currentItemBase(payerItemStoredColumns()),
                         editorValues(itemEditor_, *form_));
    if (index == 5) itemEditor_.clear();
    if (editing) form_->control(QStringLiteral("txtErteknap"))->setFocus();
    if (index != 4) TetelBefizetoEgyenlegTolt();
}

void OlderBankWindow::itemDelete() {
    const qint64 item = currentItem();
    if (!mayDelete(item)) return;
    db::Connection& conn = munkamenet().fo();
    const QString number = items_.at(grid(1)->row() - 1, QStringLiteral("KivonatSzam")).toString();
    if (!askYesNo(QStringLiteral("Biztos, hogy törölni akarja a ") + number +
                      QStringLiteral("-t és a hozzá tartozó könyvelési sorokat ?"),
                  title()))
        return;
    deletePayerItem(conn, item);
    KivonatTetelekTolt();
}

void OlderBankWindow::itemSave() {
    // the item as the window holds it (again after a refusal, with her values put back); none when
    // it may not be stored
    const auto entry = [&]() -> std::optional<PayerItem> {
        // the marks of the whole list, also of the rows still being read
        RacsToltesBefejezese(*grid(4));
        auto* client = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"));
        PayerItemEntry e;
        e.statement = currentStatement();
        e.amount = amountText();
        e.valueDate = form_->value(QStringLiteral("txtErteknap")).toString();
        e.legalTitle = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
        e.titleClass = legalTitleClass();
        e.chosenCheque = KomboItemDataOlvas(form_->control(QStringLiteral("CmbCsekk")));
        if (auto* l = form_->as<QLabel>(fieldKey("Lbl", 17))) e.payerLabel = l->text();
        e.clientChosen = client && client->listIndex() >= 0;
        if (const std::optional<QString> r = payerItemRefusal(e)) {
            showMessage(*r, title(), Icon::Critical);
            return std::nullopt;
        }
        PayerItem p;
        p.item.statement = e.statement;
        p.item.itemNumber = form_->value(QStringLiteral("txtKivonatszam")).toString();
        p.item.amount = legacy::val(e.amount);
        p.item.user = munkamenet().FelhasznaloKod;
        p.item.valueDate = *legacy::parseDate(e.valueDate.trimmed());
        p.item.key = ujFelvitel_ != 0 ? 0 : std::max<qint64>(0, currentItem());
        p.item.legalTitle = e.legalTitle;
        p.titleClass = e.titleClass;
        p.cheque = form_->value(QStringLiteral("TxtCsekk")).toString();
        p.chosenPayer = e.chosenCheque;
        const Racs* g = grid(4);
        for (int r : markedRows(*g))
            p.marked << MarkedPayer{g->textMatrix(r, 0).toLongLong(),
                                    g->textMatrix(r, 2),
                                    g->textMatrix(r, 3),
                                    legacy::valDecimalComma(g->textMatrix(r, kMarkedAmountColumn)),
                                    g->textMatrix(r, 8),
                                    g->textMatrix(r, 9),
                                    g->textMatrix(r, 10)};
        if (isClientRewriteTitle(e.legalTitle)) {
            const int c = client->listIndex();
            p.rewriteTo = PayerClient{client->listText(c, 0), client->listText(c, 1), client->listText(c, 2)};
        }
        if (p.item.key != 0) p.stored = itemEditor_.storedBase();
        return p;
    };
    const std::optional<PayerItem> first = entry();
    if (!first) return;
    const qint64 key = first->item.key;
    QStringList offers;
    bool stored = false;
    // another workstation's change of the item since it was listed: asked, and on Yes the item as
    // it stored it, with the fields a change stores put back as typed here in a change of it,
    // stored again
    const StoreOutcome out = storeKeepingTyping(
        itemEditor_, form_.get(),
        {.store =
             [&] {
                 const std::optional<PayerItem> p = entry();
                 if (!p) return;
                 if (p->item.key == 0) {
                     savePayerItem(munkamenet().fo(), {*p, -1}, &offers);
                 } else {
                     savePayerItem(munkamenet().fo(), itemEditor_.over(*p), &offers);
                 }
                 stored = true;
             },
         .reload =
             [&] {
                 allapot_ = 0;
                 ujFelvitel_ = 0;
                 KivonatTetelekTolt();
                 if (!chooseItem(key)) return false;
                 itemEditor_.load(currentItemVersion(), currentItemBase(payerItemStoredColumns()),
                                  editorValues(itemEditor_, *form_));
                 return true;
             },
         .resume = [this] { CmdB_Click(6); }},
        title(), this);
    if (out != StoreOutcome::Stored || !stored) return;
    // the online offers are marked after the item is stored
    if (!offers.isEmpty() && munkamenet().MasodikKapcsolat)
        markOffers(*munkamenet().MasodikKapcsolat, offers);
    allapot_ = 0;
    ujFelvitel_ = 0;
    KivonatTetelekTolt();
    Racs* items = grid(1);
    if (items->rows() > 1) items->setRow(items->rows() - 1);
}

void OlderBankWindow::TetelBefizetoEgyenlegTolt(bool tickEvery) {
    PayerListRequest r;
    const int row = grid(1)->row() - 1;
    r.hasItems = items_.recordCount() > 0 && row >= 0;
    r.newItem = ujFelvitel_ != 0;
    r.item = !r.newItem && r.hasItems ? currentItem() : -1;
    r.editing = allapot_ == 1;
    if (r.hasItems) {
        r.storedAmount = items_.at(row, QStringLiteral("Osszeg")).toDouble();
        r.storedTitle = items_.at(row, QStringLiteral("Jogcim")).toInt();
        const QVariant e = items_.at(row, QStringLiteral("ertek"));
        r.storedClass = e.isNull() ? 0 : legacy::toInt32(e.toDouble());
    }
    r.chosenTitle = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
    r.chosenClass = legalTitleClass();
    auto* insurers = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"));
    r.insurerShown = !insurers->isHidden();
    r.insurer = insurers->currentText();
    if (auto* c = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))) r.client = c->text();

    const bool payee = r.editing && r.chosenClass == 4;
    for (const char* n : {"TxtNév", "TxtVáros", "TxtIrsz", "TxtUtca"})
        if (QWidget* w = form_->control(QString::fromUtf8(n))) w->setVisible(payee);

    // the first screen now, the rest once it is painted; each part gets its marks, the first its
    // insurer and outgoing amount, and the marked total is summed again after each
    auto rows = std::make_shared<db::ResultSet>();
    const bool storedForward = r.hasItems && r.storedClass == 1;
    fillGridInParts(
        4, payerBalanceRows(munkamenet().fo(), r),
        {QStringLiteral("ID"), QStringLiteral("SEMMI"), QStringLiteral("oszlop2"),
         QStringLiteral("SzerzodoNeve"), QStringLiteral("pos"), QStringLiteral("neg"),
         QStringLiteral("KIVALASZT"), r.editing ? QStringLiteral("kulonbseg") : QStringLiteral("nulla")},
        4, rows, [this, rows, storedForward, insurers, tickEvery](int first, int last) {
            Racs* g = grid(4);
            for (int i = first; i <= last; ++i) {
                setMark(4, i, isMark(g->textMatrix(i, kMarkColumn)));
                if (tickEvery) showPicture(4, i, true);
            }
            if (first == g->fixedRows()) {
                if (storedForward && rows->recordCount() > 0) {
                    ScopedValue<bool> quiet(comboQuiet_, true);
                    const QSignalBlocker block(insurers);
                    insurers->setCurrentIndex(
                        insurers->findText(rows->at(0, QStringLiteral("biztosito")).toString()));
                }
                form_->setValue(QStringLiteral("TxtKimenő"),
                                g->rows() <= g->fixedRows() ? QString() : cell(4, 7));
            }
            KijeloltOsszegSzamol();
        });
}

}  // namespace kelvora::payments
