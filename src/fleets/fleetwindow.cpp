/*
 * The window shows one client's fleets: choosing a client loads the fleets, choosing a fleet loads
 * its header and two contract lists, and the buttons switch between browsing, header editing and
 * list editing. SzerkesztesiAllapot holds that mode and is pushed below zero while a grid is
 * filled, so that the row handlers ignore the signals. Loading runs in a fixed order, fleets,
 * header, contracts, because each step reads what the one before it left in flottak_, aktualis_ or
 * the insurer combo. Contract moves change only sorok_ in memory until the list is saved. A rename
 * and a list save both go through a RecordEditor loaded with the version last read.
 */
#include "fleets/fleetwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "fleets/fleetgroups.h"
#include "fleets/fleetlookups.h"
#include "fleets/windowfields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::fleets {

namespace {
// Twips for the seven contract columns. Column 0, the key, and column 6, the attachment text, get
// no width; the code reads both from sorok_ and not from the grid.
const int kContractWidths[] = {0, 1100, 900, 1000, 1000, 1000, 0};

// Copies the first seven columns by position, so a query behind either contract list must return
// them in the same order: the key is later read at 0 and the attachment text at 6.
QVector<QVector<QVariant>> rowsOf(const db::ResultSet& rs) {
    QVector<QVector<QVariant>> out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < 7; ++c) row << rs.at(r, c);
        out << row;
    }
    return out;
}

// The group box takes ownership of the layout, and the widgets in it become children of the box.
QGroupBox* framed(QWidget* parent, const QString& title, QLayout* inner) {
    auto* g = new QGroupBox(title, parent);
    g->setLayout(inner);
    return g;
}
}  // namespace

FrmFlotta::FrmFlotta(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmFlotta"));
    setWindowTitle(caption());
    mezok_ = std::make_unique<FieldForm>(this, fleetWindowFields());
    ugyfel_ = mezok_->as<TobboszlopKombo>(QString::fromUtf8("CmbBoxÜgyfél"));
    nev_ = mezok_->as<QLineEdit>(QString::fromUtf8("TxtNév"));
    biztosito_ = mezok_->as<QComboBox>(QString::fromUtf8("CmbBiztosító"));
    for (int i = 0; i < 3; ++i) racs_[i] = mezok_->as<Racs>(fieldKey("FGData", i));
    megj_[0] = mezok_->as<QPlainTextEdit>(QStringLiteral("TxtMegj"));
    megj_[1] = mezok_->as<QPlainTextEdit>(QStringLiteral("TxtMegj1"));
    // Three text lines plus 12 pixels: at a line spacing of 16 the box is at most 60 pixels high.
    for (QPlainTextEdit* m : megj_) {
        m->setReadOnly(true);
        m->setMaximumHeight(m->fontMetrics().lineSpacing() * 3 + 12);
    }

    auto grid = [this](const char* group) {
        auto* g = new QGridLayout;
        mezok_->layOut(g, 0, QString::fromUtf8(group));
        return g;
    };
    auto* fo = new QVBoxLayout(this);
    fo->addLayout(grid("ugyfel"));
    auto* fejlec = new QVBoxLayout;
    fejlec->addLayout(grid("flottak"));
    fejlec->addLayout(grid("fejlec"));
    fejlec->addLayout(grid("flottagombok"));
    fo->addWidget(framed(this, QStringLiteral("Flották"), fejlec));
    auto* szerz = new QHBoxLayout;
    szerz->addLayout(grid("bent"), 1);
    szerz->addLayout(grid("kint"), 1);
    auto* szerzFo = new QVBoxLayout;
    szerzFo->addLayout(szerz, 1);
    szerzFo->addLayout(grid("szerzgombok"));
    fo->addWidget(framed(this, QStringLiteral("Szerződések"), szerzFo), 1);

    racs_[0]->setCols(2);
    racs_[0]->setHeadings({QStringLiteral("Flotta neve"), QStringLiteral("Biztosító")});
    racs_[0]->setColWidthTwips(0, 1500);
    racs_[0]->setColWidthTwips(1, 3500);
    for (int l = 1; l <= 2; ++l) {
        racs_[l]->setCols(7);
        for (int c = 0; c < 7; ++c) racs_[l]->setColWidthTwips(c, kContractWidths[c]);
    }

    // The eight buttons share one handler. The number is captured by value because the loop
    // variable is gone by the time a button is clicked.
    for (int i = 0; i <= 7; ++i)
        connect(mezok_->as<QPushButton>(fieldKey("CmdB", i)), &QPushButton::clicked, this,
                [this, i] { CmdB_Click(i); });
    ctrlEnterKeresesJelol(*ugyfel_);
    // The key arrives by reference, but the search gets const copies, so this handler leaves the
    // key itself unchanged.
    connect(ugyfel_, &TobboszlopKombo::keyDown, this, [this](qint16& k, qint16& s) {
        const qint16 kod = k, shift = s;
        guardAction(
            QStringLiteral("Hiba történt az ügyfelek keresése közben."),
            [&] { UgyfelValasztoTolt(*ugyfel_, kod, shift); }, caption());
    });
    // An index below 0 means no row is chosen, and then nothing is reloaded.
    connect(ugyfel_, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) UgyfelValasztva();
    });
    connect(racs_[0], &Racs::rowColChange, this, [this] { FlottaValasztva(racs_[0]->row()); });
    connect(racs_[1], &Racs::rowColChange, this, [this] { SzerzodesValasztva(1); });
    connect(racs_[2], &Racs::rowColChange, this, [this] { SzerzodesValasztva(2); });
    connect(racs_[1], &Racs::dblClick, this, [this] { FGData_DblClick(1); });
    connect(racs_[2], &Racs::dblClick, this, [this] { FGData_DblClick(2); });

    // The insurer combo is filled first because FlottaFejlecMutat selects the fleet's insurer in
    // it by code. The signals are already connected here, so the fills rely on the negative mode
    // to keep the row handlers quiet.
    guardAction(
        QStringLiteral("Hiba történt a flották betöltésekor."),
        [&] {
            db::ResultSet rs = insurerChoices(munkamenet().fo());
            KomboToltesRekordbol(rs, biztosito_, QStringLiteral("BiztKod"), ElsoSorNincs,
                                 QStringLiteral("BiztNeve"));
            UgyfelFlottaiTolt();
            FlottaFejlecMutat();
            FlottaSzerzodesekTolt();
        },
        caption());
    // Outside the guarded block, so the buttons are set to match the state even when loading
    // failed.
    FlottaGombAllapot();
    // Escape closes the window as its close box does; a fleet header or contract moves not stored are not
    // lost unasked when the window closes
    escBezarja(this, [this] { return SzerkesztesiAllapot > 0; });
    openAtContentSize(this);
}

