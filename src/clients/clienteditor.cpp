/*
 * Runs the client window: finding a client, entering or changing one, and saving it. Most handlers
 * gather the widgets into one UgyfelUrlap value with urlap(), let the load, search or save
 * functions work on that copy, and write it back with urlapBeallit(). What has no widget of its
 * own, such as the agent rows and the visibility flags, lives in allapot_ between those calls.
 * Uzemmod is 1 while a client is being entered or changed, UjUgyfel tells a new client from a
 * stored one, and UrlapAllapotFrissit must follow a change of Uzemmod to bring the controls in
 * line.
 */
#include "clients/clienteditor.h"
#include "common/rules/actionguard.h"
#include "common/rules/installationsettings.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/numberinputfield.h"
#include "common/widgets/requiredfield.h"
#include "common/widgets/rightsapply.h"

#include "clients/clientfields.h"
#include "clients/clientload.h"
#include "clients/clientoverwrite.h"
#include "clients/clientsave.h"
#include "clients/hourglass.h"
#include "common/rules/keycodes.h"
#include "common/rules/legacy.h"
#include "common/rules/numberinput.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/duplicateclient.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "masterdata/agentsearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace kelvora::clients {

namespace {

// Copies the whole list, the selection and the text of a picker into a plain value, so that
// valasztoIr can later rebuild the same picker from it.
Valaszto valasztoOlvas(const TobboszlopKombo* k, int szovegOszlop) {
    Valaszto v;
    v.kotottOszlop = k->boundColumn();
    v.szovegOszlop = szovegOszlop;
    for (int r = 0; r < k->listCount(); ++r) {
        QStringList sor;
        for (int c = 0; c < k->columnCount(); ++c) sor << k->listText(r, c);
        v.sorok << sor;
    }
    v.kivalasztott = k->listIndex();
    v.szoveg = k->text();
    return v;
}

// The list is refilled only when its row count or some cell differs. A row shorter than the
// picker's columns compares and fills as empty cells, because value(c) gives an empty string past
// the end.
void valasztoIr(TobboszlopKombo* k, const Valaszto& v) {
    bool azonos = k->listCount() == v.sorok.size();
    for (int r = 0; azonos && r < v.sorok.size(); ++r)
        for (int c = 0; azonos && c < k->columnCount(); ++c)
            if (k->listText(r, c) != v.sorok[r].value(c)) azonos = false;
    if (!azonos) {
        QVector<QVector<QVariant>> sorok;
        for (const QStringList& s : v.sorok) {
            QVector<QVariant> sor;
            for (int c = 0; c < k->columnCount(); ++c) sor << s.value(c);
            sorok << sor;
        }
        k->setRows(sorok);
    }
    if (v.kivalasztott >= 0 && v.kivalasztott < k->listCount()) {
        k->setListIndex(v.kivalasztott);
    } else {
        // A typed text without a selected row is kept this way. The index is cleared again after
        // the text is set, so the picker ends with no selection whatever setText did to it.
        k->setListIndex(-1);
        if (k->text() != v.szoveg) k->setText(v.szoveg);
        k->setListIndex(-1);
    }
}

// Setting a QLineEdit's text moves its cursor to the end and drops selection and undo, so an equal
// text is left alone.
void szovegIr(QLineEdit* e, const QString& s) {
    if (e->text() != s) e->setText(s);
}

}  // namespace

frmUjUgyfelModosito::frmUjUgyfelModosito(QWidget* parent) : QWidget(parent) {
    // The order matters: bekot connects the widgets that felepit has to have made, and FormLoad
    // then fills them with the connections already live.
    felepit();
    bekot();
    FormLoad();
    // Escape closes the window as its close box does; a client being entered or changed is not lost unasked
    // when the window closes
    escBezarja(this, [this] { return Uzemmod == 1; });
}

frmUjUgyfelModosito::~frmUjUgyfelModosito() = default;

