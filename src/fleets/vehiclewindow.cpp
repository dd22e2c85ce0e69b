/*
 * Lets the user look up a vehicle by plate, shows its fields, operator and contracts, and records
 * new vehicles and changes. A search fills the plate picker, and selecting its first row runs the
 * handler that reads the vehicle into aktualis_, from which the fields, the contract grid and the
 * button states are set. SzerkesztesiAllapot and UjGepjarmu decide whether that vehicle or an
 * empty form is shown, so they have to be set before the display is refreshed. A change starts by
 * loading jarmu_ from aktualis_, and saving compares the stored row with that copy. After a save
 * the vehicle is read back through the same picker selection.
 */
#include "fleets/vehiclewindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickerrows.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "fleets/windowfields.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora::fleets {

namespace {
// The inputs whose whole content is selected when they get the focus, so that typing replaces the
// old number. The names hold accented letters and are read as UTF-8 by szoveg().
const char* kNumberFields[] = {"TxtÉrték", "TxtCcm", "TxtSzSzem", "TxtGyÉv", "TxtTBír"};
}

// Creates the controls from the field table first, because the layouts, the connections and the
// three control pointers all take them from mezok_. The first display runs with an empty
// aktualis_, so the window opens with empty fields and the buttons set for no vehicle.
FrmGepj::FrmGepj(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmGepj"));
    setWindowTitle(caption());
    mezok_ = std::make_unique<FieldForm>(this, vehicleWindowFields());
    rendszamok_ = mezok_->as<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    uzembentarto_ = mezok_->as<TobboszlopKombo>(QStringLiteral("CmbBoxÜT"));
    szerzodesek_ = mezok_->as<Racs>(QStringLiteral("FGData"));

    // The group names here must match the .place groups of vehicleWindowFields(): search, data and
    // contract list go one below the other on the left, the buttons on the right. The list gets
    // the spare height.
    auto* keres = new QGridLayout;
    mezok_->layOut(keres, 0, QStringLiteral("keres"));
    auto* adat = new QGroupBox(this);
    auto* adatRacs = new QGridLayout(adat);
    mezok_->layOut(adatRacs, 0, QStringLiteral("adat"));
    auto* gombok = new QGridLayout;
    mezok_->layOut(gombok, 0, QStringLiteral("gombok"));
    auto* lista = new QGridLayout;
    mezok_->layOut(lista, 0, QStringLiteral("lista"));
    auto* bal = new QVBoxLayout;
    bal->addLayout(keres);
    bal->addWidget(adat);
    bal->addLayout(lista, 1);
    auto* jobb = new QVBoxLayout;
    jobb->addLayout(gombok);
    jobb->addStretch();
    auto* fo = new QHBoxLayout(this);
    fo->addLayout(bal, 1);
    fo->addLayout(jobb);

    // The row count includes the heading row, so 1 means a grid without contracts. GepjarmuMutat
    // goes back to the same count when a vehicle has none.
    szerzodesek_->setRows(1);
    szerzodesek_->setCols(3);
    szerzodesek_->setHeadings(
        {QStringLiteral("Kötvényszám"), QStringLiteral("Kezdet"), QStringLiteral("Törlés")});
    szerzodesek_->setColWidthTwips(0, 2000);
    szerzodesek_->setColWidthTwips(1, 1200);
    szerzodesek_->setColWidthTwips(2, 1200);

    for (int i = 0; i <= 4; ++i)
        connect(mezok_->as<QPushButton>(fieldKey("CmdB", i)), &QPushButton::clicked, this,
                [this, i] { CmdB_Click(i); });
    // Key 13 is Enter. Setting the key to 0 through the reference consumes it, so the picker does
    // not act on it as well.
    connect(rendszamok_, &TobboszlopKombo::keyDown, this, [this](qint16& k, qint16&) {
        if (k != 13) return;
        k = 0;
        RendszamKereses();
    });
    // An index of -1 means that nothing is selected, as after the list is emptied, and there is no
    // vehicle to load then.
    connect(rendszamok_, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) RendszamValasztva();
    });
    ctrlEnterKeresesJelol(*uzembentarto_);
    // The filling gets copies of the key and shift state, so the key itself goes on to the picker
    // unchanged.
    connect(uzembentarto_, &TobboszlopKombo::keyDown, this, [this](qint16& k, qint16& s) {
        const qint16 kod = k, shift = s;
        guardAction(
            QStringLiteral("Hiba történt az ügyfelek keresése közben."),
            [&] { UgyfelValasztoTolt(*uzembentarto_, kod, shift); }, caption());
    });
    QLineEdit* rendszam = szoveg("TxtRendszám");
    // textChanged also fires for text set by the program, so a stored plate is shown in capitals
    // too, not only a typed one.
    connect(rendszam, &QLineEdit::textChanged, this, [this, rendszam] { nagybetus(rendszam); });
    QLineEdit* alvaz = szoveg("TxtAlvázszám");
    // The chassis number is put in capitals only for a new vehicle. While an existing one is shown
    // or changed, its letters stay as they were stored.
    connect(alvaz, &QLineEdit::textChanged, this, [this, alvaz] {
        if (SzerkesztesiAllapot == 1 && UjGepjarmu) nagybetus(alvaz);
    });
    for (const char* n : kNumberFields) szoveg(n)->installEventFilter(this);

    GepjarmuMutat();
    GepjGombAllapot();
    // Escape closes the window as its close box does; a vehicle being entered or changed is not lost unasked
    // when the window closes
    escBezarja(this, [this] { return SzerkesztesiAllapot == 1; });
    openAtContentSize(this);
}

