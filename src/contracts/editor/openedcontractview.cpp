/*
 * Puts an opened contract into the editor window and colours the fields whose values differ from
 * those shown before. The opener's aboutToOpen signal runs prepare, which records the current
 * values; its opened signal runs apply, which clears the window, fills it step by step and then
 * marks the differences. The order matters: lists are filled before an entry is selected in them,
 * and marking waits until the fields are written. An opening may end early, after the outside data
 * or on a payment error, and is still marked. The window's shared editor state is updated along
 * the way.
 */
#include "contracts/editor/openedcontractview.h"

#include "common/rules/prompt.h"
#include "common/widgets/combofill.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/opening/contractopenwindow.h"
#include "contracts/saving/contractchange.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace kelvora::contracts {

namespace {
// The three arrays run in parallel: index i names the picker, share and second share box of one
// agent slot. The names hold non-ASCII letters, so they are converted with fromUtf8.
const char* const kUk[] = {"ÜK1", "ÜK2", "ÜK3"};
const char* const kJut[] = {"Jut1", "Jut2", "Jut3"};
const char* const kJutF[] = {"JutF1", "JutF2", "JutF3"};

// A null widget fails all the casts, so nothing is written and callers need not test for it. Plain
// combo boxes are not handled here; they are set by item data or position.
void writeText(QWidget* w, const QString& t) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(t);
    else if (auto* k = qobject_cast<TobboszlopKombo*>(w))
        k->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
}

// Also reads the current text of a plain combo box, which writeText does not set. Null and other
// kinds of widget give an empty string.
QString readText(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* k = qobject_cast<const TobboszlopKombo*>(w)) return k->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return QString();
}

void setMarked(QWidget* w, bool marked) {
    if (!w) return;
    QPalette p = w->palette();
    // Unmarking takes the application's base colour rather than a remembered one, so it can be
    // repeated and also removes a mark left by the previous opening.
    p.setColor(QPalette::Base,
               marked ? OpenedContractView::markedColour() : QApplication::palette().color(QPalette::Base));
    w->setPalette(p);
}

// A list the opening refills from the database: when its read fails the list stays as it is and
// the opening goes on, as each step of an opening is skipped on its own failure.
template <typename F>
void refillOrKeep(F&& refill) {
    try {
        refill();
    } catch (const std::exception&) {
        // skipped on purpose: see above
    }
}
}  // namespace

QColor OpenedContractView::markedColour() {
    return QColor(255, 208, 208);
}

OpenedContractView::OpenedContractView(frmSzerzModosito* window, ContractOpener* opener)
    : QObject(window), window_(window), opener_(opener) {
    setObjectName(QStringLiteral("OpenedContractView"));
    // The two signals form a pair: prepare must have run for an opening before apply, because it
    // supplies the values that apply compares with.
    connect(opener, &ContractOpener::aboutToOpen, this, &OpenedContractView::prepare);
    connect(opener, &ContractOpener::opened, this, &OpenedContractView::apply);
}

// For fields compared by their caption the text comes from the caption's widget, but the entry is
// still stored under the field's own name, so two snapshots can be matched key by key. Fields the
// window does not have are left out.
MarkedValues OpenedContractView::shownValues() const {
    MarkedValues e;
    for (const MarkedField& m : jeloltMezok()) {
        QWidget* w = window_->vezerlo(m.mod == MarkComparison::KiseroSzoveg ? m.kisero : m.vezerlo);
        if (!w) continue;
        e[m.vezerlo] =
            m.mod == MarkComparison::ItemData ? QVariant(KomboItemDataOlvas(w)) : QVariant(readText(w));
    }
    return e;
}

// Goes through all marked fields and not just the changed ones, so colours from an earlier opening
// are taken off in the same pass. A field's caption widget, where it has one, gets the same
// colour.
void OpenedContractView::mark(const MarkedValues& before, bool archiv) {
    const QSet<QString> changed = valtozottMezok(before, shownValues(), archiv);
    for (const MarkedField& m : jeloltMezok()) {
        const bool j = changed.contains(m.vezerlo);
        setMarked(window_->vezerlo(m.vezerlo), j);
        if (!m.kisero.isEmpty()) setMarked(window_->vezerlo(m.kisero), j);
    }
}

// Before the read: the first tab, no agents, and the marked fields' values to compare with.
void OpenedContractView::prepare() {
    frmSzerzModosito& w = *window_;
    w.SSTab1()->setCurrentIndex(0);
    w.uzletkotoLista.sorok.clear();
    // One row is left for the heading.
    w.v<Racs>(QStringLiteral("grdUzletkotok"))->setRows(1);
    w.allapot.KiosztandoJutalek = 0;
    // Has to be read here, while the previous values are still in the fields; apply clears them
    // before it fills in the new contract.
    before_ = shownValues();
}

