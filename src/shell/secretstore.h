#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace kelvora {

// The platform's protected per-user store (the desktop's secret service through QtKeychain),
// one entry per login profile. When the store is unavailable nothing is stored, and reading gives
// nothing: the user types the database password again.
class SecretStore {
  public:
    struct Backend {
        std::function<std::optional<QString>(const QString& key)> read;
        std::function<bool(const QString& key, const QString& secret)> write;
    };
    static std::optional<QString> read(const QString& key);
    static bool write(const QString& key, const QString& secret);
    // Tests replace the platform store; an empty Backend restores it.
    static void setBackend(Backend backend);
};

}  // namespace kelvora
