/*
 * Saves the ticked rows of an attachment checklist twice: as one table row for each ticked
 * attachment, and as a single text on the contract itself. Both come from the same list and the
 * same test for a tick, so they agree as long as all the statements take effect together. The
 * shorter overload only reads the settings and passes them on.
 */
#include "contracts/saving/requiredattachments.h"

#include "common/rules/installationsettings.h"
#include "db/connection.h"
#include "db/rowversion.h"

namespace kelvora::contracts {

namespace {
// Whatever non-empty text allapot holds counts as a tick, even "0".
bool bejelolt(const AttachmentRow& s) {
    return !s.allapot.isEmpty();
}
}  // namespace

QString mellekletRegiSzoveg(const QVector<AttachmentRow>& sorok) {
    QString lista;
    for (const AttachmentRow& s : sorok)
        if (bejelolt(s)) lista += QStringLiteral("; ") + s.megnevezes;
    return lista;
}

void MellekletekMent(db::Connection& conn, const QVariant& kulcs, const QVector<AttachmentRow>& sorok,
                     bool ujSzerzodes) {
    MellekletekMent(conn, kulcs, sorok, ujSzerzodes, InstallationSettings(conn));
}

void MellekletekMent(db::Connection& conn, const QVariant& kulcs, const QVector<AttachmentRow>& sorok,
                     bool ujSzerzodes, const InstallationSettings& beallitasok) {
    // a missing row, or any value but 1: the checklist is not kept
    if (sorok.isEmpty() || !beallitasok.isOn(5)) return;
    // Clearing first lets the inserts below start from nothing: an attachment unticked since the
    // last save disappears, and one still ticked is not stored twice.
    if (!ujSzerzodes)
        conn.execute(QStringLiteral("DELETE FROM D_SzerzMellekletek WHERE Azonosito = ?"), {kulcs});
    for (const AttachmentRow& s : sorok) {
        if (!bejelolt(s)) continue;
        conn.execute(QStringLiteral(
                         "INSERT INTO D_SzerzMellekletek (Azonosito, MellekletID, Allapot) VALUES (?, ?, 1)"),
                     {kulcs, s.id});
    }
    // Runs even with no row ticked, so the old text is emptied along with the rows. The row
    // version moves in the same statement as the text.
    conn.execute(QStringLiteral("UPDATE szerzek SET melleklet_old = ?, %1 WHERE \"Szerződéssorszám\" = ?")
                     .arg(db::rowVersionBump()),
                 {mellekletRegiSzoveg(sorok), kulcs});
}

}  // namespace kelvora::contracts
