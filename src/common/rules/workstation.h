#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace kelvora {

// Installation settings of the workstation that are needed before any database is reached (the
// login rules, service addresses, service logins) and the built-in names that became settings.
// They live in an INI file that only the installation writes: KELVORA_SETTINGS when set, else the
// system-wide "Kelvora/Kelvora.conf" (readable by the installation, never part of a login profile).
// An absent or empty setting switches its rule off.
class Workstation {
  public:
    static QString value(const QString& key, const QString& fallback = {});
    static QStringList list(const QString& key);  // entries separated by ';' (an entry may hold a comma)
    static bool has(const QString& key) { return !value(key).isEmpty(); }
    static QString filePath();
    // Tests and the set-up write here.
    static void setValue(const QString& key, const QString& value);
    static void sync();

  private:
    static QSettings& store();
};

// The per-user store of the login profiles and window placements ("Kelvora" application, the
// per-user settings area of the platform).
QSettings& userSettings();

}  // namespace kelvora
