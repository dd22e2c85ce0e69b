/*
 * Runs the reads behind the agent editor. Groups, the agent's row and the installation settings
 * come from the main connection; partner users come from the online-sales connection, which the
 * caller must have open. The caller first gets the source from partnerForras, passes it to
 * partnerLista with the key from alkuszKulcs, and reads names from the column partnerNevMezo gives
 * for that same source. For the Csoport source it calls osszesCsoport instead.
 */
#include "masterdata/agenteditordata.h"

#include "common/procedures/searchrestriction.h"
#include "common/rules/installationsettings.h"
#include "db/connection.h"

namespace kelvora::masterdata {

db::ResultSet aktivCsoportok(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT id, nev, tipus, aktiv FROM d_csoport WHERE aktiv = 1 ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("nev")));
}

db::ResultSet osszesCsoport(db::Connection& conn) {
    return conn.query(QStringLiteral("select * from d_csoport"));
}

// The left join keeps the agent's row when ukhiercim is null or matches no group; the group's
// columns are then null. Inactive groups are joined too.
db::ResultSet uzletkotoCsoporttal(db::Connection& conn, int ukkod) {
    return conn.query(
        QStringLiteral(
            "SELECT * FROM Uzkot left join d_csoport on d_csoport.id = Uzkot.ukhiercim WHERE ukkod = ?"),
        {ukkod});
}

PartnerForras partnerForras(db::Connection& conn) {
    switch (InstallationSettings(conn).wholeNumber(12)) {
        case 1:
            return PartnerForras::Mker;
        case 2:
            return PartnerForras::Gazda;
        case 3:
            return PartnerForras::Csoport;
        default:
            return PartnerForras::Nincs;
    }
}

QString alkuszKulcs(db::Connection& conn) {
    return InstallationSettings(conn).note(13);
}

QString jutalekOpcioMaszk(db::Connection& conn) {
    return InstallationSettings(conn).note2(19);
}

// The online-sales database has no Hungarian order of its own: its rows are sorted here.
db::ResultSet partnerLista(db::Connection& online, PartnerForras forras, const QString& kulcs) {
    // Any source other than Mker is read from l_felh_partner_gazda, so Csoport and Nincs must be
    // sorted out before the call.
    if (forras == PartnerForras::Mker)
        return magyarRendezve(
            online.query(QStringLiteral("SELECT * FROM l_felh_partner_mker WHERE alkusznev = ?"), {kulcs}),
            QStringLiteral("hivnev"));
    return magyarRendezve(
        online.query(QStringLiteral("SELECT * FROM l_felh_partner_gazda WHERE alkusznev = ?"), {kulcs}),
        QStringLiteral("Uzletkotonev"));
}

db::ResultSet partnerSor(db::Connection& online, PartnerForras forras, int id) {
    return online.query(forras == PartnerForras::Mker
                            ? QStringLiteral("SELECT * FROM l_felh_partner_mker WHERE ID = ?")
                            : QStringLiteral("SELECT * FROM l_felh_partner_gazda WHERE ID = ?"),
                        {id});
}

QString partnerNevMezo(PartnerForras forras) {
    switch (forras) {
        case PartnerForras::Mker:
            return QStringLiteral("hivnev");
        case PartnerForras::Gazda:
            return QStringLiteral("Uzletkotonev");
        case PartnerForras::Csoport:
            return QStringLiteral("Nev");
        case PartnerForras::Nincs:
            break;
    }
    // Nincs has no name column; the empty result stands for that.
    return {};
}

}  // namespace kelvora::masterdata
