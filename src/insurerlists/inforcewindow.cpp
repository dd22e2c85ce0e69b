/*
 * Runs the window in which an insurer's import profile is shown and edited, its in-force list
 * loaded, and the stored rows counted, queried and deleted. The choices in BiztositoCB and Combo1
 * steer it: they decide the profile shown, the target of a save and the request of a load. A
 * profile goes from the value labels into the map boxes when editing opens, and from the boxes to
 * the database on save, along with the version read when it was shown. Database work runs inside
 * guardAction. Deletions, and loads whose outcome asks for it, end with a recount in Grid2; query
 * results share Grid1.
 */
#include "insurerlists/inforcewindow.h"
#include "insurerlists/loadcountlabel.h"

#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/filechoice.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "common/widgets/worksheetpicker.h"
#include "db/connection.h"
#include "insurerlists/inforcefields.h"
#include "insurerlists/inforceload.h"
#include "insurerlists/inforceupkeep.h"
#include "insurerlists/inforcewindowfields.h"
#include "insurerlists/reconciliation.h"
#include "insurerlists/waitcursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::insurerlists {

namespace {

// Builds the object name of one member of a numbered control group: nameOf("txtAdat", 3) gives
// "txtAdat_3".
QString nameOf(const char* base, int index) {
    return QStringLiteral("%1_%2").arg(QString::fromLatin1(base)).arg(index);
}

// Gives the loader its dialogs, log and progress display through the window's own controls. It
// keeps a reference to the window, so it must not outlive it; Command1_Click() makes one on the
// stack for each load, which also gives each load a fresh count_.
class InForceWindowLoadUi final : public InForceLoadUi {
  public:
    explicit InForceWindowLoadUi(FrmAllomany& w) : w_(w) {}
    std::optional<QString> chooseFile(const QString& title, const QString& filter) override {
        return w_.fileChooser(title, filter);
    }
    QString chooseSheet(const QStringList& sheets) override { return munkalapotValaszt(sheets); }
    // The flag picks title and icon together: a question with the icon carries the window's
    // caption, one without it the program title. message() follows the same pattern.
    bool askYesNo(const QString& text, bool questionIcon) override {
        return kelvora::askYesNo(text, questionIcon ? FrmAllomany::caption() : programTitle(),
                                 questionIcon ? Icon::Question : Icon::None);
    }
    void message(const QString& text, bool information) override {
        showMessage(text, information ? FrmAllomany::caption() : programTitle(),
                    information ? Icon::Information : Icon::None);
    }
    void log(const QString& text) override {
        // insertPlainText() writes at the cursor, and a click in the read-only log can move that,
        // so it goes to the end first. No line break is added; the text has to bring its own.
        w_.Text1->moveCursor(QTextCursor::End);
        w_.Text1->insertPlainText(text);
    }
    void progress(qint64 count) override { count_.show(w_.LblFRec, count); }
    void setProgressVisible(bool visible) override { w_.LblFRec->setVisible(visible); }

  private:
    FrmAllomany& w_;
    LoadCountLabel count_;
};

}  // namespace