void frmUjUgyfelModosito::bekot() {
    for (QObject* o : {static_cast<QObject*>(ÜgyfKód), static_cast<QObject*>(MegbSorsz_Ker),
                       static_cast<QObject*>(MegbSorszáma), static_cast<QObject*>(Text2)})
        o->installEventFilter(this);
    onLeave(CímIrSzám, [this] { CímIrSzám_LostFocus(); });
    onLeave(LevcISz, [this] { LevcISz_LostFocus(); });
    onLeave(Név, [this] { Név_LostFocus(); });

    connect(CmdB[0], &QToolButton::clicked, this, [this] { CmdB_Click(0); });
    connect(CmdB[1], &QToolButton::clicked, this, [this] { CmdB_Click(1); });
    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QToolButton::clicked, this, [this] { Command2_Click(); });
    connect(Magánszemély, &QCheckBox::toggled, this, [this] { Magánszemély_Click(); });
    connect(cmbRogzit, &QToolButton::clicked, this, [this] { cmbRogzit_Click(); });
    connect(CmdModosit, &QToolButton::clicked, this, [this] { CmdModosit_Click(); });
    connect(cmbMegsem, &QToolButton::clicked, this, [this] { cmbMegsem_Click(); });

    // The search combo and the search box show the same text.
    connect(Keresett, &TobboszlopKombo::textChanged, this, [this](const QString& t) {
        // While the flag is 1, the Text2 handler below does not write the text back to Keresett.
        // Text typed in Text2 goes the other way and stops once both texts are equal.
        KeresettMasolas = 1;
        szovegIr(Text2, t);
        KeresettMasolas = 0;
        Text2->setCursorPosition(int(Text2->text().size()));
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (KeresettMasolas == 0 && Keresett->text() != t) Keresett->setText(t);
    });
    // iras_ is set while urlapBeallit writes the widgets. Without this check a selection changed
    // by that writing would start another load from inside the first.
    connect(Keresett, &TobboszlopKombo::listIndexChanged, this, [this](int index) {
        if (!iras_ && index >= 0) UgyfelBetolt();
    });
    connect(Keresett, &TobboszlopKombo::keyDown, this, [this](qint16& key, qint16& shift) {
        vedett([&] { UgyfelValasztoTolt(*Keresett, key, shift); }, QStringLiteral("Az ügyfelek keresése"));
    });
    for (TobboszlopKombo* k : {Keresett, Kiválasztott}) ctrlEnterKeresesJelol(*k);
    ctrlEnterKeresesJelol(*Text2);
    connect(Kiválasztott, &TobboszlopKombo::keyDown, this,
            [this](qint16& key, qint16& shift) { Kiválasztott_KeyDown(key, shift); });
    for (int i = 0; i < 3; ++i) {
        connect(Üzletkötő[i], &TobboszlopKombo::keyDown, this,
                [this, i](qint16& key, qint16& shift) { Üzletkötő_KeyDown(i, key, shift); });
        uzletkotoValasztoElo(*Üzletkötő[i]);
    }
}

// The searches and loads run through here, with mit as the action's name for guardAction and the
// window's title beside it.
void frmUjUgyfelModosito::vedett(const std::function<void()>& munka, const QString& mit) {
    guardAction(mit, munka, windowTitle());
}

void frmUjUgyfelModosito::FormLoad() {
    const UgyfelBeallitasok b = UgyfelBeallitasok::munkamenetbol();
    // Zeroed here because urit() empties the rows without touching the total.
    allapot_.racs.OsszSzazalek = 0;
    KeresettMasolas = 0;
    MagánszemélyAdatai->setVisible(true);
    Cégadatok->setVisible(false);
    mezok_->fillCombos();
    allapot_.racs.urit();
    racsMegjelenit();
    CsaládiÁllapot->setCurrentIndex(0);
    Osztályozás->setCurrentIndex(0);
    AzonosítóTípusa->setCurrentIndex(0);
    allapot_.emailLathato = false;
    try {
        // Has to be settled before UrlapAllapotFrissit below, which hides or shows the e-mail
        // field by this flag.
        allapot_.emailLathato = InstallationSettings(munkamenet().fo()).isOn(10);
    } catch (const db::DbError&) {
        allapot_.emailLathato = false;  // a database without the setting: the e-mail fields stay hidden
    }
    allapot_.kamaraLathato = true;  // shown as the layout has it, in every installation
    UrlapAllapotFrissit();
    betoltve_ = true;
}

