/*
 * Runs the invoice editor's window: its controls come from a field table, its signal handlers run
 * mostly under guardAction(), and InvoiceEditor does the checks and the header and line stores.
 * Control turns on two shared states. The editor's SzerkesztesiMod says what is being edited (2 a
 * line, 4 the note, negative while the grid refills), and toltes_ marks fields being filled by
 * code, so that change handlers do not store what was just read. Header and line stores go through
 * storeKeepingTyping(), which on another workstation's change reads the invoice again and puts the
 * typed values back. modAlkalmaz() must follow a change of mode, since it sets what is enabled.
 */
#include "invoicing/invoicewindow.h"
#include "invoicing/invoicefields.h"

#include "common/invoicing/companydata.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/dateinput.h"
#include "common/rules/prompt.h"
#include "common/rules/recordeditor.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/combofill.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/modal.h"
#include "common/widgets/numberinputfield.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "invoicing/articlestore.h"
#include "invoicing/buyerlistmodel.h"
#include "invoicing/recurringinvoices.h"
#include "invoicing/windowkit.h"
#include "reports/invoiceprinting.h"
#include "reports/invoicerequests.h"
#include "reports/reportrunner.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSysInfo>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora::invoicing {

namespace {
const QString kInvoiceCaption = QStringLiteral("Számlázás");

// Host name, a slash and the user's name, such as PC1/user1, so two users of one machine are two
// workstations to the editor.
QString workstationName() {
    return QSysInfo::machineHostName() + QLatin1Char('/') + munkamenet().FelhasznaloNev;
}

// The grid's columns: item text, unit, quantity, VAT rate, unit price, net value.
const QStringList kGridFields = {QStringLiteral("MEGN"),   QStringLiteral("SZNEV"), QStringLiteral("MENNY"),
                                 QStringLiteral("SZ1NEV"), QStringLiteral("AR"),    QStringLiteral("NERT")};

// Reports the end of the report window once, when it is hidden or closed.
class PrintEndWatcher : public QObject {
  public:
    // The report window is the parent, so the watcher needs no owner of its own and cannot outlive
    // the window it filters.
    PrintEndWatcher(QWidget* report, std::function<void()> done) : QObject(report), done_(std::move(done)) {
        report->installEventFilter(this);
    }
    // Closing a window brings a Close and then a Hide. The first of them takes the callback and
    // later ones find done_ empty, so done runs once. The result is false because the report still
    // has to handle the event itself.
    bool eventFilter(QObject*, QEvent* e) override {
        if ((e->type() == QEvent::Hide || e->type() == QEvent::Close) && done_) {
            // Moved out and emptied before the call, since the callback may itself set off another
            // Hide or Close. deleteLater() rather than delete, because this object's own method is
            // still running.
            auto d = std::move(done_);
            done_ = nullptr;
            d();
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> done_;
};
}  // namespace

// Controls are created and looked up first, then laid out, then connected, and betolt() runs last.
// The order matters: values set before the connections reach no handler, while betolt() needs the
// finished controls and holds the handlers back with toltes_.
FrmInvoice::FrmInvoice(QWidget* parent)
    : QWidget(parent),
      editor_(std::make_unique<InvoiceEditor>(munkamenet().fo(), workstationName())),
      fej_(invoiceHeaderFields()),
      sor_(invoiceLineFields()) {
    // The window is destroyed once a close is accepted; closeEvent() keeps it alive by ignoring
    // the event.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(kInvoiceCaption);
    // The table creates the controls; the members below are only shortcuts to them. The names
    // given here, accents included, must therefore match the table's keys.
    mezok_ = std::make_unique<FieldForm>(this, invoiceWindowFields());
    const FieldForm& m = *mezok_;
    const auto kombo = [&m](const char* nev) { return m.as<QComboBox>(QString::fromUtf8(nev)); };
    const auto szoveg = [&m](const char* nev) { return m.as<QLineEdit>(QString::fromUtf8(nev)); };
    const auto jelolo = [&m](const char* nev) { return m.as<QCheckBox>(QString::fromUtf8(nev)); };
    CmbTípus = kombo("CmbTípus");
    cmbPartner = kombo("cmbPartner");
    txtPartner = szoveg("txtPartner");
    TxtVáros = szoveg("TxtVáros");
    TxtCím = szoveg("TxtCím");
    CmbFizmód = kombo("CmbFizmód");
    TxtNap = szoveg("TxtNap");
    CmbNap = kombo("CmbNap");
    chkFolyamatos = jelolo("chkFolyamatos");
    CmbValuta = kombo("CmbValuta");
    TxtÁrfolyam = szoveg("TxtÁrfolyam");
    CmbBankSzla = kombo("CmbBankSzla");
    TxtBank = szoveg("TxtBank");
    FGSped = m.as<Racs>(fieldKey("FGSped", 0));
    TxtNért = szoveg("TxtNért");
    TxtÁért = szoveg("TxtÁért");
    TxtBért = szoveg("TxtBért");
    TxtNért1 = szoveg("TxtNért1");
    TxtÁért1 = szoveg("TxtÁért1");
    TxtBért1 = szoveg("TxtBért1");
    CmbTételtípus = kombo("CmbTételtípus");
    TxtCikkszám = szoveg("TxtCikkszám");
    TxtTétel = szoveg("TxtTétel");
    CmbME = kombo("CmbME");
    TxtMenny = szoveg("TxtMenny");
    CmbÁFA = kombo("CmbÁFA");
    TxtÁr = szoveg("TxtÁr");
    TxtVTSZ = szoveg("TxtVTSZ");
    TxtMell = szoveg("TxtMell");
    TxtMegj = m.as<QPlainTextEdit>(QStringLiteral("TxtMegj"));
    chkAFAtovabb = jelolo("chkAFAtovabb");
    chkPenzforg = jelolo("chkPenzforg");
    chkTovabbertekesit = jelolo("chkTovabbertekesit");
    // The button's index is the command number that parancs() switches on, so the order of CmdB in
    // the field table and the cases there must change together.
    for (int i = 0; i < 12; ++i) {
        CmdB[size_t(i)] = m.as<QPushButton>(fieldKey("CmdB", i));
        connect(CmdB[size_t(i)], &QPushButton::clicked, this, [this, i] { parancs(i); });
    }
    cmbFolyamatos = m.as<QPushButton>(QStringLiteral("cmbFolyamatos"));
    for (QLineEdit* e :
         {txtPartner, TxtVáros, TxtCím, TxtBank, TxtNért, TxtÁért, TxtBért, TxtNért1, TxtÁért1, TxtBért1})
        e->setReadOnly(true);
    DTPKelt = m.as<QDateEdit>(QStringLiteral("DTPKelt"));
    DTPTelj = m.as<QDateEdit>(QStringLiteral("DTPTelj"));
    DTPFizHat = m.as<QDateEdit>(QStringLiteral("DTPFizHat"));
    // Set before dateChanged is connected, so today's date is shown without being stored on an
    // invoice.
    for (QDateEdit* d : {DTPKelt, DTPTelj, DTPFizHat}) d->setDate(clock::today());
    // the note's tab names it on the screen
    m.caption(QStringLiteral("TxtMegj"))->hide();
    auto* fo = new QVBoxLayout(this);

    // The header: buyer, dates and payment, currency, own bank account.
    auto* fej = new QHBoxLayout;
    auto* vevo = new QGroupBox(QStringLiteral("Vevő adatok"), this);
    mezok_->layOut(new QGridLayout(vevo), 0, QStringLiteral("vevo"));
    fej->addWidget(vevo, 2);

    auto* adatok = new QGroupBox(QStringLiteral("Számla adatok"), this);
    auto* adatUrlap = new QFormLayout(adatok);
    for (QDateEdit* d : {DTPKelt, DTPTelj, DTPFizHat}) adatUrlap->addRow(m.caption(d->objectName()), d);
    adatUrlap->addRow(m.caption(QStringLiteral("CmbFizmód")), CmbFizmód);
    auto* napSor = new QHBoxLayout;
    napSor->addWidget(TxtNap);
    napSor->addWidget(CmbNap);
    adatUrlap->addRow(m.caption(QStringLiteral("TxtNap")), napSor);
    adatUrlap->addRow(QString(), chkFolyamatos);
    fej->addWidget(adatok, 2);

    auto* jobb = new QVBoxLayout;
    auto* valuta = new QGroupBox(QStringLiteral("Valuta adatok"), this);
    mezok_->layOut(new QGridLayout(valuta), 0, QStringLiteral("valuta"));
    jobb->addWidget(valuta);
    auto* bank = new QGroupBox(QStringLiteral("Bankszámlaszám"), this);
    mezok_->layOut(new QGridLayout(bank), 0, QStringLiteral("bank"));
    jobb->addWidget(bank);
    fej->addLayout(jobb, 2);
    fo->addLayout(fej);

    // The lines with their totals.
    auto* tetelek = new QGroupBox(QStringLiteral("Számla tételek"), this);
    auto* tetelElrendezes = new QVBoxLayout(tetelek);
    // One row means just the heading; tetelekTolt() adds the lines below it. The six columns
    // follow the order of kGridFields, as do the widths and headings here.
    FGSped->setCols(6);
    FGSped->setRows(1);
    // Widths are in twips, 1440 to the inch: 2500 is about 1.74 inches for the item's name, 1000
    // about 0.69.
    const int szelesseg[] = {2500, 1000, 1000, 1200, 1000, 1000};
    const char* const fejlec[] = {"Tételnév", "M.E.", "Menny.", "ÁFA kulcs", "Egység ár", "Nettó érték"};
    for (int c = 0; c < 6; ++c) {
        FGSped->setColWidthTwips(c, szelesseg[c]);
        FGSped->setTextMatrix(0, c, QString::fromUtf8(fejlec[c]));
    }
    tetelElrendezes->addWidget(FGSped, 1);
    auto* osszesen = new QGridLayout;
    mezok_->layOut(osszesen, 0, QStringLiteral("osszesen"));
    tetelElrendezes->addLayout(osszesen);
    fo->addWidget(tetelek, 1);

    // The line entry and the note.
    SSTab = new QTabWidget(this);
    setControlName(SSTab, QStringLiteral("SSTab"));
    auto* tetelLap = new QWidget(SSTab);
    mezok_->layOut(new QGridLayout(tetelLap), 0, QStringLiteral("tetel"));
    // The item's data, 1, is what CmbTetelTipus_Click() tests, not its position. Adding the first
    // item also selects it, which is harmless here because the combo's signals are connected
    // further down.
    CmbTételtípus->addItem(QStringLiteral("Egyedi tétel"), 1);
    SSTab->addTab(tetelLap, QStringLiteral("Tétel adatai"));
    auto* megjLap = new QWidget(SSTab);
    auto* megjElrendezes = new QVBoxLayout(megjLap);
    megjElrendezes->addWidget(TxtMegj);
    // The three legal sentences: ticking puts the sentence in front of the note, unticking removes it,
    // and the note is stored at once (outside mode 0).
    const struct {
        QCheckBox* box;
        MegjegyzesMondat mondat;
    } kMondatok[] = {{chkAFAtovabb, MegjegyzesMondat::AfaTovabb},
                     {chkPenzforg, MegjegyzesMondat::Penzforgalmi},
                     {chkTovabbertekesit, MegjegyzesMondat::Tovabbertekesit}};
    for (const auto& mm : kMondatok) {
        // Copied by value for the lambda, since the array it comes from ends with the constructor.
        // The connection is to clicked(), which setChecked() does not emit, so fejMezokTolt() can
        // tick the boxes without changing the note.
        const MegjegyzesMondat mondat = mm.mondat;
        connect(mm.box, &QCheckBox::clicked, this, [this, mondat](bool on) {
            if (toltes_) return;
            // No value means the note stays as it is and nothing is stored. Otherwise the new text
            // must be in the field before command 8, which stores what the field holds.
            const std::optional<QString> megj = editor_->tickNoteSentence(TxtMegj->toPlainText(), mondat, on);
            if (!megj) return;
            TxtMegj->setPlainText(*megj);
            parancs(8);
        });
    }
    megjElrendezes->addWidget(mezok_->group(0, QStringLiteral("mondatok")), 0, Qt::AlignLeft);
    SSTab->addTab(megjLap, QStringLiteral("Számla megjegyzés"));
    fo->addWidget(SSTab);

    // The command buttons.
    auto* gombok = new QHBoxLayout;
    // The button for the recurring run shows only where the session's company key belongs to the
    // installation that uses it.
    cmbFolyamatos->setVisible(isInstallation(munkamenet().CegKulcs, QStringLiteral("Quorvant")));
    connect(cmbFolyamatos, &QPushButton::clicked, this, [this] { folyamatosGeneral(); });
    gombok->addWidget(mezok_->group(0, QStringLiteral("gombok")));
    gombok->addStretch(1);
    fo->addLayout(gombok);

    // Tab follows the table, the dates after the buyer's address and the line entry's tabs before
    // its fields; a grid and the tab bar take the focus through their proxies.
    QList<QWidget*> sorrend;
    for (const FieldSpec& f : m.table()) sorrend << m.control(fieldKey(f));
    sorrend.insert(sorrend.indexOf(CmbTételtípus), SSTab);
    const auto helye = [](QWidget* w) { return w->focusProxy() ? w->focusProxy() : w; };
    for (int i = 1; i < sorrend.size(); ++i) setTabOrder(helye(sorrend[i - 1]), helye(sorrend[i]));
    // closing deletes an unfinished invoice or credit note: the window asks first
    escBezarja(this, [this] {
        const int m = editor_->SzerkesztesiMod;
        return m >= 1 && m <= 4 && editor_->SzamlaAzon > 0;
    });

    // activated() comes only from the user's choice, so fejMezokTolt() and fejErtekekBe() can
    // switch the buyer kind by code and fill the list themselves.
    connect(CmbTípus, &QComboBox::activated, this, [this] {
        guardAction(
            QStringLiteral("A vevők listájának betöltése közben hiba történt."),
            [this] { partnerListaTolt(); }, kInvoiceCaption);
    });
    // Again the user's choice only: showing an invoice's buyer by code must not store that buyer
    // and bring in the buyer's payment terms.
    connect(cmbPartner, &QComboBox::activated, this, [this] {
        guardAction(
            QStringLiteral("A vevő tárolása közben hiba történt."), [this] { partnerValasztas(); },
            kInvoiceCaption);
    });
    // The issue date is checked when the user leaves it (a date picked from the calendar, or set
    // while the field has no focus, at once); the due date moves with it once.
    connect(DTPKelt, &QDateEdit::dateChanged, this, [this] {
        if (!toltes_ && !DTPKelt->hasFocus()) keltElhagyva();
    });
    onEditingFinished(DTPKelt, [this] {
        if (!toltes_) keltElhagyva();
    });
    // Also the way a copied date gets stored: the due date's handler and the continuous fulfilment
    // box just call setDate() on this field and rely on this connection.
    connect(DTPTelj, &QDateEdit::dateChanged, this, [this] {
        if (toltes_) return;
        guardAction(
            QStringLiteral("A teljesítés idejének tárolása közben hiba történt."),
            [this] { fejTarol(HeaderField::Telj); }, kInvoiceCaption);
    });
    // hataridoLeptet() and keltElhagyva() only set the field; storing the due date happens here.
    // Setting the date it already has emits nothing, so an unchanged due date is not stored again.
    connect(DTPFizHat, &QDateEdit::dateChanged, this, [this] {
        if (toltes_) return;
        guardAction(
            QStringLiteral("A fizetési határidő tárolása közben hiba történt."),
            [this] {
                fejTarol(HeaderField::FizHat);
                // the due date as it stands (a refused one read again: the date she kept)
                if (chkFolyamatos->isChecked()) DTPTelj->setDate(DTPFizHat->date());
            },
            kInvoiceCaption);
    });
    // Only ticking acts; unticking leaves the fulfilment date where it is. The date set here is
    // stored by the handler of DTPTelj.
    connect(chkFolyamatos, &QCheckBox::clicked, this, [this](bool on) {
        if (toltes_ || !on || editor_->SzerkesztesiMod <= 0) return;
        DTPTelj->setDate(DTPFizHat->date());  // continuous fulfilment: fulfilled on the due date
    });
    // textEdited() is for typing only, so the days written by code do not step the date here. An
    // emptied field counts as 0 days, because toInt() gives 0 for text that is no number.
    connect(TxtNap, &QLineEdit::textEdited, this, [this] {
        if (toltes_ || CmbNap->currentIndex() < 0) return;  // no day kind: the due date stays
        guardAction(
            QStringLiteral("A fizetési határidő tárolása közben hiba történt."),
            [this] { hataridoLeptet(TxtNap->text().toInt()); }, kInvoiceCaption);
    });
    connect(CmbNap, &QComboBox::activated, this, [this] {
        guardAction(
            QStringLiteral("A fizetési határidő tárolása közben hiba történt."),
            [this] { hataridoLeptet(TxtNap->text().toInt()); }, kInvoiceCaption);
    });
    wireNumberKeyFilter(TxtÁr, 1, true);
    wireNumberKeyFilter(TxtMenny, 1, false);
    wireNumberKeyFilter(TxtNap, 0, false);
    // Both signals are needed: currentIndexChanged covers a change made by code, activated a
    // choice of the item already shown. A new choice by the user sends both, and the second
    // returns at once because ElozoTetelTipus already holds that kind.
    for (auto signal : {&QComboBox::activated, &QComboBox::currentIndexChanged})
        connect(CmbTételtípus, signal, this, [this] {
            guardAction(
                QStringLiteral("A tétel típusának választása közben hiba történt."),
                [this] { CmbTetelTipus_Click(); }, kInvoiceCaption);
        });
    for (QLineEdit* m : {TxtÁr, TxtMenny, TxtVTSZ}) m->installEventFilter(this);
    // currentIndexChanged, unlike activated, also follows a choice made by code. That is how the
    // payment mode taken from a buyer in partnerValasztas() gets stored without a call there.
    connect(CmbFizmód, &QComboBox::currentIndexChanged, this, [this] {
        if (toltes_ || editor_->SzerkesztesiMod <= 0) return;
        guardAction(
            QStringLiteral("A fizetési mód tárolása közben hiba történt."),
            [this] {
                // the due date from the days, stored with the mode; a mode that needs no bank
                // account is due on the issue date. The mode as it stands after the due date's
                // store: one refused and read again shows the mode she kept.
                hataridoLeptet(TxtNap->text().toInt());
                fejTarol(HeaderField::FizMod);
                const int fizmod = KomboItemDataOlvas(CmbFizmód);
                // ERTEK 0 is a mode that needs a bank account and keeps its days. With another
                // value, 8 typed days first give a due date by those 8 days, and then the field
                // becomes 0 and the date is set again from 0 days. Setting the text starts no step
                // of its own, hence the explicit call.
                if (CmbFizmód->currentIndex() >= 0 && paymentModeValue(munkamenet().fo(), fizmod) != 0) {
                    TxtNap->setText(QStringLiteral("0"));
                    hataridoLeptet(0);
                }
            },
            kInvoiceCaption);
    });
    // The bank's name follows the choice even when nothing is being edited; the account is stored
    // only in a positive mode.
    connect(CmbBankSzla, &QComboBox::currentIndexChanged, this, [this] {
        if (toltes_) return;
        guardAction(
            QStringLiteral("A bankszámla tárolása közben hiba történt."),
            [this] {
                bankNevMutat();
                if (editor_->SzerkesztesiMod > 0) fejTarol(HeaderField::BankSzla);
            },
            kInvoiceCaption);
    });
    // The home currency has the rate 1; for another the field is emptied, so that the former
    // currency's rate is not taken for the new one. Nothing is stored here: the rate field's
    // handler stores currency and rate together. modAlkalmaz() is called because command 11 needs
    // a chosen currency.
    connect(CmbValuta, &QComboBox::currentIndexChanged, this, [this] {
        if (toltes_) return;
        const int k = KomboItemDataOlvas(CmbValuta);
        TxtÁrfolyam->setText(k == editor_->HazaiValuta ? QStringLiteral("1") : QString());
        munkamenet().SzamlaUgyfelAzon = k;
        modAlkalmaz();
    });
    // A rate is stored only in mode 1, with a currency chosen and a text that reads as a number;
    // otherwise the handler leaves quietly. The store changes the home-currency values of the
    // lines, so the totals are read again afterwards, but not when tarol() reports that it did not
    // go through.
    onEditingFinished(TxtÁrfolyam, [this] {
        if (editor_->SzerkesztesiMod != 1) return;
        guardAction(
            QStringLiteral("A forint értékek számítása közben hiba történt."),
            [this] {
                const std::optional<double> r = typedNumber(TxtÁrfolyam->text());
                const int v = KomboItemDataOlvas(CmbValuta);
                if (!r || v <= 0) return;
                if (!tarol([&] { editor_->storeRate(v, *r); })) return;
                osszesenMutat();
            },
            kInvoiceCaption);
    });
    TxtCikkszám->installEventFilter(this);
    onEditingFinished(TxtCikkszám, [this] {
        guardAction(
            QStringLiteral("A cikk adatainak betöltése közben hiba történt."), [this] { cikkAtvesz(); },
            kInvoiceCaption);
    });
    // tetelekTolt() makes the mode negative while it refills the grid; cursor moves during that
    // time would otherwise load line fields from rows still being built.
    connect(FGSped, &Racs::rowColChange, this, [this] {
        if (editor_->SzerkesztesiMod < 0) return;
        tetelMezokTolt();
        // moved while a line is typed: the line under the cursor is the one being changed
        if (editor_->SzerkesztesiMod == 2) sorSzerkesztoTolt();
    });

    betolt();
}

FrmInvoice::~FrmInvoice() = default;

// Fills the choice lists, lets the editor pick the invoice to open (handed over by the session, or
// an interrupted one after a question), and shows it. With no invoice the header and the line
// fields are left unfilled and modAlkalmaz() sets the controls accordingly.
void FrmInvoice::betolt() {
    guardAction(
        QStringLiteral("A számlázás ablak betöltése közben hiba történt."),
        [this] {
            // Filling a combo changes its current index, and the payment, bank and currency
            // handlers would take that for a choice by the user.
            toltes_ = true;
            KomboToltesSzotarbol(CmbFizmód, QStringLiteral("4"), QStringLiteral("NEV"), ElsoSorNincs);
            KomboToltesSzotarbol(CmbÁFA, QStringLiteral("1"), QStringLiteral("NEV"), ElsoSorNincs);
            KomboToltesSzotarbol(CmbME, QStringLiteral("2"), QStringLiteral("KOD"), ElsoSorNincs);
            KomboToltesSzotarbol(CmbValuta, QStringLiteral("5"), QStringLiteral("KOD"), ElsoSorNincs);
            db::ResultSet bankok = bankAccountChoices(munkamenet().fo());
            KomboToltesRekordbol(bankok, CmbBankSzla, QStringLiteral("AZON"), ElsoSorNincs,
                                 QStringLiteral("NEV"));
            CmbFizmód->setCurrentIndex(-1);
            CmbBankSzla->setCurrentIndex(-1);
            partnerListaTolt();
            toltes_ = false;
            Munkamenet& m = munkamenet();
            const EditorCheck c = editor_->load(
                m.SzamlaErtek5, m.SzamlaErtek6,
                [] {
                    return askYesNo(
                        QStringLiteral("Félbeszakadt számla van a rendszerben folytatni akarja a számlát?"),
                        kInvoiceCaption, Icon::Question);
                },
                [](const QString& jog) { return UserRights::munkamenetbol().has(jog); });
            // The value is used for one opening: cleared now, it cannot open the same invoice
            // again in the next window. SzamlaErtek6 stays until closeEvent().
            m.SzamlaErtek5 = 0;
            hiba(c);
            if (editor_->SzamlaAzon > 0) {
                fejMezokTolt();
                tetelekTolt();
            }
        },
        kInvoiceCaption);
    // Repeated outside the guarded action: a failure while the lists are filled leaves toltes_
    // set, and the header fields would then store nothing that the user changes.
    toltes_ = false;
    modAlkalmaz();
}

// Gives the combo a fresh model of insurers (0) or clients (1), following CmbTípus, with no buyer
// chosen. Callers that show a buyer must therefore set the index after this call. The combo is the
// model's parent.
void FrmInvoice::partnerListaTolt() {
    const QSignalBlocker csend(cmbPartner);
    setBuyerList(cmbPartner,
                 new BuyerListModel(munkamenet().fo(), CmbTípus->currentIndex() == 1 ? 1 : 0, cmbPartner));
    cmbPartner->setCurrentIndex(-1);
}

// Stores the chosen buyer on the invoice, then shows the address and takes over the buyer's bank
// account, payment mode, currency and days. Those are stored by the handlers of their own fields,
// so they are set only after the buyer's own store has gone through.
void FrmInvoice::partnerValasztas() {
    const auto valasztott = [this] {
        return cmbPartner->currentIndex() < 0 ? -1 : KomboItemDataOlvas(cmbPartner);
    };
    int kod = valasztott();
    // Choosing the buyer already on the invoice does nothing; otherwise the buyer's terms would
    // overwrite payment data changed by hand since. elozoPartner_ moves on only after a store that
    // succeeded, so a refused choice can be made again.
    if (kod == elozoPartner_) return;
    std::optional<BuyerRow> b;
    // another workstation's change since: her buyer kept over the invoice read again is chosen,
    // with what choosing it brings
    if (storeKeepingTyping(fej_, mezok_.get(), fejFordulo([&] {
                               kod = valasztott();
                               b = editor_->chooseBuyer(kod);
                           }),
                           kInvoiceCaption, this) != StoreOutcome::Stored)
        return;
    elozoPartner_ = kod;
    if (!b) {
        TxtVáros->clear();
        TxtCím->clear();
        return;
    }
    txtPartner->setText(b->nev);
    TxtVáros->setText(b->levcim);
    TxtCím->setText(b->utca);
    // In mode 3 the invoice keeps its own account, mode, currency and due date. In the others a 0
    // in the buyer's row means nothing is given there, and the present choice stays.
    if (editor_->SzerkesztesiMod != 3) {
        if (b->bankSzla) KomboItemDataKivalaszt(CmbBankSzla, b->bankSzla);
        if (b->fizMod) KomboItemDataKivalaszt(CmbFizmód, b->fizMod);
        if (b->valuta) KomboItemDataKivalaszt(CmbValuta, b->valuta);
        // The days come after the payment mode, whose handler steps the due date by the days then
        // in the field. With fido 8 the last step is by 8 days, so the buyer's term decides the
        // date.
        TxtNap->setText(QString::number(b->fido));
        // With no term given, the due date stays and a message tells why. Mode 0 takes the first
        // branch only to avoid that message: hataridoLeptet() returns at once there.
        if (b->fido > 0 || editor_->SzerkesztesiMod == 0)
            hataridoLeptet(b->fido);
        else
            showMessage(QStringLiteral("Partnernél nincs megadva fizetési határidő!"), kInvoiceCaption,
                        Icon::Information);
    }
}

// Counts from the issue date, not from the present due date, so repeated calls do not add up: 8
// and then 15 gives 15 days, not 23. It only sets the field; the handler of DTPFizHat stores it.
// Without an edited invoice (mode 0 or below) nothing moves.
void FrmInvoice::hataridoLeptet(int napok) {
    if (editor_->SzerkesztesiMod <= 0) return;
    qint32 n = napok;
    // The second entry of CmbNap passes day kind 1; the first entry, and no choice at all, pass 0.
    DTPFizHat->setDate(DatumLeptet(DTPKelt->date(), n, qint16(CmbNap->currentIndex() == 1 ? 1 : 0)));
}

// The field's value in the form the store takes it: dates as dates, choices as keys, the note with
// its stored line ends. FizModEsHatarido has no value here, since this window stores the payment
// mode and the due date one after the other.
QVariant FrmInvoice::fejMezoErtek(HeaderField mezo) const {
    switch (mezo) {
        case HeaderField::Kelt:
            return DTPKelt->date();
        case HeaderField::Telj:
            return DTPTelj->date();
        case HeaderField::FizHat:
            return DTPFizHat->date();
        case HeaderField::FizMod:
            return KomboItemDataOlvas(CmbFizmód);
        case HeaderField::BankSzla:
            return KomboItemDataOlvas(CmbBankSzla);
        case HeaderField::Megj:
            return jegyzet();
        case HeaderField::FizModEsHatarido:
            break;
    }
    return {};
}

// Stores one field as the window shows it. The value is read inside the store's lambda, not before
// it, so a store run after the invoice was read again takes what the field holds then. False means
// nothing was stored: no invoice, or a store that did not go through.
bool FrmInvoice::fejTarol(HeaderField mezo) {
    if (editor_->SzamlaAzon <= 0) return false;
    return storeKeepingTyping(fej_, mezok_.get(),
                              fejFordulo([this, mezo] { editor_->storeHeader(mezo, fejMezoErtek(mezo)); }),
                              kInvoiceCaption, this) == StoreOutcome::Stored;
}

// Builds what storeKeepingTyping() needs for a header field: the store, how to read the invoice
// again, and how to put the kept values back. It must be called right before the store, because it
// also loads the base against which the typed values are compared.
EditorTurn FrmInvoice::fejFordulo(std::function<void()> store) {
    // Taken now because ujraOlvas() turns mode 4 into 1. With the old mode at hand, put can tell
    // that a note was being typed and return to mode 4 if it still differs from the stored one.
    const int mod = editor_->SzerkesztesiMod;
    // her base: the header as the window showed or stored it last
    fejSzerkesztoTolt();
    return {.store = std::move(store),
            .reload = [this] { return fejUjraOlvas(); },
            .put =
                [this, mod](const EditValues& kept) {
                    fejErtekekBe(kept);
                    if (mod == 4) jegyzetFolyamatban();
                    modAlkalmaz();
                },
            .reloadTellsWhy = true};
}

// Reads the invoice again after a refused header store. True lets the kept header values be put
// back; false, after a message, means the invoice has received its number meanwhile and the change
// is given up.
bool FrmInvoice::fejUjraOlvas() {
    InvoiceEditor& e = *editor_;
    static const QStringList kSorMezok = {QStringLiteral("CmbTételtípus"), QStringLiteral("TxtCikkszám"),
                                          QStringLiteral("TxtTétel"),      QStringLiteral("CmbME"),
                                          QStringLiteral("TxtMenny"),      QStringLiteral("CmbÁFA"),
                                          QStringLiteral("TxtÁr"),         QStringLiteral("TxtVTSZ")};
    // a line being typed (new, or a stored one being changed) stays being typed over what is read:
    // a changed line as the clerk typed it, on its row wherever the line stands now
    const bool sorban = e.SzerkesztesiMod == 2;
    const bool ujSor = sorban && e.UjTetel;
    // The key is noted before reading, while the grid's cursor and tetelek_ still agree; 0 stands
    // for no stored line.
    const int sorAzon = sorban && !ujSor ? aktualisSor() : 0;
    EditValues sor;
    if (sorban)
        for (const QString& k : kSorMezok) sor.insert(k, mezok_->value(k));
    // Overwrites the line fields and leaves mode 2, which is why their contents were copied first.
    // If the changed line has been deleted meanwhile, sorMutatUjra() says so and the copy is
    // dropped, leaving the editor in mode 1.
    ujraOlvas();
    if (sorban && !ujSor && !sorMutatUjra(sorAzon)) sor.clear();
    if (!sor.isEmpty()) {
        e.SzerkesztesiMod = 2;
        e.UjTetel = ujSor;
        // CmbTételtípus stands first in kSorMezok for a reason: setting it can run
        // CmbTetelTipus_Click(), which empties the line fields and fills in defaults. The values
        // set after it then replace those defaults with what was typed.
        for (const QString& k : kSorMezok) mezok_->setValue(k, sor.value(k));
    }
    if (e.shownNumbered()) {
        showMessage(QStringLiteral("A számlát egy másik munkaállomás időközben kiállította: a módosítás "
                                   "nem tárolható."),
                    kInvoiceCaption, Icon::Warning);
        return false;
    }
    // The base is now the invoice just read, so the next comparison is against the other
    // workstation's values.
    fejSzerkesztoTolt();
    return true;
}

// Loads fej_ with the row version, the stored values and the same values as the controls can show
// them. Without the last, a value the window shows differently from the row would count as typed
// by the user.
void FrmInvoice::fejSzerkesztoTolt() {
    // each field as the window holds it: a key its list lacks shows as none, the note its line feeds
    const EditValues shown = editor_->shownHeader();
    EditValues typed;
    for (const QString& k : fej_.keys()) {
        const FieldSpec* f = findField(fej_.table(), k);
        QVariant v = shown.value(QString::fromUtf8(f->column));
        // A key missing from the combo's list cannot be selected, so the base holds none for it,
        // just as the combo does.
        if (auto* lista = qobject_cast<QComboBox*>(mezok_->control(k));
            lista && !v.isNull() && lista->findData(v.toInt()) < 0)
            v = QVariant();
        if (f->kind == FieldKind::MultiLine)
            v = v.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        typed.insert(k, v);
    }
    fej_.load(editor_->rowVersion, editor_->shownValues(), typed);
}

// Puts header values into the fields with the handlers held back. toltes_ gets its former value at
// the end, not false, so a caller that is itself filling the window stays protected. Keys missing
// from the values leave their fields alone.
void FrmInvoice::fejErtekekBe(const EditValues& ertekek) {
    const bool volt = toltes_;
    toltes_ = true;
    for (const QString& k : fej_.keys()) {
        if (!ertekek.contains(k)) continue;
        const QVariant v = ertekek.value(k);
        // The buyer kind comes first, since the key is found only in its own list: -57 needs the
        // clients (1), 57 the insurers (0). Filling the list clears the choice, so the index is
        // set last.
        if (k == QLatin1String("cmbPartner")) {
            CmbTípus->setCurrentIndex(!v.isNull() && v.toInt() < 0 ? 1 : 0);
            partnerListaTolt();
            cmbPartner->setCurrentIndex(v.isNull() ? -1 : cmbPartner->findData(v.toInt()));
            continue;
        }
        mezok_->setValue(k, v);
        // The bank combo's handler returns while toltes_ is set, so the bank's name has to be
        // refreshed here.
        if (k == QLatin1String("CmbBankSzla")) bankNevMutat();
    }
    toltes_ = volt;
}

// The text field separates lines with \n, the stored note with \r\n. Stores and comparisons of the
// note go through this form.
QString FrmInvoice::jegyzet() const {
    return TxtMegj->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Returns to mode 4 when the field's note is not the one stored, so a refused note stays open for
// typing. The stored text goes to \n first and only then to \r\n: "a\r\nb" comes out unchanged
// instead of gaining a second \r, and a lone \n gets its \r, so line ends alone never count as a
// change.
void FrmInvoice::jegyzetFolyamatban() {
    InvoiceEditor& e = *editor_;
    const QString tarolt = e.shownHeader()
                               .value(QStringLiteral("MEGJ"))
                               .toString()
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                               .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (e.SzerkesztesiMod == 1 && !sameHeldValue(nullptr, jegyzet(), tarolt)) e.SzerkesztesiMod = 4;
}

// Looks the chosen key up in AZON (column 0) and shows SZNEV (column 2). The field is emptied
// first, so no choice, or a key not in the list, shows no bank.
void FrmInvoice::bankNevMutat() {
    const int k = KomboItemDataOlvas(CmbBankSzla);
    TxtBank->clear();
    db::ResultSet rs = bankAccountChoices(munkamenet().fo());
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.at(r, 0).toInt() == k) TxtBank->setText(rs.at(r, 2).toString());
}

// For stores with no typed fields to keep: after a conflict the invoice is simply read again.
// Callers stop on false, because the window may already show other data than they started from.
bool FrmInvoice::tarol(const std::function<void()>& store) {
    return storeOrOfferReload(
        store, [this] { ujraOlvas(); }, kInvoiceCaption);
}

void FrmInvoice::ujraOlvas() {
    // the invoice as another workstation left it, the line fields showing its current line: a line
    // being typed is left unless the caller puts it back (a refused line store, sorUjraOlvas; a
    // refused header store keeps a new line, fejUjraOlvas)
    InvoiceEditor& e = *editor_;
    if (e.SzerkesztesiMod == 2 || e.SzerkesztesiMod == 4) e.SzerkesztesiMod = 1;
    // Must be cleared before the lines are read, as tetelMezokTolt() empties the line fields for a
    // new line. The header goes before the lines because the totals take the currency's name from
    // CmbValuta.
    e.UjTetel = false;
    fejMezokTolt();
    tetelekTolt();
    modAlkalmaz();
}

// Stores the typed line, new or changed. Two refusals are kept apart: a conflict ends in the early
// return, with sorUjraOlvas() having dealt with the window, while a failed check comes back in c,
// is shown by hiba() and leaves the typed fields as they are. The grid is read again only after a
// line was really stored.
void FrmInvoice::sorTarol() {
    InvoiceEditor& e = *editor_;
    // the line she changes, by its key: read again, the grid may show it on another row
    const int sor = e.UjTetel ? 0 : aktualisSor();
    EditorCheck c;
    if (storeKeepingTyping(sor_, mezok_.get(),
                           {.store =
                                [&] {
                                    c = e.storeLine(sorBevitel(), sor, KomboItemDataOlvas(CmbValuta),
                                                    TxtÁrfolyam->text());
                                },
                            .reload = [this, sor] { return sorUjraOlvas(sor); },
                            .reloadTellsWhy = true},
                           kInvoiceCaption, this) != StoreOutcome::Stored)
        return;
    hiba(c);
    if (c.ok()) tetelekTolt();
}

// Collects the line fields for the editor's checks. Quantity and price go over as text, so the
// editor, not the window, decides whether they are numbers; an article number that is not a number
// becomes 0.
LineInput FrmInvoice::sorBevitel() const {
    const FieldForm& m = *mezok_;
    const auto szoveg = [&m](const char* k) { return m.value(QString::fromUtf8(k)).toString(); };
    // a list without a choice holds none (0)
    const auto kulcs = [&m](const char* k) { return qMax(0, m.value(QString::fromUtf8(k)).toInt()); };
    return {szoveg("TxtTétel"), kulcs("CmbME"),    szoveg("TxtMenny"),           kulcs("CmbÁFA"),
            szoveg("TxtÁr"),    szoveg("TxtVTSZ"), szoveg("TxtCikkszám").toInt()};
}

// Sets the base of a line edit: the stored row for a changed line, nothing stored for a new one,
// and in both cases the fields as they stand. Call it once the fields are filled, so that defaults
// count as the start and not as typing.
void FrmInvoice::sorSzerkesztoTolt() {
    InvoiceEditor& e = *editor_;
    db::LoadedValues tarolt;
    if (!e.UjTetel) {
        const int r = FGSped->row() - FGSped->fixedRows();
        if (r >= 0 && r < tetelek_.recordCount()) tarolt = db::loadedValuesOf(tetelek_, r, sor_.columns());
    }
    sor_.load(e.rowVersion, tarolt, editorValues(sor_, *mezok_));
}

// Finds the line by its key, since rows may have shifted: a line on row 3 stands on row 2 once
// another before it is gone. False, after a message, when the line no longer exists.
bool FrmInvoice::sorMutatUjra(int azon) {
    int r = 0;
    while (r < tetelek_.recordCount() && tetelek_.at(r, QStringLiteral("AZON")).toInt() != azon) ++r;
    if (r == tetelek_.recordCount()) {
        showMessage(QStringLiteral("A tételt egy másik munkaállomás időközben törölte: a módosítás "
                                   "nem tárolható."),
                    kInvoiceCaption, Icon::Warning);
        return false;
    }
    FGSped->setRow(FGSped->fixedRows() + r);
    // Called directly as well, because the cursor may already be on that row and then no row
    // change fills the fields.
    tetelMezokTolt();
    return true;
}

// Reads the invoice again after a refused line store and opens the line edit anew; sor is the
// changed line's key, 0 for a new line. False means the changed line was deleted, so there is
// nothing to put the typed values on.
bool FrmInvoice::sorUjraOlvas(int sor) {
    InvoiceEditor& e = *editor_;
    // a new line is no stored record: read again, it starts as its entry began, and all she typed
    // goes back over it
    const EditValues kezdet = sor_.typedBase();
    ujraOlvas();
    if (sor > 0 && !sorMutatUjra(sor)) return false;
    // ujraOlvas() went back to mode 1, so mode and UjTetel are set again, and before
    // sorSzerkesztoTolt(), which chooses the base by UjTetel.
    e.SzerkesztesiMod = 2;
    e.UjTetel = sor == 0;
    if (sor == 0)
        for (const QString& k : sor_.keys()) mezok_->setValue(k, kezdet.value(k));
    sorSzerkesztoTolt();
    modAlkalmaz();
    return true;
}

// Shows the stored header with the handlers held back, so that filling a field does not store it
// again. Without a row the fields are left as they are.
void FrmInvoice::fejMezokTolt() {
    const db::ResultSet r = editor_->shownRow();
    if (r.recordCount() == 0) return;
    toltes_ = true;
    DTPKelt->setDate(r.value(QStringLiteral("SZKELT")).toDate());
    DTPTelj->setDate(r.value(QStringLiteral("SZTELJ")).toDate());
    DTPFizHat->setDate(r.value(QStringLiteral("FIZHAT")).toDate());
    editor_->ElozoKelt = r.value(QStringLiteral("SZKELT")).toDate();
    chkFolyamatos->setChecked(r.value(QStringLiteral("folyamatos")).toInt() != 0);
    const QVariant partner = r.value(QStringLiteral("PARTNER"));
    // The key's sign tells the kind: a negative one is a client, others and an empty one go with
    // the insurers. The list must be of the right kind before the key is sought in it.
    CmbTípus->setCurrentIndex(!partner.isNull() && partner.toInt() < 0 ? 1 : 0);
    partnerListaTolt();
    if (!partner.isNull()) {
        // the buyer's row sought by its key, not by reading the rows before it
        cmbPartner->setCurrentIndex(cmbPartner->findData(partner.toInt()));
        elozoPartner_ = partner.toInt();
        if (const std::optional<BuyerRow> b = buyerRow(munkamenet().fo(), partner.toInt())) {
            txtPartner->setText(b->nev);
            TxtVáros->setText(b->levcim);
            TxtCím->setText(b->utca);
        }
    }
    // In mode 3 the name stored on the invoice itself is shown, not the one in the buyer list.
    if (editor_->SzerkesztesiMod == 3) cmbPartner->setEditText(r.value(QStringLiteral("PNEV")).toString());
    KomboItemDataKivalaszt(CmbValuta, r.value(QStringLiteral("VALUTA")).toInt());
    TxtÁrfolyam->setText(generalFloatText(r.value(QStringLiteral("ARFOLYAM"))));
    // Emptied first, so that an account shown earlier is not left standing when the row's key
    // selects nothing; the payment mode below likewise.
    CmbBankSzla->setCurrentIndex(-1);
    KomboItemDataKivalaszt(CmbBankSzla, r.value(QStringLiteral("BANKSZLA")).toInt());
    CmbFizmód->setCurrentIndex(-1);
    KomboItemDataKivalaszt(CmbFizmód, r.value(QStringLiteral("FIZMOD")).toInt());
    const QString megj = r.value(QStringLiteral("MEGJ")).toString();
    TxtMegj->setPlainText(QString(megj).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (auto [box, mondat] : {std::pair{chkAFAtovabb, MegjegyzesMondat::AfaTovabb},
                               std::pair{chkPenzforg, MegjegyzesMondat::Penzforgalmi},
                               std::pair{chkTovabbertekesit, MegjegyzesMondat::Tovabbertekesit}})
        if (megj.contains(megjegyzesMondat(mondat))) box->setChecked(true);
    toltes_ = false;
}

// Reads the lines into tetelek_ and rebuilds the grid from the same rows. The two must stay in
// step, since aktualisSor() and the line fields turn a grid row into an index of tetelek_.
void FrmInvoice::tetelekTolt() {
    tetelek_ = editor_->lines();
    db::ResultSet rs = tetelek_;
    // Pushes the mode below zero for the refill, which the grid's row change handler takes as a
    // sign to do nothing. Adding the same offset afterwards restores the mode, whatever it was,
    // and the fields are then filled once.
    editor_->SzerkesztesiMod -= InvoiceEditor::kFillOffset;
    refillGrid(*FGSped, rs, kGridFields);
    editor_->SzerkesztesiMod += InvoiceEditor::kFillOffset;
    tetelMezokTolt();
    osszesenMutat();
}

// The key of the line under the cursor, or 0 on the heading or with no lines. With one fixed row,
// grid row 3 is index 2, the third line.
int FrmInvoice::aktualisSor() const {
    const db::ResultSet& rs = tetelek_;
    const int r = FGSped->row() - FGSped->fixedRows();
    if (r < 0 || r >= rs.recordCount()) return 0;
    return rs.at(r, QStringLiteral("AZON")).toInt();
}

// Shows the line under the cursor; for a new line, or when there is none, the fields start empty
// with 0 as quantity and price. It reads tetelek_, not the database, so it shows the lines as last
// read.
void FrmInvoice::tetelMezokTolt() {
    const db::ResultSet& rs = tetelek_;
    const int r = FGSped->row() - FGSped->fixedRows();
    if (editor_->UjTetel || rs.recordCount() == 0 || r < 0 || r >= rs.recordCount()) {
        TxtTétel->clear();
        CmbME->setCurrentIndex(-1);
        TxtMenny->setText(QStringLiteral("0"));
        CmbÁFA->setCurrentIndex(-1);
        TxtÁr->setText(QStringLiteral("0"));
        TxtVTSZ->clear();
        TxtCikkszám->clear();
        return;
    }
    TxtTétel->setText(rs.at(r, QStringLiteral("MEGN")).toString());
    KomboItemDataKivalaszt(CmbME, rs.at(r, QStringLiteral("ME")).toInt());
    TxtMenny->setText(generalFloatText(rs.at(r, QStringLiteral("MENNY"))));
    KomboItemDataKivalaszt(CmbÁFA, rs.at(r, QStringLiteral("AFA")).toInt());
    TxtÁr->setText(generalFloatText(rs.at(r, QStringLiteral("AR"))));
    TxtVTSZ->setText(rs.at(r, QStringLiteral("VTSZ")).toString());
}

// Prepares the line fields for an item kind. The same kind again changes nothing, which protects
// typed values from the repeated signal; parancs(0) sets ElozoTetelTipus to -1 to get the defaults
// even when the kind is the same.
void FrmInvoice::CmbTetelTipus_Click() {
    const int kind = CmbTételtípus->currentIndex();
    if (kind == ElozoTetelTipus) return;
    InvoiceEditor& e = *editor_;
    const bool editing = e.SzerkesztesiMod > 0;
    if (editing) {
        // UjTetel is raised just for this call, since tetelMezokTolt() empties the fields when it
        // is set, and then gets its real value back: a stored line being changed must not turn
        // into a new one.
        const bool uj = e.UjTetel;
        e.UjTetel = true;
        tetelMezokTolt();
        e.UjTetel = uj;
    }
    // With no item chosen the data is invalid and reads as 0, so the kind's defaults are left out.
    // The defaults come after the fields were emptied, so the quantity ends as 1 and not 0.
    const bool single = CmbTételtípus->itemData(kind).toInt() == 1;  // "Egyedi tétel"
    if (single) {
        TxtVTSZ->clear();
        TxtMenny->setText(QStringLiteral("1"));
        const auto [afa, me] = defaultVatAndUnit(munkamenet().fo());
        KomboItemDataKivalaszt(CmbÁFA, afa);
        KomboItemDataKivalaszt(CmbME, me);
    }
    TxtCikkszám->setVisible(single);
    CmdB[3]->setEnabled(true);
    if (editing)
        for (QWidget* f : std::initializer_list<QWidget*>{TxtÁr, TxtVTSZ, TxtMenny, CmbÁFA, CmbME})
            f->setEnabled(single);
    ElozoTetelTipus = kind;
}

// Totals come from the database, not from the grid, so they also count lines the grid leaves out.
// Without lines the six fields show a dash instead of zeros.
void FrmInvoice::osszesenMutat() {
    const InvoiceTotals o = invoiceTotals(munkamenet().fo(), editor_->SzamlaAzon);
    QLineEdit* const mezok[] = {TxtNért, TxtÁért, TxtBért, TxtNért1, TxtÁért1, TxtBért1};
    if (o.lines == 0) {
        for (QLineEdit* m : mezok) m->setText(QStringLiteral("- "));
        return;
    }
    const QString v = QLatin1Char(' ') + CmbValuta->currentText(),
                  h = QLatin1Char(' ') + editor_->HazaiPenznem;
    TxtNért->setText(generalFloatText(o.nert) + v);
    TxtÁért->setText(generalFloatText(o.aert) + v);
    // Gross is net plus VAT, once in the invoice's currency and once in the home one. Net 100 and
    // VAT 27 show 127; at a rate of 400 the home fields show 40000, 10800 and 50800.
    TxtBért->setText(generalFloatText(o.nert + o.aert) + v);
    TxtNért1->setText(generalFloatText(o.alapNert) + h);
    TxtÁért1->setText(generalFloatText(o.alapAert) + h);
    TxtBért1->setText(generalFloatText(o.alapNert + o.alapAert) + h);
}

// Sets what can be used in the present mode. The general rule by mode and rights comes first, and
// the conditions below then narrow it for this invoice, so they must stay after it.
void FrmInvoice::modAlkalmaz() {
    const int mod = editor_->SzerkesztesiMod;
    // Raising the minimum can push the shown date up and emit dateChanged; toltes_ keeps that from
    // being stored as a date the user gave.
    if (DTPKelt->minimumDate() != editor_->KeltAlsoHatar) {
        const bool volt = toltes_;
        toltes_ = true;
        DTPKelt->setMinimumDate(editor_->KeltAlsoHatar);
        toltes_ = volt;
    }
    VezerloJogAlkalmaz(this, mod);
    const bool vanSor = FGSped->rows() > FGSped->fixedRows();
    const bool vanSzamla = editor_->SzamlaAzon > 0;
    // Without lines there is nothing to change (1), delete (2) or print (7).
    if (mod == 1 && !vanSor) {
        CmdB[1]->setEnabled(false);
        CmdB[2]->setEnabled(false);
        CmdB[7]->setEnabled(false);
    }
    if ((mod == 1 || mod == 3) && KomboItemDataOlvas(CmbValuta) <= 0) CmdB[11]->setEnabled(false);
    // A credit note (6) and a copy (10) both need an invoice to be open.
    if (!vanSzamla) {
        CmdB[6]->setEnabled(false);
        CmdB[10]->setEnabled(false);
    }
    const bool datesStored = editor_->datesStored();
    for (QDateEdit* d : {DTPKelt, DTPTelj, DTPFizHat}) {
        // The dates can be entered only with an invoice open, and become read-only instead of
        // disabled when the editor does not store them, so they can still be read and copied.
        d->setEnabled(vanSzamla && mod >= 0 && mod < InvoiceEditor::kFillOffset);
        d->setReadOnly(!datesStored);
    }
    // While the note is typed the line tab is closed, and while a line is typed the note tab, so
    // only one of them is unfinished at a time.
    SSTab->setTabEnabled(0, mod != 4);
    SSTab->setTabEnabled(1, mod != 2);
    if (mod == 3) {
        CmbTípus->setEnabled(false);
        cmbPartner->setEnabled(false);
    }
}

// Shows a failed check and takes the user to the field it names. A good result passes through
// silently, so callers can hand over any result without testing it first.
void FrmInvoice::hiba(const EditorCheck& c) {
    if (c.ok()) return;
    showMessage(c.message, kInvoiceCaption, Icon::Critical);
    focusField(this, c.focus);
}

// Runs one command button's action; the case numbers are the indexes of CmdB. A return inside an
// action leaves only the lambda, so modAlkalmaz() at the end still brings the controls in line
// with the mode, also after a cancelled or failed action.
void FrmInvoice::parancs(int index) {
    guardAction(
        QStringLiteral("A számla műveletének végrehajtása közben hiba történt."),
        [this, index] {
            InvoiceEditor& e = *editor_;
            switch (index) {
                case 0:  // a new line
                    SSTab->setCurrentIndex(0);
                    e.UjTetel = true;
                    e.SzerkesztesiMod = 2;
                    tetelMezokTolt();
                    ElozoTetelTipus = -1;
                    CmbTetelTipus_Click();  // the kind's defaults: quantity 1, the company's VAT and unit
                    // After the defaults are in, so that quantity 1 and the company's VAT rate and
                    // unit belong to the start of the entry and not to what was typed.
                    sorSzerkesztoTolt();
                    CmbTételtípus->setFocus();
                    break;
                case 1:  // change the current line
                    SSTab->setCurrentIndex(0);
                    e.UjTetel = false;
                    e.SzerkesztesiMod = 2;
                    sorSzerkesztoTolt();
                    TxtTétel->setFocus();
                    break;
                case 2:  // delete the current line
                    if (!askYesNo(QStringLiteral("Biztos, hogy törölni akarja a számlatételt?"),
                                  kInvoiceCaption, Icon::Warning))
                        return;
                    // The check's message is shown inside the store, while false here means a
                    // conflict after which the lines have already been read again.
                    if (!tarol([&] { hiba(e.deleteLine(aktualisSor())); })) return;
                    tetelekTolt();
                    break;
                case 3:  // store the line
                    sorTarol();
                    break;
                // The fields go back to the stored line. UjTetel must be false by then, or they
                // would be emptied instead.
                case 4:  // drop the line edit
                    e.SzerkesztesiMod = 1;
                    e.UjTetel = false;
                    tetelMezokTolt();
                    break;
                case 5:  // new invoice
                    hiba(e.newInvoice(clock::today()));
                    // Forgets the previous invoice's buyer, so that choosing the same one on the
                    // new invoice is not skipped as no change.
                    elozoPartner_ = -1;
                    // Mode 1 tells that the invoice was created. After a refusal the fields keep
                    // what they showed.
                    if (e.SzerkesztesiMod == 1) {
                        KomboItemDataKivalaszt(CmbValuta, e.HazaiValuta);
                        TxtÁrfolyam->setText(QStringLiteral("1"));
                        fejMezokTolt();
                        tetelekTolt();
                    }
                    break;
                case 6:  // credit note
                    hiba(e.creditNote(clock::today()));
                    fejMezokTolt();
                    tetelekTolt();
                    break;
                case 7:
                    nyomtat(false);
                    break;
                case 8:  // store the note; one not stored is still being typed
                    // Mode 1 is set first and holds if the store goes through; otherwise
                    // jegyzetFolyamatban() finds that the note differs and goes back to mode 4.
                    e.SzerkesztesiMod = 1;
                    fejTarol(HeaderField::Megj);
                    jegyzetFolyamatban();
                    break;
                case 9:
                    e.SzerkesztesiMod = 4;
                    TxtMegj->setFocus();
                    break;
                case 10:
                    nyomtat(true);
                    break;
                case 11:  // collective invoice from the open commission items
                    gyujto();
                    break;
            }
        },
        kInvoiceCaption);
    modAlkalmaz();
}

// Prints the invoice, or a copy of it with masolat. The order is fixed: preparePrint() checks and
// stores, then the session gets the values the report needs, then the report opens. The editor
// stays disabled until the report ends, so the invoice cannot be changed from this window
// meanwhile.
void FrmInvoice::nyomtat(bool masolat) {
    InvoiceEditor& e = *editor_;
    if (!masolat && DTPKelt->date() > clock::today() &&
        !askYesNo(QStringLiteral("Számla kelte nagyobb az aktuális dátumnál! Folytatja a nyomtatást?"),
                  kInvoiceCaption, Icon::Warning))
        return;
    // -1 tells the editor that no payment mode is chosen, since 0 is already a real value: a mode
    // that needs a bank account.
    int fizmodErtek = -1;
    if (CmbFizmód->currentIndex() >= 0)
        fizmodErtek = paymentModeValue(munkamenet().fo(), KomboItemDataOlvas(CmbFizmód));
    EditorCheck c;
    if (!tarol([&] {
            c = e.preparePrint(clock::today(), cmbPartner->currentIndex() >= 0, fizmodErtek,
                               CmbBankSzla->currentIndex() >= 0, KomboItemDataOlvas(CmbValuta),
                               TxtÁrfolyam->text(), TxtMell->text(), chkFolyamatos->isChecked(), masolat);
        }))
        return;
    hiba(c);
    if (!c.ok()) return;
    e.printHandOver.writeTo(munkamenet());
    reports::ReportRequest r = e.printRequest();
    r.caller = this;
    setEnabled(false);
    // a report window that does not open (or fails: the action's guard tells what) gives the editor back
    auto giveBack = qScopeGuard([&] {
        // Undoes the hand-over when no report window came up, because then there is no window
        // whose end would run nyomtatasVege(). It runs on the return below as well as on an
        // exception.
        e.afterPrint(false);
        munkamenet().SzamlaPeldany = 0;
        setEnabled(true);
    });
    QWidget* w = reports::openReport(r);
    if (!w) return;
    // From here the end of the report enables the editor, so the scope guard must no longer do it.
    // The watcher belongs to the report window.
    giveBack.dismiss();
    new PrintEndWatcher(w, [this] { nyomtatasVege(); });
}

// Takes the editor back after the report. The header and lines are read again, since the invoice
// may stand differently after the print, and the mode's controls are set last.
void FrmInvoice::nyomtatasVege() {
    setEnabled(true);
    editor_->afterPrint();
    munkamenet().SzamlaPeldany = 0;  // the next print is an original again
    fejMezokTolt();
    tetelekTolt();
    modAlkalmaz();
}

bool FrmInvoice::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == TxtÁr || watched == TxtMenny || watched == TxtVTSZ)) {
        // the whole text selected on entry (after the focus change has placed the caret)
        auto* m = static_cast<QLineEdit*>(watched);
        // The timer is tied to the field, so the call is dropped if the field is destroyed before
        // it comes due.
        QTimer::singleShot(0, m, [m] { m->selectAll(); });
    }
    if (watched == TxtCikkszám && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        cikkValaszt();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the article list and takes the chosen article when that window is destroyed. The session
// carries the choice: KivalasztottFajl holds the article number here.
void FrmInvoice::cikkValaszt() {
    guardAction(
        QStringLiteral("A cikktörzs megnyitása közben hiba történt."),
        [this] {
            munkamenet().SzamlaAzonAtadas = 1;
            // Emptied before opening, so that a value left from an earlier choice is not taken
            // when the user picks nothing.
            munkamenet().KivalasztottFajl.clear();
            QWidget* w = WindowRegistry::create(QStringLiteral("FrmCikkSzolg"));
            if (!w) return;
            w->setWindowModality(Qt::ApplicationModal);
            // Runs long after the outer action has returned, so taking over the article has its
            // own guard. With this window as the context, the connection ends if the editor is
            // destroyed first.
            connect(w, &QObject::destroyed, this, [this] {
                Munkamenet& m = munkamenet();
                if (m.KivalasztottFajl.isEmpty()) return;
                TxtCikkszám->setText(m.KivalasztottFajl);
                m.KivalasztottFajl.clear();
                guardAction(
                    QStringLiteral("A cikk adatainak betöltése közben hiba történt."),
                    [this] { cikkAtvesz(); }, kInvoiceCaption);
            });
            w->show();
        },
        kInvoiceCaption);
}

// Creates the due recurring invoices and opens them in one report. Templates left out are reported
// one by one, and do not stop the run.
void FrmInvoice::folyamatosGeneral() {
    if (!cmbFolyamatos->isEnabled()) return;
    cmbFolyamatos->setEnabled(false);  // one run at a time; the run's lock keeps other workstations out
    guardAction(
        QStringLiteral("A folyamatos számlák generálása közben hiba történt."),
        [this] {
            // No cancel text means no cancel button, and the range 0 to 0 shows a busy bar until
            // the first callback brings the real count. setValue() on a modal progress dialog
            // processes events, another reason for the button to be disabled during the run.
            QProgressDialog folyamat(QStringLiteral("Számlák generálása..."), QString(), 0, 0, this);
            folyamat.setWindowModality(Qt::WindowModal);
            const RecurringRunResult r = runRecurringInvoices(
                munkamenet().fo(), clock::today(), munkamenet().CegKulcs, [&folyamat](int kesz, int osszes) {
                    folyamat.setMaximum(osszes);
                    folyamat.setValue(kesz);
                });
            for (const QString& s : r.skipped)
                showMessage(QStringLiteral("A(z) %1 sablon vevője nem biztosító, nem készült számla.").arg(s),
                            kInvoiceCaption, Icon::Warning);
            if (!r.invoices.isEmpty()) showMessage(QStringLiteral("A számlagenerálás sikerült"));
            QStringList kulcsok;
            // The report takes the keys as one text: 12, 13 and 14 become "12,13,14".
            for (int k : r.invoices) kulcsok << QString::number(k);
            munkamenet().SzamlaPeldany = 0;
            // the new invoices are ordinary ones, printed for the first time
            reports::openReport(reports::invoiceRequest(-1, kulcsok.join(QLatin1Char(',')), {}, this));
        },
        kInvoiceCaption);
    // Outside the guarded action, so the button comes back after a failed run too.
    cmbFolyamatos->setEnabled(true);
}

// Fills the line fields from the article whose number is typed or was picked. The values are only
// put into the fields; storing the line is a separate command.
void FrmInvoice::cikkAtvesz() {
    bool ok = false;
    const int azon = TxtCikkszám->text().trimmed().toInt(&ok);
    // Leaving the field outside a line edit must not touch the shown line, and an empty,
    // non-numeric or non-positive number is ignored. An unknown article likewise leaves the fields
    // as they were.
    if (!ok || azon <= 0 || editor_->SzerkesztesiMod != 2) return;
    const db::ResultSet a = articleRow(munkamenet().fo(), azon);
    if (a.recordCount() == 0) return;
    TxtTétel->setText(a.value(QStringLiteral("MEGN")).toString());
    TxtÁr->setText(generalFloatText(a.value(QStringLiteral("AR"))));
    TxtVTSZ->setText(a.value(QStringLiteral("SZJ")).toString());
    KomboItemDataKivalaszt(CmbME, a.value(QStringLiteral("ME")).toInt());
    KomboItemDataKivalaszt(CmbÁFA, a.value(QStringLiteral("AFA")).toInt());
    TxtMenny->setText(QStringLiteral("1"));
}

// Lets the editor close its invoice before the window goes. A refusal keeps the window open with
// its message; mehet starts as true, so a failure that the guard reports does not hold the window
// back.
void FrmInvoice::closeEvent(QCloseEvent* event) {
    bool mehet = true;
    guardAction(
        QStringLiteral("A számla lezárása közben hiba történt."),
        [this, &mehet] {
            const EditorCheck c = editor_->close();
            if (!c.ok()) {
                showMessage(c.message, kInvoiceCaption, Icon::Critical);
                mehet = false;
                return;
            }
            // the invoice handed to the other windows is let go with the editor
            Munkamenet& m = munkamenet();
            m.SzamlaErtek5 = 0;
            m.SzamlaErtek6 = 0;
        },
        kInvoiceCaption);
    if (mehet)
        event->accept();
    else
        event->ignore();
}

// The registry creates the window without a parent; it frees itself on closing through
// WA_DeleteOnClose.
void registerInvoiceWindow() {
    WindowRegistry::registerForm(FrmInvoice::formName(), [] { return new FrmInvoice; });
}

// Applies the editor's rule for the issue date to the date in the field. The outcome carries the
// date to show, a message when the typed one was not accepted, and the days by which the due date
// moves along.
void FrmInvoice::keltElhagyva() {
    guardAction(
        QStringLiteral("A számla keltének tárolása közben hiba történt."),
        [this] {
            InvoiceEditor::IssueDateOutcome o;
            // another workstation's change since: her date kept over the invoice read again is left
            // again, with its rule and the due date
            if (storeKeepingTyping(fej_, mezok_.get(), fejFordulo([&] {
                                       o = editor_->leaveIssueDate(DTPKelt->date(), clock::today());
                                   }),
                                   kInvoiceCaption, this) != StoreOutcome::Stored)
                return;
            // The date comes from the editor now, so showing it must not start this check again.
            // The lower limit is set first, because the field keeps its date within the limit.
            toltes_ = true;
            DTPKelt->setMinimumDate(editor_->KeltAlsoHatar);
            DTPKelt->setDate(o.kelt);
            toltes_ = false;
            if (!o.message.isEmpty()) {
                showMessage(o.message, kInvoiceCaption, Icon::Critical);
                focusField(DTPKelt);
            } else if (o.dueShift != 0) {
                // toltes_ is off again by now on purpose: the handler of DTPFizHat has to store
                // the moved date. With a shift of 3, a due date of the 18th becomes the 21st.
                DTPFizHat->setDate(DTPFizHat->date().addDays(o.dueShift));
            }
        },
        kInvoiceCaption);
    // For a failure between setting and clearing the flag, which would leave the date handlers
    // silent.
    toltes_ = false;
    modAlkalmaz();
}

// Opens the picker of items for a collective invoice, then brings the home-currency values up to
// date and shows the result. The refresh belongs to a picker run as a modal dialog; another kind
// of window is only shown, and the method returns.
void FrmInvoice::gyujto() {
    InvoiceEditor& e = *editor_;
    const int valuta = KomboItemDataOlvas(CmbValuta);
    // the picker reads the invoice and its currency when it is built
    munkamenet().SzamlaErtek4 = e.SzamlaAzon;
    munkamenet().SzamlaUgyfelAzon = valuta;
    // A guarded pointer, since the dialog may delete itself while it runs; the delete below then
    // gets null, which does nothing.
    QPointer<QWidget> w = WindowRegistry::create(QStringLiteral("FrmGyujto"));
    if (!w) return;
    if (auto* d = qobject_cast<QDialog*>(w.data())) {
        execModal(*d);
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        return;
    }
    delete w.data();
    // the lines it added (this editor's own), with their home-currency values
    e.shownRow();
    const std::optional<double> arf = typedNumber(TxtÁrfolyam->text());
    // Added lines need a rate. The home currency uses 1 whatever the field holds; another currency
    // needs a typed rate other than 0, so *arf is read only when it has a value. Without a usable
    // rate the lines stay as the picker stored them.
    if (valuta > 0 && (valuta == e.HazaiValuta || (arf && *arf != 0)))
        e.storeRate(valuta, valuta == e.HazaiValuta ? 1.0 : *arf);
    tetelekTolt();
    fejMezokTolt();
}

}  // namespace kelvora::invoicing
