/*
 * Runs the window where a contract's premium notices are listed, entered, changed, issued,
 * reprinted and cancelled. The current contract row decides which notices are loaded, and the
 * current notice row decides what the fields show and which buttons are open. allapot_ carries the
 * mode: 0 while browsing, 1 while a notice is edited, and 100 lower while a list is being filled,
 * so that row changes caused by the filling are ignored. Button clicks go through parancs, which
 * calls the store functions and then sets the buttons again. A reload of the notices must be
 * followed by a refresh of the fields.
 */
#include "invoicing/notices/noticewindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/textroom.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "invoicing/notices/dueinstalments.h"
#include "invoicing/notices/enterwatch.h"
#include "invoicing/notices/listsearch.h"
#include "invoicing/notices/noticeprint.h"
#include "invoicing/notices/noticestore.h"
#include "invoicing/notices/noticewindowfields.h"
#include "invoicing/windowkit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::invoicing::notices {

namespace {
// Positions in a row of contractNotices, in the order that query gives its columns, so a column
// added or moved there has to be followed here. DE_OSSZEG as stored comes after kVersion and has
// no name here, since the amount box is filled from the rounded kOsszeg.
enum Column {
    kKezd = 0,
    kVeg,
    kOsszeg,
    kBef,
    kEdij,
    kSzerz,
    kBizt,
    kMod,
    kRendszam,
    kSzerzodo,
    kFizmod,
    kDeId,
    kDeSzla,
    kDeCsekk,
    kDeTipus,
    kStorno,
    kVersion
};

// NULL becomes an empty text, and a date is written in one form whether it arrives as a QDate or
// as text. Text that cannot be parsed as a date is shown as stored, so the odd value stays
// visible.
QString dateCell(const QVariant& v) {
    if (v.isNull()) return QString();
    const QDate d =
        v.typeId() == QMetaType::QDate ? v.toDate() : legacy::parseDate(v.toString()).value_or(QDate());
    return d.isValid() ? legacy::dateText(d) : v.toString();
}

}  // namespace

