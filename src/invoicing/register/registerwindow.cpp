/*
 * Runs the invoice register window: a filtered invoice list, the selected invoice's lines and
 * note, a turnover summary, and commands for printing, PDF output, settlement and ledger posting.
 * A filter change leads to SzamlaListaTolt, which collects the criteria through filter(), fills
 * the summary and then reads the list in steps. listAdded takes over the result as rows_, and
 * SzamlaTetelekTolt follows with the lines. rows_ and the first grid must stay in step, record n
 * standing in grid row n + 1, because the commands act on the current record of rows_. loading_
 * silences the filter handlers while code sets the fields, and a negative mod_ silences the row
 * handler during refills. Values for other windows and for printing travel in the session object
 * from munkamenet().
 */
#include "invoicing/register/registerwindow.h"
#include "invoicing/register/registerfields.h"

#include "common/invoicing/companydata.h"
#include "common/invoicing/ledgerfile.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/installationsettings.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridclick.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/modal.h"
#include "common/widgets/optiongroup.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "db/rowcursor.h"
#include "db/rowversion.h"
#include "invoicing/register/banklinesettlement.h"
#include "invoicing/register/invoiceledger.h"
#include "invoicing/register/registerstore.h"
#include "invoicing/register/reportparamsdialog.h"
#include "invoicing/register/settlementdialog.h"
#include "invoicing/windowkit.h"
#include "reports/invoiceprinting.h"
#include "reports/invoicerequests.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"
#include "reports/reportwindow.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::invoicing {

namespace {

const QString kRegisterCaption = QStringLiteral("Számla karbantartás");

// A refill of a grid lowers the window mode by 100, so the row-change handler ignores it.
class RefillGuard {
  public:
    explicit RefillGuard(int& mode) : mode_(mode) { mode_ -= 100; }
    // Adding the 100 back, instead of restoring a saved value, lets guards nest: 0 goes to -100,
    // then -200, and returns by the same steps.
    ~RefillGuard() { mode_ += 100; }

  private:
    // A reference to the window's own counter, so the window must outlive the guard.
    int& mode_;
};

// A missing sum shows as "-", which keeps it apart from a real sum of zero.
QString sumText(const std::optional<double>& v) {
    return v ? mezoSzam(*v) : QStringLiteral("-");
}

// Leaves the grid with its heading row alone. widths needs at least as many entries as headings,
// since both are read with the same index.
void setupGrid(Racs* g, const QStringList& headings, const QList<int>& widths) {
    g->setCols(int(headings.size()));
    g->setRows(1);
    for (int c = 0; c < headings.size(); ++c) {
        g->setColWidthTwips(c, widths[c]);
        g->setTextMatrix(0, c, headings[c]);
    }
}

// The position of a heading is also the column number that rendez accepts and filter() passes on
// as the sort column. A new column therefore needs a width below, a field in the fill, and new
// limits where 12 and 11 are written out.
const QStringList kInvoiceHeadings = {
    QStringLiteral("Számlaszám"), QStringLiteral("Partner"),   QStringLiteral("kelt"),
    QStringLiteral("teljesítés"), QStringLiteral("fiz.hat."),  QStringLiteral("Nettó"),
    QStringLiteral("ÁFA"),        QStringLiteral("Pn."),       QStringLiteral("Fiz.mód"),
    QStringLiteral("Stornó"),     QStringLiteral("Kiegyenl."), QStringLiteral("Egyenleg")};
const QList<int> kInvoiceWidths = {1890, 3210, 1410, 1485, 1425, 1095, 1095, 450, 1290, 1305, 1395, 1200};

}  // namespace

