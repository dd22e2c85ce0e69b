/*
 * Lets the user pick a folder and a file and starts one of the Brokka operations on them. The
 * drive box and the folder tree both lead to Dir1_Change, which points the file list at mappa_,
 * the folder every operation is given. Each button handler runs through egyszerre, which bars a
 * second start and passes failures to guardAction. The loaders report back through AblakKijelzo,
 * which moves the bar and label while the work holds the window's thread.
 */
#include "contracts/brokka/brokkawindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/installationsettings.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/windowregistry.h"
#include "contracts/brokka/brokkatextload.h"
#include "contracts/brokka/brokkaxmlload.h"
#include "imports/brokka.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kelvora::contracts {

namespace {

// The window's bars and label as the operations move them.
class AblakKijelzo : public BrokkaProgress {
  public:
    explicit AblakKijelzo(frmBrokkaBetolt& w) : w_(w) {}
    void kezdet(qint64 maximum) override {
        // The bar counts in int, so a larger record count is capped at INT_MAX; the label still
        // gets the full number.
        w_.prbJelzo->setRange(0, int(qMin<qint64>(maximum, INT_MAX)));
        w_.prbJelzo->setValue(0);
        w_.lblFolyamat->setText(imports::brokkaFolyamatSzoveg(0, maximum, false));
        w_.prbJelzo->setVisible(true);
        festve_ = 0;
        // The operation runs on the window's own thread, so nothing would be painted without this.
        // User input is held back, so no click is handled in the middle of a load.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void lepes(qint64 ertek, qint64 maximum) override {
        // Held to the bar's own maximum, which may be the capped one.
        w_.prbJelzo->setValue(int(qMin<qint64>(ertek, w_.prbJelzo->maximum())));
        w_.lblFolyamat->setText(imports::brokkaFolyamatSzoveg(ertek, maximum));
        // painted every hundred records, and at each step that passes a hundred (a part read at once)
        if (ertek / 100 != festve_ / 100) {
            // From 0, steps 1 to 99 paint nothing and step 100 does; a jump from 100 to 350 paints
            // once.
            festve_ = ertek;
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // Called after success and failure alike. The label is left as it is, so the last count stays
    // readable.
    void vege() override {
        w_.prbJelzo->setVisible(false);
        w_.ProgressBar1->setVisible(false);
    }

  private:
    frmBrokkaBetolt& w_;
    qint64 festve_ = 0;
};

QPushButton* gomb(QWidget* szulo, const char* nev, const char* felirat) {
    // The caption is decoded as UTF-8 because it holds accented letters; the object name is plain
    // Latin.
    auto* b = new QPushButton(QString::fromUtf8(felirat), szulo);
    b->setObjectName(QString::fromLatin1(nev));
    return b;
}

}  // namespace

frmBrokkaBetolt::frmBrokkaBetolt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBrokkaBetolt"));
    setWindowTitle(QStringLiteral("Brokka fájl importálása"));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    for (const QFileInfo& d : QDir::drives()) Drive1->addItem(d.absoluteFilePath());

    mappak_ = new QFileSystemModel(this);
    mappak_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    mappak_->setRootPath(QString());
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(mappak_);
    // Column 0, the folder name, is the one left visible.
    for (int i = 1; i < mappak_->columnCount(); ++i) Dir1->hideColumn(i);
    Dir1->setHeaderHidden(true);

