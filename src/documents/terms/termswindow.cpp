/*
 * Runs the insurance terms window on the session's second database connection. Choosing an insurer
 * reloads the modes and then the list; choosing a mode or pressing Enter in the search field
 * refreshes the list alone. A double click downloads the row's document and shows it below the
 * list, and the button downloads the catalogue. Database and network work runs inside guardAction,
 * so the errors thrown here are handled there, and the combos are filled with their signals
 * blocked so that filling does not set off queries.
 */
#include "documents/terms/termswindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/pageview.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "documents/terms/termscatalogue.h"
#include "documents/terms/termsfields.h"
#include "services/httpclient.h"
#include "services/servicesettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelvora::documents {

namespace {
const QString kTermsCaption = QStringLiteral("Biztosítási feltételek");
// First entry of both combos and the mark by which chosen() recognises "no filter"; both uses must
// keep the same text.
const QString kAll = QStringLiteral("(mind)");

// Checked at each use, since the connection may be missing or closed while the window is open. It
// throws, so call it inside guardAction.
db::Connection& salesConnection() {
    auto& m = munkamenet();
    if (!m.MasodikKapcsolat || !m.MasodikKapcsolat->isOpen())
        throw Error(QStringLiteral("Az online értékesítési adatbázis nincs megnyitva."));
    return *m.MasodikKapcsolat;
}

QString chosen(const QComboBox* box) {
    return box->currentText() == kAll ? QString() : box->currentText();
}
}  // namespace

frmBiztFeltetelek::frmBiztFeltetelek(QWidget* parent) : QWidget(parent) {
    // The window deletes itself when closed, so nobody may keep a plain pointer to it beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setControlName(this, formName());
    setWindowTitle(kTermsCaption);
    auto* main = new QVBoxLayout(this);
    // The form creates the controls from the field table; the lookups below find them by their
    // names in it.
    mezok_ = std::make_unique<FieldForm>(this, termsWindowFields());
    const FieldForm& f = *mezok_;
    BiztositoCB = f.as<QComboBox>(QStringLiteral("BiztositoCB"));
    BiztositoCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ModozatCB = f.as<QComboBox>(QStringLiteral("ModozatCB"));
    ModozatCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    txtKeress = f.as<QLineEdit>(QStringLiteral("txtKeress"));
    txtKeress->installEventFilter(this);
    Command1 = f.as<QPushButton>(QStringLiteral("Command1"));
    FGData = f.as<Racs>(QStringLiteral("FGData"));
    auto* filters = new QHBoxLayout;
    filters->addWidget(mezok_->group(0, QStringLiteral("szurok")), 1);
    filters->addWidget(Command1, 0, Qt::AlignTop);
    main->addLayout(filters);

    Frame1 = new QGroupBox(this);
    setControlName(Frame1, QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(Frame1);
    auto* split = new QSplitter(Qt::Vertical, Frame1);
    FGData->setSelectionMode(Racs::SoronkentiKijeloles);
    // The fourth column has no width and no heading: it carries FileNev, which showDocument reads
    // from the clicked row.
    FGData->setCols(4);
    FGData->setRows(1);
    const int widths[] = {12000, 1800, 1600, 0};
    for (int c = 0; c < 4; ++c) FGData->setColWidthTwips(c, widths[c]);
    FGData->setHeadings({QStringLiteral("Megnevezés"), QStringLiteral("Nyomtatványszám"),
                         QStringLiteral("Érvényesség kezdete"), QString()});
    PDFview = new PageView(split);
    PDFview->setObjectName(QStringLiteral("PDFview"));
    // The page view already entered the splitter through its parent. Adding the grid and then the
    // page view again moves them into order, with the list on top.
    split->addWidget(FGData);
    split->addWidget(PDFview);
    frameLayout->addWidget(split);
    main->addWidget(Frame1, 1);

    connect(BiztositoCB, &QComboBox::currentIndexChanged, this, [this] { insurerChosen(); });
    connect(ModozatCB, &QComboBox::currentIndexChanged, this, [this] { refreshList(); });
    connect(FGData, &Racs::dblClick, this, &frmBiztFeltetelek::showDocument);
    connect(Command1, &QPushButton::clicked, this, &frmBiztFeltetelek::download);

    guardAction(
        QStringLiteral("A biztosítók betöltése"),
        [this] {
            // The signals are connected by now, and the first item added would change the current
            // index and start insurerChosen too early.
            const QSignalBlocker block(BiztositoCB);
            // Added before the query, so a failed load still leaves the combo with an entry.
            BiztositoCB->addItem(kAll);
            BiztositoCB->addItems(termsInsurers(salesConnection()));
            BiztositoCB->setCurrentIndex(0);
        },
        kTermsCaption);
    // Called by hand because the blocked signals did not do it; it fills the mode combo for the
    // first time.
    insurerChosen();
    Command1->setVisible(isInstallation(munkamenet().CegKulcs, QStringLiteral("Quorvant")));
    VezerloJogAlkalmaz(this, 0);
}

// Defined here because the header only forward-declares FieldForm, and unique_ptr needs the
// complete type to delete it.
frmBiztFeltetelek::~frmBiztFeltetelek() = default;

bool frmBiztFeltetelek::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtKeress && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Both Enter keys count. The keypad one carries a keypad modifier, which is deliberately
        // not among the modifiers tested.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            refreshList();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBiztFeltetelek::insurerChosen() {
    guardAction(
        QStringLiteral("A módozatok betöltése"),
        [this] {
            // Clearing and refilling would otherwise trigger refreshList along the way; the single
            // call at the end replaces those.
            const QSignalBlocker block(ModozatCB);
            ModozatCB->clear();
            ModozatCB->addItem(kAll);
            const QString insurer = chosen(BiztositoCB);
            // Without a chosen insurer the combo offers "(mind)" alone.
            if (!insurer.isEmpty()) ModozatCB->addItems(termsModes(salesConnection(), insurer));
            ModozatCB->setCurrentIndex(0);
        },
        kTermsCaption);
    refreshList();
}