void frmUjUgyfelModosito::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The constructor has normally loaded the form already. The flag also keeps a window that is
    // hidden and shown again from losing what was typed.
    if (!betoltve_) FormLoad();
}

UgyfelUrlap frmUjUgyfelModosito::urlap() const {
    // Starting from allapot_ carries over what no widget holds: the agent rows, the loaded row,
    // the visibility flags and the further values. The fields of kind Picker are skipped in the
    // loop and read below with their whole lists.
    UgyfelUrlap u = allapot_;
    u.Keresett = Keresett->text();
    u.ÜgyfKód = ÜgyfKód->text();
    for (const FieldSpec& f : mezok_->table())
        if (f.kind != FieldKind::Picker) u.ertekBeallit(fieldKey(f), mezok_->value(fieldKey(f)));
    for (int i = 0; i < 3; ++i) u.Üzletkötő[i] = valasztoOlvas(Üzletkötő[i], 0);
    u.Kiválasztott = valasztoOlvas(Kiválasztott, 3);
    return u;
}

// The reverse of urlap(): stores the widgetless parts in allapot_ and writes the rest to the
// widgets. A field added to one of the two has to be added to the other, or its value is lost on
// the round trip.
void frmUjUgyfelModosito::urlapBeallit(const UgyfelUrlap& u) {
    // The earlier value is put back at the end, so a call made while iras_ is already set does not
    // clear it too soon.
    const bool korabban = iras_;
    iras_ = true;
    allapot_.racs = u.racs;
    allapot_.betoltottSor = u.betoltottSor;
    allapot_.emailLathato = u.emailLathato;
    allapot_.kamaraLathato = u.kamaraLathato;
    allapot_.tovabbi = u.tovabbi;
    if (Keresett->text() != u.Keresett) Keresett->setText(u.Keresett);
    szovegIr(ÜgyfKód, u.ÜgyfKód);
    for (const FieldSpec& f : mezok_->table())
        if (f.kind != FieldKind::Picker) mezok_->setValue(fieldKey(f), u.ertek(fieldKey(f)));
    // Called directly because a check box emits toggled only when its state changes, and the right
    // panel must show even when it did not.
    Magánszemély_Click();
    for (int i = 0; i < 3; ++i) valasztoIr(Üzletkötő[i], u.Üzletkötő[i]);
    valasztoIr(Kiválasztott, u.Kiválasztott);
    racsMegjelenit();
    iras_ = korabban;
}

void frmUjUgyfelModosito::racsMegjelenit() {
    Racs::BulkUpdate bulk(*grdUzletkotok);
    const auto& sorok = allapot_.racs.sorok();
    grdUzletkotok->setRows(1);
    grdUzletkotok->setCols(6);
    // Row 0 holds the headings, the agents start at row 1 and a blank row closes the grid: three
    // agents give 3 + 2 = 5 rows.
    grdUzletkotok->setRows(int(sorok.size()) + 2);
    grdUzletkotok->setHeadings(UzletkotoRacs::fejlecek());
    const QVector<int> szel = UzletkotoRacs::szelessegekTwips();
    for (int c = 0; c < 6; ++c) grdUzletkotok->setColWidthTwips(c, szel[c]);
    for (int r = 0; r < sorok.size(); ++r) {
        const UzletkotoSor& s = sorok[r];
        const QStringList cellak{s.nev, s.resz, s.allapot, s.ugyfelAzon, s.sorszam, s.kod};
        for (int c = 0; c < 6; ++c) grdUzletkotok->setTextMatrix(r + 1, c, cellak[c]);
    }
    for (int c = 0; c < 6; ++c) grdUzletkotok->setTextMatrix(int(sorok.size()) + 1, c, QString());
}