// Builds the widgets first, connects the events next and loads data last, so no handler can run
// against a widget that does not exist yet.
FrmSzla::FrmSzla(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(kRegisterCaption);
    mezok_ = std::make_unique<FieldForm>(this, registerWindowFields());
    const FieldForm& m = *mezok_;
    const auto kombo = [&m](const char* nev) { return m.as<QComboBox>(QString::fromUtf8(nev)); };
    // Fields 0 and 1 are the from and to of the fulfilment date, 2 and 3 those of the issue date;
    // filter() relies on this order.
    for (int i = 0; i < 4; ++i) TxtD[size_t(i)] = m.as<DatumMezo>(fieldKey("TxtD", i));
    CmbSzlatipus = kombo("CmbSzlatípus");
    CmbFmod = kombo("CmbFmód");
    cmbPartner = kombo("cmbPartner");
    txtPartner = m.as<QLineEdit>(QStringLiteral("txtPartner"));
    MskKeres = m.as<QLineEdit>(QStringLiteral("MskKeres"));
    for (int i = 0; i < 3; ++i) FGSped[size_t(i)] = m.as<Racs>(fieldKey("FGSped", i));
    TxtMegj = m.as<QPlainTextEdit>(QStringLiteral("TxtMegj"));
    // forgalomStatisztikaTolt writes the six totals by index in this same order: count, VAT and
    // gross of the invoices, then the same three for the credits.
    const char* const nevek[] = {"TxtSzDb", "TxtÁFAÉrték", "TxtSZÉrték", "TxtStDb", "TxtStÁFA", "TxtStÉrték"};
    for (int i = 0; i < 6; ++i) {
        osszesito[size_t(i)] = m.as<QLineEdit>(QString::fromUtf8(nevek[i]));
        osszesito[size_t(i)]->setReadOnly(true);
    }
    // The indexes have gaps; these five are the ones that have a button. CmdB_Click switches on
    // the same numbers, and the tab order below repeats the list.
    for (int i : {0, 1, 4, 5, 14}) {
        CmdB[i] = m.as<QPushButton>(fieldKey("CmdB", i));
        connect(CmdB[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    }
    cmbFokonyvFelad = m.as<QPushButton>(QStringLiteral("cmbFokonyvFelad"));
    cmbFSzlaTetFeldolg = m.as<QPushButton>(QStringLiteral("cmbFSzlaTetFeldolg"));
    auto* fo = new QVBoxLayout(this);

    // filters
    auto* szurok = new QHBoxLayout;
    const OptionGroup datumFajta = makeOptionGroup(registerDateKindField(), this);
    for (int i = 0; i < 2; ++i) Option1[size_t(i)] = datumFajta.buttons[i];
    // Set before the toggled signal is connected, so it starts no reload. The frame of the other
    // date kind is hidden by hand for the same reason.
    Option1[0]->setChecked(true);
    szurok->addWidget(datumFajta.box, 0, Qt::AlignTop);
    QGroupBox* frames[2] = {new QGroupBox(QStringLiteral("Teljesítés kelte"), this),
                            new QGroupBox(QStringLiteral("Kiállítás dátuma"), this)};
    frames[0]->setObjectName(QStringLiteral("Frame1"));
    frames[1]->setObjectName(QStringLiteral("Frame2"));
    mezok_->layOut(new QGridLayout(frames[0]), 0, QStringLiteral("teljesites"));
    mezok_->layOut(new QGridLayout(frames[1]), 0, QStringLiteral("kiallitas"));
    szurok->addWidget(frames[0]);
    szurok->addWidget(frames[1]);
    frames[1]->hide();
    // The filter catches Enter in the partner field, while onLeave below covers leaving it. Typing
    // alone does not reload the list.
    txtPartner->installEventFilter(this);
    onLeave(txtPartner, [this] {
        if (loading_) return;
        SzamlaListaTolt();
        SzamlaTetelekTolt();
    });
    // The letters SZ and the slashes are fixed, so a full entry looks like SZ/1234/00056. Qt emits
    // returnPressed on a masked field only when each required digit is there, so keresEnter starts
    // from a complete number.
    MskKeres->setInputMask(QStringLiteral("\\S\\Z/9999/99999;_"));
    szurok->addWidget(mezok_->group(0, QStringLiteral("szurok")), 1);
    fo->addLayout(szurok);

    // grids
    auto* lista = new QGroupBox(QStringLiteral("Számlák"), this);
    lista->setObjectName(QStringLiteral("Fram0"));
    auto* listaElr = new QVBoxLayout(lista);
    listaElr->addWidget(FGSped[0]);
    fo->addWidget(lista, 1);
    setupGrid(FGSped[0], kInvoiceHeadings, kInvoiceWidths);
    setupGrid(FGSped[1],
              {QStringLiteral("Tételnév"), QStringLiteral("M.E."), QStringLiteral("Menny."),
               QStringLiteral("ÁFA kulcs"), QStringLiteral("Egységár"), QStringLiteral("Nettó érték")},
              {3000, 1200, 1200, 1200, 1200, 1200});
    setupGrid(FGSped[2],
              {QStringLiteral("ÁFA kulcs"), QStringLiteral("Érték"), QStringLiteral("Nettó érték"),
               QStringLiteral("Kintlevőség"), QStringLiteral("T. Db.")},
              {1200, 1200, 1200, 1200, 600});

    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    auto* tetelek = new QGroupBox(QStringLiteral("Számlatételek"));
    (new QVBoxLayout(tetelek))->addWidget(FGSped[1]);
    SSTab->addTab(tetelek, QStringLiteral("Tételek"));
    TxtMegj->setReadOnly(true);
    SSTab->addTab(TxtMegj, QStringLiteral("Számla megjegyzés"));
    auto* stat = new QGroupBox(QStringLiteral("Forgalom statisztika"));
    auto* statElr = new QHBoxLayout(stat);
    auto* afa = new QVBoxLayout;
    afa->addWidget(new QLabel(QStringLiteral("ÁFA kimutatás")));
    afa->addWidget(FGSped[2]);
    statElr->addLayout(afa, 1);
    statElr->addWidget(mezok_->group(0, QStringLiteral("osszesites")), 0, Qt::AlignTop);
    SSTab->addTab(stat, QStringLiteral("Összesítés"));
    fo->addWidget(SSTab, 1);

    // commands
    auto* gombok = new QHBoxLayout;
    // a right-button release over "Szla másolat" prints the copy as a click does
    CmdB[14]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CmdB[14], &QWidget::customContextMenuRequested, this, [this] { CmdB_Click(14); });
    connect(cmbFokonyvFelad, &QPushButton::clicked, this, [this] { cmbFokonyvFelad_Click(); });
    connect(cmbFSzlaTetFeldolg, &QPushButton::clicked, this, [this] { cmbFSzlaTetFeldolg_Click(); });
    gombok->addWidget(mezok_->group(0, QStringLiteral("gombok")));
    gombok->addStretch();
    fo->addLayout(gombok);

    // Tab goes from the date kind through the filters and the grids to the tabs below, their
    // pages and the commands, as the window reads from top to bottom.
    QList<QWidget*> sorrend = {Option1[0], Option1[1]};
    for (DatumMezo* d : TxtD) sorrend << d;
    sorrend << CmbSzlatipus << CmbFmod << cmbPartner << txtPartner << MskKeres;
    for (Racs* g : FGSped) sorrend << g;
    sorrend << SSTab << TxtMegj;
    for (QLineEdit* e : osszesito) sorrend << e;
    for (int i : {0, 1, 4, 5, 14}) sorrend << CmdB[i];
    sorrend << cmbFokonyvFelad << cmbFSzlaTetFeldolg;
    // a grid and the tab bar take the focus through their proxies
    const auto helye = [](QWidget* w) { return w->focusProxy() ? w->focusProxy() : w; };
    for (int i = 1; i < sorrend.size(); ++i) setTabOrder(helye(sorrend[i - 1]), helye(sorrend[i]));

    // the invoice popup and the report menu
    mnuPrint1 = new QMenu(QStringLiteral("Felugró"), this);
    mnuPrint1->setObjectName(QStringLiteral("mnuPrint1"));
    const char* const popup[] = {"Számla kiegyenlítés",
                                 "-",
                                 "Számla másolat",
                                 "Számla újranyomtatása",
                                 "Számla példány újra nyomtatása",
                                 "Számla -> Pdf",
                                 "-",
                                 "-> Stornó számla",
                                 "-> Stornózott számla"};
    // The separators take an index too (1 and 6). mnuPr1_Click and popupPrepare address the
    // entries by these positions, so inserting a line shifts the numbers both of them use.
    for (int i = 0; i < 9; ++i) {
        const QString text = QString::fromUtf8(popup[i]);
        mnuPr1[i] = text == QLatin1String("-") ? mnuPrint1->addSeparator() : mnuPrint1->addAction(text);
        mnuPr1[i]->setObjectName(QStringLiteral("mnuPr1%1").arg(i));
        connect(mnuPr1[i], &QAction::triggered, this, [this, i] { mnuPr1_Click(i); });
    }
    mnuPrint2 = new QMenu(QStringLiteral("Szla"), this);
    mnuPrint2->setObjectName(QStringLiteral("mnuPrint2"));
    const struct {
        int index;
        const char* caption;
    } reportEntries[] = {
        {0, "Számla kimutatások"}, {4, "Kintlevőségek"}, {7, "ÁFA összesítő"}, {8, "ÁFA részletező lista"}};
    for (const auto& e : reportEntries) {
        QAction* a = mnuPrint2->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QStringLiteral("mnuSzla%1").arg(e.index));
        // Copied to a plain int for the lambda, because the table of entries is local to the
        // constructor and is gone when the menu is used.
        const int index = e.index;
        connect(a, &QAction::triggered, this, [this, index] { mnuSzla_Click(index); });
    }

    // events
    for (int i = 0; i < 2; ++i)
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, frames, i](bool on) {
            // Switching the date kind makes both buttons emit toggled. Ignoring the one that goes
            // off leaves a single reload for each switch. The frames array is captured by copy, so
            // its pointers stay usable after the constructor ends.
            if (!on) return;
            frames[i]->show();
            frames[1 - i]->hide();
            if (!loading_) {
                SzamlaListaTolt();
                SzamlaTetelekTolt();
            }
        });
    for (DatumMezo* d : TxtD)
        connect(d, &DatumMezo::ertekValtozott, this, [this] {
            // Setting the four start dates below would otherwise run a reload for each of them.
            if (loading_) return;
            SzamlaListaTolt();
            SzamlaTetelekTolt();
        });
    connect(CmbSzlatipus, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (loading_ || i == prevType_) return;
        prevType_ = i;
        SzamlaListaTolt();
    });
    connect(CmbFmod, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (loading_ || i == prevFmod_) return;
        prevFmod_ = i;
        SzamlaListaTolt();
    });
    connect(cmbPartner, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (loading_ || i == prevPartner_) return;
        prevPartner_ = i;
        // filter() reads the partner from this text field and not from the combo, so the choice
        // has to be copied here before the reload. Index 0 is the row for all partners and empties
        // the field.
        txtPartner->setText(i > 0 ? cmbPartner->currentText() : QString());
        SzamlaListaTolt();
        SzamlaTetelekTolt();
    });
    connect(MskKeres, &QLineEdit::textEdited, this, [this](const QString& t) {
        QString keresett = t;
        keresett.remove(QLatin1Char('_'));
        if (loading_ || keresett.isEmpty()) return;
        // The search runs over rows_, which may still be filling in steps. Finishing the fill
        // first makes the search cover the whole list.
        RacsToltesBefejezese(*FGSped[0]);
        if (rows_->recordCount() == 0) return;
        const int found = [&] {
            for (int r = 0; r < rows_->recordCount(); ++r)
                if (rows_->at(r, QStringLiteral("SZSZLASZAM"))
                        .toString()
                        .startsWith(keresett, Qt::CaseInsensitive))
                    return r;
            return -1;
        }();
        // Grid row 0 holds the headings, so record 0 is row 1. setRow raises the row change that
        // moves rows_ and loads the lines.
        if (found >= 0) FGSped[0]->setRow(found + 1);
    });
    connect(MskKeres, &QLineEdit::returnPressed, this, [this] { keresEnter(); });
    for (Racs* g : FGSped) connect(g, &Racs::rowColChange, this, [this] { sorValtozott(); });
    QTableWidget* t = FGSped[0]->table();
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(t, &QWidget::customContextMenuRequested, this, [this, t](const QPoint& p) {
        // The menu opens only if the click hit an invoice row; jobbKattintas has by then selected
        // that row and set the visible entries.
        if (jobbKattintas(racsPont(*FGSped[0], p, false))) mnuPrint1->popup(t->viewport()->mapToGlobal(p));
    });
    t->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the heading sorts by that column and opens no menu, so the result is not
    // used here.
    connect(t->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { jobbKattintas(racsPont(*FGSped[0], p, true)); });

    guardAction(
        QStringLiteral("A számla karbantartás betöltése közben hiba történt."),
        [this] {
            CmbSzlatipus->addItems({QStringLiteral("(Mind)"), QStringLiteral("Érvényes számlák"),
                                    QStringLiteral("Jóváírt/Jóváíró"), QStringLiteral("Kiegyenlített"),
                                    QStringLiteral("Nem teljesített")});
            KomboToltesSzotarbol(CmbFmod, QStringLiteral("4"), QStringLiteral("NEV"), ElsoSorMind);
            CmbFmod->setCurrentIndex(0);
            const QDate today = clock::today();
            // Even fields are the start of a range and odd ones its end, so both date kinds open
            // with the span from 45 days ago to 11 days ahead.
            for (int i = 0; i < 4; ++i)
                TxtD[size_t(i)]->setValue(i % 2 == 0 ? today.addDays(-45) : today.addDays(11));
            db::ResultSet partners = registerPartners(munkamenet().fo(), filter(), true);
            KomboToltesRekordbol(partners, cmbPartner, QStringLiteral("ujKod"), ElsoSorMind,
                                 QStringLiteral("BIZTNEVE"));
            cmbPartner->setCurrentIndex(0);
            CmbSzlatipus->setCurrentIndex(0);
            // Cleared only after the combos and dates have their start values, so the window loads
            // once, by the two explicit calls below. mod_ must be 0 by then, or the refill guards
            // would not bring it back to the idle value.
            loading_ = false;
            mod_ = 0;
            SzamlaListaTolt();
            SzamlaTetelekTolt();
        },
        kRegisterCaption);
    // Repeated outside the guarded block: if the load stops halfway, the handlers and buttons
    // still come to life and the user can try other filters.
    loading_ = false;
    mod_ = 0;
    gombokFrissit();
}