void frmBiztFeltetelek::refreshList() {
    // An empty combo text means that the combo has not been filled yet.
    if (BiztositoCB->currentText().isEmpty() || ModozatCB->currentText().isEmpty()) return;
    const QString insurer = chosen(BiztositoCB);
    const QString mode = chosen(ModozatCB);
    const QString text = txtKeress->text();
    if (insurer.isEmpty() && mode.isEmpty() && text.isEmpty()) return;  // the list keeps what it shows
    guardAction(
        QStringLiteral("A feltételek lekérdezése"),
        [&] {
            // The query runs before the grid is cut back to its heading row, so a failed query
            // leaves the earlier rows in place.
            db::ResultSet rs = termsList(salesConnection(), insurer, mode, text);
            FGData->setRows(1);
            RacsToltesRekordbol(4, *FGData, rs,
                                {QStringLiteral("FeltMegnevezes"), QStringLiteral("FeltNyomtSzama"),
                                 QStringLiteral("FeltErvKezdet"), QStringLiteral("FileNev")});
        },
        kTermsCaption);
}

void frmBiztFeltetelek::showDocument() {
    const int row = FGData->row();
    // Leaves out the heading row, a position outside the grid and terms without a document.
    if (row < FGData->fixedRows() || row >= FGData->rows() || FGData->textMatrix(row, 3).isEmpty()) return;
    guardAction(
        QStringLiteral("A feltétel dokumentumának megnyitása"),
        [&] {
            const QString address =
                termsDocumentAddress(services::requiredSetting(services::settingKey::termsDocumentBase),
                                     FGData->textMatrix(row, 3));
            if (address.isEmpty()) throw Error(QStringLiteral("A dokumentum neve nem használható."));
            services::HttpRequest request;
            request.address = address;
            const services::HttpReply reply = services::httpGet(request);
            // Two separate failures: no reply came at all, or the server answered with an error
            // status whose body is not the document.
            if (!reply.transferred) throw Error(reply.error);
            if (reply.httpStatus >= 400)
                throw Error(QStringLiteral("A dokumentum nem érhető el (HTTP %1).").arg(reply.httpStatus));
            if (!PDFview->openPdfData(reply.body))
                throw Error(QStringLiteral("A letöltött dokumentum nem olvasható PDF."));
            PDFview->fit(PageView::Fit::Width);
        },
        kTermsCaption);
}

void frmBiztFeltetelek::download() {
    // A failed download ends here, so the completion message appears only after all phases have
    // run.
    if (!guardAction(
            QStringLiteral("A feltételek lekérdezése"),
            [] { downloadTerms(salesConnection(), fetchFromCatalogue); }, kTermsCaption))
        return;
    showMessage(QStringLiteral("A lekérdezés lefutott"), kTermsCaption);
}

void registerTermsWindow() {
    WindowRegistry::registerForm(frmBiztFeltetelek::formName(), [] { return new frmBiztFeltetelek; });
}

}  // namespace kelvora::documents
