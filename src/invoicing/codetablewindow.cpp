/*
 * Shows kinds on the left and the entries of the current kind on the right, over one set of boxes
 * that edits a row of whichever list is active. AktivRacs names that list, and Uzemmod is 0 while
 * browsing, 1 while a kind is edited and 2 while an entry is. parancs() opens an edit, mentes()
 * stores it through one of two record editors, and both storing and cancelling end in
 * bongeszesbe(). The cursor in tipusok_ decides which entries are read, so the kinds have to be
 * filled and positioned before the entries, and the boxes are refreshed after both.
 */
#include "invoicing/codetablewindow.h"

#include "common/invoicing/codetables.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/widgets/dialogcommands.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/requiredfield.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "db/dberror.h"
#include "invoicing/codetablefields.h"
#include "invoicing/windowkit.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::invoicing {

namespace {
const QString kCim = QStringLiteral("Szótártörzs");

// The grid filling lowers the mode by 100, so that the row changes it raises are not handled.
struct ModSullyeszt {
    int& mod;
    // The shift is relative, so the mode in force comes back afterwards: 0 becomes -100 and then 0
    // again, 2 becomes -98 and then 2. Both lowered values fail the test for 0 in sorValtas() and
    // racsKattintas().
    explicit ModSullyeszt(int& m) : mod(m) { mod -= 100; }
    ~ModSullyeszt() { mod += 100; }
};
}  // namespace