// Takes away the fields that the flags or the installation's settings switch off. For a field that
// stays, only the label is shown here; the input keeps the visibility the rights gave it, so a
// field hidden by rights does not come back.
void frmUjUgyfelModosito::beallitasbolRejtettek() {
    const UgyfelBeallitasok b = UgyfelBeallitasok::munkamenetbol();
    const auto rejt = [this](QWidget* mezo, QWidget* felirat, int lbl) {
        mezo->setVisible(false);
        if (felirat) felirat->setVisible(false);
        // The label element paired with the field is emptied as well as hidden. For the shares its
        // index is 28 + i, so Rész[3] to Rész[5] go with 31 to 33.
        if (QLabel* tukor = labelArrayElement(this, lbl)) tukor->clear();
    };
    if (!allapot_.emailLathato)
        rejt(Email, lblEmail, 18);
    else
        lblEmail->setVisible(true);
    const bool fenntartas = b.SetErtek25 == 1;
    for (int i = 3; i < 6; ++i) {
        if (!fenntartas)
            rejt(Rész[i], százalékCímke[i], 28 + i);
        else
            százalékCímke[i]->setVisible(true);
    }
    if (!allapot_.kamaraLathato)
        rejt(txtKamaraiTagszam, lblKamara, 69);
    else
        lblKamara->setVisible(true);
    if (QLabel* tukor = labelArrayElement(this, 18)) tukor->setVisible(allapot_.emailLathato);
    for (int i = 3; i < 6; ++i)
        if (QLabel* tukor = labelArrayElement(this, 28 + i)) tukor->setVisible(fenntartas);
    if (QLabel* tukor = labelArrayElement(this, 69)) tukor->setVisible(allapot_.kamaraLathato);
}

void frmUjUgyfelModosito::UrlapAllapotFrissit() {
    // Comes first, since the lines after it narrow what the rights and Uzemmod allow. In the other
    // order the rights could show a field again that a setting had hidden.
    VezerloJogAlkalmaz(this, Uzemmod);
    beallitasbolRejtettek();
    const UgyfelBeallitasok b = UgyfelBeallitasok::munkamenetbol();
    ÜkDoboz->setVisible(b.oldalasElrendezes());
    SSTab1->setTabEnabled(1, !b.oldalasElrendezes());
    // the page layout's saves require the first agent and the postal code
    for (QWidget* mezo : {static_cast<QWidget*>(Üzletkötő[0]), static_cast<QWidget*>(CímIrSzám)})
        kotelezoJelol(mezo, b.oldalasElrendezes());
    // Without a client code there is nothing to change, so the change button goes whatever the
    // rights say.
    if (ÜgyfKód->text().isEmpty()) CmdB[1]->setVisible(false);
}

void frmUjUgyfelModosito::UzletkotoReszRacsBeallit() {
    UgyfelUrlap u = urlap();
    // The clients:: prefix is needed: inside the class the bare name finds this member, which
    // takes no argument.
    clients::UzletkotoReszRacsBeallit(u);
    urlapBeallit(u);
    SSTab1->setCurrentIndex(0);
}

void frmUjUgyfelModosito::Magánszemély_Click() {
    // Both panels are hidden before one is shown, so the two are not visible together in between.
    MagánszemélyAdatai->setVisible(false);
    Cégadatok->setVisible(false);
    if (Magánszemély->isChecked())
        MagánszemélyAdatai->setVisible(true);
    else
        Cégadatok->setVisible(true);
}

void frmUjUgyfelModosito::CmdB_Click(int index) {
    // Index 0 starts a new client with a fresh agent grid and total, while index 1 changes the one
    // on the form. UjUgyfel set here makes Command1_Click insert instead of update.
    if (index == 0) {
        allapot_.racs.OsszSzazalek = 0;
        UzletkotoReszRacsBeallit();
        UjUgyfel = true;
    }
    Uzemmod = 1;
    UrlapAllapotFrissit();
    // a change starts on the client's first field, the search row it was found by still in view
    if (index == 1) focusField(firstField(SSTab1->widget(0)), Text2);
}