// FieldForm has to exist before as<> can look up a control, and the lists are loaded last because
// filling them touches the grids, the empty-list label and the notice fields.
FrmDijeloiras::FrmDijeloiras(QWidget* parent) : QWidget(parent), szerkeszto_(noticeWindowFields()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(caption());
    mezok_ = std::make_unique<FieldForm>(this, noticeWindowFields());
    const FieldForm& m = *mezok_;
    // Control names such as TxtVég hold accented letters, so they are read as UTF-8; as Latin-1
    // the lookup would use a different name.
    const auto mezo = [&m](const char* nev) { return m.as<QLineEdit>(QString::fromUtf8(nev)); };
    auto* fo = new QHBoxLayout(this);

    // the contract list with its two searches on the left
    const struct {
        // One entry per grid. The arrays have room for four columns, and oszlopok keeps the loops
        // away from the unused fourth place of the contract list.
        const char* fejlec[4];
        int szelesseg[4];
        int oszlopok;
    } kRacsok[] = {{{"Kötvényszám", "Módozat", "Ügyfél", nullptr}, {950, 700, 2000, 0}, 3},
                   {{"Díj kezdete", "Díj Vége", "Díj összeg", "Csekk/Szla"}, {1200, 1200, 1500, 2000}, 4}};
    for (int i = 0; i < 2; ++i) {
        Racs* r = m.as<Racs>(fieldKey("FGData", i));
        FGData[size_t(i)] = r;
        r->setCols(kRacsok[i].oszlopok);
        r->setRows(1);
        for (int c = 0; c < kRacsok[i].oszlopok; ++c) {
            r->setColWidthTwips(c, kRacsok[i].szelesseg[c]);
            r->setTextMatrix(0, c, QString::fromUtf8(kRacsok[i].fejlec[c]));
        }
        // Connected after the columns and the header row are set up, so that setup does not reach
        // racsValtas.
        connect(r, &Racs::rowColChange, this, [this, i] { racsValtas(i); });
    }
    auto* bal = new QVBoxLayout;
    bal->addWidget(FGData[0], 1);
    lblUres = m.as<QLabel>(QStringLiteral("lblUres"));
    lblUres->setText(noCollectedContractText());
    lblUres->setWordWrap(true);
    lblUres->hide();
    bal->addWidget(lblUres);
    for (int i = 0; i < 2; ++i) {
        QLineEdit* t = m.as<QLineEdit>(fieldKey("TxtKeres", i));
        // Both ways of searching end in kereses; the flag it gets matters only for the client
        // search, where true asks for the next match.
        connect(t, &QLineEdit::textChanged, this, [this, i] { kereses(i, false); });
        t->installEventFilter(new EnterWatch(t, [this, i] { kereses(i, true); }));
        TxtKeres[size_t(i)] = t;
    }
    auto* keresok = new QGridLayout;
    mezok_->layOut(keresok, 0, QStringLiteral("kereses"));
    bal->addLayout(keresok);
    fo->addLayout(bal, 1);

    // the notices on the top right, the notice's fields under them, the buttons at the right edge
    auto* jobb = new QVBoxLayout;
    jobb->addWidget(FGData[1], 1);
    auto* also = new QHBoxLayout;
    auto* keret = new QGroupBox(QStringLiteral("Díjelőírás adatai"), this);
    auto* urlap = new QGridLayout(keret);
    mezok_->layOut(urlap, 0, QStringLiteral("dijeloiras"));
    urlap->setRowStretch(4, 1);  // the fields stand at the top of their frame
    TxtDKezd = mezo("TxtDKezd");
    TxtVég = mezo("TxtVég");
    TxtÖsszeg = mezo("TxtÖsszeg");
    TxtÉvesDíj = mezo("TxtÉvesDíj");
    // room for a whole date and a whole amount
    for (QLineEdit* d : {TxtDKezd, TxtVég}) setFieldSample(d, QString::fromLatin1(kDateSample));
    for (QLineEdit* a : {TxtÖsszeg, TxtÉvesDíj}) setFieldSample(a, QString::fromLatin1(kAmountSample));
    also->addWidget(keret, 1);
    auto* gombok = new QVBoxLayout;
    // The buttons are laid out in table order but stored under their own index, so OK and Mégsem
    // (3 and 4) stand last on screen while CmdB[3] and CmdB[4] still find them.
    for (const FieldSpec& f : m.table()) {
        if (f.kind != FieldKind::Button) continue;
        auto* b = m.as<QPushButton>(fieldKey(f));
        const int i = f.index;
        connect(b, &QPushButton::clicked, this, [this, i] { parancs(i); });
        CmdB[size_t(i)] = b;
        gombok->addWidget(b);
    }
    gombok->addStretch(1);
    also->addLayout(gombok);
    jobb->addLayout(also);
    fo->addLayout(jobb, 1);
    // a notice being entered or changed is not lost unasked when the window closes
    escBezarja(this, [this] { return allapot_ > 0; });

    // Contracts come first, because the notice list is queried for the contract row that is
    // current after the first fill.
    guardAction(
        QStringLiteral("A díjelőírások betöltése közben hiba történt."),
        [this] {
            szerzodesListaTolt();
            dijeloirasListaTolt();
        },
        caption());
    dijeloirasMezokTolt();
    dijeloirasGombAllapot();
}

// Turns the grid row into a record position: with one fixed row, grid row 3 is record 2. Gives -1
// when the current row is a header row or lies beyond the records, so callers must test before
// using it as an index.
int FrmDijeloiras::szerzodesSor() const {
    const int r = FGData[0]->row() - FGData[0]->fixedRows();
    return r >= 0 && r < szerzodesek_.recordCount() ? r : -1;
}

// Same conversion for the notices, also -1 for none. It holds only while the grid and
// dijeloirasok_ come from the same load.
int FrmDijeloiras::dijeloirasSor() const {
    const int r = FGData[1]->row() - FGData[1]->fixedRows();
    return r >= 0 && r < dijeloirasok_.recordCount() ? r : -1;
}

// The contract key is column 0 of collectedContracts; -1 when no contract row is current.
int FrmDijeloiras::aktualisSzerzodes() const {
    const int r = szerzodesSor();
    return r < 0 ? -1 : szerzodesek_.at(r, 0).toInt();
}

// Defined here because the header only forward-declares FieldForm, and the unique_ptr needs the
// complete type to delete it.
FrmDijeloiras::~FrmDijeloiras() = default;

