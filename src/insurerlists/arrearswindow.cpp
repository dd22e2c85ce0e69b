/*
 * Runs the window in which arrears items are listed, handled, loaded from a file and deleted. A
 * fill turns the filter boxes into an ArrearsFilter and reads rows into the grid and into list_,
 * whose current record is the item shown in the handling boxes. handling_ and profile_ hold what
 * was last read together with its version, and storing goes over that version. A store, a deletion
 * or a finished load ends in a new fill. While busy_ is negative, a fill is running and the grid's
 * row changes are ignored. Database work runs inside guardAction, which is given the error text to
 * show.
 */
#include "insurerlists/arrearswindow.h"
#include "db/clock.h"
#include "insurerlists/arrearsfields.h"
#include "insurerlists/loadcountlabel.h"

#include "common/rules/actionguard.h"
#include "common/rules/keycodes.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/filechoice.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickerrows.h"
#include "common/widgets/pickers.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "common/widgets/worksheetpicker.h"
#include "db/connection.h"
#include "insurerlists/arrearsitems.h"
#include "insurerlists/arrearsload.h"
#include "insurerlists/insurerlistsschema.h"
#include "insurerlists/waitcursor.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace kelvora::insurerlists {

namespace {

// Lets loadArrearsList talk to the user through this window. It keeps a reference to the window,
// so it must not outlive it; cmdBetolt_Click makes it on the stack for one load.
class ArrearsWindowLoadUi final : public ArrearsLoadUi {
  public:
    explicit ArrearsWindowLoadUi(FrmIntervencio& w) : w_(w) {}
    // Goes through the window's fileChooser member, so replacing that function changes where the
    // load gets its file.
    std::optional<QString> chooseFile(const QString& title) override { return w_.fileChooser(title); }
    QString chooseSheet(const QStringList& sheets) override { return munkalapotValaszt(sheets); }
    // Information carries the window's caption; the stop and plain messages carry the program's
    // title.
    void message(const QString& text, Icon icon) override {
        if (icon == Icon::Information)
            showMessage(text, FrmIntervencio::caption(), kelvora::Icon::Information);
        else
            showMessage(text, programTitle(),
                        icon == Icon::Stop ? kelvora::Icon::Critical : kelvora::Icon::None);
    }
    bool askYesNo(const QString& text) override {
        return kelvora::askYesNo(text, FrmIntervencio::caption(), kelvora::Icon::Question);
    }
    void progress(qint64 count) override { count_.show(w_.LblFRec, count); }
    void setProgressVisible(bool visible) override { w_.LblFRec->setVisible(visible); }

  private:
    FrmIntervencio& w_;
    LoadCountLabel count_;
};

}  // namespace

