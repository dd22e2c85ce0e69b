// Every built window opened offscreen at its opening size: no label, button, check box, tab or
// grid heading is narrower than its text needs, on every tab page, in two font sizes; a long entry in
// any drop-down moves no other control and grows no window.
#include "../contracts/openfixture.h"
#include "../invoicing/notices/noticefixture.h"
#include "../lists/listsfixture.h"
#include "admin/backupwindow.h"
#include "clients/clienteditor.h"
#include "clients/mergewindow.h"
#include "commission/import/statementwindow.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/agentpickerwindow.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/datefield.h"
#include "common/widgets/duplicateclientdialog.h"
#include "common/widgets/emailrecipient.h"
#include "common/widgets/grid.h"
#include "common/widgets/messageboxes.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/qttranslations.h"
#include "common/widgets/windowregistry.h"
#include "common/widgets/worksheetpicker.h"
#include "contracts/editor/contracteditor.h"
#include "db/databasebackup.h"
#include "db/paths.h"
#include "documents/scanning/multipagewindow.h"
#include "documents/scanning/scanwindow.h"
#include "invoicing/invoicewindow.h"
#include "invoicing/notices/batchwindow.h"
#include "layoutcheck.h"
#include "lists/duedatelists.h"
#include "lists/duedatewindow.h"
#include "lists/statisticswindow.h"
#include "masterdata/agenteditor.h"
#include "payments/bank/newerbankwindow.h"
#include "reports/reportchart.h"
#include "reports/reportwindow.h"
#include "scriptedprompter.h"
#include "shell/frmdbupd.h"
#include "shell/frmdbupdtsajat.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/registration.h"
#include "testdb.h"
#include "windowsession.h"
#include "windowwaits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <memory>

using namespace kelvora;

namespace {

using Maker = std::function<QWidget*()>;

// The window on each of its tab pages; the problems of all pages. A window on its own is shown at
// its opening size first; one inside the main window is looked at as it opened there. With long
// entries, each drop-down of each page is also given a long entry that must move nothing.
// `atOpening` looks at the window as it first stands, laid out at its opening size.
QStringList problemsOf(QWidget* w, bool alone = true, bool longEntries = false,
                       const std::function<void()>& atOpening = {}) {
    QStringList out;
    bool opening = true;
    const auto check = [&] {
        if (alone)
            out << test::clippedTextsWhenShown(w);
        else {
            test::settleLayouts(w);
            out << test::clippedTexts(w);
        }
        if (opening && atOpening) atOpening();
        opening = false;
        out << test::bareColumnHeadings(w);
        out << test::fieldsCoveredFromClicks(w);
        if (longEntries) out << test::dropDownsMovingNeighbours(w);
    };
    check();
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            // (the page in front is the one looked at last, and as it was then)
            if (!tabs->isTabEnabled(i) || tabs->currentIndex() == i) continue;
            tabs->setCurrentIndex(i);
            check();
        }
    }
    out.removeDuplicates();
    return out;
}

// What typing a long text into each field of the window, on each of its tab pages, moves: nothing;
// leaving the fields typed into, no two send the focus to and fro; and a click into each of its
// fields reaches that field.
QStringList typingProblemsOf(QWidget* w) {
    QStringList out = test::typingMovingNeighbours(w);
    out << test::fieldsCoveredFromClicks(w);
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || i == was) continue;
            tabs->setCurrentIndex(i);
            out << test::typingMovingNeighbours(w);
            out << test::fieldsCoveredFromClicks(w);
        }
        tabs->setCurrentIndex(was);
    }
    out.removeDuplicates();
    return out;
}

// What is known and not mended yet, by the start of its line: windows still too big for a screen
// of 1280 x 800 at their smallest (none now).
const QStringList kNotMendedYet = {};
// Grid headings that look like a column's name and are the grid's own headings as its window is
// specified: the postal payment grid shows the view's column names, the others are headings written
// in small letters. By window and heading.
const QList<QPair<QString, QString>> kHeadingsAsGiven = {
    {QStringLiteral("frmElsodijakBankiKezelese"), QStringLiteral("grdBetoltLista: heading")},
    {QStringLiteral("frmBankiOsszevezetes"), QStringLiteral("grdBetoltLista: heading")},
    {QStringLiteral("BiztRögz"), QStringLiteral("Lista: heading 0 \"azon\"")},
    {QStringLiteral("FrmMLM"), QStringLiteral("FGData(2): heading 0 \"kod\"")},
    {QStringLiteral("FrmMLM"), QStringLiteral("FGData(2): heading 2 \"felettes\"")},
    {QStringLiteral("FrmSzla"), QStringLiteral("FGSped(0): heading 2 \"kelt\"")},
};

QStringList withoutKnown(QStringList problems) {
    problems.removeIf([](const QString& p) {
        for (const QString& k : kNotMendedYet)
            if (p.startsWith(k)) return true;
        for (const auto& [window, heading] : kHeadingsAsGiven)
            if ((p.startsWith(window + QLatin1Char(' ')) || p.startsWith(window + QLatin1Char(':'))) &&
                p.contains(heading) && p.endsWith(QStringLiteral("is a column's name")))
                return true;
        return false;
    });
    return problems;
}

// The problems one a line; the test's own message is cut after a thousand characters, so they go
// to the log as well.
QString listed(QStringList problems) {
    problems = withoutKnown(problems);
    for (const QString& p : problems) qWarning("%s", qPrintable(p));
    return QStringLiteral("%1 problems:\n").arg(problems.size()) + problems.join(QLatin1Char('\n'));
}

// Fields that show a value of a known kind, by window, field (and its index) and a whole value;
// `inWork`: a field the window shows only at its work (a contract being entered), looked at then.
struct FieldRoom {
    const char* window;
    const char* field;
    int index;
    const char* value;
    bool inWork = false;
};
const FieldRoom kFieldRooms[] = {
    {"FrmDijeloiras", "TxtDKezd", -1, "2026.12.31"},
    {"FrmKeziDijeloir", "TxtKeres", -1, "K-1234567890"},
    {"FrmKeziDijeloir", "TxtIdVég", -1, "2026.12.31"},
    {"FrmKeziDijeloir", "TxtDíj", -1, "1 234 567,00"},
    {"FrmDijeloiras", "TxtVég", -1, "2026.12.31"},
    {"FrmDijeloiras", "TxtÖsszeg", -1, "1 234 567,00"},
    {"FrmDijeloiras", "TxtÉvesDíj", -1, "1 234 567,00"},
    {"JutalekNelkuliSzerzodesek", "txtNapok1", -1, "1825"},
    {"JutalekNelkuliSzerzodesek", "txtNapok2", -1, "3650"},
    {"frmMódozatRögz", "RövidNév", -1, "GFBÉLE"},
    {"frmMódozatRögz", "Text1", 0, "12,50"},
    {"frmMódozatRögz", "Text1", 5, "12,50"},
    {"frmMódozatRögz", "Text1", 4, "12,50"},
    {"frmUgyfelPartalanito", "Text1", -1, "Kovács"},
    {"frmVisszautalas", "TxtKimenő", -1, "1 234 567,00"},
    // the agents' shares of the commission of a contract being entered or changed
    {"frmSzerzModosito", "Jut1", -1, "12.5", true},
    {"frmSzerzModosito", "Jut2", -1, "33.33", true},
    {"frmSzerzModosito", "JutF1", -1, "12.5", true},
    {"frmSzerzModosito", "JutF3", -1, "33.33", true},
};