// Column 3 of the picker's row holds the client code. Without a chosen row the result is -1, not
// null, and the queries are given that number.
QVariant FrmFlotta::ugyfelKod() const {
    const int i = ugyfel_->listIndex();
    if (ugyfel_->listCount() == 0 || i < 0) return -1;
    return ugyfel_->list(i, 3).toLongLong();
}

// The current fleet's ID, or -1 when aktualis_ points at no record, as it does for a client
// without fleets.
QVariant FrmFlotta::flottaId() const {
    if (aktualis_ < 0 || aktualis_ >= flottak_.recordCount()) return -1;
    return flottak_.at(aktualis_, QStringLiteral("ID"));
}

void FrmFlotta::UgyfelValasztva() {
    guardAction(
        QStringLiteral("Hiba történt a flották betöltésekor."),
        [&] {
            UgyfelFlottaiTolt();
            FlottaFejlecMutat();
            FlottaSzerzodesekTolt();
        },
        caption());
    FlottaGombAllapot();
}

// Replaces the record set and makes its first fleet current, or none (-1). Whoever calls this must
// then show the header and load the contracts, since both still belong to the previous fleet.
void FrmFlotta::UgyfelFlottaiTolt() {
    flottak_ = clientFleets(munkamenet().fo(), ugyfelKod());
    aktualis_ = flottak_.recordCount() > 0 ? 0 : -1;
    // Taking off 100 makes the mode negative without losing it: 1 becomes -99 and is 1 again after
    // the addition below. FlottaValasztva returns at once while it is negative, so filling the
    // grid does not start a load for each row change.
    SzerkesztesiAllapot -= 100;
    if (flottak_.recordCount() == 0)
        racs_[0]->setRows(1);
    else
        RacsToltesRekordbol(4, *racs_[0], flottak_, {QStringLiteral("NEV"), QStringLiteral("BiztNeve")});
    SzerkesztesiAllapot += 100;
}

// Turns a grid row into a record index by taking off the fixed rows: with one heading row, grid
// row 3 is record 2. The current fleet chosen again is ignored, so moving between the columns of a
// row does not reload it and drop contract moves not yet saved.
void FrmFlotta::FlottaValasztva(int row) {
    if (SzerkesztesiAllapot < 0) return;
    const int n = row - racs_[0]->fixedRows();
    if (n < 0 || n >= flottak_.recordCount() || n == aktualis_) return;
    aktualis_ = n;
    guardAction(
        QStringLiteral("Hiba történt a flotta betöltésekor."),
        [&] {
            FlottaFejlecMutat();
            FlottaSzerzodesekTolt();
        },
        caption());
}

