/*
 * Stores a user's four settings together and decides, by comparing database names, whether the
 * backup is offered.
 */
#include "shell/usersettings.h"

#include "common/rules/workstation.h"
#include "db/connection.h"
#include "db/transaction.h"

namespace kelvora {

void sajatBeallitasokTarol(db::Connection& kapcsolat, int felhasznaloKod, const std::array<int, 4>& ertekek) {
    db::Transaction t(kapcsolat);
    for (int kod = 1; kod <= 4; ++kod) {
        // Codes start at 1 and the array at 0, so code 3 takes its value from ertekek[2].
        const int ertek = ertekek[size_t(kod - 1)];
        // one statement on the setting's unique key: two workstations at once leave one row
        kapcsolat.execute(
            QStringLiteral("INSERT INTO \"Beállítások\" (\"Kód\", \"Érték\", FelhID) VALUES (?, ?, ?) "
                           "ON CONFLICT (\"Kód\", FelhID) DO UPDATE SET \"Érték\" = excluded.\"Érték\""),
            {kod, ertek, felhasznaloKod});
    }
    // Reached only when all four statements have run; an exception from one of them leaves the
    // function before the commit.
    t.commit();
}

bool adatbazisMentesFelkinalva(const QString& aktAdatbazis) {
    const QString mento = Workstation::value(QString::fromLatin1(kMentoAdatbazisBeallitas),
                                             QString::fromLatin1(kMentoAdatbazisAlap));
    return aktAdatbazis == mento;
}

}  // namespace kelvora