// The fields of the table in window `form`, shown at its opening size, that have no room for
// their value, one line each (a field not found or not shown is one too); `inWork`: the window at
// its work, where the fields it shows only then are looked at as well.
QStringList fieldsWithoutRoom(QWidget* w, const QString& form, int pointSize, bool inWork = false) {
    QStringList narrow;
    for (const FieldRoom& c : kFieldRooms) {
        if (form != QString::fromUtf8(c.window) || (c.inWork && !inWork)) continue;
        QLineEdit* e = nullptr;
        for (QLineEdit* x : w->findChildren<QLineEdit*>(QString::fromUtf8(c.field)))
            if (c.index < 0 || x->property(kIndexProperty).toInt() == c.index) e = x;
        if (e && c.inWork && !e->isVisible()) {
            // the work may have ended on another tab page: the field's own page brought forward
            for (QWidget* page = e; page; page = page->parentWidget())
                for (QWidget* up = page->parentWidget(); up; up = up->parentWidget())
                    if (auto* tabs = qobject_cast<QTabWidget*>(up); tabs && tabs->indexOf(page) >= 0)
                        tabs->setCurrentWidget(page);
            test::settleLayouts(w);
        }
        if (!e || !e->isVisible()) {
            narrow << QStringLiteral("%1 at %2 pt: %3(%4) not shown")
                          .arg(form)
                          .arg(pointSize)
                          .arg(QString::fromUtf8(c.field))
                          .arg(c.index);
            continue;
        }
        QStyleOptionFrame opt;
        opt.initFrom(e);
        const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        // a field shown at its work is looked at as narrow as its layout may make it: a window
        // of another size or font squeezes the fields that have only the room of a few digits
        const int narrowest = e->minimumWidth() > 0 ? e->minimumWidth() : e->minimumSizeHint().width();
        const int width = c.inWork ? qMin(e->width(), narrowest) : e->width();
        const int room = width - 2 * frame - e->textMargins().left() - e->textMargins().right() - 4;
        const int need = e->fontMetrics().horizontalAdvance(QString::fromUtf8(c.value));
        if (room < need)
            narrow << QStringLiteral("%1 at %2 pt: %3(%4) needs %5 for \"%6\", has %7")
                          .arg(form)
                          .arg(pointSize)
                          .arg(QString::fromUtf8(c.field))
                          .arg(c.index)
                          .arg(need)
                          .arg(QString::fromUtf8(c.value))
                          .arg(room);
    }
    return narrow;
}

// The buttons of the window, on each of its tab pages, that are not wholly in view.
QStringList commandsOutOfView(QWidget* w) {
    QStringList out;
    const auto check = [&] {
        QApplication::processEvents();
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(w)) continue;
            if (b->visibleRegion().boundingRect().size() != b->size())
                out << QStringLiteral("button %1 \"%2\" not in view").arg(b->objectName(), b->text());
        }
    };
    check();
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            check();
        }
        tabs->setCurrentIndex(was);
    }
    out.removeDuplicates();
    return out;
}

// A window whose work changes the room it needs: what the work is (run on the window opened in the
// main window), and what must hold once it is shown, one line for each fault.
struct WorkShown {
    const char* window;
    std::function<void()> prepare;  // the rows the work needs, before the window opens
    std::function<QStringList(QWidget*)> work;
    // The work needs more than the working area: the window scrolls in its frame instead of
    // squeezing its parts (what the work shows is checked by the work itself).
    bool scrolls = false;
    // The window opens modal over the main window: the work runs on it as it is shown, and it must
    // fit the main window's 1280 x 800.
    bool modal = false;
};

int& openedContract() {
    static int key = 0;
    return key;
}

QStringList notFar(bool ok, const QString& fault) {
    return ok ? QStringList() : QStringList{fault};
}

// An agent stored (number 100, "Kovács Ödön"), the clerk holding every right on the agents.
void agentWithEveryRight() {
    munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("22"))},
                                                                    {QVariant(QStringLiteral("220001"))},
                                                                    {QVariant(QStringLiteral("220003"))}});
    munkamenet().Beallitas1 = 1;
    test::addAgent(100, QStringLiteral("Kovács Ödön"), QStringLiteral("dr."));
}