// The field table creates the controls, and the constructor fetches them by name, lays them out
// and connects them. Form_Load comes after the connections, so the changes it makes to the boxes
// already meet working handlers.
FrmIntervencio::FrmIntervencio(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmIntervencio"));
    setWindowTitle(caption());
    // Must come before the lookups below, because the controls they find are made here.
    mezok_ = std::make_unique<FieldForm>(this, arrearsWindowFields());
    const FieldForm& m = *mezok_;
    const auto gomb = [&m](const char* nev) { return m.as<QPushButton>(QString::fromUtf8(nev)); };
    const auto felirat = [&m](const char* nev) { return m.as<QLabel>(QString::fromUtf8(nev)); };
    FőBizt = m.as<TobboszlopKombo>(QStringLiteral("FőBizt"));
    LblFRec = felirat("LblFRec");
    cmdSzures = gomb("cmdSzures");
    Kezdete = m.as<QLineEdit>(QStringLiteral("Kezdete"));
    cmdBetolt = gomb("cmdBetolt");
    CmbSzűrés = m.as<QComboBox>(QStringLiteral("CmbSzűrés"));
    Chck = m.as<QCheckBox>(QStringLiteral("Chck"));
    Kiválaszt1 = m.as<TobboszlopKombo>(QStringLiteral("Kiválaszt1"));
    // The fourteen profile boxes, Text1_0 to Text1_13. Their index is the column's position in the
    // profile record, which both reading and saving rely on.
    Text1.resize(14);
    Label7.resize(14);
    for (int i = 0; i < 14; ++i) {
        const QString nev = QStringLiteral("Text1_%1").arg(i);
        Text1[i] = m.as<QLineEdit>(nev);
        Label7[i] = m.caption(nev);
    }
    Command1 = gomb("Command1");
    FGData = m.as<Racs>(QStringLiteral("FGData"));
    Label9 = felirat("Label9");
    CmdNyomt = gomb("CmdNyomt");
    Kiválasztott = m.as<TobboszlopKombo>(QStringLiteral("Kiválasztott"));
    TxtEDátum = m.as<QLineEdit>(QStringLiteral("TxtEDátum"));
    CmbStatusz = m.as<QComboBox>(QStringLiteral("CmbStatusz"));
    CmdModosit = gomb("CmdModosit");
    TxtMegj = m.as<QLineEdit>(QStringLiteral("TxtMegj"));
    Label10 = felirat("Label10");
    cmbTorles = gomb("cmbTorles");
    FőBizt->setEditable(false);
    FőBizt->setMinimumWidth(260);
    Kiválaszt1->setMinimumWidth(200);
    auto* top = new QVBoxLayout(this);

    auto* row1 = new QHBoxLayout;
    row1->addWidget(m.caption(QStringLiteral("FőBizt")));
    row1->addWidget(FőBizt);
    LblFRec->hide();
    row1->addWidget(LblFRec);
    row1->addStretch(1);
    row1->addWidget(cmdSzures);
    top->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    row2->addWidget(m.caption(QStringLiteral("Kezdete")));
    row2->addWidget(Kezdete);
    row2->addWidget(cmdBetolt);
    row2->addStretch(1);
    top->addLayout(row2);

    auto* row3 = new QHBoxLayout;
    row3->addWidget(m.caption(QStringLiteral("CmbSzűrés")));
    row3->addWidget(CmbSzűrés);
    row3->addWidget(Chck);
    row3->addWidget(m.caption(QStringLiteral("Kiválaszt1")));
    row3->addWidget(Kiválaszt1);
    row3->addStretch(1);
    top->addLayout(row3);

    fraParameterek = nevvel(new QGroupBox(QStringLiteral("Paraméterek"), this), "fraParameterek");
    mezok_->layOut(new QGridLayout(fraParameterek), 0, QStringLiteral("parameterek"));
    // Stays hidden until openProfileEditor has filled the boxes. Its visibility also tells the
    // closing check that a profile is being edited.
    fraParameterek->hide();
    top->addWidget(fraParameterek);

    FGData->setSelectionMode(Racs::SoronkentiKijeloles);
    top->addWidget(FGData, 1);

    auto* bottom = new QHBoxLayout;
    auto* noteAndPrint = new QVBoxLayout;
    noteAndPrint->addWidget(Label9);
    noteAndPrint->addWidget(CmdNyomt);
    noteAndPrint->addStretch(1);
    bottom->addLayout(noteAndPrint);

    fraIntezes = nevvel(new QGroupBox(QStringLiteral("Intervenció adatai"), this), "fraIntezes");
    mezok_->layOut(new QGridLayout(fraIntezes), 0, QStringLiteral("intezes"));
    bottom->addWidget(fraIntezes, 1);

    fraTorles = nevvel(new QGroupBox(QStringLiteral("Hibás betöltés miatt törlés!"), this), "fraTorles");
    auto* del = new QVBoxLayout(fraTorles);
    Label10->setWordWrap(true);
    del->addWidget(Label10);
    del->addWidget(cmbTorles);
    fraTorles->hide();
    bottom->addWidget(fraTorles, 1);
    top->addLayout(bottom);

    wireDateField(Kezdete);
    // A deadline outside the allowed range brings the focus back to the box after the message.
    onLeave(Kezdete, [this] {
        if (!Kezdete_Validate()) Kezdete->setFocus();
    });
    // Both are watched because a mouse release goes to whichever of the two widgets lies under the
    // pointer.
    FőBizt->installEventFilter(this);
    FőBizt->lineEdit()->installEventFilter(this);

    // An empty path means the dialog was cancelled and becomes nullopt, on which the load ends
    // without a message.
    fileChooser = [this](const QString& title) -> std::optional<QString> {
        const QString f = chooseFileToOpen(this, title, QString(), QStringLiteral("FrmIntervencio"));
        if (f.isEmpty()) return std::nullopt;
        return f;
    };

    connect(FőBizt, &TobboszlopKombo::listIndexChanged, this, [this](int) { FőBizt_Click(); });
    // activated, like the check box's clicked below, is sent for the user's own choice and not for
    // setCurrentIndex, so filling the combo from code starts no list query.
    connect(CmbSzűrés, &QComboBox::activated, this, [this] { IntervencioRacsTolt(); });
    connect(Chck, &QCheckBox::clicked, this, [this] { IntervencioRacsTolt(); });
    connect(cmdSzures, &QPushButton::clicked, this, [this] { cmdSzures_Click(); });
    connect(cmbTorles, &QPushButton::clicked, this, [this] { cmbTorles_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdBetolt, &QPushButton::clicked, this, [this] { cmdBetolt_Click(); });
    connect(CmdModosit, &QPushButton::clicked, this, [this] { CmdModosit_Click(); });
    connect(CmdNyomt, &QPushButton::clicked, this, [this] { CmdNyomt_Click(); });
    connect(FGData, &Racs::rowColChange, this, [this] { FGData_RowColChange(); });
    // Skips a cleared choice (index -1) and changes that happen while a fill is running.
    connect(Kiválaszt1, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0 && busy_ >= 0) IntervencioRacsTolt();
    });
    for (TobboszlopKombo* box : {Kiválaszt1, Kiválasztott}) ctrlEnterKeresesJelol(*box);
    // `box` is captured by value: it is the loop's variable and is gone when a key arrives.
    for (TobboszlopKombo* box : {Kiválaszt1, Kiválasztott})
        connect(box, &TobboszlopKombo::keyDown, this, [this, box](qint16& key, qint16& shift) {
            // Ctrl+Enter starts the search. The key is set to 0 through its reference before the
            // search begins, so the sender of the signal gets the changed value back.
            if (key == 13 && shift == 2) {
                key = 0;
                guardAction(
                    QStringLiteral("Hiba történt az üzletkötők keresése közben."),
                    [&] { searchAgents(*box); }, caption());
            }
        });

    Form_Load();
    // a handling typed and not yet stored, or a profile being changed, is not lost unasked
    bezaraskorKerdez(this, [this] { return handlingChanged() || !fraParameterek->isHidden(); });
}

