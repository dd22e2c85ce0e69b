/*
 * Runs the window on three grids, which one routine fills from query results and the double-click
 * handlers read back by column position. Each grid serves two purposes, so also_, felso_ and the
 * validity of szamlakTetele_ record what is on show, and the double-click handlers test them
 * before using a key. A bank item leads to invoices or, for an unlinked account, to candidates;
 * linking a candidate makes the next double-click on that item find invoices. Settling an invoice
 * ends the round by clearing the invoice list and reading the items again.
 */
#include "commission/checking/bankinvoicewindow.h"

#include "commission/checking/bankinvoice.h"
#include "commission/checking/bankinvoicefields.h"
#include "common/invoicing/invoicesettlement.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::commission::checking {

namespace {

// One column of a list: its heading (empty: not written), the field it shows and its width in
// twips (0 hides it; -1 keeps the width the column has).
struct Oszlop {
    // UTF-8 text; with an empty heading tolt leaves row 0 of the column as it finds it.
    const char* fejlec;
    // Must be a field name of the result passed to tolt along with these columns.
    const char* mezo;
    int szelesseg;
};

// The handlers read this list by position: column 0 is the item's key, 3 the partner and 5 the
// account. The account has width 0, yet its text stays in the grid for reading, so a column may be
// hidden but not moved or dropped without changing the handlers.
const QVector<Oszlop> kTetelOszlopok = {{"Azon", "Azon", 650},
                                        {"Értéknap", "Erteknap", 1440},
                                        {"Összeg", "Osszeg", 1305},
                                        {"Partner neve", "PartnerNev", 2730},
                                        {"Közlemény", "Kozlemeny", 4755},
                                        {"Számlaszám", "Szamlaszam", 0}};
// Column 0 is the invoice key that grdJutalek_DblClick hands to the settlement; it is hidden but
// must stay first.
const QVector<Oszlop> kSzamlaOszlopok = {{"Azon", "AZON", 0},
                                         {"Számlaszám", "SZLASZAM", 1850},
                                         {"Partner", "PNEV", 3600},
                                         {"Bruttó összeg", "BERT", 1440},
                                         {"Teljesítés kelt", "SZTELJ", 1530},
                                         {"Fizetési határidő", "FIZHAT", 1830}};
// Column 0 is the key by which grdUgyfelek_DblClick finds the insurer again in jeloltek_.
const QVector<Oszlop> kJeloltOszlopok = {{"", "BiztKod", 0},
                                         {"Cég neve", "BiztNeve", 3800},
                                         {"Címe", "levcim", 3200},
                                         {"Bankszámlaszám", "UGYNOKKOD", 4000}};
const QVector<Oszlop> kUgyfelOszlopok = {{"", "UGKOD", 0},
                                         {"Név", "UGNEV", 2700},
                                         {"Ir.szám", "ugiszam", 1000},
                                         {"Város", "ugvaros", 1900},
                                         {"Utca, házszám", "ugutca", 3000},
                                         {"Szül. dátum", "ugszdat", 1200},
                                         {"Megbízási kelt", "ugmbszk", 1200}};
// The contract list in its two widths (the second keeps the width of the last column).
QVector<Oszlop> szerzodesOszlopok(bool ugyfele) {
    // The second row is the first without its 2500, so each later width moves one column to the
    // left: the policy number gets 2500 twips in the full list and 1300 in a client's list. The
    // last column then has no width left and gets -1.
    const int w[2][8] = {{0, 2500, 1300, 1600, 1900, 1200, 1200, 950},
                         {0, 1300, 1600, 1900, 1200, 1200, 950, -1}};
    const char* f[8][2] = {{"", "Szerződéssorszám"},  {"Kötvényszám", "KTVSZAM"}, {"Ajánlatszám", "AJSZAM"},
                           {"Biztosító", "BiztNeve"}, {"Módozat", "MODNEVE"},     {"Kezdet", "kezdet"},
                           {"Törlés", "storno"},      {"Éves díj", "edij"}};
    QVector<Oszlop> out;
    for (int i = 0; i < 8; ++i) out.append({f[i][0], f[i][1], w[ugyfele ? 1 : 0][i]});
    return out;
}
const QVector<Oszlop> kJutalekOszlopok = {{"", "Sorszám", 0},
                                          {"Időszak", "IdoszakNev", 1250},
                                          {"Jutaléktípus", "JutTipusNév", 1440},
                                          {"Időszak kezd", "JuTerhK", 1440},
                                          {"Időszak vége", "JuTerhV", 1530},
                                          {"Jutalék alap", "JuAlap", 1200},
                                          {"Jutlék %", "JuSzazal", 1200},
                                          {"Jutlék összeg", "JuOssz", 2100}};

// Lays the list out and fills it from the result in its plain layout.
void tolt(Racs& racs, const QVector<Oszlop>& oszlopok, db::ResultSet rs) {
    // The columns must exist before their widths and headings are set, because the grid may have
    // held a list with another number of columns, such as eight contract columns before six bank
    // item columns.
    racs.setCols(int(oszlopok.size()));
    QStringList mezok;
    for (int i = 0; i < oszlopok.size(); ++i) {
        const Oszlop& o = oszlopok[i];
        // A width of 0 is applied and hides the column; a negative one is skipped, so the column
        // stays as the former list left it.
        if (o.szelesseg >= 0) racs.setColWidthTwips(i, o.szelesseg);
        if (*o.fejlec) racs.setTextMatrix(0, i, QString::fromUtf8(o.fejlec));
        mezok << QString::fromUtf8(o.mezo);
    }
    // The field names are collected in column order, which is what ties a column number in the
    // handlers to a field of the result.
    RacsToltesRekordbol(4, racs, rs, mezok);
}

Racs* lista(QWidget* parent, const char* nev) {
    auto* r = nevvel(new Racs(parent), nev);
    r->setRows(1);
    r->setSelectionMode(Racs::SoronkentiKijeloles);
    return r;
}

}  // namespace