FrmSzla::~FrmSzla() = default;

// Reads the widgets anew on each call, so the summary and the list of one reload get the same
// criteria as long as no field changes between them.
RegisterFilter FrmSzla::filter() const {
    RegisterFilter f;
    f.byIssueDate = Option1[1]->isChecked();
    f.from = TxtD[0]->value().toDate();
    f.to = TxtD[1]->value().toDate();
    f.issueFrom = TxtD[2]->value().toDate();
    f.issueTo = TxtD[3]->value().toDate();
    // An empty selection gives index -1, which max turns into 0. The cast needs the combo entries
    // to stay in the order of the RegisterType values.
    f.type = RegisterType(std::max(0, CmbSzlatipus->currentIndex()));
    // Index 0 is the row for all payment modes and is passed as 0; the other rows pass the key
    // stored with them.
    f.paymentMode = CmbFmod->currentIndex() > 0 ? KomboItemDataOlvas(CmbFmod) : 0;
    f.partner = txtPartner->text();
    // Empty except while keresEnter or parMutat fetches one invoice by its number.
    f.wanted = wanted_;
    f.sortColumn = sortColumn_;
    return f;
}

// Starts a list load and returns after its first part; the rest arrives later through listAdded.
// Code that needs the whole list must call RacsToltesBefejezese afterwards, as keresEnter and
// parMutat do.
void FrmSzla::SzamlaListaTolt() {
    guardAction(
        QStringLiteral("A számlák betöltése nem sikerült."),
        [this] {
            // the rest of the list shown is not read for nothing by the statements below
            RacsToltesElhagyasa(*FGSped[0]);
            // the summary before the list: a statement run while the list is read reads it whole
            forgalomStatisztikaTolt();
            std::shared_ptr<db::RowCursor> cursor = registerListRows(munkamenet().fo(), filter());
            auto list = std::make_shared<db::ResultSet>();
            // Covers the first part only, as it ends with this block. The later parts come when it
            // is gone, which is why listAdded sets a guard of its own.
            RefillGuard g(mod_);
            FGSped[0]->setCols(12);
            // Sets the widths afresh, as the previous load may have fitted column 0 to its values.
            for (int c = 0; c < 12; ++c) FGSped[0]->setColWidthTwips(c, kInvoiceWidths[c]);
            // Kept as a weak reference: once the fill lets go of the cursor, lock() yields null
            // and the list counts as read.
            listRest_ = cursor;
            // Drops a request for lines that was waiting on the list just abandoned. A caller that
            // wants the lines asks again after this method.
            linesWanted_ = false;
            // the first screen now, the rest once it is painted
            RacsToltesReszenkent(7, *FGSped[0], cursor, registerGridFields(), list,
                                 [this, list, shown = rows_, row = FGSped[0]->row()](int, int) {
                                     listAdded(list, shown, row);
                                 });
        },
        kRegisterCaption);
    // Runs after the guard is gone, so mod_ has its normal value again and the buttons follow the
    // invoice now selected.
    gombokFrissit();
}

