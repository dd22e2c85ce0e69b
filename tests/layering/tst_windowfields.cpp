// A window's fields are built from its field table by the form builder (common/widgets/formbuilder.h):
// the constructor lays out the panels the form builder made, and makes no field of its own. This
// test reads the sources of src/ and fails on a constructor that makes the window's fields itself.
//
// A field made in a constructor is a `new` of an input control: a line edit, a text box, a
// drop-down, a check box, a radio button, a command button, the date, amount and picker fields, a
// grid. Panels, tab pages, layouts and progress bars are the window's own. A constructor with
// kFieldLimit or more fields lays out its own fields. The form builder itself, which makes the
// fields, is left out.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace tst_windowfields {

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// A few controls of its own (a search box, a pair of buttons beside a shared panel) are a window's
// own business; a whole set of them is a field table.
constexpr int kFieldLimit = 5;

const QSet<QString>& builderFiles() {
    static const QSet<QString> files = {QStringLiteral("common/widgets/formbuilder.cpp"),
                                        QStringLiteral("common/widgets/formbuilderkinds.cpp")};
    return files;
}

// Windows whose constructors make their own fields: none is left; every window is built from a field
// table by the form builder. A file listed here would need the reason beside it.
const QSet<QString>& allowed() {
    static const QSet<QString> files = {};
    return files;
}

const QRegularExpression& fieldMade() {
    static const QRegularExpression re(
        QStringLiteral("\\bnew\\s+(QLineEdit|QPlainTextEdit|QTextEdit|QComboBox|QCheckBox|QRadioButton|"
                       "QPushButton|DatumMezo|OsszegMezo|TobboszlopKombo|ContentCombo|Racs)\\b"));
    return re;
}

// "path:line: Class::Class makes n fields" for each constructor of `text` that makes its own.
QStringList violations(const QString& path, const QString& text) {
    QStringList out;
    if (!path.endsWith(QLatin1String(".cpp")) || builderFiles().contains(path)) return out;
    for (const kelvora::test::Function& f : kelvora::test::functions(path, text)) {
        if (!f.constructor) continue;
        int made = 0;
        for (auto it = fieldMade().globalMatch(f.code); it.hasNext(); it.next()) ++made;
        if (made >= kFieldLimit)
            out << QStringLiteral("%1:%2: the constructor of %3 makes %4 fields of its own")
                       .arg(path)
                       .arg(f.line)
                       .arg(f.name)
                       .arg(made);
    }
    return out;
}

}  // namespace

class TestWindowFields : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const QString missing = kelvora::test::missingSources(sourceDir(), allowed());
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void windowsAreBuiltFromFieldTables() {
        QStringList bad;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir()))
            if (!allowed().contains(s.path)) bad << violations(s.path, s.text);
        // one line each, since a long failure message is cut short
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(
            bad.isEmpty(),
            qPrintable(QStringLiteral("%1 windows lay out their own fields (listed above)").arg(bad.size())));
    }

    // An allowed file whose window is built from a field table leaves the list, so that it stays clean.
    void allowedFilesStillNeedIt() {
        for (const auto& s : kelvora::test::sourceFiles(sourceDir()))
            if (allowed().contains(s.path))
                QVERIFY2(
                    !violations(s.path, s.text).isEmpty(),
                    qPrintable(s.path + QStringLiteral(" makes no fields of its own: take it off the list")));
    }

    // The checker itself, on made-up sources.
    void checkerFindsOwnFields_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        const QString fiveEdits = QStringLiteral(
            "auto* a = new QLineEdit(this); auto* b = new QLineEdit(this); auto* c = new QComboBox(this);\n"
            "auto* d = new QCheckBox(QStringLiteral(\"x\"), this); auto* e = new QPushButton(this);\n");
        QTest::newRow("a constructor making five fields")
            << "invoicing/a.cpp"
            << "namespace k {\nA::A(QWidget* p) : QWidget(p) {\n" + fiveEdits + "}\n}\n"
            << 1;
        QTest::newRow("fields made inside the naming helper")
            << "commission/a.cpp"
            << "A::A() {\n a = nevvel(new QLineEdit(this), \"a\");\n b = nevvel(new QLineEdit(t), \"b\");\n"
               " c = nevvel(new QRadioButton(QStringLiteral(\"&A\"), f), \"c\");\n"
               " d = nevvel(new QPlainTextEdit(t), \"d\"); e = nevvel(new QTextEdit(t), \"e\");\n}\n"
            << 1;
        QTest::newRow("panels, pages and progress bars are the window's own")
            << "commission/a.cpp"
            << "A::A() { nevvel(new QTabWidget(this), \"t\"); nevvel(new QGroupBox(t), \"g\");"
               " new QWidget(t); new QProgressBar(t); new QProgressBar(t); new QLabel(t); }"
            << 0;
        QTest::newRow("the date, amount and picker fields and a grid")
            << "a/a.cpp"
            << "A::A() { new DatumMezo; new OsszegMezo; new TobboszlopKombo(this); new Racs(this);"
               " new ContentCombo; }"
            << 1;
        QTest::newRow("four fields are the window's own")
            << "a/a.cpp"
            << "A::A() { new QLineEdit; new QLineEdit; new QPushButton; new QPushButton; }" << 0;
        QTest::newRow("built from a field table")
            << "a/a.cpp"
            << "A::A() { mezok_ = std::make_unique<FieldForm>(this, aFields());\n"
               " grid->addWidget(mezok_->group(0, \"a\")); new QVBoxLayout(this); new QGroupBox(this); }"
            << 0;
        QTest::newRow("fields made outside a constructor") << "a/a.cpp"
                                                           << "void A::fill() {\n" + fiveEdits + "}\n"
                                                           << 0;
        QTest::newRow("in a comment or a literal")
            << "a/a.cpp"
            << "A::A() {\n// new QLineEdit new QLineEdit new QLineEdit\n"
               "f(\"new QLineEdit new QComboBox new QCheckBox new QPushButton new Racs\"); }"
            << 0;
        QTest::newRow("a class whose name only begins like a control")
            << "a/a.cpp"
            << "A::A() { new QLineEditHelper; new RacsFill; new QComboBoxModel; new QCheckBoxes; new Racsok; "
               "}"
            << 0;
        QTest::newRow("two constructors, one each")
            << "a/a.cpp"
            << "A::A() {\n" + fiveEdits + "}\nB::B() {\n" + fiveEdits + "}\n"
            << 2;
        QTest::newRow("a header") << "a/a.h"
                                  << "A::A() {\n" + fiveEdits + "}\n"
                                  << 0;
        QTest::newRow("the form builder") << "common/widgets/formbuilder.cpp"
                                          << "FieldForm::FieldForm() {\n" + fiveEdits + "}\n"
                                          << 0;
    }
    void checkerFindsOwnFields() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, found);
        const QStringList v = violations(path, text);
        QVERIFY2(v.size() == found, qPrintable(v.join(QLatin1Char('\n'))));
    }
};

}  // namespace tst_windowfields

QTEST_GUILESS_MAIN(tst_windowfields::TestWindowFields)
#include "tst_windowfields.moc"