void FrmDijeloiras::szerzodesListaTolt() {
    szerzodesek_ = collectedContracts(munkamenet().fo());
    // Subtracting instead of assigning keeps the mode underneath: 0 becomes -100 and returns to 0,
    // 1 becomes -99 and returns to 1. Both are negative, which racsValtas takes as "ignore".
    allapot_ -= 100;
    refillGrid(*FGData[0], szerzodesek_,
               {QStringLiteral("KTVSZAM"), QStringLiteral("MODROVNEV"), QStringLiteral("UGNEV")});
    allapot_ += 100;
    // An empty list alone does not prove that nothing is ticked, since a ticked contract without a
    // policy number is not listed either. The second query runs only when the list is empty.
    lblUres->setVisible(szerzodesek_.recordCount() == 0 && !anyCollectedContract(munkamenet().fo()));
}

// Replaces the records and the grid rows together, but leaves the fields and buttons as they were;
// callers refresh those afterwards.
void FrmDijeloiras::dijeloirasListaTolt() {
    const int szerzodes = aktualisSzerzodes();
    dijeloirasok_ = contractNotices(munkamenet().fo(), szerzodes);
    allapot_ -= 100;
    Racs& r = *FGData[1];
    // Drops the previous contract's rows and keeps the header before the new ones are filled in.
    r.setRows(r.fixedRows());
    RacsToltesRekordbol(8, r, dijeloirasok_,
                        {QStringLiteral("DE_KEZD"), QStringLiteral("DE_VEG"), QStringLiteral("DIJELOIR"),
                         QStringLiteral("BEF")});
    dijeloirasok_.moveFirst();
    allapot_ += 100;
}

// Shows the current notice, or empty dates and zero amounts when there is none. It overwrites
// whatever was typed, so it must not run in the middle of an edit.
void FrmDijeloiras::dijeloirasMezokTolt() {
    const int r = dijeloirasSor();
    if (r < 0) {
        TxtDKezd->clear();
        TxtVég->clear();
        TxtÖsszeg->setText(QStringLiteral("0"));
        TxtÉvesDíj->setText(QStringLiteral("0"));
        return;
    }
    TxtDKezd->setText(dateCell(dijeloirasok_.at(r, kKezd)));
    TxtVég->setText(dateCell(dijeloirasok_.at(r, kVeg)));
    TxtÖsszeg->setText(mezoSzam(dijeloirasok_.at(r, kOsszeg)));
    TxtÉvesDíj->setText(mezoSzam(dijeloirasok_.at(r, kEdij)));
}

// Rights and the field tags set the buttons first, then the row's own limits are applied. The
// second step only disables, so it cannot open a button that the rights have closed.
void FrmDijeloiras::dijeloirasGombAllapot() {
    VezerloJogAlkalmaz(this, allapot_);
    // During an edit the tags decide alone; the limits below concern browsing.
    if (allapot_ != 0) return;
    const int r = dijeloirasSor();
    if (r < 0) {
        for (int i : {1, 2, 6, 7}) CmdB[size_t(i)]->setEnabled(false);
        // a contract without notices can have none changed
        CmdB[5]->setEnabled(false);
        // A contract without notices can still get its first one, so the button for a new notice
        // closes only when there is no contract either.
        if (aktualisSzerzodes() < 0) CmdB[0]->setEnabled(false);
        return;
    }
    // A notice counts as issued when it stands on a cheque line or an invoice line. Issued ones
    // lose change, issue and cancel mark (5, 1, 7); the others lose reprint and document
    // cancellation (2, 6).
    const bool kiallitott = !dijeloirasok_.at(r, kDeCsekk).isNull() || !dijeloirasok_.at(r, kDeSzla).isNull();
    if (kiallitott)
        for (int i : {5, 1, 7}) CmdB[size_t(i)]->setEnabled(false);
    else
        for (int i : {2, 6}) CmdB[size_t(i)]->setEnabled(false);
}

// A move in the contract grid (0) reloads the notices and then the fields, a move in the notice
// grid (1) only the fields.
void FrmDijeloiras::racsValtas(int index) {
    // A list is being filled, so the grid and its records may not match yet.
    if (allapot_ < 0) return;
    guardAction(
        QStringLiteral("A díjelőírások betöltése közben hiba történt."),
        [this, index] {
            // While a notice is edited, a row change must not replace the typed values.
            if (allapot_ != 0) return;
            if (index == 0 && szerzodesSor() >= 0) dijeloirasListaTolt();
            dijeloirasMezokTolt();
        },
        caption());
    dijeloirasGombAllapot();
}