const QList<WorkShown>& worksShown() {
    static const QList<WorkShown> works = {
        // the chart drawn: its viewer shows it at a readable height
        {"frmStatisztika",
         [] {
             test::addMainInsurer(9901, QStringLiteral("ALF"), QStringLiteral("Alfa Zrt."), 77);
             test::addMode(5, 22);
             test::addContract({77, 5, "2026-03-10", 1000, nullptr, 0});
         },
         [](QWidget* w) {
             auto* s = static_cast<lists::FrmStatisztika*>(w);
             if (s->cmbIdoszak[0]->count() == 0) return QStringList{QStringLiteral("no period to chart")};
             s->cmbIdoszak[0]->setCurrentIndex(0);
             s->cmbIdoszak[1]->setCurrentIndex(0);
             s->optSzint[0]->click();
             s->cmbReportkeszit->click();
             test::settleLayouts(w);
             QStringList out = notFar(s->shownLayout(), QStringLiteral("no chart drawn"));
             out << notFar(s->crv->height() >= linesHeight(s->crv, 20),
                           QStringLiteral("the chart is drawn %1 high").arg(s->crv->height()));
             // the window takes the working area's width and the chart the window's, so that its
             // labels are shown at least at the size of a list's text
             const auto* area = w->window()->findChild<QMdiArea*>();
             const int room = area ? area->viewport()->width() : 0;
             out << notFar(
                 w->width() >= room * 85 / 100,
                 QStringLiteral("the window is %1 wide in an area %2 wide").arg(w->width()).arg(room));
             out << notFar(s->crv->width() >= w->width() * 95 / 100,
                           QStringLiteral("the chart is %1 wide in a window %2 wide")
                               .arg(s->crv->width())
                               .arg(w->width()));
             const double labels = s->crv->zoomFactor() * reports::kChartLabelPoints;
             out << notFar(labels >= 8, QStringLiteral("the chart's labels are shown at %1 pt").arg(labels));
             return out;
         }},
        // the due-date lists made: the agent's name in full, and the message says where the lists are
        {"frmEsedekessegiLista",
         [] {
             test::addMainInsurer(9901, QStringLiteral("ALF"), QStringLiteral("Alfa Zrt."), 77);
             test::addMode(5, 22);
             test::addAgent(100, QStringLiteral("Kiss Anna"), QStringLiteral("dr."));
             test::addContract({77, 5, "2014-01-10", 12000, nullptr, 100, 12});
         },
         [](QWidget* w) {
             auto* d = static_cast<lists::FrmEsedekessegiLista*>(w);
             d->Text1->setText(QStringLiteral("2014.01.01"));
             d->Text2->setText(QStringLiteral("2014.03.31"));
             d->Command1->click();
             test::settleLayouts(w);
             auto* asked = dynamic_cast<test::ScriptedPrompter*>(&prompter());
             const QString folder =
                 QDir::toNativeSeparators(lists::dueDateFolder(QStringLiteral("EsedLista")));
             QStringList out =
                 notFar(asked && asked->lastText().endsWith(QStringLiteral("mappában:\n") + folder),
                        QStringLiteral("the message: ") + (asked ? asked->lastText() : QString()));
             out << notFar(d->ÜK1->lineEdit()->text() == QStringLiteral("Kiss Anna dr."),
                           QStringLiteral("the agent field shows \"%1\"").arg(d->ÜK1->lineEdit()->text()));
             return out;
         }},
        // the backup window opened on the data folder's backups, and its folder dialog in Hungarian
        {"frmBackup",
         {},
         [](QWidget* w) {
             auto* b = w->findChild<admin::FrmBackup*>();
             if (!b) return QStringList{QStringLiteral("no backup window")};
             QStringList out = notFar(b->Dir1->text() == QDir::toNativeSeparators(db::dataBackupFolder()),
                                      QStringLiteral("the folder box holds \"%1\"").arg(b->Dir1->text()));
             out << notFar(b->Label2->text().startsWith(QStringLiteral("A mentett fájl: ")),
                           QStringLiteral("the file to be written is not shown"));
             QStringList dialog{QStringLiteral("no folder dialog opened")};
             setModalHandler([&](QDialog& d) {
                 dialog.clear();
                 auto* files = qobject_cast<QFileDialog*>(&d);
                 if (!files) {
                     dialog << QStringLiteral("no folder dialog");
                 } else {
                     QStringList labels;
                     for (QLabel* l : files->findChildren<QLabel*>()) labels << l->text();
                     if (!labels.contains(QStringLiteral("Keresés itt:")))
                         dialog << QStringLiteral("the folder dialog's labels: ") +
                                       labels.join(QLatin1Char('|'));
                     if (files->directory().absolutePath() != QDir(db::dataBackupFolder()).absolutePath())
                         dialog << QStringLiteral("the folder dialog opens in ") +
                                       files->directory().absolutePath();
                     const QSize size = files->frameGeometry().size();
                     if (size.width() > 1280 || size.height() > 800)
                         dialog << QStringLiteral("the folder dialog is %1x%2")
                                       .arg(size.width())
                                       .arg(size.height());
                 }
                 d.reject();
             });
             b->cmdDir->click();
             setModalHandler([](QDialog& d) { d.reject(); });
             out << dialog;
             return out;
         },
         false,
         true},
        // an invoice printed from its report window: the report window closes with its frame and the
        // invoice window is in front again
        {"FrmInvoice",
         [] {
             munkamenet().JogLista =
                 db::ResultSet({QStringLiteral("JOG")},
                               {{QVariant(QStringLiteral("59"))}, {QVariant(QStringLiteral("280001"))}});
             test::invoicingCodeRows();
             test::nex(QStringLiteral("INSERT INTO CEG (NEV, VALUTA, PNZ, KEZDO, SZLPLD, FAFA, FME) VALUES "
                                      "('Alkusz Kft.', ?, 'Ft', 0, 0, ?, ?)"),
                       {test::kHuf, test::kAfa27, test::kDb});
             test::nex(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim, FIDO, FMOD, VALUTA) "
                                      "VALUES (7, 'Biztos Zrt.', '1000 Budapest, Fő út 1.', 8, ?, ?)"),
                       {test::kUtalas, test::kHuf});
             test::nex(QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (1, ?, "
                                      "'11773016-00000000')"),
                       {test::kHuf});
         },
         [](QWidget* w) {
             auto* f = static_cast<invoicing::FrmInvoice*>(w);
             f->CmdB[5]->click();  // a new invoice
             f->cmbPartner->setCurrentIndex(f->cmbPartner->findData(7));
             emit f->cmbPartner->activated(f->cmbPartner->currentIndex());
             if (f->CmbBankSzla->count() > 0) f->CmbBankSzla->setCurrentIndex(0);
             f->CmdB[0]->click();
             f->TxtTétel->setText(QStringLiteral("Díjbeszedés"));
             f->TxtMenny->setText(QStringLiteral("3"));
             f->TxtÁr->setText(QStringLiteral("10,5"));
             f->CmdB[3]->click();
             f->CmdB[7]->click();
             QApplication::processEvents();
             reports::Nyomtat* report = nullptr;
             for (QWidget* t : QApplication::allWidgets())
                 if (auto* n = qobject_cast<reports::Nyomtat*>(t); n && n->isVisible()) report = n;
             if (!report) {
                 auto* asked = dynamic_cast<test::ScriptedPrompter*>(&prompter());
                 return QStringList{QStringLiteral("no report window to print from: ") +
                                    (asked ? asked->texts().join(QLatin1Char('|')) : QString())};
             }
             const QString pdf = QDir(QDir::tempPath()).filePath(QStringLiteral("windowlayout_invoice.pdf"));
             QFile::remove(pdf);
             report->printer()->setOutputFileName(pdf);
             report->Command1->click();
             QApplication::processEvents();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             QFile::remove(pdf);
             QStringList out =
                 notFar(f->isEnabled(), QStringLiteral("the invoice window waits for its print"));
             for (QWidget* t : QApplication::allWidgets())
                 if (auto* n = qobject_cast<reports::Nyomtat*>(t); n && n->isVisible())
                     out << QStringLiteral("the report window \"%1\" stays open").arg(n->windowTitle());
             QWidget* front = QApplication::activeWindow();
             if (auto* main = qobject_cast<FoAblak*>(front)) {
                 QMdiSubWindow* active = main->mdiArea()->activeSubWindow();
                 out << notFar(active && active->widget() == f,
                               QStringLiteral("\"%1\" is in front of the invoice window")
                                   .arg(active ? active->windowTitle() : QString()));
                 for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
                     if (sub->isVisible() && sub->widget() != f)
                         out << QStringLiteral("the frame \"%1\" stays open").arg(sub->windowTitle());
             } else {
                 out << QStringLiteral("the window in front is %1")
                            .arg(front ? front->windowTitle() : QStringLiteral("none"));
             }
             return out;
         }},
        // an agent found and shown, with every right on the agents: the window fits the main window
        {"ÜkMódosít", agentWithEveryRight,
         [](QWidget* w) {
             auto* a = static_cast<masterdata::UkModosit*>(w);
             a->Kiválasztott->setText(QStringLiteral("Kovács"));
             QTest::keyClick(a->Kiválasztott->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
             QApplication::processEvents();
             test::settleLayouts(w);
             return notFar(a->ÜkNév->text().contains(QStringLiteral("Kovács")),
                           QStringLiteral("no agent shown"));
         }},
        // a breakdown row opened on a statement's item: the statement's frame keeps its room
        {"frmElsodijakBankiKezelese",
         [] {
             munkamenet().JogLista =
                 db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("44"))}});
             db::Connection& c = munkamenet().fo();
             c.execute(
                 QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (500, '10', 'OTP', "
                                "'OTP Bank', 0)"));
             c.execute(
                 QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (1, 500, '11700000-1')"));
             const QVariant statement =
                 c.scalar(QStringLiteral(
                              "INSERT INTO D_Bank_Kivonat (kivonat, datum, nyito, zaro, bankszla_id) VALUES "
                              "('K1', ?, 0, 16000, 1) RETURNING ID"),
                          {QDate(2014, 3, 3)});
             const QVariant title = c.scalar(QStringLiteral("SELECT MIN(AZON) FROM szotar WHERE TKOD = '8'"));
             c.execute(QStringLiteral(
                           "INSERT INTO D_BankSzamlaDijszedeshez (Szamlaszam, KivonatSzam, Sorszam, "
                           "Osszeg, UjEgyenleg, Rogzitette, Erteknap, Betoltve, Jogcim) VALUES (?, '', 1, "
                           "16000, 0, 7, ?, 0, ?)"),
                       {statement, QDate(2014, 3, 4), title});
         },
         [](QWidget* w) {
             auto* b = static_cast<payments::NewerBankWindow*>(w);
             b->FGData_RowColChange(0);
             b->FGData_RowColChange(1);
             QGroupBox* statements = nullptr;
             for (QGroupBox* g : w->findChildren<QGroupBox*>())
                 if (g->title() == QStringLiteral("Banki kivonatok listája")) statements = g;
             if (!statements) return QStringList{QStringLiteral("no statement frame")};
             test::settleLayouts(w);
             const QSize before = statements->size();
             b->grid(1)->setRow(1);
             b->CmdB_Click(24);
             test::settleLayouts(w);
             QStringList out =
                 notFar(!b->breakdownFrame()->isHidden(), QStringLiteral("no breakdown opened"));
             QWidget* focused = QApplication::focusWidget();
             out << notFar(focused && b->breakdownFrame()->isAncestorOf(focused) &&
                               focused->visibleRegion().boundingRect().size() == focused->size(),
                           QStringLiteral("the breakdown's first field is not in view"));
             for (QPushButton* c : b->breakdownFrame()->findChildren<QPushButton*>())
                 out << notFar(c->visibleRegion().boundingRect().size() == c->size(),
                               QStringLiteral("the breakdown's \"%1\" is not in view").arg(c->text()));
             // (its width is the same less the frame's scroll bar)
             out << notFar(statements->height() >= before.height(),
                           QStringLiteral("the statement frame %1 high with the breakdown open, %2 before")
                               .arg(statements->height())
                               .arg(before.height()));
             return out;
         },
         true},
        // the batch's search, period end and fee show a whole value
        {"FrmKeziDijeloir",
         [] {
             munkamenet().JogLista =
                 db::ResultSet({QStringLiteral("JOG")},
                               {{QVariant(QStringLiteral("56"))}, {QVariant(QStringLiteral("57"))}});
             test::noticeOffice();
             test::contract(100, "A10", 5, 0, 4, 40000, QDate(2014, 4, 1));
             test::contract(110, "B20", 5, 0, 4, 40000, QDate(2014, 7, 1));
         },
         [](QWidget* w) {
             // the candidates to the cut-off day, all chosen, the first one's notice opened to edit
             auto* b = static_cast<invoicing::notices::FrmKeziDijeloir*>(w);
             b->TxtDVizsg[0]->setText(QStringLiteral("2014.09.30"));
             b->CmdB[0]->click();
             b->CmdB[4]->click();
             b->FGData[1]->setRow(1);
             b->CmdB[8]->click();
             test::settleLayouts(w);
             return notFar(b->allapot() == 2 && !b->TxtIdVég->text().isEmpty(),
                           QStringLiteral("no notice opened to edit"));
         }},
        // the layout of an insurer shown and saved: the window keeps its width
        {"Floppysjutalékok",
         [] {
             test::fo().execute(QStringLiteral(
                 "INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", FloppyLista) VALUES "
                 "(9902, 'GEN', 'Generali Biztosító', 1)"));
             test::fo().execute(QStringLiteral("INSERT INTO D_BiztJutalek_Param (FoBiztKod) VALUES ('GEN')"));
         },
         [](QWidget* w) {
             auto* s = static_cast<commission::import::StatementWindow*>(w);
             s->FőBizt->setCurrentIndex(s->FőBizt->findData(QStringLiteral("GEN")));
             s->FőBizt_MouseUp(Qt::RightButton, Qt::ControlModifier);
             test::settleLayouts(w);
             if (!s->Frame1->isVisible()) return QStringList{QStringLiteral("the layout is not shown")};
             const int before = w->width();
             s->cmdRogzit->click();
             test::settleLayouts(w);
             return notFar(
                 w->width() >= before,
                 QStringLiteral("%1 wide after the layout was saved, %2 before").arg(w->width()).arg(before));
         }},
        // a new contract typed into: no field beside the one typed into moves, on any of the window's
        // tab pages
        {"frmSzerzModosito",
         [] {
             test::szerzodesMunkamenet();
             munkamenet().JogLista =
                 db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))},
                                                         {QVariant(QStringLiteral("100001"))},
                                                         {QVariant(QStringLiteral("100002"))}});
             munkamenet().SetErtek25 = 1;  // the maintenance shares shown
         },
         [](QWidget* w) {
             static_cast<contracts::frmSzerzModosito*>(w)->Cmm_Click(0);  // "Új"
             QApplication::processEvents();
             return typingProblemsOf(w);
         }},
        // and so for a stored contract changed
        {"frmSzerzModosito",
         [] {
             db::Connection& c = test::szerzodesMunkamenet();
             openedContract() = test::nyitasAdatok(c).biztositas;
             munkamenet().JogLista =
                 db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))},
                                                         {QVariant(QStringLiteral("100001"))},
                                                         {QVariant(QStringLiteral("100002"))}});
             munkamenet().SetErtek25 = 1;  // the maintenance shares shown
         },
         [](QWidget* w) {
             auto* s = static_cast<contracts::frmSzerzModosito*>(w);
             auto* kk = s->v<TobboszlopKombo>("Keresendő");
             const int key = openedContract();
             kk->setRows({{QString::number(key), key, QString(), QString(), QString()}});
             kk->setListIndex(0);
             s->Cmm_Click(1);  // "Módosít"
             QApplication::processEvents();
             return typingProblemsOf(w);
         }},
        // a change without its date and its first agent: the checks' messages, and the first agent's
        // field, which the last of them focuses, is scrolled into view
        {"frmSzerzModosito",
         [] {
             db::Connection& c = test::szerzodesMunkamenet();
             openedContract() = test::nyitasAdatok(c).biztositas;
             munkamenet().JogLista =
                 db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))},
                                                         {QVariant(QStringLiteral("100001"))},
                                                         {QVariant(QStringLiteral("100002"))}});
             munkamenet().SetErtek16 = 0;
             munkamenet().SetErtek25 = 1;
         },
         [](QWidget* w) {
             auto* s = static_cast<contracts::frmSzerzModosito*>(w);
             auto* kk = s->v<TobboszlopKombo>("Keresendő");
             const int key = openedContract();
             kk->setRows({{QString::number(key), key, QString(), QString(), QString()}});
             kk->setListIndex(0);
             s->Cmm_Click(1);  // "Módosít"
             if (auto* e = s->v<QLineEdit>("TxtModDat")) e->clear();
             auto* agent = s->v<TobboszlopKombo>("ÜK1");
             agent->clear();
             s->vezerlo(QStringLiteral("Kötvényszám"))->setFocus();  // where the clerk typed last
             QApplication::processEvents();
             // and scrolled to the end of the window's content, where its lower tabs stand
             if (auto* area = w->findChild<QScrollArea*>(QStringLiteral("gorgeto")))
                 area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
             QApplication::processEvents();
             qobject_cast<QAbstractButton*>(s->vezerlo(QStringLiteral("Rögzítés")))->click();
             QApplication::processEvents();
             QWidget* focused = QApplication::focusWidget();
             QStringList out = notFar(focused && (focused == agent || agent->isAncestorOf(focused)),
                                      QStringLiteral("the focus is on %1")
                                          .arg(focused ? focused->objectName() : QStringLiteral("nothing")));
             out << notFar(agent->visibleRegion().boundingRect().size() == agent->size(),
                           QStringLiteral("ÜK1 focused out of view"));
             auto* asked = dynamic_cast<test::ScriptedPrompter*>(&prompter());
             out << notFar(
                 asked && asked->texts().contains(QStringLiteral("Módosítás dátuma nincs megadva!")),
                 QStringLiteral("the change date's check said nothing"));
             return out;
         }},
    };
    return works;
}

}  // namespace

