/*
 * Lets the user choose a period and whether only active agents count, then has the agent list
 * written and opened. The constructor lays out the fields, picks out the controls by key and
 * presets them. The button's click checks the dates and passes the values to writeAgentList on the
 * session's main connection.
 */
#include "lists/agentlistwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"
#include "lists/agentlist.h"
#include "lists/listform.h"
#include "lists/listsfields.h"

#include <QCheckBox>
#include <QPushButton>

namespace kelvora::lists {

FrmUkLista::FrmUkLista(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUkLista"));
    setWindowTitle(caption());
    // form_ is filled here and owns the field form, so f stays valid as long as the window keeps
    // it.
    FieldForm& f = layOutListFields(this, form_, agentListFields());
    Check1 = f.as<QCheckBox>(fieldKey("Check1", 1));
    Kezdete = f.as<DatumMezo>(QStringLiteral("Kezdete"));
    Vege = f.as<DatumMezo>(QStringLiteral("Vege"));
    cmdListakeszites = f.as<QPushButton>(QStringLiteral("cmdListakeszites"));
    Check1->setChecked(true);
    const Period p = agentListDefaultPeriod(clock::today());
    Kezdete->setValue(p.from);
    Vege->setValue(p.to);
    connect(cmdListakeszites, &QPushButton::clicked, this, [this] { cmdListakeszites_Click(); });
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

// Defined here because the header only declares FieldForm, and unique_ptr needs the complete type
// to delete it.
FrmUkLista::~FrmUkLista() = default;

void FrmUkLista::cmdListakeszites_Click() {
    // An empty date is refused as well as an invalid one, since the procedure is given both ends
    // of the period.
    if (!Kezdete->ervenyes() || Kezdete->ures() || !Vege->ervenyes() || Vege->ures()) {
        showMessage(QStringLiteral("Nem jó dátumot adott meg"), caption());
        return;
    }
    guardAction(
        QStringLiteral("Az üzletkötők listájának elkészítése nem sikerült."),
        [&] {
            const QString path =
                writeAgentList(munkamenet().fo(), ListFileContext::munkamenetbol(), Kezdete->value().toDate(),
                               Check1->isChecked(), Vege->value().toDate());
            // An empty path means there were no rows, so there is no file to open.
            if (!path.isEmpty()) ListaFajlMegnyit(path);
        },
        caption());
}

}  // namespace kelvora::lists