// Receives the list as it grows, with the former list and its selected row at hand for a refusal.
// It acts on the buttons and the waiting lines only when nothing is left to read.
void FrmSzla::listAdded(const std::shared_ptr<db::ResultSet>& list,
                        const std::shared_ptr<db::ResultSet>& shown, int shownRow) {
    {
        RefillGuard g(mod_);
        // A list of exactly kRacsMaxRekord records is still accepted.
        if (list->recordCount() > kRacsMaxRekord) {
            // a list too long for the grid is refused and the grid keeps the list it showed
            rows_ = shown;
            rows_->moveFirst();
            // (a refusal of the window's first list leaves the grid empty)
            if (rows_->fieldCount() > 0) RacsToltesRekordbol(7, *FGSped[0], *rows_, registerGridFields());
            if (shownRow >= 1 && shownRow < FGSped[0]->rows()) {
                FGSped[0]->setRow(shownRow);
                // setRow does not move the record here, because sorValtozott returns at once while
                // the guard is up. Grid row 3 therefore needs record 2 set by hand.
                rows_->moveTo(shownRow - 1);
            }
        } else {
            // The shared list object is taken over, not a copy, so records added by later parts
            // appear in rows_ as well.
            rows_ = list;
        }
        FGSped[0]->fitToValues(0);  // an invoice number is read whole
    }
    if (const std::shared_ptr<db::RowCursor> rest = listRest_.lock(); rest && !rest->atEnd()) return;
    // The flag is cleared before the call, so one request loads the lines once. The call passes
    // the cursor test in SzamlaTetelekTolt because the list is at its end.
    if (std::exchange(linesWanted_, false)) SzamlaTetelekTolt();
    // a step inside the refill leaves the buttons to it
    if (mod_ >= 0) gombokFrissit();
}

