/*
 * Lists the waiting online offers in a grid and lets the user load, cancel or mark one as
 * recorded. AjanlatRacsTolt rereads the offers in the order held in sortOrder_; a heading click
 * changes that order and reloads. The commands work on the id text of the current row, and
 * cancelling or marking is followed by a reload. Loading an offer instead puts its id into the
 * session and accepts the dialog, so the caller reads it from there.
 */
#include "lists/awaitingofferswindow.h"

#include "common/procedures/onlineoffers.h"
#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/rightsapply.h"
#include "lists/listsfields.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::lists {

namespace {

// Widths in twips, one for each field of gridFields in the same order.
constexpr int kWidths[9] = {800, 800, 800, 2000, 900, 1500, 1000, 2000, 1200};

// The position in this list is the grid column. currentId relies on "id" being column 1, and
// headingClick and orderColumn on "rendszam" and "kszerznev" being 6 and 7, so a reordering must
// be carried through to them, the widths and the headings.
const QStringList& gridFields() {
    static const QStringList f = {
        QStringLiteral("statusz"),     QStringLiteral("id"),        QStringLiteral("tipus"),
        QStringLiteral("txtkbiztkod"), QStringLiteral("kevesdij"),  QStringLiteral("kockazatviseleskezd"),
        QStringLiteral("rendszam"),    QStringLiteral("kszerznev"), QStringLiteral("kszerzvaros")};
    return f;
}

// Maps a heading's column to the field to sort by: 6 gives "rendszam", 7 gives "kszerznev", and
// the starting value 1 falls to the default, "id".
QString orderColumn(int sortOrder) {
    switch (sortOrder) {
        case 6:
            return QStringLiteral("rendszam");
        case 7:
            return QStringLiteral("kszerznev");
        default:
            return QStringLiteral("id");
    }
}

}  // namespace

FrmBedolgozando::FrmBedolgozando(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmBedolgozando"));
    setWindowTitle(caption());
    form_ = std::make_unique<FieldForm>(this, awaitingFields());
    FieldForm& f = *form_;
    auto* main = new QVBoxLayout(this);
    main->addWidget(f.group(0, QStringLiteral("racs")), 1);
    main->addWidget(f.group(0, QStringLiteral("gombok")));
    FGData = f.as<Racs>(QStringLiteral("FGData"));
    for (int i = 0; i < 4; ++i) {
        CmdB[i] = f.as<QPushButton>(fieldKey("CmdB", i));
        connect(CmdB[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    }
    FGData->setCols(9);
    FGData->setHeadings(awaitingHeadings());
    for (int c = 0; c < 9; ++c) FGData->setColWidthTwips(c, kWidths[c]);
    FGData->setSelectionMode(Racs::SoronkentiKijeloles);
    connect(FGData, &Racs::headingClick, this, [this](int c) { headingClick(c); });
    // a double click loads the current row's offer, on a heading too (after the click has sorted)
    const auto load = [this] {
        // Row 0 is the heading row, so nothing is loaded while no data row is current.
        if (FGData->row() >= 1) CmdB_Click(2);
    };
    connect(FGData, &Racs::dblClick, this, load);
    connect(FGData, &Racs::headingDblClick, this, load);
    // The sort order must be set before the first fill, which reads it.
    sortOrder_ = 1;
    AjanlatRacsTolt();
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

// Defined where FieldForm is complete, as the unique_ptr's deleter requires.
FrmBedolgozando::~FrmBedolgozando() = default;

void FrmBedolgozando::AjanlatRacsTolt() {
    guardAction(
        QStringLiteral("Az ajánlatok betöltése nem sikerült."),
        [this] {
            Munkamenet& m = munkamenet();
            const online::OfferInstallation inst = online::offerInstallation(m.fo(), m.CegKulcs);
            online::AwaitingOffers offers = online::awaitingOffers(
                m.MasodikKapcsolat.get(), m.HarmadikKapcsolat.get(), inst, orderColumn(sortOrder_));
            RacsToltesRekordbol(4, *FGData, offers.first, gridFields());
            // The second result set is shown only for an installation where nortavelmo() holds; it
            // is filled after the first, with its own fill mode.
            if (inst.nortavelmo()) RacsToltesRekordbol(104, *FGData, offers.second, gridFields());
        },
        caption());
}

void FrmBedolgozando::headingClick(int column) {
    // Only the id, "rendszam" and "kszerznev" columns can be sorted by; a click on another heading
    // keeps the order and does not reload.
    if (column != 1 && column != 6 && column != 7) return;
    sortOrder_ = column;
    AjanlatRacsTolt();
}

// Gives the id text of the current row, or an empty text when the heading or no existing row is
// current. CmdB_Click takes the empty text as "nothing chosen" and leaves without a message,
// except for the refresh, which needs no row.
QString FrmBedolgozando::currentId() const {
    const int row = FGData->row();
    if (row < 1 || row >= FGData->rows()) return {};
    return FGData->textMatrix(row, 1);
}

void FrmBedolgozando::CmdB_Click(int index) {
    Munkamenet& m = munkamenet();
    // The id is read before any question is shown, so the command applies to the row that was
    // current at the click.
    const QString text = currentId();
    switch (index) {
        case 0: {  // cancel
            if (text.isEmpty()) return;
            if (!askYesNo(QStringLiteral("Biztos, hogy törölni akarod az ajánlatot?"), caption(),
                          Icon::Warning))
                return;
            guardAction(
                QStringLiteral("Az ajánlat törlése nem sikerült."),
                [&] {
                    const auto id = online::parseOfferId(text);
                    // This leaves only the guarded step: an id that cannot be parsed cancels
                    // nothing, but the list is still reloaded below.
                    if (!id) return;
                    const online::OfferInstallation inst = online::offerInstallation(m.fo(), m.CegKulcs);
                    // The offer's id and the installation decide which of the two connections the
                    // cancel runs on.
                    online::cancelOffer(online::readingConnection(*id, inst, m.MasodikKapcsolat.get(),
                                                                  m.HarmadikKapcsolat.get()),
                                        *id);
                },
                caption());
            AjanlatRacsTolt();
            return;
        }
        case 1:
            AjanlatRacsTolt();
            return;
        case 2:
            if (text.isEmpty()) return;
            // The id must be in the session before accept() ends the modal dialog. Closing the
            // dialog in another way leaves KivalasztottFajl unchanged.
            m.KivalasztottFajl = text;
            accept();
            return;
        case 3: {  // mark recorded
            if (text.isEmpty()) return;
            if (!askYesNo(QStringLiteral("Biztos, hogy rögzített állpotba akarja állítani az ajánlatot?"),
                          caption(), Icon::Warning))
                return;
            guardAction(
                QStringLiteral("Az ajánlat rögzítettre állítása nem sikerült."),
                [&] {
                    // Both connections and the unparsed id text are handed over, unlike the
                    // cancel, which parses the id and picks the connection here.
                    online::markRecordedByText(m.MasodikKapcsolat.get(), m.HarmadikKapcsolat.get(), text);
                },
                caption());
            // Rereads the offers so that the grid shows the state after the command.
            AjanlatRacsTolt();
            return;
        }
        default:
            return;
    }
}

}  // namespace kelvora::lists