void FrmFlotta::FlottaFejlecMutat() {
    // A new fleet is shown blank although aktualis_ still points at the fleet chosen before, which
    // is how cancelling can bring that one back. Clearing the editor drops the version and name of
    // that earlier fleet.
    if (aktualis_ < 0 || UjFlotta) {
        nev_->clear();
        biztosito_->setCurrentIndex(-1);
        fejlec_.clear();
        return;
    }
    // The fields are set before fejlec_ is loaded, because editorValues takes the name from the
    // form: what is remembered as loaded must be the stored name, not what stood in the field
    // before.
    nev_->setText(flottak_.at(aktualis_, QStringLiteral("NEV")).toString());
    KomboItemDataKivalaszt(biztosito_, flottak_.at(aktualis_, QStringLiteral("BIZTOSITO")).toInt());
    // the fleet as listed: its version and its name as the header shows it
    fejlec_.load(flottak_, aktualis_, editorValues(fejlec_, *mezok_));
}

// Needs the header shown first, since the outside list is read for the insurer selected in the
// combo. The fleet's own list brings the version that the later save is checked against.
void FrmFlotta::FlottaSzerzodesekTolt() {
    const db::Versioned<db::ResultSet> lista = loadFleetContracts(munkamenet().fo(), flottaId());
    sorok_[0] = rowsOf(lista.record);
    listaRajzol(0);
    FlottanKivuliSzerzodesekTolt();
    // the list as loaded: each contract of both lists a field of its own, in the fleet or not
    QStringList kulcsok;
    for (const auto& sorok : sorok_)
        for (const auto& sor : sorok) kulcsok << sor.value(0).toString();
    // The editor is built anew on each load because its fields are the contract keys themselves.
    // With 11 and 12 in the fleet and 13 outside, the fields are 11, 12 and 13, and the loaded
    // values are 1 for 11 and 12 and nothing for 13.
    szerzodesek_ = RecordEditor({}, kulcsok);
    szerzodesek_.load(lista.version, {}, szerzodesTagsag());
}

// With no current fleet the outside list stays empty and no query is run for it.
void FrmFlotta::FlottanKivuliSzerzodesekTolt() {
    sorok_[1].clear();
    if (aktualis_ >= 0)
        sorok_[1] = rowsOf(contractsOutsideFleet(munkamenet().fo(), flottaId(),
                                                 KomboItemDataOlvas(biztosito_), ugyfelKod()));
    listaRajzol(1);
}

// List 0 is drawn in grid 1 and list 1 in grid 2, because grid 0 shows the fleets. Grid row 0 is
// the heading, so data row i goes to row i + 1.
void FrmFlotta::listaRajzol(int list) {
    Racs& r = *racs_[list + 1];
    const auto& sorok = sorok_[list];
    SzerkesztesiAllapot -= 100;
    r.setRows(1 + int(sorok.size()));
    for (int i = 0; i < sorok.size(); ++i)
        for (int c = 0; c < 7; ++c) {
            const RacsCella cella = RacsCellaFormaz(sorok[i].value(c));
            r.setCell(i + 1, c, cella.szoveg, cella.igazitas, QColor());
        }
    megj_[list]->clear();
    SzerkesztesiAllapot += 100;
    // Called only after the mode is back to its real value; while it is negative the call would
    // return at once and the text box would stay empty.
    SzerzodesValasztva(list + 1);
}

// Takes the grid number, 1 or 2, while sorok_ and megj_ count from 0. The heading row or an empty
// list gives an index outside the rows, and the text is then blank.
void FrmFlotta::SzerzodesValasztva(int list) {
    if (SzerkesztesiAllapot < 0) return;
    const int n = racs_[list]->row() - racs_[list]->fixedRows();
    const auto& sorok = sorok_[list - 1];
    megj_[list - 1]->setPlainText(n >= 0 && n < sorok.size() ? sorok[n].value(6).toString() : QString());
}

// Contracts move only in list editing, mode 2. One move changes both lists, so both are drawn
// again; nothing is stored until szerzodesMentes.
void FrmFlotta::FGData_DblClick(int list) {
    if (SzerkesztesiAllapot != 2 || (list != 1 && list != 2)) return;
    if (atrak(list - 1, racs_[list]->row() - racs_[list]->fixedRows())) {
        listaRajzol(0);
        listaRajzol(1);
    }
}