// Defined here, where FieldForm is a complete type, because the unique_ptr that holds it needs
// that in order to delete it.
FrmIntervencio::~FrmIntervencio() = default;

// An empty text means that no insurer is chosen; the deletion and the profile editor do nothing
// then, and the load refuses.
QString FrmIntervencio::chosenInsurer() const {
    return FőBizt->listIndex() >= 0 ? FőBizt->value().toString() : QString();
}

// Compares the boxes with the values kept when the item was last shown, so it turns false again
// when a typed change is taken back by hand.
bool FrmIntervencio::handlingChanged() const {
    return !handling_.changedKeys(editorValues(handling_, *mezok_)).isEmpty();
}

// Sets up the grid first, which needs no database, then fills the combos and the first list under
// guardAction.
void FrmIntervencio::Form_Load() {
    FGData->setCols(14);
    FGData->setRows(1);
    const char* headings[] = {"Kötvényszám", "Kötvényszám",     "Késés",       "Hátralék",  "Ügyfél neve",
                              "Irsz",        "Település",       "Utca",        "Üzletkötő", "Telefon",
                              "Mobil",       "Munkahelyi tel.", "Privát tel.", "Email"};
    // In twips, 1440 to the inch: 1500 is a little over an inch.
    const int widths[] = {1500, 1500, 400, 800, 1800, 500, 900, 1100, 1500, 1100, 1000, 1000, 1000, 1200};
    QStringList texts;
    for (int i = 0; i < 14; ++i) {
        texts << QString::fromUtf8(headings[i]);
        FGData->setColWidthTwips(i, widths[i]);
    }
    FGData->setHeadings(texts);
    Label9->setText(
        QStringLiteral("A táblázat legfeljebb az első %1 sort tartalmazza.").arg(arrearsListLimit(false)));
    guardAction(
        QStringLiteral("Hiba történt az ablak betöltése közben."),
        [&] {
            db::ResultSet rs = insurersWithArrearsProfiles(munkamenet().fo());
            // Without an insurer that has a profile the combos stay empty and no list is read.
            if (rs.recordCount() == 0) return;
            QVector<QVector<QVariant>> rows;
            for (const auto& r : rs.rows()) rows << QVector<QVariant>{r.value(0), r.value(1)};
            FőBizt->setRows(rows);
            CmbStatusz->clear();
            // The status code is stored as the entry's data, so later reads go by the code and not
            // by the position in the combo.
            for (int i = 0; i < handlingStatusCaptions().size(); ++i)
                CmbStatusz->addItem(handlingStatusCaptions()[i], i);
            CmbSzűrés->clear();
            CmbSzűrés->addItem(QStringLiteral("(Mind)"), -1);
            // Offers codes 0 to 6 after "(Mind)", whose data is -1. The last of the eight
            // statuses, code 7, can be set on an item but not chosen as a filter.
            for (int i = 0; i < 7; ++i) CmbSzűrés->addItem(handlingStatusCaptions()[i], i);
            // Twenty days ahead lies inside the permitted 5 to 30, so the prefilled deadline
            // passes the check as it stands.
            Kezdete->setText(clock::today().addDays(20).toString(QStringLiteral("yyyy.MM.dd")));
            // Position 0 is "(Mind)", so position 1 is status 0. Setting it from code does not
            // send activated, hence the explicit fill that follows.
            CmbSzűrés->setCurrentIndex(1);
            IntervencioRacsTolt();
        },
        caption());
}

