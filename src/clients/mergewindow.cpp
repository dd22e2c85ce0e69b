/*
 * Lets the user merge duplicate clients in steps that hand on through two grids. A letter button
 * or a typed beginning fills the upper grid; a click on a client or on a rule, or Enter in the
 * beginning field, makes gyujt() fill the lower grid with candidates. The merge button then passes
 * on the codes of the marked candidates. The grids themselves hold the state: the picked client's
 * code is in column 5 of the upper grid, a candidate's code in column 6 and its mark in column 7
 * of the lower one. A new search above therefore empties the lower grid first.
 */
#include "clients/mergewindow.h"
#include "clients/mergefields.h"
#include "common/rules/actionguard.h"
#include "common/widgets/contentsize.h"

#include "common/rules/keycodes.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/optiongroup.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/textroom.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvora::clients {

namespace {
// Columns of the lower grid, as alsoRacsBeallit() lays them out. The upper grid has its client
// code in column 5, so these do not fit there.
constexpr int kJelOszlop = 7;
constexpr int kKodOszlop = 6;
const QString kJel = QStringLiteral("A");
}  // namespace

// The position is what ties a button to its letter: 0 to 25 are A to Z and 26 to 34 the accented
// letters, so LabelA_Click(26) lists the names beginning with Á.
QStringList frmUgyfelPartalanito::betuk() {
    return QStringLiteral("A B C D E F G H I J K L M N O P Q R S T U V W X Y Z Á É Í Ó Ö Ő Ú Ü Ű")
        .split(QLatin1Char(' '));
}

frmUgyfelPartalanito::frmUgyfelPartalanito(QWidget* parent) : QWidget(parent) {
    setControlName(this, formName());
    setWindowTitle(QStringLiteral("Ügyfélpártalanító"));
    auto* fo = new QVBoxLayout(this);

    // The letters in Hungarian alphabetical order, then "Egyéb:" and the free prefix.
    const QStringList b = betuk();
    // Turns the alphabetical place into the array index: Á is shown second but is b[26]. Only the
    // layout follows this order; LabelA and the click handlers keep the index of betuk().
    QVector<int> sorrend;
    for (const QString& betu :
         QStringLiteral("A Á B C D E É F G H I Í J K L M N O Ó Ö Ő P Q R S T U Ú Ü Ű V W X Y Z")
             .split(QLatin1Char(' ')))
        sorrend << int(b.indexOf(betu));
    auto* betusor = new QHBoxLayout;
    betusor->setSpacing(0);
    // The last button, index 35, has no letter: it only moves the focus to Text1, and
    // LabelA_Click() ignores its index.
    for (int i = 0; i < 36; ++i) {
        auto* g = new QToolButton;
        setControlName(g, QStringLiteral("LabelA"));
        setArrayIndex(g, i);
        g->setText(i < 35 ? QLatin1Char('&') + b[i] : QStringLiteral("Egyéb:"));
        g->setAutoRaise(true);
        LabelA[i] = g;
        connect(g, &QToolButton::clicked, this, [this, i] {
            if (i < 35)
                LabelA_Click(i);
            else
                Text1->setFocus();
        });
    }
    for (int i : sorrend) betusor->addWidget(LabelA[i]);
    betusor->addWidget(LabelA[35]);
    fo->addLayout(betusor);  // the letters take their places in the tab order before the fields

    mezok_ = std::make_unique<FieldForm>(this, mergeWindowFields());
    const FieldForm& f = *mezok_;
    Text1 = f.as<QLineEdit>(QStringLiteral("Text1"));
    // room for the start of a name typed after "Egyéb:"
    setFieldSample(Text1, QStringLiteral("Kovácsné Szabó"));
    // Enter in this field reaches Text1_KeyDown() only through eventFilter().
    Text1->installEventFilter(this);
    betusor->addWidget(Text1, 1);

    grdParok = f.as<Racs>(QStringLiteral("grdParok"));
    fo->addWidget(grdParok, 1);
    connect(grdParok->table(), &QTableWidget::cellClicked, this, [this] { grdParok_Click(); });

    const OptionGroup szabaly = makeOptionGroup(collectionRuleField(), this, Qt::Horizontal);
    szabaly.box->setFlat(true);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = szabaly.buttons[i];
        // Unlike toggled, clicked is not emitted by setChecked(), so presetting the third rule
        // below starts no search.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    txtNevKezdet = f.as<QLineEdit>(QStringLiteral("txtNevKezdet"));
    txtNevKezdet->installEventFilter(this);
    // Puts the option buttons, created after the table's fields, between the upper grid and
    // txtNevKezdet in the tab order.
    setTabOrder(grdParok->table(), Option1[0]);
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], Option1[2]);
    setTabOrder(Option1[2], txtNevKezdet);
    auto* szabalyok = new QHBoxLayout;
    szabalyok->addWidget(szabaly.box);
    szabalyok->addWidget(txtNevKezdet, 1);
    fo->addLayout(szabalyok);

    grdHasonloak = f.as<Racs>(QStringLiteral("grdHasonloak"));
    fo->addWidget(grdHasonloak, 1);
    connect(grdHasonloak, &Racs::dblClick, this, [this] { grdHasonloak_DblClick(); });

    auto* gombok = new QHBoxLayout;
    cmdKijelol = f.as<QPushButton>(QStringLiteral("cmdKijelol"));
    cmdOsszevonas = f.as<QPushButton>(QStringLiteral("cmdOsszevonas"));
    gombok->addStretch();
    gombok->addWidget(cmdKijelol);
    gombok->addWidget(cmdOsszevonas);
    fo->addLayout(gombok);
    connect(cmdKijelol, &QPushButton::clicked, this, [this] { cmdKijelol_Click(); });
    connect(cmdOsszevonas, &QPushButton::clicked, this, [this] { cmdOsszevonas_Click(); });

    Option1[2]->setChecked(true);
    openAtContentSize(this);
    Form_Load();
}

