#pragma once

// What the source scans share: the sources of src/ with their texts, the parts of a text (its
// comments blanked, the contents of its literals blanked, or nothing but those contents, line breaks
// kept so that positions stay the same), and the line of a position.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kelvora::test {

struct SourceFile {
    QString path;  // relative to src/
    QString text;
};

inline QList<SourceFile> sourceFiles(const QString& root,
                                     const QStringList& patterns = {QStringLiteral("*.cpp"),
                                                                    QStringLiteral("*.h")}) {
    QList<SourceFile> out;
    QDirIterator it(root, patterns, QDir::Files, QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        out.append({base.relativeFilePath(path), QString::fromUtf8(f.readAll())});
    }
    return out;
}

// Three copies of a text with the same positions and line breaks.
struct SourceParts {
    QString withoutComments;  // the comments blanked, literals kept
    QString code;             // also the contents of string and character literals blanked, quotes kept
    QString literals;         // nothing but the contents of the literals
};

// A quote after a number's digits (1'000, 0xFF'FF) separates them and opens no character literal;
// after a prefix (u'x', u8'x', L'x') it does.
inline bool digitSeparator(const QChar* text, qsizetype quote) {
    qsizetype first = quote;
    while (first > 0 && (text[first - 1].isLetterOrNumber() || text[first - 1] == QLatin1Char('_') ||
                         text[first - 1] == QLatin1Char('\'')))
        --first;
    return first < quote && text[first].isDigit();
}

inline SourceParts sourceParts(const QString& text) {
    SourceParts out{text, text, text};
    // the characters through plain pointers and compared as numbers, with no call per character:
    // the sources are read a character at a time, and the test code is compiled without
    // optimisation
    const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    char16_t* withoutComments = reinterpret_cast<char16_t*>(out.withoutComments.data());
    char16_t* codeText = reinterpret_cast<char16_t*>(out.code.data());
    char16_t* literals = reinterpret_cast<char16_t*>(out.literals.data());
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i];
        const char16_t next = i + 1 < n ? t[i + 1] : u'\0';
        switch (state) {
            case Code:
                if (c == u'/' && (next == u'/' || next == u'*')) {
                    // a comment: blanked in all three (a line break never starts one)
                    state = next == u'/' ? Line : Block;
                    withoutComments[i] = codeText[i] = literals[i] = u' ';
                } else {
                    if (c == u'"')
                        state = Str;
                    else if (c == u'\'' && !digitSeparator(text.constData(), i))
                        state = Chr;
                    if (c != u'\n') literals[i] = u' ';
                }
                break;
            case Line:
                if (c == u'\n')
                    state = Code;
                else
                    withoutComments[i] = codeText[i] = literals[i] = u' ';
                break;
            case Block:
                if (c != u'\n') withoutComments[i] = codeText[i] = literals[i] = u' ';
                if (c == u'*' && next == u'/') {
                    ++i;
                    withoutComments[i] = codeText[i] = literals[i] = u' ';
                    state = Code;
                }
                break;
            case Str:
            case Chr:
                if (c == u'\\' && i + 1 < n) {
                    if (c != u'\n') codeText[i] = u' ';
                    ++i;
                    if (t[i] != u'\n') codeText[i] = u' ';
                } else if (c == (state == Str ? u'"' : u'\'')) {
                    state = Code;
                    literals[i] = u' ';
                } else if (c == u'\n') {
                    state = Code;  // a literal left open ends with its line
                } else {
                    codeText[i] = u' ';
                }
                break;
        }
    }
    return out;
}

inline QString withoutComments(const QString& text) {
    return sourceParts(text).withoutComments;
}

// The text with its comments and the contents of its literals blanked: what is read as code.
inline QString codeOnly(const QString& text) {
    return sourceParts(text).code;
}

