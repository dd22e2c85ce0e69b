/*
 * Fills the session with the settings that a login brings in. It first drops the settings kept
 * from an earlier read, then works out the rights level, hides menu entries and copies values from
 * the user's record, the per-user table and the installation rows. The reading steps are wrapped
 * in skipOnFailure, so one that throws leaves its session value as it was and the next still runs.
 * The scan mode must be settled before the test that hides DokuScan.
 */
#include "shell/loginsettings.h"

#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "db/dberror.h"

#include <optional>

namespace kelvora {

namespace {
// The settings as this login read them; throws DbError when the read fails.
const InstallationSettings& beallitasok(db::Connection& fo) {
    return InstallationSettings::atLogin(fo);
}

// One D_Set row; nullopt when it is missing.
std::optional<InstallationSetting> setRow(db::Connection& fo, int id) {
    return beallitasok(fo).row(id);
}

// An integer the old way (CInt); a null gives 0 for the settings that say so.
int asInt(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    return legacy::toInt32(v);
}

template <typename F>
void skipOnFailure(F&& f) {
    // Catches what derives from std::exception. Assignments made before the throw stay, so a step
    // should set its target last.
    try {
        f();
    } catch (const std::exception&) {
        // a setting that cannot be read keeps its default; the login goes on
    }
}

bool rowIsOne(db::Connection& fo, int id) {
    return beallitasok(fo).isOn(id);
}
}  // namespace

void BeallitasokBeolvas(const std::function<void(const QString&)>& elrejt) {
    Munkamenet& m = munkamenet();
    db::Connection& fo = m.fo();
    // The login's settings step reads the rows afresh; what it reads serves the rest of the login.
    InstallationSettings::forgetLogin();
    // The session's level serves as the fallback when the user's record cannot be read. A null
    // UkJogSzint is no failure: it gives 0, which matches none of the levels below.
    int csoport = m.JogSzint;
    skipOnFailure([&] { csoport = asInt(m.FelhasznaloRekord.value(QStringLiteral("UkJogSzint"))); });

    if (csoport == 5 || csoport == 7 || csoport == 8 || csoport == 9) {
        // An entry is hidden when its row is read and is not on; if the read throws, the entry
        // stays visible.
        skipOnFailure([&] {
            if (!rowIsOne(fo, 5)) elrejt(QStringLiteral("MellKarbTart"));
        });
        skipOnFailure([&] {
            if (!rowIsOne(fo, 6)) elrejt(QStringLiteral("FelulJut"));
        });
        if (csoport == 9)
            skipOnFailure([&] {
                if (!rowIsOne(fo, 27)) elrejt(QStringLiteral("Szla"));
            });
    }

    skipOnFailure([&] {
        const QVariant csak = m.FelhasznaloRekord.value(QStringLiteral("CsakSaját"));
        // Null leaves both session values alone, while 0 clears both. With 1 the user's code goes
        // to CsakSajatAdat, with 2 to SajatUkKod, and the other one becomes 0; a value such as 3
        // changes neither.
        if (csak.isNull()) return;
        const int k = asInt(csak);
        const QVariant ukkod = m.FelhasznaloRekord.value(QStringLiteral("UKKOD"));
        if (k == 0) {
            m.CsakSajatAdat = 0;
            m.SajatUkKod = 0;
        } else if (k == 1) {
            m.CsakSajatAdat = ukkod;
            m.SajatUkKod = 0;
        } else if (k == 2) {
            m.CsakSajatAdat = 0;
            m.SajatUkKod = ukkod;
        }
    });

    const int defaults[4] = {1, 2, 1, 1};
    for (int kod = 1; kod <= 4; ++kod) {
        skipOnFailure([&] {
            const db::ResultSet rs = fo.query(
                QStringLiteral("SELECT \"Érték\" FROM \"Beállítások\" WHERE \"Kód\" = ? AND FelhID = ?"),
                {kod, m.FelhasznaloKod});
            // The default applies when the row is missing: kod 2 without a row gives defaults[1],
            // which is 2. A row holding null is not missing, so settings 1 to 3 then become 0.
            QVariant v = rs.recordCount() ? rs.at(0, 0) : QVariant(defaults[kod - 1]);
            switch (kod) {
                case 1:
                    m.Beallitas1 = asInt(v);
                    break;
                case 2:
                    m.Beallitas2 = asInt(v);
                    break;
                case 3:
                    m.Beallitas3 = asInt(v);
                    break;
                case 4:
                    m.Beallitas4 = v;
                    break;
            }
        });
    }

    auto intSetting = [&](int id, int& target, int missing) {
        // `missing` stands in for an absent row; a failed read leaves the target unchanged.
        skipOnFailure([&] { target = setRow(fo, id) ? beallitasok(fo).wholeNumber(id) : missing; });
    };
    skipOnFailure([&] { m.SetErtek12 = beallitasok(fo).wholeNumber(12); });
    skipOnFailure([&] { m.CegKulcs = beallitasok(fo).note(13); });
    intSetting(16, m.SetErtek16, 1);
    skipOnFailure([&] {
        const auto r = setRow(fo, 17);
        if (!r) {
            m.SzkennelesMod = 0;
            return;
        }
        // A start number other than 0 overrides the row: "2" at the start and 1 in the row give
        // "2". Without row 17 the mode is 0 whatever the start number says.
        const auto szam = legacy::numericValue(m.InditasiSzam);
        m.SzkennelesMod = (szam && *szam != 0) ? QVariant(m.InditasiSzam) : r->value;
    });
    if (untypedEquals(m.SzkennelesMod, 0)) elrejt(QStringLiteral("DokuScan"));
    skipOnFailure([&] { m.SetErtek31 = setRow(fo, 31) ? beallitasok(fo).text(31) : QStringLiteral("1"); });
    skipOnFailure([&] { m.FaxMappa = beallitasok(fo).note(20); });
    skipOnFailure([&] {
        const auto r = setRow(fo, 21);
        m.AjanlatTovabbitasMod = r ? r->value : QVariant(2);
    });
    intSetting(22, m.SetErtek22, 0);
    intSetting(25, m.SetErtek25, 0);
    intSetting(26, m.SetErtek26, 1);
    intSetting(28, m.SetErtek28, 0);
    skipOnFailure([&] {
        const auto r = setRow(fo, 32);
        m.SetErtek32 = r ? r->value : QVariant(0);
    });
}

}  // namespace kelvora
