// The file dialogs the program opens offer a name and a folder, keep the folder chosen and speak
// Hungarian whatever the machine's locale; the date and amount fields have room for a date and an
// amount whatever they hold.
#include "common/rules/legacy.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/datefield.h"
#include "common/widgets/filechoice.h"
#include "common/widgets/modal.h"
#include "common/widgets/qttranslations.h"
#include "common/widgets/textroom.h"
#include "db/paths.h"

#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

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

    // The open dialog as a clerk meets it on a machine set to English: its labels, buttons and
    // headings, the kind of a folder and of a file, the sizes and the times of the files are
    // Hungarian, the times as the program writes them.
    void fileDialogSpeaksHungarian() {
        QCOMPARE(QLocale::system().language(), QLocale::C);  // the test runs with LC_ALL=C.UTF-8
        QVERIFY2(loadQtTranslations(), "Qt's Hungarian translations (qt6-translations-l10n) are missing");
        const QString folder = dir_.filePath(QStringLiteral("valaszt"));
        QDir().mkpath(folder + QStringLiteral("/Mentesek"));
        QFile text(folder + QStringLiteral("/levél.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("abc");
        text.close();
        rememberFolderOf(QStringLiteral("nyelv"), folder);
        QStringList labels, buttons, headings;
        QMap<QString, QStringList> rows;  // by name: size, kind, time
        setModalHandler([&](QDialog& d) {
            auto* f = qobject_cast<QFileDialog*>(&d);
            QVERIFY(f);
            f->setViewMode(QFileDialog::Detail);
            for (QLabel* l : f->findChildren<QLabel*>())
                if (!l->text().isEmpty()) labels << l->text();
            for (QPushButton* b : f->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
                buttons << b->text();
            auto* view = f->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view);
            QAbstractItemModel* m = view->model();
            for (int c = 0; c < 4; ++c) headings << m->headerData(c, Qt::Horizontal).toString();
            QTRY_COMPARE(m->rowCount(view->rootIndex()), 2);
            for (int r = 0; r < 2; ++r) {
                QStringList cells;
                for (int c = 1; c < 4; ++c) cells << m->index(r, c, view->rootIndex()).data().toString();
                rows[m->index(r, 0, view->rootIndex()).data().toString()] = cells;
            }
            d.reject();
        });
        chooseFileToOpen(nullptr, QStringLiteral("Megnyitás"), QString(), QStringLiteral("nyelv"));
        QVERIFY2(labels.contains(QStringLiteral("Keresés itt:")), qPrintable(labels.join('|')));
        QVERIFY2(labels.contains(QStringLiteral("Fájlok típusa:")), qPrintable(labels.join('|')));
        QCOMPARE(buttons.size(), 2);
        QVERIFY2(buttons.contains(QStringLiteral("Mégse")), qPrintable(buttons.join('|')));
        QVERIFY2(buttons.contains(QStringLiteral("&Megnyitás")), qPrintable(buttons.join('|')));
        QCOMPARE(headings, QStringList({"Név", "Méret", "Típus", "Módosítás dátuma"}));
        const QString changed =
            legacy::dateTimeText(QFileInfo(folder + QStringLiteral("/Mentesek")).lastModified());
        QCOMPARE(rows.value(QStringLiteral("Mentesek")), QStringList({QString(), "Mappa", changed}));
        const QStringList file = rows.value(QStringLiteral("levél.txt"));
        QCOMPARE(file.value(0), QStringLiteral("3 bájt"));
        QVERIFY2(!file.value(1).isEmpty() && file.value(1) != QStringLiteral("plain text document"),
                 qPrintable(file.value(1)));
        QCOMPARE(file.value(2), legacy::dateTimeText(QFileInfo(text).lastModified()));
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
