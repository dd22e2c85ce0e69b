/*
 * Shows an agent's current account by type and books payouts and manual entries on it. Picking an
 * agent loads the account types and selects the first, which in turn loads that type's entries,
 * caption and sum. A booking is checked as a whole, stored, and followed by the same chain from
 * the agent down, so the window shows what the database holds. The flag toltes_ keeps the type box
 * quiet while it is being refilled. Database work runs inside guardAction, and a handler stops
 * when that reports failure.
 */
#include "commission/entry/currentaccountwindow.h"

#include "commission/entry/currentaccount.h"
#include "commission/entry/currentaccountfields.h"
#include "common/rules/actionguard.h"
#include "common/rules/listexport.h"
#include "common/rules/numberinput.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvora::commission {

namespace {

// The record fields in grid column order; they must stay in step with the six headings and widths
// in racsFejlec.
const QStringList& mezoLista() {
    static const QStringList l{QStringLiteral("biztneve"),       QStringLiteral("Jogcím"),
                               QStringLiteral("Összeg"),         QStringLiteral("Rögzítve"),
                               QStringLiteral("UtolsóMódosító"), QStringLiteral("Megjegyzés")};
    return l;
}
}  // namespace

// Builds the controls from the field table first, then arranges them and connects the signals
// last, so that setting up the controls does not run the handlers.
Folyoszamlamegtekinto::Folyoszamlamegtekinto(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Folyószámlamegtekintő"));
    setWindowTitle(caption());

    mezok_ = std::make_unique<FieldForm>(this, currentAccountWindowFields());
    const FieldForm& f = *mezok_;
    const auto gomb = [&f](const char* nev) { return f.as<QPushButton>(QString::fromUtf8(nev)); };
    ÜkVálaszt = f.as<TobboszlopKombo>(QStringLiteral("ÜkVálaszt"));
    cmdSzamlaTipus = f.as<QComboBox>(QStringLiteral("cmdSzamlaTipus"));
    // Editable, because an agent's first booking needs a type that is not in the list yet.
    cmdSzamlaTipus->setEditable(true);
    FSzlaLista = f.as<Racs>(QStringLiteral("FSzlaLista"));
    FSzlaLista->setSelectionMode(Racs::SoronkentiKijeloles);
    Label1 = f.as<QLabel>(QStringLiteral("Label1"));
    Össz = f.as<QLabel>(QStringLiteral("Össz"));
    Jogcím = f.as<QCheckBox>(QStringLiteral("Jogcím"));
    Jogcím->setToolTip(
        QStringLiteral("Ha nincs bejelölve, akkor kézi könyvelésként jelenik meg a folyószámlán."));
    Összeg = f.as<QLineEdit>(QStringLiteral("Összeg"));
    Megj = f.as<QLineEdit>(QStringLiteral("Megj"));
    KönyvelésSzlara = gomb("KönyvelésSzlara");
    KönyvelésSzlara->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    KönyvelésSzlara->setToolTip(QStringLiteral("Könyvelés a számlára"));
    cmbFolyoszlaegyenlegek = gomb("cmbFolyoszlaegyenlegek");

    auto* fejlec = mezok_->group(0, QStringLiteral("fejlec"));
    auto* osszeg = new QHBoxLayout;
    osszeg->addWidget(Label1);
    osszeg->addWidget(Össz);
    osszeg->addStretch();
    Könyvelés = nevvel(new QGroupBox(QStringLiteral("Könyvelés"), this), "Könyvelés");
    mezok_->layOut(new QGridLayout(Könyvelés), 0, QStringLiteral("konyveles"));
    // Stays disabled until an agent is chosen, as a booking needs an owner.
    Könyvelés->setEnabled(false);

    auto* fo = new QVBoxLayout(this);
    fo->addWidget(fejlec);
    fo->addWidget(FSzlaLista, 1);
    fo->addLayout(osszeg);
    fo->addWidget(Könyvelés);
    fo->addWidget(cmbFolyoszlaegyenlegek, 0, Qt::AlignLeft);

    connect(ÜkVálaszt, &TobboszlopKombo::keyDown, this, [this](qint16& kod, qint16&) { billentyu(kod); });
    uzletkotoValasztoElo(*ÜkVálaszt, QStringLiteral("Hiba történt az üzletkötők keresése közben."));
    // Index -1 means that the selection was cleared, and there is nothing to load then.
    connect(ÜkVálaszt, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) UkValaszt_Click();
    });
    connect(cmdSzamlaTipus, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!toltes_ && i >= 0) cmdSzamlaTipus_Click();
    });
    // The sign rule depends on both the check box and the amount, so it runs when either is
    // changed: on a click here and on leaving the amount field.
    connect(Jogcím, &QCheckBox::clicked, this, [this] { NegativOsszegSzabaly(); });
    onLeave(Összeg, [this] { NegativOsszegSzabaly(); });
    connect(Összeg, &QLineEdit::textChanged, this, [this](const QString& t) {
        QString s = t;
        SzamSzovegSzur(s);
        // setText emits textChanged again and so re-enters this handler. The comparison ends that:
        // once the filter leaves the text as it is, nothing more is set.
        if (s != t) Összeg->setText(s);
        Összeg->setCursorPosition(int(s.size()));
    });
    connect(KönyvelésSzlara, &QPushButton::clicked, this, [this] { KonyvelesSzlara_Click(); });
    connect(cmbFolyoszlaegyenlegek, &QPushButton::clicked, this, [this] { cmbFolyoszlaegyenlegek_Click(); });

    // Opening.
    racsFejlec(true);
    // The export of the balances is offered in one installation only.
    cmbFolyoszlaegyenlegek->setVisible(isInstallation(munkamenet().CegKulcs, QStringLiteral("Dravocentis")));
    VezerloJogAlkalmaz(this, 0);
}