class TstWindowLayout : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QVariant maxUzId_ = 0;
    EmailAtadas email_;
    TobboszlopKombo kombo_;

    QList<QPair<QString, Maker>> windows() {
        QList<QPair<QString, Maker>> out;
        for (const QString& name : WindowRegistry::formNames())
            out.append({name, [name] { return WindowRegistry::create(name); }});
        out.append({QStringLiteral("frmUzenet"), [this] { return new frmUzenet(&maxUzId_); }});
        out.append({QStringLiteral("FrmDBUpd"), [] { return new FrmDBUpd; }});
        out.append({QStringLiteral("frmDBUPDTsajat"), [] { return new frmDBUPDTsajat; }});
        out.append({QStringLiteral("frmLogin"), [] { return new frmLogin(QString()); }});
        out.append({QStringLiteral("LetezoUgyfelAblak"), [] { return new LetezoUgyfelAblak; }});
        out.append({QStringLiteral("frmEmailCimzettje"), [this] { return new frmEmailCimzettje(email_); }});
        out.append(
            {QStringLiteral("frmUzletkotoValaszt"), [this] { return new frmUzletkotoValaszt(&kombo_); }});
        out.append({QStringLiteral("FrmValaszt"), [] { return new FrmValaszt; }});
        out.append({QStringLiteral("FrmMsgbox"), [] {
                        auto* m = new FrmMsgbox;
                        m->Fejlec->setText(QStringLiteral("ŐRZÖTT ŰRLAP"));
                        m->Info->setText(QStringLiteral("Az adatok mentése nem sikerült."));
                        return m;
                    }});
        out.append({QStringLiteral("FrmMsgboxGomb"), [] {
                        auto* m = new FrmMsgboxGomb;
                        m->Fejlec->setText(QStringLiteral("Kérdés"));
                        m->cmbGomb1->setText(QStringLiteral("Őrizze meg"));
                        m->cmbGomb2->setText(QStringLiteral("Űrlap törlése"));
                        return m;
                    }});
        return out;
    }

    // What one pass over every window on its own finds, in both font sizes: the texts not shown in
    // full, and the fields of kFieldRooms without room for their value, looked at in the same
    // windows at their opening size.
    struct TextsPass {
        QStringList problems;
        QStringList narrow;
        QStringList typing;
    };
    std::map<QString, TextsPass> textsPasses_;  // by backend
    TextsPass unfinishedTexts_;

    // The pass of the current backend, made at its first call (a test given alone makes it too).
    const TextsPass& textsPass() {
        const QString backend = test::currentBackend();
        if (const auto done = textsPasses_.find(backend); done != textsPasses_.end()) return done->second;
        TextsPass pass;
        lookAtEveryWindow(pass);
        if (QTest::currentTestFailed()) return unfinishedTexts_ = std::move(pass);  // kept for no other test
        return textsPasses_[backend] = std::move(pass);
    }

    void lookAtEveryWindow(TextsPass& pass) {
        test::ScriptedPrompter prompter;  // messages a window shows while it loads
        setModalHandler([](QDialog& d) { d.reject(); });
        QVERIFY(WindowRegistry::formNames().size() >= 10);
        QStringList looked;
        for (int pointSize : {9, 14}) {
            QFont f = QApplication::font();
            f.setPointSize(pointSize);
            QApplication::setFont(f);
            for (const auto& [name, make] : windows()) {
                std::unique_ptr<QWidget> w(make());
                QVERIFY2(w, qPrintable(name));
                test::lookWithoutDrawing(w.get());
                const auto roomOfFields = [&, name = name] {
                    pass.narrow << fieldsWithoutRoom(w.get(), name, pointSize);
                    looked << name;
                };
                // a long entry in a drop-down moves nothing (once, in the smaller font)
                for (const QString& p : problemsOf(w.get(), true, pointSize == 9, roomOfFields))
                    pass.problems << QStringLiteral("%1 at %2 pt: %3").arg(name).arg(pointSize).arg(p);
                // typed into, field by field, the last thing done with the window (once, in the
                // smaller font)
                if (pointSize == 9)
                    for (const QString& p : typingProblemsOf(w.get()))
                        pass.typing << QStringLiteral("%1: %2").arg(name, p);
                w->hide();
            }
        }
        for (const FieldRoom& c : kFieldRooms)
            QVERIFY2(looked.contains(QString::fromUtf8(c.window)), c.window);
        setModalHandler({});
    }

    // What one pass over the feature windows opened in the main window finds, for the working
    // area's test and the exit commands' test: each window is opened once and looked at for both.
    struct FeatureWindowsPass {
        QStringList problems;     // the working area's: frames, commands out of view, texts cut
        QStringList emptyFrames;  // windows whose exit command left their frame behind
        int exitsClicked = 0;
    };
    std::map<QString, FeatureWindowsPass> passes_;  // by backend
    FeatureWindowsPass unfinished_;

    // The pass of the current backend, made at its first call (a test given alone makes it too).
    const FeatureWindowsPass& featureWindowsPass() {
        const QString backend = test::currentBackend();
        if (const auto done = passes_.find(backend); done != passes_.end()) return done->second;
        FeatureWindowsPass pass;
        lookAtFeatureWindows(pass);
        if (QTest::currentTestFailed()) return unfinished_ = std::move(pass);  // kept for no other test
        return passes_[backend] = std::move(pass);
    }

    // Each feature window opened in a main window of 1280 x 800: its frame inside the working area,
    // its commands in view, its texts in full on each tab page and with long entries, and then its
    // exit command ("Kilépés", "Bezár"), found as the window opened, closes it with its frame.
    void lookAtFeatureWindows(FeatureWindowsPass& pass) {
        test::ScriptedPrompter prompter;
        setModalHandler([](QDialog& d) { d.reject(); });
        QFont f = QApplication::font();
        f.setPointSize(9);
        QApplication::setFont(f);
        const QStringList exits{QStringLiteral("Kilépés"), QStringLiteral("Bezár"),
                                QStringLiteral("Bezárás")};
        QStringList& all = pass.problems;
        FoAblak& main = FoAblak::peldany();
        QVERIFY(test::showMainWindow(&main, false));
        QMdiArea* area = main.mdiArea();
        const QRect working(QPoint(0, 0), area->viewport()->size());
        for (const QString& name : WindowRegistry::formNames()) {
            if (WindowRegistry::isModal(name)) continue;
            QWidget* w = main.openForm(name, true);
            if (!w) continue;
            QApplication::processEvents();
            QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            QPushButton* exit = nullptr;
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisible() && b->isEnabled() &&
                    exits.contains(QString(b->text()).remove(QLatin1Char('&'))))
                    exit = b;
            // the pages in front as the window opened, put back before its exit command is pressed
            QList<QPair<QPointer<QTabWidget>, int>> front;
            for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
                front.append({tabs, tabs->currentIndex()});
            if (QMdiSubWindow* sub = area->activeSubWindow()) {
                if (!working.contains(sub->geometry()))
                    all << QStringLiteral("%1: frame %2,%3 %4x%5 outside %6x%7")
                               .arg(name)
                               .arg(sub->x())
                               .arg(sub->y())
                               .arg(sub->width())
                               .arg(sub->height())
                               .arg(working.width())
                               .arg(working.height());
                // every command in view: none scrolled away inside the window's own scroll areas nor
                // inside a frame that scrolls a window too big for the working area
                const bool scrolls = qobject_cast<QScrollArea*>(sub->widget()) != nullptr;
                if (scrolls)
                    all << QStringLiteral("%1: needs %2x%3 at its smallest, more than the area %4x%5")
                               .arg(name)
                               .arg(w->minimumSizeHint().width())
                               .arg(w->minimumSizeHint().height())
                               .arg(working.width())
                               .arg(working.height());
                for (const QString& p : commandsOutOfView(w))
                    all << QStringLiteral("%1: %2 in a frame of %3x%4 (area %5x%6)")
                               .arg(name, p)
                               .arg(sub->width())
                               .arg(sub->height())
                               .arg(working.width())
                               .arg(working.height());
                // and shows every text in full at that size, on each of its tab pages
                for (const QString& p : problemsOf(w, false, true))
                    all << QStringLiteral("%1 in the working area: %2").arg(name, p);
                if (!working.contains(sub->geometry()))
                    all << QStringLiteral("%1: frame %2x%3 outside %4x%5 with long entries in its drop-downs")
                               .arg(name)
                               .arg(sub->width())
                               .arg(sub->height())
                               .arg(working.width())
                               .arg(working.height());
            }
            for (const auto& [tabs, index] : front)
                if (tabs) tabs->setCurrentIndex(index);
            if (exit && frame) {
                ++pass.exitsClicked;
                exit->click();
                QApplication::processEvents();
                if (frame && frame->isVisible() && (!frame->widget() || !frame->widget()->isVisible()))
                    pass.emptyFrames << name;
            }
            if (frame) frame->close();
            QApplication::processEvents();
        }
        delete FoAblak::instance();
        setModalHandler({});
    }

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }

    void initTestCase() {
        test::beginWindowTests(dir_);
        // Qt's own texts in Hungarian, as the program shows them
        QVERIFY(loadQtTranslations());
    }

    void init() { test::beginWindowTest(); }

    void everyWindowShowsItsTextsInFull() {
        const TextsPass& pass = textsPass();
        if (QTest::currentTestFailed()) return;
        QVERIFY2(withoutKnown(pass.problems).isEmpty(), qPrintable(listed(pass.problems)));
    }

    // Typing a long text into any field of any window, as the clerk does, field after field, moves
    // nothing beside the field; and leaving a field, its check says what it says once: no two fields
    // send the focus to and fro, each taking it back after its message.
    void typingIntoAnyFieldMovesNothing() {
        const TextsPass& pass = textsPass();
        if (QTest::currentTestFailed()) return;
        QVERIFY2(withoutKnown(pass.typing).isEmpty(), qPrintable(listed(pass.typing)));
    }

    // In a main window of 1280 x 800 every feature window opens inside the working area at its
    // smallest at most, with every button in view, also those of a window that scrolls part of
    // itself, and with every text and value in full.
    void everyWindowOpensWithinTheWorkingArea() {
        const FeatureWindowsPass& pass = featureWindowsPass();
        if (QTest::currentTestFailed()) return;
        QVERIFY2(withoutKnown(pass.problems).isEmpty(), qPrintable(listed(pass.problems)));
    }

    // The windows a new office fills first, opened in a main window of 1280 x 800 with values in
    // them (a mode of an insurer, an opened contract, a client, a merge's pairs): every text, value,
    // list item and heading in full, on each of their tab pages, and a long entry in any of their
    // drop-downs moves nothing.
    void filledWindowsShowTheirValuesInFull() {
        test::ScriptedPrompter prompter;
        setModalHandler([](QDialog& d) { d.reject(); });
        QFont f = QApplication::font();
        f.setPointSize(9);
        QApplication::setFont(f);
        db::Connection& c = test::szerzodesMunkamenet();
        const test::NyitasKulcsok k = test::nyitasAdatok(c);
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("66"))}});
        const QList<QPair<QString, std::function<void(QWidget*)>>> windows = {
            {QStringLiteral("frmMódozatRögz"), [](QWidget*) {}},  // its insurers and their modes at once
            {QStringLiteral("frmSzerzModosito"),
             [&k](QWidget* w) {
                 auto* kk = static_cast<contracts::frmSzerzModosito*>(w)->v<TobboszlopKombo>("Keresendő");
                 kk->setRows(
                     {{QString::number(k.biztositas), k.biztositas, QString(), QString(), QString()}});
                 kk->setListIndex(0);
                 QCOMPARE(static_cast<contracts::frmSzerzModosito*>(w)->v<QLineEdit>("Kötvényszám")->text(),
                          QStringLiteral("K-100"));
             }},
            {clients::frmUjUgyfelModosito::formName(),
             [](QWidget* w) {
                 auto* u = static_cast<clients::frmUjUgyfelModosito*>(w);
                 u->Text2->setText(QStringLiteral("Cseh"));
                 u->Text2_KeyDown(13, 2);
                 QCOMPARE(u->Név->text(), QStringLiteral("Cseh Cecília"));
             }},
            {clients::frmUgyfelPartalanito::formName(),
             [](QWidget* w) {
                 auto* m = static_cast<clients::frmUgyfelPartalanito*>(w);
                 m->LabelA_Click(int(clients::frmUgyfelPartalanito::betuk().indexOf(QStringLiteral("C"))));
                 m->grdParok->setRow(1);
                 m->grdParok_Click();
                 QVERIFY(m->grdParok->rows() > 1);
             }},
            // the company's bank tab of a new office, which says where banks are added
            {QStringLiteral("FrmCeg"),
             [](QWidget* w) {
                 auto* tabs = w->findChild<QTabWidget*>();
                 QVERIFY(tabs);
                 tabs->setCurrentIndex(1);
                 auto* hint = w->findChild<QLabel*>(QStringLiteral("LblNincsBank"));
                 QVERIFY(hint && hint->isVisible());
             }},
            {QStringLiteral("FrmSzotar"), [](QWidget*) {}},
            // the scanning windows as a new office opens them: the multi-page one names its starting
            // file in the data folder
            {documents::frmScanTobbOldal::formName(),
             [](QWidget* w) {
                 QVERIFY(
                     static_cast<documents::frmScanTobbOldal*>(w)->Text1->text().startsWith(dataFolder()));
             }},
            {documents::frmScan::formName(), [](QWidget*) {}},
            // the newer bank window as it opens
            {QStringLiteral("frmElsodijakBankiKezelese"), [](QWidget*) {}},
            // a new agent being entered
            {QStringLiteral("ÜkMódosít"),
             [](QWidget* w) {
                 auto* a = static_cast<masterdata::UkModosit*>(w);
                 a->CmdB_Click(1);
                 QCOMPARE(a->Allapot, 1);
                 // closed with the entry begun, the window asks first: the entry is dropped
                 if (auto* asked = dynamic_cast<test::ScriptedPrompter*>(&kelvora::prompter()))
                     asked->answer(Answer::Yes);
             }},
            // a statement layout being made for a main insurer
            {QStringLiteral("Floppysjutalékok"),
             [](QWidget* w) {
                 test::fo().execute(QStringLiteral(
                     "INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", FloppyLista) "
                     "VALUES (9903, 'UNQ', 'Uniqa Biztosító', 1)"));
                 auto* s = static_cast<commission::import::StatementWindow*>(w);
                 s->insurerChooser = [](const QList<commission::import::StatementInsurer>&) {
                     return std::optional<QString>(QStringLiteral("UNQ"));
                 };
                 s->cmdUjLeiras->click();
                 QVERIFY(s->Frame1->isVisible());
             }},
        };
        QStringList all;
        FoAblak& main = FoAblak::peldany();
        QVERIFY(test::showMainWindow(&main, false));
        for (const auto& [name, fill] : windows) {
            QWidget* w = main.openForm(name, true);
            QVERIFY2(w, qPrintable(name));
            QApplication::processEvents();
            fill(w);
            for (const QString& p : problemsOf(w, false, true)) all << QStringLiteral("%1: %2").arg(name, p);
            for (const QString& p : typingProblemsOf(w)) all << QStringLiteral("%1: %2").arg(name, p);
            main.mdiArea()->activeSubWindow()->close();
            QApplication::processEvents();
        }
        delete FoAblak::instance();
        setModalHandler({});
        QVERIFY2(withoutKnown(all).isEmpty(), qPrintable(listed(all)));
    }

    // The windows whose work changes the room they need, opened in a main window of 1280 x 800 and
    // their work shown (the chart drawn, a layout saved, a check's field focused): each still stands
    // inside the working area with every command in view, every text in full, and the fields that
    // show a value of a known kind with room for a whole one.
    void windowsFitOnceTheirWorkIsShown() {
        test::ScriptedPrompter prompter;
        prompter.answerAlways(Answer::No);
        setModalHandler([](QDialog& d) { d.reject(); });
        QStringList all;
        // the program's font and one point larger, as a clerk's desktop may have it
        for (int pointSize : {9, 10}) {
            QFont f = QApplication::font();
            f.setPointSize(pointSize);
            QApplication::setFont(f);
            for (const WorkShown& work : worksShown()) {
                const QString form = QString::fromUtf8(work.window);
                const QString name = form + QStringLiteral(" at %1 pt").arg(pointSize);
                init();
                if (work.prepare) work.prepare();
                FoAblak& main = FoAblak::peldany();
                QVERIFY(test::showMainWindow(&main));
                if (work.modal) {
                    // shown over the main window: the work on it, then the room it takes
                    bool shown = false;
                    setModalHandler([&](QDialog& d) {
                        // what the handler holds, kept before the handler in force is replaced below
                        const WorkShown* job = &work;
                        QStringList* found = &all;
                        const QWidget* over = &main;
                        const QString label = name;
                        shown = true;
                        setModalHandler([](QDialog& inner) { inner.reject(); });  // what the work opens
                        test::settleLayouts(&d);
                        for (const QString& p : job->work(&d))
                            *found << QStringLiteral("%1: %2").arg(label, p);
                        const QSize size = d.frameGeometry().size();
                        if (size.width() > over->width() || size.height() > over->height())
                            *found << QStringLiteral("%1: %2x%3 over a main window of %4x%5")
                                          .arg(label)
                                          .arg(size.width())
                                          .arg(size.height())
                                          .arg(over->width())
                                          .arg(over->height());
                        for (const QString& p : commandsOutOfView(&d))
                            *found << QStringLiteral("%1: %2").arg(label, p);
                        for (const QString& p : problemsOf(&d, false))
                            *found << QStringLiteral("%1: %2").arg(label, p);
                        d.reject();
                    });
                    main.openForm(form, true);
                    setModalHandler([](QDialog& d) { d.reject(); });
                    if (!shown) all << QStringLiteral("%1: not shown").arg(name);
                    delete FoAblak::instance();
                    QApplication::processEvents();
                    continue;
                }
                QWidget* w = main.openForm(form, true);
                QVERIFY2(w, qPrintable(name));
                QApplication::processEvents();
                for (const QString& p : work.work(w)) all << QStringLiteral("%1: %2").arg(name, p);
                QMdiArea* area = main.mdiArea();
                QMdiSubWindow* sub = area->activeSubWindow();
                QVERIFY2(sub, qPrintable(name));
                const QRect working(QPoint(0, 0), area->viewport()->size());
                if (!working.contains(sub->geometry()) ||
                    (!work.scrolls && qobject_cast<QScrollArea*>(sub->widget())))
                    all << QStringLiteral("%1: frame %2x%3 does not fit the area %4x%5")
                               .arg(name)
                               .arg(sub->width())
                               .arg(sub->height())
                               .arg(working.width())
                               .arg(working.height());
                // (a command inside the window's own scrolling part comes into view as it scrolls)
                // (in a window that scrolls the commands scrolled away come into view as it scrolls)
                QStringList away = work.scrolls ? QStringList() : commandsOutOfView(w);
                for (QScrollArea* own : w->findChildren<QScrollArea*>())
                    for (QPushButton* b : own->findChildren<QPushButton*>())
                        away.removeAll(
                            QStringLiteral("button %1 \"%2\" not in view").arg(b->objectName(), b->text()));
                for (const QString& p : away) all << QStringLiteral("%1: %2").arg(name, p);
                for (const QString& p : problemsOf(w, false)) all << QStringLiteral("%1: %2").arg(name, p);
                all << fieldsWithoutRoom(w, form, pointSize, true);
                delete FoAblak::instance();
                QApplication::processEvents();
            }
        }
        setModalHandler({});
        QVERIFY2(withoutKnown(all).isEmpty(), qPrintable(listed(all)));
    }

    // The editors a clerk takes from looking at a record into changing it or entering a new one and
    // back, opened in a main window of 1280 x 800 with a record shown: going between the modes moves
    // no field and no column of the window (what a mode hides leaves its room; what it shows stands
    // where its mirror stood), and a change starts on the window's first field with the search row
    // still in view.
    void goingBetweenModesMovesNoField() {
        test::ScriptedPrompter prompter;
        prompter.answerAlways(Answer::No);
        setModalHandler([](QDialog& d) { d.reject(); });
        QFont f = QApplication::font();
        f.setPointSize(9);
        QApplication::setFont(f);
        using Step = std::function<void(QWidget*)>;
        struct Command {
            const char* name;
            Step run;
            std::function<QStringList(QWidget*)> after = {};
        };
        struct Editor {
            QString form;
            std::function<void(QWidget*)> show;  // the record shown, as the clerk finds it
            QList<Command> commands;
        };
        const auto contract = [](QWidget* w) { return static_cast<contracts::frmSzerzModosito*>(w); };
        const auto click = [](QWidget* c) {
            if (auto* b = qobject_cast<QAbstractButton*>(c)) b->click();
        };
        const auto showContract = [contract](int key) {
            return [contract, key](QWidget* w) {
                auto* kk = contract(w)->v<TobboszlopKombo>("Keresendő");
                kk->setRows({{QString::number(key), key, QString(), QString(), QString()}});
                kk->setListIndex(0);
            };
        };
        // a change starts on the first field of the window's first page, the search row in view
        const auto changeStarts = [](const char* search, const char* page) {
            return [search, page](QWidget* w) {
                QStringList out;
                QWidget* row = w->findChild<QWidget*>(QString::fromUtf8(search));
                if (!row || !row->isVisible())
                    return QStringList{
                        QStringLiteral("no search row %1 shown").arg(QString::fromUtf8(search))};
                if (row->visibleRegion().boundingRect().size() != row->size())
                    out << QStringLiteral("the search row %1 out of view").arg(QString::fromUtf8(search));
                auto* tabs = w->findChild<QTabWidget*>(QString::fromUtf8(page));
                QWidget* focused = QApplication::focusWidget();
                if (!tabs || !focused || !tabs->widget(0)->isAncestorOf(focused) ||
                    focused->visibleRegion().boundingRect().size() != focused->size())
                    out << QStringLiteral("the focus on %1, not on the first page's first field in view")
                               .arg(focused ? focused->objectName() : QStringLiteral("nothing"));
                return out;
            };
        };
        const auto contractCommands = [&](bool loan) {
            QList<Command> out = {
                {"Módosít", [contract](QWidget* w) { contract(w)->Cmm_Click(1); },
                 changeStarts("Frame3", "SSTab1")},
                {"Kilép",
                 [contract, click](QWidget* w) { click(contract(w)->vezerlo(QStringLiteral("Kilép"))); }},
            };
            if (!loan)
                out << QList<Command>{
                    {"Új", [contract](QWidget* w) { contract(w)->Cmm_Click(0); }},
                    {"Kilép",
                     [contract, click](QWidget* w) { click(contract(w)->vezerlo(QStringLiteral("Kilép"))); }},
                };
            return out;
        };
        const auto client = [](QWidget* w) { return static_cast<clients::frmUjUgyfelModosito*>(w); };
        QStringList all;
        for (int pointSize : {9, 10}) {
            f.setPointSize(pointSize);
            QApplication::setFont(f);
            for (int which = 0; which < 4; ++which) {
                init();
                db::Connection& c = test::szerzodesMunkamenet();
                const test::NyitasKulcsok k = test::nyitasAdatok(c);
                munkamenet().JogLista =
                    db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))},
                                                            {QVariant(QStringLiteral("66"))},
                                                            {QVariant(QStringLiteral("100001"))},
                                                            {QVariant(QStringLiteral("100002"))}});
                munkamenet().SetErtek25 = 1;  // the maintenance shares shown
                Editor e;
                if (which < 2) {
                    e = {contracts::frmSzerzModosito::formName(),
                         showContract(which == 0 ? k.biztositas : k.hitel), contractCommands(which == 1)};
                } else if (which == 3) {
                    // the agent editor, an agent found by name
                    agentWithEveryRight();
                    const auto agents = [](QWidget* w) { return static_cast<masterdata::UkModosit*>(w); };
                    e = {QStringLiteral("ÜkMódosít"),
                         [agents](QWidget* w) {
                             agents(w)->Kiválasztott->setText(QStringLiteral("Kovács"));
                             QTest::keyClick(agents(w)->Kiválasztott->lineEdit(), Qt::Key_Return,
                                             Qt::ControlModifier);
                         },
                         {{"Módosít", [agents](QWidget* w) { agents(w)->CmdB_Click(2); }},
                          {"Mégsem", [agents](QWidget* w) { agents(w)->CmdB_Click(0); }},
                          {"Új", [agents](QWidget* w) { agents(w)->CmdB_Click(1); }},
                          {"Mégsem", [agents](QWidget* w) { agents(w)->CmdB_Click(0); }}}};
                } else {
                    e = {clients::frmUjUgyfelModosito::formName(),
                         [client](QWidget* w) {
                             client(w)->Text2->setText(QStringLiteral("Cseh"));
                             client(w)->Text2_KeyDown(13, 2);
                         },
                         {{"Módosít", [client](QWidget* w) { client(w)->CmdB[1]->click(); },
                           changeStarts("Text2", "SSTab1")},
                          {"Mégsem", [client](QWidget* w) { client(w)->Command2->click(); }},
                          {"Új ügyfél", [client](QWidget* w) { client(w)->CmdB[0]->click(); }},
                          {"Mégsem", [client](QWidget* w) { client(w)->Command2->click(); }}}};
                }
                FoAblak& main = FoAblak::peldany();
                QVERIFY(test::showMainWindow(&main));
                QWidget* w = main.openForm(e.form, true);
                QVERIFY2(w, qPrintable(e.form));
                QApplication::processEvents();
                e.show(w);
                test::settleLayouts(w);
                const QString name = QStringLiteral("%1 (%2) at %3 pt").arg(e.form).arg(which).arg(pointSize);
                for (const Command& cmd : e.commands) {
                    for (const QString& p : test::modeChangeMovingControls(w, [&] { cmd.run(w); }))
                        all << QStringLiteral("%1, %2: %3").arg(name, QString::fromUtf8(cmd.name), p);
                    if (cmd.after)
                        for (const QString& p : cmd.after(w))
                            all << QStringLiteral("%1, %2: %3").arg(name, QString::fromUtf8(cmd.name), p);
                }
                delete FoAblak::instance();
                QApplication::processEvents();
            }
        }
        setModalHandler({});
        QVERIFY2(withoutKnown(all).isEmpty(), qPrintable(listed(all)));
    }

    // Esc in every feature window opened in the main window either leaves the window as it is or
    // closes it with its frame: the work area keeps no empty frame in front of the other windows.
    void escapeLeavesNoEmptyFrame() {
        test::ScriptedPrompter prompter;
        prompter.answerAlways(Answer::Yes);  // a question before closing is answered as closing
        setModalHandler([](QDialog& d) { d.reject(); });
        FoAblak& main = FoAblak::peldany();
        QVERIFY(test::showMainWindow(&main));
        QStringList empty;
        for (const QString& name : WindowRegistry::formNames()) {
            if (WindowRegistry::isModal(name)) continue;
            QPointer<QWidget> w = main.openForm(name, true);
            if (!w) continue;
            QApplication::processEvents();
            QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            if (!frame) frame = main.mdiArea()->activeSubWindow();
            QWidget* target = w->focusWidget() ? w->focusWidget() : w.data();
            QTest::keyClick(target, Qt::Key_Escape);
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (frame && frame->isVisible() && (!w || !w->isVisible())) empty << name;
            if (frame) frame->close();
            QApplication::processEvents();
        }
        delete FoAblak::instance();
        setModalHandler({});
        QVERIFY2(empty.isEmpty(), qPrintable(empty.join(QStringLiteral(", "))));
    }

    // The exit command of every feature window opened in the main window ("Kilépés", "Bezár")
    // closes the window with its frame: the work area keeps no empty frame.
    void everyExitCommandClosesItsFrame() {
        const FeatureWindowsPass& pass = featureWindowsPass();
        if (QTest::currentTestFailed()) return;
        QVERIFY(pass.exitsClicked >= 2);
        QVERIFY2(pass.emptyFrames.isEmpty(), qPrintable(pass.emptyFrames.join(QStringLiteral(", "))));
    }

    // Fields that show a value of a known kind have room for a whole one at the window's opening
    // size, before they hold it, in both font sizes: the premium notice's dates and amounts, the batch's
    // search, period end and fee, the days of the contracts without commission, the mode's short code
    // and commission rates, the name typed in the client merge, the refund's outgoing amount.
    void fieldsHaveRoomForWhatTheyShow() {
        const TextsPass& pass = textsPass();
        if (QTest::currentTestFailed()) return;
        QVERIFY2(pass.narrow.isEmpty(), qPrintable(pass.narrow.join('\n')));
    }

    // Every dialog answers Enter in its first field with its default command and Esc with its cancel
    // command (or by closing), as a dialog box does: the registered modal windows and the shared
    // dialogs the windows open.
    void everyDialogAnswersEnterAndEsc() {
        test::ScriptedPrompter prompter;
        prompter.answerAlways(Answer::No);  // a command's question ("indulhat a mentés?") answered No
        QStringList all;
        const auto keyProblems = [&all](const QString& name, QDialog& d, int key) {
            QApplication::setActiveWindow(&d);
            QWidget* field = nullptr;
            for (QLineEdit* e : d.findChildren<QLineEdit*>())
                if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
                    field = e;
                    break;
                }
            QWidget* target = field ? field : &d;
            if (!field)  // else the first control that takes the focus
                for (QWidget* w = d.nextInFocusChain(); w && w != &d; w = w->nextInFocusChain())
                    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                        !qobject_cast<QAbstractButton*>(w)) {
                        target = w;
                        break;
                    }
            target->setFocus();
            int clicked = 0;
            QList<QMetaObject::Connection> spies;
            for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                spies << connect(b, &QAbstractButton::clicked, &d, [&clicked] { ++clicked; });
            const bool wasVisible = d.isVisible();
            QTest::keyClick(target, Qt::Key(key));
            for (const auto& c : spies) disconnect(c);
            const bool answered = clicked == 1 || (key == Qt::Key_Escape && wasVisible && !d.isVisible());
            // Where the window's own rules say otherwise: the rights window's "OK" works only while
            // a user or a group is edited; the postal file list opens the file named in its own
            // box, and with none named there is nothing to open.
            static const QStringList enterDoesNothing = {QStringLiteral("FrmGrant"),
                                                         QStringLiteral("frmFileKivalaszt")};
            if (key != Qt::Key_Escape && enterDoesNothing.contains(name)) return;
            // the existing-clients window waits for one of its two answers
            if (key == Qt::Key_Escape && name == QStringLiteral("LetezoUgyfelAblak")) return;
            if (!answered)
                all << QStringLiteral("%1: %2 in %3 ran %4 commands")
                           .arg(name, key == Qt::Key_Escape ? QStringLiteral("Esc") : QStringLiteral("Enter"),
                                target->objectName())
                           .arg(clicked);
        };
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
            for (const QString& name : WindowRegistry::formNames()) {
                if (!WindowRegistry::isModal(name)) continue;
                setModalHandler([&, key, name](QDialog& d) {
                    const QString form = name;  // the handler in force is replaced below
                    const int pressed = key;
                    setModalHandler([](QDialog& inner) { inner.reject(); });  // what the command opens
                    keyProblems(form, d, pressed);
                });
                main.openForm(name, true);
                QApplication::processEvents();
            }
            const QList<QPair<QString, Maker>> shared = {
                {QStringLiteral("LetezoUgyfelAblak"), [] { return new LetezoUgyfelAblak; }},
                {QStringLiteral("frmEmailCimzettje"), [this] { return new frmEmailCimzettje(email_); }},
                {QStringLiteral("FrmValaszt"), [] { return new FrmValaszt; }},
                {QStringLiteral("FrmMsgbox"), [] { return new FrmMsgbox; }},
            };
            for (const auto& [name, make] : shared) {
                std::unique_ptr<QWidget> w(make());
                auto* d = qobject_cast<QDialog*>(w.get());
                QVERIFY2(d, qPrintable(name));
                setModalHandler([&, key, dialog = name](QDialog& shown) {
                    const QString form = dialog;
                    const int pressed = key;
                    setModalHandler([](QDialog& inner) { inner.reject(); });
                    keyProblems(form, shown, pressed);
                });
                execModal(*d);
            }
        }
        setModalHandler({});
        delete FoAblak::instance();
        QVERIFY2(withoutKnown(all).isEmpty(), qPrintable(listed(all)));
    }

    // Alt with the first letter of an inner window's button presses it; the main menu stays shut.
    void altLetterPressesTheInnerWindowsButton() {
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        auto* inner = new QWidget;
        inner->setObjectName(QStringLiteral("inner"));
        auto* l = new QVBoxLayout(inner);
        auto* edit = new QLineEdit(inner);
        auto* save = new QPushButton(QStringLiteral("Rögzítés"), inner);
        auto* cancel = new QPushButton(QStringLiteral("Mégsem"), inner);
        l->addWidget(edit);
        l->addWidget(save);
        l->addWidget(cancel);
        int saved = 0, cancelled = 0;
        connect(save, &QPushButton::clicked, [&] { ++saved; });
        connect(cancel, &QPushButton::clicked, [&] { ++cancelled; });
        QMdiSubWindow* sub = main.mdiArea()->addSubWindow(inner);
        sub->show();
        main.mdiArea()->setActiveSubWindow(sub);
        QApplication::setActiveWindow(&main);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(saved, 1);
        QTest::keyClick(edit, Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(cancelled, 1);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(edit->text(), QString());
        delete FoAblak::instance();
    }
};

QTEST_MAIN(TstWindowLayout)
#include "tst_windowlayout.moc"
