/*
 * Resolves the path of one settings file and reads and writes its values through a single
 * QSettings object shared by the process. Each access goes through store(), which works out the
 * path again, so a changed KELVORA_SETTINGS takes effect on the next call. userSettings() is
 * independent of this and keeps its own object.
 */
#include "common/rules/workstation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kelvora {

namespace {
std::unique_ptr<QSettings>& storePtr() {
    static std::unique_ptr<QSettings> s;
    return s;
}
QString currentPath() {
    const QString env = qEnvironmentVariable("KELVORA_SETTINGS");
    if (!env.isEmpty()) return QFileInfo(env).absoluteFilePath();
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // system scope: the last (shared) configuration location, e.g. /etc/xdg
    const QString base = dirs.isEmpty() ? QStringLiteral("/etc/xdg") : dirs.last();
    return base + QStringLiteral("/Kelvora/Kelvora.conf");
}
}  // namespace

QSettings& Workstation::store() {
    auto& s = storePtr();
    const QString path = currentPath();
    // A changed path destroys the old object, so a reference from an earlier call must not be
    // kept.
    if (!s || s->fileName() != path) s = std::make_unique<QSettings>(path, QSettings::IniFormat);
    return *s;
}

QString Workstation::filePath() {
    return currentPath();
}

QString Workstation::value(const QString& key, const QString& fallback) {
    const QVariant v = store().value(key);
    if (!v.isValid()) return fallback;
    // QSettings reads an unquoted INI value with commas as a list, whose toString() would be
    // empty; joining gives "a,b" back.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    const QString s = v.toString();
    return s.isEmpty() ? fallback : s;
}

QStringList Workstation::list(const QString& key) {
    QStringList out;
    for (const QString& part : value(key).split(QLatin1Char(';'), Qt::SkipEmptyParts)) out << part.trimmed();
    // Parts made only of blanks are empty after trimming: "a; ;b" gives a and b.
    out.removeAll(QString());
    return out;
}

void Workstation::setValue(const QString& key, const QString& value) {
    store().setValue(key, value);
    store().sync();
}

void Workstation::sync() {
    store().sync();
}

QSettings& userSettings() {
    static QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvora"),
                       QStringLiteral("Kelvora"));
    return s;
}

}  // namespace kelvora
