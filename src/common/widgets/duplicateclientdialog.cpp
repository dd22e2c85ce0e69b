/*
 * Lists the similar clients in a grid and turns the user's action into an answer in the shared
 * letezoUgyfel() value, which outlives the dialog. The constructor lays out an empty grid, and
 * ListaTolt fills it before the dialog is shown. Each handler that answers writes the key and the
 * row text, then sets valaszolt_ and accepts. Until that flag is set, Esc and close requests leave
 * the dialog open.
 */
#include "common/widgets/duplicateclientdialog.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/dialogcommands.h"

#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "common/widgets/duplicateclient.h"
#include "common/widgets/grid.h"
#include "common/widgets/pickers.h"
#include "common/widgets/typedahead.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora {

namespace {
// Widths of the visible columns in twips; the key column is hidden.
constexpr int kOszlopSzelessegek[] = {2400, 600, 1700, 2500, 1100, 0};
constexpr int kOszlopok = 6;
}  // namespace

LetezoUgyfelAblak::LetezoUgyfelAblak(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LétezőÜgyfél"));
    setWindowTitle(QStringLiteral("Létező ügyfelek"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    UgyfelLista = new Racs(this);
    UgyfelLista->setObjectName(QStringLiteral("ÜgyfélLista"));
    CancelButton = new QPushButton(QStringLiteral("&Szerepel a listán, nem rögzítem"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    OKButton = new QPushButton(QStringLiteral("&Nincs a listában"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // An auto-default button takes Enter over in a QDialog once it has the focus, which would
    // compete with the default command set below.
    for (QPushButton* b : {CancelButton, OKButton}) b->setAutoDefault(false);
    // Enter answers "not in the list"; Esc gives no answer, the window waits for one
    setDialogCommands(this, OKButton, nullptr);

    auto* gombok = new QHBoxLayout;
    gombok->addStretch(1);
    gombok->addWidget(CancelButton);
    gombok->addWidget(OKButton);
    auto* fo = new QVBoxLayout(this);
    fo->addWidget(UgyfelLista, 1);
    fo->addLayout(gombok);
    openAtContentSize(this);

    alapElrendezes();
    tovabbGepeles_ = new TypedAhead(this);
    connect(CancelButton, &QPushButton::clicked, this, &LetezoUgyfelAblak::SzerepelAListan);
    connect(OKButton, &QPushButton::clicked, this, &LetezoUgyfelAblak::NincsAListaban);
    connect(UgyfelLista, &Racs::dblClick, this, &LetezoUgyfelAblak::SorDuplaKattintas);
}

void LetezoUgyfelAblak::alapElrendezes() {
    UgyfelLista->setCols(kOszlopok);
    UgyfelLista->setFixedRows(1);
    UgyfelLista->setRows(2);
    UgyfelLista->setSelectionMode(Racs::SoronkentiKijeloles);
    UgyfelLista->setHeadings({QStringLiteral("Ügyfél neve"), QStringLiteral("Irányítószám"),
                              QStringLiteral("Város"), QStringLiteral("Utca, házszám"),
                              QStringLiteral("Szül. dátum"), QStringLiteral("Sorszáma")});
    for (int c = 0; c < kOszlopok; ++c) UgyfelLista->setColWidthTwips(c, kOszlopSzelessegek[c]);
    UgyfelLista->setRow(1);
}

void LetezoUgyfelAblak::ListaTolt(const db::ResultSet& rs) {
    Racs::BulkUpdate egyben(*UgyfelLista);
    // One heading row plus the records, with at least one data row: 3 records give 4 rows, and 0
    // records give 2, so that setRow(1) below still has a row to select.
    UgyfelLista->setRows(1 + std::max(1, rs.recordCount()));
    for (int r = 0; r < rs.recordCount(); ++r) {
        // The key comes first in the result but last in the grid, so the other columns move one to
        // the left: the name, result column 1, lands in grid column 0, and the birth date, column
        // 5, in grid column 4.
        for (int c = 0; c < 5; ++c) UgyfelLista->setTextMatrix(r + 1, c, listText(rs.at(r, c + 1)));
        UgyfelLista->setTextMatrix(r + 1, 5, listText(rs.at(r, 0)));
    }
    UgyfelLista->setRow(1);
    UgyfelLista->setCol(0);
}

// Reads the key back from the text in the hidden column 5 of the current row, so the column order
// here and in ListaTolt must stay the same.
qint32 LetezoUgyfelAblak::kivalasztottKulcs() const {
    return qint32(legacy::val(UgyfelLista->textMatrix(UgyfelLista->row(), 5)));
}

void LetezoUgyfelAblak::SzerepelAListan() {
    letezoUgyfel().Kivalasztott = kivalasztottKulcs();
    letezoUgyfel().KivAdatai.clear();
    valaszolt_ = true;
    accept();
}

void LetezoUgyfelAblak::NincsAListaban() {
    letezoUgyfel().Kivalasztott = -1;
    letezoUgyfel().KivAdatai.clear();
    valaszolt_ = true;
    accept();
}

void LetezoUgyfelAblak::SorDuplaKattintas() {
    const int sor = UgyfelLista->row();
    // With the current row among the headings there is no client to answer with, and the dialog
    // stays open.
    if (sor < UgyfelLista->fixedRows()) return;
    QString adatok;
    // An empty cell still adds its ";", so each value keeps its place in the text.
    for (int c = 0; c < 5; ++c) adatok += UgyfelLista->textMatrix(sor, c) + QLatin1Char(';');
    letezoUgyfel().Kivalasztott = kivalasztottKulcs();
    letezoUgyfel().KivAdatai = adatok;
    valaszolt_ = true;
    accept();
}

// QDialog calls reject() on Esc, and the inherited version would close the dialog.
void LetezoUgyfelAblak::reject() {
    // Escape does not answer the question.
}

// A close event arrives accepted, so it needs refusing just while no answer exists. The handlers
// therefore set valaszolt_ before they call accept().
void LetezoUgyfelAblak::closeEvent(QCloseEvent* event) {
    if (!valaszolt_) event->ignore();
}

}  // namespace kelvora