// Defined here because the header only forward-declares FieldForm, and unique_ptr needs the
// complete type to delete it.
frmUgyfelPartalanito::~frmUgyfelPartalanito() = default;

// The work has to be finished when this returns: gyujt() reads the result set filled by its lambda
// straight afterwards.
bool frmUgyfelPartalanito::vedett(const std::function<void()>& munka, const QString& mit) {
    return guardAction(mit, munka, windowTitle());
}

// Leaves the headings and one blank row. Column 5 has no heading but holds the client code that
// gyujt() and cmdOsszevonas_Click() read, so moving a column means changing both of them too.
void frmUgyfelPartalanito::felsoRacsBeallit() {
    grdParok->setRows(1);
    grdParok->setCols(6);
    grdParok->setRows(2);
    grdParok->setHeadings({QStringLiteral("Ügyfél neve"), QStringLiteral("Ir.szám"), QStringLiteral("Város"),
                           QStringLiteral("Utca, házszám"), QStringLiteral("Születési idő"), QString()});
    const int szel[6] = {3000, 800, 2000, 2000, 1500, 1000};
    for (int c = 0; c < 6; ++c) grdParok->setColWidthTwips(c, szel[c]);
    for (int c = 0; c < 6; ++c) grdParok->setTextMatrix(1, c, QString());
}

// Leaves the headings and one blank row, so the old candidates and their marks go together. The
// code column is 1000 wide after Form_Load() and 0, hidden, after a search by letter or beginning;
// the mark column has width 0 in both cases, as the user sees the tick in column 0 instead.
void frmUgyfelPartalanito::alsoRacsBeallit(int kodSzelesseg) {
    grdHasonloak->setRows(1);
    grdHasonloak->setCols(8);
    grdHasonloak->setRows(2);
    grdHasonloak->setHeadings({QString(), QStringLiteral("Ügyfél neve"), QStringLiteral("Ir.szám"),
                               QStringLiteral("Város"), QStringLiteral("Utca, házszám"),
                               QStringLiteral("Születési idő"), QString(), QString()});
    const int szel[8] = {300, 3000, 800, 2000, 2000, 1500, kodSzelesseg, 0};
    for (int c = 0; c < 8; ++c) grdHasonloak->setColWidthTwips(c, szel[c]);
    for (int c = 0; c < 8; ++c) grdHasonloak->setTextMatrix(1, c, QString());
    // An item keeps its icon apart from its text, so blanking the texts does not remove it.
    if (QTableWidgetItem* item = grdHasonloak->table()->item(0, 0)) item->setIcon(QIcon());
}