QLineEdit* FrmGepj::szoveg(const char* nev) const {
    return mezok_->as<QLineEdit>(QString::fromUtf8(nev));
}

// setText() fires textChanged again, which calls this method a second time; the comparison ends
// that round because the text is already in capitals. setText() also moves the cursor to the end,
// so its place is kept: "ab-1" with the cursor at 2 becomes "AB-1" with the cursor still at 2.
void FrmGepj::nagybetus(QLineEdit* e) {
    const QString nagy = e->text().toUpper();
    if (nagy == e->text()) return;
    const int hely = e->cursorPosition();
    e->setText(nagy);
    e->setCursorPosition(hely);
}

// The selection waits for the next turn of the event loop, because a mouse click places the cursor
// after the focus event and would undo a selection made here. The event itself is passed on, so
// the input handles its focus as usual.
bool FrmGepj::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* e = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, e, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

// Index 0 is new, 1 change, 2 delete, 3 OK and 4 cancel, as in the field table. OK returns early
// because mentes() sets the state and the buttons itself, and only if the save succeeded.
void FrmGepj::CmdB_Click(int index) {
    switch (index) {
        case 0:
            SzerkesztesiAllapot = 1;
            UjGepjarmu = true;
            // The flag is already set, so this shows an empty form while aktualis_ keeps the
            // earlier vehicle. Cancel can therefore bring that vehicle back without reading it
            // again.
            GepjarmuMutat();
            jarmu_.clear();
            break;
        case 1:
            SzerkesztesiAllapot = 1;
            // the vehicle as read: its version, its stored columns and its fields as they show them
            jarmu_.load(aktualis_, 0, editorValues(jarmu_, *mezok_));
            break;
        case 2:
            break;  // deleting vehicles is not offered: fleet lines point to them
        case 3:
            mentes();
            return;
        case 4:
            SzerkesztesiAllapot = 0;
            // Has to be reset before the display below, which would otherwise show the empty form
            // instead of the vehicle in aktualis_.
            UjGepjarmu = false;
            GepjarmuMutat();
            break;
        default:
            return;
    }
    GepjGombAllapot();
}

void FrmGepj::RendszamKereses() {
    // Cursor and text are taken before the search, since refilling the picker replaces both.
    const int hely = rendszamok_->lineEdit()->cursorPosition();
    const QString szoveg = rendszamok_->text();
    guardAction(
        QStringLiteral("Hiba történt a gépjárművek keresése közben."),
        [&] {
            const db::ResultSet rs = vehiclesByPlate(munkamenet().fo(), szoveg);
            QVector<QVector<QVariant>> sorok;
            for (int r = 0; r < rs.recordCount(); ++r) {
                const QVariant id = rs.at(r, QStringLiteral("id"));
                sorok.append(
                    {rs.at(r, QStringLiteral("rendszam")).toString(), id.isNull() ? QVariant(0) : id});
            }
            {
                // Signals are blocked only while the list is replaced. The block ends before
                // setListIndex(0), whose signal is what loads the first vehicle found.
                const QSignalBlocker b(rendszamok_);
                rendszamok_->clear();
                rendszamok_->setRows(sorok);
            }
            if (sorok.isEmpty()) {
                // With no match the earlier vehicle is dropped, so it cannot be changed under a
                // plate that was not found. The typed text is put back for correction.
                jarmuOlvas(QVariant());
                GepjarmuMutat();
                GepjGombAllapot();
                rendszamok_->setText(szoveg);
            } else {
                rendszamok_->setListIndex(0);
            }
        },
        caption());
    // Selects the text up to the old cursor place: after typing "ABC" and finding "ABC-123", the
    // first three characters are selected.
    rendszamok_->setSelStart(0);
    rendszamok_->setSelLength(hely);
}