void frmUjUgyfelModosito::Command1_Click() {
    UgyfelUrlap u = urlap();
    // a stored client's new name or kind is overwritten only when the user says so
    if (!UjUgyfel)
        if (const auto kerdes = felulirasKerdes(u);
            kerdes && !askYesNo(*kerdes, windowTitle(), Icon::Question))
            return;
    const UgyfelBeallitasok b = UgyfelBeallitasok::munkamenetbol();
    db::Connection& conn = munkamenet().fo();
    // Stays false unless one of the two save functions returns true, so a save given up in the
    // conflict dialog counts as not done.
    bool rendben = false;
    if (UjUgyfel) {
        rendben = UjUgyfelMent(conn, u, b);
    } else {
        // the client as it was loaded: its version, its stored values and its fields
        szerkeszto_.load(ugyfelBetoltottVerzio(u), ugyfelTaroltAlap(u), ugyfelBetoltottErtekek(conn, u, b));
        // another workstation's change since: asked, and on Yes the client as it stored it, with
        // the fields she changed put back (she chooses where both changed one), stored again
        storeKeepingTyping(szerkeszto_, mezok_.get(),
                           {.store = [&] { rendben = UgyfelModositasMent(conn, u, b); },
                            .reload =
                                [&] {
                                    // When the client cannot be read again, szerkeszto_ keeps its
                                    // earlier base. After a good read the base must be renewed,
                                    // otherwise the next store would be compared with the outdated
                                    // version.
                                    if (!ugyfelUjraOlvas(conn, u, b)) return false;
                                    // the base of a refusal of what she keeps: the client as read again
                                    szerkeszto_.load(ugyfelBetoltottVerzio(u), ugyfelTaroltAlap(u),
                                                     ugyfelBetoltottErtekek(conn, u, b));
                                    return true;
                                },
                            .values = [&] { return ugyfelTaroltErtekek(u); },
                            .put =
                                [&](const EditValues& kept) {
                                    // Only the keys found in kept are written over the fresh
                                    // client; the other fields keep what the reload brought.
                                    for (const QString& m : szerkeszto_.keys())
                                        if (kept.contains(m)) u.ertekBeallit(m, kept.value(m));
                                }},
                           ugyfelSzerkesztoCim(), this);
    }
    MentesRendben = rendben ? 1 : 0;
    // The form is written back after a failed save too, and before the refresh below, which reads
    // ÜgyfKód to decide on the change button. On failure UjUgyfel and Uzemmod stay as they are, so
    // the clerk remains in the entry and can save again.
    urlapBeallit(u);
    if (MentesRendben == 1) {
        UjUgyfel = false;
        Uzemmod = 0;
        MentesRendben = 0;
        UrlapAllapotFrissit();
    }
}

void frmUjUgyfelModosito::Command2_Click() {
    UjUgyfel = false;
    Uzemmod = 0;
    UrlapAllapotFrissit();
    // Runs the code search as if plain Enter had been pressed in ÜgyfKód, so the form is filled
    // again from the database instead of keeping the abandoned changes.
    ÜgyfKód_KeyDown(13, 0);
}

void frmUjUgyfelModosito::UgyfelBetolt() {
    vedett(
        [&] {
            UgyfelUrlap u = urlap();
            clients::UgyfelBetolt(munkamenet().fo(), Keresett->value(), u,
                                  UgyfelBeallitasok::munkamenetbol());
            urlapBeallit(u);
        },
        QStringLiteral("Az ügyfél betöltése"));
    // Needed after the load because the change button depends on the client code now on the form.
    UrlapAllapotFrissit();
}

void frmUjUgyfelModosito::ÜgyfKód_KeyDown(qint16 keyCode, qint16 shift) {
    if (keyCode != 13 || shift != 0) return;
    vedett(
        [&] {
            UgyfelUrlap u = urlap();
            // The form is written back whether or not a client was found; a miss also brings the
            // first tab forward.
            const bool talalt = ugyfelKodKeres(munkamenet().fo(), u, UgyfelBeallitasok::munkamenetbol());
            urlapBeallit(u);
            if (!talalt) SSTab1->setCurrentIndex(0);
        },
        QStringLiteral("Az ügyfél keresése"));
}

