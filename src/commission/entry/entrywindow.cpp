/*
 * Runs the entry of one received commission: a contract is picked, its data and a proposed
 * commission are shown, the user corrects the fields and saves. Keresendo_Click is the centre: it
 * fills szerzodes_, modozat_, szerzodesKulcs_ and jarmu_ together, and the save and the key's
 * rewrite work from these. The base, key and amount recalculate each other through textChanged,
 * also when the program sets them, so the flags szures_ and OsszegSzerkesztes decide which way a
 * change goes. The rows read are also put into the session's record sets.
 */
#include "commission/entry/entrywindow.h"

#include "commission/entry/contractquery.h"
#include "commission/entry/entryfields.h"
#include "commission/entry/entryrecord.h"
#include "commission/entry/recalculation.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/dateinput.h"
#include "common/rules/keycodes.h"
#include "common/rules/legacy.h"
#include "common/rules/numberinput.h"
#include "common/rules/prompt.h"
#include "common/rules/recordeditor.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/contractsearch.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/optiongroup.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"
#include "db/dberror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvora::commission {

// The controls are made first, then laid out, then connected; betolt comes last because it drives
// the handlers, which need the finished controls.
Jutalekrogzites::Jutalekrogzites(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Jutalékrögzítés"));
    setWindowTitle(caption());

    auto* kereses = new ContractSearch(ContractSearch::receiptKinds(), caption(), this);
    kereso_ = kereses;
    KerAdat = kereses->KerAdat;
    Keresendő = kereses->Keresendő;
    KeresettÜgyfél = kereses->KeresettÜgyfél;
    Label28 = nevvel(kereses->clientLabel, "Label28");

    mezok_ = std::make_unique<FieldForm>(this, entryWindowFields());
    const FieldForm& f = *mezok_;
    const auto mezo = [&f](const char* nev) { return f.as<QLineEdit>(QString::fromUtf8(nev)); };
    const auto felirat = [&f](const char* nev) { return f.as<QLabel>(QString::fromUtf8(nev)); };
    Text1 = mezo("Text1");
    kereses->clientRow->insertWidget(0, Text1);
    Ügyfélnév = felirat("Ügyfélnév");
    Címe = felirat("Címe");
    Üzletkötő = felirat("Üzletkötő");
    SzKezd = felirat("SzKezd");
    FizÜtem = felirat("FizÜtem");
    KapottJutalék = felirat("KapottJutalék");
    ÉvesDíj = mezo("ÉvesDíj");
    JutalékAlap = mezo("JutalékAlap");
    Jutalékkulcs = mezo("Jutalékkulcs");
    JutalékÖsszeg = mezo("JutalékÖsszeg");
    ÉrvényesTól = mezo("ÉrvényesTól");
    ÉrvényesIg = mezo("ÉrvényesIg");
    wireDateField(ÉrvényesTól);
    wireDateField(ÉrvényesIg);
    Kötési = f.as<QCheckBox>(QStringLiteral("Kötési"));
    Command1 = f.as<QPushButton>(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command1->setToolTip(QStringLiteral("Jutalék rögzítése"));
    Command2 = f.as<QPushButton>(QStringLiteral("Command2"));

    auto* adatok = new QGroupBox(QStringLiteral("A szerződés adatai"), this);
    mezok_->layOut(new QGridLayout(adatok), 0, QStringLiteral("adatok"));
    auto* jutalek = new QGroupBox(QStringLiteral("Jutalék"), this);
    mezok_->layOutCells(new QGridLayout(jutalek), 0, QStringLiteral("jutalek"));

    const OptionGroup utem = makeOptionGroup(paymentFrequencyField(), this, Qt::Horizontal);
    for (int i = 0; i < 4; ++i) {
        FizUtemKod[i] = utem.buttons[i];
        connect(FizUtemKod[i], &QRadioButton::clicked, this, [this, i] { FizUtemKod_Click(i); });
    }
    // the options are chosen after the binding flag and before the save
    setTabOrder(Kötési, FizUtemKod[0]);
    for (int i = 0; i < 3; ++i) setTabOrder(FizUtemKod[i], FizUtemKod[i + 1]);
    setTabOrder(FizUtemKod[3], Command1);

    auto* gombok = new QHBoxLayout;
    gombok->addWidget(Command1);
    gombok->addWidget(Command2);
    gombok->addStretch();

    auto* fo = new QVBoxLayout(this);
    fo->addWidget(kereses);
    fo->addWidget(adatok);
    fo->addWidget(jutalek);
    fo->addWidget(utem.box);
    fo->addLayout(gombok);
    fo->addStretch();

    // textChanged also fires when the program sets a text, so filling a field recalculates just as
    // typing does.
    for (QLineEdit* m : {ÉvesDíj, JutalékAlap, Jutalékkulcs, JutalékÖsszeg})
        connect(m, &QLineEdit::textChanged, this, [this, m] { mezoValtozott(m); });
    JutalékÖsszeg->installEventFilter(this);
    onLeave(Jutalékkulcs, [this] { Jutalekkulcs_LostFocus(); });
    Text1->installEventFilter(this);
    ctrlEnterKeresesJelol(*Text1);
    connect(Kötési, &QCheckBox::toggled, this, [this](bool b) { Kotesi_Click(b); });
    connect(kereses, &ContractSearch::kindChanged, this, [this] { KerAdat_Click(); });
    connect(kereses, &ContractSearch::contractChosen, this, [this] { Keresendo_Click(); });
    connect(kereses, &ContractSearch::clientChosen, this, [this] { KeresettUgyfel_Click(); });
    // Text1 and the client picker mirror each other's text.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Without the flag each box would answer the other's change, and the echo would move the
        // caret of Text1 to the end while the user types in the middle.
        if (tukrozes_) return;
        tukrozes_ = true;
        KeresettÜgyfél->setText(t);
        tukrozes_ = false;
    });
    connect(KeresettÜgyfél, &TobboszlopKombo::textChanged, this, [this](const QString& t) {
        if (tukrozes_) return;
        tukrozes_ = true;
        Text1->setText(t);
        Text1->setCursorPosition(int(t.size()));
        tukrozes_ = false;
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    VezerloJogAlkalmaz(this, 0);
    betolt();
}

Jutalekrogzites::~Jutalekrogzites() = default;

// lepes marks how far the loading got and is shown as the error's number: a failure while the kind
// is being set gives 11, one before that gives 0. It is captured by reference, so the failure text
// sees the last value.
void Jutalekrogzites::betolt() {
    Munkamenet& m = munkamenet();
    int lepes = 0;
    guardAction(
        [&] {
            Command2->setVisible(isInstallation(munkamenet().CegKulcs, QStringLiteral("Vorkentasil")));
            if (m.Beallitas2 == 1) KotvenyszamValasztoTolt(*Keresendő, 13, 2, 0);
            OsszegSzerkesztes = false;
            lepes = 11;
            KerAdat->setCurrentIndex(0);
            KerAdat_Click();
            lepes = 12;
        },
        [&](std::exception_ptr failure) -> QList<FailureMessage> {
            return {{QStringLiteral("Hiba történt. A hiba azonosítója: %1\n%2")
                         .arg(lepes)
                         .arg(describeFailure(failure))}};
        },
        caption());
}

// Watches two boxes and consumes nothing itself: the event goes on to the base class. The focus of
// JutalékÖsszeg sets OsszegSzerkesztes, which is how mezoValtozott tells an amount being typed
// from one it calculated. For Text1 the filter runs before the box takes the key, so the text
// doesn't contain it yet.
bool Jutalekrogzites::eventFilter(QObject* watched, QEvent* event) {
    if (watched == JutalékÖsszeg) {
        if (event->type() == QEvent::FocusIn) OsszegSzerkesztes = true;
        if (event->type() == QEvent::FocusOut) OsszegSzerkesztes = false;
    } else if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        qint16 kod = vbBillentyuKod(k->key());
        qint16 shift = vbShiftAllapot(k->modifiers());
        guardAction(
            QStringLiteral("Hiba történt az ügyfelek keresése közben."),
            [&] { UgyfelValasztoTolt(*KeresettÜgyfél, kod, shift); }, caption());
    }
    return QWidget::eventFilter(watched, event);
}