// Everything an opening fills, emptied first: no step that fails leaves another contract's values.
void OpenedContractView::clear() {
    frmSzerzModosito& w = *window_;
    for (const char* p : {"Szerződő", "Biztosított"}) {
        auto* k = w.v<TobboszlopKombo>(QString::fromUtf8(p));
        k->clear();
        k->setText(QString());
    }
    for (int i = 0; i < 3; ++i) {
        auto* k = w.v<TobboszlopKombo>(QString::fromUtf8(kUk[i]));
        k->clear();
        k->setText(QString());
        // The share boxes are cleared after their picker has been emptied, so whatever the
        // picker's handlers write into them does not remain.
        w.v<QLineEdit>(QString::fromUtf8(kJut[i]))->clear();
        w.v<QLineEdit>(QString::fromUtf8(kJutF[i]))->clear();
    }
    fillOutsideData(uresPanel());
}

void OpenedContractView::apply(const OpenedContract& sz, const QVariant& kulcs, bool archiv) {
    frmSzerzModosito& w = *window_;
    EditorState& a = w.allapot;
    // Copied, so another prepare running while a message is open cannot change what this contract
    // is compared with.
    const MarkedValues elotte = before_;
    const QString title = frmSzerzModosito::caption();
    clear();
    // Set only for an archived version; for a current contract this step leaves the field alone.
    if (archiv) a.ArchivVerzioId = sz.archivId;
    opener_->showVersions(sz.verziok);
    a.SzerzodesMegnyitva = true;
    a.szerzodesKulcs = kulcs;
    // the fields as shown follow once the contract is in them (ContractOpener::opened)
    a.szerkeszto.load(sz.rowVersion, archiv ? db::LoadedValues() : modositasAlap(sz.sor), {});
    a.ModozatTipus = sz.modTipus;
    w.ModozatTipusFeliratok(sz.feliratTipus);
    // The insurer list is refilled before the selection below, which looks for an entry by its
    // item data. If the refill fails, the selection is tried on the old list.
    refillOrKeep([&] { w.BiztositoListaTolt(); });
    KomboItemDataKivalaszt(w.vezerlo(QStringLiteral("BiztositoCB")),
                           sz.biztosito.isNull() ? -1 : sz.biztosito.toInt());
    refillOrKeep([&] {
        ModozatKomboTolt(sz.biztosito.toInt(), w.vezerlo(QStringLiteral("ModozatC")), 0, false,
                         sz.modozat.isNull() ? 0 : sz.modozat.toInt(), true, QString());
    });
    // Selected outside the guarded refill, so it is attempted even when the refill threw. A
    // contract without a mode skips it.
    if (!sz.modozat.isNull())
        KomboItemDataKivalaszt(w.vezerlo(QStringLiteral("ModozatC")), sz.modozat.toInt());
    for (const QString& f : sz.figyelmeztetesek) showMessage(f, title, Icon::None);
    auto* tartam = w.v<QComboBox>(QStringLiteral("Tartam"));
    tartam->clear();
    for (const auto& [t, item] : sz.tartamLista) tartam->addItem(t, item);
    // Qt selects the first entry added to an empty combo box by itself. Resetting to -1 keeps a
    // term the contract does not have from being shown; fillFields then picks the stored one, so
    // it must run after this.
    tartam->setCurrentIndex(-1);
    fillFields(sz);
    refillOrKeep([&] { w.MellekletListaTolt(); });
    fillParties(sz);
    fillAgents(sz);
    fillOutsideData(sz.panel);
    for (const QString& u : sz.panel.uzenetek) showMessage(u, title, Icon::None);
    // An empty filter leaves the earlier value in the state.
    if (!sz.panel.modTipusSzuro.isEmpty()) a.ImportModozatTipus = sz.panel.modTipusSzuro;
    if (sz.panel.sorszamKijelol) {
        auto* s = w.v<QLineEdit>(QStringLiteral("txtSorszam"));
        s->selectAll();
        s->setFocus();
    }
    // This kind of opening stops at the outside data: payments, the window's own
    // SzerzodesMegnyitva step and the tab settings below are not reached. The marking is done here
    // because the one at the end is skipped.
    if (sz.vege == OpeningEnd::KulsoAdat) {
        mark(elotte, archiv);
        return;
    }
    w.v<TobboszlopKombo>(QStringLiteral("cmbNyiltkozat"))->setText(sz.nyilatkozat);
    if (sz.befizetesek) {
        fillPayments(*sz.befizetesek);
        // The grids are filled even when the payments carry an error. Marking comes before the
        // message, so the colours are already set while it is open.
        if (sz.befizetesek->hiba) {
            mark(elotte, archiv);
            showMessage(*sz.befizetesek->hiba, programTitle(), Icon::None);
            return;
        }
    }
    w.SzerzodesMegnyitva(kulcs);
    // Set after SzerzodesMegnyitva, so these values are the last word on the tabs, also over tab 5
    // as fillOutsideData may have enabled it.
    for (int t : {4, 5}) w.SSTab1()->setTabEnabled(t, sz.jarmuFulek);
    w.SSTab1()->setTabEnabled(7, true);
    documentName_ = sz.dokumentumNev;
    // These three captions were held back by fillFields and are written only when an opening gets
    // this far; one that ended early does not change them.
    for (const char* l : {"Lbl(9)", "Lbl(24)", "Lbl(30)"})
        if (sz.feliratok.contains(QString::fromLatin1(l)))
            if (QLabel* c = w.cimke(QString::fromLatin1(l)))
                c->setText(sz.feliratok.value(QString::fromLatin1(l)));
    // Last, because the comparison reads the widgets as they stand now; a field written after this
    // would be coloured by its old content.
    mark(elotte, archiv);
}