void FrmGepj::RendszamValasztva() {
    const QVariant id = rendszamok_->value();
    if (id.isNull()) return;
    guardAction(
        QStringLiteral("Hiba történt a gépjármű betöltésekor."),
        [&] {
            jarmuOlvas(id);
            GepjarmuMutat();
        },
        caption());
    GepjGombAllapot();
}

void FrmGepj::jarmuOlvas(const QVariant& id) {
    aktualis_ = id.isNull() ? db::ResultSet() : vehicleRow(munkamenet().fo(), id);
}

// Refreshes the whole display from aktualis_. During a new entry the form is empty even if
// aktualis_ holds a row, and the contracts are then asked for with a null id.
void FrmGepj::GepjarmuMutat() {
    const bool ures = aktualis_.recordCount() == 0 || UjGepjarmu;
    const VehicleFields f = ures ? emptyVehicleFields() : vehicleFieldsFromRow(aktualis_);
    mezokMutat(f);
    if (ures) {
        uzembentarto_->clear();
        uzembentarto_->setText(QString());
    } else {
        UzembentartoTolt(f.uzembentarto);
    }
    guardAction(
        QStringLiteral("Hiba történt a szerződések betöltésekor."),
        [&] {
            db::ResultSet rs = vehicleContracts(munkamenet().fo(),
                                                ures ? QVariant() : aktualis_.at(0, QStringLiteral("id")));
            if (rs.recordCount() == 0) {
                szerzodesek_->setRows(1);
                return;
            }
            RacsToltesRekordbol(
                4, *szerzodesek_, rs,
                {QStringLiteral("ktvszam"), QStringLiteral("kezdet"), QStringLiteral("storno")});
        },
        caption());
}

// Sets the eleven text fields; the operator is filled separately because it needs a query. A field
// added here has to be added to mezoErtekek() too, or it would be shown but not stored.
void FrmGepj::mezokMutat(const VehicleFields& f) {
    szoveg("TxtRendszám")->setText(f.rendszam);
    szoveg("TxtAlvázszám")->setText(f.alvazszam);
    szoveg("TxtFajta")->setText(f.fajta);
    szoveg("TxtTípus")->setText(f.tipus);
    szoveg("TxtÉrték")->setText(f.ertek);
    szoveg("TxtCcm")->setText(f.ccm);
    szoveg("TxtSzSzem")->setText(f.szszem);
    szoveg("TxtGyÉv")->setText(f.gyev);
    szoveg("TxtTBír")->setText(f.teherbiras);
    szoveg("TxtMegj")->setText(f.megj);
    szoveg("TxtForgHely")->setText(f.forghely);
}

// The operator counts only if a row of the picker is selected. Text typed without a choice comes
// back as null, which mentes() must catch before saving.
VehicleFields FrmGepj::mezoErtekek() const {
    VehicleFields f;
    f.uzembentarto = uzembentarto_->listIndex() >= 0 ? uzembentarto_->value() : QVariant();
    f.rendszam = szoveg("TxtRendszám")->text();
    f.alvazszam = szoveg("TxtAlvázszám")->text();
    f.fajta = szoveg("TxtFajta")->text();
    f.tipus = szoveg("TxtTípus")->text();
    f.ertek = szoveg("TxtÉrték")->text();
    f.ccm = szoveg("TxtCcm")->text();
    f.szszem = szoveg("TxtSzSzem")->text();
    f.gyev = szoveg("TxtGyÉv")->text();
    f.teherbiras = szoveg("TxtTBír")->text();
    f.megj = szoveg("TxtMegj")->text();
    f.forghely = szoveg("TxtForgHely")->text();
    return f;
}

void FrmGepj::UzembentartoTolt(const QVariant& ugyfelKod) {
    guardAction(
        QStringLiteral("Hiba történt az üzembentartó betöltésekor."),
        [&] {
            const auto sorok = operatorRows(munkamenet().fo(), ugyfelKod);
            // the picker emptied, its text too: a vehicle without an operator shows none
            uzembentarto_->clear();
            uzembentarto_->setText(QString());
            if (sorok.isEmpty()) return;
            uzembentarto_->setRows(sorok);
            uzembentarto_->setListIndex(0);
        },
        caption());
}