// Shows the note and the lines of the current record of rows_. If the list is still being read it
// only leaves a request in linesWanted_, which listAdded serves after the last part.
void FrmSzla::SzamlaTetelekTolt() {
    // the invoice's lines once its list is read: a statement run meanwhile would read the list whole
    if (const std::shared_ptr<db::RowCursor> rest = listRest_.lock(); rest && !rest->atEnd()) {
        linesWanted_ = true;
        return;
    }
    guardAction(
        QStringLiteral("A számla tételeinek betöltése nem sikerült."),
        [this] {
            // An empty list or a position before the first or after the last record counts as no
            // invoice; the note is then emptied.
            const bool van = rows_->recordCount() > 0 && !rows_->bof() && !rows_->eof();
            TxtMegj->setPlainText(van ? rows_->value(QStringLiteral("MEGJ")).toString() : QString());
            // With no invoice the query still runs, with key -1, so the lines grid goes through
            // the same refill and does not keep the lines of the invoice shown before.
            db::ResultSet lines = registerLines(munkamenet().fo(), van ? currentInvoice() : -1);
            RefillGuard g(mod_);
            FGSped[1]->setRows(1);
            RacsToltesRekordbol(3, *FGSped[1], lines,
                                {QStringLiteral("MEGN"), QStringLiteral("NEV"), QStringLiteral("MENNY"),
                                 QStringLiteral("SZ1NEV"), QStringLiteral("AR"), QStringLiteral("NERT")});
        },
        kRegisterCaption);
}

// Has no error guard of its own: a failing query ends up in the guard of SzamlaListaTolt, and the
// list is then not read either.
void FrmSzla::forgalomStatisztikaTolt() {
    TurnoverSummary s = turnoverSummary(munkamenet().fo(), filter());
    {
        RefillGuard g(mod_);
        FGSped[2]->setRows(1);
        RacsToltesRekordbol(3, *FGSped[2], s.vat,
                            {QStringLiteral("NEV"), QStringLiteral("AOSSZ"), QStringLiteral("NOSSZ"),
                             QStringLiteral("NemTelj"), QStringLiteral("AME")});
        // rows() counts the heading, so it is also the index of the next free row. With three VAT
        // rates it is 4: the grid grows to 5 rows and the total goes into row 4.
        const int r = FGSped[2]->rows();
        FGSped[2]->setRows(r + 1);
        const QStringList total = {QStringLiteral("Összesen"), mezoSzam(s.vatTotal), mezoSzam(s.netTotal),
                                   mezoSzam(s.outstanding), QStringLiteral("-")};
        for (int c = 0; c < 5; ++c) FGSped[2]->setTextMatrix(r, c, total[c]);
    }
    osszesito[0]->setText(QString::number(s.invoiceLines));
    osszesito[1]->setText(sumText(s.invoiceVat));
    osszesito[2]->setText(sumText(s.invoiceGross));
    osszesito[3]->setText(QString::number(s.creditLines));
    osszesito[4]->setText(sumText(s.creditVat));
    osszesito[5]->setText(sumText(s.creditGross));
}

// Returns 0 for an empty list or no current record, and the commands take 0 as nothing to do.
int FrmSzla::currentInvoice() const {
    if (rows_->recordCount() == 0 || rows_->bof() || rows_->eof()) return 0;
    return rows_->value(QStringLiteral("AZON")).toInt();
}

// Applies the user's rights first and after that only switches command buttons off, so a button
// the rights have disabled is not enabled again by the state of the invoice.
void FrmSzla::gombokFrissit() {
    VezerloJogAlkalmaz(this, mod_);
    // In any mode but 0, the refills included, the tabs are locked and the tests on the invoice
    // are skipped.
    if (mod_ != 0) {
        SSTab->setEnabled(false);
        return;
    }
    const bool van = currentInvoice() > 0;
    if (!van) {
        CmdB[1]->setEnabled(false);
        CmdB[14]->setEnabled(false);
    } else if (rows_->value(QStringLiteral("STATUSZ")).toInt() > 0) {
        CmdB[1]->setEnabled(false);
    }
    SSTab->setEnabled(true);
}

// Follows the selection in the grid. The record has to move before the lines and buttons are
// refreshed, since both read the current record of rows_.
void FrmSzla::sorValtozott() {
    if (mod_ < 0) return;
    if (rows_->recordCount() > 0 && FGSped[0]->row() >= 1) {
        rows_->moveTo(FGSped[0]->row() - 1);
        SzamlaTetelekTolt();
    }
    gombokFrissit();
}

