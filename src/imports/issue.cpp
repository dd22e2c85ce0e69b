/*
 * Builds the Hungarian texts that name a file, line and field beside the reason for a failure.
 */
#include "imports/issue.h"

#include <QDir>
#include <QFileInfo>

namespace kelvora::imports {

QString Issue::text() const {
    QString out = file.isEmpty() ? QString() : QFileInfo(file).fileName();
    auto add = [&out](const QString& part) {
        if (part.isEmpty()) return;
        if (!out.isEmpty()) out += QStringLiteral(", ");
        out += part;
    };
    if (line > 0) add(QStringLiteral("%1. sor").arg(line));
    add(field);
    return out.isEmpty() ? message : out + QStringLiteral(": ") + message;
}

QString Issue::place() const {
    return fileLineText(file, line);
}

QString fileLineText(const QString& file, qint64 line) {
    QString out = QStringLiteral("A fájl: ") + QDir::toNativeSeparators(file);
    if (line > 0) out += QStringLiteral(", %1. sor").arg(line);
    return out;
}

QString unreadableFileText(const QString& reason) {
    const QString out = QStringLiteral("A fájl nem olvasható");
    return reason.isEmpty() ? out + QLatin1Char('.') : out + QStringLiteral(": ") + reason;
}

}  // namespace kelvora::imports