void frmUjUgyfelModosito::MegbSorsz_Ker_KeyDown(qint16 keyCode, qint16) {
    QString t = MegbSorsz_Ker->text();
    // Runs on every key press, not just Enter, to filter the field's text. The event filter gets
    // the key before the field does, so t is the text without the character being typed.
    SzamSzovegSzur(t);
    szovegIr(MegbSorsz_Ker, t);
    MegbSorsz_Ker->setCursorPosition(int(t.size()));
    if (keyCode != 13) return;
    vedett(
        [&] {
            UgyfelUrlap u = urlap();
            // Unlike the search by client code, a miss leaves the form untouched.
            if (megbizasKeres(munkamenet().fo(), t, u, UgyfelBeallitasok::munkamenetbol())) urlapBeallit(u);
        },
        QStringLiteral("Az ügyfél keresése"));
}

void frmUjUgyfelModosito::MegbSorszáma_KeyDown(qint16 keyCode, qint16 shift) {
    // Only Ctrl+Insert (45 with shift state 2) asks for the next number; it replaces whatever the
    // field holds.
    if (keyCode != 45 || shift != 2) return;
    vedett(
        [&] {
            Homokora h;
            MegbSorszáma->setText(QString::number(kovetkezoMegbizasiSorszam(munkamenet().fo())));
        },
        QStringLiteral("A megbízási sorszám"));
}

void frmUjUgyfelModosito::iranyitoszamKeres(QLineEdit* iranyitoszam, QLineEdit* varos) {
    vedett(
        [&] {
            Homokora h;
            // An unknown postal code leaves the typed city as it is. When one is found the cursor
            // goes to the front, so a long name shows from its beginning.
            if (const auto v = iranyitoszamVaros(munkamenet().fo(), iranyitoszam->text())) {
                varos->setText(*v);
                varos->setCursorPosition(0);
            }
        },
        QStringLiteral("A város keresése"));
}

void frmUjUgyfelModosito::CímIrSzám_LostFocus() {
    iranyitoszamKeres(CímIrSzám, CímVáros);
}

void frmUjUgyfelModosito::LevcISz_LostFocus() {
    iranyitoszamKeres(LevcISz, LevCVaros);
}

void frmUjUgyfelModosito::Név_LostFocus() {
    // A stored client's name is not checked, as the search would be for an already existing
    // client.
    if (!UjUgyfel || Név->text().isEmpty()) return;
    vedett(
        [&] {
            D_Kapcsolat kapcsolat = D_Kapcsolat::munkamenetbol();
            kapcsolat.UFNev = Név->text();
            kapcsolat.LetezoUgyfel();
            // The outcome comes back through the shared letezoUgyfel() state, not as a return
            // value. At -1 the focus moves on undisturbed; otherwise the clerk is taken back to
            // the name with its text selected.
            if (letezoUgyfel().Kivalasztott == -1) return;
            const auto vissza = [this] {
                Név->setCursorPosition(0);
                Név->setSelection(0, int(Név->text().size()));
                if (Név->isEnabled()) Név->setFocus();
            };
            vissza();
            // and again once the field's own leave has run, which drops its selection (the field
            // the focus passes then is not left by the clerk)
            QMetaObject::invokeMethod(
                this, [this, vissza] { asLeaveCheck(Név, vissza); }, Qt::QueuedConnection);
        },
        QStringLiteral("A hasonló ügyfelek keresése"));
}

void frmUjUgyfelModosito::cmbRogzit_Click() {
    const UgyfelUrlap u = urlap();
    // The row goes into allapot_.racs itself, not into u, which is a copy dropped at the end of
    // the handler. The new row is stored with the client only when Command1_Click saves it.
    allapot_.racs.hozzaad(u.Kiválasztott.szoveg, u.Kiválasztott.ertek().toString(), u.txtSzazalek);
    racsMegjelenit();
}