// The other list is 1 - list. The row goes to the end of it, and its end and attachment are
// emptied, so a contract moved there and back shows neither until the lists are loaded again.
bool FrmFlotta::atrak(int list, int n) {
    auto& innen = sorok_[list];
    auto& oda = sorok_[1 - list];
    if (n < 0 || n >= innen.size()) return false;
    QVector<QVariant> sor = innen.takeAt(n);
    sor[5] = QVariant();
    sor[6] = QVariant();
    oda.append(sor);
    return true;
}

// Contracts outside the fleet get no entry at all, which is how the editor tells them from
// members.
EditValues FrmFlotta::szerzodesTagsag() const {
    EditValues v;
    for (const auto& sor : sorok_[0]) v.insert(sor.value(0).toString(), 1);
    return v;
}

// A null value looks in the fleet's list and moves the contract out; any other value looks outside
// and moves it in. With 13 set to 1 and 11 null, 13 joins the fleet and 11 leaves it. A contract
// already on the wanted side is not found in the searched list and stays where it is.
void FrmFlotta::mozgat(const EditValues& kept) {
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        // into the list from outside it, or out of it; a contract gone from both stays out
        const int list = it.value().isNull() ? 0 : 1;
        for (int n = 0; n < sorok_[list].size(); ++n)
            if (sorok_[list][n].value(0).toString() == it.key()) {
                atrak(list, n);
                // The move has just removed a row from the list being walked, so the walk must
                // stop here.
                break;
            }
    }
    listaRajzol(0);
    listaRajzol(1);
}

// Cases that break end in FlottaGombAllapot, which matches the buttons to the new mode. Case 4
// returns instead, because fejlecMentes refreshes them itself after a successful save and
// otherwise the mode is left to it.
void FrmFlotta::CmdB_Click(int index) {
    switch (index) {
        case 0:
            SzerkesztesiAllapot = 1;
            // Must be set before the header is shown: the flag is what makes FlottaFejlecMutat
            // blank the fields instead of showing the current fleet.
            UjFlotta = true;
            FlottaFejlecMutat();
            break;
        case 1:
            SzerkesztesiAllapot = 1;
            break;
        case 2:
            torles();
            break;
        case 3:
            // Cancels header editing only. The flag is dropped first, so the header of the fleet
            // that was current before comes back from flottak_.
            if (SzerkesztesiAllapot == 1) {
                SzerkesztesiAllapot = 0;
                UjFlotta = false;
                FlottaFejlecMutat();
            }
            break;
        case 4:
            if (SzerkesztesiAllapot != 1) break;
            fejlecMentes();
            return;
        case 5:
            SzerkesztesiAllapot = 2;
            break;
        case 6:
            szerzodesMentes();
            break;
        case 7:
            // Drops the moves by reading both lists again from the database.
            SzerkesztesiAllapot = 0;
            guardAction(
                QStringLiteral("Hiba történt a szerződések betöltésekor."), [&] { FlottaSzerzodesekTolt(); },
                caption());
            break;
        default:
            return;
    }
    FlottaGombAllapot();
}

