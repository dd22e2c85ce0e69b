#pragma once

// What the source scans share: the sources of src/ with their texts, and a text with its comments
// blanked (string and character literals kept, line breaks kept so that positions stay the same).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>

namespace kelvora::test {

struct SourceFile {
    QString path;  // relative to src/
    QString text;
};

inline QList<SourceFile> sourceFiles(const QString& root) {
    QList<SourceFile> out;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        out.append({base.relativeFilePath(path), QString::fromUtf8(f.readAll())});
    }
    return out;
}

inline QString withoutComments(const QString& text) {
    QString out = text;
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        switch (state) {
            case Code:
                if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                    state = Line;
                    out[i] = QLatin1Char(' ');
                } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                    state = Block;
                    out[i] = QLatin1Char(' ');
                } else if (c == QLatin1Char('"')) {
                    state = Str;
                } else if (c == QLatin1Char('\'') && !(i > 0 && text[i - 1].isLetterOrNumber())) {
                    state = Chr;  // a digit separator (1'000) is no character literal
                }
                break;
            case Line:
                if (c == QLatin1Char('\n'))
                    state = Code;
                else
                    out[i] = QLatin1Char(' ');
                break;
            case Block:
                if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                    out[i] = out[i + 1] = QLatin1Char(' ');
                    ++i;
                    state = Code;
                } else if (c != QLatin1Char('\n')) {
                    out[i] = QLatin1Char(' ');
                }
                break;
            case Str:
            case Chr:
                if (c == QLatin1Char('\\'))
                    ++i;
                else if (c == (state == Str ? QLatin1Char('"') : QLatin1Char('\'')) || c == QLatin1Char('\n'))
                    state = Code;
                break;
        }
    }
    return out;
}

// The 1-based line of a position.
inline int lineAt(const QString& text, qsizetype pos) {
    return int(text.left(pos).count(QLatin1Char('\n'))) + 1;
}

}  // namespace kelvora::test