void frmUjUgyfelModosito::CmdModosit_Click() {
    const UgyfelUrlap u = urlap();
    allapot_.racs.modosit(u.Kiválasztott.szoveg, u.Kiválasztott.ertek().toString(), u.txtSzazalek);
    racsMegjelenit();
}

void frmUjUgyfelModosito::cmbMegsem_Click() {
    const UgyfelUrlap u = urlap();
    // The share box is not used here; the picker alone identifies the row, and the total falls by
    // the share kept in that row.
    allapot_.racs.torol(u.Kiválasztott.szoveg, u.Kiválasztott.ertek().toString());
    racsMegjelenit();
}

void frmUjUgyfelModosito::Kiválasztott_KeyDown(qint16 keyCode, qint16 shift) {
    // 13 with shift state 2 is Ctrl+Enter; plain Enter does not start the agent search.
    if (keyCode != 13 || shift != 2) return;
    vedett(
        [&] {
            Homokora h;
            masterdata::ukKeresoListaTolt(*Kiválasztott, munkamenet().fo(),
                                          masterdata::UkKeresoBeallitas::munkamenetbol());
        },
        QStringLiteral("Az üzletkötők keresése"));
}

void frmUjUgyfelModosito::Üzletkötő_KeyDown(int index, qint16 keyCode, qint16) {
    // Ctrl+Enter is recognised here as two key presses in a row, 17 and then 13, not by the shift
    // state. The previous key must be moved over before the new one is stored.
    ElozoBillentyu = UtolsoBillentyu;
    UtolsoBillentyu = keyCode;
    if (UtolsoBillentyu.toInt() == 13 && ElozoBillentyu.toInt() == 17)
        vedett([&] { UzletkotoValasztoTolt(*Üzletkötő[index], true, 0, 0); },
               QStringLiteral("Az üzletkötők keresése"));
}

void frmUjUgyfelModosito::Text2_KeyDown(qint16 keyCode, qint16 shift) {
    // The arrows move the selection from the search box, one row at a time and not past either
    // end: from -1, Down selects row 0 if the list has one. The new selection loads that client
    // through listIndexChanged. The key is then passed on to the list search as well.
    if (keyCode == 40 && Keresett->listIndex() < Keresett->listCount() - 1)
        Keresett->setListIndex(Keresett->listIndex() + 1);
    else if (keyCode == 38 && Keresett->listIndex() > 0)
        Keresett->setListIndex(Keresett->listIndex() - 1);
    vedett([&] { UgyfelValasztoTolt(*Keresett, keyCode, shift); }, QStringLiteral("Az ügyfelek keresése"));
}

// Returning true keeps the key from the field, false lets the field handle it as usual. So digits
// typed in MegbSorsz_Ker still arrive after its handler has run, while its Enter ends here.
bool frmUjUgyfelModosito::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const qint16 kod = vbBillentyuKod(k->key());
        const qint16 shift = vbShiftAllapot(k->modifiers());
        if (watched == ÜgyfKód && kod == 13) {
            ÜgyfKód_KeyDown(kod, shift);
            // Enter with a modifier is ignored by the handler and so goes on to the field.
            return shift == 0;
        }
        if (watched == MegbSorsz_Ker) {
            MegbSorsz_Ker_KeyDown(kod, shift);
            return kod == 13;
        }
        if (watched == MegbSorszáma && kod == 45) {
            MegbSorszáma_KeyDown(kod, shift);
            return shift == 2;
        }
        // Enter, Up and Down are taken whatever the modifiers, and the handler gets the shift
        // state to tell Ctrl+Enter from Enter.
        if (watched == Text2 && (kod == 13 || kod == 38 || kod == 40)) {
            Text2_KeyDown(kod, shift);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerClientEditorWindow() {
    // The lambda makes a new window without a parent on each call, so no client data is shared
    // between two windows.
    WindowRegistry::registerForm(frmUjUgyfelModosito::formName(), [] { return new frmUjUgyfelModosito; });
}

}  // namespace kelvora::clients