void OpenedContractView::fillFields(const OpenedContract& sz) {
    frmSzerzModosito& w = *window_;
    auto fill = [&](const QString& nev, FillKind mod) {
        QWidget* c = w.vezerlo(nev);
        // A field the record does not contain is left as it is, not emptied. This matters when a
        // field is added to the list without being put into the record.
        if (!c || !sz.rekord.van(nev)) return;
        switch (mod) {
            case FillKind::Szoveg:
            case FillKind::Datum:
                writeText(c, sz.rekord.szoveg(nev));
                break;
            case FillKind::Item:
                KomboItemDataKivalaszt(c, sz.rekord.index(nev));
                break;
            case FillKind::Pozicio:
                // A stored position past the end of the list selects nothing: with 4 entries,
                // position 3 selects the last and position 5 becomes -1.
                if (auto* k = qobject_cast<QComboBox*>(c))
                    k->setCurrentIndex(sz.rekord.index(nev) < k->count() ? sz.rekord.index(nev) : -1);
                break;
            case FillKind::Jelolo:
                if (auto* k = qobject_cast<QCheckBox*>(c)) k->setChecked(sz.rekord.index(nev) != 0);
                break;
        }
    };
    for (const OpeningField& m : megnyitasMezok()) fill(m.vezerlo, m.mod);
    fill(QStringLiteral("Tartam"), FillKind::Item);
    fill(QStringLiteral("ÉvesDíj"), FillKind::Szoveg);
    fill(QStringLiteral("cmbFizMod"), FillKind::Pozicio);
    fill(QStringLiteral("cmbFizUtem"), FillKind::Pozicio);
    // Kept in the state as well as on the label; it becomes an empty string when the contract
    // brings no such caption.
    w.allapot.tarifaFelirat = sz.feliratok.value(QStringLiteral("Label46"));
    // The skipped captions are written by apply at the end of a complete opening. A caption whose
    // label is not in the window is ignored.
    for (auto it = sz.feliratok.cbegin(); it != sz.feliratok.cend(); ++it) {
        if (it.key().startsWith(QStringLiteral("Lbl(9)")) || it.key() == QLatin1String("Lbl(24)") ||
            it.key() == QLatin1String("Lbl(30)"))
            continue;
        if (QLabel* l = w.cimke(it.key())) l->setText(it.value());
    }
    for (auto it = sz.lathato.cbegin(); it != sz.lathato.cend(); ++it) {
        QWidget* c = w.vezerlo(it.key());
        // Visibility may be given for an input or for a label, so the label look-up is tried when
        // the first one finds nothing.
        if (!c) c = w.cimke(it.key());
        if (c) c->setVisible(it.value());
    }
}

void OpenedContractView::fillParties(const OpenedContract& sz) {
    frmSzerzModosito& w = *window_;
    auto* szerzodo = w.v<TobboszlopKombo>(QStringLiteral("Szerződő"));
    szerzodo->setRows(sz.szerzodoSorok);
    // The value is set after the rows, as it is chosen from them; with no rows the picker stays
    // empty from clear().
    if (!sz.szerzodoSorok.isEmpty()) szerzodo->setValue(sz.szerzodoKod);
    szerzodo->setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
    szerzodo->setListWidth(kUgyfelListaSzelesseg);
    auto* biztositott = w.v<TobboszlopKombo>(QStringLiteral("Biztosított"));
    biztositott->setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
    biztositott->setListWidth(kUgyfelListaSzelesseg);
    // Without an insured the rows are not touched, and the picker stays as clear() emptied it.
    // With one, the first row is selected.
    if (sz.vanBiztositott) {
        biztositott->setRows(sz.biztositottSorok);
        if (!sz.biztositottSorok.isEmpty()) biztositott->setListIndex(0);
    }
    // Called once the policyholder picker has its final value.
    w.SzerzodoCime();
}

