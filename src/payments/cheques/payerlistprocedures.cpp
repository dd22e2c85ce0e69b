#include "payments/cheques/payerlistprocedures.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"

#include <QDate>

namespace kelvora::payments {

namespace {

QVariant payerArg(const QVariantList& a, int position) {
    return a.value(position - 1);
}

QVariant payerTextOrNull(const QVariant& v) {
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

// D_BankImport (statement number, value date, item): every row of the current postal list
// becomes a payer row of the item, kind 0, its identifier and amount as the list gives them, the
// day the money came the item's value date, the payment date the list's. One statement.
db::ResultSet bankImport(db::Connection& c, QVariantList& a) {
    c.execute(
        QStringLiteral("INSERT INTO D_BefizetokOsszevontLista (oszlop2, Tipus, dijeloleg, BANKKIVONATID, "
                       "BANKDATUM, BankkivonatDatum) SELECT P.befizeto, 0, P.BefizOsszeg, ?, ?, "
                       "P.befizetsdatuma FROM pek P"),
        {payerArg(a, 3).toLongLong(), payerArg(a, 2).toDate()});
    return {};
}

// D_BefListaModosit: one typed payment. Position 16 empty makes a new row, else rewrites that
// row. The direction (18; empty counts as incoming) decides where the amount goes: an incoming
// payment is the item's premium advance (DijEloleg, linked by BankkivonatID), a forwarding the
// amount sent out through the item (ElutaltOsszeg, linked by Felad). Kind 1 keeps insurer, mode
// and plate (6 to 8), kinds 2 and 3 the paid document (7). Position 10 is stored as the postcode
// only for kind 0, the only kind that passes a postcode there; the town and street (11) go to
// SzerzCimVaros; the payment date (5) is the row's entry date and the day the money came.
}  // namespace

QStringList payerRowStoredColumns() {
    static const QStringList columns = {
        QStringLiteral("oszlop2"),       QStringLiteral("Tipus"),          QStringLiteral("AZONOSITO"),
        QStringLiteral("biztosito"),     QStringLiteral("modozat"),        QStringLiteral("rendszam"),
        QStringLiteral("szerzodoneve"),  QStringLiteral("szerzcimirszam"), QStringLiteral("szerzcimvaros"),
        QStringLiteral("ugyfelid"),      QStringLiteral("dijeloleg"),      QStringLiteral("elutaltosszeg"),
        QStringLiteral("BANKKIVONATID"), QStringLiteral("FELAD"),          QStringLiteral("BankkivonatDatum"),
        QStringLiteral("BANKDATUM")};
    return columns;
}

namespace {

db::ResultSet befListaModosit(db::Connection& c, QVariantList& a) {
    const int kind = payerArg(a, 17).toInt();
    const bool forwarding = payerArg(a, 18).toInt() == 1;
    const double amount = legacy::valDecimalComma(payerArg(a, 3).toString());
    const qint64 item = payerArg(a, 15).toLongLong();
    const bool document = kind == 2 || kind == 3;
    QVariant postcode;
    if (kind == 0 && !payerArg(a, 10).isNull()) {
        bool ok = false;
        const int n = payerArg(a, 10).toString().trimmed().toInt(&ok);
        if (ok) postcode = n;
    }
    const QVariant day = payerArg(a, 5).isNull() ? QVariant() : QVariant(payerArg(a, 5).toDate());
    const QVariantList values = {
        document ? QVariant() : payerTextOrNull(payerArg(a, 2)),
        kind,
        document ? QVariant(payerArg(a, 7).toLongLong()) : QVariant(),
        kind == 1 ? payerTextOrNull(payerArg(a, 6)) : QVariant(),
        kind == 1 ? payerTextOrNull(payerArg(a, 7)) : QVariant(),
        kind == 1 ? payerTextOrNull(payerArg(a, 8)) : QVariant(),
        payerTextOrNull(payerArg(a, 9)),
        postcode,
        payerTextOrNull(payerArg(a, 11)),
        payerArg(a, 13).isNull() ? QVariant() : QVariant(payerArg(a, 13).toLongLong()),
        forwarding ? QVariant() : QVariant(amount),
        forwarding ? QVariant(amount) : QVariant(),
        forwarding ? QVariant() : QVariant(item),
        forwarding ? QVariant(item) : QVariant(),
        day,
        day,
    };
    const QStringList names = payerRowStoredColumns();
    if (payerArg(a, 16).isNull()) {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        c.execute(QStringLiteral("INSERT INTO D_BefizetokOsszevontLista (%1) VALUES (%2)")
                      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  values);
    } else {
        QStringList sets;
        for (const QString& n : names) sets << n + QStringLiteral(" = ?");
        QVariantList p = values;
        p << payerArg(a, 16).toLongLong();
        c.execute(QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                      QStringLiteral(", %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))),
                  p);
    }
    return {};
}

}  // namespace

void registerPayerListSchema() {
    using db::Schema;
    // The payer list's columns that the typed payments and the completion write.
    Schema::addTable({QStringLiteral("D_BefizetokOsszevontLista"),
                      db::utf8List({"BankkivonatDatum DATE", "DijElolegKelvoraban DOUBLE PRECISION",
                                    "MABISZdij DOUBLE PRECISION"})});
    // a typed payment the tab changes is stored over the version its list read
    db::versionTable(QStringLiteral("D_BefizetokOsszevontLista"));
    Schema::addIndex({QStringLiteral("ix_d_befizetokosszevontlista_oszlop2"),
                      QStringLiteral("D_BefizetokOsszevontLista"),
                      {QStringLiteral("oszlop2")}});
    Schema::addIndex({QStringLiteral("ix_d_befizetokosszevontlista_bankkivonatid"),
                      QStringLiteral("D_BefizetokOsszevontLista"),
                      {QStringLiteral("BANKKIVONATID")}});
    // The premium-notice cheques a typed payment names, by their client.
    Schema::addProvisionalTable(
        {QStringLiteral("CSEKK_FEJ"), db::utf8List({"UGYFELKOD INTEGER", "osszeg DOUBLE PRECISION"})});
    // The payer rows the completion fills in from contracts: every row not completed yet, with its
    // identifier (the completion joins them with the contracts by first-premium cheque).
    Schema::addView(QStringLiteral("d_befiztarifaidk"),
                    QStringLiteral("SELECT ID AS id, oszlop2 AS oszlop2 FROM D_BefizetokOsszevontLista "
                                   "WHERE kitoltesdatuma IS NULL"));
}

void registerPayerListProcedures() {
    db::Procedures::define(QStringLiteral("D_BankImport"), db::positionalParameters(3), bankImport);
    db::Procedures::define(QStringLiteral("D_BefListaModosit"), db::positionalParameters(18),
                           befListaModosit);
}

}  // namespace kelvora::payments
