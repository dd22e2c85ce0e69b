// Lists ordered by a name are ordered in Hungarian order, through the one order of the database
// layer (Dialect::orderByText(), db/dialect.h), on both backends. This test reads every source of
// src/ and fails on an ORDER BY that orders by a name column by itself (byte order: "Ábrahám" after
// "Zoltán", lower case after upper case) or by the folded form of a text (accents still in byte
// order). A search that stops at a limit straight from the folded index says so with
// Dialect::foldedOrder() and sorts the rows it keeps with db::textLess().
#include "sourcetext.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The columns that hold names and descriptions shown in lists (clients, agents, users, insurers,
// modes, code tables, payers, document types, towns), lower case, without a table prefix.
const QSet<QString>& nameColumns() {
    static const QSet<QString> names{
        QStringLiteral("ugnev"),        QStringLiteral("uknev"),         QStringLiteral("fneve"),
        QStringLiteral("nev"),          QStringLiteral("neve"),          QStringLiteral("biztneve"),
        QStringLiteral("biztnev"),      QStringLiteral("biztosítóneve"), QStringLiteral("modneve"),
        QStringLiteral("ajneve"),       QStringLiteral("megnevezés"),    QStringLiteral("megnevezes"),
        QStringLiteral("megn"),         QStringLiteral("pnev"),          QStringLiteral("finneve"),
        QStringLiteral("szerzodoneve"), QStringLiteral("uzletkotonev"),  QStringLiteral("hivnev"),
        QStringLiteral("leiras"),       QStringLiteral("varos"),         QStringLiteral("ugvaros"),
        QStringLiteral("befizeto"),     QStringLiteral("idoszaknev"),    QStringLiteral("biztosito"),
    };
    return names;
}

// Where the terms of an ORDER BY end: the statement's limit, the end of a parenthesis, or the next
// statement in the same expression.
qsizetype clauseEnd(const QString& literals, qsizetype from, qsizetype end) {
    static const QRegularExpression stop(QStringLiteral("\\b(?:LIMIT|OFFSET|SELECT|FROM|WHERE|UNION)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    for (qsizetype i = from; i < end; ++i) {
        const QChar c = literals[i];
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')') && --depth < 0) return i;
    }
    const QRegularExpressionMatch m = stop.match(literals.mid(from, end - from));
    return m.hasMatch() ? from + m.capturedStart() : end;
}

QStringList termsOf(const QString& clause) {
    QStringList out;
    int depth = 0;
    QString term;
    for (const QChar c : clause) {
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')')) --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            out << term;
            term.clear();
        } else {
            term += c;
        }
    }
    out << term;
    return out;
}

// The name column a term orders by, or nothing.
QString nameTerm(QString term) {
    static const QRegularExpression direction(
        QStringLiteral("\\s+(?:ASC|DESC|NULLS\\s+(?:FIRST|LAST))\\b.*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^(?:[\\w]+\\.)?([\\w]+)$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    term.remove(QStringLiteral("\\\""));
    term = term.simplified();
    term.remove(direction);
    const QRegularExpressionMatch m = column.match(term);
    if (!m.hasMatch()) return {};
    const QString name = m.captured(1).toLower();
    return nameColumns().contains(name) ? m.captured(1) : QString();
}

// The sources with the calls that write an order blanked, name and arguments (the names inside
// them are ordered through the one order already): the literals and the code.
struct WithoutOrderCalls {
    QString literals;
    QString code;
};

WithoutOrderCalls withoutOrderCalls(const kelvora::test::SourceParts& parts) {
    static const QRegularExpression call(QStringLiteral("\\b(?:orderByText|foldedOrder)\\s*\\("));
    WithoutOrderCalls out{parts.literals, parts.code};
    auto it = call.globalMatch(parts.code);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int depth = 1;
        for (qsizetype i = m.capturedStart(); i < parts.code.size() && depth > 0; ++i) {
            if (i >= m.capturedEnd()) {
                if (parts.code[i] == QLatin1Char('(')) ++depth;
                if (parts.code[i] == QLatin1Char(')')) --depth;
            }
            if (parts.code[i] == QLatin1Char('\n')) continue;
            out.literals[i] = QLatin1Char(' ');
            out.code[i] = QLatin1Char(' ');
        }
    }
    return out;
}