// Builds the controls from the field table, lays them out, installs the two choosers and connects
// the signals. Form_Load() comes last because it fills controls that have to exist by then.
FrmAllomany::FrmAllomany(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmAllomany"));
    setWindowTitle(caption());
    // The lookups below find controls in this form by the names in inForceWindowFields(), so a
    // control renamed there must be renamed here too.
    mezok_ = std::make_unique<FieldForm>(this, inForceWindowFields());
    const FieldForm& m = *mezok_;
    const auto gomb = [&m](const char* nev) { return m.as<QPushButton>(QString::fromUtf8(nev)); };
    BiztositoCB = m.as<QComboBox>(QStringLiteral("BiztositoCB"));
    Combo1 = m.as<QComboBox>(QStringLiteral("Combo1"));
    Command1 = gomb("Command1");
    cmbRogzit = gomb("cmbRogzit");
    cmdUjLeiras = gomb("cmdUjLeiras");
    LblFRec = m.as<QLabel>(QStringLiteral("LblFRec"));
    lblUjLeiras = m.as<QLabel>(QStringLiteral("lblUjLeiras"));
    Text1 = m.as<QPlainTextEdit>(QStringLiteral("Text1"));
    Grid2 = m.as<Racs>(QStringLiteral("Grid2"));
    Command2 = gomb("Command2");
    CmdB = gomb("CmdB");
    cmdTorol = gomb("cmdTorol");
    Text2 = m.as<QLineEdit>(QStringLiteral("Text2"));
    Command3 = gomb("Command3");
    Command4 = gomb("Command4");
    Grid1 = m.as<Racs>(QStringLiteral("Grid1"));
    auto* top = new QVBoxLayout(this);

    auto* choice = new QHBoxLayout;
    choice->addWidget(m.caption(QStringLiteral("BiztositoCB")));
    BiztositoCB->setMinimumContentsLength(30);
    Combo1->setMinimumContentsLength(20);
    // Combo1 appears only for an insurer with two or more profile types. Its visibility doubles as
    // state: shownTarget() and Command1_Click() read it to tell whether a type has to be chosen.
    Combo1->hide();
    choice->addWidget(BiztositoCB);
    choice->addWidget(Combo1);
    choice->addStretch(1);
    top->addLayout(choice);

    // The profile: four columns of caption, value label and map box, each caption beside its value.
    // The map boxes follow the profile choice in the tab order.
    auto* profile = new QGroupBox(this);
    auto* grid = new QGridLayout(profile);
    // The slots start as null pointers, and showProfile(), setEditMode() and cmbRogzit_Click()
    // walk the value and box vectors without a null check. inForceFields() therefore has to cover
    // each field number and each box index from 0 to 33.
    txtOszlopok.resize(34);
    txtAdat.resize(34);
    LblOszlopok.resize(33);
    QWidget* previous = Combo1;
    for (const InForceField& f : inForceFields()) {
        auto* value =
            nevvel(new QLabel(QStringLiteral("--"), profile), qPrintable(nameOf("txtOszlopok", f.number)));
        value->setMinimumWidth(60);
        auto* box = nevvel(new QLineEdit(profile), qPrintable(nameOf("txtAdat", f.box)));
        box->hide();
        setTabOrder(previous, box);
        previous = box;
        txtOszlopok[f.number] = value;
        txtAdat[f.box] = box;
        // Window rows and columns count from 1, and each window column takes three grid columns.
        // Window column 2 starts at grid column (2 - 1) * 3 = 3: the caption goes into 3, the
        // value into 4 and 5.
        const int row = f.windowRow - 1;
        const int col = (f.windowColumn - 1) * 3;
        // A negative caption index marks a field without a caption label of its own.
        if (f.caption >= 0) {
            auto* cap =
                nevvel(new QLabel(f.captionText, profile), qPrintable(nameOf("LblOszlopok", f.caption)));
            LblOszlopok[f.caption] = cap;
            grid->addWidget(cap, row, col);
        }
        // the mobile number sits beside the telephone number, under the same caption
        const int sub = f.column == QLatin1String("mobilszam") ? 1 : 0;
        // Label and map box are stacked in one cell, so the box opens right under the value it
        // replaces while the old value stays readable.
        auto* pair = new QVBoxLayout;
        pair->addWidget(value);
        pair->addWidget(box);
        // Telephone and mobile number take one grid column each, the other fields span both. In
        // window column 2 the telephone number lies in grid column 4 and the mobile number in 5.
        grid->addLayout(
            pair, row, col + 1 + sub, 1,
            f.column == QLatin1String("szerzodotelefonszama") || f.column == QLatin1String("mobilszam") ? 1
                                                                                                        : 2);
    }
    top->addWidget(profile);

    auto* loadRow = new QHBoxLayout;
    cmbRogzit->hide();
    LblFRec->hide();
    loadRow->addWidget(Command1);
    loadRow->addWidget(cmbRogzit);
    loadRow->addWidget(cmdUjLeiras);
    loadRow->addWidget(LblFRec);
    loadRow->addStretch(1);
    top->addLayout(loadRow);
    lblUjLeiras->setWordWrap(true);
    top->addWidget(lblUjLeiras);

    auto* middle = new QHBoxLayout;
    Text1->setReadOnly(true);
    Grid2->setSelectionMode(Racs::SoronkentiKijeloles);
    middle->addWidget(Text1, 1);
    middle->addWidget(Grid2);
    top->addLayout(middle, 1);

    auto* deletions = new QHBoxLayout;
    deletions->addWidget(Command2);
    deletions->addWidget(CmdB);
    deletions->addWidget(m.control(QStringLiteral("Felirat_0")));
    // The date box has no entry in the field table, so it is made here and put into the tab order
    // by hand, after CmdB.
    DTPicker1 = nevvel(new QDateEdit(QDate(2011, 4, 1), this), "DTPicker1");
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    DTPicker1->setCalendarPopup(true);
    setTabOrder(CmdB, DTPicker1);
    deletions->addWidget(DTPicker1);
    deletions->addWidget(m.control(QStringLiteral("Felirat_1")));
    deletions->addWidget(cmdTorol);
    deletions->addStretch(1);
    top->addLayout(deletions);

    auto* console = new QHBoxLayout;
    console->addWidget(Text2, 1);
    console->addWidget(Command3);
    console->addWidget(Command4);
    top->addLayout(console);
    Grid1->setRows(1);
    top->addWidget(Grid1, 1);

    // An empty file name from the dialog means it was cancelled and becomes nullopt, the answer
    // the loader gets through chooseFile().
    fileChooser = [this](const QString& title, const QString& filter) -> std::optional<QString> {
        const QString f = chooseFileToOpen(this, title, filter, QStringLiteral("FrmAllomany"));
        if (f.isEmpty()) return std::nullopt;
        return f;
    };

    // The dialog returns only the chosen text, so the id is found again through its position:
    // names and insurers run in the same order. The ok flag is tested too, because the text alone
    // does not tell a cancel from a choice.
    insurerChooser = [this](const QList<std::pair<int, QString>>& insurers) -> std::optional<int> {
        QStringList names;
        for (const auto& i : insurers) names << i.second;
        bool ok = false;
        const QString name =
            QInputDialog::getItem(this, caption(), QStringLiteral("Biztosító:"), names, 0, false, &ok);
        const int at = names.indexOf(name);
        if (!ok || at < 0) return std::nullopt;
        return insurers[at].first;
    };

    // clicked() is not emitted for the right mouse button, so the way into edit mode on this
    // button needs an event filter.
    Command1->installEventFilter(this);
    // activated() comes only from a choice by the user, not from setCurrentIndex(). Code that
    // selects an insurer itself has to call BiztositoCB_Click() afterwards, as cmdUjLeiras_Click()
    // does.
    connect(BiztositoCB, &QComboBox::activated, this, [this] { BiztositoCB_Click(); });
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(cmbRogzit, &QPushButton::clicked, this, [this] { cmbRogzit_Click(); });
    connect(cmdUjLeiras, &QPushButton::clicked, this, [this] { cmdUjLeiras_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(CmdB, &QPushButton::clicked, this, [this] { CmdB_Click(); });
    connect(cmdTorol, &QPushButton::clicked, this, [this] { cmdTorol_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Grid2, &Racs::rowColChange, this, [this] { Grid2_Click(); });

    Form_Load();
}

FrmAllomany::~FrmAllomany() = default;

// Callers take a negative result as no insurer chosen and stop before they touch the database.
int FrmAllomany::chosenInsurer() const {
    return KomboItemDataOlvas(BiztositoCB);
}

void FrmAllomany::Form_Load() {
    VezerloJogAlkalmaz(this, 0);
    guardAction(
        QStringLiteral("Hiba történt a biztosítók olvasása közben."),
        [&] {
            // The candidates are queried only if no insurer has a profile. If both lists are
            // empty, the message is shown and the lambda ends, leaving the combo and the counts
            // unfilled.
            db::ResultSet rs = insurersWithProfiles(munkamenet().fo());
            // an insurer without a profile gets its first one through "Új állomány-leírás..."
            if (rs.recordCount() == 0 && profileCandidates(munkamenet().fo()).recordCount() == 0) {
                showMessage(QStringLiteral("Először a biztosítókat/bankokat kell rögzíteni!"), caption(),
                            Icon::Critical);
                return;
            }
            KomboToltesRekordbol(rs, BiztositoCB, QStringLiteral("id"), ElsoSorNincs,
                                 QStringLiteral("biztosítóneve"));
            // No insurer is preselected, so no profile is shown and the insurer's deletion does
            // nothing until the user chooses one.
            BiztositoCB->setCurrentIndex(-1);
            BiztositoSorDarabTolt();
        },
        caption());
}

// Starts a profile for an insurer picked from the candidates: selects it in BiztositoCB, shows
// what is stored for it, opens the map boxes and fills them with starting values if nothing is
// stored yet. Nothing is written until cmbRogzit_Click().
void FrmAllomany::cmdUjLeiras_Click() {
    guardAction(
        QStringLiteral("Az állomány-leírás nem nyitható meg."),
        [&] {
            db::ResultSet rs = profileCandidates(munkamenet().fo());
            QList<std::pair<int, QString>> insurers;
            for (int r = 0; r < rs.recordCount(); ++r)
                insurers.append({rs.at(r, 0).toInt(), rs.at(r, 1).toString()});
            if (insurers.isEmpty()) return;
            const std::optional<int> id = insurerChooser(insurers);
            if (!id) return;
            // Form_Load() fills the combo from the insurers that have profiles, so a candidate may
            // be absent and is added before it can be selected.
            if (BiztositoCB->findData(*id) < 0)
                for (const auto& [key, name] : insurers)
                    if (key == *id) BiztositoCB->addItem(name, key);
            BiztositoCB->setCurrentIndex(BiztositoCB->findData(*id));
            // Has to run before openEditMode(), which copies the labels and the version that this
            // call sets.
            BiztositoCB_Click();
            const bool first = !readInForceProfile(munkamenet().fo(), *id, std::nullopt);
            openEditMode();
            if (first) {
                // These texts replace the ones openEditMode() has just copied from the labels. A
                // box beyond the end of the list gets an empty text, since value() returns one
                // there.
                const QStringList boxes = newProfileBoxes();
                for (int b = 0; b < txtAdat.size(); ++b) txtAdat[b]->setText(boxes.value(b));
            }
            txtAdat[0]->setFocus();
        },
        caption());
}

// Without a profile all value labels are emptied; a value list shorter than the labels leaves the
// rest empty.
void FrmAllomany::showProfile(const std::optional<InForceProfile>& profile) {
    for (int i = 0; i < txtOszlopok.size(); ++i)
        txtOszlopok[i]->setText(profile ? profile->values.value(i) : QString());
}

void FrmAllomany::setDeleteCaption() {
    CmdB->setText(BiztositoCB->currentText() + QStringLiteral(" biztosító állománysorok törlése"));
}

void FrmAllomany::BiztositoCB_Click() {
    // Labels and version are cleared before anything is read, so a failed read leaves an empty
    // display and not the previous insurer's values under the new name.
    showProfile(std::nullopt);
    shownVersion_.reset();
    const int insurer = chosenInsurer();
    if (insurer < 0) return;
    setDeleteCaption();
    guardAction(
        QStringLiteral("Hiba történt a paraméterek olvasása közben."),
        [&] {
            db::Connection& c = munkamenet().fo();
            const QStringList types = profileTypeNames(c, insurer);
            // With no type or a single one there is nothing to choose and the profile is read at
            // once, without a type. With two or more, Combo1 opens with nothing selected and the
            // labels stay empty until Combo1_Click().
            if (types.size() < 2) {
                Combo1->hide();
                Combo1->clear();
                showProfile(readInForceProfile(c, insurer, std::nullopt));
            } else {
                Combo1->clear();
                Combo1->addItems(types);
                Combo1->setCurrentIndex(-1);
                Combo1->show();
            }
            // Must follow the changes to Combo1, because shownTarget() derives the target from its
            // visibility and selection.
            shownVersion_ = readProfileVersion(c, shownTarget());
        },
        caption());
}

void FrmAllomany::Combo1_Click() {
    const int insurer = chosenInsurer();
    if (insurer < 0) return;
    setDeleteCaption();
    guardAction(
        QStringLiteral("Hiba történt a paraméterek olvasása közben."),
        [&] {
            db::Connection& c = munkamenet().fo();
            showProfile(readInForceProfile(c, insurer, Combo1->currentText()));
            shownVersion_ = readProfileVersion(c, shownTarget());
        },
        caption());
}

// Combo1's isVisible() is true only while the window itself is on screen, so the result holds only
// for a shown window.
ProfileTarget FrmAllomany::shownTarget() const {
    ProfileTarget t{chosenInsurer(), Combo1->isVisible(),
                    Combo1->isVisible() ? Combo1->currentText() : QString()};
    if (t.typeShown && Combo1->currentIndex() < 0) t.typeName.clear();
    t.insurerName = BiztositoCB->currentText();
    return t;
}

// Map boxes and save button appear and vanish together, so a save is offered only while the boxes
// are open.
void FrmAllomany::setEditMode(bool on) {
    for (QLineEdit* b : txtAdat) b->setVisible(on);
    cmbRogzit->setVisible(on);
}

// Reached by Ctrl and right click on Command1 and from cmdUjLeiras_Click(). Labels are indexed by
// field number and boxes by box index, so the copy goes through inForceFields() to pair them.
void FrmAllomany::openEditMode() {
    if (chosenInsurer() < 0) return;
    setEditMode(true);
    for (const InForceField& f : inForceFields()) txtAdat[f.box]->setText(txtOszlopok[f.number]->text());
    // the profile the boxes came from is the one the save writes to, over the version it was read at
    editTarget_ = shownTarget();
    editTarget_.readVersion = shownVersion_;
}

// Saves the boxes to editTarget_, fixed when editing opened, so another choice in the combos
// meanwhile does not redirect the save. The texts are passed in box index order.
void FrmAllomany::cmbRogzit_Click() {
    QStringList boxes;
    for (QLineEdit* b : txtAdat) boxes << b->text();
    bool stored = false;
    guardAction(
        QStringLiteral("Hiba történt a paraméterek rögzítése közben."),
        [&] {
            stored = storeOrOfferReload([&] { saveInForceProfile(munkamenet().fo(), editTarget_, boxes); },
                                        [&] {
                                            // the profile as stored now, the typed boxes dropped
                                            setEditMode(false);
                                            if (editTarget_.typeShown)
                                                Combo1_Click();
                                            else
                                                BiztositoCB_Click();
                                        },
                                        caption());
        },
        caption());
    // Still false if the save failed or the reload was taken. After a failure the boxes stay open
    // with the typed texts; after a reload they are already closed.
    if (!stored) return;
    setEditMode(false);
    // Reads the profile back, so labels and version match what was saved. If the insurer has
    // several types, the type has to be chosen again.
    BiztositoCB_Click();
}

bool FrmAllomany::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Command1 && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton) {
            // Only Ctrl alone counts: Ctrl with Shift or Alt does not open editing. Modifiers
            // outside the mask, such as the keypad flag, are ignored.
            if ((m->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                Qt::ControlModifier)
                guardAction(
                    QStringLiteral("Hiba történt."), [this] { openEditMode(); }, caption());
            // A right press on the button ends here whatever the modifiers; left presses go on and
            // lead to Command1_Click().
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmAllomany::BiztositoSorDarabTolt() {
    Grid2->setCols(2);
    // Cut back to the heading row before counting, so that a failed count does not leave old
    // numbers standing.
    Grid2->setRows(1);
    Grid2->setColWidthTwips(0, 1980);
    Grid2->setColWidthTwips(1, 675);
    Grid2->setHeadings({QStringLiteral("Biztosító"), QStringLiteral("Tételek")});
    guardAction(
        QStringLiteral("Hiba történt a tételek megszámlálása közben."),
        [&] {
            db::ResultSet rs = insurerRowCounts(munkamenet().fo());
            RacsToltesRekordbol(4, *Grid2, rs, {QStringLiteral("fobiztkod"), QStringLiteral("menny")});
        },
        caption());
}

// Collects the request from the combos, runs the load and acts on its outcome. The dialogs of a
// load run their own event loop, so loading_ turns away a click that arrives before the first load
// has ended.
void FrmAllomany::Command1_Click() {
    if (loading_) return;
    loading_ = true;
    InForceLoadRequest r;
    r.insurer = chosenInsurer();
    r.insurerName = BiztositoCB->currentText();
    r.typeShown = Combo1->isVisible();
    r.typeName = Combo1->currentIndex() >= 0 ? Combo1->currentText() : QString();
    // Declared outside the lambda so that it can be read after the guard; if the load throws, it
    // keeps its default state.
    InForceLoadOutcome o;
    guardAction(
        QStringLiteral("Hiba történt a lista betöltése közben."),
        [&] {
            InForceWindowLoadUi ui(*this);
            const WaitCursor wait;
            o = loadInForceList(munkamenet().fo(), r, ui);
        },
        caption());
    loading_ = false;
    if (o.result == InForceLoadOutcome::NoType) Combo1->setFocus();
    if (o.refreshCounts()) BiztositoSorDarabTolt();
}

void FrmAllomany::showQueryRows(const db::ResultSet& rs) {
    // Without this, the later portions of a table fill begun by Command4_Click() would be written
    // over the new result.
    RacsToltesElhagyasa(*Grid1);
    writeQueryRows(rs, 0);
}

// Record r goes into grid row r + 1, below the headings. With from = 50 and 120 records the grid
// grows to 121 rows and records 50 to 119 fill rows 51 to 120, the earlier ones staying untouched.
// Columns and headings are set only when from is 0.
void FrmAllomany::writeQueryRows(const db::ResultSet& rs, int from) {
    Racs::BulkUpdate bulk(*Grid1);
    if (from == 0) {
        // An empty result leaves just the heading row, with the columns and headings as they were.
        if (rs.recordCount() == 0) {
            Grid1->setRows(1);
            return;
        }
        Grid1->setCols(rs.fieldCount());
        Grid1->setRows(rs.recordCount() + 1);
        Grid1->setHeadings(rs.fields());
    } else {
        Grid1->setRows(rs.recordCount() + 1);
    }
    for (int r = from; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c) Grid1->setTextMatrix(r + 1, c, differenceText(rs.at(r, c)));
}

void FrmAllomany::Grid2_Click() {
    // Only the name column below the heading row opens a list, since the name in that cell is the
    // key of the query.
    if (Grid2->col() != 0 || Grid2->row() < 1) return;
    const QString name = Grid2->textMatrix(Grid2->row(), 0);
    if (name.isEmpty()) return;
    guardAction(
        QStringLiteral("Hiba történt a sorok olvasása közben."),
        [&] {
            db::ResultSet rs = insurerRows(munkamenet().fo(), name);
            showQueryRows(rs);
        },
        caption());
}

void FrmAllomany::Command3_Click() {
    guardAction(
        QStringLiteral("Hiba történt az utasítás futtatása közben."),
        [&] {
            // The statement goes on as typed; its result replaces whatever Grid1 held.
            db::ResultSet rs = runConsoleStatement(munkamenet().fo(), Text2->text());
            showQueryRows(rs);
        },
        caption());
}

void FrmAllomany::Command4_Click() {
    guardAction(
        QStringLiteral("Hiba történt a tábla olvasása közben."),
        [&] {
            // the whole table, however long: its first screen now, the rest once it is painted
            auto rows = std::make_shared<db::ResultSet>();
            // The fill goes on after this method has returned, so the records are held by a shared
            // pointer that the callback keeps alive. The callback uses writeQueryRows() directly,
            // because showQueryRows() would abandon the very fill it serves.
            RacsToltesReszenkent(*Grid1, wholeInForceTableRows(munkamenet().fo()), rows,
                                 [this, rows](int from) { writeQueryRows(*rows, from); });
        },
        caption());
}

void FrmAllomany::Command2_Click() {
    if (!askYesNo(QStringLiteral("Kitörli az állománytábla minden sorát?"), caption())) return;
    guardAction(
        QStringLiteral("Hiba történt a törlés közben."), [&] { deleteAllInForceRows(munkamenet().fo()); },
        caption());
    // The recount also follows a failed deletion, so Grid2 shows what the table really holds.
    BiztositoSorDarabTolt();
}

void FrmAllomany::CmdB_Click() {
    // Id taken before the question; the deletion goes by this id, while the name only appears in
    // the text.
    const int insurer = chosenInsurer();
    if (insurer < 0) return;
    if (!askYesNo(QStringLiteral("Kitörli a(z) %1 biztosító állománysorait?").arg(BiztositoCB->currentText()),
                  caption()))
        return;
    guardAction(
        QStringLiteral("Hiba történt a törlés közben."),
        [&] { deleteInsurerInForceRows(munkamenet().fo(), insurer); }, caption());
    BiztositoSorDarabTolt();
}

void FrmAllomany::cmdTorol_Click() {
    // Read once, so the date confirmed is the date used. No insurer is passed on: the choice in
    // BiztositoCB does not narrow this deletion.
    const QDate day = DTPicker1->date();
    if (!askYesNo(QStringLiteral("Kitörli azokat a sorokat, ahol a törlés dátuma %1 előtti?")
                      .arg(day.toString(QStringLiteral("yyyy.MM.dd"))),
                  caption()))
        return;
    guardAction(
        QStringLiteral("Hiba történt a törlés közben."),
        [&] { deleteCancelledBefore(munkamenet().fo(), day); }, caption());
    BiztositoSorDarabTolt();
}

void registerInForceWindow() {
    // The window is made without a parent, so its lifetime is up to whoever calls the factory.
    WindowRegistry::registerForm(QStringLiteral("FrmAllomany"), [] { return new FrmAllomany; });
}

}  // namespace kelvora::insurerlists
