/*
 * Builds the form for booking one commission by hand onto a contract and carries its data from the
 * search to the save. Choosing a contract loads it into szerzodes_ and fills the fields; typing an
 * agent looks up rows for the combo; leaving the amount or clicking the checkbox recalculates the
 * period and base. The save gathers the field texts with the loaded contract, has them checked,
 * and only then writes. szerzodes_ is the shared state: without it the save does nothing, and a
 * successful save empties it.
 */
#include "commission/booking/manualbookingwindow.h"

#include "commission/booking/manualbookingfields.h"
#include "common/rules/actionguard.h"
#include "common/rules/keycodes.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::commission::booking {

JutKtvreTeljes::JutKtvreTeljes(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JutKtvreTeljes"));
    setWindowTitle(caption());

    kereso_ = new ContractSearch(ContractSearch::receiptKinds(), caption(), this);
    // Copies the search panel's control pointers into this object's ContractSearchControls base,
    // which is how Keresendő and KerAdat become usable below as plain members. It has to come
    // before the first use of either.
    static_cast<ContractSearchControls&>(*this) = kereso_->controls();

    auto* adatok = new QGroupBox(this);
    auto* grid = new QGridLayout(adatok);
    // The names looked up below have to match the names in keziKonyvelesMezok(), since the form
    // creates the widgets and this class only keeps pointers to them.
    mezok_ = std::make_unique<FieldForm>(adatok, keziKonyvelesMezok());
    mezok_->layOut(grid, 0, QString());
    const FieldForm& f = *mezok_;
    Kötvényszám = f.as<QLabel>(QStringLiteral("Kötvényszám"));
    ÉvesDíj = f.as<QLabel>(QStringLiteral("ÉvesDíj"));
    ÜK1 = f.as<TobboszlopKombo>(QStringLiteral("ÜK1"));
    TerhKezd = f.as<QLineEdit>(QStringLiteral("TerhKezd"));
    TerhVege = f.as<QLineEdit>(QStringLiteral("TerhVege"));
    txtJutAlap = f.as<QLineEdit>(QStringLiteral("txtJutAlap"));
    txtJutSzaz = f.as<QLineEdit>(QStringLiteral("txtJutSzaz"));
    JutalékÖsszeg = f.as<QLineEdit>(QStringLiteral("JutalékÖsszeg"));
    ChkKotesi = f.as<QCheckBox>(QStringLiteral("ChkKotesi"));
    // The base is never typed: it comes from the chosen contract or from the recalculation.
    txtJutAlap->setEnabled(false);
    ÜK1->setListWidth(220);

    optZaras = makeOptionGroup(zarasValasztoMezo(), this);
    Rögzít = nevvel(new QPushButton(QStringLiteral("&Rögzítés"), this), "Rögzít");
    auto* gombok = new QHBoxLayout;
    gombok->addStretch();
    gombok->addWidget(Rögzít);

    auto* fo = new QVBoxLayout(this);
    fo->addWidget(kereso_);
    fo->addWidget(adatok);
    fo->addWidget(optZaras.box);
    fo->addLayout(gombok);
    fo->addStretch();

    connect(kereso_, &ContractSearch::clientChosen, kereso_, &ContractSearch::offerClientContracts);
    connect(kereso_, &ContractSearch::contractChosen, this, [this] { Keresendo_Click(); });
    ctrlEnterKeresesJelol(*ÜK1);
    // Each key code is remembered for the next press, so only an Enter (13) directly after Ctrl
    // (17) searches. The sequence 17, 65, 13 does not, because 65 has replaced the 17 by then.
    connect(ÜK1, &TobboszlopKombo::keyDown, this, [this](qint16& kod, qint16&) {
        if (kod == 13 && elozoBillentyu_ == 17) UK1_Kereses();  // Enter right after Ctrl
        elozoBillentyu_ = kod;
    });
    // an agent typed but not looked up is looked up on leaving the box
    onLeave(ÜK1->lineEdit(), [this] {
        // A text that is already in the list is left alone; searching again would replace the rows
        // and jump back to the first one.
        if (!ÜK1->text().isEmpty() && ÜK1->findText(ÜK1->text()) < 0) UK1_Kereses();
    });
    Keresendő->lineEdit()->installEventFilter(this);
    // clicked, unlike toggled, is not emitted by setChecked, so setting the default below does not
    // start a recalculation on the empty form.
    connect(ChkKotesi, &QCheckBox::clicked, this, [this] { JutalekAlapIdoszakSzamol(); });
    onLeave(JutalékÖsszeg, [this] { JutalekAlapIdoszakSzamol(); });
    connect(Rögzít, &QPushButton::clicked, this, [this] { Rogzit_Click(); });

    VezerloJogAlkalmaz(this, 0);
    ChkKotesi->setChecked(true);
    optZaras.setValue(0);
    KerAdat->setCurrentIndex(0);
    openAtContentSize(this);
}

// Defined here because the header only forward-declares FieldForm, and the unique_ptr needs the
// complete type to delete it.
JutKtvreTeljes::~JutKtvreTeljes() = default;

