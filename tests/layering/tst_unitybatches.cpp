// A unity batch compiles its files as one: what one file declares for itself alone (a helper in an
// anonymous namespace, a static function, a local type or constant, a macro, a using-directive, an
// overload its headers do not declare) is then seen by the files after it, where it can take over
// a call, a type or a constant of the same name without any error or warning. This test reads the
// batches the build compiles (the unity sources of the libraries and the batch sources of the
// tests, from the build folder) and fails on any name that one file of a batch keeps for itself
// and another file of the same batch uses unqualified without declaring it in a scope of its own.
// It judges name by name: two files may share a batch however many names they have, as long as
// neither uses one that the other keeps for itself.
#include "sourcetext.h"

#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <unordered_map>

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}
QString buildDir() {
    return QStringLiteral(KELVORA_BUILD_DIR);
}
QString testsDir() {
    return QStringLiteral(KELVORA_TESTS_DIR);
}

// What a file declares at file level (lines that start in the first column, where the formatter
// leaves every file-level declaration): names with the parameter lists of the functions among them
// (an empty list for a type, a constant or a macro), the using-directives, and whether each name
// is a type (a name before "::" looks for nothing else).
struct FileNames {
    QHash<QString, QStringList> names;  // name -> the normalised parameter lists of its functions
    QSet<QString> types;
    QStringList usings;  // namespaces of file-level using-directives
    // A test's body in its own namespace: the names it declares there hide the batch's, and its
    // using-directives there reach no other file.
    QSet<QString> inner;
    QStringList innerUsings;
};

const QSet<QString>& notNames() {
    static const QSet<QString> words = {
        QStringLiteral("operator"),     QStringLiteral("const"),  QStringLiteral("static"),
        QStringLiteral("inline"),       QStringLiteral("void"),   QStringLiteral("constexpr"),
        QStringLiteral("explicit"),     QStringLiteral("return"), QStringLiteral("struct"),
        QStringLiteral("class"),        QStringLiteral("auto"),   QStringLiteral("extern"),
        QStringLiteral("static_assert")};
    return words;
}

// The text from position `open` (an opening parenthesis) to its closing one, without both.
QString parenthesised(const QString& code, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == QLatin1Char('(')) ++depth;
        if (code[i] == QLatin1Char(')') && --depth == 0) return code.mid(open + 1, i - open - 1);
    }
    return code.mid(open + 1);
}

// A parameter list with the names of the parameters and their defaults left out and the spaces
// dropped: "const QString& name, int n = 2" -> "constQString&,int".
QString parameterTypes(const QString& params) {
    QStringList out;
    int depth = 0;
    QString current;
    const auto flush = [&] {
        QString p = current.trimmed();
        current.clear();
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        if (eq >= 0) p = p.left(eq).trimmed();
        static const QRegularExpression named(QStringLiteral("^(.*[\\w>*&\\]])\\s+[A-Za-z_]\\w*$"),
                                              QRegularExpression::UseUnicodePropertiesOption);
        const auto m = named.match(p);
        if (m.hasMatch() && !m.captured(1).endsWith(QLatin1String("const")) &&
            m.captured(1) != QLatin1String("unsigned") && m.captured(1) != QLatin1String("signed"))
            p = m.captured(1);
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        p.remove(spaces);
        if (!p.isEmpty() && p != QLatin1String("void")) out << p;
    };
    for (const QChar c : params) {
        if (c == QLatin1Char('<') || c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char('>') || c == QLatin1Char(')')) --depth;
        if (c == QLatin1Char(',') && depth == 0)
            flush();
        else
            current += c;
    }
    flush();
    return out.join(QLatin1Char(','));
}