void frmUgyfelPartalanito::Form_Load() {
    alsoRacsBeallit(1000);
    felsoRacsBeallit();
    felsoListaTolt(QStringLiteral("AA"), 0);
    VezerloJogAlkalmaz(this, 0);
}

// The query runs before the grid is touched, so when it throws, the previous upper list is still
// there.
void frmUgyfelPartalanito::felsoListaTolt(const QString& prefix, int limit) {
    vedett(
        [&] {
            db::ResultSet rs = elokNevKezdettel(munkamenet().fo(), prefix, limit);
            if (rs.recordCount() == 0) {
                felsoRacsBeallit();
                // Only the heading row stays, so there is no blank row to pick as a client.
                grdParok->setRows(1);
                return;
            }
            RacsToltesRekordbol(4, *grdParok, rs, felsoListaMezok());
        },
        QStringLiteral("Az ügyfelek listázása"));
}

// The lower grid is emptied first because its candidates belong to a client of the list about to
// be replaced.
void frmUgyfelPartalanito::LabelA_Click(int index) {
    if (index < 0 || index >= 35) return;
    alsoRacsBeallit(0);
    felsoListaTolt(betuk()[index], 200);
}

void frmUgyfelPartalanito::Text1_KeyDown(qint16 keyCode) {
    if (keyCode != 13) return;
    alsoRacsBeallit(0);
    // The prefix is searched as typed (a bound value), apostrophes included.
    felsoListaTolt(Text1->text(), 200);
}

GyujtesiSzabaly frmUgyfelPartalanito::szabaly() const {
    if (Option1[0]->isChecked()) return GyujtesiSzabaly::AzonosNev;
    if (Option1[1]->isChecked()) return GyujtesiSzabaly::HasonloNev;
    return GyujtesiSzabaly::NevKezdet;
}

// Collects the candidates for the client picked in the upper grid. Row 0 is the heading, so a row
// below 1 gives an empty code and no search is made.
void frmUgyfelPartalanito::gyujt() {
    const int r = grdParok->row();
    const QString kod = r >= 1 ? grdParok->textMatrix(r, 5) : QString();
    const QString nev = r >= 1 ? grdParok->textMatrix(r, 0) : QString();
    db::ResultSet rs;
    if (!kod.isEmpty())
        vedett([&] { rs = jeloltek(munkamenet().fo(), kod.toInt(), nev, szabaly(), txtNevKezdet->text()); },
               QStringLiteral("A hasonló ügyfelek gyűjtése"));
    // This covers both no picked client and no match. The code column stays shown or hidden as it
    // was: a width above 0 becomes 1000 again, otherwise it stays 0.
    if (rs.recordCount() == 0) {
        // No marks of an earlier search may stay for another client to keep.
        alsoRacsBeallit(grdHasonloak->colWidth(kKodOszlop) > 0 ? 1000 : 0);
        return;
    }
    vedett([&] { RacsToltesRekordbol(4, *grdHasonloak, rs, jeloltListaMezok()); },
           QStringLiteral("A hasonló ügyfelek gyűjtése"));
    // Each new list starts unmarked; the text in column 7 and the tick are reset together so that
    // they agree.
    for (int row = 1; row < grdHasonloak->rows(); ++row) {
        grdHasonloak->setTextMatrix(row, kJelOszlop, QString());
        jelKep(row, false);
    }
}

void frmUgyfelPartalanito::grdParok_Click() {
    gyujt();
}

