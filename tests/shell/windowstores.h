#pragma once

// The stores the windows call, as the source scans find them (tests/layering/sourcetext.h): the
// functions outside widget code that change stored rows (an UPDATE in their statements, or a store
// over a version read, in their own body or through a function of their file that they call), of
// those the ones that store over a version read (a row version claimed or updated over), and the
// widget code that calls them. tst_everystore checks each store a window calls against its table
// of two workstations; tst_editormerge checks that each window's store over a version goes through
// the one editor turn.

#include "../layering/sourcetext.h"

#include <QHash>
#include <QRegularExpression>

namespace kelvora::test {

struct WindowStores {
    QList<Function> windowFunctions;  // the functions of widget code (.cpp sources)
    QString windowCode;               // all widget code, comments and literals blanked
    QStringList writing;              // the functions outside widget code that change stored rows
    QStringList overVersion;          // of those, the ones that store over a version read (not db/)
};

// The functions of one file's `functions` that match `own`, and those that call one of them, until
// no more join.
inline QStringList functionsReaching(const QList<Function>& functions,
                                     const std::function<bool(const Function&)>& own) {
    QStringList found;
    for (const Function& f : functions)
        if (!f.name.isEmpty() && !found.contains(f.name) && own(f)) found << f.name;
    for (bool grew = !found.isEmpty(); grew;) {
        grew = false;
        for (const Function& f : functions)
            if (!f.name.isEmpty() && !found.contains(f.name) && callsAny(f.code, found)) {
                found << f.name;
                grew = true;
            }
    }
    return found;
}

inline WindowStores windowStores(const QString& root) {
    static const QRegularExpression update(QStringLiteral("\"[^\"]*\\bUPDATE\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression guarded(QStringLiteral("\\b(claimRowVersion|updateOverVersion)\\s*\\("));
    QHash<QString, QString> texts;
    for (const auto& f : sourceFiles(root)) texts.insert(f.path, f.text);
    WindowStores out;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".cpp"))) continue;
        if (widgetCode(it.value(), headerOf(texts, it.key()))) {
            out.windowCode += codeOnly(it.value());
            out.windowFunctions << functions(it.key(), it.value());
            continue;
        }
        const QList<Function> own = functions(it.key(), it.value());
        for (const QString& f : functionsReaching(own, [](const Function& f) {
                 return update.match(f.body).hasMatch() || guarded.match(f.code).hasMatch();
             }))
            if (!out.writing.contains(f)) out.writing << f;
        if (it.key().startsWith(QLatin1String("db/"))) continue;
        for (const QString& f :
             functionsReaching(own, [](const Function& f) { return guarded.match(f.code).hasMatch(); }))
            if (!out.overVersion.contains(f)) out.overVersion << f;
    }
    return out;
}

}  // namespace kelvora::test