// The name lists tell the record editors which boxes make up their record: all six for an entry,
// the name alone for a kind. The constructor builds the boxes before its first fill, because
// showing a row writes into them.
FrmSzotar::FrmSzotar(QWidget* parent)
    : QWidget(parent),
      tetelSzerkeszto_(codeTableFields(), {QStringLiteral("TxtKód"), QStringLiteral("TxtNév"),
                                           QStringLiteral("TxtÉrték"), QStringLiteral("CmbTípus"),
                                           QStringLiteral("txtTartozik"), QStringLiteral("txtKovetel")}),
      tipusSzerkeszto_(codeTableFields(), {QStringLiteral("TxtNév")}) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(kCim);

    auto* fo = new QVBoxLayout(this);
    auto* racsok = new QHBoxLayout;
    fo->addLayout(racsok, 1);
    for (int i = 0; i < 2; ++i) {
        auto* r = new Racs(this);
        setControlName(r, QStringLiteral("FGAdat"));
        setArrayIndex(r, i);
        setTag(r, QStringLiteral("<0>"));
        r->setCols(2);
        r->setColWidthTwips(0, 1200);
        r->setColWidthTwips(1, 3500);
        r->setHeadings({QStringLiteral("Kód"), QStringLiteral("Megnevezés")});
        // Both objects are watched because mouse presses arrive at the viewport, while keys and
        // focus go to the table itself.
        r->table()->installEventFilter(this);
        r->table()->viewport()->installEventFilter(this);
        connect(r, &Racs::rowColChange, this, [this, i] { sorValtas(i); });
        connect(r, &Racs::dblClick, this, [this] {
            if (CmdB[1]->isEnabled()) parancs(1);
        });
        FGAdat[size_t(i)] = r;
        racsok->addWidget(r, 1);
    }

    Keret = new QGroupBox(QStringLiteral("Szótártörzs adatai"), this);
    fo->addWidget(Keret);
    auto* racs = new QGridLayout(Keret);
    mezok_ = std::make_unique<FieldForm>(Keret, codeTableFields());
    TxtKód = mezok_->as<QLineEdit>(QStringLiteral("TxtKód"));
    TxtNév = mezok_->as<QLineEdit>(QStringLiteral("TxtNév"));
    TxtÉrték = mezok_->as<QLineEdit>(QStringLiteral("TxtÉrték"));
    CmbTípus = mezok_->as<QComboBox>(QStringLiteral("CmbTípus"));
    txtTartozik = mezok_->as<QLineEdit>(QStringLiteral("txtTartozik"));
    txtKovetel = mezok_->as<QLineEdit>(QStringLiteral("txtKovetel"));
    // the value's label stands for the detailing list beside it too; its own caption names it in
    // the choice after a refused store
    mezok_->caption(QStringLiteral("CmbTípus"))->hide();
    LblÉrték = mezok_->caption(QStringLiteral("TxtÉrték"));
    LblTartozik = mezok_->caption(QStringLiteral("txtTartozik"));
    LblKovetel = mezok_->caption(QStringLiteral("txtKovetel"));
    for (QLabel* c : {LblÉrték, LblTartozik, LblKovetel}) setTag(c, QStringLiteral("<2>"));
    racs->addWidget(mezok_->caption(QStringLiteral("TxtKód")), 0, 0);
    racs->addWidget(TxtKód, 0, 1);
    racs->addWidget(mezok_->caption(QStringLiteral("TxtNév")), 1, 0);
    racs->addWidget(TxtNév, 1, 1);
    racs->addWidget(LblÉrték, 2, 0);
    // The text box and the detailing list share one cell; tipus8Elrendezes() shows one and hides
    // the other.
    auto* ertekHely = new QHBoxLayout;
    ertekHely->addWidget(TxtÉrték);
    ertekHely->addWidget(CmbTípus);
    racs->addLayout(ertekHely, 2, 1);
    racs->addWidget(LblTartozik, 3, 0);
    racs->addWidget(txtTartozik, 3, 1);
    racs->addWidget(LblKovetel, 4, 0);
    racs->addWidget(txtKovetel, 4, 1);
    racs->setColumnStretch(1, 1);

    auto* gombsor = new QHBoxLayout;
    // The order is the command number that parancs() switches on, and the tags beside it list the
    // modes a button belongs to: the first three while browsing, the last two during an edit.
    const char* feliratok[] = {"Új", "Módosít", "Törlés", "OK", "Mégsem"};
    const char* tagek[] = {"<0>", "<0>", "<0>", "<1><2>", "<1><2>"};
    for (int i = 0; i < 5; ++i) {
        auto* g = new QPushButton(QString::fromUtf8(feliratok[i]), Keret);
        setControlName(g, QStringLiteral("CmdB"));
        setArrayIndex(g, i);
        setTag(g, QString::fromUtf8(tagek[i]));
        connect(g, &QPushButton::clicked, this, [this, i] { parancs(i); });
        CmdB[size_t(i)] = g;
        gombsor->addWidget(g);
    }
    gombsor->addStretch(1);
    racs->addLayout(gombsor, 5, 0, 1, 2);
    // Esc closes the window and drops an edit in progress, as the window's rule says; its close box
    // and the end of the program ask first
    escBezarja(
        this, [this] { return Uzemmod == 1 || Uzemmod == 2; }, EscMentetlen::Elvet);
    // Enter in a box of an edit stores it, as "OK" does
    setDialogCommands(this, CmdB[3], nullptr);

    // Opening.
    AktivRacs = 0;
    // The item data is the position in the list, which SzotarTetelMutat() looks up and mentes()
    // stores. The list has to be filled before the first row is shown.
    for (int i = 0; i < reszletezesTipusok().size(); ++i) CmbTípus->addItem(reszletezesTipusok()[i], i);
    TipusListaTolt();
    SzotarListaTolt();
    SzotarTetelMutat();
    tipus8Elrendezes();
    SzotarGombokAllit();
}

FrmSzotar::~FrmSzotar() = default;

// -1 means that no kind is current, as with an empty list, and callers pass it on as the kind.
qint32 FrmSzotar::aktualisTipus() const {
    if (tipusok_.eof() || tipusok_.bof()) return -1;
    return tipusok_.value(QStringLiteral("AZON")).toInt();
}

