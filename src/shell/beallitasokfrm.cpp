/*
 * Shows the user's four two-way switches and writes the choices to the session and the database;
 * it also starts the backup of the databases. The constructor builds the option pairs and ticks
 * them from the session, once. OK_Click reads them back through ertek, updates the session and
 * then stores them for the user. Switches are numbered from 1, so every access to kapcsolok_
 * subtracts one.
 */
#include "shell/beallitasokfrm.h"
#include "admin/backupjobs.h"
#include "common/rules/actionguard.h"
#include "db/clock.h"

#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/optiongroup.h"
#include "common/widgets/rightsapply.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "shell/settingsfields.h"
#include "shell/usersettings.h"
#include "shell/windowhide.h"

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora {

namespace {

// The option each switch (1 to 4) starts with when nothing is stored; -1 none.
constexpr int kKezdoOpcio[4] = {1, -1, 1, 1};

// The option a switch shows: the stored choice the session holds (1 the first, 2 the second),
// else the one the window starts with.
int shownOption(int kod, int kezdo) {
    const Munkamenet& m = munkamenet();
    const QVariant tarolt = kod == 1   ? QVariant(m.Beallitas1)
                            : kod == 2 ? QVariant(m.Beallitas2)
                            : kod == 3 ? QVariant(m.Beallitas3)
                                       : m.Beallitas4;
    bool ok = false;
    const int ertek = tarolt.toInt(&ok);
    // Stored values count from 1 and options from 0: a stored 2 gives option 1. Null, text that is
    // not a number, or any value other than 1 and 2 falls back to kezdo.
    return ok && (ertek == 1 || ertek == 2) ? ertek - 1 : kezdo;
}

}  // namespace

BeallitasokFrm::BeallitasokFrm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Beállítások"));
    setWindowTitle(QStringLiteral("Beállítások"));
    auto* layout = new QVBoxLayout(this);
    for (int kod = 1; kod <= 4; ++kod) {
        const OptionGroup g = makeOptionGroup(beallitasMezok().at(kod - 1), this);
        std::array<QRadioButton*, 2>& opciok = *kapcsolok_[size_t(kod - 1)];
        for (int i = 0; i < 2; ++i) {
            opciok[size_t(i)] = g.buttons.at(i);
            // A start of -1 equals neither index, so switch 2 opens with both options unselected
            // when nothing is stored.
            opciok[size_t(i)]->setChecked(i == shownOption(kod, kKezdoOpcio[kod - 1]));
        }
        layout->addWidget(g.box);
    }
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    OK = new QPushButton(QStringLiteral("&Rendben"), this);
    OK->setObjectName(QStringLiteral("OK"));
    Mégsem = new QPushButton(QStringLiteral("&Mégsem"), this);
    Mégsem->setObjectName(QStringLiteral("Mégsem"));
    cmdDbBackup = new QPushButton(QStringLiteral("Adatbázisok mentése"), this);
    cmdDbBackup->setObjectName(QStringLiteral("cmdDbBackup"));
    auto* gombok = new QHBoxLayout;
    gombok->addWidget(cmdDbBackup);
    gombok->addStretch();
    gombok->addWidget(OK);
    gombok->addWidget(Mégsem);
    layout->addLayout(gombok);
    connect(OK, &QPushButton::clicked, this, &BeallitasokFrm::OK_Click);
    connect(Mégsem, &QPushButton::clicked, this, &BeallitasokFrm::Mégsem_Click);

    VezerloJogAlkalmaz(this, 0);
    // Offered only on the maker's own database.
    cmdDbBackup->setVisible(adatbazisMentesFelkinalva(munkamenet().AktAdatbazis));
    Label1->hide();
    // cmdDbBackup_Click rethrows what goes wrong, and guardAction is what catches it here; a
    // direct caller has to deal with exceptions itself.
    connect(cmdDbBackup, &QPushButton::clicked, this, [this] {
        guardAction(QStringLiteral("Az adatbázisok mentése nem sikerült."), [this] { cmdDbBackup_Click(); });
    });
}

void BeallitasokFrm::cmdDbBackup_Click() {
    db::Connection& fo = munkamenet().fo();
    Label1->clear();
    Label1->show();
    // The window stays disabled during the backup because the progress callback lets events run in
    // the middle of it.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    admin::AllBackupsResult result;
    try {
        result = admin::backupAllDatabases(
            fo, admin::backupSkipList(fo), [] { return clock::now(); },
            [this](const QString& name) {
                Label1->setText(name + QStringLiteral(" adatbázis mentése folyamatban."));
                // Lets the new label text be painted while the backup holds this thread. User
                // input is left waiting, so a click cannot start another action in between.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        Label1->hide();
        throw;
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    showMessage(admin::allBackupsMessage(result), programTitle(),
                result.failed.isEmpty() ? Icon::None : Icon::Warning);
    Label1->hide();
}

int BeallitasokFrm::ertek(int kod) const {
    // With neither option selected the answer is 2, so confirming an untouched switch 2 stores 2.
    return (*kapcsolok_[size_t(kod - 1)])[0]->isChecked() ? 1 : 2;
}

void BeallitasokFrm::OK_Click() {
    Munkamenet& m = munkamenet();
    const std::array<int, 4> ertekek = {ertek(1), ertek(2), ertek(3), ertek(4)};
    // the session takes the choice first; the other windows read it from there
    m.Beallitas1 = ertekek[0];
    m.Beallitas2 = ertekek[1];
    m.Beallitas3 = ertekek[2];
    m.Beallitas4 = ertekek[3];
    bool ok = false;
    const int felhasznalo = m.FelhasznaloKod.toInt(&ok);
    // Without a numeric user code nothing is stored and the window stays open, but the session
    // keeps the new choices. The same holds when the store below fails.
    if (!ok) {
        showMessage(QStringLiteral("A beállítások nem menthetők: nincs bejelentkezett felhasználó."));
        return;
    }
    if (!guardAction(QStringLiteral("A beállítások mentése nem sikerült."),
                     [&] { sajatBeallitasokTarol(m.fo(), felhasznalo, ertekek); }))
        return;
    ablakElrejt(this);
}

void BeallitasokFrm::Mégsem_Click() {
    ablakElrejt(this);
}

}  // namespace kelvora