// Handles a right click by the row it hit: the heading sorts, an invoice row is selected and its
// menu prepared, and a place outside the rows does nothing. Returns true only when the menu should
// open.
bool FrmSzla::jobbKattintas(const QPointF& hely) {
    // Works on a copy, since rendez still needs the old sortColumn_ to clear the colour of the
    // former heading.
    int rendezo = sortColumn_;
    const RacsKattintas k =
        RacsKattintasCella(FGSped[0], racsGeometria(*FGSped[0]), hely.x(), hely.y(), 0, 0, 2, rendezo);
    if (k.sor == 0) {
        rendez(k.oszlop);
        return false;
    }
    if (k.sor < 0) return false;
    // Selecting the row first moves rows_ to the clicked invoice, which popupPrepare then reads.
    FGSped[0]->setRow(k.sor);
    popupPrepare();
    return true;
}

// Does not reorder the grid itself: the new column reaches the query through filter() in the
// reload. Columns outside 0 to 11 and clicks during a refill are ignored.
void FrmSzla::rendez(int column) {
    if (column < 0 || column > 11 || mod_ != 0) return;
    {
        RefillGuard g(mod_);
        // Clearing the old heading before colouring the new one keeps the mark when the same
        // column is chosen twice.
        FGSped[0]->setCellBackColor(0, sortColumn_, QColor());
        FGSped[0]->setCellBackColor(0, column, QColor(0x80, 0x80, 0xFF));
    }
    sortColumn_ = column;
    SzamlaListaTolt();
    SzamlaTetelekTolt();
}

// Looks for the number in the list shown and, if it is not there, offers to fetch it from the
// database. A hit in the shown list needs no reload, as setRow brings the lines along.
void FrmSzla::keresEnter() {
    const QString text = MskKeres->text();
    QString keresett = text;
    keresett.remove(QLatin1Char('_'));
    if (keresett.isEmpty()) return;
    RacsToltesBefejezese(*FGSped[0]);
    for (int r = 0; r < rows_->recordCount(); ++r)
        if (rows_->at(r, QStringLiteral("SZSZLASZAM")).toString().startsWith(text, Qt::CaseInsensitive)) {
            FGSped[0]->setRow(r + 1);
            return;
        }
    if (text.contains(QLatin1Char('_'))) return;
    if (!askYesNo(QStringLiteral("Számlát nem találom a megjelenített számlák között kikeressem a számlát?"),
                  kRegisterCaption, Icon::Question))
        return;
    // Has to be set before the reload, which picks it up through filter().
    wanted_ = text;
    SzamlaListaTolt();
    // The number may sit in a part not yet read, so the fill is completed before the exact
    // comparison below.
    RacsToltesBefejezese(*FGSped[0]);
    for (int r = 0; r < rows_->recordCount(); ++r)
        if (rows_->at(r, QStringLiteral("SZSZLASZAM")).toString() == text) FGSped[0]->setRow(r + 1);
    SzamlaTetelekTolt();
    // Cleared at the end so that the next reload goes back to the ordinary filters.
    wanted_.clear();
}

// Goes to the invoice whose number is stored as the pair of the current one. It uses the same
// steps as the fetch in keresEnter, but without a question.
void FrmSzla::parMutat() {
    // Copied before the reload, because rows_ then holds another list and its current record is no
    // longer this invoice.
    const QString pair = rows_->value(QStringLiteral("SZLSZLASZAM")).toString();
    if (currentInvoice() == 0 || pair.isEmpty()) return;
    wanted_ = pair;
    SzamlaListaTolt();
    RacsToltesBefejezese(*FGSped[0]);
    for (int r = 0; r < rows_->recordCount(); ++r)
        if (rows_->at(r, QStringLiteral("SZSZLASZAM")).toString() == pair) FGSped[0]->setRow(r + 1);
    SzamlaTetelekTolt();
    wanted_.clear();
}

// Fits the menu to the current invoice. Settlement shows for a status of 0 or below, and a pair
// entry for any status but 0. Status 2 with type 0, for example, hides settlement and shows the
// separator and entry 7.
void FrmSzla::popupPrepare() {
    if (rows_->recordCount() == 0 || currentInvoice() == 0) return;
    const QVariant st = rows_->value(QStringLiteral("STATUSZ"));
    const int status = st.isNull() ? 0 : st.toInt();
    mnuPr1[0]->setVisible(status <= 0);
    // The menu object is reused, so the entries shown for the previous invoice are hidden before
    // the right one is picked.
    mnuPr1[6]->setVisible(false);
    mnuPr1[7]->setVisible(false);
    mnuPr1[8]->setVisible(false);
    if (!st.isNull() && status != 0) {
        mnuPr1[6]->setVisible(true);
        (rows_->value(QStringLiteral("SZLATIP")).toInt() == 1 ? mnuPr1[8] : mnuPr1[7])->setVisible(true);
    }
}

void FrmSzla::CmdB_Click(int index) {
    guardAction(
        QStringLiteral("A művelet nem sikerült."),
        [&] {
            Munkamenet& m = munkamenet();
            switch (index) {
                case 0:
                case 1: {
                    if (index == 1 && !CmdB[1]->isEnabled()) return;
                    // The invoice window takes no arguments here; the key and the mode go into the
                    // session before it is created. A new invoice gives 0 and 1, editing gives the
                    // current key and 3.
                    m.SzamlaErtek5 = index == 0 ? 0 : currentInvoice();
                    m.SzamlaErtek6 = index == 0 ? 1 : 3;
                    if (QWidget* w = WindowRegistry::create(QStringLiteral("FrmInvoice"))) w->show();
                    SzamlaListaTolt();
                    SzamlaTetelekTolt();
                    break;
                }
                case 4:
                    partnerListaFrissit();
                    break;
                case 5:
                    mnuPrint2->popup(QCursor::pos());
                    break;
                case 14:
                    masolatNyomtat();
                    break;
                default:
                    break;
            }
        },
        kRegisterCaption);
}

