/*
 * Counts the serials in the chosen state into an upper grid, opens one count into a lower grid of
 * single serials and takes one of those back. Count() fills Darabszámok, whose zero-width columns
 * hold the keys that DrillDown() reads back for its query; DrillDown() in turn leaves insurer and
 * kind in Nyomt for TakeBack(). The grids' texts are thus the state shared between the steps, so a
 * column moved in one method has to move in the others. ListFile() and Print() work from the
 * combos and not from the grids.
 */
#include "stationery/listwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"
#include "stationery/stationerycombos.h"
#include "stationery/stationeryfields.h"
#include "stationery/stationerykinds.h"
#include "stationery/stationeryregister.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::stationery {

namespace {
// Widths in twips. Columns 3 to 5 get none because they carry the insurer code, agent and kind of
// a count as keys for DrillDown(), not as text to read.
constexpr int kCountWidths[6] = {2500, 2000, 600, 0, 0, 0};
}  // namespace

// The order matters: the controls must exist before they are laid out and looked up by name, and
// the pointers must be set before Count() runs, which uses them without a null check.
NyomtListazas::NyomtListazas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NyomtListázás"));
    setWindowTitle(caption());
    form_ = std::make_unique<FieldForm>(this, listFields());
    FieldForm& f = *form_;
    auto* filters = new QGridLayout;
    f.layOut(filters, 0, QString());
    auto* frame1 = new QGroupBox(QStringLiteral("Adott biztosító nyomtatványainak listázása"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frameGrid = new QGridLayout(frame1);
    f.layOut(frameGrid, 0, QStringLiteral("Frame1"));
    auto* top = new QHBoxLayout;
    top->addLayout(filters);
    top->addWidget(frame1);
    auto* grids = new QVBoxLayout;
    grids->addWidget(f.group(0, QStringLiteral("darab")), 1);
    grids->addWidget(f.group(0, QStringLiteral("sorszamok")), 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(grids, 1);
    main->addWidget(f.group(0, QStringLiteral("gombok")));

    Állapotok = f.as<QComboBox>(QStringLiteral("Állapotok"));
    Label5 = f.caption(QStringLiteral("ÜK1"));
    ÜK1 = f.as<TobboszlopKombo>(QStringLiteral("ÜK1"));
    Darabszámok = f.as<Racs>(QStringLiteral("Darabszámok"));
    Nyomt = f.as<Racs>(QStringLiteral("Nyomt"));
    FőBizt = f.as<TobboszlopKombo>(QStringLiteral("FőBizt"));
    FőBizt->setEditable(false);
    Picture1 = f.as<QPushButton>(QStringLiteral("Picture1"));
    cmdListaNyomtat = f.as<QPushButton>(QStringLiteral("cmdListaNyomtat"));
    Darabszámok->setCols(6);
    for (int c = 0; c < 6; ++c) Darabszámok->setColWidthTwips(c, kCountWidths[c]);
    Darabszámok->setSelectionMode(Racs::SoronkentiKijeloles);
    Nyomt->setCols(6);
    Nyomt->setColWidthTwips(0, 1000);
    Nyomt->setColWidthTwips(1, 1500);
    Nyomt->setColWidthTwips(2, 2500);
    Nyomt->setColWidthTwips(3, 500);
    Nyomt->setSelectionMode(Racs::SoronkentiKijeloles);

    connect(Állapotok, &QComboBox::currentIndexChanged, this, [this](int) { Count(); });
    connect(ÜK1, &TobboszlopKombo::listIndexChanged, this, [this](int) { Count(); });
    // Typed text that belongs to no chosen row leaves listIndex() below 0 and counts without an
    // agent. With a row chosen, the listIndexChanged connection does the counting.
    connect(ÜK1, &TobboszlopKombo::textChanged, this, [this](const QString&) {
        if (ÜK1->listIndex() < 0) Count();
    });
    ctrlEnterKeresesJelol(*ÜK1);
    connect(ÜK1, &TobboszlopKombo::keyDown, this, [this](qint16& code, qint16& shift) {
        // 13 is Enter and 2 the Ctrl mask, compared exactly, so plain Enter starts no search.
        if (code == 13 && shift == 2) UK1_Kereses();
    });
    connect(Darabszámok, &Racs::dblClick, this, [this] { DrillDown(Darabszámok->row()); });
    // The filter sits on the table inside the grid, and eventFilter() compares against that same
    // pointer.
    Nyomt->table()->installEventFilter(this);
    connect(Picture1, &QPushButton::clicked, this, [this] { ListFile(); });
    connect(cmdListaNyomtat, &QPushButton::clicked, this, [this] { Print(); });

    Label5->hide();
    ÜK1->hide();
    {
        // The connection to Count() is already in place; blocking the signal leaves a single
        // count, the explicit one below.
        const QSignalBlocker block(Állapotok);
        Állapotok->setCurrentIndex(0);
    }
    Count();
    guardAction(
        QStringLiteral("A főbiztosítók betöltése nem sikerült."),
        [this] { FobiztositoKomboTolt(*FőBizt, mainInsurerRows(munkamenet().fo())); }, caption());
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

// Defined here, where FieldForm is a complete type, because the unique_ptr has to delete it.
NyomtListazas::~NyomtListazas() = default;

bool NyomtListazas::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == Nyomt->table()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete with a modifier goes on to the table; returning true after the take-back keeps
        // the plain key from it.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            TakeBack();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int NyomtListazas::chosenState() const {
    // States are numbered from 1 and combo entries from 0: the first entry gives 1, and no
    // selection gives 0.
    return Állapotok->currentIndex() + 1;
}

void NyomtListazas::Count() {
    Nyomt->setVisible(agentVisible_);
    const int state = chosenState();
    agentVisible_ = state == Issued;
    Label5->setVisible(agentVisible_);
    ÜK1->setVisible(agentVisible_);
    if (!agentVisible_ && ÜK1->listCount() > 0) {
        // Emptying the combo would fire its connections and run Count() again from inside itself,
        // so its signals are blocked while the agent is dropped.
        const QSignalBlocker block(ÜK1);
        ÜK1->clear();
        ÜK1->setText(QString());
    }
    const QVariant agent = ÜK1->listIndex() >= 0 ? ÜK1->value() : QVariant();
    QVector<CountRow> rows;
    if (!guardAction(
            QStringLiteral("A nyomtatványok megszámolása nem sikerült."),
            [&] { rows = counts(munkamenet().fo(), state, agent); }, caption()))
        return;
    // Comes after the query: a failed count has already returned and leaves the previous counts in
    // the grid.
    Racs::BulkUpdate bulk(*Darabszámok);
    Darabszámok->setRows(int(rows.size()) + 1);
    Darabszámok->setHeadings(
        {QStringLiteral("Biztosító"), QStringLiteral("Nyomtatványtípus"), QStringLiteral("Darab")});
    for (int i = 0; i < rows.size(); ++i) {
        const CountRow& r = rows.at(i);
        // DrillDown() relies on the order of these cells. An invalid agent is written as empty
        // text, which DrillDown() turns back into an invalid value.
        const QStringList cells = {r.insurerName,
                                   r.kindName,
                                   QString::number(r.count),
                                   r.insurerCode,
                                   r.agent.isValid() ? r.agent.toString() : QString(),
                                   QString::number(r.kind)};
        for (int c = 0; c < 6; ++c) Darabszámok->setTextMatrix(i + 1, c, cells.at(c));
    }
}

void NyomtListazas::DrillDown(int row) {
    // Row 0 holds the headings, so a double-click there opens nothing.
    if (row < 1 || row >= Darabszámok->rows()) return;
    auto cell = [&](int c) { return Darabszámok->textMatrix(row, c); };
    // The count is parsed from the grid's text, so it is the number found by the last Count() and
    // can differ from what the query below returns.
    const CountRow r{cell(0),
                     cell(1),
                     cell(2).toLongLong(),
                     cell(3),
                     cell(4).isEmpty() ? QVariant() : QVariant(cell(4)),
                     cell(5).toInt()};
    {
        // The old serials are wiped before the query runs. If it fails, the rows stay blank, and
        // TakeBack() ignores a row without a serial. The inner scope ends this bulk update before
        // the grid is shown and resized.
        Racs::BulkUpdate bulk(*Nyomt);
        for (int i = 0; i < Nyomt->rows(); ++i)
            for (int c = 0; c < Nyomt->cols(); ++c) Nyomt->setTextMatrix(i, c, QString());
    }
    Nyomt->show();
    Nyomt->setRows(int(r.count) + 1);
    Nyomt->setHeadings({QStringLiteral("Sorszám"), QStringLiteral("Állapot")});
    db::ResultSet serials;
    if (!guardAction(
            QStringLiteral("A nyomtatványok listázása nem sikerült."),
            [&] { serials = countSerials(munkamenet().fo(), r, chosenState()); }, caption()))
        return;
    Racs::BulkUpdate bulk(*Nyomt);
    // Both limits are needed: a count of 3 gives 4 rows with the headings, so a fourth serial
    // added since the count would fall outside the grid, while fewer serials leave blank rows at
    // the end.
    for (int i = 0; i < serials.recordCount() && i < r.count; ++i) {
        const int state = serials.at(i, QStringLiteral("NyÁllapot")).toInt();
        Nyomt->setTextMatrix(i + 1, 0, serials.at(i, QStringLiteral("NySzáma")).toString());
        Nyomt->setTextMatrix(i + 1, 1, listedStateName(state));
        // The agent's name is shown for these three states; a serial in another state gets an
        // empty cell even if the query returned a name.
        const bool held = state == Issued || state == BeingIssued || state == FilledIn;
        Nyomt->setTextMatrix(i + 1, 2,
                             held ? serials.at(i, QStringLiteral("UzKotNeve")).toString() : QString());
        // TakeBack() passes this cell and the next on as the insurer and kind of the serial.
        Nyomt->setTextMatrix(i + 1, 3, serials.at(i, QStringLiteral("NyBiztosit")).toString());
        Nyomt->setTextMatrix(i + 1, 4, serials.at(i, QStringLiteral("NyModozat")).toString());
    }
}

void NyomtListazas::TakeBack() {
    const int row = Nyomt->row();
    if (row < 1 || row >= Nyomt->rows()) return;
    const QString serial = Nyomt->textMatrix(row, 0);
    if (serial.isEmpty()) return;
    if (!askYesNo(takeBackQuestion(serial), caption())) return;
    if (!guardAction(
            QStringLiteral("A nyomtatvány visszavételezése nem sikerült."),
            [&] {
                takeBack(munkamenet().fo(), Nyomt->textMatrix(row, 3), serialOf(serial),
                         Nyomt->textMatrix(row, 4).toInt());
            },
            caption()))
        return;
    // The take-back changes the counts, so both grids are read again. The row opened before may
    // have moved or gone, so the first count is opened, or none when no count remains.
    Count();
    if (Darabszámok->rows() > 1) {
        Darabszámok->setRow(1);
        DrillDown(1);
    }
}

void NyomtListazas::ListFile() {
    Munkamenet& m = munkamenet();
    // Empty when no main insurer is chosen; the list is still requested with that value.
    const QString insurer = chosenValue(*FőBizt);
    guardAction(
        QStringLiteral("A nyomtatványlista elkészítése nem sikerült."),
        [&] {
            // The rows and the file name are stored in the session before the export uses them, so
            // the next list replaces both.
            m.MegosztottRekordhalmaz = stationeryListRows(m.fo(), insurer);
            m.ExportFajlNev = listFileName(insurer);
            ListaExcelbeMent(ListRows(m.MegosztottRekordhalmaz), m.ExportFajlNev);
            // The name is tested after the export, and an empty one means that no file is opened.
            if (!m.ExportFajlNev.isEmpty()) ListaFajlMegnyit(m.ExportFajlNev);
        },
        caption());
}

void NyomtListazas::Print() {
    reports::ReportRequest request;
    request.code = 14;
    request.fields.insert(QStringLiteral("ÜK1"), ÜK1->listIndex() >= 0 ? ÜK1->value() : QVariant());
    // The report gets the combo's index as it stands, starting at 0, and not the number that
    // chosenState() gives.
    request.fields.insert(QStringLiteral("Állapotok"), Állapotok->currentIndex());
    request.caller = this;
    guardAction(
        QStringLiteral("A nyomtatványlista megnyitása nem sikerült."), [&] { reports::openReport(request); },
        caption());
}

void NyomtListazas::UK1_Kereses() {
    // The result is not needed: a hit changes the combo, and the combo's connections lead to
    // Count().
    activeAgentSearch(*ÜK1, munkamenet().fo(), munkamenet().Beallitas1, caption());
}

}  // namespace kelvora::stationery
