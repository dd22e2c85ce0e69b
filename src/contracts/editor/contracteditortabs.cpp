// The wiring of the contract window's events, its tabs beyond the contract's own fields (fleet
// lines, commission invoices, interventions, premium notices, the in-force-list insurers), and
// what choosing a tab fills.

#include "common/procedures/chequemoney.h"
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/documentspage.h"
#include "contracts/editor/tabs/attachmentstab.h"
#include "contracts/editor/tabs/fleettab.h"
#include "contracts/editor/tabs/interventionstab.h"
#include "contracts/editor/tabs/invoicestab.h"
#include "contracts/editor/tabs/maininsurerstab.h"
#include "contracts/editor/tabs/premiumnoticestab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kelvora::contracts {

// Wires the window's buttons, combos and self-correcting fields, and creates the tab objects that
// do the work of their pages. bekot runs the other wiring methods first, so the tabs made in
// bekotFulek exist before a button or a tab change can call them. Those tabs work on the window's
// own form and state through the context from tabContext. Later, SSTab1_Click fills a page each
// time its tab is chosen.
void frmSzerzModosito::bekot() {
    bekotFelek();
    bekotFulek();
    bekotMentes();
    bekotAjanlat();
    // Looks the button up by name while wiring. The name becomes a QString within the call, so the
    // temporary text from qPrintable lives long enough.
    auto gomb = [this](const char* nev, std::function<void()> f) {
        connect(v<QPushButton>(QString::fromUtf8(nev)), &QPushButton::clicked, this, std::move(f));
    };
    for (int i : {0, 1, 17}) gomb(qPrintable(QStringLiteral("Cmm(%1)").arg(i)), [this, i] { Cmm_Click(i); });
    // Numbers 3, 7 and 9 are left out because they get their own actions below; the rest go to the
    // invoices tab with their number.
    for (int i : {1, 2, 4, 5, 6, 8})
        gomb(qPrintable(QStringLiteral("CmdB(%1)").arg(i)), [this, i] { invoices_->command(i); });
    gomb("Kilép", [this] { KilepGomb(); });
    gomb("CmdCsekk", [this] { CmdCsekk_Click(); });
    gomb("cmdElsoLevel", [this] { cmdElsoLevel_Click(); });
    gomb("CmdB(9)", [this] { openPrint(512); });
    gomb("CmdB(3)", [this] {
        // The cheque number is read at the click, not when the button is wired.
        guardAction(
            QStringLiteral("Hiba történt a befizetések keresésekor."),
            [this] { openChequeSearch(v<QLineEdit>(QStringLiteral("EDCsekk"))->text()); }, caption());
    });
    gomb("CmdB(7)", [this] { bedolgozandoAjanlatok(); });
    gomb("Rögzítés", [this] { Rögzítés_Click(); });
    auto* bizt = v<QComboBox>(QStringLiteral("BiztositoCB"));
    // This signal also fires when code changes the index, so BiztositoCB_Click runs then as well
    // as on the user's choice.
    connect(bizt, &QComboBox::currentIndexChanged, this, [this] {
        guardAction(
            QStringLiteral("Hiba történt a módozatok betöltésekor."), [&] { BiztositoCB_Click(); },
            caption());
    });
    auto* mod = v<QComboBox>(QStringLiteral("ModozatC"));
    connect(mod, &QComboBox::currentIndexChanged, this, [this] {
        guardAction(
            QStringLiteral("Hiba történt a módozat betöltésekor."), [&] { ModozatC_Click(); }, caption());
    });
    auto* sajat = v<QCheckBox>(QStringLiteral("SajátDíj"));
    connect(sajat, &QCheckBox::toggled, this, [this](bool be) {
        // toggled fires only when the tick changes, so the first visibility of the field and its
        // label is not set here.
        vezerlo(QStringLiteral("DíjszKezd"))->setVisible(be);
        cimke(QStringLiteral("Label24"))->setVisible(be);
    });
    auto* sorszam = v<QLineEdit>(QStringLiteral("txtSorszam"));
    connect(sorszam, &QLineEdit::textChanged, this, [sorszam](const QString& t) {
        const QString kicsi = t.toLower();
        // setText below fires this handler again; the text is then already lower case and the
        // second pass stops here.
        if (kicsi == t) return;
        // Read before setText, which moves the cursor to the end. With "AB12" and the cursor at 1,
        // the text becomes "ab12" and the cursor returns to 1.
        const int hely = sorszam->cursorPosition();
        sorszam->setText(kicsi);
        sorszam->setCursorPosition(hely);
    });
    auto* rendszam = v<QLineEdit>(QStringLiteral("Rendszám"));
    connect(rendszam, &QLineEdit::textChanged, this, [this, rendszam](const QString& t) {
        const QString u = rendszamIgazit(t, allapot.mod(), allapot.UjSzerzodes);
        // Ends the repeated call caused by setText, so rendszamIgazit has to leave its own result
        // unchanged.
        if (u == t) return;
        const int hely = rendszam->cursorPosition();
        rendszam->setText(u);
        // The corrected text may be shorter: a cursor at 7 in a text cut to 6 characters goes to
        // 6.
        rendszam->setCursorPosition(std::min<int>(hely, int(u.size())));
    });
    auto* alvaz = v<QLineEdit>(QStringLiteral("Alvázszám"));
    connect(alvaz, &QLineEdit::textChanged, this, [alvaz](const QString& t) {
        const QString u = alvazszamIgazit(t);
        // The same stop as for Rendszám, and the same demand on alvazszamIgazit.
        if (u == t) return;
        const int hely = alvaz->cursorPosition();
        alvaz->setText(u);
        alvaz->setCursorPosition(hely);
    });
    connect(SSTab1(), &QTabWidget::currentChanged, this, [this](int i) { SSTab1_Click(i); });
}