// Searches the policy number (index 0) or the client name (index 1) and moves the contract row,
// which in turn loads that contract's notices. It does nothing while a notice is edited, as the
// move would change the contract under it.
void FrmDijeloiras::kereses(int index, bool tovabb) {
    if (szerzodesek_.recordCount() == 0 || allapot_ != 0) return;
    const QString s = TxtKeres[size_t(index)]->text().trimmed();
    if (s.isEmpty()) return;
    Racs& racs = *FGData[0];
    QStringList cellak;
    const int oszlop = index == 0 ? 0 : 2;
    // Header rows are left out, so a hit is a position among the records and gets fixedRows added
    // back before it is used as a grid row.
    for (int r = racs.fixedRows(); r < racs.rows(); ++r) cellak << racs.textMatrix(r, oszlop);
    // A current row inside the header counts as the first record.
    const int jelen = qMax(0, racs.row() - racs.fixedRows());
    // The policy number search can rely on sorted cells because collectedContracts orders by
    // policy number; client names come in no such order and are searched cyclically.
    const int talalt = index == 0 ? sortedPrefixSearch(cellak, jelen, s, false)
                                  : cyclicPrefixSearch(cellak, jelen, s, tovabb);
    if (talalt < 0) return;
    // Comparing the grid row as well matters when jelen was raised to 0: with one fixed row and
    // grid row 0, a hit at record 0 still has to move to row 1.
    if (talalt == jelen && racs.row() == talalt + racs.fixedRows()) return;
    racs.setRow(talalt + racs.fixedRows());
}

// Runs the command of the button with this index. It is public, so the cases test the row or the
// mode themselves instead of relying on disabled buttons. A return inside the lambda ends only the
// command, and the buttons are still refreshed below.
void FrmDijeloiras::parancs(int index) {
    guardAction(
        QStringLiteral("A díjelőírás műveletének végrehajtása közben hiba történt."),
        [this, index] {
            db::Connection& conn = munkamenet().fo();
            const int r = dijeloirasSor();
            switch (index) {
                case 0: {  // the next notice as the view proposes it
                    const int sz = szerzodesSor();
                    if (sz < 0) return;
                    // Column 1 is the policy number; the proposal is looked up by it, not by the
                    // contract key.
                    const auto p = proposalFor(conn, szerzodesek_.at(sz, 1).toString());
                    ujDijeloiras_ = true;
                    allapot_ = 1;
                    // A new notice has no listed version, so what an earlier change loaded must
                    // not stay in the editor.
                    szerkeszto_.clear();
                    if (p) {
                        TxtDKezd->setText(p->kezdes.isValid() ? legacy::dateText(p->kezdes) : QString());
                        TxtVég->setText(p->deKovdat.isValid() ? legacy::dateText(p->deKovdat) : QString());
                        // Whole amount with halves going to the even neighbour: 12500.5 gives
                        // 12500 and 12501.5 gives 12502. The cast to an integer matters too, since
                        // QString::number would write a double like 1234567 as 1.23457e+06.
                        TxtÖsszeg->setText(p->dij.isNull() ? QStringLiteral("0")
                                                           : QString::number(qint64(legacy::roundHalfEven(
                                                                 p->dij.toDouble(), 0))));
                        TxtÉvesDíj->setText(mezoSzam(p->edij));
                    } else {  // no proposal: the fields are typed by hand
                        TxtDKezd->clear();
                        TxtVég->clear();
                        TxtÖsszeg->setText(QStringLiteral("0"));
                    }
                    TxtDKezd->setFocus();
                    break;
                }
                case 1:
                    if (r >= 0) kiallit();
                    break;
                case 2:
                    if (r >= 0) csakNyomtat();
                    break;
                case 3:
                    if (allapot_ == 1) dijeloirasRogzit();
                    break;
                case 4:
                    // Giving up needs no query: the grid and its records were untouched by the
                    // edit, so the fields are simply filled again from the listed row.
                    allapot_ = 0;
                    ujDijeloiras_ = false;
                    dijeloirasMezokTolt();
                    break;
                case 5:
                    if (r >= 0) modositasKezd();
                    break;
                case 6:
                    if (r >= 0) storno();
                    break;
                case 7:
                    if (r < 0) return;
                    // Asked first, because the mark is set for good.
                    if (!askYesNo(QStringLiteral("Biztos, hogy stornózni szeretné a díjelőírást?"),
                                  caption()))
                        return;
                    cancelNotice(conn, dijeloirasok_.at(r, kDeId).toInt());
                    dijeloirasListaTolt();
                    dijeloirasMezokTolt();
                    break;
                default:
                    break;
            }
        },
        caption());
    dijeloirasGombAllapot();
}