void FrmIntervencio::FőBizt_Click() {
    // With no insurer chosen the deletion panel is hidden, so its button can be reached only when
    // there is an insurer to delete for.
    if (FőBizt->listIndex() < 0) {
        Label10->clear();
        fraTorles->hide();
        return;
    }
    Label10->setText(
        QStringLiteral("A lenti gomb megnyomásával törölni fogja azokat a sorokat, amelyek a(z) ") +
        FőBizt->listText(FőBizt->listIndex(), 0) +
        QStringLiteral(" biztosítóhoz lettek betöltve, és állapotuk betöltött."));
    fraTorles->show();
}

// Used by the standard refill (false) and the filter button (true). The flag travels in the filter
// and also picks the row limit named in the note under the grid.
void FrmIntervencio::fill(bool filterButton) {
    FGData->hide();
    Label9->hide();
    // Lets the hiding be drawn before the query holds up the window.
    QCoreApplication::processEvents();
    ArrearsFilter f;
    // Without a selection the status is -1, the same value "(Mind)" carries, so both list every
    // status.
    f.status = KomboItemDataOlvas(CmbSzűrés) < 0 && CmbSzűrés->currentIndex() < 0
                   ? -1
                   : KomboItemDataOlvas(CmbSzűrés);
    f.passedToo = Chck->isChecked();
    f.agent = Kiválaszt1->listIndex() >= 0 ? Kiválaszt1->value() : QVariant();
    f.filterButton = filterButton;
    // Text that is no date leaves deadlineFrom an invalid QDate; the fill goes on without a
    // message.
    if (const auto d = legacy::parseDate(Kezdete->text())) f.deadlineFrom = *d;
    f.insurerCode = chosenInsurer();
    // Taken off as an amount and added back below, so the value from before the fill returns.
    // While it is negative, FGData_RowColChange and the agent filter's handler do nothing.
    busy_ -= 100;
    RacsToltesElhagyasa(*FGData);  // the rest of the list shown is not read for nothing
    FGData->setRows(1);
    // shown before its fill: the first screen now, the rest once it is painted
    FGData->show();
    // A fresh result set for this fill. The callback holds a share of it, so it lives on after
    // this function returns, and list_ is switched to it from the callback.
    auto list = std::make_shared<db::ResultSet>();
    RacsToltesReszenkent(4, *FGData, arrearsListRows(munkamenet().fo(), f), arrearsGridFields(), list,
                         [this, list](int, int) { list_ = list; });
    busy_ += 100;
    Label9->setText(QStringLiteral("A táblázat legfeljebb az első %1 sort tartalmazza.")
                        .arg(arrearsListLimit(filterButton)));
    Label9->show();
    // Brings the handling boxes into line with the new list: its current item, or empty boxes when
    // there is none.
    IntervencioIntezesMutat();
}

void FrmIntervencio::IntervencioRacsTolt() {
    guardAction(
        QStringLiteral("Hiba történt a lista olvasása közben."), [&] { fill(false); }, caption());
    // fill hides the grid first, so an error before it is shown again would leave it hidden
    // without this line.
    FGData->show();
}

