/*
 * Enters an offer picked in a modal window as a new contract. The session's KivalasztottFajl
 * carries the choice: it is emptied first, so that cancelling leaves it empty.
 */
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"
#include "contracts/editor/contracteditor.h"

#include <QDialog>
#include <QLineEdit>
#include <memory>

namespace kelvora::contracts {

void frmSzerzModosito::bedolgozandoAjanlatok() {
    Munkamenet& m = munkamenet();
    m.KivalasztottFajl.clear();
    std::unique_ptr<QWidget> window(WindowRegistry::create(QStringLiteral("FrmBedolgozando")));
    auto* dialog = qobject_cast<QDialog*>(window.get());
    if (!dialog) return;
    dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
    execModal(*dialog);
    window.reset();
    if (m.KivalasztottFajl.isEmpty()) return;
    const QString chosen = m.KivalasztottFajl;
    // Starting the new contract comes before the number is set, because it empties fields and
    // enables the number box.
    Cmm_Click(0);
    v<QLineEdit>(QStringLiteral("txtSorszam"))->setText(chosen);
    m.KivalasztottFajl.clear();
    cmbMegmutat_Click();
}

}  // namespace kelvora::contracts