// The listed notice's change begun: its editor loaded as listed, its fields open.
void FrmDijeloiras::modositasKezd() {
    allapot_ = 1;
    ujDijeloiras_ = false;
    // The editor takes the field texts as they are now for the listed state, so the fields must
    // already show the current row when this runs.
    szerkeszto_.load(dijeloirasok_, dijeloirasSor(), editorValues(szerkeszto_, *mezok_));
    // The fields open only in mode 1, and Qt gives no focus to a disabled widget, so this comes
    // before setFocus.
    dijeloirasGombAllapot();
    TxtDKezd->setFocus();
}

// Stores a new notice (deId 0) or the change of the listed one. There are two separate results:
// kimenet tells how the store against the listed version ended, and hiba holds a refusal of the
// entry itself.
void FrmDijeloiras::dijeloirasRogzit() {
    const int r = dijeloirasSor();
    const int deId = ujDijeloiras_ || r < 0 ? 0 : dijeloirasok_.at(r, kDeId).toInt();
    if (!ujDijeloiras_ && deId == 0) return;
    const int contract = aktualisSzerzodes();
    int stored = 0;
    std::optional<Refusal> hiba;
    // another workstation's change of the notice since it was listed: asked, and on Yes the notice
    // as it stored it, in a change of it with the fields she changed put back
    const StoreOutcome kimenet = storeKeepingTyping(
        szerkeszto_, mezok_.get(),
        {.store =
             [&] {
                 const NoticeEntry e{deId, contract, TxtDKezd->text(), TxtVég->text(), TxtÖsszeg->text()};
                 hiba = saveNotice(munkamenet().fo(), szerkeszto_.over(e), stored, szerkeszto_.storedBase());
             },
         .reload =
             [&] {
                 ujDijeloiras_ = false;
                 // Back to browsing before the reload, so that the setRow below is handled as an
                 // ordinary row change.
                 allapot_ = 0;
                 dijeloirasListaTolt();
                 for (int i = 0; i < dijeloirasok_.recordCount(); ++i)
                     if (dijeloirasok_.at(i, kDeId).toInt() == deId)
                         FGData[1]->setRow(i + FGData[1]->fixedRows());
                 dijeloirasMezokTolt();
                 const int sor = dijeloirasSor();
                 // True only when the same notice is current again; resume opens whichever row is
                 // current.
                 return sor >= 0 && dijeloirasok_.at(sor, kDeId).toInt() == deId;
             },
         .resume = [this] { modositasKezd(); }},
        caption(), this);
    if (kimenet != StoreOutcome::Stored) return;
    // A refused entry stays in mode 1 with its texts kept, so the user can correct the named field
    // and press OK again.
    if (hiba) {
        showMessage(hiba->message, caption(), Icon::Critical);
        focusField(this, hiba->focus);
        return;
    }
    ujDijeloiras_ = false;
    allapot_ = 0;
    dijeloirasListaTolt();
    // The list is ordered by start date, so a new or changed notice may stand anywhere; it is
    // found by the DE_ID that saveNotice returned.
    for (int i = 0; i < dijeloirasok_.recordCount(); ++i)
        if (dijeloirasok_.at(i, kDeId).toInt() == stored) FGData[1]->setRow(i + FGData[1]->fixedRows());
    dijeloirasMezokTolt();
}

