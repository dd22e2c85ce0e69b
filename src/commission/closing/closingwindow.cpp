#include "commission/closing/closingwindow.h"

#include "commission/closing/clientdistribution.h"
#include "commission/closing/closingdata.h"
#include "commission/closing/periodclosing.h"
#include "commission/closing/periodname.h"
#include "commission/closing/posting.h"
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora::commission::closing {

namespace {
const QString kToPayable = QStringLiteral("Váltás a kifizetendő jutalékok nézetre");
const QString kToReceived = QStringLiteral("Váltás a kapott jutalékok nézetre");

std::vector<ClosingWindow::Extension>& extensions() {
    static std::vector<ClosingWindow::Extension> list;
    return list;
}

db::Connection& fo() {
    return *munkamenet().FoKapcsolat;
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
    return nevvel(new QLabel(QString::fromUtf8(text), parent), name);
}

TobboszlopKombo* agentBox(QWidget* parent, const char* name) {
    auto* k = nevvel(new TobboszlopKombo(parent), name);
    k->setColumnCount(4);
    k->setColumnWidths(QStringLiteral("150 pt;60 pt;0 pt;0 pt"));
    k->setTextColumn(0);
    k->setBoundColumn(2);
    uzletkotoValasztoElo(*k, QStringLiteral("Hiba történt az üzletkötők keresése közben."));
    return k;
}

QVBoxLayout* emptySlot(QWidget* parent, const char* name) {
    auto* w = nevvel(new QWidget(parent), name);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}
}  // namespace

void ClosingWindow::addExtension(Extension extension) {
    extensions().push_back(std::move(extension));
}

QVBoxLayout* ClosingWindow::slot(Slot which) const {
    return slots_[int(which)];
}

ClosingWindow::ClosingWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Zárás"));
    setWindowTitle(caption());
    SSTab1 = nevvel(new QTabWidget(this), "SSTab1");

    // Tab 0: lists and statements.
    auto* t0 = new QWidget(SSTab1);
    cmbZarasIdMKER = nevvel(new QComboBox(t0), "cmbZarasIdMKER");
    ÜK2 = agentBox(t0, "ÜK2");
    auto* f0 = new QFormLayout;
    f0->addRow(label(t0, "Label9", "Zárás időszak:"), cmbZarasIdMKER);
    f0->addRow(label(t0, "Label10", "Üzletkötő:"), ÜK2);
    slots_[int(Slot::StatementButtons)] = emptySlot(t0, "statementButtons");
    cmdLyoness = nevvel(new QPushButton(QStringLiteral("Lyoness fájl generálás"), t0), "cmdLyoness");
    Fra1 = nevvel(new QGroupBox(QStringLiteral("Jutaléklista nyomtatása"), t0), "Fra1");
    Text1 = nevvel(new QLineEdit(Fra1), "Text1");
    Text2 = nevvel(new QLineEdit(Fra1), "Text2");
    Text3 = nevvel(new QLineEdit(Fra1), "Text3");
    JutListaTul0 = nevvel(new QRadioButton(QStringLiteral("&Üzletkötői"), Fra1), "JutListaTul");
    JutListaTul1 = nevvel(new QRadioButton(QStringLiteral("&Márkakereskedői"), Fra1), "JutListaTul");
    setArrayIndex(JutListaTul0, 0);
    setArrayIndex(JutListaTul1, 1);
    ÜK1 = agentBox(Fra1, "ÜK1");
    auto* ff = new QGridLayout(Fra1);
    ff->addWidget(label(Fra1, "Label1", "Időszak:"), 0, 0);
    ff->addWidget(Text1, 0, 1);
    ff->addWidget(label(Fra1, "Label2", "-tól"), 0, 2);
    ff->addWidget(Text2, 0, 3);
    ff->addWidget(label(Fra1, "Label3", "-ig"), 0, 4);
    ff->addWidget(label(Fra1, "Label5", "Fejléc:"), 1, 0);
    ff->addWidget(Text3, 1, 1, 1, 4);
    ff->addWidget(JutListaTul0, 2, 1);
    ff->addWidget(JutListaTul1, 2, 3);
    ff->addWidget(label(Fra1, "Label4", "Üzletkötő:"), 3, 0);
    ff->addWidget(ÜK1, 3, 1, 1, 4);
    auto* l0 = new QVBoxLayout(t0);
    l0->addLayout(f0);
    l0->addWidget(slots_[int(Slot::StatementButtons)]->parentWidget());
    l0->addWidget(cmdLyoness, 0, Qt::AlignLeft);
    l0->addWidget(Fra1);
    l0->addStretch();
    SSTab1->addTab(t0, QStringLiteral("Jutaléklista készítés"));

    // Tab 1: the period closing.
    auto* t1 = new QWidget(SSTab1);
    txtIdoszakEv = nevvel(new QLineEdit(t1), "txtIdoszakEv");
    txtIdoszakHo = nevvel(new QLineEdit(t1), "txtIdoszakHo");
    txtKieg = nevvel(new QLineEdit(t1), "txtKieg");
    txtIdoszakEv->setMaxLength(4);
    txtIdoszakHo->setMaxLength(2);
    auto* period = new QHBoxLayout;
    period->addWidget(label(t1, "Label6", "A zárás időszaka:"));
    period->addWidget(txtIdoszakEv);
    period->addWidget(label(t1, "Label6", "év"));
    period->addWidget(txtIdoszakHo);
    period->addWidget(label(t1, "Label6", "hó"));
    period->addWidget(txtKieg, 1);
    period->addWidget(label(t1, "Label6", "(egyéb kiegészítés)"));
    Text4 = nevvel(new QLineEdit(t1), "Text4");
    auto* until = new QHBoxLayout;
    until->addWidget(label(t1, "Label11", "Az előlegeket eddig számolja el:"));
    until->addWidget(Text4);
    until->addStretch();
    chkMLMzarasis =
        nevvel(new QCheckBox(QStringLiteral("Lezárja az MLM rendszer jutalékait is."), t1), "chkMLMzarasis");
    cmdJutSzamfejtes = nevvel(new QPushButton(QStringLiteral("Jutalékszámfejtés"), t1), "cmdJutSzamfejtes");
    setTag(cmdJutSzamfejtes, QStringLiteral("[%1]").arg(closingRight()));
    slots_[int(Slot::MultiLevelButtons)] = emptySlot(t1, "multiLevelButtons");
    // The posting of loaded items is offered as what it is, apart from the closing.
    Command4 = nevvel(new QPushButton(QStringLiteral("Betöltött jutalékok könyvelése"), t1), "Command4");
    setTag(Command4, QStringLiteral("[%1]").arg(closingRight()));
    Folyamat = nevvel(new QProgressBar(t1), "Folyamat");
    Folyamat2 = nevvel(new QProgressBar(t1), "Folyamat2");
    auto* l1 = new QVBoxLayout(t1);
    l1->addLayout(period);
    l1->addLayout(until);
    l1->addWidget(chkMLMzarasis);
    l1->addWidget(cmdJutSzamfejtes, 0, Qt::AlignLeft);
    l1->addWidget(slots_[int(Slot::MultiLevelButtons)]->parentWidget());
    l1->addSpacing(12);
    l1->addWidget(Command4, 0, Qt::AlignLeft);
    l1->addStretch();
    l1->addWidget(Folyamat);
    l1->addWidget(Folyamat2);
    SSTab1->addTab(t1, QStringLiteral("Jutalékzárás"));

    // Tab 2: the commission awaiting distribution.
    auto* t2 = new QWidget(SSTab1);
    KiosztandóJut = nevvel(new Racs(t2), "KiosztandóJut");
    KiosztandóJut->setFixedRows(0);
    KiosztandóJut->setCols(2);
    KiosztandóJut->setColWidthTwips(0, 4000);
    KiosztandóJut->setColWidthTwips(1, 1500);
    KiosztandóJut->setRows(0);
    cmdKiosztottJutalek = nevvel(new QPushButton(kToPayable, t2), "cmdKiosztottJutalek");
    slots_[int(Slot::AwaitingListButtons)] = emptySlot(t2, "awaitingListButtons");
    auto* l2 = new QVBoxLayout(t2);
    l2->addWidget(KiosztandóJut, 1);
    auto* b2 = new QHBoxLayout;
    b2->addWidget(cmdKiosztottJutalek);
    b2->addWidget(slots_[int(Slot::AwaitingListButtons)]->parentWidget());
    b2->addStretch();
    l2->addLayout(b2);
    SSTab1->addTab(t2, QStringLiteral("Kiosztásra váró jutalékok"));

    // Tab 3: the multi-level closing (its buttons belong to the structures).
    auto* t3 = new QWidget(SSTab1);
    auto* frame2 = nevvel(new QGroupBox(QStringLiteral("Listakészítés"), t3), "Frame2");
    cmbZarasID = nevvel(new QComboBox(frame2), "cmbZarasID");
    MLM_uzkot = agentBox(frame2, "MLM_uzkot");
    auto* f3 = new QFormLayout(frame2);
    f3->addRow(label(frame2, "Label8", "Zárás időszak:"), cmbZarasID);
    f3->addRow(label(frame2, "Label7", "Üzletkötő:"), MLM_uzkot);
    slots_[int(Slot::MultiLevelTab)] = emptySlot(t3, "multiLevelTab");
    auto* l3 = new QVBoxLayout(t3);
    l3->addWidget(slots_[int(Slot::MultiLevelTab)]->parentWidget());
    l3->addWidget(frame2);
    l3->addStretch();
    SSTab1->addTab(t3, QStringLiteral("MLM zárás"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(SSTab1);

    wireDateField(Text1);
    wireDateField(Text2);
    wireDateField(Text4);
    connect(Text4, &QLineEdit::textChanged, this, [this] { Text4_Change(); });
    connect(cmdKiosztottJutalek, &QPushButton::clicked, this, [this] {
        guardAction(QStringLiteral("A nézet váltása"), [this] { cmdKiosztottJutalek_Click(); });
    });
    connect(cmdJutSzamfejtes, &QPushButton::clicked, this, [this] { cmdJutSzamfejtes_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(JutListaTul0, &QRadioButton::clicked, this, [this] { JutListaTul_Click(); });
    connect(JutListaTul1, &QRadioButton::clicked, this, [this] { JutListaTul_Click(); });
    connect(cmbZarasIdMKER, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) emit statementClosingChosen(cmbZarasIdMKER->itemData(i).toInt());
    });

    for (const Extension& e : extensions()) e(*this);
    VezerloJogAlkalmaz(this, 0);
    SSTab1->setCurrentIndex(1);
    guardAction(QStringLiteral("A jutalékzárás ablak betöltése"), [this] { Form_Load(); });
}

void ClosingWindow::ZarasAlapertekek() {
    const QString d = legacy::dateText(listDate(fo(), clock::today()));
    Text1->setText(d);
    Text2->setText(d);
    Fra1->hide();
    cmdLyoness->setVisible(isInstallation(QStringLiteral("zemplurok")));
}

void ClosingWindow::setPeriodBoxes(const QDate& d) {
    txtIdoszakEv->setText(QString::number(d.year()));
    txtIdoszakHo->setText(QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')));
}

void ClosingWindow::Form_Load() {
    ZarasAlapertekek();
    fo().setCommandTimeout(0);
    fillGrid(false);
    KiosztandóJut->setVisible(KiosztandóJut->rows() > 0);
    setPeriodBoxes(clock::today());
    const QVector<ClosingPeriod> periods = closingPeriods(fo());
    if (!periods.isEmpty()) {
        for (QComboBox* c : {cmbZarasID, cmbZarasIdMKER}) {
            const QSignalBlocker block(c == cmbZarasID ? c : nullptr);
            c->clear();
            for (const ClosingPeriod& p : periods) c->addItem(p.name, p.id);
            c->setCurrentIndex(0);
        }
    }
    Fra1->hide();
    ElolegAlapDatum = advancesDefaultDate(lastClosingEnd(fo()), clock::today());
    Text4->setText(legacy::dateText(ElolegAlapDatum));
    Text4_Change();
}

void ClosingWindow::Text4_Change() {
    if (ElolegAlapDatum.isValid()) setPeriodBoxes(ElolegAlapDatum);
}

void ClosingWindow::JutListaTul_Click() {
    ÜK1->clear();
}

void ClosingWindow::fillGrid(bool payable) {
    const QVector<NamedAmount> rows = payable ? payableView(fo()) : awaitingByInsurer(fo());
    Racs::BulkUpdate bulk(*KiosztandóJut);
    KiosztandóJut->setRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        KiosztandóJut->setTextMatrix(i, 0, rows[i].name);
        KiosztandóJut->setTextMatrix(i, 1, legacy::generalText(rows[i].amount));
        KiosztandóJut->setCellAlignment(i, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void ClosingWindow::cmdKiosztottJutalek_Click() {
    if (cmdKiosztottJutalek->text() == kToPayable) {
        fillGrid(true);
        cmdKiosztottJutalek->setText(kToReceived);
        KiosztandóJut->show();
    } else {
        fillGrid(false);
        KiosztandóJut->setVisible(KiosztandóJut->rows() > 0);
        cmdKiosztottJutalek->setText(kToPayable);
    }
}

void ClosingWindow::progress(int done, int total) {
    Folyamat->setMaximum(std::max(total, 1));
    Folyamat->setValue(done);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ClosingWindow::cmdJutSzamfejtes_Click() {
    if (!cmdJutSzamfejtes->isEnabled()) return;
    cmdJutSzamfejtes->setEnabled(false);  // cannot be started twice while it runs
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClosingOutcome outcome;
    guardAction(
        QStringLiteral("A jutalékzárás nem készült el, az adatbázis a zárás előtti állapotában maradt."),
        [&] {
            PeriodClosing closing(fo());
            closing.progress = [this](int d, int t) { progress(d, t); };
            outcome = closing.run({txtIdoszakEv->text(), txtIdoszakHo->text(), txtKieg->text(), Text4->text(),
                                   chkMLMzarasis->isChecked()});
        });
    QApplication::restoreOverrideCursor();
    cmdJutSzamfejtes->setEnabled(true);
    if (outcome.result == ClosingOutcome::Result::Closed)
        guardAction(QStringLiteral("A jutalékzárás ablak betöltése"), [this] { Form_Load(); });
}

void ClosingWindow::Command4_Click() {
    if (!askYesNo(QStringLiteral("Lekönyveli a könyvelésre váró betöltött jutalékokat?"))) return;
    Command4->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PostingOutcome out;
    const bool ok = guardAction(
        QStringLiteral("A betöltött jutalékok könyvelése nem sikerült, semmi sem változott."), [&] {
            out = postLoadedCommission(fo(), munkamenet().FelhasznaloKod, clock::today(),
                                       [this](int d, int t) { progress(d, t); });
        });
    QApplication::restoreOverrideCursor();
    Command4->setEnabled(true);
    if (!ok) return;
    QString text =
        QStringLiteral("Lekönyvelt tételek: %1, várakozó tételek: %2.").arg(out.posted).arg(out.waiting);
    if (out.toClosing > 0)
        text += QStringLiteral(
                    "\nA jutalékzárásra vár (klasszikus vagy márkakereskedői rendszerű "
                    "üzletkötője van): %1 tétel.")
                    .arg(out.toClosing);
    if (!out.duplicates.isEmpty()) text += QStringLiteral("\n\n") + duplicatePolicyText(out.duplicates);
    if (!out.ambiguous.isEmpty()) text += QStringLiteral("\n\n") + ambiguousPolicyText(out.ambiguous);
    showMessage(text);
    guardAction(QStringLiteral("A jutalékzárás ablak betöltése"), [this] { Form_Load(); });
}

void ClosingWindow::JutalekKiosztasHelyi() {
    Folyamat->setMaximum(10000);
    Folyamat->setValue(0);
    ClientDistributionOutcome out;
    const bool ok =
        guardAction(QStringLiteral("A jutalékok kiosztása nem sikerült, semmi sem változott."), [&] {
            out = distributeOnWorkstation(fo(), munkamenet().FelhasznaloKod, clock::today(),
                                          [this](int d, int t) {
                                              Folyamat->setMaximum(std::max(t, 1));
                                              Folyamat->setValue(d);
                                          });
        });
    if (!ok) return;
    QString text = QStringLiteral("Kész");
    if (!out.ambiguous.isEmpty())
        text += QStringLiteral(
                    "\n\nTöbb szerződés tartozik ezekhez a kötvényszámokhoz, a jutalékuk nem lett "
                    "kiosztva: ") +
                out.ambiguous.join(QStringLiteral(", "));
    showMessage(text);
}

}  // namespace kelvora::commission::closing