// The index is not needed, since gyujt() asks szabaly() which button is checked by then.
void frmUgyfelPartalanito::Option1_Click(int) {
    gyujt();
}

void frmUgyfelPartalanito::txtNevKezdet_KeyPress(qint16 keyAscii) {
    if (keyAscii == 13) gyujt();
}

// Changes only the picture. The mark that counts is the text in column 7, so a change of one must
// go with a change of the other.
void frmUgyfelPartalanito::jelKep(int row, bool jel) {
    grdHasonloak->setCellTick(row, 0, jel);
}

bool frmUgyfelPartalanito::jelolt(int row) const {
    return !grdHasonloak->textMatrix(row, kJelOszlop).isEmpty();
}

// Flips the mark: an empty column 7 becomes "A" with a tick, "A" becomes empty without one. The
// heading and rows past the end are ignored.
void frmUgyfelPartalanito::jelolesValt(int row) {
    if (row < 1 || row >= grdHasonloak->rows()) return;
    const bool most = !jelolt(row);
    grdHasonloak->setTextMatrix(row, kJelOszlop, most ? kJel : QString());
    jelKep(row, most);
}

void frmUgyfelPartalanito::grdHasonloak_DblClick() {
    const int r = grdHasonloak->row();
    if (r < grdHasonloak->fixedRows()) return;
    Racs::BulkUpdate bulk(*grdHasonloak);
    jelolesValt(r);
}

void frmUgyfelPartalanito::cmdKijelol_Click() {
    Racs::BulkUpdate bulk(*grdHasonloak);
    for (int r = 1; r < grdHasonloak->rows(); ++r) jelolesValt(r);
}

// The picked client is the one the others are merged into. Without a code there is nothing to
// merge into, so it returns before asking.
void frmUgyfelPartalanito::cmdOsszevonas_Click() {
    const int r = grdParok->row();
    const QString kod = r >= 1 ? grdParok->textMatrix(r, 5) : QString();
    if (kod.isEmpty()) return;
    QString leiras;
    // Gives the question the name, postcode, town, street and birth date, each followed by " - ",
    // the last one too; the code in column 5 is left out.
    for (int c = 0; c <= 4; ++c) leiras += grdParok->textMatrix(r, c) + QStringLiteral(" - ");
    if (!askYesNo(osszevonasKerdes(leiras), programTitle(), Icon::None)) return;
    QList<int> osszevonandok;
    for (int row = 1; row < grdHasonloak->rows(); ++row) {
        // Compares with the exact text jelolesValt() writes, while jelolt() takes any text as a
        // mark. Another mark text would count there but not be merged here.
        if (grdHasonloak->textMatrix(row, kJelOszlop) != kJel) continue;
        bool ok = false;
        const int d = grdHasonloak->textMatrix(row, kKodOszlop).toInt(&ok);
        if (ok) osszevonandok << d;  // a marked row without a client code merges nobody
    }
    vedett(
        [&] {
            Munkamenet& m = munkamenet();
            ugyfelekOsszevonasa(m.fo(), kod.toInt(), osszevonandok, m.FelhasznaloNev, m.FelhasznaloKod);
        },
        QStringLiteral("Az ügyfelek összevonása nem sikerült."));
}

// Enter is consumed by returning true, so the line edit does not see it and emits no
// returnPressed. Other keys go on to the field as usual.
bool frmUgyfelPartalanito::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const qint16 kod = vbBillentyuKod(k->key());
        if (watched == Text1 && kod == 13) {
            Text1_KeyDown(kod);
            return true;
        }
        if (watched == txtNevKezdet && kod == 13) {
            txtNevKezdet_KeyPress(13);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The window is built only when the factory runs. It has no parent then, so its lifetime is up to
// the caller of the factory.
void registerMergeWindow() {
    WindowRegistry::registerForm(frmUgyfelPartalanito::formName(), [] { return new frmUgyfelPartalanito; });
}

}  // namespace kelvora::clients