// Leaves the cursor on the first kind, whatever was chosen before. A caller that wants another
// kind must call sorraAll() next, and read the entries after that.
void FrmSzotar::TipusListaTolt() {
    ModSullyeszt m(Uzemmod);
    if (!guardAction(
            QStringLiteral("A szótár típusainak betöltése közben hiba történt."),
            [this] { tipusok_ = szotarTipusLista(munkamenet().fo()); }, kCim))
        tipusok_.clear();
    refillGrid(*FGAdat[0], tipusok_, {QStringLiteral("AZON"), QStringLiteral("NEV")});
    tipusok_.moveFirst();
}

void FrmSzotar::SzotarListaTolt() {
    ModSullyeszt m(Uzemmod);
    const qint32 tkod = aktualisTipus();
    // A failed load empties the list, since otherwise the entries of the previous kind would stay
    // listed under the new one.
    if (!guardAction(
            QStringLiteral("A szótár tételeinek betöltése közben hiba történt."),
            [this, tkod] { tetelek_ = szotarTetelLista(munkamenet().fo(), tkod); }, kCim))
        tetelek_.clear();
    refillGrid(*FGAdat[1], tetelek_, {QStringLiteral("KOD"), QStringLiteral("NEV")});
    // Masks the text in the grid alone, with r + 1 stepping over the heading row. tetelek_ keeps
    // the stored name, which SzotarTetelMutat() puts into the box in password echo.
    for (int r = 0; r < tetelek_.recordCount(); ++r)
        if (jelszoSor(tetelek_.at(r, QStringLiteral("KOD")).toString()))
            FGAdat[1]->setTextMatrix(r + 1, 1, maszkolt(tetelek_.at(r, QStringLiteral("NEV")).toString()));
    tetelek_.moveFirst();
}

void FrmSzotar::SzotarTetelMutat() {
    db::ResultSet& rs = aktivLista();
    const bool ures = rs.recordCount() == 0 || rs.eof() || rs.bof();
    txtTartozik->clear();
    txtKovetel->clear();
    // Reset before anything else is shown, or the hidden echo of a password row would carry over
    // to the next row.
    TxtNév->setEchoMode(QLineEdit::Normal);
    // a kind has a name only: the code and value boxes show nothing of the entry shown before
    if (AktivRacs != 1) {
        TxtKód->clear();
        TxtÉrték->clear();
    }
    // A new record is shown as an empty one while the list's cursor stays where it was. That is
    // how cancelling can bring the earlier row back once UjRekord is false.
    if (ures || UjRekord) {
        TxtNév->clear();
        if (AktivRacs == 1) {
            TxtKód->clear();
            TxtÉrték->clear();
            CmbTípus->setCurrentIndex(0);
        }
        return;
    }
    TxtNév->setText(rs.value(QStringLiteral("NEV")).toString());
    if (AktivRacs != 1) return;
    const QString kod = rs.value(QStringLiteral("KOD")).toString();
    if (jelszoSor(kod)) TxtNév->setEchoMode(QLineEdit::Password);
    TxtKód->setText(kod);
    txtTartozik->setText(rs.value(QStringLiteral("TartozikSzamla")).toString());
    txtKovetel->setText(rs.value(QStringLiteral("KovetelSzamla")).toString());
    // The kind decides where the value lives: the number in ERTEK for VAT rates and currencies,
    // the text in SZOVEG for banks, and for bank legal titles ERTEK as the item data of the
    // detailing list.
    switch (aktualisTipus()) {
        case TipusAfaKulcs:
        case TipusPenznem:
            TxtÉrték->setText(mezoSzam(rs.value(QStringLiteral("ERTEK"))));
            break;
        case TipusBank:
            TxtÉrték->setText(rs.value(QStringLiteral("SZOVEG")).toString());
            break;
        case TipusBankiJogcim: {
            // A stored value that is not in the list gives -1, which leaves the combo box with
            // nothing chosen.
            const int i = CmbTípus->findData(rs.value(QStringLiteral("ERTEK")).toInt());
            CmbTípus->setCurrentIndex(i);
            break;
        }
        default:
            TxtÉrték->clear();
            break;
    }
}

