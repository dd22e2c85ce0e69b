/*
 * Builds the reconciliation window and runs its commands. Form_Load compares the chosen field for
 * the chosen insurer and refills the list; it runs at opening, after a new choice of insurer or
 * field and after a successful processing run. rows_ keeps the differences in the order of the
 * list's rows, so the ticks read off the list pick the records that CommandButton3_Click hands on
 * to be applied. The remaining commands write a result set to a file and open it, show one
 * contract's details, set or clear the ticks, or normalise an insurer's policy numbers.
 */
#include "insurerlists/reconciliationwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "insurerlists/reconciliationfields.h"
#include "insurerlists/waitcursor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvora::insurerlists {

namespace {
const QString kListName = QStringLiteral("AllomanyHibalista");

// Writes the rows under the list's base name and opens the file.
void writeAndOpen(const db::ResultSet& rs) {
    // The base name is set afresh before each export, and the session's name is read again
    // afterwards: when it is empty then, there is no file to open.
    munkamenet().ExportFajlNev = kListName;
    ListaExcelbeMent(ListRows(rs), munkamenet().ExportFajlNev);
    if (!munkamenet().ExportFajlNev.isEmpty()) ListaFajlMegnyit(munkamenet().ExportFajlNev);
}
}  // namespace

frmAllaktualiz::frmAllaktualiz(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAllaktualiz"));
    setWindowTitle(caption());
    auto* top = new QVBoxLayout(this);

    // The form has to exist before the pointers below are set, because they are looked up in it by
    // control name.
    mezok_ = std::make_unique<FieldForm>(this, reconciliationWindowFields());
    const FieldForm& f = *mezok_;
    const auto gomb = [&f](const char* nev) { return f.as<QPushButton>(QString::fromUtf8(nev)); };
    BiztositoCB = f.as<QComboBox>(QStringLiteral("BiztositoCB"));
    BiztositoCB->setMinimumContentsLength(30);
    CommandButton4 = gomb("CommandButton4");
    CommandButton5 = gomb("CommandButton5");
    CommandButton6 = gomb("CommandButton6");
    CommandButton7 = gomb("CommandButton7");
    CommandButton1 = gomb("CommandButton1");
    CommandButton2 = gomb("CommandButton2");
    cmdReszletesAdatok = gomb("cmdReszletesAdatok");
    CommandButton3 = gomb("CommandButton3");

    auto* insurerRow = new QHBoxLayout;
    insurerRow->addWidget(f.caption(QStringLiteral("BiztositoCB")));
    insurerRow->addWidget(BiztositoCB);
    insurerRow->addStretch(1);
    top->addLayout(insurerRow);

    auto* options = new QGridLayout;
    // The group's button id is the compared field's number, the same index as in optAdat and
    // comparedField, so one number serves the options, the headings and the query.
    auto* group = new QButtonGroup(this);
    optAdat.resize(kComparedFields);
    for (int i = 0; i < kComparedFields; ++i) {
        optAdat[i] = nevvel(new QRadioButton(comparedField(i).option, this),
                            qPrintable(QStringLiteral("optAdat_%1").arg(i)));
        group->addButton(optAdat[i], i);
    }
    // two rows of six, the client's address in a column at the right, e-mail and telephone below it
    const int firstRow[] = {0, 2, 4, 5, 11, 13}, secondRow[] = {1, 7, 3, 6, 12, 14};
    // Together with the column at the right these two arrays place each of the options 0 to 16
    // once. For example, c = 1 puts option 2 in the top row and option 7 under it. Another
    // compared field would need a place here as well.
    for (int c = 0; c < 6; ++c) {
        options->addWidget(optAdat[firstRow[c]], 0, c);
        options->addWidget(optAdat[secondRow[c]], 1, c);
    }
    options->addWidget(optAdat[8], 0, 6);
    options->addWidget(optAdat[9], 1, 6);
    options->addWidget(optAdat[10], 2, 6);
    options->addWidget(optAdat[15], 3, 6);
    options->addWidget(optAdat[16], 4, 6);
    // Field 0 is chosen in advance, so that the Form_Load at the end has a field to compare; the
    // headings below start from field 0 for the same reason.
    optAdat[0]->setChecked(true);
    top->addLayout(options);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* headings = new QHBoxLayout;
    Label1.resize(5);
    for (int i = 0; i < 5; ++i) {
        Label1[i] = nevvel(new QLabel(this), qPrintable(QStringLiteral("Label1_%1").arg(i)));
        Label1[i]->setStyleSheet(QStringLiteral("background: #ffffc0; color: blue; font-weight: bold"));
        // The three headings laid out stretch 3:2:2, roughly like the widths of the list's first
        // three columns.
        if (i < 3) headings->addWidget(Label1[i], i == 0 ? 3 : 2);
    }
    // These two are in no layout, so without hiding they would be drawn over the window's top left
    // corner.
    Label1[3]->hide();
    Label1[4]->hide();
    Label1[0]->setText(QStringLiteral("Kötvényszám"));
    Label1[1]->setText(comparedField(0).systemHeading);
    Label1[2]->setText(comparedField(0).listHeading);
    left->addLayout(headings);
    ListBox1 = nevvel(new QTreeWidget(this), "ListBox1");
    ListBox1->setColumnCount(5);
    // The labels above the list serve as its headings, since their texts change with the compared
    // field.
    ListBox1->setHeaderHidden(true);
    ListBox1->setRootIsDecorated(false);
    // Column 3 carries the text of the difference's key. It is kept out of sight, and the
    // processing takes the key from rows_, not from this text.
    ListBox1->setColumnHidden(3, true);
    ListBox1->setColumnWidth(0, 160);
    ListBox1->setColumnWidth(1, 107);
    ListBox1->setColumnWidth(2, 107);
    left->addWidget(ListBox1, 1);
    auto* lists = new QHBoxLayout;
    for (QPushButton* b : {CommandButton4, CommandButton5, CommandButton6, CommandButton7})
        lists->addWidget(b);
    left->addLayout(lists);
    body->addLayout(left, 1);
    prbJelzo = nevvel(new QProgressBar(this), "prbJelzo");
    prbJelzo->setOrientation(Qt::Vertical);
    prbJelzo->setTextVisible(false);
    body->addWidget(prbJelzo);

    auto* right = new QVBoxLayout;
    right->addWidget(CommandButton1);
    right->addWidget(CommandButton2);
    right->addWidget(cmdReszletesAdatok);
    fraSzerzAdatok = nevvel(new QGroupBox(QStringLiteral("Szerződésadatok"), this), "fraSzerzAdatok");
    auto* details = new QGridLayout(fraSzerzAdatok);
    Label3.resize(15);
    const char* captions[] = {"Biztosító:", "Módozat:",           "Szerződő neve:", "Szerződő lakcíme:",
                              "Rendszám:",  "Szerződés kezdete:", "Üzletkötő:"};
    Label3[0] = nevvel(new QLabel(fraSzerzAdatok), "Label3_0");
    details->addWidget(Label3[0], 0, 0, 1, 2);
    // Label 0 spans both columns; after it captions take the odd places and values the even ones.
    // For i = 3 the caption of the address is label 7 and its value label 8; the last pair is 13
    // and 14, which fills the fifteen.
    for (int i = 0; i < 7; ++i) {
        Label3[1 + 2 * i] = nevvel(new QLabel(QString::fromUtf8(captions[i]), fraSzerzAdatok),
                                   qPrintable(QStringLiteral("Label3_%1").arg(1 + 2 * i)));
        Label3[2 + 2 * i] =
            nevvel(new QLabel(fraSzerzAdatok), qPrintable(QStringLiteral("Label3_%1").arg(2 + 2 * i)));
        details->addWidget(Label3[1 + 2 * i], i + 1, 0);
        details->addWidget(Label3[2 + 2 * i], i + 1, 1);
    }
    // The frame stays hidden until a contract's details are found.
    fraSzerzAdatok->hide();
    right->addWidget(fraSzerzAdatok);
    right->addWidget(CommandButton3);
    right->addStretch(1);
    body->addLayout(right);
    top->addLayout(body, 1);

    // Tab goes from the insurer through the options and the differences to the commands.
    QList<QWidget*> order = {BiztositoCB};
    for (QRadioButton* o : std::as_const(optAdat)) order << o;
    order << ListBox1 << CommandButton4;
    // setTabOrder links two widgets at a time, so the chain is made pair by pair and stops one
    // short of the end.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

    // activated and idClicked come from the user's choice and not from setCurrentIndex or
    // setChecked, so Form_Load can set the first insurer itself without calling itself again.
    connect(BiztositoCB, &QComboBox::activated, this, [this] { Form_Load(); });
    connect(group, &QButtonGroup::idClicked, this, [this](int) { Form_Load(); });
    connect(ListBox1, &QTreeWidget::itemClicked, this, [this] { ListBox1_MouseUp(); });
    connect(cmdReszletesAdatok, &QPushButton::clicked, this, [this] { cmdReszletesAdatok_Click(); });
    connect(CommandButton1, &QPushButton::clicked, this, [this] { CommandButton1_Click(); });
    connect(CommandButton2, &QPushButton::clicked, this, [this] { CommandButton2_Click(); });
    connect(CommandButton3, &QPushButton::clicked, this, [this] { CommandButton3_Click(); });
    connect(CommandButton4, &QPushButton::clicked, this, [this] { CommandButton4_Click(); });
    connect(CommandButton5, &QPushButton::clicked, this, [this] { CommandButton5_Click(); });
    connect(CommandButton6, &QPushButton::clicked, this, [this] { CommandButton6_Click(); });
    connect(CommandButton7, &QPushButton::clicked, this, [this] { CommandButton7_Click(); });

    // This comes last, because it uses the option buttons, the headings, the list and the progress
    // bar made above.
    Form_Load();
}

