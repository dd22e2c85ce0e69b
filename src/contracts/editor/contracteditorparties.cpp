// The parties and agents of the contract window: the policyholder and insured pickers with their
// typing boxes, the three agent slots and the agents list.

#include "common/rules/actionguard.h"
#include "common/rules/keycodes.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/tabs/agentstab.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvora::contracts {

namespace {
// Connects the party and agent pickers to the boxes beside them and fills addresses and agent
// slots from the chosen rows. bekotFelek makes the connections and creates agents_, which
// showAgentList and SzerzodoValaszt then use, so it has to run first. A party's choice or focus
// ends in felCime, which writes two address labels shared by both parties. On a new contract the
// policyholder's choice also loads the agent slots. Two flags, SzemelyValasztoToltes and
// uzletkotoToltes_, keep values set by code from being handled as the user's own input.
const char* const kUk[] = {"ÜK1", "ÜK2", "ÜK3"};
const char* const kJut[] = {"Jut1", "Jut2", "Jut3"};
const char* const kJutF[] = {"JutF1", "JutF2", "JutF3"};

// Reads from the current row, so felCime checks that listIndex is not negative before it calls
// this.
QString cim(const TobboszlopKombo& p, int oszlop) {
    return p.listText(p.listIndex(), oszlop);
}
}  // namespace

void frmSzerzModosito::bekotFelek() {
    auto* szerzodo = v<TobboszlopKombo>(QStringLiteral("Szerződő"));
    auto* biztositott = v<TobboszlopKombo>(QStringLiteral("Biztosított"));
    auto* text2 = v<QLineEdit>(QStringLiteral("Text2"));
    auto* text3 = v<QLineEdit>(QStringLiteral("Text3"));
    for (QLineEdit* box : {text2, text3}) ctrlEnterKeresesJelol(*box);
    for (auto* p : {szerzodo, biztositott, v<TobboszlopKombo>(QStringLiteral("KeresettÜgyfél"))}) {
        // Columns count from 0, so these are 0 to 6; felCime reads 1, 2 and 6, and a changed
        // layout has to be followed there.
        p->setColumnCount(7);
        p->setBoundColumn(3);
        p->setTextColumn(0);
        p->setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
        p->setListWidth(kUgyfelListaSzelesseg);
        ctrlEnterKeresesJelol(*p);
        connect(p, &TobboszlopKombo::keyDown, this, [p](qint16& code, qint16& shift) {
            guardAction(
                QStringLiteral("Hiba történt az ügyfelek keresésekor."),
                [&] { UgyfelValasztoTolt(*p, code, shift); }, caption());
        });
    }
    // leaving a party's box takes its addresses from under the parties
    for (auto* p : {szerzodo, biztositott})
        onLeave(p->lineEdit(), [this] {
            // The labels belong to both parties, so leaving either picker clears them whichever
            // address they show. The next choice or focus fills them again through felCime.
            cimke(QStringLiteral("Label20"))->clear();
            cimke(QStringLiteral("Label21"))->clear();
        });
    // the picker's text goes into its typing box, not back again
    connect(szerzodo, &TobboszlopKombo::textChanged, this, [this, text2](const QString& t) {
        // While this is 1 the textChanged handler of Text2 does nothing, so the text set on the
        // next line is not sent back to the picker.
        allapot.SzemelyValasztoToltes = 1;
        text2->setText(t);
        // Run on a text change too: text that leaves no row chosen clears the old address.
        SzerzodoCime();
        allapot.SzemelyValasztoToltes = 0;
        text2->setCursorPosition(int(text2->text().size()));
    });
    connect(biztositott, &TobboszlopKombo::textChanged, this, [this, text3](const QString& t) {
        // The same guard as for the policyholder, but no address is written here; the insured's
        // address follows a chosen row or focus in Text3.
        allapot.SzemelyValasztoToltes = 1;
        text3->setText(t);
        allapot.SzemelyValasztoToltes = 0;
        text3->setCursorPosition(int(text3->text().size()));
    });
    connect(text2, &QLineEdit::textChanged, this, [this, szerzodo](const QString& t) {
        // Reached with the flag at 0 when the user types in the box, and only then is the text
        // passed to the picker.
        if (!allapot.SzemelyValasztoToltes) szerzodo->setText(t);
    });
    connect(text3, &QLineEdit::textChanged, this, [this, biztositott](const QString& t) {
        if (!allapot.SzemelyValasztoToltes) biztositott->setText(t);
    });
    connect(szerzodo, &TobboszlopKombo::listIndexChanged, this, [this] { SzerzodoValaszt(); });
    connect(biztositott, &TobboszlopKombo::listIndexChanged, this, [this] {
        if (allapot.mod() != 0) BiztositottCime();
    });
    // Sends the focus and key events of both boxes through eventFilter below, which lets them
    // drive their pickers.
    text2->installEventFilter(this);
    text3->installEventFilter(this);
    auto* text1 = v<QLineEdit>(QStringLiteral("Text1"));
    connect(text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Text goes one way only here, from the box to the picker.
        if (!allapot.SzemelyValasztoToltes) v<TobboszlopKombo>(QStringLiteral("KeresettÜgyfél"))->setText(t);
    });
    auto* keresendo = v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    keresendo->setColumnCount(5);
    keresendo->setBoundColumn(1);
    keresendo->setTextColumn(0);
    keresendo->setColumnWidths(QString::fromLatin1(kKotvenyOszlopSzelessegek));
    keresendo->setListWidth(kKotvenyListaSzelesseg);
    connect(keresendo, &TobboszlopKombo::keyDown, this, [this, keresendo](qint16& code, qint16& shift) {
        guardAction(
            QStringLiteral("Hiba történt a szerződések keresésekor."),
            [&] {
                // KerAdat is read at each key press, so the search goes by the field selected at
                // that moment.
                KotvenyszamValasztoTolt(*keresendo, code, shift,
                                        qint16(v<QComboBox>(QStringLiteral("KerAdat"))->currentIndex()));
            },
            caption());
    });

    // agent slots
    for (int i = 0; i < 3; ++i) {
        auto* p = v<TobboszlopKombo>(QString::fromUtf8(kUk[i]));
        // Columns 0 to 2, with the agent's code in the bound column 2; uzletkotoHelyBeallit builds
        // its row in the same order.
        p->setColumnCount(3);
        p->setBoundColumn(2);
        p->setTextColumn(0);
        // The slot number is captured by value, as the handler needs it later to find the share
        // fields of the same slot.
        connect(p, &TobboszlopKombo::listIndexChanged, this, [this, i] { UzletkotoValtozas(i); });
        // typing narrows the list and the arrow shows it; Ctrl+Enter still fills and chooses
        uzletkotoValasztoElo(*p, QStringLiteral("Hiba történt az üzletkötők keresésekor."));
        connect(p, &TobboszlopKombo::keyDown, this, [this, p](qint16& code, qint16& shift) {
            // The previous key has to be saved before it is overwritten. Ctrl then Enter gives 17
            // and 13, which passes the test below even when shift is not 2.
            allapot.ElozoBillentyu = allapot.UtolsoBillentyu;
            allapot.UtolsoBillentyu = code;
            if (code == 13 && (allapot.ElozoBillentyu == 17 || shift == 2))
                guardAction(
                    QStringLiteral("Hiba történt az üzletkötők keresésekor."),
                    [&] { UzletkotoValasztoTolt(*p, true, 0, 0); }, caption());
        });
        // an agent typed but never looked up is completed on leaving
        onLeave(p->lineEdit(), [p] {
            // Looks up only text without a chosen row. An empty box stays empty, and an agent
            // already chosen is not searched again.
            if (!p->text().isEmpty() && p->listIndex() < 0)
                guardAction(
                    QStringLiteral("Hiba történt az üzletkötők keresésekor."),
                    [&] { UzletkotoValasztoTolt(*p, true, 0, 0); }, caption());
        });
    }
    // the agents list
    agents_ = new AgentsTab(tabContext(), uzletkotoLista, this);
}

