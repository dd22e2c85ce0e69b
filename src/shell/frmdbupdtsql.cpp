/*
 * Shows one row of dbupdt at a time and stores its pieces. Each action gets a connection from
 * kapcsolat, builds a short-lived FrissitoSorTar on it with the session's shared record set, and
 * works inside guardAction. AktualisAzon is the number that stepping and storing start from, and
 * it moves only when a row was found, so it agrees with the label. Edited text reaches the
 * database only through "Módosít" or "Új"; stepping to another row overwrites it in the window.
 */
#include "shell/frmdbupdtsql.h"
#include "common/rules/actionguard.h"
#include "common/widgets/contentsize.h"

#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/rightsapply.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "shell/dbupdtmaintenance.h"
#include "shell/updaterowfields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kelvora {

frmDBUPDTsql::frmDBUPDTsql(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDBUPDTsql"));
    setWindowTitle(QStringLiteral("Frissítő sorok karbantartása"));
    auto* racs = new QGridLayout(this);
    mezok_ = std::make_unique<FieldForm>(this, frissitoSorMezok());
    mezok_->layOut(racs, 0, QString());
    for (const FieldSpec& f : mezok_->table()) {
        auto* t = mezok_->as<QPlainTextEdit>(fieldKey(f));
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The field's index is its place in the array, so the field table must stay within 0 to 3
        // and fill 1, 2 and 3, which mutat and the storing buttons use without a check.
        txtCommand[size_t(f.index)] = t;
    }
    // the row's number above the pieces, in the fields' column
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    racs->addWidget(Label1, 0, 1);
    auto* gombok = new QHBoxLayout;
    const QString feliratok[] = {QStringLiteral("Előző"), QStringLiteral("Következő"),
                                 QStringLiteral("Módosít"), QStringLiteral("Új")};
    // The position in feliratok is also the button's array index and the case in cmdGomb_Click, so
    // the captions and the cases must keep the same order.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(feliratok[i], this);
        b->setObjectName(QStringLiteral("cmdGomb"));
        setArrayIndex(b, i);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdGomb_Click(i); });
        gombok->addWidget(b);
        cmdGomb[size_t(i)] = b;
    }
    racs->addLayout(gombok, 4, 1);
    openAtContentSize(this);
    VezerloJogAlkalmaz(this, 0);
    // Last, because it writes into Label1 and txtCommand, which must exist by then.
    Form_Load();
}

// Defined here, where db::Connection is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
frmDBUPDTsql::~frmDBUPDTsql() = default;

db::Connection* frmDBUPDTsql::kapcsolat() {
    Munkamenet& m = munkamenet();
    if (m.MasodikKapcsolat && m.MasodikKapcsolat->isOpen()) return m.MasodikKapcsolat.get();
    // The window's own connection is kept between actions and opened anew only when it is no
    // longer open.
    if (sajat_ && sajat_->isOpen()) return sajat_.get();
    if (m.MasodlagosKapcsolatiSzoveg.isEmpty()) {
        showMessage(QStringLiteral("Az első online értékesítési adatbázis kapcsolata nincs beállítva."));
        return nullptr;
    }
    auto uj = std::make_unique<db::Connection>();
    if (!guardAction(QStringLiteral("Az első online értékesítési adatbázis nem érhető el."),
                     [&] { uj->open(m.MasodlagosKapcsolatiSzoveg); }))
        return nullptr;
    // Taken over only after a successful open, so a failed try leaves nothing behind and the next
    // action tries again. The pointer returned stays owned by the window, as the other one does by
    // the session.
    sajat_ = std::move(uj);
    return sajat_.get();
}

// Leaves AktualisAzon alone; the callers move it themselves.
void frmDBUPDTsql::mutat(const FrissitoSor& sor) {
    txtCommand[1]->setPlainText(sor.sql);
    txtCommand[2]->setPlainText(sor.sql2);
    txtCommand[3]->setPlainText(sor.sql3);
    Label1->setText(QString::number(sor.ID));
}

void frmDBUPDTsql::Form_Load() {
    // Stays 0 when there is no connection or no row: "Előző" then does nothing and "Következő"
    // looks for row 1.
    AktualisAzon = 0;
    Label1->setText(QString::number(AktualisAzon));
    db::Connection* c = kapcsolat();
    if (!c) return;
    guardAction(QStringLiteral("A frissítő sorok nem olvashatók."), [&] {
        if (const auto sor = FrissitoSorTar(*c, munkamenet().MegosztottRekordhalmaz).utolso()) {
            mutat(*sor);
            AktualisAzon = sor->ID;
        }
    });
}

void frmDBUPDTsql::cmdGomb_Click(int index) {
    db::Connection* c = kapcsolat();
    if (!c) return;
    FrissitoSorTar tar(*c, munkamenet().MegosztottRekordhalmaz);
    // Buttons 2 and 3 store, 0 and 1 read; the message follows that.
    guardAction(index >= 2 ? QStringLiteral("A frissítő sor nem tárolható.")
                           : QStringLiteral("A frissítő sor nem olvasható."),
                [&] {
                    switch (index) {
                        case 0:
                            // Row 1 is the lowest that stepping back can reach.
                            if (AktualisAzon > 1) {
                                if (const auto sor = tar.sor(AktualisAzon - 1)) {
                                    mutat(*sor);
                                    --AktualisAzon;
                                }
                            }
                            break;
                        case 1:
                            // The next number is looked up exactly; without such a row the text,
                            // label and number stay as they are.
                            if (const auto sor = tar.sor(AktualisAzon + 1)) {
                                mutat(*sor);
                                ++AktualisAzon;
                            }
                            break;
                        case 2:
                            tar.modosit(AktualisAzon, txtCommand[1]->toPlainText(),
                                        txtCommand[2]->toPlainText(), txtCommand[3]->toPlainText());
                            break;
                        case 3:
                            // The window stays on its number: stored from the last row, 7, the
                            // pieces become row 8, which "Következő" then shows.
                            tar.uj(AktualisAzon, txtCommand[1]->toPlainText(), txtCommand[2]->toPlainText(),
                                   txtCommand[3]->toPlainText());
                            break;
                        default:
                            break;
                    }
                });
}

}  // namespace kelvora