// Defined here, where FieldForm is a complete type, as mezok_ needs that to destroy the form.
Folyoszamlamegtekinto::~Folyoszamlamegtekinto() = default;

// With false the headings are blanked, but the six columns and their widths stay.
void Folyoszamlamegtekinto::racsFejlec(bool fejleccel) {
    static const int szelessegek[] = {1800, 1600, 1000, 1400, 1600, 2500};
    FSzlaLista->setCols(6);
    if (fejleccel)
        FSzlaLista->setHeadings({QStringLiteral("Biztosító"), QStringLiteral("Jogcím"),
                                 QStringLiteral("Összeg"), QStringLiteral("Könyvelés dátuma"),
                                 QStringLiteral("Könyvelte"), QStringLiteral("Megjegyzés")});
    else
        FSzlaLista->setHeadings(QStringList(6, QString()));
    for (int i = 0; i < 6; ++i) FSzlaLista->setColWidthTwips(i, szelessegek[i]);
}

// Remembers the last two key codes and refills the agent list only when 13 comes directly after
// 17. The codes 17, 13 trigger it; 17, 65, 13 do not.
void Folyoszamlamegtekinto::billentyu(qint16 kod) {
    elozoBillentyu_ = utolsoBillentyu_;
    utolsoBillentyu_ = kod;
    if (!(utolsoBillentyu_ == 13 && elozoBillentyu_ == 17)) return;
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresése közben."),
        [&] { UzletkotoValasztoTolt(*ÜkVálaszt, true, 0, 0); }, caption());
}

// Loads the types of the chosen agent. It also runs after a booking, since that may have created a
// new type.
void Folyoszamlamegtekinto::UkValaszt_Click() {
    Munkamenet& m = munkamenet();
    FSzlaLista->setRows(1);
    racsFejlec(true);
    const QVariant uk = ÜkVálaszt->listIndex() >= 0 ? ÜkVálaszt->value() : QVariant();
    if (!uk.isValid() || uk.isNull()) return;
    if (!guardAction(
            QStringLiteral("Hiba történt a számlatípusok olvasása közben."),
            [&] { m.MegosztottRekordhalmaz = szamlaTipusok(m.fo(), uk); }, caption()))
        return;
    // Adding the first item to an empty combo box selects it and emits currentIndexChanged. The
    // flag stops that from loading an account before the list is complete.
    toltes_ = true;
    cmdSzamlaTipus->clear();
    for (int i = 0; i < m.MegosztottRekordhalmaz.recordCount(); ++i)
        cmdSzamlaTipus->addItem(m.MegosztottRekordhalmaz.at(i, 0).toString());
    // An agent without entries starts with an empty type: a booking goes under the type typed.
    cmdSzamlaTipus->setCurrentIndex(-1);
    cmdSzamlaTipus->setEditText(QString());
    toltes_ = false;
    // The index was set to -1 above, so moving to 0 is a real change and emits the signal that
    // runs cmdSzamlaTipus_Click. With toltes_ still true the entries would not be loaded.
    if (cmdSzamlaTipus->count() > 0) cmdSzamlaTipus->setCurrentIndex(0);
    // Enabled for an agent without types as well, so that the first entry can be booked.
    Könyvelés->setEnabled(true);
}