// Does nothing while the kinds are active, which is why sorValtas() also calls tipus8Elrendezes()
// itself. A kind without a value caption hides the label.
void FrmSzotar::ErtekMezoBeallit() {
    if (AktivRacs != 1) return;
    const QString felirat = ertekCimke(aktualisTipus());
    if (!felirat.isEmpty()) LblÉrték->setText(felirat);
    LblÉrték->setVisible(!felirat.isEmpty());
    tipus8Elrendezes();
}

void FrmSzotar::tipus8Elrendezes() {
    const bool t8 = aktualisTipus() == TipusBankiJogcim;
    CmbTípus->setVisible(t8);
    TxtÉrték->setVisible(!t8);
    for (QWidget* w : {static_cast<QWidget*>(txtTartozik), static_cast<QWidget*>(txtKovetel),
                       static_cast<QWidget*>(LblTartozik), static_cast<QWidget*>(LblKovetel)})
        w->setVisible(t8);
}

// With true the marks are just taken off; with false they are set for the current Uzemmod, so the
// mode must be set before the call. Mode 1 marks the name, and mode 2 for a bank marks the code,
// name and value.
void FrmSzotar::SzotarKotelezoJelol(bool kotelezo) {
    // the boxes the save's checks name: a kind's name; an entry's code and name, and its value in
    // the kinds that need one
    for (QLineEdit* m : {TxtKód, TxtNév, TxtÉrték}) kotelezoJelol(m, false);
    if (kotelezo) return;
    kotelezoJelol(TxtNév, Uzemmod == 1 || Uzemmod == 2);
    if (Uzemmod != 2) return;
    kotelezoJelol(TxtKód, true);
    const qint32 tipus = aktualisTipus();
    kotelezoJelol(TxtÉrték, tipus == TipusAfaKulcs || tipus == TipusBank || tipus == TipusPenznem);
}

void FrmSzotar::SzotarGombokAllit() {
    // The pass over the whole window by mode comes first; the tests for empty lists below then
    // narrow what it left enabled.
    VezerloJogAlkalmaz(this, Uzemmod);
    // the commands act on the list clicked last: the kinds on the left, the entries on the right
    CmdB[0]->setToolTip(AktivRacs == 0 ? QStringLiteral("Új szótártípus (a bal oldali listába)")
                                       : QStringLiteral("Új tétel a kiválasztott szótártípusba"));
    CmdB[2]->setToolTip(AktivRacs == 0 ? QStringLiteral("A kiválasztott szótártípus törlése")
                                       : QStringLiteral("A kiválasztott tétel törlése"));
    if (Uzemmod != 0) return;
    if (aktivLista().recordCount() == 0) {
        CmdB[1]->setEnabled(false);
        CmdB[2]->setEnabled(false);
    }
    // An entry belongs to a kind, so without kinds there is nothing to add it to. A new kind can
    // still be made from the left list.
    if (AktivRacs == 1 && tipusok_.recordCount() == 0) CmdB[0]->setEnabled(false);
}

// Ignored during an edit, so that the boxes keep the record being edited. AktivRacs is set first
// because the three calls after it read it.
void FrmSzotar::racsKattintas(int index) {
    if (Uzemmod != 0) return;
    AktivRacs = index;
    ErtekMezoBeallit();
    SzotarTetelMutat();
    SzotarGombokAllit();
}

void FrmSzotar::sorValtas(int index) {
    if (Uzemmod != 0) return;
    Racs& r = *FGAdat[size_t(index)];
    db::ResultSet& rs = index == 0 ? tipusok_ : tetelek_;
    // Turns a grid row into a position in the result set: with one heading row, grid row 3 is
    // position 2. A negative result is a heading.
    const int n = r.row() - r.fixedRows();
    if (n < 0 || n >= rs.recordCount()) return;
    // The same row reported again is skipped, because for a kind it would read the entries again
    // and put their cursor back on the first.
    if (rs.position() == n && !rs.eof()) return;
    rs.moveTo(n);
    if (index == 0) {
        SzotarListaTolt();
        SzotarTetelMutat();
        ErtekMezoBeallit();
        tipus8Elrendezes();
    } else if (AktivRacs == 1) {
        // While the kinds are active, a move among the entries shifts their cursor but leaves the
        // kind in the boxes.
        SzotarTetelMutat();
    }
    SzotarGombokAllit();
}