// The text of an order's terms: from ORDER BY to the end of its literal, on through the literals
// joined to it (adjacent, or added with + beside the order's own calls and variables), to the end
// of the statement at most.
QString clauseText(const WithoutOrderCalls& w, qsizetype from, qsizetype statementEnd) {
    static const QRegularExpression connector(QStringLiteral(
        "^\\s*\\)?\\s*(?:\\+\\s*[\\w.:>()-]*\\s*)*(?:(?:QStringLiteral|QLatin1String|u)\\s*\\(\\s*)?$"));
    QString out;
    qsizetype pos = from;
    for (;;) {
        const qsizetype close = w.code.indexOf(QLatin1Char('"'), pos);
        if (close < 0 || close >= statementEnd) {
            out += w.literals.mid(pos, statementEnd - pos);
            break;
        }
        out += w.literals.mid(pos, close - pos) + QLatin1Char(' ');
        const qsizetype open = w.code.indexOf(QLatin1Char('"'), close + 1);
        if (open < 0 || open >= statementEnd) break;
        if (!connector.match(w.code.mid(close + 1, open - close - 1)).hasMatch()) break;
        pos = open + 1;
    }
    return out;
}

// The arguments of the first .arg() call from a position on (the code's own commas and
// parentheses, literals blanked).
QStringList argArguments(const QString& code, qsizetype from, qsizetype end) {
    const qsizetype call = code.indexOf(QStringLiteral(".arg("), from);
    if (call < 0 || call >= end) return {};
    QStringList out;
    QString arg;
    int depth = 1;
    for (qsizetype i = call + 5; i < code.size() && depth > 0; ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')') && --depth == 0) break;
        if (c == QLatin1Char(',') && depth == 1) {
            out << arg;
            arg.clear();
        } else {
            arg += c;
        }
    }
    out << arg;
    return out;
}

// Whether the order's place is filled by the folded form of a text: the literal that ends with
// ORDER BY followed by "+ ...fold(", or an ORDER BY %N whose argument N is a fold() call.
bool foldedInPlace(const kelvora::test::SourceParts& parts, const QString& literals, qsizetype from,
                   qsizetype statementEnd) {
    static const QRegularExpression folded(QStringLiteral("\\bfold\\s*\\("));
    static const QRegularExpression appended(
        QStringLiteral("^\\s*\\)?\\s*\\+\\s*[\\w.()>-]*?\\bfold\\s*\\("));
    static const QRegularExpression placeholder(QStringLiteral("^\\s*%(\\d)"));
    const qsizetype quote = parts.code.indexOf(QLatin1Char('"'), from);
    if (quote < 0 || quote >= statementEnd) return false;
    if (literals.mid(from, quote - from).trimmed().isEmpty() &&
        appended.match(parts.code.mid(quote + 1, statementEnd - quote - 1)).hasMatch())
        return true;
    const QRegularExpressionMatch p = placeholder.match(literals.mid(from, quote - from));
    if (!p.hasMatch()) return false;
    const QStringList args = argArguments(parts.code, quote, statementEnd);
    const int n = p.captured(1).toInt();
    return n >= 1 && n <= args.size() && folded.match(args[n - 1]).hasMatch();
}

QStringList nameOrders(const QString& source) {
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const kelvora::test::SourceParts parts = kelvora::test::sourceParts(source);
    const WithoutOrderCalls w = withoutOrderCalls(parts);
    QStringList out;
    QSet<int> lines;
    auto it = orderBy.globalMatch(w.literals);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype from = m.capturedEnd();
        qsizetype statementEnd = parts.code.indexOf(QLatin1Char(';'), from);
        if (statementEnd < 0) statementEnd = parts.code.size();
        const QString clause = clauseText(w, from, statementEnd);
        const int line = kelvora::test::lineAt(source, m.capturedStart());
        QStringList found;
        for (const QString& term : termsOf(clause.left(clauseEnd(clause, 0, clause.size())))) {
            const QString name = nameTerm(term);
            if (!name.isEmpty()) found << name;
        }
        if (foldedInPlace(parts, w.literals, from, statementEnd)) found << QStringLiteral("fold()");
        if (found.isEmpty() || lines.contains(line)) continue;
        lines.insert(line);
        out << QStringLiteral("%1: ORDER BY %2").arg(line).arg(found.join(QStringLiteral(", ")));
    }
    return out;
}

}  // namespace

