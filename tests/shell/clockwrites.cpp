#include "clockwrites.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace kelvora::test {

namespace {

const QString kNow = QStringLiteral("@NOW@");
const QString kOther = QStringLiteral("@X@");

// The text without its comments (line breaks kept), string and character literals as they are.
QString withoutComments(const QString& text) {
    QString out;
    out.reserve(text.size());
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        switch (state) {
            case Code:
                if (c == u'/' && next == u'/') {
                    state = Line;
                    continue;
                }
                if (c == u'/' && next == u'*') {
                    state = Block;
                    ++i;
                    continue;
                }
                if (c == u'"') state = Str;
                if (c == u'\'') state = Chr;
                out += c;
                break;
            case Line:
                if (c == u'\n') {
                    state = Code;
                    out += c;
                }
                break;
            case Block:
                if (c == u'\n') out += c;
                if (c == u'*' && next == u'/') {
                    state = Code;
                    ++i;
                }
                break;
            case Str:
            case Chr:
                out += c;
                if (c == u'\\') {
                    if (i + 1 < text.size()) out += text[++i];
                } else if ((state == Str && c == u'"') || (state == Chr && c == u'\'')) {
                    state = Code;
                }
                break;
        }
    }
    return out;
}

// The end of the literal that starts at i (the index after its closing quote).
qsizetype literalEnd(const QString& s, qsizetype i) {
    const QChar quote = s[i];
    for (++i; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        if (s[i] == quote) return i + 1;
    }
    return s.size();
}

// The index of the bracket that closes the one at open, literals skipped.
qsizetype closing(const QString& s, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            i = literalEnd(s, i) - 1;
            continue;
        }
        if (c == u'(' || c == u'{' || c == u'[') ++depth;
        if (c == u')' || c == u'}' || c == u']') {
            if (--depth == 0) return i;
        }
    }
    return s.size();
}

// The parts of a list at its top-level commas (literals and brackets kept whole).
QStringList topLevel(const QString& s) {
    QStringList parts;
    QString cur;
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = literalEnd(s, i);
            cur += s.mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == u'(' || c == u'{' || c == u'[') ++depth;
        if (c == u')' || c == u'}' || c == u']') --depth;
        if (c == u',' && depth == 0) {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty()) parts << cur;
    return parts;
}

// An expression of C++ that gives the present time: the dialect's now(), a variable or member
// named now (which the writers fill from it), the machine's clock.
bool isClock(const QString& code) {
    static const QRegularExpression rx(QStringLiteral("\\bnow\\b|currentDateTime\\s*\\("));
    return rx.match(code).hasMatch();
}

// The statements of a text, each with the line it starts on: split at semicolons outside
// parentheses and at the braces of blocks (also of a lambda passed as an argument), literals kept.
QVector<QPair<int, QString>> statements(const QString& text) {
    QVector<QPair<int, QString>> out;
    QString cur;
    QVector<QChar> open;  // '(' '[' for brackets, '{' for a list, 'B' for a block
    int line = 1, start = 1;
    auto cut = [&] {
        if (!cur.trimmed().isEmpty()) out.append({start, cur});
        cur.clear();
        start = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = literalEnd(text, i);
            const QString lit = text.mid(i, end - i);
            if (cur.trimmed().isEmpty()) start = line;
            line += int(lit.count(u'\n'));
            cur += lit;
            i = end - 1;
            continue;
        }
        if (c == u'\n') ++line;
        if (c == u'(' || c == u'[') open << c;
        if ((c == u')' || c == u']') && !open.isEmpty()) open.removeLast();
        if (c == u';' && (open.isEmpty() || open.last() == u'B')) {
            cut();
            continue;
        }
        if (c == u'{') {
            // a block follows a condition, a signature, a lambda's captures, a label, a keyword that
            // opens one, or nothing; any other brace opens a list (of values, an initializer)
            static const QRegularExpression block(
                QStringLiteral("(?:^|[;:)\\]]|\\b(?:else|try|do|const|override|noexcept|mutable|final)|"
                               "\\b(?:namespace|struct|class|enum|union)\\b[^;{()]*)$"));
            const bool list = !block.match(cur.trimmed()).hasMatch();
            if (!list) {
                open << QChar(u'B');
                cut();
                continue;
            }
            open << c;
        }
        if (c == u'}' && !open.isEmpty()) {
            const QChar was = open.takeLast();
            if (was == u'B') {
                cut();
                continue;
            }
        }
        if (cur.trimmed().isEmpty()) start = line;
        cur += c;
    }
    cut();
    return out;
}

