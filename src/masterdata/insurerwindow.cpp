/*
 * Shows the insurers in a grid with an entry form below it, and lets the user add, change, delete
 * or hand over one of them. The result set biztositok_ stands behind both: grid row n shows record
 * n - 1, a row change moves the record cursor, and the form is filled from the record under it.
 * Buttons, grid keys and double clicks meet in CmdB_Click. While szerkesztes_ is 1 an entry is
 * open, and uj_ tells whether saving inserts or rewrites. The controls must be built before
 * anything is loaded, because the loaders write straight into them.
 */
#include "masterdata/insurerwindow.h"
#include "common/rules/actionguard.h"
#include "common/rules/valuetext.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/requiredfield.h"
#include "common/widgets/rightsapply.h"

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "db/dberror.h"
#include "masterdata/insurercombos.h"
#include "masterdata/insurerfields.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::masterdata {

namespace {
const QString kCim = QStringLiteral("Biztosító törzs");

// Runs one step under the window's title, with `munka` as the text for a failure. Callers that
// need the step's result stop when this returns false.
template <typename F>
bool probal(const QString& munka, F&& lepes) {
    return guardAction(munka, std::forward<F>(lepes), kCim);
}

}  // namespace

// The record editor and the form are made from the same field table, biztositoMezok(), so that the
// values read from the form fit the fields the editor knows.
BiztRogz::BiztRogz(QWidget* parent) : QWidget(parent), szerkeszto_(biztositoMezok()) {
    // Qt deletes the widget once it has closed, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("BiztRögz"));
    setWindowTitle(kCim);
    epit();
    betolt();
}

