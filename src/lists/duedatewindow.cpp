/*
 * Lets the user give a folder name and a period, then writes the due-date lists while showing
 * which agent is being worked on. Command1_Click passes the field texts to writeDueDateLists,
 * whose progress callback adds each agent to ÜK1 and repaints the window. The closing message
 * appears only after a run that went through without failure.
 */
#include "lists/duedatewindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/rightsapply.h"
#include "lists/duedatelists.h"
#include "lists/listform.h"
#include "lists/listsfields.h"
#include "lists/listwork.h"

#include <QLineEdit>
#include <QPushButton>

namespace kelvora::lists {

FrmEsedekessegiLista::FrmEsedekessegiLista(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmEsedekessegiLista"));
    setWindowTitle(caption());
    FieldForm& f = layOutListFields(this, form_, dueDateFields());
    Text3 = f.as<QLineEdit>(QStringLiteral("Text3"));
    ÜK1 = f.as<TobboszlopKombo>(QStringLiteral("ÜK1"));
    Text1 = f.as<DatumMezo>(QStringLiteral("Text1"));
    Text2 = f.as<DatumMezo>(QStringLiteral("Text2"));
    Command1 = f.as<QPushButton>(QStringLiteral("Command1"));
    // A starting name for the folder; clearing the field puts the lists straight into the data
    // folder.
    Text3->setText(QStringLiteral("EsedLista"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

// FieldForm must be a complete type where form_ is destroyed, hence the definition here.
FrmEsedekessegiLista::~FrmEsedekessegiLista() = default;

void FrmEsedekessegiLista::Command1_Click() {
    // A second call during a run is dropped, because it would clear ÜK1 and start writing the same
    // lists again.
    if (running_) return;
    running_ = true;
    // It receives the address of running_, which this method does not reset by itself, and it
    // lives until the method returns, on the failing path too.
    const ListWork work(this, &running_);
    // Declared outside the guarded lambda because the closing message needs it afterwards.
    DueDateRun run;
    const bool done = guardAction(
        QStringLiteral("Hiba történt a művelet végrehajtása közben."),
        [&] {
            ÜK1->clear();
            run = writeDueDateLists(munkamenet().fo(), Text3->text(), Text1->text(), Text2->text(),
                                    [this, &work](int i, const ActiveAgent& a) {
                                        ÜK1->addRow({a.name, a.code, a.key, a.displayText(), i});
                                        // The row just added is the last one, so selecting count -
                                        // 1 shows the agent whose list comes next; the repaint
                                        // makes it visible before the work goes on.
                                        ÜK1->setListIndex(ÜK1->listCount() - 1);
                                        work.repaint();
                                    });
        },
        caption());
    if (!done) return;
    closeReportWindow();
    showMessage(dueDateEndText(run), caption());
}

}  // namespace kelvora::lists
