/*
 * Connects the controls of the contract window's search row to the opening of a contract and
 * passes the result on as signals. A choice in the contract picker or the version list ends in
 * openContract, which reads the contract and emits `opened` only when it was found. Choosing a
 * client merely refills the contract picker. Filling a list fires the same signals as a user's
 * choice, so clientListFilling_ and VerzioListaToltesAlatt hold back the handlers meanwhile. The
 * mode in the shared EditorState decides whether the current contract or an archived version is
 * read, so it must be set before openContract is called.
 */
#include "contracts/opening/contractopenwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace kelvora::contracts {

ContractOpener::ContractOpener(const ContractSearchRow& row, EditorState& state, QObject* parent)
    : QObject(parent), row_(row), state_(state) {
    setObjectName(QStringLiteral("ContractOpener"));
    auto* keresendo = row_.contract;
    connect(keresendo, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        // An index of -1 means that nothing is chosen. While KeresettUgyfel_Click refills the
        // list, index changes must not open a contract the user did not pick.
        if (i >= 0 && !clientListFilling_) SzerzodesMegjelenit();
    });
    connect(keresendo, &TobboszlopKombo::keyDown, this, [this](qint16& code, qint16&) {
        if (code == 13) emit searchConfirmed();
    });
    connect(row_.searchKind, &QComboBox::currentIndexChanged, this, [this] { KerAdat_Click(); });
    auto* ugyfel = row_.client;
    connect(ugyfel, &TobboszlopKombo::listIndexChanged, this, [this] { KeresettUgyfel_Click(); });
    connect(ugyfel, &TobboszlopKombo::textChanged, this, [this](const QString& t) {
        QLineEdit* text1 = row_.clientName;
        // The flag is 1 only while the picker's text is copied, so code that runs from the text
        // change can tell the copy from typing.
        state_.SzemelyValasztoToltes = 1;
        text1->setText(t);
        state_.SzemelyValasztoToltes = 0;
        text1->setCursorPosition(int(text1->text().size()));
    });
    clientName_ = row_.clientName;
    contractText_ = keresendo->lineEdit();
    client_ = ugyfel;
    clientName_->installEventFilter(this);
    ctrlEnterKeresesJelol(*clientName_);
    ctrlEnterKeresesJelol(*client_);
    contractText_->installEventFilter(this);
    connect(row_.versions, &QComboBox::currentIndexChanged, this, [this] { CmbPrev_Click(); });
    // The list is filled after its signal is connected; showVersions raises its flag meanwhile, so
    // CmbPrev_Click returns at once and nothing is opened during construction.
    showVersions({});
    // Brings the client controls in line with the search kind selected at the start, as no index
    // change has been signalled yet.
    KerAdat_Click();
}