frmAllaktualiz::~frmAllaktualiz() = default;

// Gives the number of the checked option, which is the compared field's number; with none checked
// it falls back to field 0.
int frmAllaktualiz::chosenField() const {
    for (int i = 0; i < optAdat.size(); ++i)
        if (optAdat[i]->isChecked()) return i;
    return 0;
}

// Reads the item data of the current entry, not its position in the list. CommandButton7_Click
// takes a negative value as no insurer chosen.
int frmAllaktualiz::chosenInsurer() const {
    return KomboItemDataOlvas(BiztositoCB);
}

// A row outside the list has no item and is passed over without an error; isTicked answers false
// for such a row.
void frmAllaktualiz::setTicked(int row, bool ticked) {
    if (QTreeWidgetItem* it = ListBox1->topLevelItem(row))
        it->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

bool frmAllaktualiz::isTicked(int row) const {
    const QTreeWidgetItem* it = ListBox1->topLevelItem(row);
    return it && it->checkState(0) == Qt::Checked;
}

// Appends to the list without emptying it, so the caller clears it first. Item i has to stay the
// picture of rows_[i]: sorting or filtering the widget alone would make the ticks point to the
// wrong differences.
void frmAllaktualiz::writeList(const db::ResultSet& rs) {
    rows_ = differences(rs);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows_.size());
    for (const Difference& d : rows_) {
        auto* it = new QTreeWidgetItem(QStringList{d.policy, differenceText(d.system), differenceText(d.list),
                                                   d.key.toString(), QString::number(d.kind)});
        // Setting the state also makes the check box appear, as an item without a check state is
        // drawn without one.
        it->setCheckState(0, Qt::Unchecked);
        items << it;
    }
    // The items are added in one call, which spares the widget an update for each row.
    ListBox1->addTopLevelItems(items);
}