class TestNameOrders : public QObject {
    Q_OBJECT
  private slots:
    void finds_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("plain name") << "q(QStringLiteral(\"SELECT * FROM Ugyfel ORDER BY UGNEV\"));" << 1;
        QTest::newRow("prefixed, second term")
            << "q(QStringLiteral(\"SELECT * FROM Uzkot K ORDER BY K.UKKOD, K.UKNEV DESC\"));" << 1;
        QTest::newRow("quoted")
            << "q(QStringLiteral(\"SELECT * FROM x F ORDER BY F.\\\"BiztosítóNeve\\\"\"));" << 1;
        QTest::newRow("lower case") << "q(\"select id, nev from d_csoport order by nev\");" << 1;
        QTest::newRow("across literals") << "q(QStringLiteral(\"SELECT * FROM Biztosit ORDER BY \"\n"
                                            "    \"BiztNeve, BiztKod LIMIT ?\"), {1});"
                                         << 1;
        QTest::newRow("before a limit") << "q(u(\"SELECT * FROM Ugyfel ORDER BY UGNEV LIMIT 5\"));" << 1;
        QTest::newRow("folded") << "q(QStringLiteral(\"SELECT * FROM Ugyfel ORDER BY \") + d.fold(col));"
                                << 1;
        QTest::newRow("folded argument")
            << "q(QStringLiteral(\"SELECT * FROM Ugyfel ORDER BY %1\").arg(d.fold(c)));" << 1;
        QTest::newRow("index order of a search") << "q(QStringLiteral(\"SELECT * FROM Ugyfel ORDER BY \") + "
                                                    "d.foldedOrder(col) + QStringLiteral(\" LIMIT ?\"));"
                                                 << 0;
        QTest::newRow("through the order")
            << "q(QStringLiteral(\"SELECT * FROM Ugyfel ORDER BY %1\").arg(d.orderByText(\"UGNEV\")));" << 0;
        QTest::newRow("folded in the WHERE")
            << "q(QStringLiteral(\"SELECT * FROM B b JOIN F f ON %1 WHERE x = ? ORDER BY b.BiztKod\")\n"
               "      .arg(d.fold(QStringLiteral(\"b.F\")) + QStringLiteral(\" = f.R\")));"
            << 0;
        QTest::newRow("through the order, split") << "q(QStringLiteral(\"SELECT * FROM K ORDER BY \") + "
                                                     "d.orderByText(QStringLiteral(\"K.UKNEV\")) +\n"
                                                     "  QStringLiteral(\", K.UKKOD\"));"
                                                  << 0;
        QTest::newRow("name after the order's call") << "q(QStringLiteral(\"SELECT * FROM K ORDER BY \") + "
                                                        "d.orderByText(QStringLiteral(\"G.nev\")) +\n"
                                                        "  QStringLiteral(\", K.UKNEV\"));"
                                                     << 1;
        QTest::newRow("name before the arguments") << "q(QStringLiteral(\"SELECT %1 FROM P WHERE P.Tipus %2 "
                                                      "'J' ORDER BY P.Datum, P.SzerzodoNeve\")\n"
                                                      "      .arg(cols, QStringLiteral(\"=\")));"
                                                   << 1;
        QTest::newRow("keys") << "q(QStringLiteral(\"SELECT * FROM Ugyfel ORDER BY UGKOD, ID DESC\"));" << 0;
        QTest::newRow("window order")
            << "q(\"SELECT ROW_NUMBER() OVER (ORDER BY id) FROM x ORDER BY id\");" << 0;
        QTest::newRow("name in another statement")
            << "q(QStringLiteral(\"SELECT * FROM Ugyfel ORDER BY UGKOD\")); q(\"SELECT UGNEV FROM Ugyfel\");"
            << 0;
        QTest::newRow("in a comment") << "// ORDER BY UGNEV\nint x;" << 0;
    }
    void finds() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(nameOrders(source).size(), found);
    }

    void namesAreOrderedThroughTheOneOrder() {
        QStringList problems;
        const auto files = kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR));
        QVERIFY(files.size() > 100);
        for (const auto& f : files)
            for (const QString& p : nameOrders(f.text)) problems << f.path + QLatin1Char(':') + p;
        for (const QString& p : problems) qWarning().noquote() << p;  // the failure's text is cut short
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestNameOrders)
#include "tst_nameorders.moc"