void FrmFlotta::fejlecMentes() {
    const QString nev = nev_->text();
    // No selection becomes null, so that the check receives a missing insurer as such and not as
    // some item's code.
    const QVariant biztosito =
        biztosito_->currentIndex() >= 0 ? QVariant(KomboItemDataOlvas(biztosito_)) : QVariant();
    if (const auto hiba = fleetHeaderCheck(nev, biztosito)) {
        showMessage(*hiba, caption(), Icon::Critical);
        return;
    }
    // Set only once a store has gone through. If it stays false, the steps after the guarded block
    // are skipped, so the edit is not closed as if it had been saved.
    bool kesz = false;
    guardAction(
        QStringLiteral("Hiba történt a flotta mentésekor."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            // A new fleet has no earlier version to compare with, so it is created directly,
            // without storeKeepingTyping.
            if (UjFlotta) {
                createFleet(conn, ugyfelKod(), nev, biztosito);
                kesz = true;
                return;
            }
            // Taken before any reload, which replaces flottak_ and resets aktualis_ to the first
            // fleet; the ID is then what finds this fleet again.
            const QVariant id = flottaId();
            // another workstation's change of the fleet since it was listed: asked, and on Yes the
            // fleets as stored, in a change of this one with the name she typed put back (she
            // chooses where the other renamed it too)
            storeKeepingTyping(fejlec_, mezok_.get(),
                               {.store =
                                    [&] {
                                        renameFleet(conn, id, fejlec_.over(nev_->text()),
                                                    flottak_.at(aktualis_, QStringLiteral("NEV")).toString());
                                        kesz = true;
                                    },
                                .reload =
                                    [&] {
                                        SzerkesztesiAllapot = 0;
                                        UgyfelFlottaiTolt();
                                        // Stays false when the fleet is no longer among the
                                        // client's; the first fleet, if there is one, is then
                                        // current.
                                        bool megvan = false;
                                        for (int r = 0; r < flottak_.recordCount(); ++r)
                                            if (flottak_.at(r, QStringLiteral("ID")) == id) {
                                                aktualis_ = r;
                                                megvan = true;
                                            }
                                        FlottaFejlecMutat();
                                        FlottaSzerzodesekTolt();
                                        FlottaGombAllapot();
                                        return megvan;
                                    },
                                .resume = [&] { CmdB_Click(1); }},
                               caption(), this);
        },
        caption());
    if (!kesz) return;
    // Both are reset before the reload, since FlottaFejlecMutat would show a blank header while
    // UjFlotta is still set. Afterwards the first fleet of the list is current, whichever one was
    // saved.
    SzerkesztesiAllapot = 0;
    UjFlotta = false;
    guardAction(
        QStringLiteral("Hiba történt a flották betöltésekor."),
        [&] {
            UgyfelFlottaiTolt();
            FlottaFejlecMutat();
            FlottaSzerzodesekTolt();
        },
        caption());
    FlottaGombAllapot();
}

// After the delete the first remaining fleet becomes current, or none. The buttons are refreshed
// by CmdB_Click, which calls this.
void FrmFlotta::torles() {
    if (aktualis_ < 0) return;
    if (!askYesNo(deleteFleetQuestion(), caption(), Icon::Question)) return;
    guardAction(
        QStringLiteral("Hiba történt a flotta törlésekor."),
        [&] {
            deleteFleet(munkamenet().fo(), flottaId());
            UgyfelFlottaiTolt();
            FlottaFejlecMutat();
            FlottaSzerzodesekTolt();
        },
        caption());
}

// Stores the complete key list of the fleet, not the single moves. The lists are not form fields,
// so the form pointer is null, and the values and put callbacks read and replay the membership
// instead.
void FrmFlotta::szerzodesMentes() {
    bool kesz = false;
    guardAction(
        QStringLiteral("Hiba történt a flotta szerződéseinek mentésekor."),
        [&] {
            // another workstation's change of the fleet or its list since it was loaded: asked, and
            // on Yes the list as stored, with the contracts she moved in or out moved again over it
            storeKeepingTyping(szerzodesek_, nullptr,
                               {.store =
                                    [&] {
                                        QVector<qint64> kulcsok;
                                        for (const auto& sor : sorok_[0])
                                            kulcsok << sor.value(0).toLongLong();
                                        saveFleetContracts(munkamenet().fo(), flottaId(),
                                                           szerzodesek_.over(kulcsok));
                                        kesz = true;
                                    },
                                .reload =
                                    [&] {
                                        SzerkesztesiAllapot = 0;
                                        FlottaSzerzodesekTolt();
                                        return true;
                                    },
                                .resume = [&] { SzerkesztesiAllapot = 2; },
                                .values = [&] { return szerzodesTagsag(); },
                                .put = [&](const EditValues& kept) { mozgat(kept); }},
                               caption(), this);
        },
        caption());
    if (!kesz) return;
    // The reload also brings the new version, which the next save of this list is compared with.
    SzerkesztesiAllapot = 0;
    guardAction(
        QStringLiteral("Hiba történt a szerződések betöltésekor."), [&] { FlottaSzerzodesekTolt(); },
        caption());
}

// The rights and the mode are applied first; what follows only disables, so it cannot give back a
// button they withheld. In browsing, a new fleet (0) needs a client in the picker, and editing,
// deleting and contract editing (1, 2, 5) need a fleet.
void FrmFlotta::FlottaGombAllapot() {
    VezerloJogAlkalmaz(this, SzerkesztesiAllapot);
    if (SzerkesztesiAllapot != 0) return;
    const bool vanFlotta = flottak_.recordCount() > 0;
    if (ugyfel_->listCount() == 0) mezok_->control(fieldKey("CmdB", 0))->setEnabled(false);
    for (int i : {1, 2, 5})
        if (!vanFlotta) mezok_->control(fieldKey("CmdB", i))->setEnabled(false);
}

}  // namespace kelvora::fleets