// Loads the insurers if there are none yet, then compares and rewrites the list, the headings and
// the progress bar's range. Ticks made before are lost, since the items are made anew.
void frmAllaktualiz::Form_Load() {
    guardAction(
        QStringLiteral("Hiba történt az összehasonlítás közben."),
        [&] {
            db::Connection& c = munkamenet().fo();
            // The insurers are read only while the box is empty, so the user's choice survives
            // later calls. When the query finds none the function stops here, and the next call
            // asks again.
            if (BiztositoCB->count() == 0) {
                db::ResultSet rs = insurersWithInForceRows(c);
                if (rs.recordCount() == 0) return;
                KomboToltesRekordbol(rs, BiztositoCB, QStringLiteral("id"), ElsoSorNincs,
                                     QStringLiteral("biztosítóneve"));
                BiztositoCB->setCurrentIndex(0);
            }
            // The list and rows_ are emptied together and before the comparison, so that if the
            // query fails no differences of an earlier field or insurer remain to be ticked and
            // applied.
            ListBox1->clear();
            rows_.clear();
            const WaitCursor wait;
            const int field = chosenField();
            const db::ResultSet rs = compareField(c, field, chosenInsurer());
            Label1[1]->setText(comparedField(field).systemHeading);
            Label1[2]->setText(comparedField(field).listHeading);
            // Set once the query has succeeded, so that it names the field of the rows being
            // written; CommandButton3_Click applies the ticks with this number.
            ValasztottAdat = field;
            writeList(rs);
            // The extra one keeps the range from becoming 0 to 0, which Qt shows as a busy bar:
            // with no rows the range is 0 to 1, with 20 rows 0 to 21.
            prbJelzo->setRange(0, rs.recordCount() + 1);
            prbJelzo->setValue(0);
        },
        caption());
}

// The details on show belong to the contract asked for earlier, so they are hidden as soon as a
// row is clicked; the row's policy number is kept for cmdReszletesAdatok_Click.
void frmAllaktualiz::ListBox1_MouseUp() {
    fraSzerzAdatok->hide();
    if (QTreeWidgetItem* it = ListBox1->currentItem()) ValasztottKtvszam = it->text(0);
}

// Looks up the contract by the policy number of the last click. When none is found only a message
// appears, and the labels keep their texts.
void frmAllaktualiz::cmdReszletesAdatok_Click() {
    guardAction(
        QStringLiteral("Hiba történt a szerződés keresése közben."),
        [&] {
            const auto d = contractDetails(munkamenet().fo(), ValasztottKtvszam);
            if (!d) {
                showMessage(QStringLiteral("Nem találtam meg a szerződést."));
                return;
            }
            const QString values[] = {d->insurer, d->mode,  d->holder, d->address,
                                      d->plate,   d->start, d->agent};
            Label3[0]->setText(d->numbers);
            // The values stand in the order of the captions set in the constructor. For i = 2 the
            // holder's name goes to label 6, beside its caption in label 5; a change of one order
            // needs the same change of the other.
            for (int i = 0; i < 7; ++i) Label3[2 + 2 * i]->setText(values[i]);
            fraSzerzAdatok->show();
        },
        caption());
}