void frmSzerzModosito::showAgentList() {
    agents_->refresh();
}

// Returning true keeps the event from the box; whatever is not handled goes on to QWidget.
bool frmSzerzModosito::eventFilter(QObject* watched, QEvent* event) {
    auto* text2 = vezerlo(QStringLiteral("Text2"));
    auto* text3 = vezerlo(QStringLiteral("Text3"));
    if (event->type() == QEvent::FocusIn) {
        // Entering a box puts that party's address into the shared labels, replacing the other
        // party's.
        if (watched == text2) SzerzodoCime();
        if (watched == text3) BiztositottCime();
    } else if (event->type() == QEvent::KeyPress && (watched == text2 || watched == text3)) {
        auto* p =
            v<TobboszlopKombo>(watched == text2 ? QStringLiteral("Szerződő") : QStringLiteral("Biztosított"));
        const auto* k = static_cast<QKeyEvent*>(event);
        // Moves through the picker's rows without leaving the box. With 3 rows, Down goes from -1
        // to 0 and stops at 2; with an empty list -1 < -1 is false and nothing moves.
        if (k->key() == Qt::Key_Down && p->listIndex() < p->listCount() - 1)
            p->setListIndex(p->listIndex() + 1);
        if (k->key() == Qt::Key_Up && p->listIndex() > 0) p->setListIndex(p->listIndex() - 1);
        // Turns the Qt key into the codes the look-up expects: 13 for either Enter key and 2 for
        // Ctrl.
        qint16 code = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ? 13 : 0;
        qint16 shift = (k->modifiers() & Qt::ControlModifier) ? 2 : 0;
        if (code == 13) {
            guardAction(
                QStringLiteral("Hiba történt az ügyfelek keresésekor."),
                [&] { UgyfelValasztoTolt(*p, code, shift); }, caption());
            // Ctrl+Enter ends here, while a plain Enter still reaches the box after the look-up
            // call.
            return shift == 2;
        }
        // The arrows are consumed even at the ends of the list, where the row did not change.
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSzerzModosito::SzerzodoCime() {
    felCime(QStringLiteral("Szerződő"), QStringLiteral("Lbl(37)"));
}

void frmSzerzModosito::BiztositottCime() {
    felCime(QStringLiteral("Biztosított"), QStringLiteral("Lbl(38)"));
}

// The chosen party's addresses under the parties, coloured by whether its mandate has ended; the
// party's mirror label takes the colour too.
void frmSzerzModosito::felCime(const QString& valaszto, const QString& tukor) {
    auto* p = v<TobboszlopKombo>(valaszto);
    QLabel* l20 = cimke(QStringLiteral("Label20"));
    QLabel* l21 = cimke(QStringLiteral("Label21"));
    // With no chosen row there is nothing to read, so both labels are emptied.
    if (p->listIndex() < 0) {
        l20->clear();
        l21->clear();
        return;
    }
    l20->setText(QStringLiteral("Címe: ") + cim(*p, 1));
    // An empty column 6 means the mandate has not ended. Otherwise its text takes the place of the
    // postal address and the colour becomes red.
    const QString megszunt = cim(*p, 6);
    l21->setText(megszunt.isEmpty() ? QStringLiteral("Lev. címe: ") + cim(*p, 2)
                                    : QStringLiteral("Megbízási megszűnt: ") + megszunt);
    const QString szin = megszunt.isEmpty() ? QStringLiteral("color: rgb(255,192,128)")
                                            : QStringLiteral("color: rgb(255,0,0)");
    // The null test matters for the mirror label; the other two have already been used above.
    for (QLabel* l : {l20, l21, cimke(tukor)})
        if (l) l->setStyleSheet(szin);
}

void frmSzerzModosito::SzerzodoValaszt() {
    // While a proposal is being loaded, a changed row touches neither the address nor the agents.
    if (allapot.AjanlatBetoltes) return;
    auto* p = v<TobboszlopKombo>(QStringLiteral("Szerződő"));
    if (allapot.mod() == 0) {
        // In mode 0 a choice only records the document's key; a null value leaves the earlier key
        // in place.
        if (!p->value().isNull()) allapot.DokumentumAzon = p->value();
        return;
    }
    // Agents are loaded only for a new contract with a real row and value; in other cases just the
    // address is refreshed.
    if (!allapot.UjSzerzodes || p->value().isNull() || p->listIndex() < 0) {
        SzerzodoCime();
        return;
    }
    SzerzodoCime();
    guardAction(
        QStringLiteral("Hiba történt a szerződő üzletkötőinek betöltésekor."),
        [&] {
            const PolicyholderAgents u = szerzodoUzletkotoi(
                munkamenet().fo(), p->value(), allapot.ModozatTipus, AgentSettings::munkamenetbol());
            // Choosing a row in a slot fires UzletkotoValtozas, which would replace the shares
            // loaded here with the base ones. The flag makes it return at once.
            uzletkotoToltes_ = true;
            for (int i = 0; i < 3; ++i) uzletkotoHelyBeallit(i, u.helyek[i]);
            uzletkotoToltes_ = false;
            // Without this mark the agents list stays as it was. The list is replaced before the
            // refresh so that the grid shows the new rows.
            if (u.racs) {
                uzletkotoLista = u.lista;
                agents_->refresh();
            }
        },
        caption());
}

void frmSzerzModosito::uzletkotoHelyBeallit(int hely, const AgentSlot& h) {
    auto* p = v<TobboszlopKombo>(QString::fromUtf8(kUk[hely]));
    // Emptied first, so a slot without an agent code ends up blank and keeps nothing from the
    // previous policyholder.
    p->clear();
    p->setText(QString());
    if (!h.ukKod.isNull()) {
        // The list gets this single row, which is why index 0 chooses it.
        p->setRows({{h.oszlop0, h.oszlop1, h.ukKod}});
        p->setListIndex(0);
    }
    // Written for an empty slot too, so old shares do not remain beside a blank agent.
    v<QLineEdit>(QString::fromUtf8(kJut[hely]))->setText(h.jut);
    v<QLineEdit>(QString::fromUtf8(kJutF[hely]))->setText(h.jutF);
}

void frmSzerzModosito::UzletkotoValtozas(int hely) {
    if (uzletkotoToltes_) return;
    auto* p = v<TobboszlopKombo>(QString::fromUtf8(kUk[hely]));
    guardAction(
        QStringLiteral("Hiba történt az üzletkötő jutalékának olvasásakor."),
        [&] {
            // When no base shares are found, both fields keep their present text.
            if (const auto r = uzletkotoAlapReszek(munkamenet().fo(), p->value(), hely,
                                                   AgentSettings::munkamenetbol())) {
                v<QLineEdit>(QString::fromUtf8(kJut[hely]))->setText(r->first);
                v<QLineEdit>(QString::fromUtf8(kJutF[hely]))->setText(r->second);
            }
        },
        caption());
}

}  // namespace kelvora::contracts