// Cuts the picker down to the saved vehicle and selects it. The selection signal then reads the
// vehicle again, so aktualis_ holds the row as stored, with its new version.
void FrmGepj::RendszamListaFrissit(const QVariant& id) {
    guardAction(
        QStringLiteral("Hiba történt a gépjármű betöltésekor."),
        [&] {
            const db::ResultSet rs = vehicleRow(munkamenet().fo(), id);
            {
                const QSignalBlocker b(rendszamok_);
                rendszamok_->clear();
                if (rs.recordCount() > 0)
                    rendszamok_->setRows({{rs.at(0, QStringLiteral("rendszam")).toString(), id}});
            }
            if (rs.recordCount() > 0) rendszamok_->setListIndex(0);
        },
        caption());
}

void FrmGepj::mentes() {
    const VehicleFields f = mezoErtekek();
    if (const auto hiba = vehicleCheck(f)) {
        showMessage(*hiba, caption(), Icon::Critical);
        return;
    }
    // Without this check the typed name would be read as no operator and the vehicle saved without
    // one.
    if (uzembentarto_->listIndex() < 0 && !uzembentarto_->text().trimmed().isEmpty()) {
        showMessage(unknownOperatorText(), caption(), Icon::Critical);
        return;
    }
    // Null makes saveVehicle insert a new row, and leaves no vehicle out of the duplicate count.
    // For a change, the vehicle's own plate must not count as a duplicate.
    const QVariant sajatId =
        UjGepjarmu || aktualis_.recordCount() == 0 ? QVariant() : aktualis_.at(0, QStringLiteral("id"));
    bool kesz = false;
    QVariant id;
    guardAction(
        QStringLiteral("Hiba történt a gépjármű mentésekor."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            if (samePlateCount(conn, f.rendszam, sajatId) > 0 &&
                !askYesNo(samePlateQuestion(), programTitle(), Icon::None))
                return;
            QVariantList sajatUzembentarto;  // the operator's row she chose
            // another workstation's change of the vehicle since it was read: asked, and on Yes the
            // vehicle as stored, in a change of it with the fields she changed put back
            storeKeepingTyping(jarmu_, mezok_.get(),
                               {.store =
                                    [&] {
                                        // Taken before the save, because a refused save reloads
                                        // the vehicle and refills this picker. The resume step
                                        // needs the row to offer the chosen operator again.
                                        sajatUzembentarto = chosenPickerRow(*uzembentarto_);
                                        id = saveVehicle(conn, jarmu_.over(mezoErtekek()), sajatId,
                                                         jarmu_.storedBase());
                                        kesz = true;
                                    },
                                .reload =
                                    [&] {
                                        SzerkesztesiAllapot = 0;
                                        jarmuOlvas(sajatId);
                                        GepjarmuMutat();
                                        GepjGombAllapot();
                                        return aktualis_.recordCount() > 0;
                                    },
                                .resume =
                                    [&] {
                                        // Starts the change anew from the row just reloaded, so
                                        // the next save is checked against the version now stored.
                                        CmdB_Click(1);
                                        offerPickerRow(*uzembentarto_, sajatUzembentarto);
                                    }},
                               caption(), this);
        },
        caption());
    // Still false after a No to the duplicate question, a failure or a reload. The window then
    // stays in the state those steps left, with the entry open to go on with.
    if (!kesz) return;
    // Both are reset before the picker is refreshed, because its selection redraws the form and
    // UjGepjarmu would make it empty.
    SzerkesztesiAllapot = 0;
    UjGepjarmu = false;
    RendszamListaFrissit(id);
    GepjGombAllapot();
}

// The general rule for the current state runs first, and the two buttons are set after it. While
// browsing, change and delete need a vehicle on display.
void FrmGepj::GepjGombAllapot() {
    VezerloJogAlkalmaz(this, SzerkesztesiAllapot);
    if (SzerkesztesiAllapot != 0) return;
    const bool van = aktualis_.recordCount() > 0;
    mezok_->control(fieldKey("CmdB", 1))->setEnabled(van);
    mezok_->control(fieldKey("CmdB", 2))->setEnabled(van);
}

}  // namespace kelvora::fleets