void FrmSzla::mnuPr1_Click(int index) {
    guardAction(
        QStringLiteral("A művelet nem sikerült."),
        [&] {
            switch (index) {
                case 0:
                    kiegyenlites();
                    break;
                case 3:
                case 4:
                    // Must be set before the print call, because masolatElokeszit reads it there
                    // and clears it.
                    reprint_ = true;
                    masolatNyomtat();
                    break;
                case 2:
                    masolatNyomtat();
                    break;
                case 7:
                case 8:
                    parMutat();
                    break;
                case 5:
                    pdfFajl();
                    break;
                default:
                    break;
            }
        },
        kRegisterCaption);
}

void FrmSzla::mnuSzla_Click(int index) {
    // The menu indexes 0, 4, 7 and 8 become report codes 500, 501, 502 and 503; the last branch
    // stands for 8.
    const int code = index == 0 ? 500 : index == 4 ? 501 : index == 7 ? 502 : 503;
    // the dialog exists once: a second use of the menu brings it forward with its fields kept, and
    // its next "OK" starts the report the menu set last
    if (auto* d = qobject_cast<FrmNymtPar*>(WindowRegistry::showOnce(FrmNymtPar::formName())))
        d->reportCode = code;
}

void FrmSzla::masolatNyomtat() {
    const int azon = masolatElokeszit();
    if (azon == 0) return;
    // printKind() reads session fields that masolatElokeszit has just filled, so the preparation
    // has to come first.
    reports::openReport(reports::invoiceRequest(azon, QString(), printKind(), this));
}

reports::InvoicePrintKind FrmSzla::printKind() const {
    const Munkamenet& m = munkamenet();
    return {m.SzamlaPeldany != 0, m.SzamlaSzoveg2, m.SzamlaErtek2};
}

// Shared preparation of printing and PDF output. It returns the invoice key, or 0 when there is no
// current invoice or no company data, and the callers then stop without output.
int FrmSzla::masolatElokeszit() {
    db::Connection& conn = munkamenet().fo();
    const int azon = currentInvoice();
    if (azon == 0) return 0;
    const db::ResultSet ceg = cegAdatok(conn);
    if (ceg.recordCount() == 0) {
        showMessage(QStringLiteral("Cégadatok nincsenek megadva!"), kRegisterCaption, Icon::Critical);
        return 0;
    }
    Munkamenet& m = munkamenet();
    // An invoice with a blank number goes through numbering before it is printed. rows_ is not
    // reloaded here, so its number field still holds the blank.
    if (rows_->value(QStringLiteral("SZSZLASZAM")).toString().trimmed().isEmpty())
        numberBeforeCopyPrint(conn, azon, ceg.value(QStringLiteral("KEZDO")).toInt(),
                              isInstallation(munkamenet().CegKulcs, QStringLiteral("Brisel")));
    const int tip = rows_->value(QStringLiteral("SZLATIP")).toInt();
    // The session fields outlive a print, so type 0 clears what an earlier type 1 invoice put
    // there. Type 1 passes on the number of its pair and its status.
    if (tip == 0) {
        m.SzamlaErtek2 = 0;
        m.SzamlaSzoveg2.clear();
    } else if (tip == 1) {
        m.SzamlaSzoveg2 = rows_->value(QStringLiteral("SZLSZLASZAM")).toString();
        m.SzamlaErtek2 = rows_->value(QStringLiteral("STATUSZ")).toInt();
    }
    // A reprint leaves SzamlaPeldany as it stands and uses up the flag; any other print sets it to
    // 1.
    if (reprint_)
        reprint_ = false;
    else
        m.SzamlaPeldany = 1;
    return azon;
}