// The chosen notice only supplies the client and the payment method. With rq.only left empty, all
// open notices of that client's contracts with the same method go on one document.
void FrmDijeloiras::kiallit() {
    const int r = dijeloirasSor();
    IssueRequest rq;
    rq.client = dijeloirasok_.at(r, kSzerzodo).toInt();
    // Zero, and NULL which converts to 0, means cheque; every other value is treated as transfer.
    rq.payMethod = dijeloirasok_.at(r, kFizmod).toInt() == 0 ? 0 : 1;
    const bool csekkes = rq.payMethod == 0;
    const IssueResult e = issueNotices(munkamenet().fo(), rq);
    // Reloaded before the result is looked at, so the list is current even after a refusal or when
    // nothing was left to issue.
    dijeloirasListaTolt();
    dijeloirasMezokTolt();
    if (e.refusal) {
        showMessage(e.refusal->message, caption(), Icon::Critical);
        return;
    }
    if (!e.issued()) {
        showMessage(nothingToIssueText(), caption(), Icon::Information);
        return;
    }
    // The issue's transaction is finished by now, so the notices stay issued whatever happens to
    // the print.
    if (csekkes)
        printChequeOfLine(e.lastLine, this);
    else
        printInvoice(e.document, e.year, this);
}

void FrmDijeloiras::csakNyomtat() {
    const int r = dijeloirasSor();
    db::Connection& conn = munkamenet().fo();
    // DE_TIPUS 0 is a cheque, but NULL also converts to 0, hence the separate NULL test.
    if (dijeloirasok_.at(r, kDeTipus).toInt() == 0 && !dijeloirasok_.at(r, kDeTipus).isNull()) {
        const int line = chequeLineOfNotice(conn, dijeloirasok_.at(r, kDeId).toInt());
        if (line > 0) printChequeOfLine(line, this);
        return;
    }
    // DE_SZLA names an invoice line, while printing needs the invoice it belongs to.
    const int szamla = invoiceOfLine(conn, dijeloirasok_.at(r, kDeSzla).toInt());
    if (szamla <= 0) {
        showMessage(QStringLiteral("Számlát nem találom!"), caption(), Icon::Critical);
        return;
    }
    printInvoice(szamla, QString(), this);
}

// Cancels the whole document behind the notice, so other notices on it are affected too. A cheque
// is cancelled here at once; for an invoice only the request is handed to the invoice editor.
void FrmDijeloiras::storno() {
    const int r = dijeloirasSor();
    const QString bef = dijeloirasok_.at(r, kBef).toString();
    db::Connection& conn = munkamenet().fo();
    if (dijeloirasok_.at(r, kDeTipus).toInt() == 0 && !dijeloirasok_.at(r, kDeTipus).isNull()) {
        if (!askYesNo(QStringLiteral("Biztos, hogy stornózni szeretné a %1 számú csekket?").arg(bef),
                      caption()))
            return;
        int felszabadult = 0;
        const auto hiba = cancelCheque(conn, dijeloirasok_.at(r, kDeCsekk).toInt(), felszabadult);
        // Refreshed before the message, because a refusal means that this list was out of date.
        dijeloirasListaTolt();
        dijeloirasMezokTolt();
        if (hiba) showMessage(hiba->message, caption(), Icon::Critical);
        return;
    }
    if (!askYesNo(QStringLiteral("Biztos, hogy stornózni szeretné a %1 számú számlát?").arg(bef), caption()))
        return;
    const int szamla = invoiceOfLine(conn, dijeloirasok_.at(r, kDeSzla).toInt());
    if (szamla <= 0) {
        showMessage(QStringLiteral("Számlát nem találom!"), caption(), Icon::Critical);
        return;
    }
    Munkamenet& m = munkamenet();
    // Both session values have to be set before the editor is created.
    m.SzamlaErtek5 = szamla;
    m.SzamlaErtek6 = 3;
    // the editor takes the request when it opens and makes the credit note; its numbering frees
    // the notices, which a later reload shows
    if (QWidget* w = WindowRegistry::create(QStringLiteral("FrmInvoice"))) w->show();
    dijeloirasListaTolt();
    dijeloirasMezokTolt();
}

// Makes the window available by name. The bare new has no owner here; WA_DeleteOnClose frees the
// window when it closes.
void registerNoticeWindow() {
    WindowRegistry::registerForm(FrmDijeloiras::formName(), [] { return new FrmDijeloiras; });
}

}  // namespace kelvora::invoicing::notices