// Builds the widgets first, then connects them, applies the rights, and loads last: Form_Load
// writes into the date boxes and the upper left grid, so it can't run before they exist.
frmCRM::frmCRM(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCRM"));
    setWindowTitle(caption());

    // The form creates the controls of the field table; the pointers below are views of its
    // widgets, fetched by control name, while the three grids are made here by hand.
    mezok_ = std::make_unique<FieldForm>(this, bankInvoiceFields());
    txtUgyfel = mezok_->as<QLineEdit>(QStringLiteral("txtUgyfel"));
    Kezdete = mezok_->as<QLineEdit>(QStringLiteral("Kezdete"));
    Vege = mezok_->as<QLineEdit>(QStringLiteral("Vege"));
    cmdExcelLista = mezok_->as<QPushButton>(QStringLiteral("cmdExcelLista"));
    grdSzerzodesek = lista(this, "grdSzerzodesek");
    grdJutalek = lista(this, "grdJutalek");
    grdUgyfelek = lista(this, "grdUgyfelek");

    auto* felso = new QHBoxLayout;
    felso->addWidget(grdSzerzodesek, 1);
    felso->addWidget(grdJutalek, 1);
    auto* export_ = new QVBoxLayout;
    export_->addWidget(mezok_->group(0, QStringLiteral("export")));
    export_->addStretch();
    auto* also = new QHBoxLayout;
    also->addWidget(grdUgyfelek, 1);
    also->addLayout(export_, 1);
    auto* fo = new QVBoxLayout(this);
    auto* kereses = new QHBoxLayout;
    kereses->addWidget(mezok_->group(0, QStringLiteral("kereses")));
    kereses->addStretch();
    fo->addLayout(kereses);
    fo->addLayout(felso, 1);
    fo->addLayout(also, 1);

    connect(grdSzerzodesek, &Racs::dblClick, this, [this] { grdSzerzodesek_DblClick(); });
    connect(grdUgyfelek, &Racs::dblClick, this, [this] { grdUgyfelek_DblClick(); });
    connect(grdJutalek, &Racs::dblClick, this, [this] { grdJutalek_DblClick(); });
    connect(cmdExcelLista, &QPushButton::clicked, this, [this] { cmdExcelLista_Click(); });
    // The search has no button of its own: the filter lets eventFilter see the key presses of the
    // search box and start it on Enter.
    txtUgyfel->installEventFilter(this);

    VezerloJogAlkalmaz(this, 0);
    resize(1200, 700);
    Form_Load();
}

frmCRM::~frmCRM() = default;

// Both the main Enter key and the one on the keypad start the search, and returning true keeps
// that key press from the line edit. Other events take the normal way.
bool frmCRM::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtUgyfel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            UgyfelKereses();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An invalid result is the sign for "no row" that the callers test. Both checks are needed: the
// grid may hold headings alone, or the current row may stand on a heading although data rows
// exist.
QVariant frmCRM::aktualis(const Racs& racs, int oszlop) {
    if (racs.rows() <= racs.fixedRows() || racs.row() < racs.fixedRows()) return {};
    return racs.textMatrix(racs.row(), oszlop);
}

// Runs at construction and again after a settlement, so it also sets both export dates back to
// today and brings the bank items back if contracts were on show.
void frmCRM::Form_Load() {
    const QString ma = legacy::dateText(clock::today());
    Kezdete->setText(ma);
    Vege->setText(ma);
    guardAction(
        QStringLiteral("Hiba történt a banki tételek betöltésekor."),
        [&] {
            // The query is evaluated before tolt touches the grid. When it throws, the old rows
            // and the old felso_ both stay and still agree; for the same reason the state is set
            // after the fill, here and in the other loaders.
            tolt(*grdSzerzodesek, kTetelOszlopok, feldolgozatlanTetelek(munkamenet().fo()));
            felso_ = FelsoLista::Tetelek;
        },
        caption());
}