// Reads the entries of the chosen type. The VAT flag comes first: it decides the wording and
// colour of the sum caption, and an agent that no longer exists ends the read before the grid is
// touched.
void Folyoszamlamegtekinto::cmdSzamlaTipus_Click() {
    Munkamenet& m = munkamenet();
    const QVariant uk = ÜkVálaszt->listIndex() >= 0 ? ÜkVálaszt->value() : QVariant();
    if (!uk.isValid() || uk.isNull()) return;
    const QString tipus = cmdSzamlaTipus->currentText();
    guardAction(
        QStringLiteral("Hiba történt a folyószámla olvasása közben."),
        [&] {
            const std::optional<QString> afa = afaJelzo(m.fo(), uk);
            if (!afa) return;
            Label1->setText(osszegFelirat(*afa));
            Label1->setStyleSheet(*afa == QLatin1String("N") ? QString() : QStringLiteral("color: #FF0000;"));
            FSzlaLista->setRows(1);
            db::ResultSet tetelek = folyoszlaTetelek(m.fo(), uk, tipus);
            racsFejlec(true);
            // One row for the headings plus one for each entry.
            FSzlaLista->setRows(1 + tetelek.recordCount());
            RacsToltesRekordbol(12, *FSzlaLista, tetelek, mezoLista());
            Könyvelés->setEnabled(true);
            Össz->setText(folyoszlaOsszeg(m.fo(), uk, tipus));
        },
        caption());
}

// Returns false after showing the message and putting the user back in the amount field with its
// text selected, ready to be overtyped.
bool Folyoszamlamegtekinto::NegativOsszegSzabaly() {
    const QString hiba = kifizetesNegativHiba(Jogcím->isChecked(), Összeg->text());
    if (hiba.isEmpty()) return true;
    showMessage(hiba, caption());
    focusField(Összeg);
    Összeg->selectAll();
    return false;
}

void Folyoszamlamegtekinto::KonyvelesSzlara_Click() {
    Munkamenet& m = munkamenet();
    const QVariant uk = ÜkVálaszt->listIndex() >= 0 ? ÜkVálaszt->value() : QVariant();
    const QString tipus = cmdSzamlaTipus->currentText();
    // Checks the whole booking again, because the rule run on leaving the amount field shows a
    // message but does not block the button.
    const QString hiba = konyvelesHiba(uk, Jogcím->isChecked(), Összeg->text(), tipus);
    if (!hiba.isEmpty()) {
        showMessage(hiba, caption(), Icon::Warning);
        return;
    }
    if (!guardAction(
            QStringLiteral("Hiba történt a könyvelés közben."),
            [&] {
                folyoszlaKonyveles(m.fo(), uk, Jogcím->isChecked(), Összeg->text(), Megj->text(),
                                   m.FelhasznaloKod, tipus);
            },
            caption()))
        return;
    // Reached only after a successful booking; after a failure the entered values stay for another
    // try.
    Jogcím->setChecked(false);
    Összeg->clear();
    Megj->clear();
    // Starts from the agent and not the type, so a type typed for the first time gets into the
    // list.
    UkValaszt_Click();
}

void Folyoszamlamegtekinto::cmbFolyoszlaegyenlegek_Click() {
    Munkamenet& m = munkamenet();
    if (!guardAction(
            QStringLiteral("Hiba történt a folyószámlaegyenlegek exportálása közben."),
            [&] {
                const db::ResultSet sorok = folyoszlaEgyenlegek(m.fo());
                m.ExportFajlNev = QStringLiteral("FolyószlaEgyenlegek");
                ListaExcelbeMent(sorok, m.ExportFajlNev);
            },
            caption()))
        return;
    // The file is opened outside the guarded block, after the save has succeeded, and an empty
    // name opens nothing.
    if (!m.ExportFajlNev.isEmpty()) ListaFajlMegnyit(m.ExportFajlNev);
}

}  // namespace kelvora::commission