void OpenedContractView::fillAgents(const OpenedContract& sz) {
    frmSzerzModosito& w = *window_;
    // The agents come either as a grid list or in three fixed slots, never both. For a list the
    // slots stay as clear() left them.
    if (sz.uzletkotoRacs) {
        w.uzletkotoLista = sz.uzletkotoLista;
        w.showAgentList();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const AgentSlot& h = sz.uzletkotoHelyek[i];
        auto* p = w.v<TobboszlopKombo>(QString::fromUtf8(kUk[i]));
        // An empty slot gets no picker row, but its two share texts are still written below. In a
        // filled slot the agent's code is the third column, after the two display columns.
        if (!h.ukKod.isNull()) {
            p->setRows({{h.oszlop0, h.oszlop1, h.ukKod}});
            p->setListIndex(0);
        }
        // after the picker's own handler, which writes the agent's default shares
        w.v<QLineEdit>(QString::fromUtf8(kJut[i]))->setText(h.jut);
        w.v<QLineEdit>(QString::fromUtf8(kJutF[i]))->setText(h.jutF);
    }
}

// Used twice in an opening: clear() passes the empty panel and apply() the contract's own. Labels
// are addressed by number, so key 3 goes to "Label15(3)"; numbers the window does not have are
// ignored.
void OpenedContractView::fillOutsideData(const OutsideDataPanel& p) {
    frmSzerzModosito& w = *window_;
    auto label = [&](int i) {
        return qobject_cast<QLabel*>(w.vezerlo(QStringLiteral("Label15(%1)").arg(i)));
    };
    for (auto it = p.feliratok.cbegin(); it != p.feliratok.cend(); ++it)
        if (QLabel* l = label(it.key())) l->setText(it.value());
    for (auto it = p.ertekek.cbegin(); it != p.ertekek.cend(); ++it)
        if (QLabel* l = label(it.key())) l->setText(it.value());
    auto* g = w.v<Racs>(QStringLiteral("grdRegiAdatok"));
    // Cut back to the heading row first, so rows of an earlier contract do not survive. With 12
    // pairs the grid then grows to 13 rows, pair i standing in row i + 1.
    g->setRows(1);
    g->setCols(2);
    g->setColWidthTwips(0, 2800);
    g->setColWidthTwips(1, 4000);
    if (p.regiAdatokLathato) {
        g->setRows(1 + int(p.regiAdatok.size()));
        g->setTextMatrix(0, 0, QStringLiteral("Mező neve"));
        g->setTextMatrix(0, 1, QStringLiteral("Mező értéke"));
        for (int i = 0; i < p.regiAdatok.size(); ++i) {
            g->setTextMatrix(i + 1, 0, p.regiAdatok[i].first);
            g->setTextMatrix(i + 1, 1, p.regiAdatok[i].second);
        }
    }
    g->setVisible(p.regiAdatokLathato);
    // Only ever enables the tab. Disabling is left to apply, which sets tab 5 outright when an
    // opening runs to its end.
    if (p.jarmuFul) w.SSTab1()->setTabEnabled(5, true);
}

void OpenedContractView::fillPayments(const PaymentsView& b) {
    frmSzerzModosito& w = *window_;
    auto grid = [&](const char* nev, const MoneyGrid& r) {
        auto* g = w.v<Racs>(QString::fromLatin1(nev));
        // Shrinking to one row before growing again drops the old cells, so a shorter row in the
        // new data cannot show text from the previous contract in its last columns.
        g->setRows(1);
        g->setCols(int(r.fejlec.size()));
        g->setHeadings(r.fejlec);
        for (int c = 0; c < r.szelesseg.size(); ++c) g->setColWidthTwips(c, r.szelesseg[c]);
        g->setRows(1 + int(r.sorok.size()));
        // Row 0 holds the headings, so data row i goes to grid row i + 1.
        for (int i = 0; i < r.sorok.size(); ++i)
            for (int c = 0; c < r.sorok[i].size(); ++c) g->setTextMatrix(i + 1, c, r.sorok[i][c]);
    };
    grid("grdBefizetesek", b.befizetesek);
    grid("grdTovabbutalasok", b.tovabbutalasok);
    // The totals arrive as finished texts and are not summed from the grids here.
    w.cimke(QStringLiteral("lblOsszBefiz"))->setText(b.befizetesFelirat);
    w.cimke(QStringLiteral("lblOsszUtalas"))->setText(b.utalasFelirat);
}

}  // namespace kelvora::contracts