// Decides by the number of insurers linked to the account: none leads to the candidates, one or
// more to the open invoices. With contracts on show column 5 is no account, hence the test of
// felso_.
void frmCRM::grdSzerzodesek_DblClick() {
    if (felso_ != FelsoLista::Tetelek) return;
    const QVariant tetel = aktualis(*grdSzerzodesek, 0);
    if (!tetel.isValid()) return;
    const QString szamla = grdSzerzodesek->textMatrix(grdSzerzodesek->row(), 5);
    guardAction(
        QStringLiteral("Hiba történt a számlák keresése közben."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            if (kapcsoltBiztositokSzama(conn, szamla) == 0) {
                // The invoice list and szamlakTetele_ are left alone here: invoices listed for an
                // earlier item stay on show and still belong to that item.
                BiztositoJeloltListaTolt();
                return;
            }
            tolt(*grdJutalek, kSzamlaOszlopok, invoicing::nyitottSzamlak(conn, szamla));
            // Set after the fill, so that the remembered item and the invoices on show change
            // together.
            szamlakTetele_ = tetel;
        },
        caption());
}

// Serves three cases: an item without a linked insurer, the refresh after a link, and the reload
// when the insurer was changed elsewhere. It reads the partner from column 3 of the current row,
// so the upper list must hold bank items; its callers have checked that.
void frmCRM::BiztositoJeloltListaTolt() {
    if (!aktualis(*grdSzerzodesek, 0).isValid()) return;
    const QString partner = grdSzerzodesek->textMatrix(grdSzerzodesek->row(), 3);
    guardAction(
        QStringLiteral("Hiba történt a biztosítók keresése közben."),
        [&] {
            // The result is kept beside the grid because the row versions needed for linking are
            // not among the grid's columns.
            jeloltek_ = biztositoJeloltek(munkamenet().fo(), partner);
            tolt(*grdUgyfelek, kJeloltOszlopok, jeloltek_);
            also_ = AlsoLista::Jeloltek;
        },
        caption());
}

// Links the account of the current bank item to the chosen candidate. The grid supplies the
// insurer's key and the account, jeloltek_ the name and the version.
void frmCRM::grdUgyfelek_DblClick() {
    // Only an insurer candidate takes an account: a client row is never written into an insurer.
    if (also_ != AlsoLista::Jeloltek || felso_ != FelsoLista::Tetelek) return;
    const QVariant biztosito = aktualis(*grdUgyfelek, 0);
    if (!biztosito.isValid() || !aktualis(*grdSzerzodesek, 0).isValid()) return;
    // the version is the one the candidate list read the insurer at, found below (-1: not listed)
    db::Versioned<SzamlaszamKapcsolas> k{
        {biztosito.toLongLong(), QString(), grdSzerzodesek->textMatrix(grdSzerzodesek->row(), 5)}, -1};
    // The row is found by key and not by its position in the grid, so the grid's row numbering,
    // which counts the heading row, does not matter.
    for (int r = 0; r < jeloltek_.recordCount(); ++r)
        if (jeloltek_.at(r, QStringLiteral("BiztKod")).toLongLong() == biztosito.toLongLong()) {
            k.record.biztNev = jeloltek_.at(r, QStringLiteral("BiztNeve")).toString();
            k.version = db::rowVersionOf(jeloltek_, r);
        }
    // linked over the insurer as the list read it; when another workstation stored the insurer
    // since, the list is read again on Yes
    bool kapcsolva = false;
    guardAction(
        QStringLiteral("Hiba történt a bankszámlaszám rögzítésekor."),
        [&] {
            kapcsolva = storeOrOfferReload([&] { szamlaszamKapcsol(munkamenet().fo(), k); },
                                           [&] { BiztositoJeloltListaTolt(); }, caption());
        },
        caption());
    // Reading the list again shows the new account and fetches the version the link left behind.
    // Without it a second link to the same insurer would carry the old version and be refused as
    // changed. It stands outside the guard above, so a failure to read is reported under its own
    // message and not as a failed link.
    if (kapcsolva) BiztositoJeloltListaTolt();
}