bool JutKtvreTeljes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == Keresendő->lineEdit()) {
        Keresendő->lineEdit()->selectAll();
    }
    return QWidget::eventFilter(watched, event);
}

void JutKtvreTeljes::Keresendo_Click() {
    Munkamenet& m = munkamenet();
    const QVariant sorszam = Keresendő->value();
    guardAction(
        QStringLiteral("Hiba történt a szerződés betöltésekor."),
        [&] {
            // All reads go into locals before a member or widget changes, so a read that throws,
            // or a contract that is not found, leaves the previous contract and its fields
            // together on the form.
            std::optional<KonyvelendoSzerzodes> sz = szerzodesBetolt(m.fo(), sorszam);
            if (!sz) return;
            const bool nevElol = m.Beallitas1 == 1;
            const QVector<QVector<QVariant>> uk = elsoUzletkotoSor(m.fo(), sz->elsoUzletkoto, nevElol);
            const Idoszak p = javasoltIdoszak(m.fo(), sz->sorszam, clock::today());
            szerzodes_ = std::move(sz);
            Kötvényszám->setText(szerzodes_->kotvenyszam);
            ÉvesDíj->setText(legacy::generalText(szerzodes_->evesDij));
            if (!uk.isEmpty()) {
                ÜK1->setRows(uk);
                ÜK1->setListIndex(0);
            } else {
                ÜK1->setText(QString());
            }
            TerhKezd->setText(legacy::dateText(p.kezdete));
            TerhVege->setText(legacy::dateText(p.vege));
            // The whole annual premium stands as the base until a recalculation replaces it.
            txtJutAlap->setText(legacy::generalText(szerzodes_->evesDij));
        },
        caption());
}

void JutKtvreTeljes::UK1_Kereses() {
    Munkamenet& m = munkamenet();
    // Taken before setRows and setListIndex, which replace the text in the box; its length is
    // needed afterwards to place the selection.
    const QString gepelt = ÜK1->text();
    QVector<QVector<QVariant>> sorok;
    if (!guardAction(
            QStringLiteral("Hiba történt az üzletkötők keresése közben."),
            [&] { sorok = uzletkotoSorok(m.fo(), gepelt, m.Beallitas1 == 1); }, caption()))
        return;
    if (sorok.isEmpty()) return;
    ÜK1->setRows(sorok);
    ÜK1->setListIndex(0);
    const int hossz = int(ÜK1->text().size());
    // Selects the part the user did not type, so that further typing overwrites it: 3 characters
    // typed and a found text of 10 give start 3 and length 7. The minimum keeps the length from
    // going negative when the typed text is the longer one.
    const int n = int(qMin(gepelt.size(), qsizetype(hossz)));
    ÜK1->setSelStart(n);
    ÜK1->setSelLength(hossz - n);
}

void JutKtvreTeljes::JutalekAlapIdoszakSzamol() {
    // The rate and the amount are inputs only; just the two period dates and the base are written
    // back.
    const Szamolas sz =
        jutalekAlapIdoszakSzamol({TerhKezd->text(), TerhVege->text(), txtJutAlap->text()}, ÉvesDíj->text(),
                                 txtJutSzaz->text(), JutalékÖsszeg->text(), clock::today());
    TerhKezd->setText(sz.terhKezd);
    TerhVege->setText(sz.terhVege);
    txtJutAlap->setText(sz.jutAlap);
}

void JutKtvreTeljes::Rogzit_Click() {
    if (!szerzodes_) return;
    Munkamenet& m = munkamenet();
    KeziKonyveles k;
    k.szerzodes = *szerzodes_;
    k.kotvenyszam = Kötvényszám->text();
    // An agent text without a selected row is passed on as null, not as the typed text.
    k.uzletkoto = ÜK1->listIndex() >= 0 ? ÜK1->value() : QVariant();
    k.szazalek = txtJutSzaz->text();
    k.osszeg = JutalékÖsszeg->text();
    k.terhKezd = TerhKezd->text();
    k.terhVege = TerhVege->text();
    k.jutAlap = txtJutAlap->text();
    k.kotesi = ChkKotesi->isChecked();
    k.zaras = optZaras.value() == 1 ? 1 : 0;
    k.felhasznalo = m.FelhasznaloKod;
    k.ma = clock::today();
    if (const std::optional<QString> hiba = keziKonyvelesHiba(k)) {
        showMessage(*hiba, caption(), Icon::Warning);
        return;
    }
    // On failure the fields and szerzodes_ stay as they are, so the user can try again without
    // retyping.
    if (!guardAction(
            QStringLiteral("A jutalék könyvelése nem sikerült."), [&] { keziKonyvelesRogzit(m.fo(), k); },
            caption()))
        return;
    Kötvényszám->clear();
    ÉvesDíj->clear();
    JutalékÖsszeg->clear();
    TerhKezd->clear();
    TerhVege->clear();
    ÜK1->clear();
    // Keeps a second click on Rögzít from booking the same item again, as the save returns at once
    // without a contract. The rate and the closing choice stay for the next booking.
    szerzodes_.reset();
    Keresendő->setFocus();
}

}  // namespace kelvora::commission::booking