// The content of a C++ string literal (its prefix and quotes removed, simple escapes read).
QString literalText(const QString& lit) {
    const qsizetype open = lit.indexOf(u'"');
    QString body = lit.mid(open + 1, lit.size() - open - 2);
    body.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    body.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return body;
}

// The SQL of a statement with every present time as @NOW@ and every other value spliced in by
// code as @X@, the "?" of a bound present time as @NOW@ too.
struct StatementSql {
    QString sql;
    int line = 0;
};

StatementSql sqlOf(const QString& statement, int firstLine) {
    // 1. the .arg() calls, each with the clocks among its values, cut out of the text
    QString s = statement;
    QVector<QVector<bool>> argCalls;
    static const QRegularExpression argCall(QStringLiteral("\\.arg\\s*\\("));
    for (qsizetype from = 0;;) {
        // the next call outside literals
        qsizetype at = -1;
        for (qsizetype i = from; i < s.size(); ++i) {
            if (s[i] == u'"' || s[i] == u'\'') {
                i = literalEnd(s, i) - 1;
                continue;
            }
            const auto m = argCall.match(s, i, QRegularExpression::NormalMatch,
                                         QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                at = i;
                break;
            }
        }
        if (at < 0) break;
        const qsizetype open = s.indexOf(u'(', at);
        const qsizetype close = closing(s, open);
        QVector<bool> clocks;
        for (const QString& a : topLevel(s.mid(open + 1, close - open - 1))) clocks << isClock(a);
        argCalls << clocks;
        s.remove(at, close - at + 1);
        from = at;
    }

    // 2. the literals of the SQL text, in order, while only concatenation stands between them
    StatementSql out;
    static const QRegularExpression glue(QStringLiteral(
        "^[\\s)+]*(?:(?:QStringLiteral|QString|QLatin1String|QString::fromUtf8|u8?|R|L)\\s*\\(?\\s*)?$"));
    static const QRegularExpression splice(
        QStringLiteral("^[\\s)]*\\+(.*)\\+[\\s(]*(?:QStringLiteral|QString|QLatin1String)?\\s*\\(?\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    qsizetype i = 0, lastEnd = -1;
    for (; i < s.size(); ++i) {
        if (s[i] == u'\'') {
            i = literalEnd(s, i) - 1;
            continue;
        }
        if (s[i] != u'"') continue;
        const qsizetype end = literalEnd(s, i);
        // the prefix letters of the literal belong to it
        if (lastEnd >= 0) {
            const QString between = s.mid(lastEnd, i - lastEnd);
            if (!glue.match(between).hasMatch()) {
                const auto m = splice.match(between);
                if (!m.hasMatch()) break;
                out.sql += isClock(m.captured(1)) ? kNow : kOther;
            }
        } else {
            out.line = firstLine + int(s.left(i).count(u'\n'));
        }
        out.sql += literalText(s.mid(i, end - i));
        lastEnd = end;
        i = end - 1;
    }
    if (lastEnd < 0) return out;

    // 3. the .arg() values in place of the placeholders they fill (the lowest numbers first)
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+)"));
    for (const QVector<bool>& call : argCalls) {
        QList<int> numbers;
        for (auto it = placeholder.globalMatch(out.sql); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            if (!numbers.contains(n)) numbers << n;
        }
        std::sort(numbers.begin(), numbers.end());
        for (int k = 0; k < call.size() && k < numbers.size(); ++k)
            out.sql.replace(QRegularExpression(QStringLiteral("%%1(?!\\d)").arg(numbers[k])),
                            call[k] ? kNow : kOther);
    }

    // 4. the bound values: a present time of the machine's clock in the list after the SQL
    const qsizetype listOpen = s.indexOf(u'{', lastEnd);
    if (listOpen >= 0) {
        const QStringList values = topLevel(s.mid(listOpen + 1, closing(s, listOpen) - listOpen - 1));
        static const QRegularExpression nowCall(QStringLiteral("\\bnow\\s*\\(\\)"));
        qsizetype pos = 0;
        for (int k = 0; k < values.size(); ++k) {
            pos = out.sql.indexOf(u'?', pos);
            if (pos < 0) break;
            if (values[k].contains(QLatin1String("currentDateTime")) || values[k].contains(nowCall)) {
                out.sql.replace(pos, 1, kNow);
                pos += kNow.size();
            } else {
                ++pos;
            }
        }
    }

    // 5. the database's clock written in SQL itself
    static const QRegularExpression sqlClock(
        QStringLiteral("\\b(?:CURRENT_TIMESTAMP|LOCALTIMESTAMP|GETDATE\\s*\\(\\s*\\)|NOW\\s*\\(\\s*\\))|"
                       "datetime\\s*\\(\\s*'now'[^)]*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    out.sql.replace(sqlClock, kNow);
    return out;
}

QString bareName(QString name) {
    name = name.trimmed();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0 && !name.endsWith(u'"'))
        name = name.mid(dot + 1);
    if (name.startsWith(u'"') && name.endsWith(u'"')) name = name.mid(1, name.size() - 2);
    if (const qsizetype dot = name.lastIndexOf(QStringLiteral("\".\"")); dot >= 0) name = name.mid(dot + 3);
    return name;
}

const QString kIdent = QStringLiteral("(\"(?:[^\"]|\"\")+\"|[^\\s,()=;]+)");

void writesOf(const StatementSql& st, const QString& file, QVector<ClockWrite>& out) {
    const QString& sql = st.sql;
    if (!sql.contains(kNow)) return;
    static const QRegularExpression update(
        QStringLiteral("\\bUPDATE\\s+") + kIdent + QStringLiteral("\\s+(?:AS\\s+\\w+\\s+)?SET\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setEnd(QStringLiteral("\\s(?:WHERE|FROM|RETURNING)\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assignment(
        QStringLiteral("^\\s*") + kIdent + QStringLiteral("\\s*=(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = update.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        QString rest = sql.mid(m.capturedEnd());
        // the SET list ends at the first top-level WHERE, FROM or RETURNING
        int depth = 0;
        qsizetype end = rest.size();
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (rest[i] == u'(') ++depth;
            if (rest[i] == u')') --depth;
            if (depth == 0 && setEnd
                                  .match(rest, i, QRegularExpression::NormalMatch,
                                         QRegularExpression::AnchorAtOffsetMatchOption)
                                  .hasMatch()) {
                end = i;
                break;
            }
        }
        for (const QString& a : topLevel(rest.left(end))) {
            const auto am = assignment.match(a);
            if (am.hasMatch() && am.captured(2).contains(kNow))
                out.append({file, st.line, bareName(m.captured(1)), bareName(am.captured(1))});
        }
    }
    static const QRegularExpression insert(
        QStringLiteral("\\bINSERT\\s+INTO\\s+") + kIdent + QStringLiteral("\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression values(QStringLiteral("^\\s*(VALUES\\s*\\(|SELECT\\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression selectEnd(QStringLiteral("\\sFROM\\s"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (auto it = insert.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const qsizetype open = m.capturedEnd() - 1;
        const qsizetype close = closing(sql, open);
        const QStringList columns = topLevel(sql.mid(open + 1, close - open - 1));
        const QString after = sql.mid(close + 1);
        const auto vm = values.match(after);
        if (!vm.hasMatch()) continue;
        QString list;
        if (vm.captured(1).startsWith(QLatin1String("VALUES"), Qt::CaseInsensitive)) {
            const qsizetype vOpen = vm.capturedEnd() - 1;
            list = after.mid(vOpen + 1, closing(after, vOpen) - vOpen - 1);
        } else {
            list = after.mid(vm.capturedEnd());
            const auto fm = selectEnd.match(list);
            if (fm.hasMatch()) list = list.left(fm.capturedStart());
        }
        const QStringList vals = topLevel(list);
        for (int k = 0; k < columns.size() && k < vals.size(); ++k)
            if (vals[k].contains(kNow))
                out.append({file, st.line, bareName(m.captured(1)), bareName(columns[k])});
    }
}

}  // namespace

QVector<ClockWrite> clockWritesIn(const QString& text, const QString& file) {
    static const QRegularExpression sqlNow(QStringLiteral("CURRENT_TIMESTAMP|LOCALTIMESTAMP|GETDATE|'now'"),
                                           QRegularExpression::CaseInsensitiveOption);
    QVector<ClockWrite> out;
    // a statement is a piece of the text: a text without a clock has no statement with one
    const QString code = withoutComments(text);
    if (!isClock(code) && !code.contains(sqlNow)) return out;
    for (const auto& [line, statement] : statements(code)) {
        if (!isClock(statement) && !statement.contains(sqlNow)) continue;
        writesOf(sqlOf(statement, line), file, out);
    }
    return out;
}

QVector<ClockWrite> clockWrites(const QString& sourceFolder) {
    QVector<ClockWrite> out;
    QDirIterator it(sourceFolder, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        out += clockWritesIn(QString::fromUtf8(f.readAll()), path.mid(sourceFolder.size() + 1));
    }
    return out;
}

}  // namespace kelvora::test