void FrmSzla::pdfFajl() {
    const int azon = masolatElokeszit();
    if (azon == 0) return;
    db::Connection& conn = munkamenet().fo();
    // Read from the database and not from rows_, since the preparation may just have had the
    // invoice numbered.
    const QString number = invoiceNumber(conn, azon);
    makePrivateFolder(KimenetiMappa());
    const QString path = uniqueFilePath(KimenetiMappa(), number + QStringLiteral(".pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVariantMap run;
    // Runs on every way out of the method, so the print run is handed over even if printing
    // throws. It refers to run and therefore has to be declared after it.
    auto keep = qScopeGuard([&] { reports::keepPrintRun(run); });
    reports::printInvoice(conn, {azon, QString(), printKind()}, printer, {}, &run);
    munkamenet().SzamlaPeldany = 0;
    showMessage(QDir::toNativeSeparators(path), kRegisterCaption);
}

// Settles the current invoice in one of two ways: without a partner in a separate window, with a
// partner through a date dialog whose result is stored here.
void FrmSzla::kiegyenlites() {
    const int azon = currentInvoice();
    if (azon == 0) return;
    Munkamenet& m = munkamenet();
    if (rows_->value(QStringLiteral("PARTNER")).toInt() == 0) {
        m.VisszautalasAzon = azon;
        QWidget* w = WindowRegistry::create(QStringLiteral("frmSzamlaKiegy"));
        if (!w) return;
        // The registered form is a plain widget, so it is put in a dialog to run modally. The
        // layout makes it a child of the dialog, which destroys it on return.
        QDialog ablak(this);
        ablak.setObjectName(QStringLiteral("frmSzamlaKiegy_modal"));
        ablak.setWindowTitle(w->windowTitle());
        auto* elr = new QVBoxLayout(&ablak);
        elr->setContentsMargins(0, 0, 0, 0);
        elr->addWidget(w);
        execModal(ablak);
        return;
    }
    // Serves as the dialog's answer: it is zeroed before the dialog opens, and 44 afterwards means
    // nothing is stored.
    m.SzamlaAzonAtadas = 0;
    const QVariant kiegy = rows_->value(QStringLiteral("KIEGY"));
    // The dialog starts from the stored settlement, or from empty values when the invoice has no
    // settlement date yet.
    m.KiegyenlitesDatum = kiegy.isNull() ? QVariant() : kiegy;
    m.KiegyenlitesSzoveg = kiegy.isNull() ? QVariant() : rows_->value(QStringLiteral("BefizOsszeg"));
    m.KiegyenlitesAlapOsszeg = rows_->value(QStringLiteral("BERT"));
    FrmDatumbe dialog(this);
    execModal(dialog);
    if (m.SzamlaAzonAtadas != 44) {
        // Stays empty if the dialog leaves no date, and storeSettlement is then called without
        // one.
        std::optional<QDate> date;
        if (m.KiegyenlitesDatum.isValid() && !m.KiegyenlitesDatum.isNull())
            date = m.KiegyenlitesDatum.toDate();
        // The version of the row as the list loaded it goes along with the store, so a change made
        // by someone else in the meantime can be noticed and a reload offered.
        const qint64 version = db::rowVersionOf(*rows_);
        const auto reload = [this] {
            SzamlaListaTolt();
            SzamlaTetelekTolt();
        };
        if (storeOrOfferReload(
                [&] { storeSettlement(m.fo(), azon, date, m.KiegyenlitesOsszeg.toDouble(), version); },
                reload))
            reload();
    }
    m.SzamlaAzonAtadas = 0;
}

// Refills the partner combo for the current filters and keeps the chosen partner by key, as its
// position may differ in the new list.
void FrmSzla::partnerListaFrissit() {
    const int chosen = cmbPartner->currentIndex() >= 0 ? KomboItemDataOlvas(cmbPartner) : -1;
    // The query comes before loading_ is raised, so a failure here does not leave the handlers
    // switched off.
    db::ResultSet partners = registerPartners(munkamenet().fo(), filter(), false);
    // Without this the refill would fire index changes that overwrite the partner text and reload
    // the list.
    loading_ = true;
    KomboToltesRekordbol(partners, cmbPartner, QStringLiteral("ujKod"), ElsoSorMind,
                         QStringLiteral("BIZTNEVE"));
    cmbPartner->setCurrentIndex(-1);
    if (chosen >= 0) KomboItemDataKivalaszt(cmbPartner, chosen);
    // Brought in line with the new position. If the partner moved from row 5 to row 3, an old
    // value of 5 would make a later choice of row 5 look like no change.
    prevPartner_ = cmbPartner->currentIndex();
    loading_ = false;
}

void FrmSzla::cmbFokonyvFelad_Click() {
    guardAction(
        QStringLiteral("A számlák főkönyvi feladása nem sikerült."),
        [this] {
            db::Connection& conn = munkamenet().fo();
            InstallationSettings settings(conn);
            const InvoiceLedgerOutcome o =
                exportInvoiceLedger(conn, TxtD[0]->value().toDate(), TxtD[1]->value().toDate(),
                                    settings.text(kLedgerFirmSetting), settings.text(kLedgerUserSetting));
            showMessage(o.message, kRegisterCaption);
        },
        kRegisterCaption);
}

void FrmSzla::cmbFSzlaTetFeldolg_Click() {
    guardAction(
        QStringLiteral("A folyószámla tételek feldolgozása nem sikerült."),
        [this] {
            // The whole window is locked while the bank lines are processed, so no other command
            // can start on it.
            setEnabled(false);
            struct Back {
                QWidget* w;
                // Being in a destructor, the unlocking also happens when the processing throws.
                ~Back() { w->setEnabled(true); }
            } back{this};
            settleFromBankLines(munkamenet().fo());
        },
        kRegisterCaption);
}

// Shows the bank line button for a single installation key only. It is called on showing and on
// activation, so a company key that changed in the session takes effect when the user returns to
// the window.
void FrmSzla::installationSwitch() {
    cmbFSzlaTetFeldolg->setVisible(isInstallation(munkamenet().CegKulcs, QStringLiteral("Quorvant")));
}

void FrmSzla::showEvent(QShowEvent* event) {
    installationSwitch();
    QWidget::showEvent(event);
}

void FrmSzla::changeEvent(QEvent* event) {
    // Qt sends this event on losing activation too; the second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) installationSwitch();
    QWidget::changeEvent(event);
}

// Escape closes the window and F7 goes to the number search, both only in mode 0. Only keys that
// the focused child did not use arrive here.
void FrmSzla::keyPressEvent(QKeyEvent* event) {
    if (mod_ == 0 && event->key() == Qt::Key_Escape) {
        ablakBezar(this);  // inside the main window with its frame
        return;
    }
    if (mod_ == 0 && event->key() == Qt::Key_F7) {
        MskKeres->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Reloads when Return is released in the partner field without a modifier. The event is passed on
// in every case, so the field handles its keys as usual.
bool FrmSzla::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPartner && !loading_) {
        const bool enter = event->type() == QEvent::KeyRelease &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter) &&
                           static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
        if (enter) {
            SzamlaListaTolt();
            SzamlaTetelekTolt();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Has to run before the windows are opened by name: mnuSzla_Click, for one, gets its parameter
// dialog through the registry. The factories create windows without a parent.
void registerInvoiceRegisterWindows() {
    registerBankLineSchema();
    WindowRegistry::registerForm(FrmSzla::formName(), [] { return new FrmSzla; });
    WindowRegistry::registerForm(FrmNymtPar::formName(), [] { return new FrmNymtPar; });
}

}  // namespace kelvora::invoicing
