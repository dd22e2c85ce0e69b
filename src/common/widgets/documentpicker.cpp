/*
 * The search window takes its input from the session object and leaves its answer there, so one
 * modal run acts like a function call. BankTetelAzon2 carries the client code in and is read
 * afterwards as the chosen document's key.
 */
#include "common/widgets/documentpicker.h"

#include "common/procedures/documentpick.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"

#include <QDialog>

namespace kelvora {

std::optional<PickedDocument> pickInvoiceOrCheque(int paymentTypeItem, double payer, QWidget* parent) {
    const auto kind = documentPickKind(paymentTypeItem);
    if (!kind) return std::nullopt;
    Munkamenet& m = munkamenet();
    // Must be empty before the window opens: an empty text afterwards is what means "no choice".
    m.KivalasztottFajl.clear();
    m.BankTetelAzon2 = legacy::toInt32(payer);
    m.BankTetelAzon = *kind;
    auto* w = qobject_cast<QDialog*>(WindowRegistry::create(QString::fromUtf8("FrmKiválaszt")));
    if (!w) return std::nullopt;
    if (parent) w->setParent(parent, w->windowFlags() | Qt::Dialog);
    execModal(*w);
    if (m.KivalasztottFajl.isEmpty()) return std::nullopt;
    PickedDocument p;
    p.number = m.KivalasztottFajl;
    p.azon = m.BankTetelAzon2;
    p.amount = pickedDocumentAmount(m.fo(), *kind, p.azon);
    return p;
}

}  // namespace kelvora