void BiztRogz::epit() {
    auto* fo = new QVBoxLayout(this);

    Lista = new Racs(this);
    setControlName(Lista, QStringLiteral("Lista"));
    setTag(Lista, QStringLiteral("<0>"));
    // The filter sits on the inner table, and eventFilter compares against that same object to
    // pick out the grid's keys.
    Lista->table()->installEventFilter(this);
    fo->addWidget(Lista, 1);
    connect(Lista, &Racs::rowColChange, this, &BiztRogz::listaSorValtozott);
    // CmdB_Click checks only for an empty list before a change, so the button's state has to be
    // tested here; otherwise a double click would start a change while the button is off.
    connect(Lista, &Racs::dblClick, this, [this] {
        if (CmdB[Modosit]->isEnabled()) CmdB_Click(Modosit);
    });

    Bevitel = new QFrame(this);
    setControlName(Bevitel, QStringLiteral("Bevitel"));
    fo->addWidget(Bevitel);
    auto* sor = new QHBoxLayout(Bevitel);
    auto* urlap = new QGridLayout;
    sor->addLayout(urlap, 1);
    mezok_ = std::make_unique<FieldForm>(Bevitel, biztositoMezok());
    mezok_->layOut(urlap, 0, QString());
    const auto szoveg = [this](const char* nev) { return mezok_->as<QLineEdit>(QString::fromUtf8(nev)); };
    const auto lenyilo = [this](const char* nev) { return mezok_->as<QComboBox>(QString::fromUtf8(nev)); };
    // no free typing in the main insurer
    FőBizt = mezok_->as<TobboszlopKombo>(QStringLiteral("FőBizt"));
    FőBizt->setEditable(false);
    TxtÜgynökkód = szoveg("TxtÜgynökkód");
    BNeve = szoveg("BNeve");
    BCíme = szoveg("BCíme");
    Vezető = szoveg("Vezető");
    TxtAdószám = szoveg("TxtAdószám");
    TxtEUAdószám = szoveg("TxtEUAdószám");
    CmbBszla = lenyilo("CmbBszla");
    CmbFizmód = lenyilo("CmbFizmód");
    TxtFHat = szoveg("TxtFHat");
    CmbValuta = lenyilo("CmbValuta");
    CmbNyelv = lenyilo("CmbNyelv");
    mezok_->suffix(QStringLiteral("CmbBszla"))->setWordWrap(true);

    // The order follows the Gomb enum, since the loop uses i both as label index and as the number
    // passed to CmdB_Click: label 2, "Új", belongs to Uj = 2.
    const QStringList feliratok = {QStringLiteral("Rögzítés"), QStringLiteral("Mégsem"),
                                   QStringLiteral("Új"),       QStringLiteral("Módosít"),
                                   QStringLiteral("Törlés"),   QStringLiteral("Kiválaszt")};
    for (int i = 0; i < 6; ++i) {
        CmdB[i] = new QPushButton(feliratok[i], Bevitel);
        setControlName(CmdB[i], QStringLiteral("CmdB"));
        setArrayIndex(CmdB[i], i);
        connect(CmdB[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    }
    auto* gombok = new QVBoxLayout;
    // The order on screen differs from the enum, so the buttons are placed by name and their
    // indexes stay untouched.
    for (int i : {Uj, Modosit, Torles, Kivalaszt, Rogzites, Megsem}) gombok->addWidget(CmdB[i]);
    gombok->addStretch(1);
    sor->addLayout(gombok);

    escBezarja(this, [this] { return szerkeszt(); });
}

void BiztRogz::betolt() {
    // The list: 6 columns, the widths and headings of the register.
    Lista->setCols(6);
    // Row 0 holds the headings; insurers start at row 1.
    Lista->setRows(1);
    // Column 4 has width 0: it carries the BiztKod out of sight, and torles() reads the key from
    // there.
    const int szelessegek[6] = {500, 3500, 3000, 3500, 0, 3000};
    for (int c = 0; c < 6; ++c) Lista->setColWidthTwips(c, szelessegek[c]);
    Lista->setHeadings({QStringLiteral("azon"), QStringLiteral("Biztosító neve"),
                        QStringLiteral("Levelezési cím"), QString(), QString(),
                        QStringLiteral("Kapcsolattartó(vezető) neve")});

    // The result is not looked at, so the insurer list is still loaded when a choice list could
    // not be filled.
    probal(QStringLiteral("A választéklisták betöltése közben hiba történt."), [this] {
        db::ResultSet szamlak = bankszamlaLista(munkamenet().fo());
        KomboToltesRekordbol(szamlak, CmbBszla, QStringLiteral("azon"), ElsoSorNincs,
                             QStringLiteral("szlaszam"));
        KomboToltesSzotarbol(CmbFizmód, QStringLiteral("4"), -1, false, QStringLiteral("NEV"), ElsoSorNincs);
        KomboToltesSzotarbol(CmbValuta, QStringLiteral("5"), -1, false, QStringLiteral("NEV"), ElsoSorNincs);
        KomboToltesSzotarbol(CmbNyelv, QStringLiteral("7"), -1, false, QStringLiteral("NEV"), ElsoSorNincs);
    });

    Munkamenet& s = munkamenet();
    // The request for choose mode is taken over once and reset at once, so that the next window to
    // open does not find it too. With 7 in the session, valaszto_ becomes true and the session
    // value goes back to 0.
    valaszto_ = s.SzamlaAzonAtadas != 0;
    s.SzamlaAzonAtadas = 0;

    // The main insurers come first: filling the insurer list ends by showing the first record, and
    // that looks up its main insurer's name in this drop-down.
    FobiztositoListaToltes();
    BiztositoListaToltes();
    GombokAllapotBeallit();
}

void BiztRogz::FobiztositoListaToltes() {
    probal(QStringLiteral("A pénzintézetek betöltése közben hiba történt."), [this] {
        const db::ResultSet rs = fobiztositoLista(munkamenet().fo());
        FőBizt->clear();
        FőBizt->setListIndex(-1);
        // The name goes into column 0, the one BiztositoAdatokMutat shows, and the short code into
        // column 1.
        for (int r = 0; r < rs.recordCount(); ++r)
            FőBizt->addRow({generalFloatText(rs.at(r, QStringLiteral("BiztosítóNeve"))),
                            generalFloatText(rs.at(r, QStringLiteral("RövidNév")))});
    });
}

void BiztRogz::BiztositoListaToltes() {
    db::ResultSet rs;
    // The rows are read into a local set first, so a failed read leaves the grid and biztositok_
    // as they were and still matching each other.
    if (!probal(QStringLiteral("A biztosítók betöltése közben hiba történt."),
                [&rs] { rs = biztositoLista(munkamenet().fo()); }))
        return;
    biztositok_ = rs;
    {
        // Makes listaSorValtozott return at once while the rows are rewritten; a row change raised
        // in between would otherwise move the record cursor and refill the form from a half-built
        // grid.
        const ScopedValue toltes(toltes_, true);
        {
            Racs::BulkUpdate tomeges(*Lista);
            // One row more than there are records, for the headings: 3 insurers give 4 rows, and
            // an empty list leaves row 0 alone.
            Lista->setRows(1 + biztositok_.recordCount());
            for (int r = 0; r < biztositok_.recordCount(); ++r) {
                const int i = r + 1;
                const QString kod = generalFloatText(biztositok_.at(r, QStringLiteral("BiztKod")));
                Lista->setTextMatrix(i, 0, kod);
                Lista->setTextMatrix(i, 1, generalFloatText(biztositok_.at(r, QStringLiteral("BiztNeve"))));
                Lista->setTextMatrix(i, 2, generalFloatText(biztositok_.at(r, QStringLiteral("LevCim"))));
                Lista->setTextMatrix(i, 3,
                                     generalFloatText(biztositok_.at(r, QStringLiteral("BiztosítóNeve"))));
                Lista->setTextMatrix(i, 4, kod);
                Lista->setTextMatrix(i, 5, generalFloatText(biztositok_.at(r, QStringLiteral("FiókVezető"))));
            }
        }
        if (biztositok_.recordCount() > 0) {
            // Each successful reload makes the first insurer the current one, whichever was
            // current before. A caller that wants another has to look it up again, as the reload
            // step in rogzites() does.
            biztositok_.moveFirst();
            Lista->setSelectionMode(Racs::SoronkentiKijeloles);
            Lista->setRow(1);
            Lista->setCol(0);
            Lista->setColSel(5);
        } else {
            Lista->setSelectionMode(Racs::SzabadKijeloles);
        }
    }
    // Called outside the block above because it does nothing while toltes_ is set. With an empty
    // list it is not called, so the callers refresh what they need themselves.
    if (biztositok_.recordCount() > 0) listaSorValtozott();
}

void BiztRogz::listaSorValtozott() {
    if (toltes_) return;
    const int sor = Lista->row();
    // Grid row 1 is record 0. On the heading row, or beyond the last record, the cursor stays
    // where it was.
    if (sor >= 1 && sor <= biztositok_.recordCount()) biztositok_.moveTo(sor - 1);
    BiztositoAdatokMutat();
    GombokAllapotBeallit();
}

void BiztRogz::BiztositoAdatokMutat() {
    const QList<QComboBox*> kodoltak = {CmbFizmód, CmbBszla, CmbValuta, CmbNyelv};
    // Without a current record the form is blanked: no choice in the drop-downs, empty texts, and
    // "0" as the payment term.
    if (biztositok_.recordCount() == 0 || biztositok_.eof() || biztositok_.bof()) {
        FőBizt->setValue(QVariant());
        for (QLineEdit* m : {TxtÜgynökkód, BNeve, BCíme, Vezető, TxtAdószám, TxtEUAdószám}) m->clear();
        TxtFHat->setText(QStringLiteral("0"));
        for (QComboBox* k : kodoltak) k->setCurrentIndex(-1);
        return;
    }
    auto ertek = [this](const char* mezo) { return biztositok_.value(QString::fromUtf8(mezo)); };
    // The main insurer is chosen by the name of the joined row; none when the code matches none.
    const QString foNev = generalFloatText(ertek("BiztosítóNeve"));
    FőBizt->setListIndex(foNev.isEmpty() ? -1 : FőBizt->findText(foNev));
    // The text is set from the index actually reached, so that no earlier main insurer's name
    // stays on display when nothing matched.
    FőBizt->setText(FőBizt->listIndex() >= 0 ? FőBizt->listText(FőBizt->listIndex(), 0) : QString());
    BNeve->setText(generalFloatText(ertek("BiztNeve")));
    TxtÜgynökkód->setText(generalFloatText(ertek("UGYNOKKOD")));
    BCíme->setText(generalFloatText(ertek("LevCim")));
    Vezető->setText(generalFloatText(ertek("FiókVezető")));
    TxtAdószám->setText(generalFloatText(ertek("ADOSZAM")));
    TxtEUAdószám->setText(generalFloatText(ertek("EUADOSZAM")));
    TxtFHat->setText(generalFloatText(ertek("FIDO")));
    komboItemDataKivalaszt(CmbFizmód, ertek("FMOD"));
    komboItemDataKivalaszt(CmbBszla, ertek("CBSZLA"));
    komboItemDataKivalaszt(CmbValuta, ertek("VALUTA"));
    komboItemDataKivalaszt(CmbNyelv, ertek("NYELV"));
}

// Marks the required fields when `alap` is false and takes the marks off when it is true. It acts
// only while szerkesztes_ is 1, so it has to be called after the entry is opened and before
// szerkesztes_ is set back to 0; called later, the marks would stay.
void BiztRogz::KotelezoMezokSzinez(bool alap) {
    if (szerkesztes_ != 1) return;
    for (QWidget* w : std::initializer_list<QWidget*>{FőBizt, BNeve, BCíme}) kotelezoJelol(w, !alap);
}

void BiztRogz::GombokAllapotBeallit() {
    // This pass over the whole window comes first, so that the button settings below have the last
    // word.
    VezerloJogAlkalmaz(this, szerkesztes_ != 0 ? 1 : 0);
    CmdB[Kivalaszt]->setVisible(valaszto_);
    if (szerkesztes_ == 0) {
        // Modify and delete need an insurer; they come back once the list has one.
        const bool vanSor = biztositok_.recordCount() > 0;
        CmdB[Modosit]->setEnabled(vanSor);
        CmdB[Torles]->setEnabled(vanSor);
        CmdB[Kivalaszt]->setEnabled(true);
    } else {
        // While an entry is made, the insurer it rests on stays put: no delete, no hand-over.
        CmdB[Torles]->setEnabled(false);
        CmdB[Kivalaszt]->setEnabled(false);
    }
}

// Also reached from keys and double clicks, not just from the buttons, which is why some cases
// repeat a check of their own. An unknown index does nothing.
void BiztRogz::CmdB_Click(int index) {
    switch (index) {
        case Uj:
            szerkesztesKezd(true);
            break;
        case Modosit:
            if (biztositok_.recordCount() == 0) return;
            szerkesztesKezd(false);
            break;
        case Rogzites:
            rogzites();
            break;
        case Megsem:
            megsem();
            break;
        case Torles:
            if (CmdB[Torles]->isEnabled()) torles();
            break;
        case Kivalaszt:
            if (valaszto_ && CmdB[Kivalaszt]->isEnabled()) kivalaszt();
            break;
        default:
            break;
    }
}

// Opens the entry. The fields are not emptied here, so a new insurer starts from the values on
// display. szerkesztes_ must be set before the required fields are marked and the buttons updated,
// since both go by it.
void BiztRogz::szerkesztesKezd(bool uj) {
    szerkesztes_ = 1;
    uj_ = uj;
    szerkesztoBetolt(uj);
    KotelezoMezokSzinez(false);
    GombokAllapotBeallit();
    FőBizt->setFocus();
}

// The insurer as listed (its version, its stored values and its fields as shown); none for a new one.
void BiztRogz::szerkesztoBetolt(bool uj) {
    // The editor takes the fields as they stand at this moment as the starting point of the
    // change, so the form must already show the current record and must not have been typed in
    // yet.
    if (uj || biztositok_.recordCount() == 0 || biztositok_.eof() || biztositok_.bof())
        szerkeszto_.clear();
    else
        szerkeszto_.load(biztositok_, biztositok_.position(), editorValues(szerkeszto_, *mezok_));
}

BiztositoAdat BiztRogz::mezokAdata() const {
    BiztositoAdat a;
    // The short code is read only when a row of the list is chosen; otherwise the field stays
    // empty, whatever text is shown.
    a.foBiztosito = FőBizt->listIndex() >= 0 ? FőBizt->value().toString() : QString();
    a.foBiztositoSzoveg = FőBizt->text();
    a.nev = BNeve->text();
    a.cim = BCíme->text();
    a.vezeto = Vezető->text();
    a.adoszam = TxtAdószám->text();
    a.euAdoszam = TxtEUAdószám->text();
    a.fizetesiHatarido = TxtFHat->text();
    a.ugynokkod = TxtÜgynökkód->text();
    a.fizetesiMod = KomboItemDataOlvas(CmbFizmód);
    a.bankszamla = KomboItemDataOlvas(CmbBszla);
    a.valuta = KomboItemDataOlvas(CmbValuta);
    a.nyelv = KomboItemDataOlvas(CmbNyelv);
    return a;
}

// BiztKod of the record under the cursor, or -1 when there is none; rogzites() and kivalaszt()
// test for a negative value.
qint32 BiztRogz::aktualisBiztKod() const {
    if (biztositok_.recordCount() == 0 || biztositok_.eof() || biztositok_.bof()) return -1;
    return biztositok_.value(QStringLiteral("BiztKod")).toInt();
}

void BiztRogz::rogzites() {
    if (szerkesztes_ == 0) return;
    // The first check that fails ends the save: its message is shown, the field gets the focus,
    // and the entry stays open.
    if (const auto hiba = biztositoEllenoriz(mezokAdata())) {
        showMessage(hiba->uzenet, kCim, Icon::Critical);
        switch (hiba->mezo) {
            case BiztositoHiba::FoBiztosito:
                focusField(FőBizt);
                break;
            case BiztositoHiba::Nev:
                focusField(BNeve);
                break;
            case BiztositoHiba::Cim:
                focusField(BCíme);
                break;
        }
        return;
    }
    // Both values are copied before storing, because the reload step below changes their sources:
    // megsem() clears uj_, and the list reload moves the cursor to the first record. The steps
    // must keep working on the insurer the save began with.
    const bool uj = uj_;
    const qint32 kod = aktualisBiztKod();
    if (!uj && kod < 0) return;
    // Starts as a value other than Stored, so a step that fails before the assignment cannot pass
    // for a finished save.
    StoreOutcome kimenet = StoreOutcome::Left;
    // another workstation's change since the list was read: asked, and on Yes the insurer as it
    // stored it, in a change of it with the fields she changed put back
    const bool kesz = probal(QStringLiteral("A biztosító adatainak mentése közben hiba történt."), [&] {
        kimenet =
            storeKeepingTyping(szerkeszto_, mezok_.get(),
                               {.store =
                                    [&] {
                                        db::Connection& conn = munkamenet().fo();
                                        if (uj)
                                            biztositoRogzit(conn, mezokAdata());
                                        else
                                            biztositoModosit(conn, kod, szerkeszto_.over(mezokAdata()),
                                                             szerkeszto_.storedBase());
                                    },
                                .reload =
                                    [&] {
                                        // The entry is closed before the list is read again, so
                                        // the form and buttons are back in the browsing state when
                                        // the fresh record is shown.
                                        megsem();
                                        BiztositoListaToltes();
                                        // The insurer is found by its key, since its place may
                                        // have shifted in a list ordered by name. If key 12 was on
                                        // row 3 and is now record 4, the loop selects row 5.
                                        for (int r = 0; r < biztositok_.recordCount(); ++r)
                                            if (biztositok_.at(r, QStringLiteral("BiztKod")).toInt() == kod) {
                                                Lista->setRow(r + 1);
                                                // Called directly rather than relying on setRow to
                                                // raise a row change, as the insurer may already be
                                                // on the row the reload selected. The editor below
                                                // then loads the new version from this record.
                                                listaSorValtozott();
                                                szerkesztoBetolt(false);
                                                return true;
                                            }
                                        // No listed insurer carries the key any more, for instance
                                        // because it was deleted meanwhile.
                                        return false;
                                    },
                                .resume = [&] { szerkesztesKezd(false); }},
                               kCim, this);
    });
    if (!kesz || kimenet != StoreOutcome::Stored) return;  // the entry stays as typed
    uj_ = false;
    KotelezoMezokSzinez(true);
    szerkesztes_ = 0;
    BiztositoListaToltes();
    BiztositoAdatokMutat();
    GombokAllapotBeallit();
}

// Drops what was typed by showing the current record again; the database is not touched. It also
// serves as the first part of the reload in rogzites().
void BiztRogz::megsem() {
    uj_ = false;
    KotelezoMezokSzinez(true);
    szerkesztes_ = 0;
    BiztositoAdatokMutat();
    GombokAllapotBeallit();
}

void BiztRogz::torles() {
    const int sor = Lista->row();
    // Row 0 is the heading and has no insurer to delete.
    if (sor < 1 || sor > biztositok_.recordCount()) return;
    const QString nev = Lista->textMatrix(sor, 1);
    if (!askYesNo(QStringLiteral("Valóban törölni kell a ") + nev + QStringLiteral("-t?"), programTitle(),
                  Icon::Question))
        return;
    const qint32 kod = Lista->textMatrix(sor, 4).toInt();
    if (!probal(QStringLiteral("A biztosító törlése közben hiba történt."),
                [kod] { biztositoTorol(munkamenet().fo(), kod); }))
        return;
    // When the last insurer has gone, the reload does not refresh the form, so the two calls after
    // it blank the fields and switch off Modify and Delete.
    BiztositoListaToltes();
    BiztositoAdatokMutat();
    GombokAllapotBeallit();
}

// Hands the key over as text, "12" for BiztKod 12, or an empty string when there is no current
// insurer. The session value is written before closing, as the window may not outlive it.
void BiztRogz::kivalaszt() {
    const qint32 kod = aktualisBiztKod();
    munkamenet().KivalasztottFajl = kod < 0 ? QString() : QString::number(kod);
    bezar();
}

void BiztRogz::bezar() {
    ablakBezar(this);
}

// Return and keypad Enter start a new insurer, Insert changes and Delete removes the current one.
// Returning true keeps the key from the table, even when the matching button is off and nothing
// happens; other keys go on to the base class.
bool BiztRogz::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Lista->table() && event->type() == QEvent::KeyPress && Lista->isEnabled()) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                CmdB_Click(Uj);
                return true;
            case Qt::Key_Insert:
                if (CmdB[Modosit]->isEnabled()) CmdB_Click(Modosit);
                return true;
            case Qt::Key_Delete:
                if (CmdB[Torles]->isEnabled()) CmdB_Click(Torles);
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Stores a factory under the form name; each call of it makes a new window, which loads its lists
// afresh.
void registerInsurerWindow() {
    WindowRegistry::registerForm(QStringLiteral("BiztRögz"), [] { return new BiztRogz; });
}

}  // namespace kelvora::masterdata