// Serves all four number fields: first the text is filtered, then the dependent field is
// recalculated. A new base or key gives the amount; an amount typed by the user gives the base.
// ÉvesDíj is only filtered.
void Jutalekrogzites::mezoValtozott(QLineEdit* mezo) {
    if (szures_) return;
    // The typing filter, the caret at the end.
    QString szoveg = mezo->text();
    SzamSzovegSzur(szoveg);
    if (szoveg != mezo->text()) {
        // setText calls this slot again; the flag makes that inner call return at once.
        szures_ = true;
        mezo->setText(szoveg);
        szures_ = false;
    }
    mezo->setCursorPosition(int(szoveg.size()));
    if (mezo == JutalékAlap) {
        // While the amount is being typed the base changes because of it; calculating the amount
        // back here would overwrite the user's typing.
        if (!OsszegSzerkesztes)
            JutalékÖsszeg->setText(osszegAlapbol(JutalékAlap->text(), Jutalékkulcs->text()));
    } else if (mezo == Jutalékkulcs) {
        JutalékÖsszeg->setText(osszegAlapbol(JutalékAlap->text(), Jutalékkulcs->text()));
    } else if (mezo == JutalékÖsszeg && OsszegSzerkesztes) {
        bool kulcsNulla = false;
        // There are two ways to get no base: a key of 0 is reported to the user, and any other
        // empty result leaves the base as it was.
        const std::optional<QString> alap =
            alapOsszegbol(JutalékÖsszeg->text(), Jutalékkulcs->text(), &kulcsNulla);
        if (kulcsNulla)
            showMessage(QStringLiteral("A jutalék % nem lehet 0!"), caption());
        else if (alap)
            JutalékAlap->setText(*alap);
    }
}