void FrmSzotar::parancs(int index) {
    switch (index) {
        case 0:
        case 1:
            if (Uzemmod != 0) return;
            // List 0 gives mode 1 and list 1 gives mode 2. A new record empties the boxes before
            // szerkesztoBetolt(); for a change they already show the current row.
            Uzemmod = int(AktivRacs) + 1;
            UjRekord = index == 0;
            if (UjRekord) SzotarTetelMutat();
            szerkesztoBetolt();
            if (Uzemmod == 2 && jelszoSor(TxtKód->text())) TxtNév->setEchoMode(QLineEdit::Password);
            SzotarKotelezoJelol(false);
            SzotarGombokAllit();
            (AktivRacs == 1 ? TxtKód : TxtNév)->setFocus();
            return;
        case 3:
            mentes();
            return;
        case 4:
            // Cleared before SzotarTetelMutat(), which would otherwise show an empty record
            // instead of the row still under the cursor.
            UjRekord = false;
            SzotarKotelezoJelol(true);
            Uzemmod = 0;
            SzotarTetelMutat();
            bongeszesbe();
            return;
        case 2:
            if (Uzemmod == 0 && aktivLista().recordCount() > 0) torles();
            SzotarGombokAllit();
            return;
        default:
            return;
    }
}

// Deletes kinds only; for an entry it shows the reason and stops. The key, name and version are
// taken from the current row before the question, so the deletion concerns the row that was asked
// about.
void FrmSzotar::torles() {
    if (AktivRacs == 1) {
        showMessage(szotarTetelTorlesAkadaly(), kCim, Icon::Information);
        return;
    }
    const qint32 tkod = aktualisTipus();
    const QString nev = tipusok_.value(QStringLiteral("NEV")).toString();
    const qint64 verzio = db::rowVersionOf(tipusok_);
    bool torolve = false;
    bool ujraOlvas = false;
    // a deletion types nothing: refused over a change since the kinds were listed, she is told and
    // the lists are read again for her to see what the other stored before she deletes again
    guardAction(
        QStringLiteral("A szótártípus törlése közben hiba történt."),
        [&] {
            // Checked before the question, so that the user is not asked to confirm a deletion
            // that would then be refused.
            if (const std::optional<QString> akadaly = szotarTipusTorlesAkadaly(munkamenet().fo(), tkod)) {
                showMessage(*akadaly, kCim, Icon::Information);
                return;
            }
            if (!askYesNo(QStringLiteral("Törli a(z) „%1” szótártípust?").arg(nev), kCim)) return;
            torolve = storeOrOfferReload([&] { szotarTipusTorol(munkamenet().fo(), tkod, nev, verzio); },
                                         [&] { ujraOlvas = true; }, kCim);
        },
        kCim);
    // An obstacle, a No or a failure leaves both flags false, and the lists keep their rows and
    // cursors.
    if (!torolve && !ujraOlvas) return;
    TipusListaTolt();
    SzotarListaTolt();
    SzotarTetelMutat();
    ErtekMezoBeallit();
    tipus8Elrendezes();
}