// Returns the tab's own list by reference, so the save reads the rows as they stand at that
// moment. It needs bekotFulek to have run.
const QVector<AttachmentRow>& frmSzerzModosito::mellekletek() const {
    return attachments_->rows();
}

EditorTabContext frmSzerzModosito::tabContext() {
    EditorTabContext c;
    // Pointers to the window's members, not copies: a tab sees each change at once, but must not
    // use them after the window is gone.
    c.form = &urlap_;
    c.state = &allapot;
    // A function rather than a stored connection, so the session is asked again at each use.
    c.connection = []() -> db::Connection& { return munkamenet().fo(); };
    c.title = caption();
    c.refreshButtons = [this] { GombAllapot(); };
    return c;
}

void frmSzerzModosito::bekotFulek() {
    // One context serves all the tabs made here; bekotFelek asks for its own for the agents list.
    const EditorTabContext c = tabContext();
    attachments_ = new AttachmentsTab(c, this);
    fleet_ = new FleetTab(c, this);
    invoices_ = new InvoicesTab(c, this);
    premiumNotices_ = new PremiumNoticesTab(c, this);
    mainInsurers_ = new MainInsurersTab(c, this);
    interventions_ = new InterventionsTab(c, this);
}

// ---- tab clicks ----

void frmSzerzModosito::SSTab1_Click(int index) {
    guardAction(
        QStringLiteral("Hiba történt a lap betöltésekor."),
        [&] {
            switch (index) {
                case 2:  // the documents page: its tab in front lists itself
                    // documents_ is not created with the tabs above and may still be null, hence
                    // the test.
                    if (documents_) documents_->listFrontTab();
                    break;
                case 4:
                    // The grid is filled before the line is shown, so that showLine works on the
                    // fresh rows; the invoices below keep the same order.
                    fleet_->fillGrid();
                    fleet_->showLine();
                    break;
                case 7:
                    invoices_->fillGrid();
                    invoices_->showRow();
                    break;
                case 8:
                    premiumNotices_->fill();
                    break;
                case 9:
                    mainInsurers_->fill();
                    break;
                // Other pages load nothing when they are chosen.
                default:
                    break;
            }
        },
        caption());
}

}  // namespace kelvora::contracts