// Loads the stored key of the chosen kind and works out the amount from it: a base of 50000 and a
// key of 12 give 50000 * 12 / 100 = 6000. The amount is set explicitly because a key text equal to
// the old one raises no textChanged. Without a mode row the key field becomes empty.
void Jutalekrogzites::Kotesi_Click(bool bejelolt) {
    Jutalékkulcs->setText(modozatKulcsSzoveg(modozat_, bejelolt));
    JutalékÖsszeg->setText(
        kerekitettSzoveg(mezoSzam(JutalékAlap->text()) * mezoSzam(Jutalékkulcs->text()) / 100));
}

// Compares the key left in the field with the one stored in the mode. A difference recalculates
// the amount for every user, but the mode is rewritten only after the rights check and a Yes. For
// a mode without a stored key nothing is compared or offered.
void Jutalekrogzites::Jutalekkulcs_LostFocus() {
    if (modozat_.recordCount() == 0) return;  // nothing looked up yet
    const bool kotesi = Kötési->isChecked();
    const QVariant tarolt = modozat_.at(0, modozatKulcsOszlop(kotesi));
    if (!tarolt.isValid() || tarolt.isNull()) return;
    const double beirt = mezoSzam(Jutalékkulcs->text());
    if (tarolt.toDouble() == beirt) return;
    JutalékÖsszeg->setText(kerekitettSzoveg(mezoSzam(JutalékAlap->text()) * beirt / 100));
    // Rewriting the mode's key changes the master data: only a user who may keep the modes is asked.
    if (!modozatKulcsCsereEngedelyezett(UserRights::munkamenetbol())) return;
    if (!askYesNo(
            QStringLiteral("A beírt és az adatbázisban tárolt jutalékkulcs nem egyezik meg. Ha a YES-re "
                           "kattint, az adatbázisban tárolt jutalékkulcsot lecserélem a most beírtra, és "
                           "ezután mindig ez fog megjelenni."),
            QStringLiteral("Jutalékkulcs-hiba")))
        return;
    const QVariant mod = szerzodes_.at(0, QStringLiteral("MODOZAT"));
    const QString nev = modozat_.at(0, QStringLiteral("ModNeve")).toString();
    // the key as it was read with the contract: the mode's version, its stored key and the key shown
    RecordEditor szerkeszto(modeKeyFields(kotesi));
    // Hides the window's own betolt inside this method. It hands the editor the mode's version,
    // its stored key column and the key text, all from the same read, so the store is judged
    // against one state of the row.
    const auto betolt = [&] {
        szerkeszto.load(db::rowVersionOf(modozat_, 0), db::loadedValuesOf(modozat_, 0, szerkeszto.columns()),
                        {{QStringLiteral("Jutalékkulcs"), modozatKulcsSzoveg(modozat_, kotesi)}});
    };
    const auto olvas = [&] {
        modozat_ = modozatSor(munkamenet().fo(), mod);
        munkamenet().MunkaRekordhalmaz4 = modozat_;
    };
    betolt();
    guardAction(
        QStringLiteral("Hiba történt a jutalékkulcs cseréje közben."),
        [&] {
            // over the mode's key as it was read with the contract: when another workstation stored
            // another key since, Yes reads the mode again and offers both keys to choose from, No
            // keeps the key typed for this commission
            const StoreOutcome kimenet = storeKeepingTyping(
                szerkeszto, mezok_.get(),
                {.store =
                     [&] {
                         // The key is read from the field at the moment of storing, so a repeated
                         // store takes whatever the field holds by then.
                         modozatKulcsCsere(
                             munkamenet().fo(),
                             szerkeszto.over(ModozatKulcs{mod, nev, kotesi, mezoSzam(Jutalékkulcs->text()),
                                                          szerkeszto.storedBase()}));
                     },
                 .reload =
                     [&] {
                         // The order matters: Kotesi_Click and betolt both work from the row just
                         // read. A mode that no longer exists gives false, as there is no key left
                         // to offer.
                         olvas();
                         if (modozat_.recordCount() == 0) return false;
                         Kotesi_Click(kotesi);
                         betolt();
                         return true;
                     }},
                caption(), this);
            // Without this read modozat_ would keep the old key and version, and the next leaving
            // of the field would ask the same question again.
            if (kimenet == StoreOutcome::Stored) olvas();
        },
        caption());
}