// Settles with the item in szamlakTetele_, not with the row now current in the upper list. If the
// invoices were listed for item 12 and the user has since moved to item 15, the settlement still
// uses item 12.
void frmCRM::grdJutalek_DblClick() {
    const QVariant szamla = aktualis(*grdJutalek, 0);
    if (!szamla.isValid() || !szamlakTetele_.isValid()) return;
    std::optional<QString> elutasitas;
    // There are two kinds of failure. An error makes guardAction return false, and the invoices
    // stay listed for another try; a refusal comes back as a text in elutasitas, is shown as a
    // warning, and the lists are then reset as after a success.
    if (!guardAction(
            QStringLiteral("Hiba történt a számla kiegyenlítésekor."),
            [&] {
                elutasitas = invoicing::szamlaKiegyenlit(munkamenet().fo(), szamlakTetele_.toLongLong(),
                                                         szamla.toLongLong());
            },
            caption()))
        return;
    if (elutasitas) showMessage(*elutasitas, caption(), Icon::Warning);
    // The invoices were listed for the item just used: they wait for the next item's double-click.
    grdJutalek->setRows(1);
    // Without a remembered item a further double-click in this list does nothing, so the same item
    // can't be used again from here; Form_Load then reads which items are still unprocessed.
    szamlakTetele_ = QVariant();
    Form_Load();
}

// Both dates must parse before anything is read; one bad or empty date box ends the export with a
// warning.
void frmCRM::cmdExcelLista_Click() {
    const std::optional<QDate> tol = legacy::parseDate(Kezdete->text());
    const std::optional<QDate> ig = legacy::parseDate(Vege->text());
    if (!tol || !ig) {
        showMessage(QStringLiteral("Nem jó dátumot adott meg"), caption(), Icon::Warning);
        return;
    }
    Munkamenet& m = munkamenet();
    guardAction(
        QStringLiteral("Hiba történt a banki tételek kiírásakor."),
        [&] {
            const db::ResultSet rs = tetelekIdoszakban(m.fo(), *tol, *ig);
            m.ExportFajlNev = QStringLiteral("BankkivonatTetelek");
            ListaExcelbeMent(ListRows(rs), m.ExportFajlNev);
            // The name is looked at again after the export, and nothing is opened when it is empty
            // by then.
            if (!m.ExportFajlNev.isEmpty()) ListaFajlMegnyit(m.ExportFajlNev);
        },
        caption());
}

// Replaces the candidates in the lower list. Once also_ says clients, a double-click there links
// nothing, and the leftover jeloltek_ is not consulted until candidates are listed again.
void frmCRM::UgyfelKereses() {
    guardAction(
        QStringLiteral("Hiba történt az ügyfelek keresése közben."),
        [&] {
            tolt(*grdUgyfelek, kUgyfelOszlopok, ugyfelKereses(munkamenet().fo(), txtUgyfel->text()));
            also_ = AlsoLista::Ugyfelek;
        },
        caption());
}

// Each state is set right after its own list is filled. If reading the contracts fails, the
// clients are already shown and marked as such, while the upper list keeps its former rows and
// state.
void frmCRM::UgyfelEsSzerzodesListaTolt() {
    guardAction(
        QStringLiteral("Hiba történt az ügyfelek és szerződések betöltésekor."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            tolt(*grdUgyfelek, kUgyfelOszlopok, ugyfelekNevvel(conn));
            also_ = AlsoLista::Ugyfelek;
            tolt(*grdSzerzodesek, szerzodesOszlopok(false), szerzodesLista(conn));
            // From here on double-clicks on the upper left and lower lists are ignored, until
            // Form_Load puts the bank items back.
            felso_ = FelsoLista::Szerzodesek;
        },
        caption());
}

// Narrows the upper list to the current client's contracts. It needs clients in the lower list,
// since a candidate's key in column 0 would be taken for a client code.
void frmCRM::UgyfelSzerzodesListaTolt() {
    if (also_ != AlsoLista::Ugyfelek) return;
    const QVariant ugyfel = aktualis(*grdUgyfelek, 0);
    if (!ugyfel.isValid()) return;
    guardAction(
        QStringLiteral("Hiba történt a szerződések betöltésekor."),
        [&] {
            tolt(*grdSzerzodesek, szerzodesOszlopok(true),
                 szerzodesLista(munkamenet().fo(), ugyfel.toLongLong()));
            felso_ = FelsoLista::Szerzodesek;
        },
        caption());
}

// Shows the commissions of the current contract in the grid that otherwise holds invoices; column
// 0 is a contract key only while contracts are on show.
void frmCRM::SzerzodesJutalekListaTolt() {
    if (felso_ != FelsoLista::Szerzodesek) return;
    const QVariant szerzodes = aktualis(*grdSzerzodesek, 0);
    if (!szerzodes.isValid()) return;
    guardAction(
        QStringLiteral("Hiba történt a jutalékok betöltésekor."),
        [&] {
            tolt(*grdJutalek, kJutalekOszlopok,
                 szerzodesJutalekai(munkamenet().fo(), szerzodes.toLongLong()));
            // Column 0 now holds commission item keys. Were the remembered item kept, a
            // double-click would settle the invoice that happens to have the same number.
            szamlakTetele_ = QVariant();
        },
        caption());
}

}  // namespace kelvora::commission::checking