// The file-level names of CODE; OWN is the namespace a test keeps its body in ("" for none), whose
// contents stay out.
FileNames fileNames(const QString& code, const QString& own) {
    FileNames out;
    static const QRegularExpression macro(QStringLiteral("^#\\s*define\\s+([A-Za-z_]\\w*)"));
    static const QRegularExpression directive(QStringLiteral("^using\\s+namespace\\s+([\\w:]+)"));
    static const QRegularExpression skipped(QStringLiteral(
        "^(namespace|template|extern|return|public|private|protected|default|case|typedef|friend)\\b"));
    static const QRegularExpression forward(
        QStringLiteral("^(class|struct|union|enum( class| struct)?)\\s+[\\w:]+\\s*(:\\s*[\\w:]+\\s*)?;"));
    static const QRegularExpression type(QStringLiteral(
        "^(?:struct|class|union|enum class|enum struct|enum)\\s+(?:\\[\\[\\w+\\]\\]\\s*)?([A-Za-z_]\\w*)"));
    static const QRegularExpression alias(QStringLiteral("^using\\s+([A-Za-z_]\\w*)\\s*="));
    static const QRegularExpression templateArgs(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression last(QStringLiteral("([\\w~][\\w:~]*)\\s*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QString ownStart = QStringLiteral("namespace %1 {").arg(own);
    const QString ownEnd = QStringLiteral("}  // namespace %1").arg(own);
    bool inside = false;
    qsizetype pos = 0;
    for (const QString& line : code.split(QLatin1Char('\n'))) {
        const qsizetype start = pos;
        pos += line.size() + 1;
        if (!own.isEmpty() && line == ownStart) inside = true;
        if (inside) {
            if (line.startsWith(ownEnd)) inside = false;
            FileNames body = fileNames(line, QString());
            for (auto it = body.names.cbegin(); it != body.names.cend(); ++it) out.inner.insert(it.key());
            out.innerUsings << body.usings;
            continue;
        }
        // each pattern asked only of the lines that start as it does
        if (line.startsWith(QLatin1Char('#'))) {
            if (const auto m = macro.match(line); m.hasMatch()) out.names[m.captured(1)];
            continue;
        }
        if (line.isEmpty() || !(line[0].isLetter() || line[0] == QLatin1Char('_'))) continue;
        const bool usingLine = line.startsWith(QLatin1String("using"));
        if (usingLine) {
            if (const auto m = directive.match(line); m.hasMatch()) {
                out.usings << m.captured(1);
                continue;
            }
        }
        static const QLatin1String skippedWords[] = {
            QLatin1String("namespace"), QLatin1String("template"), QLatin1String("extern"),
            QLatin1String("return"),    QLatin1String("public"),   QLatin1String("private"),
            QLatin1String("protected"), QLatin1String("default"),  QLatin1String("case"),
            QLatin1String("typedef"),   QLatin1String("friend")};
        bool maybeSkipped = false;
        for (const QLatin1String w : skippedWords) maybeSkipped = maybeSkipped || line.startsWith(w);
        if (maybeSkipped && skipped.match(line).hasMatch()) continue;
        const bool typeLine =
            line.startsWith(QLatin1String("class")) || line.startsWith(QLatin1String("struct")) ||
            line.startsWith(QLatin1String("union")) || line.startsWith(QLatin1String("enum"));
        if (typeLine) {
            if (forward.match(line).hasMatch()) continue;
            if (const auto m = type.match(line); m.hasMatch()) {
                out.names[m.captured(1)];
                out.types.insert(m.captured(1));
                continue;
            }
        }
        if (usingLine) {
            if (const auto m = alias.match(line); m.hasMatch()) {
                out.names[m.captured(1)];
                out.types.insert(m.captured(1));
                continue;
            }
        }
        // a function or a variable: the last identifier before the first "(", "=", "{" or ";" once
        // template arguments are out, unless it is qualified (defined here, declared elsewhere)
        QString bare = line;
        if (bare.contains(QLatin1Char('<')))
            for (int i = 0; i < 4; ++i) bare.replace(templateArgs, QString());
        static const QRegularExpression ends(QStringLiteral("[(={;]"));
        const qsizetype cut = bare.indexOf(ends);
        if (cut < 0) continue;
        // an array's bounds after its name ("const char* const kNames[] = ...")
        static const QRegularExpression bounds(QStringLiteral("(\\[[^\\]]*\\]\\s*)+$"));
        QString head = bare.left(cut);
        if (head.contains(QLatin1Char('['))) head.remove(bounds);
        const auto m = last.match(head);
        if (!m.hasMatch()) continue;
        const QString name = m.captured(1);
        // a macro's call ("QTEST_MAIN(...)") names nothing of the file's
        static const QRegularExpression macroCall(QStringLiteral("^[A-Z][A-Z0-9]*_[A-Z0-9_]*$"));
        if (name.contains(QLatin1String("::")) || notNames().contains(name) ||
            macroCall.match(name).hasMatch())
            continue;
        QStringList& lists = out.names[name];
        if (bare[cut] == QLatin1Char('(')) {
            // the same parenthesis in the full text: the name's first "(" after the line's start
            const qsizetype open = code.indexOf(QLatin1Char('('), code.indexOf(name, start) + name.size());
            if (open >= 0) lists << parameterTypes(parenthesised(code, open));
        }
    }
    return out;
}

// The identifiers CODE uses where an unqualified lookup reaches the file level: not after ".",
// "->" or "::", not in a preprocessor line, and not those it declares in a scope of its own (a
// local variable or a parameter: a type, "*", "&" or ">" before the name and no "(" after it).
// A name before "::" is kept apart, as only a type or a namespace answers it.
struct Uses {
    QSet<QString> plain;
    QSet<QString> scopes;  // names used before "::"
};
// The characters as the scan reads them: a word character of an identifier (any letter or digit),
// and the ASCII word characters and spaces of a local declaration. They are asked of every
// character of every file, so the ASCII ones come from a table and the calls are inlined even in
// an unoptimised build.
enum : unsigned char { WordChar = 1, DigitChar = 2, SpaceChar = 4 };
struct CharClasses {
    unsigned char of[128] = {};
};
constexpr CharClasses asciiClasses() {
    CharClasses out;
    for (int c = 0; c < 128; ++c) {
        const bool digit = c >= '0' && c <= '9';
        if (digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') out.of[c] |= WordChar;
        if (digit) out.of[c] |= DigitChar;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') out.of[c] |= SpaceChar;
    }
    return out;
}
constexpr CharClasses ascii = asciiClasses();

[[gnu::always_inline]] inline bool asciiWord(char16_t c) {
    return c < 128 && (ascii.of[c] & WordChar);
}
[[gnu::always_inline]] inline bool asciiSpace(char16_t c) {
    return c < 128 && (ascii.of[c] & SpaceChar);
}
[[gnu::always_inline]] inline bool wordChar(char16_t c) {
    return c < 128 ? (ascii.of[c] & WordChar) != 0 : QChar(c).isLetterOrNumber();
}
[[gnu::always_inline]] inline bool space(char16_t c) {
    return c < 128 ? (ascii.of[c] & SpaceChar) != 0 : QChar(c).isSpace();
}
[[gnu::always_inline]] inline bool digit(char16_t c) {
    return c < 128 ? (ascii.of[c] & DigitChar) != 0 : QChar(c).isDigit();
}
bool statement(QStringView word) {
    static const char16_t* const words[] = {u"return", u"case", u"throw", u"delete",
                                            u"new",    u"else", u"goto",  u"sizeof"};
    for (const char16_t* w : words)
        if (word == QStringView(w)) return true;
    return false;
}

// The names a line declares in a scope of its own: a word, "*", "&" or ">", spaces, the name, and
// then "=", ";", ",", ")", ">", "[", "{", ":" or an empty "()" and ";" (not after a statement word).
void localsOf(QStringView line, QSet<QStringView>& out) {
    const char16_t* t = line.utf16();
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype wordEnd = i;
        if (asciiWord(t[i])) {
            while (wordEnd < n && asciiWord(t[wordEnd])) ++wordEnd;
        } else if (t[i] == u'>' || t[i] == u'*' || t[i] == u'&') {
            wordEnd = i + 1;
        } else {
            ++i;
            continue;
        }
        qsizetype j = wordEnd;
        bool found = false;
        qsizetype nameStart = 0, nameEnd = 0;
        if (j < n && asciiSpace(t[j])) {
            while (j < n && asciiSpace(t[j])) ++j;
            if (j < n && asciiWord(t[j]) && !(t[j] >= u'0' && t[j] <= u'9')) {
                nameStart = j;
                while (j < n && asciiWord(t[j])) ++j;
                nameEnd = j;
                while (j < n && asciiSpace(t[j])) ++j;
                if (j < n) {
                    const char16_t c = t[j];
                    if (c == u'=' || c == u';' || c == u',' || c == u')' || c == u'>' || c == u'[' ||
                        c == u'{' || c == u':') {
                        found = true;
                    } else if (c == u'(') {
                        qsizetype k = j + 1;
                        while (k < n && asciiSpace(t[k])) ++k;
                        if (k < n && t[k] == u')') {
                            ++k;
                            while (k < n && asciiSpace(t[k])) ++k;
                            found = k < n && t[k] == u';';
                        }
                    }
                }
            }
        }
        if (found) {
            if (!statement(line.mid(i, wordEnd - i))) out.insert(line.mid(nameStart, nameEnd - nameStart));
            i = j;
        } else {
            i = wordEnd;
        }
    }
}

Uses usesOf(const QString& code, const FileNames& own) {
    Uses out;
    QSet<QStringView> locals;
    // the preprocessor lines read as blank
    QString body = code;
    QChar* blank = body.data();
    for (qsizetype start = 0; start <= code.size();) {
        qsizetype end = code.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = code.size();
        const QStringView line = QStringView(code).mid(start, end - start);
        localsOf(line, locals);
        if (line.trimmed().startsWith(QLatin1Char('#')))
            for (qsizetype i = start; i < end; ++i) blank[i] = QLatin1Char(' ');
        start = end + 1;
    }
    // each identifier: not after ".", "->" or "::" (one that ends the name before it does not
    // count), and a name before "::" kept apart
    QSet<QStringView> plain, scopes;
    const char16_t* t = reinterpret_cast<const char16_t*>(body.utf16());
    const qsizetype n = body.size();
    qsizetype from = 0;
    for (qsizetype r = 0; r < n;) {
        if (!wordChar(t[r])) {
            ++r;
            continue;
        }
        qsizetype q = r;
        while (q < n && wordChar(t[q])) ++q;
        if (digit(t[r])) {
            r = q;
            continue;
        }
        qsizetype e = r;
        while (e > from && space(t[e - 1])) --e;
        const bool member = (e - 1 >= from && t[e - 1] == u'.') ||
                            (e - 2 >= from && ((t[e - 2] == u'-' && t[e - 1] == u'>') ||
                                               (t[e - 2] == u':' && t[e - 1] == u':')));
        qsizetype k = q;
        while (k < n && space(t[k])) ++k;
        const bool scope = k + 1 < n && t[k] == u':' && t[k + 1] == u':';
        from = scope ? k + 2 : q;
        if (!member) (scope ? scopes : plain).insert(QStringView(body).mid(r, q - r));
        r = from;
    }
    // the file-level declarations are the file's own names, not local ones
    for (const QStringView s : scopes) out.scopes.insert(s.toString());
    for (const QStringView p : plain) {
        const QString name = p.toString();
        const bool local = (locals.contains(p) && !own.names.contains(name)) || own.inner.contains(name);
        if (!local) out.plain.insert(name);
    }
    return out;
}

// One file of a batch as the check sees it.
struct Member {
    QString path;
    FileNames own;       // what it declares at file level
    QSet<QString> kept;  // of those, what it keeps for itself
    Uses uses;
    QSet<QString> reaching;  // its file-level using-directives, which reach the files after it
    QSet<QString> usings;    // those and the ones in its own namespace
};

// The texts of the files, read once, by their full path (the self-test gives its own).
class SourceTree {
  public:
    explicit SourceTree(bool fromDisk = true) : fromDisk_(fromDisk) {}
    void add(const QString& path, const QString& text) { texts_.insert(path, text); }
    bool has(const QString& path) {
        if (texts_.contains(path)) return true;
        return fromDisk_ && QFileInfo::exists(path);
    }
    // The text with its comments and the contents of its literals blanked.
    const QString& code(const QString& path) {
        auto it = codes_.find(path);
        if (it == codes_.end()) it = codes_.insert(path, kelvora::test::sourceParts(raw(path)).code);
        return *it;
    }

    // The text as it stands, read once.
    const QString& raw(const QString& path) {
        auto it = texts_.find(path);
        if (it == texts_.end()) {
            QFile f(path);
            QString text;
            if (fromDisk_ && f.open(QIODevice::ReadOnly)) text = QString::fromUtf8(f.readAll());
            it = texts_.insert(path, text);
        }
        return *it;
    }
    // The project headers a file includes, as found (see headersOf).
    QHash<QString, QStringList> includes;
    // What each file declares and uses, by its path and its own namespace (see fileNames, usesOf),
    // and each batch's file by its path, dirs and own namespace (see batchMember): most files
    // sit in one batch, but headers are shared. (Their entries stay where they are as more come.)
    std::unordered_map<QString, FileNames> names;
    std::unordered_map<QString, Member> members;

  private:
    bool fromDisk_;
    QHash<QString, QString> texts_;
    QHash<QString, QString> codes_;
};

// The project headers FILE includes, followed through their own includes: looked for beside the
// including file, then in DIRS.
void headersOf(SourceTree& tree, const QString& file, const QStringList& dirs, QSet<QString>& out) {
    static const QRegularExpression include(QStringLiteral("^#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    const QString key = file + QLatin1Char('|') + dirs.join(QLatin1Char('|'));
    auto it = tree.includes.find(key);
    if (it == tree.includes.end()) {
        QStringList found;
        // the included names are literals, which the code blanks: read from the text as it stands
        for (auto m = include.globalMatch(tree.raw(file)); m.hasNext();) {
            const QString name = m.next().captured(1);
            QStringList places{QFileInfo(file).absolutePath()};
            places << dirs;
            for (const QString& dir : places) {
                const QString candidate = QDir::cleanPath(dir + QLatin1Char('/') + name);
                if (tree.has(candidate)) {
                    found << candidate;
                    break;
                }
            }
        }
        it = tree.includes.insert(key, found);
    }
    const QStringList found = *it;
    for (const QString& h : found) {
        if (out.contains(h)) continue;
        out.insert(h);
        headersOf(tree, h, dirs, out);
    }
}

// Of a file's own names, those it keeps for itself: the ones its headers do not declare, and the
// functions whose parameter lists no declaration of its headers has (an overload of its own).
QSet<QString> keptNames(const FileNames& own, const QList<const FileNames*>& headers) {
    QSet<QString> kept;
    for (auto it = own.names.cbegin(); it != own.names.cend(); ++it) {
        bool declared = false;
        QSet<QString> lists;
        for (const FileNames* h : headers) {
            const auto found = h->names.constFind(it.key());
            if (found == h->names.cend()) continue;
            declared = true;
            for (const QString& l : *found) lists.insert(l);
        }
        if (!declared) {
            kept.insert(it.key());
            continue;
        }
        for (const QString& l : it.value())
            if (!lists.contains(l)) kept.insert(it.key());
    }
    return kept;
}

// The file-level names of a file of the tree, found once.
const FileNames& namesOf(SourceTree& tree, const QString& path, const QString& own) {
    const QString key = path + QLatin1Char('|') + own;
    auto it = tree.names.find(key);
    if (it == tree.names.end()) it = tree.names.emplace(key, fileNames(tree.code(path), own)).first;
    return it->second;
}

const Member& batchMember(SourceTree& tree, const QString& path, const QStringList& dirs,
                          const QString& own) {
    const QString key = path + QLatin1Char('|') + dirs.join(QLatin1Char('|')) + QLatin1Char('|') + own;
    const auto found = tree.members.find(key);
    if (found != tree.members.end()) return found->second;
    Member m;
    m.path = path;
    m.own = namesOf(tree, path, own);
    QSet<QString> headers;
    headersOf(tree, path, dirs, headers);
    QList<const FileNames*> declared;
    for (const QString& h : headers) declared << &namesOf(tree, h, QString());
    m.kept = keptNames(m.own, declared);
    m.uses = usesOf(tree.code(path), m.own);
    for (const QString& u : m.own.usings) m.usings.insert(u), m.reaching.insert(u);
    for (const QString& u : m.own.innerUsings) m.usings.insert(u);
    return tree.members.emplace(key, std::move(m)).first->second;
}

// "file: uses NAME, which FILE of the same batch keeps for itself" for each clash in a batch of
// FILES (in the order they are compiled).
QStringList clashes(SourceTree& tree, const QStringList& files, const QStringList& dirs, bool tests) {
    QList<Member> members;
    for (const QString& f : files)
        members << batchMember(tree, f, dirs, tests ? QFileInfo(f).completeBaseName() : QString());
    QStringList out;
    const auto shortName = [](const QString& p) {
        for (const QString& root : {sourceDir(), testsDir()})
            if (p.startsWith(root + QLatin1Char('/'))) return p.mid(root.size() + 1);
        return p;
    };
    for (int a = 0; a < members.size(); ++a) {
        for (int b = 0; b < members.size(); ++b) {
            if (a == b) continue;
            const Member& mine = members[a];
            const Member& other = members[b];
            QStringList names;
            for (const QString& n : mine.kept) {
                if (other.uses.plain.contains(n) ||
                    (mine.own.types.contains(n) && other.uses.scopes.contains(n)))
                    names << n;
            }
            // a using-directive reaches every file after it
            if (a < b)
                for (const QString& u : mine.reaching)
                    if (!other.usings.contains(u)) names << QStringLiteral("using namespace ") + u;
            names.sort();
            for (const QString& n : names)
                out << QStringLiteral("%1: uses %2, which %3 of the same batch keeps for itself")
                           .arg(shortName(other.path), n, shortName(mine.path));
        }
    }
    return out;
}

// The batches the build compiles: each generated source with the files it includes, in order.
struct Batch {
    QString source;
    QStringList files;
    bool tests = false;
};
QList<Batch> compiledBatches() {
    QList<Batch> out;
    static const QRegularExpression include(QStringLiteral("^#include \"(/[^\"]+\\.cpp)\""),
                                            QRegularExpression::MultilineOption);
    QDirIterator it(buildDir(), {QStringLiteral("unity_*_cxx.cxx"), QStringLiteral("tests_*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        Batch batch{path, {}, false};
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString file = m.next().captured(1);
            // the batch's own sources (moc's output comes from their headers)
            if (file.startsWith(sourceDir() + QLatin1Char('/')) ||
                file.startsWith(testsDir() + QLatin1Char('/')))
                batch.files << file;
        }
        batch.tests = !batch.files.isEmpty() && batch.files.first().startsWith(testsDir() + QLatin1Char('/'));
        if (batch.files.size() > 1) out << batch;
    }
    return out;
}

}  // namespace

class TestUnityBatches : public QObject {
    Q_OBJECT
  private slots:
    void batchesFound() {
        if (compiledBatches().isEmpty()) QSKIP("this build compiles no unity batches");
    }

    void noFileOfABatchUsesWhatAnotherKeepsForItself() {
        SourceTree tree;
        QStringList bad;
        int checked = 0;
        for (const Batch& b : compiledBatches()) {
            const QStringList dirs = b.tests
                                         ? QStringList{testsDir() + QStringLiteral("/support"), sourceDir()}
                                         : QStringList{sourceDir()};
            bad << clashes(tree, b.files, dirs, b.tests);
            ++checked;
        }
        if (checked == 0) QSKIP("this build compiles no unity batches");
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(
            bad.isEmpty(),
            qPrintable(
                QStringLiteral("%1 names of a batch's file reach another (listed above)").arg(bad.size())));
    }

    // The check itself, on made-up batches of two files: a.cpp then b.cpp, each with a header.
    void checkerFindsNamesKeptForOneFile_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("aHeader");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("tests");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("helper in an anonymous namespace")
            << "namespace {\nint width(const QWidget* w) {\n    return 1;\n}\n}  // namespace\n"
            << ""
            << "void f() {\n    g(width(nullptr));\n}\n"
            << false << QStringList{"width"};
        QTest::newRow("static function") << "static QString title() {\n    return {};\n}\n"
                                         << ""
                                         << "void f() {\n    show(title());\n}\n"
                                         << false << QStringList{"title"};
        QTest::newRow("overload the header does not declare")
            << "void show(long count) {}\nvoid show(int count) {}\n"
            << "void show(int n);\n"
            << "void f() {\n    show(2L);\n}\n"
            << false << QStringList{"show"};
        QTest::newRow("definition of what the header declares") << "void show(int count) {}\n"
                                                                << "void show(int n = 0);\n"
                                                                << "void f() {\n    show(2);\n}\n"
                                                                << false << QStringList();
        QTest::newRow("local type before ::")
            << "namespace {\nstruct mode {\n    static constexpr int Edit = 2;\n};\n}  // namespace\n"
            << ""
            << "int f() {\n    return mode::Edit;\n}\n"
            << false << QStringList{"mode"};
        QTest::newRow("function before :: answers no scope")
            << "namespace {\nQString online(const char* c) {\n    return {};\n}\n}  // namespace\n"
            << ""
            << "void f() {\n    online::mark();\n}\n"
            << false << QStringList();
        QTest::newRow("constant") << "constexpr int kTab = 2;\n"
                                  << ""
                                  << "int f() {\n    return kTab;\n}\n"
                                  << false << QStringList{"kTab"};
        QTest::newRow("array")
            << "namespace {\nconst char* const kNames[] = {\"A\", \"B\"};\n}  // namespace\n"
            << ""
            << "const char* f() {\n    return kNames[0];\n}\n"
            << false << QStringList{"kNames"};
        QTest::newRow("macro") << "#define COLUMNS 4\n"
                               << ""
                               << "int f() {\n    return COLUMNS;\n}\n"
                               << false << QStringList{"COLUMNS"};
        QTest::newRow("member call and local variable")
            << "namespace {\nQString title() {\n    return {};\n}\nint count = 0;\n}  // namespace\n"
            << ""
            << "void f(const Tab& t) {\n    int count = t.title().size();\n    g(count);\n}\n"
            << false << QStringList();
        QTest::newRow("in a comment or a literal")
            << "namespace {\nint width() {\n    return 1;\n}\n}  // namespace\n"
            << ""
            << "// width\nconst char* f() {\n    return \"width\";\n}\n"
            << false << QStringList();
        QTest::newRow("unused names") << "namespace {\nint width() {\n    return 1;\n}\n}  // namespace\n"
                                      << ""
                                      << "void f() {\n    show(2);\n}\n"
                                      << false << QStringList();
        QTest::newRow("return type with a call signature")
            << "namespace {\nstd::function<void(int)>& handler() {\n    static std::function<void(int)> h;\n"
               "    return h;\n}\n}  // namespace\n"
            << ""
            << "void f() {\n    handler()(2);\n}\n"
            << false << QStringList{"handler"};
        QTest::newRow("using-directive") << "using namespace kelvora::db;\n"
                                         << ""
                                         << "void f() {\n    show(2);\n}\n"
                                         << false << QStringList{"using namespace kelvora::db"};
        QTest::newRow("test's own namespace")
            << "namespace a {\nusing namespace kelvora::db;\nint width() {\n    return 1;\n}\n}  // "
               "namespace a\n"
            << ""
            << "namespace b {\nint f() {\n    return width();\n}\n}  // namespace b\n"
            << true << QStringList();
    }
    void checkerFindsNamesKeptForOneFile() {
        QFETCH(QString, a);
        QFETCH(QString, aHeader);
        QFETCH(QString, b);
        QFETCH(bool, tests);
        QFETCH(QStringList, found);
        SourceTree tree(false);
        const QString root = QStringLiteral("/fixture");
        tree.add(root + QStringLiteral("/a.h"), aHeader);
        tree.add(root + QStringLiteral("/b.h"), QStringLiteral("void show(int count);\n"));
        tree.add(root + QStringLiteral("/a.cpp"), QStringLiteral("#include \"a.h\"\n") + a);
        tree.add(root + QStringLiteral("/b.cpp"), QStringLiteral("#include \"b.h\"\n") + b);
        const QStringList lines =
            clashes(tree, {root + QStringLiteral("/a.cpp"), root + QStringLiteral("/b.cpp")}, {root}, tests);
        QStringList names;
        static const QRegularExpression uses(QStringLiteral("uses (.+), which"));
        for (const QString& l : lines) names << uses.match(l).captured(1);
        QCOMPARE(names, found);
    }
};

QTEST_GUILESS_MAIN(TestUnityBatches)
#include "tst_unitybatches.moc"