void FrmIntervencio::cmdSzures_Click() {
    guardAction(
        QStringLiteral("Hiba történt a lista olvasása közben."), [&] { fill(true); }, caption());
    // Needed for the same reason as after the standard refill: the grid has to return even when
    // the query fails.
    FGData->show();
}

// Shows list_'s current record in the handling boxes. The scope guard takes its snapshot after the
// boxes are set, on each return path, so handlingChanged() starts out false for the item shown.
void FrmIntervencio::IntervencioIntezesMutat() {
    const bool item = !(list_->recordCount() == 0 || list_->eof() || list_->bof());
    // the item as listed, on every way out: its version and the handling's fields as they show it
    const auto loaded = qScopeGuard([this, item] {
        // Version -1 stands for having no item. `item` is captured by value, as it was decided on
        // entry.
        handling_.load(item ? db::rowVersionOf(*list_) : -1, {}, editorValues(handling_, *mezok_));
    });
    Kiválasztott->clear();
    if (!item) {
        CmbStatusz->setCurrentIndex(-1);
        TxtEDátum->clear();
        Kiválasztott->setText(QString());
        return;
    }
    const QVariant status = list_->value(QStringLiteral("elintezesstatusz"));
    // A null status clears the choice, and so does a code the combo does not have, because
    // findData then returns -1.
    CmbStatusz->setCurrentIndex(status.isNull() ? -1 : CmbStatusz->findData(status.toInt()));
    const QVariant date = list_->value(QStringLiteral("elintezesdatum"));
    TxtEDátum->setText(date.isNull() ? QString() : date.toDate().toString(QStringLiteral("yyyy.MM.dd")));
    const QString name = list_->value(QStringLiteral("kintezonev")).toString();
    if (name.isEmpty()) {
        Kiválasztott->setText(QString());
        return;
    }
    const QVariant code = list_->value(QStringLiteral("ÜkKódRégi"));
    const QVariant key = list_->value(QStringLiteral("ukkod"));
    // The setting decides whether the name or the code is the leading column. The agent's key is
    // third either way, the same place searchAgents gives it.
    if (munkamenet().Beallitas1 == 1)
        Kiválasztott->addRow({name, code, key});
    else
        Kiválasztott->addRow({code, name, key});
    // Selects the one row just added, so storing the item without touching this box keeps its
    // present handler instead of sending none.
    Kiválasztott->setListIndex(0);
}

void FrmIntervencio::FGData_RowColChange() {
    if (busy_ < 0) return;
    // Grid row 0 holds the headings, so row 3 is record 2. The heading row gives -1, which the
    // range test below turns away, as it does a row that list_ has no record for.
    const int record = FGData->row() - 1;
    if (record < 0 || record >= list_->recordCount()) return;
    list_->moveTo(record);
    IntervencioIntezesMutat();
}

// Refills the list and looks the item up by its id, because its position may have changed. False
// means the refilled list does not contain it, for instance when its new status falls outside the
// filter.
bool FrmIntervencio::readItemAgain(const QVariant& id) {
    IntervencioRacsTolt();
    for (int r = 0; r < list_->recordCount(); ++r) {
        if (list_->at(r, QStringLiteral("id")).toString() != id.toString()) continue;
        FGData->setRow(r + 1);
        list_->moveTo(r);
        // Called directly, so that the boxes show the item even if moving the grid's row brought
        // no row change.
        IntervencioIntezesMutat();
        return true;
    }
    return false;
}

// Collects the boxes as they are, without checking them: a missing agent goes on as null and a
// missing status as -1, and storeHandling decides on the refusal. The id comes from list_'s
// current record, not from a box.
Handling FrmIntervencio::typedHandling() const {
    Handling h;
    h.id = list_->value(QStringLiteral("id"));
    h.agent = Kiválasztott->listIndex() >= 0 ? Kiválasztott->value() : QVariant();
    h.date = TxtEDátum->text();
    h.status = CmbStatusz->currentIndex() < 0 ? -1 : KomboItemDataOlvas(CmbStatusz);
    h.policy = list_->value(QStringLiteral("bktv")).toString();
    return h;
}