    fajlok_ = new QFileSystemModel(this);
    fajlok_->setFilter(QDir::Files);
    File1 = new QListView(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setModel(fajlok_);

    cmdBetolt = gomb(this, "cmdBetolt", "Betöltés");
    cmdXMLgeneral = gomb(this, "cmdXMLgeneral", "XML generálás");
    Command2 = gomb(this, "Command2", "XML feldolgozás");
    Command1 = gomb(this, "Command1", "Áthelyezés az alapmappába");  // the lists into the default folder
    prbJelzo = new QProgressBar(this);
    prbJelzo->setObjectName(QStringLiteral("prbJelzo"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    lblFolyamat = new QLabel(this);
    lblFolyamat->setObjectName(QStringLiteral("lblFolyamat"));
    prbJelzo->setVisible(false);
    ProgressBar1->setVisible(false);

    auto* racs = new QGridLayout(this);
    auto* bal = new QVBoxLayout;
    bal->addWidget(Drive1);
    bal->addWidget(Dir1, 1);
    racs->addLayout(bal, 0, 0);
    racs->addWidget(File1, 0, 1);
    auto* gombok = new QHBoxLayout;
    for (QPushButton* b : {cmdBetolt, cmdXMLgeneral, Command2, Command1}) gombok->addWidget(b);
    gombok->addStretch();
    racs->addLayout(gombok, 1, 0, 1, 2);
    racs->addWidget(prbJelzo, 2, 0, 1, 2);
    racs->addWidget(ProgressBar1, 3, 0, 1, 2);
    racs->addWidget(lblFolyamat, 4, 0, 1, 2);

    // Connected after the drives were filled in, so adding them does not trigger a folder change.
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    // The selection model exists only once setModel has run, and another setModel would replace it
    // and lose this connection. Keyboard moves in the tree arrive here as well as clicks.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        mappa_ = mappak_->filePath(i);
        Dir1_Change();
    });
    connect(File1, &QListView::doubleClicked, this, [this] { cmdBetolt_Click(); });
    connect(cmdBetolt, &QPushButton::clicked, this, [this] { cmdBetolt_Click(); });
    connect(cmdXMLgeneral, &QPushButton::clicked, this, [this] { cmdXMLgeneral_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Comes last because it uses both models, the views and the connections made above.
    mappaBeallit(QDir::currentPath());
    openAtContentSize(this);
}

QString frmBrokkaBetolt::mappa() const {
    return mappa_;
}

QString frmBrokkaBetolt::valasztottFajl() const {
    const QModelIndex i = File1->currentIndex();
    // With no file chosen the name is empty, and both text file operations answer that with a
    // message and stop.
    return i.isValid() ? fajlok_->fileName(i) : QString();
}

bool frmBrokkaBetolt::mappaBeallit(const QString& utvonal) {
    const QString ut = QDir::fromNativeSeparators(utvonal);
    if (!QDir(ut).exists()) {
        showMessage(QStringLiteral("A mappa nem létezik: ") + utvonal);
        return false;
    }
    // Stored as an absolute path, so a relative one given by the caller keeps its meaning later.
    mappa_ = QDir(ut).absolutePath();
    const QModelIndex i = mappak_->index(mappa_);
    Dir1->setCurrentIndex(i);
    Dir1->scrollTo(i);
    // Selecting the folder in the tree calls Dir1_Change only if the current item really changes,
    // so this call refreshes the file list when it was current already.
    Dir1_Change();
    return true;
}

void frmBrokkaBetolt::Drive1_Change() {
    // Moves to the drive's root only when the present folder lies elsewhere: with C:/adat open,
    // choosing C:/ changes nothing, while D:/ opens D:/.
    if (!mappa_.startsWith(Drive1->currentText(), Qt::CaseInsensitive)) mappaBeallit(Drive1->currentText());
}

void frmBrokkaBetolt::Dir1_Change() {
    // setRootPath returns the folder's index in the file model, and the list must be rooted there
    // to show that folder's files.
    File1->setRootIndex(fajlok_->setRootPath(mappa_));
    // Drops the earlier choice, so a file name from the old folder cannot be joined with the new
    // one.
    File1->setCurrentIndex({});
}

void frmBrokkaBetolt::egyszerre(const QString& munka, const std::function<void()>& muvelet) {
    // A double click in the file list also starts a load and is not stopped by disabled buttons;
    // this flag stops it, for example while a question is open.
    if (fut_) return;
    fut_ = true;
    for (QPushButton* b : {cmdBetolt, cmdXMLgeneral, Command2, Command1}) b->setEnabled(false);
    guardAction(munka, muvelet);
    // Reached after a failure as well, since guardAction deals with what the operation throws.
    for (QPushButton* b : {cmdBetolt, cmdXMLgeneral, Command2, Command1}) b->setEnabled(true);
    fut_ = false;
}

void frmBrokkaBetolt::cmdBetolt_Click() {
    egyszerre(QStringLiteral("A Brokka fájl betöltése nem sikerült."), [this] {
        AblakKijelzo k(*this);
        // Folder and file name are read once here and passed as a copy, so later changes in the
        // lists do not affect the running load.
        brokkaSzovegBetolt(munkamenet().fo(), {mappa_, valasztottFajl()}, k);
    });
}

void frmBrokkaBetolt::cmdXMLgeneral_Click() {
    egyszerre(QStringLiteral("Az XML generálása nem sikerült."), [this] {
        AblakKijelzo k(*this);
        brokkaXmlGeneral({mappa_, valasztottFajl()}, k);
    });
}

void frmBrokkaBetolt::Command2_Click() {
    egyszerre(QStringLiteral("Az XML feldolgozása nem sikerült."), [this] {
        AblakKijelzo k(*this);
        // Takes the folder alone; the file chosen in the list plays no part.
        brokkaXmlBetolt(munkamenet().fo(), mappa_, k);
    });
}

void frmBrokkaBetolt::Command1_Click() {
    egyszerre(QStringLiteral("A Brokka alapmappa nem olvasható."), [this] {
        const QString alap = InstallationSettings(munkamenet().fo()).text(kBrokkaAlapMappaSor).trimmed();
        // Without a default folder set, the lists stay where they are.
        if (alap.isEmpty()) return;
        const QString ut = QDir::fromNativeSeparators(alap);
        for (int i = 0; i < Drive1->count(); ++i)
            if (ut.startsWith(Drive1->itemText(i), Qt::CaseInsensitive)) {
                // Changing the drive would otherwise call Drive1_Change and could open the drive's
                // root first; the blocker lets mappaBeallit below make the only move.
                const QSignalBlocker csend(Drive1);
                Drive1->setCurrentIndex(i);
            }
        mappaBeallit(ut);
    });
}

void registerBrokkaWindow() {
    // Hands over a factory, so no window is built at registration.
    WindowRegistry::registerForm(QStringLiteral("frmBrokkaBetolt"), [] { return new frmBrokkaBetolt; });
}

}  // namespace kelvora::contracts