// The kind or entry as listed, as its change begins: its version, its stored values of the columns
// its store writes and its fields as shown; none for a new one.
void FrmSzotar::szerkesztoBetolt() {
    const bool tetel = Uzemmod == 2;
    RecordEditor& sz = tetel ? tetelSzerkeszto_ : tipusSzerkeszto_;
    const db::ResultSet& rs = tetel ? tetelek_ : tipusok_;
    if (UjRekord || rs.recordCount() == 0 || rs.eof() || rs.bof()) {
        sz.clear();
        return;
    }
    const QStringList oszlopok = tetel ? szotarTetelOszlopok() : QStringList{QStringLiteral("NEV")};
    // Takes the boxes as they stand, so it must run while they still show the listed row, before
    // any typing.
    sz.load(db::rowVersionOf(rs), db::loadedValuesOf(rs, rs.position(), oszlopok), editorValues(sz, *mezok_));
}

// Runs the checks and the store as one step that storeKeepingTyping() can repeat after a reload. A
// failed check or a failed store leaves the edit open with the typed values; success reads the
// lists again, finds the stored row by its key and returns to browsing.
void FrmSzotar::mentes() {
    if (Uzemmod != 1 && Uzemmod != 2) return;
    const bool tetel = Uzemmod == 2;
    const qint32 tkod = aktualisTipus();
    // A new record has key 0. For a kind, its own key and the current kind are the same number.
    // Both are read here because the reload moves the cursors.
    const qint32 azon = UjRekord ? 0 : tetel ? tetelek_.value(QStringLiteral("AZON")).toInt() : tkod;
    RecordEditor& sz = tetel ? tetelSzerkeszto_ : tipusSzerkeszto_;
    std::optional<SzotarHiba> hiba;
    qint32 tarolt = 0;  // the AZON of the row stored, to show it again among the rows read
    // the checks run on what the fields hold at each store, her values put back included
    const auto tarol = [&] {
        // A refusal from an earlier run must not outlive a later run that passes.
        hiba.reset();
        if (tetel) {
            const SzotarBevitel b{TxtKód->text(),      TxtNév->text(),
                                  TxtÉrték->text(),    CmbTípus->currentData().toInt(),
                                  txtTartozik->text(), txtKovetel->text()};
            const auto eredmeny = szotarTetelEllenoriz(tkod, b);
            if (const auto* h = std::get_if<SzotarHiba>(&eredmeny)) {
                hiba = *h;
                return;
            }
            tarolt = szotarTetelMent(munkamenet().fo(), azon, tkod, sz.over(b),
                                     std::get<SzotarErtekek>(eredmeny), sz.storedBase());
        } else {
            if ((hiba = szotarTipusEllenoriz(TxtNév->text()))) return;
            tarolt = szotarTipusMent(munkamenet().fo(), azon, sz.over(TxtNév->text()), sz.storedBase());
        }
    };
    StoreOutcome kimenet = StoreOutcome::Left;
    // another workstation's change of the kind or entry since it was listed: asked, and on Yes the
    // row as it stored it, in a change of it with the fields she changed put back
    if (!guardAction(
            tetel ? QStringLiteral("A szótár tételének mentése közben hiba történt.")
                  : QStringLiteral("A szótár típusának mentése közben hiba történt."),
            [&] {
                kimenet = storeKeepingTyping(sz, mezok_.get(),
                                             {.store = tarol,
                                              .reload =
                                                  [&] {
                                                      UjRekord = false;
                                                      SzotarKotelezoJelol(true);
                                                      // Back to browsing before the resume step, because
                                                      // parancs(1) returns at once in any other mode.
                                                      Uzemmod = 0;
                                                      // The refill puts the cursor on the first kind, so
                                                      // the edited kind is sought again before its entries
                                                      // are read.
                                                      if (!tetel) TipusListaTolt();
                                                      if (!tetel) sorraAll(0, azon);
                                                      SzotarListaTolt();
                                                      if (tetel) sorraAll(1, azon);
                                                      SzotarTetelMutat();
                                                      ErtekMezoBeallit();
                                                      const db::ResultSet& rs = tetel ? tetelek_ : tipusok_;
                                                      // If the row is gone, sorraAll() moves nothing and
                                                      // the cursor stays on the first row, whose key
                                                      // differs. Comparing the keys tells that case apart.
                                                      return !rs.eof() && !rs.bof() && rs.recordCount() > 0 &&
                                                             rs.value(QStringLiteral("AZON")).toInt() == azon;
                                                  },
                                              .resume = [&] { parancs(1); }},
                                             kCim, this);
            },
            kCim))
        return;
    // Tested ahead of kimenet, because a failed check ends tarol without an exception and the
    // outcome alone would not show it.
    if (hiba) {
        showMessage(hiba->uzenet, kCim, Icon::Critical);
        focusField(hiba->mezo == SzotarHiba::Kod     ? TxtKód
                   : hiba->mezo == SzotarHiba::Ertek ? TxtÉrték
                                                     : TxtNév);
        return;
    }
    if (kimenet != StoreOutcome::Stored) {
        if (Uzemmod == 0) bongeszesbe();  // read again with nothing of hers to put back
        return;
    }
    UjRekord = false;
    SzotarKotelezoJelol(true);
    Uzemmod = 0;
    // After an entry is stored the kinds are left alone, their cursor still on the kind whose
    // entries are read next.
    if (!tetel) {
        TipusListaTolt();
        sorraAll(0, tarolt);
    }
    SzotarListaTolt();
    if (tetel) sorraAll(1, tarolt);
    SzotarTetelMutat();
    bongeszesbe();
}