// The Qt Widgets classes (and the whole module) by name, "|" between them.
inline const QString& widgetNames() {
    static const QString names = QStringLiteral(
        "QtWidgets|QWidget|QDialog|QMainWindow|QPushButton|QToolButton|"
        "QAbstractButton|QButtonGroup|QLineEdit|QComboBox|QLabel|QCheckBox|QRadioButton|QTableWidget|"
        "QTableView|QTreeWidget|QTreeView|QListWidget|QListView|QAbstractItemView|QHeaderView|QTabWidget|"
        "QGroupBox|QFrame|QSplitter|QStackedWidget|QMessageBox|QFileDialog|QInputDialog|QProgressDialog|"
        "QDialogButtonBox|QLayout|QBoxLayout|QVBoxLayout|QHBoxLayout|QGridLayout|QFormLayout|"
        "QStackedLayout|QScrollArea|QScrollBar|QTextEdit|QPlainTextEdit|QAbstractSpinBox|QSpinBox|"
        "QDoubleSpinBox|QDateEdit|QDateTimeEdit|QProgressBar|QMenu|QMenuBar|QToolBar|QStatusBar|"
        "QMdiArea|QMdiSubWindow|QApplication|QStyle|QStyledItemDelegate|QGraphicsView|QGraphicsScene");
    return names;
}

// An include of a Qt Widgets header, with or without its module folder, or of the whole module.
inline const QRegularExpression& widgetsInclude() {
    static const QRegularExpression re(
        QStringLiteral("#\\s*include\\s*<(QtWidgets/)?(%1)>").arg(widgetNames()));
    return re;
}

// Widget code: a .cpp file that includes a Qt Widgets header itself or through its own header (the
// .h of the same name beside it, `ownHeader`, empty when there is none), or a header that includes
// one itself.
inline bool widgetCode(const QString& text, const QString& ownHeader) {
    return widgetsInclude().match(withoutComments(text)).hasMatch() ||
           widgetsInclude().match(withoutComments(ownHeader)).hasMatch();
}

// The text of the .h of the same name beside a .cpp file, among the texts by path.
template <typename Texts>
QString headerOf(const Texts& texts, const QString& path) {
    return texts.value(path.chopped(4) + QStringLiteral(".h"));
}

// What is wrong with the sources a scan reads: too few found under `root`, or a file the scan
// names that is not among them (gone or renamed, so it leaves the scan's list); empty when nothing.
template <typename Files>
QString missingSources(const QString& root, const Files& named) {
    const QList<SourceFile> all = sourceFiles(root);
    if (all.size() <= 100) return QStringLiteral("too few sources under ") + root;
    QStringList paths;
    for (const SourceFile& s : all) paths << s.path;
    for (const QString& f : named)
        if (!paths.contains(f)) return QStringLiteral("no such source: ") + f;
    return {};
}

// The 1-based line of a position.
inline int lineAt(const QString& text, qsizetype pos) {
    return int(text.left(pos).count(QLatin1Char('\n'))) + 1;
}

// A function defined at namespace level (a member function, a free function, a lambda held by a
// namespace-level variable): its name and body.
struct Function {
    QString path;  // relative to src/
    QString name;
    bool constructor = false;  // X::X: called where an X is made
    int line = 0;
    QString body;      // comments removed, literals kept
    QString code;      // literals blanked as well
    int lastLine = 0;  // the line of the closing brace
    QString owner;     // the class of a member function (X of X::f), or empty
    QString head;      // what stands before the body: the return type, the name, the parameters
};