void FrmIntervencio::CmdModosit_Click() {
    if (list_->recordCount() == 0 || list_->eof() || list_->bof()) return;
    // Copied before the store, because the reload replaces list_ and the item has to be found
    // again by this id.
    const QVariant id = list_->value(QStringLiteral("id"));
    // stored over the item as the list read it: when another workstation stored it since, Yes reads
    // the list again with the fields she changed put back over the item, and No keeps them as typed
    std::optional<QString> refusal;
    // guardAction can succeed without a store, as when the user answers No to reading the item
    // again. Only this flag shows that storeHandling returned.
    bool stored = false;
    QVariantList sajatElintezo;  // the handler's row she chose
    if (!guardAction(
            QStringLiteral("Hiba történt az intervenció rögzítése közben."),
            [&] {
                storeKeepingTyping(handling_, mezok_.get(),
                                   {.store =
                                        [&] {
                                            // The chosen row is saved before the store, since a
                                            // reload clears the agent box and fills it from the
                                            // stored item.
                                            sajatElintezo = chosenPickerRow(*Kiválasztott);
                                            refusal = storeHandling(munkamenet().fo(),
                                                                    handling_.over(typedHandling()));
                                            // Also reached when storeHandling refused the values,
                                            // where `refusal` holds the reason. A RowChanged
                                            // exception skips this line.
                                            stored = true;
                                        },
                                    .reload = [&] { return readItemAgain(id); },
                                    // the handler chosen here, offered again beside the stored one
                                    .resume = [&] { offerPickerRow(*Kiválasztott, sajatElintezo); }},
                                   caption(), this);
            },
            caption()) ||
        !stored)
        return;
    // Returns without refilling, so the values typed stay in the boxes to be corrected.
    if (refusal) {
        showMessage(*refusal, caption(), Icon::Critical);
        return;
    }
    // Reads the list again, so the item shows its stored values and has the version that the next
    // store needs.
    IntervencioRacsTolt();
}

void FrmIntervencio::CmdNyomt_Click() {
    guardAction(
        QStringLiteral("Hiba történt a nyomtatás közben."),
        [&] {
            reports::ReportRequest r;
            r.code = 21;
            r.caller = this;
            reports::openReport(r);
        },
        caption());
}

// Counts first, asks with that number, then deletes. With nothing to delete it says so and asks no
// question.
void FrmIntervencio::cmbTorles_Click() {
    const QString code = chosenInsurer();
    if (code.isEmpty()) return;
    guardAction(
        QStringLiteral("Hiba történt a törlés közben."),
        [&] {
            db::Connection& c = munkamenet().fo();
            const int n = deletableItems(c, code);
            if (n == 0) {
                showMessage(QStringLiteral("Nincs törölhető, betöltött állapotú tétel."), caption());
                return;
            }
            if (!askYesNo(QStringLiteral("Törli a(z) %1 biztosító %2 betöltött állapotú tételét?")
                              .arg(FőBizt->listText(FőBizt->listIndex(), 0))
                              .arg(n),
                          caption()))
                return;
            // Reports the count from the deletion itself, which can differ from the number in the
            // question if another workstation changed items while the question was open.
            const int gone = deleteLoadedItems(c, code);
            showMessage(QStringLiteral("%1 tétel törölve.").arg(gone), caption());
            fill(false);
        },
        caption());
}

// Fills the boxes from the stored profile and shows the panel. When no insurer is chosen or it has
// no profile row, the panel is not opened.
void FrmIntervencio::openProfileEditor() {
    const QString code = chosenInsurer();
    if (code.isEmpty()) return;
    guardAction(
        QStringLiteral("Hiba történt a paraméterek olvasása közben."),
        [&] {
            const auto row = readArrearsProfile(munkamenet().fo(), code);
            if (!row) return;
            for (int i = 0; i < Text1.size(); ++i) Text1[i]->setText(row->record.value(i));
            // Remembered apart from the combo, so choosing another insurer while the panel is open
            // does not redirect the save.
            profileInsurer_ = code;
            // the profile as read: its version and its boxes
            profile_.load(row->version, {}, editorValues(profile_, *mezok_));
            fraParameterek->show();
        },
        caption());
}

