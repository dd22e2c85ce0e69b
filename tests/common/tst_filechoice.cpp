// The file dialogs the program opens offer a name and a folder, and keep the folder chosen; the
// date and amount fields have room for a date and an amount whatever they hold.
#include "common/widgets/amountfield.h"
#include "common/widgets/datefield.h"
#include "common/widgets/filechoice.h"
#include "common/widgets/modal.h"
#include "common/widgets/textroom.h"
#include "db/paths.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

class TstFileChoice : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

  private Q_SLOTS:
    void initTestCase() {
        qputenv("KELVORA_DATA", dir_.filePath(QStringLiteral("adat")).toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("KelvoraTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_filechoice"));
    }
    void cleanup() { setModalHandler({}); }

    void saveDialogOffersNameAndFolder() {
        QString offeredName, offeredFolder;
        const QString other = dir_.filePath(QStringLiteral("listak"));
        QDir().mkpath(other);
        setModalHandler([&](QDialog& d) {
            auto* f = qobject_cast<QFileDialog*>(&d);
            QVERIFY(f);
            offeredFolder = f->directory().absolutePath();
            offeredName = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            f->selectFile(QDir(other).filePath(QStringLiteral("Dijelo.pdf")));
            d.accept();  // the dialog takes the file named in its box
        });
        const QString chosen =
            chooseFileToSave(nullptr, QStringLiteral("Mentés"), QStringLiteral("PDF-fájl (*.pdf)"),
                             QStringLiteral("proba"), QStringLiteral("Dijelo.pdf"));
        QCOMPARE(offeredName, QStringLiteral("Dijelo.pdf"));
        QCOMPARE(offeredFolder, QDir(dataFolder()).absolutePath());
        QCOMPARE(chosen, QDir(other).filePath(QStringLiteral("Dijelo.pdf")));
        // the next dialog of the kind starts where the last file went
        QCOMPARE(startFolderOf(QStringLiteral("proba")), other);
        setModalHandler([&](QDialog& d) {
            offeredFolder = qobject_cast<QFileDialog*>(&d)->directory().absolutePath();
            d.reject();
        });
        QCOMPARE(chooseFileToOpen(nullptr, QStringLiteral("Megnyitás"), QString(), QStringLiteral("proba")),
                 QString());
        QCOMPARE(offeredFolder, other);
    }

    // A date field and an amount field sized by a short limit still show a date and an amount.
    void fieldsHaveRoomForWhatTheyShow() {
        QWidget w;
        auto* date = new DatumMezo(&w);
        auto* amount = new OsszegMezo(&w);
        for (QLineEdit* e : {static_cast<QLineEdit*>(date), static_cast<QLineEdit*>(amount)}) {
            e->setMaximumWidth(29);  // what a two-character limit gives
            giveTextsTheirRoom(&w);
            QStyleOptionFrame opt;
            opt.initFrom(e);
            const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
            const int room = e->minimumWidth() - 2 * frame - 4;
            QVERIFY2(room >= e->fontMetrics().horizontalAdvance(fieldSample(e)), qPrintable(fieldSample(e)));
        }
        QCOMPARE(fieldSample(date), QString::fromLatin1(kDateSample));
        QCOMPARE(fieldSample(amount), QString::fromLatin1(kAmountSample));
    }
};

QTEST_MAIN(TstFileChoice)
#include "tst_filechoice.moc"