// The blocks directly under namespaces: namespace blocks are entered, every other outermost block
// is a function body (or an initializer, a class, an enum: those have no name before a bracket
// and write nothing, so they never matter here).
inline QList<Function> functions(const QString& path, const QString& text) {
    const SourceParts s = sourceParts(text);
    QList<Function> out;
    static const QRegularExpression nameBefore(QStringLiteral("([A-Za-z_][A-Za-z_0-9:~]*)\\s*\\($"));
    static const QRegularExpression namespaceHead(QStringLiteral("\\bnamespace\\b[^;{}]*$"));
    qsizetype headStart = 0;
    for (qsizetype i = 0; i < s.code.size(); ++i) {
        const QChar c = s.code[i];
        if (c == QLatin1Char(';') || c == QLatin1Char('}')) {
            headStart = i + 1;
            continue;
        }
        if (c != QLatin1Char('{')) continue;
        // a brace after "=" inside the parameter list opens a parameter's default, not the body
        qsizetype before = i - 1;
        while (before >= headStart && s.code[before].isSpace()) --before;
        const QString open = s.code.mid(headStart, i - headStart);
        if (before >= headStart && s.code[before] == QLatin1Char('=') &&
            open.count(QLatin1Char('(')) > open.count(QLatin1Char(')'))) {
            for (int depth = 0; i < s.code.size(); ++i) {
                if (s.code[i] == QLatin1Char('{')) ++depth;
                if (s.code[i] == QLatin1Char('}') && --depth == 0) break;
            }
            continue;
        }
        const QString head = s.code.mid(headStart, i - headStart);
        if (namespaceHead.match(head).hasMatch()) {
            headStart = i + 1;
            continue;
        }
        int depth = 0;
        qsizetype end = i;
        for (; end < s.code.size(); ++end) {
            if (s.code[end] == QLatin1Char('{')) ++depth;
            if (s.code[end] == QLatin1Char('}') && --depth == 0) break;
        }
        // the name before the parameter list: the last identifier followed by "(" whose bracket
        // closes before the body
        QString name;
        QString owner;
        bool constructor = false;
        const qsizetype paren = head.indexOf(QLatin1Char('('));
        if (paren >= 0) {
            const QRegularExpressionMatch m = nameBefore.match(head.left(paren + 1));
            if (m.hasMatch()) {
                name = m.captured(1).section(QStringLiteral("::"), -1);
                owner = m.captured(1).section(QStringLiteral("::"), -2, -2);
                constructor = owner == name;
            }
        }
        const int first = lineAt(s.code, i);
        const QString code = s.code.mid(i, end - i + 1);
        out.append({path, name, constructor, first, s.withoutComments.mid(i, end - i + 1), code,
                    first + int(code.count(QLatin1Char('\n'))), owner, head.trimmed()});
        i = end;
        headStart = end + 1;
    }
    return out;
}

// The functions of every .cpp source under `root`.
inline QList<Function> sourceFunctions(const QString& root) {
    QList<Function> out;
    for (const SourceFile& f : sourceFiles(root, {QStringLiteral("*.cpp")})) out << functions(f.path, f.text);
    return out;
}

// The function of `all` whose body holds `line` of the source `path`, or none (code outside every
// function: a namespace-level initializer, a declaration).
inline const Function* functionAt(const QList<Function>& all, const QString& path, int line) {
    for (const Function& f : all)
        if (f.path == path && f.line <= line && line <= f.lastLine) return &f;
    return nullptr;
}

// The names that `code` calls: every identifier followed by its parameter list (a bare name, or the
// last part of a qualified one, or a member's after "." or "->"), found once for each text.
inline const QSet<QString>& calledNames(const QString& code) {
    static QHash<QString, QSet<QString>> known;
    const auto it = known.constFind(code);
    if (it != known.cend()) return *it;
    QSet<QString> names;
    const QChar* t = code.constData();
    const qsizetype n = code.size();
    const auto word = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (qsizetype i = 0; i < n;) {
        if (!word(t[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && word(t[i])) ++i;
        qsizetype after = i;
        while (after < n && t[after].isSpace()) ++after;
        if (after < n && t[after] == QLatin1Char('(')) names.insert(code.mid(start, i - start));
    }
    return *known.insert(code, names);
}

// Whether `code` calls one of `names` (a bare or qualified name followed by its parameter list).
inline bool callsAny(const QString& code, const QStringList& names) {
    static const QRegularExpression identifier(QStringLiteral("^\\w+$"));
    for (const QString& n : names) {
        if (identifier.match(n).hasMatch()) {
            if (calledNames(code).contains(n)) return true;
            continue;
        }
        const QRegularExpression call(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(n) +
                                      QStringLiteral("\\s*\\("));
        if (call.match(code).hasMatch()) return true;
    }
    return false;
}

}  // namespace kelvora::test