// Saves the profile boxes and closes the panel only after a successful store; after an error or a
// No it stays open with the typed values.
void FrmIntervencio::Command1_Click() {
    // stored into the profile the boxes were read from, over the version they were read at: when
    // another workstation stored it since, Yes reads it again with the boxes she changed put back
    // over it, and No keeps them as typed
    bool stored = false;
    if (!guardAction(
            QStringLiteral("Hiba történt a paraméterek rögzítése közben."),
            [&] {
                storeKeepingTyping(profile_, mezok_.get(),
                                   {.store =
                                        [&] {
                                            QStringList boxes;
                                            // Gathered in index order, the same order in which
                                            // openProfileEditor spread the record over the boxes.
                                            for (QLineEdit* t : Text1) boxes << t->text();
                                            saveArrearsProfile(munkamenet().fo(), profileInsurer_,
                                                               profile_.over(boxes));
                                            stored = true;
                                        },
                                    .reload =
                                        [&] {
                                            openProfileEditor();
                                            return true;
                                        }},
                                   caption(), this);
            },
            caption()) ||
        !stored)
        return;
    fraParameterek->hide();
}

// `o` starts as Cancelled, so an exception caught by guardAction causes no refill.
void FrmIntervencio::cmdBetolt_Click() {
    ArrearsLoadRequest r;
    r.insurerCode = chosenInsurer();
    r.deadlineText = Kezdete->text();
    ArrearsLoadOutcome o;
    guardAction(
        QStringLiteral("Hiba történt a lista betöltése közben."),
        [&] {
            ArrearsWindowLoadUi ui(*this);
            // Lives until the end of the lambda, so the wait cursor also ends when the load
            // throws.
            const WaitCursor wait;
            o = loadArrearsList(munkamenet().fo(), r, ui);
        },
        caption());
    // Refilled after AlreadyLoaded as well: another workstation may have stored those items since
    // this list was read.
    if (o.refreshList()) IntervencioRacsTolt();
}

// Completes what was typed in an agent box. The matches become its rows, the first is chosen, and
// the part beyond the typed text is selected so that further typing replaces it.
void FrmIntervencio::searchAgents(TobboszlopKombo& box) {
    const bool byName = munkamenet().Beallitas1 == 1;
    const bool activeOnly = munkamenet().Beallitas4.toInt() == 1;
    const QString typed = box.text();
    const db::ResultSet rs = agentSearch(munkamenet().fo(), typed, byName, activeOnly);
    // Without a match the box keeps its rows and the typed text.
    if (rs.recordCount() == 0) return;
    QVector<QVector<QVariant>> rows;
    for (const auto& r : rs.rows()) {
        const QString name = r.value(2).toString();
        const QString title = r.value(3).toString();
        const QString full = title.isEmpty() ? name : name + QLatin1Char(' ') + title;
        const QString first = (byName ? name : r.value(1).toString()) + QLatin1Char(' ');
        // Columns: the searched value with a blank after it, the other of name and code, the
        // agent's key, the full name with title, and a running number from 0.
        rows << QVector<QVariant>{first, byName ? r.value(1) : QVariant(full), r.value(0), full,
                                  int(rows.size())};
    }
    box.setRows(rows);
    box.setListIndex(0);
    box.setSelStart(int(typed.size()));
    // With "ab" typed and "abcd " shown, the selection starts at 2 and is 3 long. `typed` was
    // copied before the rows were set because the box's text has changed by now.
    box.setSelLength(int(box.text().size() - typed.size()));
}

// An early check when the box is left. The load applies the same rule again to the text it is
// given, so it does not depend on this one having run.
bool FrmIntervencio::Kezdete_Validate() {
    const auto d = legacy::parseDate(Kezdete->text());
    if (!d) return true;  // the date field's own check refuses what is no date
    if (const auto problem = deadlineProblem(*d, clock::today())) {
        showMessage(*problem);
        return false;
    }
    return true;
}

// Ctrl with the right button on the insurer box opens the profile editor. The mask demands Ctrl
// without Shift or Alt and ignores other modifiers. Returning true keeps the release from the
// combo.
bool FrmIntervencio::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == FőBizt || watched == FőBizt->lineEdit()) && event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton && (m->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                                 Qt::AltModifier)) == Qt::ControlModifier) {
            openProfileEditor();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Registers the factory under the name the constructor also gives the window as its object name.
// Each call makes a new window without a parent.
void registerArrearsWindow() {
    WindowRegistry::registerForm(QStringLiteral("FrmIntervencio"), [] { return new FrmIntervencio; });
}

}  // namespace kelvora::insurerlists
