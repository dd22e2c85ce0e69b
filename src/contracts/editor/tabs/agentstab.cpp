/*
 * Edits the contract's agent list through a picker, a share box and three buttons. The add, leave
 * and change handlers pass the picker's text and code to the shared AgentList, show the message it
 * returns if there is one, and then call refresh(). Choosing a grid row goes the other way and
 * copies the row's name and share into the picker and the box. The list belongs to the window, so
 * the tab keeps only a reference to it.
 */
#include "contracts/editor/tabs/agentstab.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvora::contracts {

AgentsTab::AgentsTab(const EditorTabContext& context, AgentList& list, QObject* parent)
    : EditorTab(context, parent), list_(list) {
    auto* lista = v<TobboszlopKombo>(QStringLiteral("cmbUzletkotoListaba"));
    // The text comes from column 0, while value(), which the handlers pass on as the agent's code,
    // comes from the bound column.
    lista->setColumnCount(3);
    lista->setBoundColumn(2);
    lista->setTextColumn(0);
    uzletkotoValasztoElo(*lista, QStringLiteral("Hiba történt az üzletkötők keresésekor."));
    connect(lista, &TobboszlopKombo::keyDown, this, [this, lista](qint16& code, qint16& shift) {
        // Enter (13) starts the search only when the shift value is exactly 2; other combinations
        // pass by.
        if (code == 13 && shift == 2)
            guardAction(
                QStringLiteral("Hiba történt az üzletkötők keresésekor."),
                [&] { UzletkotoValasztoTolt(*lista, true, 0, 0); }, title());
    });
    connect(v<QPushButton>(QStringLiteral("cmdHozzaad")), &QPushButton::clicked, this, [this] { add(); });
    connect(v<QPushButton>(QStringLiteral("cmbKilep")), &QPushButton::clicked, this, [this] { leave(); });
    connect(v<QPushButton>(QStringLiteral("cmbModosit")), &QPushButton::clicked, this, [this] { change(); });
    connect(v<Racs>(QStringLiteral("grdUzletkotok")), &Racs::rowColChange, this, [this] { rowChosen(); });
}

void AgentsTab::refresh() {
    auto* g = v<Racs>(QStringLiteral("grdUzletkotok"));
    // Setting rows and cells can move the grid's current cell; rowChosen returns early while
    // state().racsToltes() reports a fill, so the picker isn't overwritten.
    GridFillGuard or_(state());
    g->setRows(1 + int(list_.sorok.size()));
    for (int i = 0; i < list_.sorok.size(); ++i) {
        const AgentRow& s = list_.sorok[i];
        const QStringList cellak{s.nev, s.resz, s.allapot, s.szerzodes, s.sorszam, s.ukKod.toString()};
        // Row 0 is left for the headings, so list entry 0 goes to grid row 1. rowChosen reads the
        // name from column 0 and the share from column 1, so this cell order must stay in step
        // with it.
        for (int c = 0; c < cellak.size(); ++c) g->setTextMatrix(i + 1, c, cellak[c]);
    }
    // The total is also kept in the window's shared state, so it has to be renewed with each
    // change of the list.
    state().KiosztandoJutalek = list_.osszesen();
    label(QStringLiteral("lblJutSzazOssz"))->setText(list_.osszesenFelirat());
}

void AgentsTab::add() {
    auto* p = v<TobboszlopKombo>(QStringLiteral("cmbUzletkotoListaba"));
    // Text typed without choosing a row has no code, so a null one is passed with it.
    const QVariant kod = p->listIndex() >= 0 ? p->value() : QVariant();
    if (const auto hiba = list_.hozzaad(p->text(), kod, v<QLineEdit>(QStringLiteral("txtSzazalek"))->text()))
        showMessage(*hiba, title());
    refresh();
}

void AgentsTab::leave() {
    auto* p = v<TobboszlopKombo>(QStringLiteral("cmbUzletkotoListaba"));
    const bool valasztott = p->listIndex() >= 0;
    // Unlike add() and change(), this passes an empty name as well when no picker row is chosen,
    // so typed text alone names nobody.
    if (const auto hiba =
            list_.eltavolit(valasztott ? p->text() : QString(), valasztott ? p->value() : QVariant(),
                            state().mod() == mod::Biztositas && state().UjSzerzodes))
        showMessage(*hiba, title());
    refresh();
}

void AgentsTab::change() {
    auto* p = v<TobboszlopKombo>(QStringLiteral("cmbUzletkotoListaba"));
    const QVariant kod = p->listIndex() >= 0 ? p->value() : QVariant();
    // The question is handed over as a callback, so whether it is asked is decided inside modosit.
    if (const auto hiba = list_.modosit(p->text(), kod, v<QLineEdit>(QStringLiteral("txtSzazalek"))->text(),
                                        [this] { return askYesNo(visszaallitasKerdes(), title()); }))
        showMessage(*hiba, title());
    refresh();
}

void AgentsTab::rowChosen() {
    if (state().racsToltes()) return;
    auto* g = v<Racs>(QStringLiteral("grdUzletkotok"));
    const int sor = g->row();
    // Row 0 holds the headings and has no agent to copy.
    if (sor < 1) return;
    v<QLineEdit>(QStringLiteral("txtSzazalek"))->setText(g->textMatrix(sor, 1));
    auto* p = v<TobboszlopKombo>(QStringLiteral("cmbUzletkotoListaba"));
    // The name goes in before the picker is filled, since the buttons take the code from a chosen
    // picker row and not from the grid.
    p->setText(g->textMatrix(sor, 0));
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresésekor."),
        [&] { UzletkotoValasztoTolt(*p, true, 0, 0); }, title());
}

}  // namespace kelvora::contracts