void FrmSzotar::sorraAll(int index, qint32 azon) {
    // the lists are ordered by name: the row just stored is found by its key wherever it stands
    db::ResultSet& rs = index == 0 ? tipusok_ : tetelek_;
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (rs.at(r, QStringLiteral("AZON")).toInt() != azon) continue;
        // setRow() raises a row change, which the lowered mode keeps from being handled. The
        // cursor and the grid row are therefore both set here, and a key that is not found moves
        // neither.
        ModSullyeszt m(Uzemmod);
        rs.moveTo(r);
        FGAdat[size_t(index)]->setRow(r + FGAdat[size_t(index)]->fixedRows());
        return;
    }
}

void FrmSzotar::bongeszesbe() {
    // The boxes of the edit are disabled now: the focus they pass on is not a click on a list, and
    // it goes back to the list the edit was made in.
    {
        const ScopedValue atadas(fokuszAtadas_, true);
        SzotarGombokAllit();
    }
    // The flag is down again by now, but this list is already the active one, so its focus event
    // changes nothing.
    FGAdat[size_t(AktivRacs)]->table()->setFocus();
}

bool FrmSzotar::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        Racs* r = FGAdat[size_t(i)];
        // The constructor installs the filter before it stores the list in FGAdat, so an event can
        // come while the pointer is still null.
        if (!r) continue;
        if (watched == r->table()->viewport() && event->type() == QEvent::MouseButtonPress &&
            r->isEnabled()) {
            // The press is passed on afterwards, so the list is already active when the grid
            // handles the click and changes its row.
            racsKattintas(i);
        } else if (watched == r->table() && event->type() == QEvent::FocusIn && Uzemmod == 0 &&
                   AktivRacs != i && !fokuszAtadas_) {
            racsKattintas(i);
        } else if (watched == r->table() && event->type() == QEvent::KeyPress && r->isEnabled()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const int parancsa = key == Qt::Key_Return || key == Qt::Key_Enter ? 1
                                 : key == Qt::Key_Insert                       ? 0
                                 : key == Qt::Key_Delete                       ? 2
                                                                               : -1;
            if (parancsa < 0) continue;
            // The list with the keyboard becomes the active one first, so that the command acts on
            // its row. The key is consumed even when the button is disabled, so the table does not
            // act on it.
            if (AktivRacs != i) racsKattintas(i);
            if (CmdB[size_t(parancsa)]->isEnabled()) parancs(parancsa);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerCodeTableWindow() {
    // The factory makes a new window for each call, and WA_DeleteOnClose frees it when it closes.
    WindowRegistry::registerForm(FrmSzotar::formName(), [] { return new FrmSzotar; });
}

}  // namespace kelvora::invoicing