// Proposes a base and a period end from the annual premium, the start and the chosen frequency.
// Without a start, or when no proposal comes back, the fields stay as they are; otherwise both are
// overwritten and the new base recalculates the amount.
void Jutalekrogzites::FizUtemKod_Click(int index) {
    if (ÉrvényesTól->text().isEmpty()) return;
    const std::optional<FizetesiUtemJavaslat> j =
        fizetesiUtemJavaslat(index, ÉvesDíj->text(), ÉrvényesTól->text());
    if (!j) return;
    JutalékAlap->setText(j->alap);
    ÉrvényesIg->setText(legacy::dateText(j->vege));
}

// The frame shows the client picker and its label by the kind; the typing box goes with them.
void Jutalekrogzites::KerAdat_Click() {
    const bool ugyfel = kereso_->clientKind();
    Text1->setVisible(ugyfel);
    if (ugyfel) KerAdat->setFocus();
}

void Jutalekrogzites::KeresettUgyfel_Click() {
    Munkamenet& m = munkamenet();
    const QVariant kod = kereso_->chosenClient();
    if (kod.isNull()) return;
    db::ResultSet rs;
    if (!guardAction(
            QStringLiteral("Hiba történt a szerződések keresése közben."),
            [&] { rs = ugyfelSzerzodesLista(m.fo(), kod, m.SetErtek26); }, caption()))
        return;
    m.MunkaRekordhalmaz7 = rs;
    QVector<QVector<QVariant>> sorok;
    // Column 4 is where Keresendo_Click reads the vehicle; contracts listed by client leave it
    // empty.
    for (int i = 0; i < rs.recordCount(); ++i)
        sorok.append({rs.at(i, 0).toString() + QLatin1Char(' '), listText(rs.at(i, 1)), listText(rs.at(i, 2)),
                      listText(rs.at(i, 3)), QString()});
    Keresendő->setValue(QVariant());
    Keresendő->setRows(sorok);
}

