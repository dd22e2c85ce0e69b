/*
 * Builds the frame that finds one contract by a chosen key and links its three pickers. The key
 * kind decides whether the client picker is shown, and key presses in the pickers go to the shared
 * fill services. Choosing a row raises a signal for the window to act on. In a frame made by
 * forLookup() a chosen client also starts a query, whose contracts replace the rows of the
 * contract picker.
 */
#include "common/widgets/contractsearch.h"

#include "common/procedures/policysearch.h"
#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace kelvora {

namespace {
// Counted from 0; clientKind() compares this position and not the text, so every list of kinds
// must keep the client kind fifth.
constexpr int kUgyfelFajta = 4;
}  // namespace

ContractSearch::ContractSearch(const QStringList& kinds, const QString& windowCaption, QWidget* parent)
    : QGroupBox(QStringLiteral("Szerződés keresése"), parent), windowCaption_(windowCaption) {
    auto* form = new QFormLayout(this);
    KerAdat = nevvel(new QComboBox(this), "KerAdat");
    KerAdat->addItems(kinds);
    KeresettÜgyfél = nevvel(new TobboszlopKombo(this), "KeresettÜgyfél");
    KeresettÜgyfél->setColumnCount(7);
    KeresettÜgyfél->setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
    KeresettÜgyfél->setListWidth(kUgyfelListaSzelesseg);
    KeresettÜgyfél->setTextColumn(0);
    KeresettÜgyfél->setBoundColumn(4);
    Keresendő = nevvel(new TobboszlopKombo(this), "Keresendő");
    Keresendő->setColumnCount(5);
    Keresendő->setColumnWidths(QString::fromLatin1(kKotvenyOszlopSzelessegek));
    Keresendő->setListWidth(kKotvenyListaSzelesseg);
    Keresendő->setTextColumn(0);
    Keresendő->setBoundColumn(1);
    clientLabel = new QLabel(QStringLiteral("Az ügyfél neve:"), this);
    clientRow = new QHBoxLayout;
    clientRow->addWidget(KeresettÜgyfél, 1);
    form->addRow(QStringLiteral("Melyik adatra keressen:"), KerAdat);
    form->addRow(clientLabel, clientRow);
    form->addRow(QStringLiteral("A keresett érték:"), Keresendő);

    connect(KerAdat, &QComboBox::currentIndexChanged, this, [this] { showKind(); });
    connect(Keresendő, &TobboszlopKombo::keyDown, this, [this](qint16& kod, qint16& shift) {
        KotvenyszamValasztoTolt(*Keresendő, kod, shift, qint16(KerAdat->currentIndex()));
    });
    connect(Keresendő, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        // A cleared choice comes with a negative index and must not be announced as a chosen
        // contract.
        if (i >= 0) Q_EMIT contractChosen();
    });
    ctrlEnterKeresesJelol(*KeresettÜgyfél);
    connect(KeresettÜgyfél, &TobboszlopKombo::keyDown, this,
            [this, windowCaption](qint16& kod, qint16& shift) {
                guardAction(
                    QStringLiteral("Hiba történt az ügyfelek keresése közben."),
                    [&] { UgyfelValasztoTolt(*KeresettÜgyfél, kod, shift); }, windowCaption);
            });
    connect(KeresettÜgyfél, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) Q_EMIT clientChosen();
    });
    KerAdat->setCurrentIndex(0);
    // addItems() made index 0 current before the connection existed, so setCurrentIndex(0) signals
    // nothing and the first state is set by hand. No window can be connected to kindChanged yet;
    // it reads clientKind() for its start.
    showKind();
}

ContractSearch* ContractSearch::forLookup(const QString& windowCaption, QWidget* parent) {
    auto* frame = new ContractSearch(
        {QStringLiteral("Kötvényszám"), QStringLiteral("Rendszám"), QStringLiteral("Lízingazonosító"),
         QStringLiteral("Ajánlatszám"), QStringLiteral("Ügyfél"), QStringLiteral("Fájlazonosító"),
         QStringLiteral("Szerződés azonosító")},
        windowCaption, parent);
    connect(frame, &ContractSearch::clientChosen, frame, &ContractSearch::offerClientContracts);
    return frame;
}

QStringList ContractSearch::receiptKinds() {
    return {QStringLiteral("Kötvényszám/Hitelügyletszám"),
            QStringLiteral("Rendszám"),
            QStringLiteral("Lízingazonosító"),
            QStringLiteral("Ajánlatszám"),
            QStringLiteral("Ügyfél"),
            QStringLiteral("Elsődíjas csekk száma"),
            QStringLiteral("Szerződés azonosító"),
            QStringLiteral("Nyugtaszám")};
}

bool ContractSearch::clientKind() const {
    return KerAdat->currentIndex() == kUgyfelFajta;
}

// Only visibility changes: the rows and the choice stay in the hidden picker, so chosenClient()
// can still give a client while another kind is chosen.
void ContractSearch::showKind() {
    const bool ugyfel = clientKind();
    KeresettÜgyfél->setVisible(ugyfel);
    clientLabel->setVisible(ugyfel);
    Q_EMIT kindChanged(ugyfel);
}

QVariant ContractSearch::chosenClient() const {
    const int sor = KeresettÜgyfél->listIndex();
    if (sor < 0) return {};
    bool ok = false;
    // A code such as "1024" gives 1024, while an empty or non-numeric cell gives null and cannot
    // be mistaken for a code of 0.
    const qlonglong kod = KeresettÜgyfél->listText(sor, 3).toLongLong(&ok);
    return ok ? QVariant(kod) : QVariant();
}

void ContractSearch::offerContracts(const db::ResultSet& contracts) {
    QVector<QVector<QVariant>> sorok;
    for (int i = 0; i < contracts.recordCount(); ++i) {
        const QVariant ktv = contracts.at(i, 0);
        // Policy number "123" with serial number 45 becomes the row "123 " and "45"; a null policy
        // number leaves a single space, so the contract is still listed.
        sorok.append({(ktv.isNull() ? QString() : ktv.toString()) + QLatin1Char(' '),
                      QString::number(contracts.at(i, 1).toLongLong())});
    }
    Keresendő->setValue(QVariant());
    Keresendő->setRows(sorok);
}

void ContractSearch::offerClientContracts() {
    const QVariant kod = chosenClient();
    if (kod.isNull()) return;
    db::ResultSet rs;
    // The rows are replaced only after guardAction() reports success; without a client, or after a
    // failure, the contracts offered before stay in the picker.
    if (guardAction(
            QStringLiteral("Hiba történt a szerződések keresése közben."),
            [&] { rs = ugyfelSzerzodesei(munkamenet().fo(), kod.toLongLong()); }, windowCaption_))
        offerContracts(rs);
}

}  // namespace kelvora
