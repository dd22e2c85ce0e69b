/*
 * Writes the list of modes to a file and works out which in-force list codes are still free for a
 * mode. The free codes come from two queries compared in memory, and modozatKodUzenet turns that
 * result into the text shown to the user.
 */
#include "masterdata/modelist.h"

#include "common/rules/listexport.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/procedures.h"

namespace kelvora::masterdata {

QString modozatListaKeszit(db::Connection& conn) {
    const db::ResultSet sorok = db::Procedures::call(conn, QStringLiteral("modozatlista"));
    const QString utvonal = writeListFile(sorok, QStringLiteral("Modozatlista"));
    if (!utvonal.isEmpty()) ListaFajlMegnyit(utvonal);
    return utvonal;
}

QStringList szabadModozatKodok(db::Connection& conn, qint32 biztKod) {
    const db::ResultSet kodok = conn.query(
        QStringLiteral(
            "SELECT DISTINCT allomany.modozatkod FROM allomany WHERE allomany.fobiztkod IN "
            "(SELECT \"főbiztosító\".ID FROM \"főbiztosító\" INNER JOIN Biztosit "
            "ON \"főbiztosító\".\"RövidNév\" = Biztosit.\"Főbiztosító\" WHERE Biztosit.BiztKod = ?) "
            "AND allomany.modozatkod IS NOT NULL ORDER BY allomany.modozatkod"),
        {biztKod});
    const db::ResultSet modok =
        conn.query(QStringLiteral("SELECT BiztositoKod FROM Modozat WHERE BiztositoKod IS NOT NULL"));
    QStringList elejek;
    for (int r = 0; r < modok.recordCount(); ++r) elejek << db::foldText(modok.at(r, 0).toString());

    QStringList szabad;
    for (int r = 0; r < kodok.recordCount(); ++r) {
        const QString kod = kodok.at(r, 0).toString();
        // The closing ";" makes the match cover a whole code: "12;" is not claimed by a mode whose
        // BiztositoKod is "123;", while the bare "12" would be. Both sides are folded before they
        // are compared.
        const QString minta = db::foldText(kod + QLatin1Char(';'));
        bool foglalt = false;
        for (const QString& e : elejek)
            if (e.startsWith(minta)) {
                foglalt = true;
                break;
            }
        if (!foglalt && !szabad.contains(kod)) szabad << kod;
    }
    return szabad;
}

QString modozatKodUzenet(const QStringList& kodok) {
    if (kodok.isEmpty()) return QStringLiteral("Nincs ilyen módozatkód.");
    QString osszefuzve;
    // Each code keeps its own ";", the last one too, so A1 and B2 give "A1;B2;", the form in which
    // a claim is matched.
    for (const QString& k : kodok) osszefuzve += k + QLatin1Char(';');
    return QStringLiteral("A használható módozatkódok: ") + QStringLiteral("\r\n") + osszefuzve;
}

}  // namespace kelvora::masterdata