bool ContractOpener::eventFilter(QObject* watched, QEvent* event) {
    // the controls are compared by the pointers kept at the start: the filter also sees the events
    // of the window's own destruction
    if (event->type() == QEvent::FocusIn && watched == contractText_ && contractText_) {
        // entering the contract picker selects its text, so that typing replaces it
        QMetaObject::invokeMethod(contractText_.data(), &QLineEdit::selectAll, Qt::QueuedConnection);
        // The box still gets its focus event. The selection is queued so that it happens after the
        // box has handled the event, not before.
        return false;
    }
    if (event->type() == QEvent::KeyPress && watched == clientName_ && clientName_ && client_) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Ctrl+Enter is passed on as 2 and plain Enter as 0, both with key code 13.
            const qint16 shift = (k->modifiers() & Qt::ControlModifier) ? 2 : 0;
            guardAction(
                QStringLiteral("Hiba történt az ügyfelek keresésekor."),
                [&] { UgyfelValasztoTolt(*client_, 13, shift); }, row_.title);
            // Ctrl+Enter is used up here, while plain Enter goes on to the name box.
            return shift == 2;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ContractOpener::KerAdat_Click() {
    // Entry 4 of the search kinds is the search by client; the number depends on the order in
    // which the window fills that list.
    const bool ugyfel = row_.searchKind->currentIndex() == 4;
    row_.client->setVisible(ugyfel);
    row_.clientName->setVisible(ugyfel);
    // The labels are found by their caption, since the search row holds no pointer to them. A
    // changed caption in the window must be changed here too.
    for (QLabel* l : row_.window->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Az ügyfél neve:")) l->setVisible(ugyfel);
    if (ugyfel) row_.searchKind->setFocus();
}

void ContractOpener::KeresettUgyfel_Click() {
    auto* ugyfel = row_.client;
    if (ugyfel->listIndex() < 0) return;
    const QVariant kod = ugyfel->list(ugyfel->listIndex(), 3);
    QVector<QVector<QVariant>> sorok;
    if (!guardAction(
            QStringLiteral("Hiba történt az ügyfél szerződéseinek keresésekor."),
            [&] {
                sorok = ugyfelSzerzodesei(munkamenet().fo(), kod, munkamenet().SetErtek26,
                                          OwnDataRestriction::munkamenetbol());
            },
            row_.title))
        return;
    // The query gives four columns; the picker gets five, the last one an empty value.
    for (auto& s : sorok) s.resize(5);
    auto* keresendo = row_.contract;
    clientListFilling_ = true;
    keresendo->clear();
    keresendo->setRows(sorok);
    clientListFilling_ = false;
}

void ContractOpener::CmbPrev_Click() {
    EditorState& a = state_;
    // Opening a version can lead to the list being rebuilt, which changes its index and would call
    // this method again within itself.
    if (a.VerzioListaToltesAlatt != 0) return;
    a.VerzioListaToltesAlatt = 1;
    auto* prev = row_.versions;
    // the versions are those of the contract on screen, whatever the picker holds since
    const QVariant kulcs =
        a.SzerzodesMegnyitva && !a.szerzodesKulcs.isNull() ? a.szerzodesKulcs : row_.contract->value();
    // Entry 0 is "(Aktuális)" and -1 means no choice; both open the contract as it stands now. The
    // mode is set before openContract, which reads it.
    if (prev->currentIndex() < 1) {
        a.ArchivVerzioId = 0;
        a.setMod(mod::Nyugalom);
        openContract(kulcs);
    } else {
        a.ArchivVerzioId = KomboItemDataOlvas(prev);
        a.setMod(mod::Archiv);
        openContract(kulcs);
        // The version id is needed only during the opening, where showVersions uses it to choose
        // the shown version again.
        a.ArchivVerzioId = 0;
    }
    a.VerzioListaToltesAlatt = 0;
    emit versionChosen();
}

void ContractOpener::showVersions(const QVector<ContractVersion>& verziok) {
    EditorState& a = state_;
    // The former value is put back at the end instead of 0: when CmbPrev_Click has already set the
    // flag to 1, it must remain 1 until that method is done.
    const int elozo = a.VerzioListaToltesAlatt;
    a.VerzioListaToltesAlatt = 1;
    auto* prev = row_.versions;
    prev->clear();
    prev->addItem(QStringLiteral("(Aktuális)"), 0);
    for (const ContractVersion& v : verziok) prev->addItem(v.szoveg, v.id);
    if (a.ArchivVerzioId != 0)
        KomboItemDataKivalaszt(prev, a.ArchivVerzioId);
    else
        prev->setCurrentIndex(0);
    a.VerzioListaToltesAlatt = elozo;
}

void ContractOpener::VerzioListaTolt() {
    if (!state_.SzerzodesMegnyitva || state_.szerzodesKulcs.isNull() ||
        munkamenet().MunkaRekordhalmaz7.recordCount() == 0)
        return;
    // a failed read is shown; the list keeps the versions it showed
    guardAction(QStringLiteral("Hiba történt a szerződés változatainak olvasásakor."),
                [&] { showVersions(verzioLista(munkamenet().fo(), state_.szerzodesKulcs)); });
}

void ContractOpener::SzerzodesMegjelenit() {
    openContract(row_.contract->value());
}

void ContractOpener::openContract(const QVariant& kulcs) {
    // The mode is taken before aboutToOpen goes out, so a receiver that changes it does not alter
    // what this opening reads.
    const bool archiv = state_.mod() == mod::Archiv;
    emit aboutToOpen();
    const qint32 verzio = archiv ? KomboItemDataOlvas(row_.versions) : 0;
    // After a failed read the method ends here, and the shared record set still holds the rows of
    // the opening before.
    if (!guardAction(
            QStringLiteral("Hiba történt a szerződés megnyitásakor."),
            [&] { opened_ = szerzodesMegnyit(OpeningContext::munkamenetbol(), kulcs, verzio); }, row_.title))
        return;
    // Replaced even when the contract was not found; VerzioListaTolt checks the record count of
    // this set before it reads versions.
    munkamenet().MunkaRekordhalmaz7 = opened_.sor;
    if (!opened_.megtalalt) return;
    emit opened(opened_, kulcs, archiv);
}

}  // namespace kelvora::contracts