void Jutalekrogzites::Keresendo_Click() {
    Munkamenet& m = munkamenet();
    const int sor = Keresendő->listIndex();
    const QVariant kulcs = Keresendő->value();
    if (sor < 0 || !kulcs.isValid() || kulcs.isNull()) {
        showMessage(QStringLiteral("Ilyen kötvényszám nem található."), caption());
        return;
    }
    const QVariant jarmu = Keresendő->list(sor, 4);
    // The result is collected in a local first: an error, several rows or none leave the former
    // contract and its fields in place.
    SzerzodesKeresesEredmeny e;
    if (!guardAction(
            QStringLiteral("Hiba történt a szerződés keresése közben."),
            [&] { e = szerzodesKereses(m.fo(), kulcs, jarmu, m.SetErtek16); }, caption()))
        return;
    if (e.allapot == SzerzodesKeresesEredmeny::Tobb) {
        showMessage(QStringLiteral("Ebből a kötvényszámból feltehetőleg több is létezik!"), caption(),
                    Icon::Critical);
        return;
    }
    if (e.allapot == SzerzodesKeresesEredmeny::Nincs) {
        showMessage(QStringLiteral("Nem létező kötvényszám!"), caption(), Icon::Critical);
        return;
    }
    // These four describe one contract and must change together. They are set before the fields
    // below, since a change of Kötési runs Kotesi_Click, which reads modozat_.
    szerzodes_ = e.szerzodes;
    modozat_ = e.modozat;
    szerzodesKulcs_ = kulcs;
    jarmu_ = jarmu;
    m.MunkaRekordhalmaz7 = szerzodes_;
    m.MunkaRekordhalmaz4 = modozat_;

    Ügyfélnév->setText(e.ugyfelNev);
    Címe->setText(e.cim);
    SzKezd->setText(legacy::dateText(e.kezdet));
    Üzletkötő->setText(e.uzletkoto);
    ÉvesDíj->setText(e.evesDij);
    FizÜtem->setText(e.fizetesiUtem);
    KapottJutalék->setText(e.kapott);

    IdoszakBemenet be;
    be.kezdet = e.kezdet;
    be.legutobbiVege = e.legutobbiVege;
    be.edij = szerzodes_.at(0, QStringLiteral("edij"));
    be.bosszeg = szerzodes_.at(0, QStringLiteral("BOSSZEG"));
    be.fizutem = szerzodes_.at(0, QStringLiteral("FIZUTEM"));
    if (modozat_.recordCount() > 0) {
        be.modJAlPri = modozat_.at(0, QStringLiteral("ModJAlPri"));
        be.modKotUt = modozat_.at(0, QStringLiteral("ModKotUt"));
        be.modFentUt = modozat_.at(0, QStringLiteral("ModFentUt"));
    }
    const IdoszakJavaslat j = idoszakJavaslat(be);
    Kötési->setChecked(j.kotesi);  // a change of the kind loads its key
    ÉrvényesTól->setText(legacy::dateText(j.tol));
    JutalékAlap->setText(j.alap);
    if (j.nemJarFenntartasi)
        showMessage(QStringLiteral("Erre a módozatra nem jár speratív jutalék."), caption());
    // No proposed end: the field is left for the user, and the save asks for it.
    ÉrvényesIg->setText(j.vege.isValid() ? legacy::dateText(j.vege) : QString());
}

// The fields are gathered once, and the same texts are checked and stored. A failed check or store
// leaves them in place, so the user can correct them and press again.
void Jutalekrogzites::Command1_Click() {
    JutalekMezok mezok;
    mezok.alap = JutalékAlap->text();
    mezok.kulcs = Jutalékkulcs->text();
    mezok.osszeg = JutalékÖsszeg->text();
    mezok.tol = ÉrvényesTól->text();
    mezok.ig = ÉrvényesIg->text();
    mezok.kotesi = Kötési->isChecked();
    const QString hiba = mentesHiba(szerzodes_, mezok);
    if (!hiba.isEmpty()) {
        showMessage(hiba, caption(), Icon::Warning);
        return;
    }
    if (!guardAction(
            QStringLiteral("Hiba történt a jutalék rögzítése közben."),
            [&] {
                jutalekMent(munkamenet().fo(), mentesErtekek(szerzodes_, mezok, szerzodesKulcs_, jarmu_,
                                                             munkamenet().FelhasznaloKod, clock::today()));
            },
            caption()))
        return;
    // The amount is cleared after the key and the base, because clearing those recalculates it.
    // The contract stays loaded, yet a second press at once stops in mentesHiba at the empty
    // amount.
    for (QLineEdit* m : {ÉvesDíj, Jutalékkulcs, JutalékAlap, JutalékÖsszeg, ÉrvényesTól, ÉrvényesIg})
        m->clear();
    Ügyfélnév->clear();
    Címe->clear();
    Üzletkötő->clear();
}

// Independent of the contract looked up: nothing is read from the fields or changed in them.
void Jutalekrogzites::Command2_Click() {
    guardAction(
        QStringLiteral("Hiba történt az EUB jutalékok rögzítése közben."),
        [&] { utasJutalekokRogzitese(munkamenet().fo()); }, caption());
}

}  // namespace kelvora::commission