// Only the check boxes change here; nothing is stored until the processing is started.
void frmAllaktualiz::CommandButton1_Click() {
    for (int i = 0; i < ListBox1->topLevelItemCount(); ++i) setTicked(i, true);
}

void frmAllaktualiz::CommandButton2_Click() {
    for (int i = 0; i < ListBox1->topLevelItemCount(); ++i) setTicked(i, false);
}

// Gathers the ticked differences, applies them and compares again. Ticks on rows 0 and 3 give a
// list of two records, rows_[0] and rows_[3].
void frmAllaktualiz::CommandButton3_Click() {
    QVector<Difference> ticked;
    for (int i = 0; i < rows_.size(); ++i)
        if (isTicked(i)) ticked << rows_[i];
    prbJelzo->show();
    const bool done = guardAction(
        [&] {
            // The guard's inner scope ends the wait pointer before a failure is described to the
            // user.
            const WaitCursor wait;
            applyDifferences(munkamenet().fo(), ValasztottAdat, chosenInsurer(), ticked,
                             munkamenet().FelhasznaloKod);
        },
        [](std::exception_ptr failure) -> QList<FailureMessage> {
            // The message joins a fixed first line with the description of the failure itself.
            return {{QStringLiteral("Hiba a feldolgozás közben.\n") + describeFailure(failure), Icon::None}};
        });
    if (!done) return;  // the list and its ticks stay: pressing again repeats the run
    prbJelzo->setValue(prbJelzo->maximum());
    // The new comparison shows what still differs after the run and starts with no ticks.
    Form_Load();
}

// Takes neither the insurer nor the compared field into account: the query gets just the
// connection, as in CommandButton6_Click.
void frmAllaktualiz::CommandButton4_Click() {
    guardAction(
        QStringLiteral("Hiba történt a lista készítése közben."),
        [&] {
            const WaitCursor wait;
            writeAndOpen(inForceRowsWithoutContract(munkamenet().fo()));
        },
        caption());
}

void frmAllaktualiz::CommandButton5_Click() {
    guardAction(
        QStringLiteral("Hiba történt a lista készítése közben."),
        [&] {
            const int field = chosenField();
            // The comparison is run again for the file instead of writing out rows_, so the file
            // holds the data as they are now, with ticked and unticked rows alike.
            const db::ResultSet rs = compareField(munkamenet().fo(), field, chosenInsurer());
            ValasztottAdat = field;
            writeAndOpen(rs);
        },
        caption());
}

void frmAllaktualiz::CommandButton6_Click() {
    guardAction(
        QStringLiteral("Hiba történt a lista készítése közben."),
        [&] { writeAndOpen(contractsWithoutInForceRow(munkamenet().fo())); }, caption());
}

// Needs a chosen insurer and a Yes to the question, which names that insurer, before policy
// numbers are changed.
void frmAllaktualiz::CommandButton7_Click() {
    const int insurer = chosenInsurer();
    if (insurer < 0) {
        showMessage(QStringLiteral("Először ki kell választani a biztosítót!"));
        return;
    }
    if (!askYesNo(QStringLiteral("Leveszi a(z) %1 szerződéseinek kötvényszámai elejéről a nullákat?")
                      .arg(BiztositoCB->currentText())))
        return;
    // Declared outside the guarded action, which fills it, because the message below needs the
    // count; after a failure it is not read.
    NormaliseOutcome o;
    if (!guardAction(
            QStringLiteral("Hiba történt a kötvényszámok módosítása közben."),
            [&] {
                const WaitCursor wait;
                o = normalisePolicyNumbers(munkamenet().fo(), insurer);
            },
            caption()))
        return;
    QString text = QStringLiteral("A kötvényszámok módosítása megtörtént!");
    // With three collisions the message gets a second line saying that 3 numbers did not change;
    // with none it stays one line.
    if (o.collisions > 0)
        text += QStringLiteral("\n%1 kötvényszám nem változott, mert a nullák nélküli szám már létezik.")
                    .arg(o.collisions);
    showMessage(text);
}

// The name is the one the window sets as its object name, and each call of the factory makes a new
// window without a parent.
void registerReconciliationWindow() {
    WindowRegistry::registerForm(QStringLiteral("frmAllaktualiz"), [] { return new frmAllaktualiz; });
}

}  // namespace kelvora::insurerlists
