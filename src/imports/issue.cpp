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

}  // namespace kelvora::imports
