// Every store a window calls on a record it loaded, in one table, each driven by two workstations
// interleaved on both backends: A loads, B loads, A stores, B stores over what it loaded: B is
// refused naming the record and A's value is kept (laterStoreIsRefused); and A and B change two
// different fields: B, whose store writes A's field as read, is refused and, reading again keeping
// what she typed, stores both (differentFieldsBothKept). The table is checked against the
// program: every versioned table is stored over by one of its rows, and every function a window
// calls that changes stored rows is either a row of the table, driven by its own folder's test of
// two workstations, or named below as no store of a record the window loaded (a job, a new row) or
// as one still stored without a version. A new store a window calls fails here until it is one.
#include "../layering/sourcetext.h"
#include "admin/userstore.h"
#include "commission/checking/bankinvoice.h"
#include "commission/entry/contractquery.h"
#include "commission/entry/entryrecord.h"
#include "commission/structures/mlmstructures.h"
#include "commission/structures/salesgroups.h"
#include "common/invoicing/codetables.h"
#include "common/invoicing/commissioninvoices.h"
#include "common/invoicing/companydata.h"
#include "common/invoicing/invoicesettlement.h"
#include "common/rules/recordeditor.h"
#include "common/rules/session.h"
#include "contracts/editor/fleetlines.h"
#include "db/rowversion.h"
#include "documents/attachments/attachmentcatalogue.h"
#include "documents/types/documenttypes.h"
#include "fleets/fleetgroups.h"
#include "fleets/vehicles.h"
#include "insurerlists/arrearsitems.h"
#include "invoicing/articlestore.h"
#include "invoicing/invoiceeditor.h"
#include "invoicing/invoicestore.h"
#include "invoicing/notices/noticestore.h"
#include "invoicing/register/registerstore.h"
#include "masterdata/agenteditordata.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentrecord.h"
#include "masterdata/financierrecord.h"
#include "masterdata/insurerrecord.h"
#include "masterdata/moderecord.h"
#include "masterdata/yearkey.h"
#include "payments/bank/breakdown.h"
#include "payments/bank/items.h"
#include "payments/bank/payermatching.h"
#include "payments/bank/paymentlist.h"
#include "payments/bank/statements.h"
#include "payments/cheques/payerlist.h"
#include "payments/settlement/refunditem.h"
#include "shell/registration.h"
#include "testdb.h"
#include "versionedstore.h"
#include "windowstores.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {

using test::VersionedStore;

// The path is fixed when the test is built. The tests that scan the program's sources read this
// folder while they run, so the tree has to be there at run time too.
QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// Runs one seeding statement; the values bind to its question marks in order, and the result is
// dropped.
void ex(db::Connection& c, const QString& sql, const QVariantList& values = {}) {
    c.execute(sql, values);
}

// A bank statement (key 1) of account 1, numbered `number`, and under it item 1 of 1000 Ft.
void bankStatementAndItem(db::Connection& c, const QString& number = QStringLiteral("K1")) {
    // Neither insert names the key. The rows of the table look for ID 1, which holds because a
    // seed runs on a freshly opened database where these are the first rows of their tables. A
    // second statement seeded before this one would shift the keys and break the rows that use it.
    ex(c,
       QStringLiteral(
           "INSERT INTO D_Bank_Kivonat (kivonat, datum, nyito, zaro, bankszla_id) VALUES (?, ?, 0, 0, "
           "1)"),
       {number, QDate(2014, 3, 1)});
    // The amount and the title are the starting point of the three bank item rows: 1000 / 100 = 10
    // is the number that reads back as "Régi", and 40 is the legal title that their other change
    // turns into 41. Change either value here and those rows no longer start from the name they
    // expect.
    ex(c,
       QStringLiteral(
           "INSERT INTO D_BankSzamlaDijszedeshez (Szamlaszam, KivonatSzam, Sorszam, Osszeg, Erteknap, "
           "Jogcim, Betoltve) VALUES (1, '', 1, 1000, ?, 40, 0)"),
       {QDate(2014, 3, 1)});
}

// A breakdown row as its frame holds it after loading the seeded row, with the holder `holder`.
payments::BreakdownRow breakdownRow(const QString& holder, const QString& amount, bool debit) {
    // Cheque and date repeat the seeded row, so a store built from this differs from what is
    // stored only in the holder and the amount given. The cheque also has to stay "C-1", because
    // the refusal is expected to name the row by it.
    payments::BreakdownRow r;
    r.cheque = QStringLiteral("C-1");
    r.holder = holder;
    r.amount = amount;
    r.date = QStringLiteral("2014.03.02");
    r.debit = debit;
    return r;
}

// The breakdown row of `key` (a payment, or a forwarded amount negated), as loadBreakdownRow reads it.
qint64 breakdownVersion(db::Connection& c, qint64 key) {
    // A row that cannot be loaded gives -2, as in the other readers below that look a record up
    // themselves, so that a failed seed is not mistaken for a version that was read.
    db::Versioned<payments::BreakdownRow> r;
    return payments::loadBreakdownRow(c, key, r) ? r.version : -2;
}

// The sign of the key picks the table as well as the debit side: key 1 is the payment in
// d_befizetesek with debit false, key -1 the forwarded amount in D_tovabbutalasok with debit true.
// Passing a key and a debit flag that disagree is not possible through this helper.
void storeBreakdown(db::Connection& c, qint64 key, const QString& holder, const QString& amount, qint64 v) {
    // The version travels with the row as one value, and the second argument describes the bank
    // item the row hangs under: it repeats the number, date and legal title that
    // bankStatementAndItem seeds by default.
    payments::storeBreakdownRow(c, {breakdownRow(holder, amount, key < 0), v},
                                {QStringLiteral("K1"), QDate(2014, 3, 1), 1, 40, 7}, key);
}

// Number and closing balance are the two fields the statement row varies; date and opening balance
// repeat the seed. A store with the closing balance "0" therefore changes the number alone, while
// one with "500" changes the other field too.
db::Versioned<payments::StatementEntry> statementEntry(const QString& number, const QString& closing,
                                                       qint64 version) {
    return {{number, QStringLiteral("2014.03.01"), QStringLiteral("0"), closing, 1, 1}, version};
}

// Builds the whole entry as the newer window would hand it over, with only amount and title open
// to change. The key 1 points it at the seeded item, and the value date repeats the seed's, so
// nothing else in the record moves when it is stored.
db::Versioned<payments::ItemEntry> itemEntry(int amount, int legalTitle, qint64 version) {
    payments::ItemEntry e;
    e.statement = 1;
    e.amount = QString::number(amount);
    e.valueDate = QStringLiteral("2014.03.01");
    e.legalTitle = legalTitle;
    e.user = 7;
    e.key = 1;
    return {e, version};
}

// The older window's item (a refund window's item likewise), with the amount and title given.
payments::ItemValues olderItem(int amount, int legalTitle) {
    // The same item as itemEntry describes, but in the older windows' form, where amount and date
    // are typed values and not text. Both forms must stay in step with the seed, since the older
    // window's row and the refunds window's row start from the same statement and item.
    payments::ItemValues v;
    v.statement = 1;
    v.amount = amount;
    v.user = 7;
    v.valueDate = QDate(2014, 3, 1);
    v.key = 1;
    v.legalTitle = legalTitle;
    return v;
}

// saveRefundItem reports some refusals in its result instead of throwing. Those are turned into a
// db::DbError here, because a result nobody looks at would pass for a successful store. The tests
// that expect a stale save to be refused catch db::RowChanged, so a refusal for another reason
// ends the test and is not counted as the expected one.
void storeRefundItem(db::Connection& c, int amount, int legalTitle, qint64 version) {
    payments::RefundItem r;
    r.item = olderItem(amount, legalTitle);
    // The amount is passed twice, as a number inside the item and as text here; both come from the
    // same argument so that they cannot disagree.
    r.amountText = QString::number(amount);
    r.titleKind = 3;
    r.titleChosen = true;
    const payments::RefundOutcome out = payments::saveRefundItem(c, {r, version});
    if (!out) throw db::DbError(out.refusal);
}

// An empty refusal means that the record was stored. One with a message is thrown, so that a row
// of the table cannot pass by ignoring it.
void refusedUnlessStored(const payments::Refusal& r) {
    if (r) throw db::DbError(*r);
}

// The contracts 10 .. 14 of client 1 at insurer 1, and fleet 1 "Autók" holding contract 10.
void fleetWithContracts(db::Connection& c) {
    // The keys are given and not generated because they carry meaning in the table: 10 to 13 are
    // the numbers of the four names, so each name stands for one contract, and 14 is the extra
    // contract that the other change puts into the fleet.
    for (int k = 10; k <= 14; ++k)
        ex(c,
           QStringLiteral(
               "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, BIZTOSIT) VALUES (?, ?, 1, "
               "1)"),
           {k, QStringLiteral("K-%1").arg(k)});
    ex(c, QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (1, 'Biztosító')"));
    ex(c, QStringLiteral("INSERT INTO D_FLOTTA (ID, UGYFEL, NEV, BIZTOSITO) VALUES (1, 1, 'Autók', 1)"));
    // Contract 10 is the number of "Régi", so the query of the fleet's contracts gives "Régi"
    // before anyone has stored.
    ex(c, QStringLiteral("INSERT INTO d_flotta_szerz (szerz, flotta) VALUES (10, 1)"));
}

// The contract types "Régi" (active), "Első", "Második", "Harmadik" and "Más".
void documentTypes(db::Connection& c) {
    // The elements of a braced list are evaluated from left to right, so the counter has already
    // been raised when the last element compares it. "Régi" gets code 1 and is active; "Első" gets
    // code 2 and is not, and neither are the others. Moving the comparison in front of the
    // increment would leave no type active as "Régi" is now.
    int code = 0;
    for (const char* d : {"Régi", "Első", "Második", "Harmadik", "Más"})
        ex(c,
           QStringLiteral(
               "INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras, Aktiv) VALUES (2, ?, ?, ?)"),
           {++code, QString::fromUtf8(d), code == 1 ? 1 : 0});
}

// The marks are read afresh just to get the full list of types, but they are stored over the
// version passed in. An old version thus stays old, and the store must still be refused. A type
// that is not in the list given is cleared: storing {"Első"} takes the mark from "Régi".
void storeMarks(db::Connection& c, const QStringList& active, qint64 v) {
    QVector<documents::DocumentType> marks = documents::loadDocumentTypes(c, 2).record;
    for (documents::DocumentType& t : marks) t.active = active.contains(t.description);
    documents::storeActiveMarks(c, 2, {marks, v});
}

// Vehicle and start date repeat the seeded line, so two stores built from this can differ in the
// note and the premium and in nothing else.
contracts::FleetLineFields fleetLine(const QString& note, const QString& premium) {
    contracts::FleetLineFields m;
    m.jarmu = 1;
    m.kezdet = QStringLiteral("2024.03.01");
    m.edij = premium;
    m.megj = note;
    return m;
}

// Only the number and the amount vary. Period, percentage, commission, rate and both currencies
// repeat the seeded row; in particular the commission stays 100 when the amount goes from 1000 to
// 2000, as the row looks only at the amount it stored.
invoicing::InvoiceFields commissionInvoice(const QString& number, const QString& amount) {
    invoicing::InvoiceFields m;
    m.szlaszam = number;
    m.idoszaktol = QStringLiteral("2024.01.01");
    m.idoszakig = QStringLiteral("2024.12.31");
    m.osszeg = amount;
    m.jutszaz = QStringLiteral("10");
    m.jutosszeg = QStringLiteral("100");
    m.arfolyam = QStringLiteral("1");
    m.valuta = 50;
    m.jvaluta = 50;
    return m;
}

// Starts from the program's own empty record, so a field added to the vehicle later gets its
// normal empty value here without a change to this helper. Plate and note are the two fields the
// vehicle row varies.
fleets::VehicleFields vehicle(const QString& plate, const QString& note) {
    fleets::VehicleFields f = fleets::emptyVehicleFields();
    f.uzembentarto = -1;
    f.rendszam = plate;
    f.megj = note;
    return f;
}

// User 1 (agent 1) as the user list read it, with the login "Régi".
db::Versioned<admin::UserRow> userAsRead(qint64 version) {
    // This is the user as the list showed it before anyone stored, so the login remains "Régi"
    // whatever is in the database by now. The refusal is taken from this row, which is why the
    // table expects „Régi” there as fixed text and not the login being stored.
    admin::UserRow u;
    u.ukkod = 1;
    u.nev = QStringLiteral("Ügynök");
    u.fneve = QStringLiteral("Felhasználó");
    u.login = QStringLiteral("Régi");
    u.group = 1;
    return {u, version};
}

// The loaded row and the new fields go in separately: the version sits with the loaded row, the
// new login and address in the fields. An empty address is what the plain store of a login passes,
// "Más" is the other change.
void storeUser(db::Connection& c, const QString& login, const QString& email, qint64 v) {
    admin::UserFields f;
    f.login = login;
    f.group = 1;
    f.emailCim = email;
    admin::updateUser(c, userAsRead(v), f);
}

// The invoice editor's store of one header field of invoice 1, over the field as seeded (`shown`)
// and the invoice's number (none), as the editor passes what it showed.
void storeHeaderOverShown(db::Connection& c, qint64 v, invoicing::HeaderField field, const QVariant& value,
                          const QVariant& shown) {
    // Two header fields are known here: Megj maps to MEGJ, and whatever else is passed is taken
    // for FIZHAT. A row that stores a third field needs its column added first, or its base would
    // be given under the wrong name.
    const QString column =
        field == invoicing::HeaderField::Megj ? QStringLiteral("MEGJ") : QStringLiteral("FIZHAT");
    // Columns and values are paired by position. For the note that is MEGJ with "Régi" and
    // SZLASZAM with null, for the deadline FIZHAT with null and SZLASZAM with null. The base does
    // not mention the field that the other workstation changed, which is how a store of one field
    // can go through although the version has moved.
    db::LoadedValues base{{column, QStringLiteral("SZLASZAM")}, {shown, QVariant()}};
    invoicing::storeHeader(c, 1, v, field, value, {}, &base);
}

// Insurer 1 "Régi Biztosító", its paying account "Régi".
void insurerWithAccount(db::Connection& c) {
    // The account, not the insurer's name, is the value the row changes. The two differ on purpose
    // in the seed: the refusal has to name the insurer „Régi Biztosító”, and a message built from
    // the account would read otherwise.
    ex(c, QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, UGYNOKKOD) VALUES (1, 'Régi Biztosító', "
                         "'Régi')"));
}

// Arrears item 1 of policy "K-1", handled by agent 10 ("Régi") in status 2.
void arrearsItem(db::Connection& c) {
    // Agent 10 reads back as "Régi" through the name's number, and status 2 is what the plain
    // store writes back, so that only the other change, to status 5, moves it.
    ex(c,
       QStringLiteral("INSERT INTO d_intervencio (KtvSzam, FoBiztKod, ElintezesStatusz, ElintezesDatum, "
                      "KiIntezte, BeszamolasiHI) VALUES ('K-1', 'TA', 2, ?, 10, ?)"),
       {QDate(2014, 3, 1), QDate(2014, 3, 20)});
}

// The list is asked for items already passed as well, since the seeded dates lie in March 2014.
// The version is then taken from the listed row, as the window gets it.
qint64 arrearsItemVersion(db::Connection& c) {
    insurerlists::ArrearsFilter f;
    f.passedToo = true;
    return test::listedVersion(insurerlists::arrearsList(c, f), QStringLiteral("id"));
}

// A refusal that comes back as a value is thrown as db::DbError, which keeps it apart from the
// db::RowChanged that the tests wait for. Date and policy number are fixed, so agent and status
// are what a store can change.
void storeHandling(db::Connection& c, int agent, int status, qint64 v) {
    const auto refused = insurerlists::storeHandling(
        c, {{1, agent, QStringLiteral("2014.03.05"), status, QStringLiteral("K-1")}, v});
    if (refused) throw db::DbError(*refused);
}

// The arrears profile of insurer "TA", its policy number column "Régi".
void arrearsProfile(db::Connection& c) {
    ex(c,
       QStringLiteral("INSERT INTO D_intervencio_param (KtvSzam, EDij, FoBiztKod_rsz, FajlTipus_rsz) VALUES "
                      "('Régi', 'B', 'TA', 'txt')"));
}

// The profile as the window read it, its first box (the policy number column) and second given.
void storeArrearsProfile(db::Connection& c, const QString& policy, const QString& premium, qint64 v) {
    // The profile has more boxes than the two under test, so the rest are filled from what is
    // stored now and written back unchanged. The version is still the caller's, so an old one is
    // refused although the boxes are fresh. The result is dereferenced unchecked: the profile of
    // "TA" must have been seeded.
    QStringList boxes = insurerlists::readArrearsProfile(c, QStringLiteral("TA"))->record;
    boxes[0] = policy;
    boxes[1] = premium;
    insurerlists::saveArrearsProfile(c, QStringLiteral("TA"), {boxes, v});
}

// Mode 1 "Régi" with the binding key 10 and the maintenance key 1.
void modeWithKeys(db::Connection& c) {
    ex(c, QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODBIZT, MODJUTKPRI, MODFENPRI) VALUES (1, "
                         "'Régi', 7, 10, 1)"));
}

// The entry passes the key's column as it read it: the seed's.
void storeModeKey(db::Connection& c, bool binding, double key, qint64 v) {
    // The base names just the column of the key being stored, with the seeded value: 10 for the
    // binding key, 1 for the maintenance key. When A has changed the binding key and B stores the
    // maintenance key 5, B's base still matches what is stored, so the test expects that store to
    // go through.
    commission::modozatKulcsCsere(c, {{1,
                                       QStringLiteral("Régi"),
                                       binding,
                                       key,
                                       {{commission::modozatKulcsOszlop(binding)}, {binding ? 10 : 1}}},
                                      v});
}

// MLM structure 1 "Régi" of 5 points a point, and its level 1.
void mlmStructure(db::Connection& c) {
    // The level points at structure 1, and the table's rows look for structure 1 and level 1. Both
    // keys are generated, so this relies on the two being the first rows of a fresh database, with
    // the structure inserted first.
    ex(c, QStringLiteral("INSERT INTO mlm_alap (NEV, PONT) VALUES ('Régi', 5)"));
    ex(c, QStringLiteral("INSERT INTO mlm_alap_sor (MLM_AZON, SZINT, SAJATPONT, TOTALPONT, EGYSEGAR) VALUES "
                         "(1, 1, 10, 0, 1)"));
}

// These functions report failure in their result, with a message; throwing it keeps a store that
// did not happen from passing as one that did.
void storedUnlessRefused(const commission::structures::MlmMentes& m) {
    if (!m.rendben()) throw db::DbError(m.uzenet);
}

// Level 1 of structure 1 is written whole, the total points given as the seeded 0. Own points and
// unit price are the two values the table varies.
void storeMlmLevel(db::Connection& c, int ownPoints, const QString& unitPrice, qint64 v) {
    storedUnlessRefused(commission::structures::mlmSzintMentes(
        c, false, 1, 1, QStringLiteral("1"), QString::number(ownPoints), QStringLiteral("0"), unitPrice, v));
}

// Under bank item 1, payment row 1 typed with a readable payer identifier, of 1000 Ft.
void typedPayment(db::Connection& c) {
    // The item comes first because the payment row refers to it by key 1. Its amount of 1000 gives
    // 1000 / 100 = 10, the number of "Régi".
    bankStatementAndItem(c);
    ex(c,
       QStringLiteral(
           "INSERT INTO D_BefizetokOsszevontLista (oszlop2, Tipus, dijeloleg, BANKKIVONATID, BANKDATUM) "
           "VALUES ('1020100000014', 0, 1000, 1, ?)"),
       {QDate(2014, 3, 1)});
}

// The payment row changed in the payer tab: its amount 100 Ft per name's number.
void storeTypedPayment(db::Connection& c, const QString& name, qint64 v) {
    // The entry describes a change of row 1 under item 1: editedRow names the row being edited,
    // and identifier and date repeat the seed. For the name with the number 10 the amount typed is
    // "1000", the value the seed already has.
    payments::TypedPayment e;
    e.kind = payments::PayerEntryKind::Unreadable;
    e.identifier = QStringLiteral("1020100000014");
    e.amountText = QString::number(100 * test::namedNumber(name));
    e.date = QDate(2014, 3, 1);
    e.item = 1;
    e.editedRow = 1;
    // Whether the payment was recorded is told in the outcome. It is turned into an exception for
    // the same reason as in the helpers above: the callers in the table look at nothing that is
    // returned.
    const payments::TypedPaymentOutcome out = payments::recordTypedPayment(c, {e, v}, {});
    if (!out.recorded) throw db::DbError(out.message);
}

// The table: one row per store, by the name the row is shown with.
QVector<QPair<QString, VersionedStore>> stores() {
    // The values of a row go by position: seed, read, store of a name, query of the name, the
    // record as the refusal names it (with %1 for the name), the function, the versioned table,
    // and then, where the record has a second field to change, its store, query and expected
    // value. A row may end after the table; its storeOther is then empty, and the tests about two
    // fields pass over it.
    QVector<QPair<QString, VersionedStore>> t;
    using test::listedVersion;

    // The statement's number serves as its name, so the seed puts "Régi" where the other rows have
    // "K1". The second store writes the number again together with the closing balance 500. Were
    // it let through with an old version, it would put the number back to what it had loaded.
    t.append({QStringLiteral("bank statement header"),
              {[](db::Connection& c) { bankStatementAndItem(c, QStringLiteral("Régi")); },
               [](db::Connection& c) {
                   return listedVersion(payments::statementList(c, 1, true, payments::BankWindowKind::Newer),
                                        QStringLiteral("id"));
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   refusedUnlessStored(payments::saveStatement(c, statementEntry(n, QStringLiteral("0"), v)));
               },
               QStringLiteral("SELECT kivonat FROM D_Bank_Kivonat WHERE ID = 1"),
               QStringLiteral("„%1” bankkivonat"), QStringLiteral("saveStatement"),
               QStringLiteral("D_Bank_Kivonat"),
               [](db::Connection& c, const QString& n, qint64 v) {
                   refusedUnlessStored(
                       payments::saveStatement(c, statementEntry(n, QStringLiteral("500"), v)));
               },
               QStringLiteral("SELECT zaro FROM D_Bank_Kivonat WHERE ID = 1"), QStringLiteral("500")}});
    // An item has no text to rename, so its amount stands for the name: namedNumber turns the name
    // into a number, the store writes a hundred times that, and numberName builds the SQL that
    // turns it back. The seeded 1000 reads as "Régi" this way. The plain store repeats title 40;
    // the other one writes 41.
    t.append(
        {QStringLiteral("bank item"),
         {[](db::Connection& c) { bankStatementAndItem(c); },
          [](db::Connection& c) { return listedVersion(payments::itemList(c, 1), QStringLiteral("ID")); },
          [](db::Connection& c, const QString& n, qint64 v) {
              refusedUnlessStored(payments::saveItem(c, itemEntry(100 * test::namedNumber(n), 40, v)));
          },
          QStringLiteral("SELECT %1 FROM D_BankSzamlaDijszedeshez WHERE ID = 1")
              .arg(test::numberName(QStringLiteral("Osszeg / 100"))),
          QStringLiteral("1 számú banktétel"), QStringLiteral("saveItem"),
          QStringLiteral("D_BankSzamlaDijszedeshez"),
          [](db::Connection& c, const QString& n, qint64 v) {
              refusedUnlessStored(payments::saveItem(c, itemEntry(100 * test::namedNumber(n), 41, v)));
          },
          QStringLiteral("SELECT Jogcim FROM D_BankSzamlaDijszedeshez WHERE ID = 1"), QStringLiteral("41")}});
    // The same record and table as the row above, but another window's list and store function.
    // Each path to a table has its own row, since a version checked in one store function says
    // nothing about the next one.
    t.append(
        {QStringLiteral("older window's bank item"),
         {[](db::Connection& c) { bankStatementAndItem(c); },
          [](db::Connection& c) {
              return listedVersion(payments::olderItemList(c, 1), QStringLiteral("ID"));
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              payments::savePayerItem(c, {{olderItem(100 * test::namedNumber(n), 40)}, v});
          },
          QStringLiteral("SELECT %1 FROM D_BankSzamlaDijszedeshez WHERE ID = 1")
              .arg(test::numberName(QStringLiteral("Osszeg / 100"))),
          QStringLiteral("1 számú banktétel"), QStringLiteral("savePayerItem"),
          QStringLiteral("D_BankSzamlaDijszedeshez"),
          [](db::Connection& c, const QString& n, qint64 v) {
              payments::savePayerItem(c, {{olderItem(100 * test::namedNumber(n), 41)}, v});
          },
          QStringLiteral("SELECT Jogcim FROM D_BankSzamlaDijszedeshez WHERE ID = 1"), QStringLiteral("41")}});
    // The third path to the same item. Reading goes through the refunds window's own list, so the
    // row also shows that this list carries the version its store needs.
    t.append(
        {QStringLiteral("refunds window's bank item"),
         {[](db::Connection& c) { bankStatementAndItem(c); },
          [](db::Connection& c) {
              return listedVersion(payments::refundItemList(c, 1), QStringLiteral("ID"));
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              storeRefundItem(c, 100 * test::namedNumber(n), 40, v);
          },
          QStringLiteral("SELECT %1 FROM D_BankSzamlaDijszedeshez WHERE ID = 1")
              .arg(test::numberName(QStringLiteral("Osszeg / 100"))),
          QStringLiteral("1 számú banktétel"), QStringLiteral("saveRefundItem"),
          QStringLiteral("D_BankSzamlaDijszedeshez"),
          [](db::Connection& c, const QString& n, qint64 v) {
              storeRefundItem(c, 100 * test::namedNumber(n), 41, v);
          },
          QStringLiteral("SELECT Jogcim FROM D_BankSzamlaDijszedeshez WHERE ID = 1"), QStringLiteral("41")}});
    // The statement and item are seeded first because the payment hangs under item 1. The holder
    // is the name and the amount the other field, 1000 as seeded against 2500.
    t.append(
        {QStringLiteral("breakdown payment row"),
         {[](db::Connection& c) {
              bankStatementAndItem(c);
              ex(c,
                 QStringLiteral("INSERT INTO d_befizetesek (CsekkAzon, SzerzodoNeve, Befizetett, Tipus, "
                                "BefizetesDatum, BankkivonatID) VALUES ('C-1', 'Régi', 1000, 'D', ?, 1)"),
                 {QDate(2014, 3, 2)});
          },
          [](db::Connection& c) { return breakdownVersion(c, 1); },
          [](db::Connection& c, const QString& n, qint64 v) {
              storeBreakdown(c, 1, n, QStringLiteral("1000"), v);
          },
          QStringLiteral("SELECT SzerzodoNeve FROM d_befizetesek WHERE ID = 1"),
          QStringLiteral("„C-1” részletező sor"), QStringLiteral("storeBreakdownRow"),
          QStringLiteral("d_befizetesek"),
          [](db::Connection& c, const QString& n, qint64 v) {
              storeBreakdown(c, 1, n, QStringLiteral("2500"), v);
          },
          QStringLiteral("SELECT Befizetett FROM d_befizetesek WHERE ID = 1"), QStringLiteral("2500")}});
    // The same store function as the row above, reached with key -1, so that the forwarded
    // amounts' table is driven as well. A function may appear in several rows: the check against
    // the program counts the functions of this table once each.
    t.append({QStringLiteral("breakdown forwarded row"),
              {[](db::Connection& c) {
                   bankStatementAndItem(c);
                   ex(c,
                      QStringLiteral(
                          "INSERT INTO D_tovabbutalasok (CsekkAzon, SzerzodoNeve, elutaltosszeg, Tipus, "
                          "tovabbutaldatum, Felad) VALUES ('C-1', 'Régi', 1000, 'D', ?, 1)"),
                      {QDate(2014, 3, 2)});
               },
               [](db::Connection& c) { return breakdownVersion(c, -1); },
               [](db::Connection& c, const QString& n, qint64 v) {
                   storeBreakdown(c, -1, n, QStringLiteral("1000"), v);
               },
               QStringLiteral("SELECT SzerzodoNeve FROM D_tovabbutalasok WHERE ID = 1"),
               QStringLiteral("„C-1” részletező sor"), QStringLiteral("storeBreakdownRow"),
               QStringLiteral("D_tovabbutalasok"),
               [](db::Connection& c, const QString& n, qint64 v) {
                   storeBreakdown(c, -1, n, QStringLiteral("2500"), v);
               },
               QStringLiteral("SELECT elutaltosszeg FROM D_tovabbutalasok WHERE ID = 1"),
               QStringLiteral("2500")}});
    // the list stored whole, versioned through the fleet: each store leaves one contract of the
    // four named ones (10 .. 13) in it; the other change adds contract 14
    t.append(
        {QStringLiteral("fleet's contracts"),
         {fleetWithContracts, [](db::Connection& c) { return fleets::loadFleetContracts(c, 1).version; },
          [](db::Connection& c, const QString& n, qint64 v) {
              // The whole list is replaced by one contract: the name with the number 10 leaves
              // contract 10 in the fleet. If a stale store got through, the other workstation's
              // contract would vanish from the list.
              fleets::saveFleetContracts(c, 1, {{qint64(test::namedNumber(n))}, v});
          },
          QStringLiteral("SELECT %1 FROM d_flotta_szerz WHERE flotta = 1 AND szerz <> 14")
              .arg(test::numberName(QStringLiteral("szerz"))),
          QStringLiteral("„Autók” flotta"), QStringLiteral("saveFleetContracts"), QStringLiteral("D_FLOTTA"),
          [](db::Connection& c, const QString& n, qint64 v) {
              // Two contracts are stored, the named one and 14. The query of the name leaves 14
              // out, so it still finds one contract, and the other query counts 14 by itself: 0
              // before, 1 after.
              fleets::saveFleetContracts(c, 1, {{qint64(test::namedNumber(n)), 14}, v});
          },
          QStringLiteral("SELECT COUNT(*) FROM d_flotta_szerz WHERE flotta = 1 AND szerz = 14"),
          QStringLiteral("1")}});
    // The seed is shared with the row above and calls the fleet "Autók", so the query shows that
    // name as "Régi", the starting name the tests work with. The other names pass through as they
    // are.
    t.append(
        {QStringLiteral("fleet's name"),
         {fleetWithContracts,
          [](db::Connection& c) { return listedVersion(fleets::clientFleets(c, 1), QStringLiteral("ID")); },
          [](db::Connection& c, const QString& n, qint64 v) {
              // The last argument is the name as the window loaded it. The refusal is expected to
              // carry it, which is why it reads „Autók” even after another workstation has stored
              // a new name.
              fleets::renameFleet(c, 1, {n, v}, QStringLiteral("Autók"));
          },
          QStringLiteral("SELECT CASE NEV WHEN 'Autók' THEN 'Régi' ELSE NEV END FROM D_FLOTTA WHERE ID = 1"),
          QStringLiteral("„Autók” flotta"), QStringLiteral("renameFleet"), QStringLiteral("D_FLOTTA")}});
    // the marks stored whole, versioned through the main type's list: each store leaves one of the
    // four named types active; the other change marks "Más" as well
    t.append(
        {QStringLiteral("document types' active marks"),
         {documentTypes, [](db::Connection& c) { return documents::loadDocumentTypes(c, 2).version; },
          [](db::Connection& c, const QString& n, qint64 v) { storeMarks(c, {n}, v); },
          QStringLiteral("SELECT Leiras FROM D_DokumentumTipusok WHERE Tipus = 2 AND Aktiv = 1 AND Leiras <> "
                         "'Más'"),
          QStringLiteral("szerződés-dokumentumtípusok listája"), QStringLiteral("storeActiveMarks"),
          QStringLiteral("document_type_lists"),
          [](db::Connection& c, const QString& n, qint64 v) {
              // With "Más" marked too, two types are active. The query of the name excludes "Más",
              // so it still gives one type.
              storeMarks(c, {n, QStringLiteral("Más")}, v);
          },
          QStringLiteral("SELECT Aktiv FROM D_DokumentumTipusok WHERE Leiras = 'Más'"),
          QStringLiteral("1")}});
    // The line needs vehicle 1 to point at, so that is inserted first; its key is generated, the
    // line's own key is given. The note is the name, and the premium goes from 12000 to 13000 as
    // the other change.
    t.append(
        {QStringLiteral("contract's vehicle line"),
         {[](db::Connection& c) {
              ex(c, QStringLiteral("INSERT INTO d_gepj (rendszam) VALUES ('ABC123')"));
              ex(c,
                 QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, edij, kezdet, megj) VALUES (1, "
                                "1, 1, 12000, ?, 'Régi')"),
                 {QDate(2024, 3, 1)});
          },
          [](db::Connection& c) {
              return listedVersion(contracts::flottaSorok(c, 1), QStringLiteral("szid"));
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              contracts::flottaMentes(c, 1, {fleetLine(n, QStringLiteral("12000")), v}, 1);
          },
          QStringLiteral("SELECT megj FROM d_gepj_szerz WHERE id = 1"),
          QStringLiteral("1 számú szerződéses gépjármű"), QStringLiteral("flottaMentes"),
          QStringLiteral("d_gepj_szerz"),
          [](db::Connection& c, const QString& n, qint64 v) {
              contracts::flottaMentes(c, 1, {fleetLine(n, QStringLiteral("13000")), v}, 1);
          },
          QStringLiteral("SELECT edij FROM d_gepj_szerz WHERE id = 1"), QStringLiteral("13000")}});
    // The number is the name and the amount the other field. The remaining columns are seeded with
    // the same values commissionInvoice fills in, so a store writes them back as they were.
    t.append(
        {QStringLiteral("contract's commission invoice row"),
         {[](db::Connection& c) {
              ex(c,
                 QStringLiteral(
                     "INSERT INTO d_szerz_szlak (szerzid, szlaszam, idoszaktol, idoszakig, osszeg, "
                     "valuta, jutszaz, jutosszeg, jvaluta, arfolyam, kszlaid) VALUES (1, 'Régi', ?, "
                     "?, 1000, 50, 10, 100, 50, 1, 0)"),
                 {QDate(2024, 1, 1), QDate(2024, 12, 31)});
          },
          [](db::Connection& c) { return listedVersion(invoicing::szamlaSorok(c, 1), QStringLiteral("id")); },
          [](db::Connection& c, const QString& n, qint64 v) {
              invoicing::szamlaMentes(c, 1, {commissionInvoice(n, QStringLiteral("1000")), v}, 1, 0);
          },
          QStringLiteral("SELECT szlaszam FROM d_szerz_szlak WHERE id = 1"),
          QStringLiteral("„%1” jutalékszámla-tétel"), QStringLiteral("szamlaMentes"),
          QStringLiteral("d_szerz_szlak"),
          [](db::Connection& c, const QString& n, qint64 v) {
              invoicing::szamlaMentes(c, 1, {commissionInvoice(n, QStringLiteral("2000")), v}, 1, 0);
          },
          QStringLiteral("SELECT osszeg FROM d_szerz_szlak WHERE id = 1"), QStringLiteral("2000")}});
    t.append({QStringLiteral("attachment catalogue entry"),
              {[](db::Connection& c) {
                   ex(c,
                      QStringLiteral("INSERT INTO D_Mellekletek (Megnevezes, Kotelezo, MindenModozat) VALUES "
                                     "('Régi', 0, 1)"));
               },
               [](db::Connection& c) {
                   return listedVersion(documents::attachmentCatalogue(c), QStringLiteral("ID"));
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   // The two flags match the seed: not compulsory, and valid for each mode. The
                   // other store turns the first one to true, which its query then reads back from
                   // Kotelezo as 1.
                   documents::changeAttachmentEntry(c, 1, {{{}, {}, n, false, true}, v});
               },
               QStringLiteral("SELECT Megnevezes FROM D_Mellekletek WHERE ID = 1"),
               QStringLiteral("„%1” melléklet"), QStringLiteral("changeAttachmentEntry"),
               QStringLiteral("D_Mellekletek"),
               [](db::Connection& c, const QString& n, qint64 v) {
                   documents::changeAttachmentEntry(c, 1, {{{}, {}, n, true, true}, v});
               },
               QStringLiteral("SELECT Kotelezo FROM D_Mellekletek WHERE ID = 1"), QStringLiteral("1")}});
    // The plate is the name and the note the other field. The note is seeded as an empty string
    // and not left out, in keeping with the empty note the plain store writes.
    t.append(
        {QStringLiteral("vehicle"),
         {[](db::Connection& c) {
              ex(c, QStringLiteral(
                        "INSERT INTO d_gepj (rendszam, megj, ertek, ccm, szszem, gyev) VALUES ('Régi', "
                        "'', 0, 0, 0, 0)"));
          },
          [](db::Connection& c) { return listedVersion(fleets::vehicleRow(c, 1), QStringLiteral("id")); },
          [](db::Connection& c, const QString& n, qint64 v) {
              fleets::saveVehicle(c, {vehicle(n, {}), v}, 1);
          },
          QStringLiteral("SELECT rendszam FROM d_gepj WHERE id = 1"), QStringLiteral("„%1” gépjármű"),
          QStringLiteral("saveVehicle"), QStringLiteral("d_gepj"),
          [](db::Connection& c, const QString& n, qint64 v) {
              fleets::saveVehicle(c, {vehicle(n, QStringLiteral("Más")), v}, 1);
          },
          QStringLiteral("SELECT megj FROM d_gepj WHERE id = 1"), QStringLiteral("Más")}});
    t.append(
        {QStringLiteral("insurer"),
         {[](db::Connection& c) {
              ex(c, QStringLiteral(
                        "INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim) VALUES (1, 'Régi', 'Cím')"));
          },
          [](db::Connection& c) {
              return listedVersion(masterdata::biztositoLista(c), QStringLiteral("BiztKod"));
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              // The whole record is filled in, since the store writes the insurer's data as one.
              // The address repeats the seed's "Cím"; the other store differs from this one by the
              // address "Más" alone.
              masterdata::BiztositoAdat a;
              a.nev = n;
              a.cim = QStringLiteral("Cím");
              a.foBiztosito = QStringLiteral("X");
              a.fizetesiHatarido = QStringLiteral("8");
              masterdata::biztositoModosit(c, 1, {a, v});
          },
          QStringLiteral("SELECT BiztNeve FROM Biztosit WHERE BiztKod = 1"), QStringLiteral("„%1” biztosító"),
          QStringLiteral("biztositoModosit"), QStringLiteral("Biztosit"),
          [](db::Connection& c, const QString& n, qint64 v) {
              masterdata::BiztositoAdat a;
              a.nev = n;
              a.cim = QStringLiteral("Más");
              a.foBiztosito = QStringLiteral("X");
              a.fizetesiHatarido = QStringLiteral("8");
              masterdata::biztositoModosit(c, 1, {a, v});
          },
          QStringLiteral("SELECT LevCim FROM Biztosit WHERE BiztKod = 1"), QStringLiteral("Más")}});
    // Name and address are passed one by one with the version last, not as one versioned record.
    // The plain store repeats the address "Cím" that the seed wrote.
    t.append({QStringLiteral("financier"),
              {[](db::Connection& c) {
                   ex(c,
                      QStringLiteral("INSERT INTO Finanszirozok (FinNeve, FinCime) VALUES ('Régi', 'Cím')"));
               },
               [](db::Connection& c) {
                   return listedVersion(masterdata::finanszirozoLista(c), QStringLiteral("ID"));
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   masterdata::finanszirozoMent(c, 1, n, QStringLiteral("Cím"), v);
               },
               QStringLiteral("SELECT FinNeve FROM Finanszirozok WHERE ID = 1"),
               QStringLiteral("„%1” finanszírozó"), QStringLiteral("finanszirozoMent"),
               QStringLiteral("Finanszirozok"),
               [](db::Connection& c, const QString& n, qint64 v) {
                   masterdata::finanszirozoMent(c, 1, n, QStringLiteral("Más"), v);
               },
               QStringLiteral("SELECT FinCime FROM Finanszirozok WHERE ID = 1"), QStringLiteral("Más")}});
    // The record has a key of its own choosing, 9001, away from the numbers that other entries of
    // the list may have, so listedVersion is told which key to look for. Where a row leaves that
    // argument out, the record under test has key 1.
    t.append(
        {QStringLiteral("code kind"),
         {[](db::Connection& c) {
              ex(c, QStringLiteral("INSERT INTO szotartipus (AZON, NEV) VALUES (9001, 'Régi')"));
          },
          [](db::Connection& c) {
              return listedVersion(invoicing::szotarTipusLista(c), QStringLiteral("AZON"), 9001);
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              invoicing::szotarTipusMent(c, 9001, {n, v});
          },
          QStringLiteral("SELECT NEV FROM szotartipus WHERE AZON = 9001"), QStringLiteral("„%1” szótártípus"),
          QStringLiteral("szotarTipusMent"), QStringLiteral("szotartipus")}});
    // The bank 40 is part of the reading as well as the store: the list is asked for the accounts
    // of bank 40, so the account must be seeded under it to be found again.
    t.append(
        {QStringLiteral("bank account"),
         {[](db::Connection& c) {
              ex(c, QStringLiteral(
                        "INSERT INTO bankszla (AZON, BANK, BSZLASZ, HITEL) VALUES (1, 40, 'Régi', 0)"));
          },
          [](db::Connection& c) {
              return listedVersion(invoicing::bankszamlaLista(c, 40), QStringLiteral("AZON"));
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              invoicing::bankszamlaMent(c, 1, 40, n, QStringLiteral("0"), v);
          },
          QStringLiteral("SELECT BSZLASZ FROM bankszla WHERE AZON = 1"), QStringLiteral("„%1” bankszámla"),
          QStringLiteral("bankszamlaMent"), QStringLiteral("bankszla"),
          [](db::Connection& c, const QString& n, qint64 v) {
              invoicing::bankszamlaMent(c, 1, 40, n, QStringLiteral("5000"), v);
          },
          QStringLiteral("SELECT HITEL FROM bankszla WHERE AZON = 1"), QStringLiteral("5000")}});
    // The function serves more than one kind of change, and Modosit with key 1 makes it change the
    // seeded group. The two stores differ in the last flag, true as seeded or false, and the query
    // reads that back from aktiv as 0.
    t.append({QStringLiteral("sales group"),
              {[](db::Connection& c) {
                   ex(c, QStringLiteral(
                             "INSERT INTO d_csoport (nev, tipus, aktiv, juttipus) VALUES ('Régi', 2, 1, 1)"));
               },
               [](db::Connection& c) {
                   return listedVersion(commission::structures::csoportSor(c, 1), QStringLiteral("id"));
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   commission::structures::csoportMentes(c, commission::structures::Modosit, 1, n, false,
                                                         true, v);
               },
               QStringLiteral("SELECT nev FROM d_csoport WHERE id = 1"), QStringLiteral("„%1” csoport"),
               QStringLiteral("csoportMentes"), QStringLiteral("d_csoport"),
               [](db::Connection& c, const QString& n, qint64 v) {
                   commission::structures::csoportMentes(c, commission::structures::Modosit, 1, n, false,
                                                         false, v);
               },
               QStringLiteral("SELECT aktiv FROM d_csoport WHERE id = 1"), QStringLiteral("0")}});
    t.append(
        {QStringLiteral("agent"),
         {[](db::Connection& c) {
              ex(c,
                 QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (1, 'Régi', 'R1')"));
          },
          [](db::Connection& c) {
              return listedVersion(masterdata::uzletkotoCsoporttal(c, 1), QStringLiteral("UKKOD"));
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              // The other fields are filled from the agent as stored now and only the name is
              // replaced. That does not make an old version new: the version given by the caller
              // decides, so the store must still be refused if another workstation was faster.
              masterdata::UzletkotoMezok m =
                  masterdata::uzletkotoMezokRekordbol(masterdata::uzletkotoCsoporttal(c, 1));
              m.ukNev = n;
              // The outcome tells whether the agent was stored, and anything else than stored is
              // thrown. The text is for whoever reads the failure and is compared with nothing.
              if (masterdata::uzletkotoModositas(c, m, 1, v).allapot != masterdata::MentesEredmeny::Mentve)
                  throw db::DbError(QStringLiteral("not stored"));
          },
          QStringLiteral("SELECT UKNEV FROM Uzkot WHERE UKKOD = 1"), QStringLiteral("„%1” üzletkötő"),
          QStringLiteral("uzletkotoModositas"), QStringLiteral("Uzkot")}});
    // The rates have no version of their own: the row reads the agent's version, and Uzkot is the
    // versioned table, although the rate itself lands in D_UzKotJutSzBizt. The query takes the
    // highest rate of the agent, so it gives one value whatever the number of rate rows, and a
    // refused store that had still written a higher rate would show.
    t.append(
        {QStringLiteral("agent's rates"),
         {[](db::Connection& c) {
              ex(c,
                 QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (1, 'Régi', 'R1')"));
          },
          [](db::Connection& c) { return masterdata::biztJutUzletkotoVerzio(c, 1); },
          [](db::Connection& c, const QString& n, qint64 v) {
              masterdata::BiztJutUjSor sor;
              sor.foBiztosito = 1;
              sor.cascoJut = QString::number(test::namedNumber(n));
              sor.ervTol = QStringLiteral("2026.01.01");
              if (masterdata::biztJutRogzites(c, 1, {sor, v}).allapot != masterdata::BiztJutMentes::Mentve)
                  throw db::DbError(QStringLiteral("not stored"));
          },
          QStringLiteral("SELECT %1 FROM D_UzKotJutSzBizt WHERE UkKod = 1")
              .arg(test::numberName(QStringLiteral("MAX(CascoSzazal)"))),
          QStringLiteral("„Régi” üzletkötő jutalékkulcsai"), QStringLiteral("biztJutRogzites"),
          QStringLiteral("Uzkot")}});
    // The mode is listed by its insurer, so the seed, the reading and the store agree on insurer 7
    // and mode 1. There is no second field here, which leaves this row out of the tests about two
    // fields.
    t.append({QStringLiteral("mode"),
              {[](db::Connection& c) {
                   ex(c,
                      QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODBIZT) VALUES (1, 'Régi', 7)"));
               },
               [](db::Connection& c) {
                   return listedVersion(masterdata::biztositoModozatai(c, 7), QStringLiteral("ModKod"));
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   masterdata::ModozatAdat a;
                   a.megnevezes = n;
                   a.evfordulo = 0;
                   a.jutalek = {QStringLiteral("20"), QStringLiteral("10"), {}, {}, {}, {}};
                   masterdata::modozatMent(c, {a, v}, false, 7, 1);
               },
               QStringLiteral("SELECT MODNEVE FROM Modozat WHERE ModKod = 1"), QStringLiteral("„%1” módozat"),
               QStringLiteral("modozatMent"), QStringLiteral("Modozat")}});
    // The rate stands for the name: the binding rate 10 of the seed reads as "Régi". The term of
    // 10 years stays the same in each store, because the refusal names the record by it.
    t.append({QStringLiteral("mode's term rate"),
              {[](db::Connection& c) {
                   ex(c, QStringLiteral(
                             "INSERT INTO D_MODJUT (AZON, MODOZAT, EV, KOTES, FENNTART, KKOTES, KFENNTART) "
                             "VALUES (1, 1, 10, 10, 0, 0, 0)"));
               },
               [](db::Connection& c) {
                   return listedVersion(masterdata::evKulcsok(c, 1), QStringLiteral("AZON"));
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   masterdata::evKulcsMent(
                       c, {{QStringLiteral("10"), QString::number(test::namedNumber(n)), {}, {}, {}}, v},
                       false, 1, 1);
               },
               QStringLiteral("SELECT %1 FROM D_MODJUT WHERE AZON = 1")
                   .arg(test::numberName(QStringLiteral("KOTES"))),
               QStringLiteral("10 éves tartam jutalékkulcsa"), QStringLiteral("evKulcsMent"),
               QStringLiteral("D_MODJUT")}});
    // The factor plays the part of the name, 10 being "Régi", while the year 3 is kept, as the
    // refusal names the band by its year.
    t.append(
        {QStringLiteral("mode's MLM band"),
         {[](db::Connection& c) {
              ex(c, QStringLiteral(
                        "INSERT INTO d_mlm_modjutalek (id, ev, faktor, modozat) VALUES (1, 3, 10, 1)"));
          },
          [](db::Connection& c) { return listedVersion(masterdata::mlmSavok(c, 1), QStringLiteral("id")); },
          [](db::Connection& c, const QString& n, qint64 v) {
              masterdata::MlmSavAdat a;
              a.ev = QStringLiteral("3");
              a.faktor = QString::number(test::namedNumber(n));
              masterdata::mlmSavMent(c, {a, v}, false, 1, 1);
          },
          QStringLiteral("SELECT %1 FROM d_mlm_modjutalek WHERE id = 1")
              .arg(test::numberName(QStringLiteral("faktor"))),
          QStringLiteral("3. évi MLM jutalékkulcs"), QStringLiteral("mlmSavMent"),
          QStringLiteral("d_mlm_modjutalek")}});
    // Key 9001 again has to be named to listedVersion. The kind is text in the seed ('3') and a
    // number in the calls (3); both must mean the same kind, or the entry would not be in the list
    // that is read.
    t.append({QStringLiteral("code entry"),
              {[](db::Connection& c) {
                   ex(c, QStringLiteral(
                             "INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (9001, '3', 'R', 'Régi')"));
               },
               [](db::Connection& c) {
                   return listedVersion(invoicing::szotarTetelLista(c, 3), QStringLiteral("AZON"), 9001);
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   invoicing::SzotarBevitel b{QStringLiteral("R"), n, {}, 0, {}, {}};
                   invoicing::szotarTetelMent(c, 9001, 3, {b, v}, invoicing::SzotarErtekek{});
               },
               QStringLiteral("SELECT NEV FROM szotar WHERE AZON = 9001"), QStringLiteral("„%1” szótártétel"),
               QStringLiteral("szotarTetelMent"), QStringLiteral("szotar")}});
    t.append(
        {QStringLiteral("article"),
         {[](db::Connection& c) {
              // The article refers to this code by its key: AFA is 10 in the seed below, and the
              // store passes afa = 10 again. The code has to be there before the article is saved.
              ex(c, QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (10, '1', '27', "
                                   "'27%', '27')"));
              ex(c, QStringLiteral(
                        "INSERT INTO d_cikk (AZON, MEGN, SZJ, AFA, AR) VALUES (1, 'Régi', '1', 10, 5)"));
          },
          [](db::Connection& c) { return listedVersion(invoicing::articleList(c), QStringLiteral("AZON")); },
          [](db::Connection& c, const QString& n, qint64 v) {
              invoicing::Article a;
              a.azon = 1;
              a.megn = n;
              a.szj = QStringLiteral("1");
              a.afa = 10;
              a.ar = QStringLiteral("5");
              // Takes the key the function reports back. The row has no use for it; success is
              // judged by the result alone.
              int stored = 0;
              if (!invoicing::saveArticle(c, {a, v}, stored).ok())
                  throw db::DbError(QStringLiteral("not stored"));
          },
          QStringLiteral("SELECT MEGN FROM d_cikk WHERE AZON = 1"), QStringLiteral("„%1” cikk"),
          QStringLiteral("saveArticle"), QStringLiteral("d_cikk")}});
    // The table holds the one company seeded here, so the query of the name needs no condition and
    // the reading takes the first record. With a second company seeded, either could pick the
    // wrong one.
    t.append(
        {QStringLiteral("company"),
         {[](db::Connection& c) {
              ex(c, QStringLiteral("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM, ADOSZAM) VALUES ('Régi', '1111', "
                                   "'Budapest', 'Fő utca 1.', '12345678-2-41')"));
          },
          [](db::Connection& c) {
              const db::ResultSet r = invoicing::cegAdatok(c);
              return r.recordCount() ? db::rowVersionOf(r, 0) : -2;
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              invoicing::CegAdat a;
              a.nev = n;
              a.irsz = QStringLiteral("1111");
              a.varos = QStringLiteral("Budapest");
              a.cim = QStringLiteral("Fő utca 1.");
              a.adoszam = QStringLiteral("12345678-2-41");
              invoicing::cegMent(c, {a, v});
          },
          QStringLiteral("SELECT NEV FROM CEG"), QStringLiteral("„%1” cég"), QStringLiteral("cegMent"),
          QStringLiteral("CEG")}});
    t.append(
        {QStringLiteral("user"),
         {[](db::Connection& c) {
              // The agent is inserted before the user that refers to it by UKKOD 1. Its name
              // "Ügynök" and the user's own name "Felhasználó" are what userAsRead repeats as
              // loaded.
              ex(c, QStringLiteral(
                        "INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (1, 'Ügynök', 'U1')"));
              ex(c, QStringLiteral("INSERT INTO felhaszn (FKODJA, UKKOD, FNEVE, UkUserID, UkJogSzint) VALUES "
                                   "(1, 1, 'Felhasználó', 'Régi', 1)"));
          },
          [](db::Connection& c) {
              // The users come back as records with their versions, not as a result set, so
              // listedVersion does not apply and the user is looked up by hand. The same goes for
              // the groups below.
              for (const auto& u : admin::loadUsers(c))
                  if (u.record.ukkod == 1) return u.version;
              return qint64(-2);
          },
          [](db::Connection& c, const QString& n, qint64 v) { storeUser(c, n, {}, v); },
          QStringLiteral("SELECT UkUserID FROM felhaszn WHERE UKKOD = 1"),
          QStringLiteral("„Régi” felhasználó"), QStringLiteral("updateUser"), QStringLiteral("felhaszn"),
          [](db::Connection& c, const QString& n, qint64 v) { storeUser(c, n, QStringLiteral("Más"), v); },
          QStringLiteral("SELECT EmailCim FROM felhaszn WHERE UKKOD = 1"), QStringLiteral("Más")}});
    t.append(
        {QStringLiteral("user group"),
         {[](db::Connection& c) {
              // Groups are kept in the same table as users; this one is number -1, and the query
              // finds it again by UkJogSzint = -1. That is why felhaszn stands as the table of two
              // rows with different functions.
              ex(c,
                 QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE, UkJogSzint) VALUES (-1, 'Régi', -1)"));
          },
          [](db::Connection& c) {
              for (const auto& g : admin::loadGroups(c))
                  if (g.record.number == -1) return g.version;
              return qint64(-2);
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              // The loaded group is built anew with the name "Régi", so the refusal names the
              // group as it was loaded. The new name goes in as an argument of its own.
              admin::saveGroup(c, db::Versioned<admin::GroupRow>({-1, QStringLiteral("Régi")}, v), n, {});
          },
          QStringLiteral("SELECT FNEVE FROM felhaszn WHERE UkJogSzint = -1"),
          QStringLiteral("„Régi” csoport"), QStringLiteral("saveGroup"), QStringLiteral("felhaszn")}});
    // the amount as the notice's name: 1000 per name's number
    t.append(
        {QStringLiteral("premium notice"),
         {[](db::Connection& c) {
              // The notice belongs to contract 100, and the list that gives its version is the
              // contract's, so the contract is seeded before it.
              ex(c,
                 QStringLiteral(
                     "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, FIZMOD, FIZUTEM, "
                     "EDIJ, KEZDET, BIZTOSIT, MODOZAT, \"Díjatszedjük\") VALUES (100, 'K100', 5, 0, "
                     "4, 40000, ?, 7, 1, 1)"),
                 {QDate(2014, 1, 1)});
              // The amount 10000 is the name here: 10000 / 1000 = 10, which reads as "Régi". The
              // period repeats in the store below, so the amount is the one thing that changes.
              ex(c,
                 QStringLiteral("INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_KEZD, DE_VEG, DE_OSSZEG) "
                                "VALUES (1, 100, ?, ?, 10000)"),
                 {QDate(2014, 1, 1), QDate(2014, 4, 1)});
          },
          [](db::Connection& c) {
              return listedVersion(invoicing::notices::contractNotices(c, 100), QStringLiteral("DE_ID"));
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              // The entry names the notice first and its contract second. A problem comes back as
              // a value with a message and is thrown; the key the function reports is not needed.
              int stored = 0;
              const invoicing::notices::NoticeEntry e{1, 100, QStringLiteral("2014.01.01"),
                                                      QStringLiteral("2014.04.01"),
                                                      QString::number(1000 * test::namedNumber(n))};
              if (const auto r = invoicing::notices::saveNotice(c, {e, v}, stored))
                  throw db::DbError(r->message);
          },
          QStringLiteral("SELECT %1 FROM d_dijeloiras WHERE DE_ID = 1")
              .arg(test::numberName(QStringLiteral("DE_OSSZEG / 1000"))),
          QStringLiteral("„1” díjelőírás"), QStringLiteral("saveNotice"), QStringLiteral("d_dijeloiras")}});
    // the settled amount as the invoice's name: 1000 per name's number
    t.append(
        {QStringLiteral("invoice settlement"),
         {[](db::Connection& c) {
              // The invoice refers to both codes: VALUTA 50 is the currency and FIZMOD 30 the way
              // of payment. They are seeded under those keys first, so the invoice does not point
              // at codes that do not exist.
              ex(c, QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (50, '5', 'HUF', "
                                   "'Forint', '0'), (30, '4', 'U', 'Átutalás', '0')"));
              ex(c,
                 QStringLiteral(
                     "INSERT INTO SZLA (AZON, SZLASZAM, GEP, PNEV, VALUTA, FIZMOD, SZKELT, SZTELJ, "
                     "NERT, AFA, BERT, BefizOsszeg, TELJ) VALUES (1, 'SZ-1', '1', 'Vevő', 50, 30, ?, "
                     "?, 10000, 2700, 12700, 10000, 1)"),
                 {QDate(2014, 3, 1), QDate(2014, 3, 1)});
          },
          [](db::Connection& c) {
              // The period is a hundred years wide so that the invoice of March 2014 falls into it
              // whatever day the test runs.
              invoicing::RegisterFilter f;
              f.from = QDate(2000, 1, 1);
              f.to = QDate(2100, 1, 1);
              return listedVersion(invoicing::registerList(c, f), QStringLiteral("AZON"));
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              invoicing::storeSettlement(c, 1, QDate(2014, 3, 5), 1000.0 * test::namedNumber(n), v);
          },
          QStringLiteral("SELECT %1 FROM SZLA WHERE AZON = 1")
              .arg(test::numberName(QStringLiteral("BefizOsszeg / 1000"))),
          QStringLiteral("„SZ-1” számla"), QStringLiteral("storeSettlement"), QStringLiteral("SZLA")}});
    // an unfinished invoice's note as the invoice editor stores it, field by field; the other field
    // its payment deadline
    t.append(
        {QStringLiteral("invoice editor's header"),
         {[](db::Connection& c) {
              // The invoice is seeded without a number, as an unfinished one. The refusal can
              // therefore not name it by number and is expected to use the key: „1 azonosítójú
              // számla” without the quotes.
              ex(c,
                 QStringLiteral("INSERT INTO SZLA (AZON, GEP, PNEV, SZKELT, SZTELJ, MEGJ) VALUES (1, '$1', "
                                "'Vevő', ?, ?, 'Régi')"),
                 {QDate(2014, 3, 1), QDate(2014, 3, 1)});
          },
          [](db::Connection& c) {
              const db::ResultSet r = invoicing::invoiceRow(c, 1);
              return r.recordCount() ? db::rowVersionOf(r, 0) : -2;
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              storeHeaderOverShown(c, v, invoicing::HeaderField::Megj, n, QStringLiteral("Régi"));
          },
          QStringLiteral("SELECT MEGJ FROM SZLA WHERE AZON = 1"), QStringLiteral("1 azonosítójú számla"),
          QStringLiteral("storeHeader"), QStringLiteral("SZLA"),
          [](db::Connection& c, const QString&, qint64 v) {
              // The name is ignored, since this store writes the deadline by itself and leaves the
              // note alone. For that reason the row stands in storesOfOneField, and the test
              // expects it to go through over the other workstation's note. The query counts a
              // deadline that is set, 0 before and 1 after, so nothing depends on how a backend
              // writes a date as text.
              storeHeaderOverShown(c, v, invoicing::HeaderField::FizHat, QDate(2014, 3, 9), {});
          },
          QStringLiteral("SELECT COUNT(*) FROM SZLA WHERE AZON = 1 AND FIZHAT IS NOT NULL"),
          QStringLiteral("1")}});
    // The account is the name, and the refusal names the insurer instead, so its text holds no %1.
    // The insurer's name is passed along with the key as it was loaded.
    t.append({QStringLiteral("insurer's paying account"),
              {insurerWithAccount,
               [](db::Connection& c) {
                   return listedVersion(commission::checking::biztositoJeloltek(c, QStringLiteral("Régi")),
                                        QStringLiteral("BiztKod"));
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   commission::checking::szamlaszamKapcsol(c, {{1, QStringLiteral("Régi Biztosító"), n}, v});
               },
               QStringLiteral("SELECT UGYNOKKOD FROM Biztosit WHERE BiztKod = 1"),
               QStringLiteral("„Régi Biztosító” biztosító"), QStringLiteral("szamlaszamKapcsol"),
               QStringLiteral("Biztosit")}});
    // the handling agent as the item's name: agent 10 .. 13 by the name's number; the other field
    // its status
    t.append(
        {QStringLiteral("arrears item's handling"),
         {arrearsItem, arrearsItemVersion,
          [](db::Connection& c, const QString& n, qint64 v) { storeHandling(c, test::namedNumber(n), 2, v); },
          QStringLiteral("SELECT %1 FROM d_intervencio WHERE id = 1")
              .arg(test::numberName(QStringLiteral("KiIntezte"))),
          QStringLiteral("„K-1” intervenciós tétel"), QStringLiteral("storeHandling"),
          QStringLiteral("d_intervencio"),
          [](db::Connection& c, const QString& n, qint64 v) { storeHandling(c, test::namedNumber(n), 5, v); },
          QStringLiteral("SELECT ElintezesStatusz FROM d_intervencio WHERE id = 1"), QStringLiteral("5")}});
    // The policy number column is the name and the premium column the other field, "B" as seeded
    // and "C" after the change. The refusal names the insurer the profile belongs to, which
    // neither store touches.
    t.append({QStringLiteral("arrears profile"),
              {arrearsProfile,
               [](db::Connection& c) {
                   const auto p = insurerlists::readArrearsProfile(c, QStringLiteral("TA"));
                   return p ? p->version : -2;
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   storeArrearsProfile(c, n, QStringLiteral("B"), v);
               },
               QStringLiteral("SELECT KtvSzam FROM D_intervencio_param WHERE FoBiztKod_rsz = 'TA'"),
               QStringLiteral("„TA” biztosító intervenciós paraméterei"),
               QStringLiteral("saveArrearsProfile"), QStringLiteral("D_intervencio_param"),
               [](db::Connection& c, const QString& n, qint64 v) {
                   storeArrearsProfile(c, n, QStringLiteral("C"), v);
               },
               QStringLiteral("SELECT EDij FROM D_intervencio_param WHERE FoBiztKod_rsz = 'TA'"),
               QStringLiteral("C")}});
    // the binding key as the mode's name: 10 .. 13 by the name's number; the other field the
    // maintenance key
    t.append(
        {QStringLiteral("mode's key from the commission entry"),
         {modeWithKeys,
          [](db::Connection& c) {
              // The mode is read as a row of its own and the version taken from its first record;
              // no record gives -2.
              const db::ResultSet r = commission::modozatSor(c, 1);
              return r.recordCount() ? db::rowVersionOf(r, 0) : -2;
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              storeModeKey(c, true, test::namedNumber(n), v);
          },
          QStringLiteral("SELECT %1 FROM Modozat WHERE ModKod = 1")
              .arg(test::numberName(QStringLiteral("MODJUTKPRI"))),
          QStringLiteral("„Régi” módozat"), QStringLiteral("modozatKulcsCsere"), QStringLiteral("Modozat"),
          [](db::Connection& c, const QString&, qint64 v) { storeModeKey(c, false, 5, v); },
          QStringLiteral("SELECT CASE WHEN MODFENPRI = 5 THEN 'öt' END FROM Modozat WHERE ModKod = 1"),
          QStringLiteral("öt")}});
    // The name and the points are stored together, so the plain store repeats the seeded 5. The
    // other query turns 7 into a word: before the store the CASE has no match and gives null, an
    // empty text, and afterwards 'hét'. That way the comparison does not depend on how a backend
    // writes the number.
    t.append({QStringLiteral("MLM structure"),
              {mlmStructure,
               [](db::Connection& c) {
                   return listedVersion(commission::structures::mlmRendszerek(c), QStringLiteral("ID"));
               },
               [](db::Connection& c, const QString& n, qint64 v) {
                   storedUnlessRefused(
                       commission::structures::mlmRendszerMentes(c, false, 1, n, QStringLiteral("5"), v));
               },
               QStringLiteral("SELECT NEV FROM mlm_alap WHERE ID = 1"), QStringLiteral("„%1” MLM rendszer"),
               QStringLiteral("mlmRendszerMentes"), QStringLiteral("mlm_alap"),
               [](db::Connection& c, const QString& n, qint64 v) {
                   storedUnlessRefused(
                       commission::structures::mlmRendszerMentes(c, false, 1, n, QStringLiteral("7"), v));
               },
               QStringLiteral("SELECT CASE WHEN PONT = 7 THEN 'hét' END FROM mlm_alap WHERE ID = 1"),
               QStringLiteral("hét")}});
    // the own points as the level's name: 10 .. 13 by the name's number; the other field its unit
    // price
    t.append(
        {QStringLiteral("MLM level"),
         {mlmStructure,
          [](db::Connection& c) {
              return listedVersion(commission::structures::mlmSzintek(c, 1), QStringLiteral("AZON"));
          },
          [](db::Connection& c, const QString& n, qint64 v) {
              // The unit price "1" repeats the seed, so this store moves the own points alone. The
              // other one passes "3" along with the points, and its query answers with a word, as
              // for the structure above.
              storeMlmLevel(c, test::namedNumber(n), QStringLiteral("1"), v);
          },
          QStringLiteral("SELECT %1 FROM mlm_alap_sor WHERE AZON = 1")
              .arg(test::numberName(QStringLiteral("SAJATPONT"))),
          QStringLiteral("1. MLM szint"), QStringLiteral("mlmSzintMentes"), QStringLiteral("mlm_alap_sor"),
          [](db::Connection& c, const QString& n, qint64 v) {
              storeMlmLevel(c, test::namedNumber(n), QStringLiteral("3"), v);
          },
          QStringLiteral("SELECT CASE WHEN EGYSEGAR = 3 THEN 'három' END FROM mlm_alap_sor WHERE AZON = 1"),
          QStringLiteral("három")}});
    t.append({QStringLiteral("payer tab's typed payment"),
              {typedPayment,
               [](db::Connection& c) {
                   // Item and legal title narrow the list to the payments under the seeded item;
                   // they must match the seed, 1 and 40, or the payment would not be listed.
                   payments::PaymentListRequest r;
                   r.item = 1;
                   r.legalTitle = 40;
                   return listedVersion(payments::paymentList(c, r), QStringLiteral("ID"));
               },
               storeTypedPayment,
               QStringLiteral("SELECT %1 FROM D_BefizetokOsszevontLista WHERE ID = 1")
                   .arg(test::numberName(QStringLiteral("dijeloleg / 100"))),
               QStringLiteral("1 számú befizetés"), QStringLiteral("recordTypedPayment"),
               QStringLiteral("D_BefizetokOsszevontLista")}});
    return t;
}

// Builds the table again and returns the first row of that name, so two rows must not share one. A
// name that is in no row gives an empty record whose functions cannot be called; a caller that
// takes its names from another table has to check for that.
VersionedStore storeNamed(const QString& name) {
    for (const auto& [n, e] : stores())
        if (n == name) return e;
    return {};
}

// The editor a window makes of a record, without its screen: its store of a new name over what
// it loaded; the values it shows, keyed by its fields (the base of what the clerk types), and its
// key of the name; and its reading of the record again (Yes, after a refusal).
struct LoadedEditor {
    // The four members work on one editor: a store changes what the editor counts as loaded, and
    // shown() and readAgain() see that change. A load must therefore hand out functions that share
    // the same object and not copies of it.
    std::function<void(const QString&)> store;
    std::function<EditValues()> shown;
    QString nameKey;
    std::function<void()> readAgain;
};

// A store that keeps the values it loaded of the columns it writes, under another writer of its
// rows that changes only other columns (a job's stamp, a settlement): the load as the store's
// window makes it; the other writer's change, on another workstation; the query of the column it
// changes and what it holds after it. Each is a row of stores() by the same name (its seed, its
// stored name and the plain store of a name).
struct OverAnotherWriter {
    std::function<LoadedEditor(db::Connection&)> load;
    std::function<void(db::Connection&)> otherWriter;
    QString otherQuery;
    QString otherValue;
};

// The names must be those of rows in stores(), because the test takes the seed, the query of the
// name and the plain store from there. A new row belongs here when its store compares the columns
// it writes with what it loaded, and not just the version.
QVector<QPair<QString, OverAnotherWriter>> storesOverAnotherWriter() {
    QVector<QPair<QString, OverAnotherWriter>> t;
    // the bank invoice check settles an open invoice to an insurer with a bank line, an unfinished
    // one the editor holds open among them
    t.append(
        {QStringLiteral("invoice editor's header"),
         {[](db::Connection& c) {
              // The editor is held by a shared pointer that each of the functions below copies, so
              // it lives as long as any of them does and after this function has returned. It
              // works on the connection passed in, which has to outlive it.
              auto editor = std::make_shared<invoicing::InvoiceEditor>(c, QStringLiteral("1"));
              editor->SzamlaAzon = 1;
              editor->SzerkesztesiMod = 1;
              // This is the load: the editor reads invoice 1 and keeps what it read. It has to
              // happen here, before the other writer runs, or there would be no older state for
              // the store to be compared with.
              editor->shownRow();
              return LoadedEditor{
                  [editor](const QString& n) { editor->storeHeader(invoicing::HeaderField::Megj, n); },
                  [editor] { return editor->shownHeader(); }, QStringLiteral("MEGJ"),
                  [editor] { editor->shownRow(); }};
          },
          [](db::Connection& c) {
              // Each call adds a bank line of its own and settles the invoice with it, so the
              // change can be made more than once on the same invoice. The test does so twice. The
              // query asks for 500 or more and answers with a word, so it holds after the first
              // line as well as after the next.
              ex(c,
                 QStringLiteral(
                     "INSERT INTO D_Bankkivonat (Erteknap, Osszeg, Feldolgozva) VALUES (?, 500, 0)"),
                 {QDate(2014, 3, 5)});
              // The insert does not return its key, so the newest line is looked up. That is the
              // one just added, since nothing else writes bank lines during the test.
              const QVariant line = c.scalar(QStringLiteral("SELECT MAX(Azon) FROM D_Bankkivonat"));
              if (const auto refused = invoicing::szamlaKiegyenlit(c, line, 1)) throw db::DbError(*refused);
          },
          QStringLiteral("SELECT CASE WHEN BefizOsszeg >= 500 THEN 'rendezve' END FROM SZLA WHERE AZON = 1"),
          QStringLiteral("rendezve")}});
    return t;
}

// The stores a window calls that are driven by two workstations in their own folder's test (the
// record's window test, or the folder's table of its editors), with the test; their tables.
const QHash<QString, QString>& drivenElsewhere() {
    // The key is the function's name as the source scan finds it and is what the checks use. The
    // value tells a reader where the store is driven; no check looks at it, so it must be kept
    // right by hand when a test is renamed.
    static const QHash<QString, QString> s = {
        {QStringLiteral("UgyfelModositasMent"),
         QStringLiteral("tst_clientwindows twoWorkstationsOnOneClient")},
        {QStringLiteral("SzerzodesModositasRogzit"),
         QStringLiteral("tst_contractchange twoWorkstationsOnOneContract")},
        {QStringLiteral("csoportParameterMentes"),
         QStringLiteral("tst_salesgroups laterGroupSubStoreIsRefused")},
        {QStringLiteral("csoportJutalekRogzites"),
         QStringLiteral("tst_salesgroups laterGroupSubStoreIsRefused")},
        {QStringLiteral("setUserPassword"),
         QStringLiteral("tst_adminwindows (two workstations on one user)")},
        {QStringLiteral("storeRate"), QStringLiteral("tst_invoiceeditor")},
        {QStringLiteral("storeLine"), QStringLiteral("tst_invoiceeditor")},
        {QStringLiteral("deleteLine"), QStringLiteral("tst_invoiceeditor")},
        {QStringLiteral("saveOrAddLayout"), QStringLiteral("tst_statementwindow")},
        {QStringLiteral("saveInForceProfile"), QStringLiteral("tst_insurerlistswindows")},
    };
    return s;
}
// Their versioned tables (each read by the store named beside it).
const QHash<QString, QString>& tablesDrivenElsewhere() {
    // Table to store function. The function must also be a key of drivenElsewhere, which
    // everyVersionedTableIsStored checks; the table names are compared without regard to case.
    static const QHash<QString, QString> t = {
        {QStringLiteral("Ugyfel"), QStringLiteral("UgyfelModositasMent")},
        {QStringLiteral("szerzek"), QStringLiteral("SzerzodesModositasRogzit")},
        {QStringLiteral("D_BiztJutalek_Param"), QStringLiteral("saveOrAddLayout")},
        {QStringLiteral("allomany_param"), QStringLiteral("saveInForceProfile")},
    };
    return t;
}

// Functions windows call that change stored rows but store no record the window loaded, and why.
const QHash<QString, QString>& notEditorStores() {
    // Three reasons that many entries share. The text is for the reader and is not evaluated: a
    // name put into this list is accepted without being driven, so the reason has to hold for the
    // function. A name the scan no longer finds makes everyStoreAWindowCallsIsInTheTable fail, as
    // does a name that is in one of the other lists too.
    static const QString job = QStringLiteral("a job over the rows it selects, under its lock (db/claim.h)");
    static const QString mark = QStringLiteral("a mark set on the rows named, the same whoever sets it");
    static const QString correction =
        QStringLiteral("a typed correction written in one statement, moving the version");
    static const QHash<QString, QString> s = {
        {QStringLiteral("applyStateKey"), job},
        {QStringLiteral("bookSettlement"), job},
        {QStringLiteral("cancelCheque"), QStringLiteral("refused when the cheque was cancelled meanwhile")},
        {QStringLiteral("cancelNotice"), mark},
        {QStringLiteral("cancelOffer"), mark},
        {QStringLiteral("changeState"), job},
        {QStringLiteral("closeForwardingBatch"), job},
        {QStringLiteral("closeItem"),
         QStringLiteral("closes only while the breakdown still balances (claim)")},
        {QStringLiteral("closeOldWaitingPayments"), job},
        {QStringLiteral("completeFirstPremiumPayments"), job},
        {QStringLiteral("deleteItem"), QStringLiteral("a deletion (db::RowGone)")},
        {QStringLiteral("deletePayerItem"), QStringLiteral("a deletion (db::RowGone)")},
        {QStringLiteral("deleteStatementWithItems"), QStringLiteral("a deletion (db::RowGone)")},
        {QStringLiteral("distributeOnWorkstation"), job},
        {QStringLiteral("exportInvoiceLedger"), job},
        {QStringLiteral("SzkriptFrissitesFuttat"),
         QStringLiteral("the administrator's update script, run at start-up")},
        {QStringLiteral("belep"),
         QStringLiteral("the login: a password's stored form renewed, moving the version")},
        {QStringLiteral("completePayerList"), job},
        {QStringLiteral("deleteBreakdownRow"), QStringLiteral("a deletion (db::RowGone)")},
        {QStringLiteral("issueNotices"),
         QStringLiteral("new cheques or invoices of the notices, under the job's lock")},
        {QStringLiteral("loadPekFile"), job},
        {QStringLiteral("markRecordedByText"), mark},
        {QStringLiteral("saveLayout"),
         QStringLiteral(
             "the layout just stored here uploaded to the central database, as the clerk confirms")},
        {QStringLiteral("FrissitoSorokFuttat"),
         QStringLiteral("the schema update's row mends, by the administrator")},
        {QStringLiteral("SemaVerzioKapu"),
         QStringLiteral("the schema update at login, by the administrator")},
        {QStringLiteral("invoiceFees"), job},
        {QStringLiteral("lastReadMessage"), QStringLiteral("the user's own reading mark")},
        {QStringLiteral("linkPayerRows"), job},
        {QStringLiteral("loadChequePayments"), job},
        {QStringLiteral("makeCurrentPekList"), job},
        {QStringLiteral("markMessagesRead"), QStringLiteral("the user's own reading mark")},
        {QStringLiteral("mlmHelyMentes"),
         QStringLiteral("a place in the structure, checked as it is written")},
        {QStringLiteral("normalisePolicyNumbers"), job},
        {QStringLiteral("numberBeforeCopyPrint"), job},
        {QStringLiteral("numberForwardBatch"), job},
        {QStringLiteral("postLoadedCommission"), job},
        {QStringLiteral("recordTermination"), correction},
        {QStringLiteral("recordTransfer"), QStringLiteral("a new transfer, checked under the job's lock")},
        {QStringLiteral("release"), job},
        {QStringLiteral("reserve"), job},
        {QStringLiteral("rewritePolicyNumber"), job},
        {QStringLiteral("runRecurringInvoices"), job},
        {QStringLiteral("sajatBeallitasokTarol"), QStringLiteral("the user's own settings, one upsert each")},
        {QStringLiteral("sajatJelszoValtoztat"),
         QStringLiteral("checked against the stored password it replaces")},
        {QStringLiteral("setItemBinding"), job},
        {QStringLiteral("setListedItemsBinding"), job},
        {QStringLiteral("settleFromBankLines"), job},
        {QStringLiteral("szotarTipusTorol"),
         QStringLiteral("a kind without entries removed over the version listed (db::RowChanged)")},
        {QStringLiteral("szamlaKiegyenlit"), job},
        {QStringLiteral("takeBack"), job},
        {QStringLiteral("transferHoldings"), job},
        {QStringLiteral("ugyfelekOsszevonasa"), QStringLiteral("a merge: moves the versions it changes")},
        {QStringLiteral("unifyInsurerNames"), job},
    };
    return s;
}

// Stores of a record a window loaded that are still written without a version: each is a stale
// save that reverts another workstation's change unseen, to be given a version and a row above.
const QStringList& stillWithoutVersion() {
    // With nothing in the list, a store that the scan finds has to be in one of the other three
    // places to be accepted.
    static const QStringList s = {};
    return s;
}

// Rows whose other field is stored by a store of that field alone (A's field is not written).
const QStringList& storesOfOneField() {
    // These are names of rows in stores(), not of functions. For them differentFieldsBothKept
    // expects the second store to go through without a refusal. everyWindowKeepsTyping fails if a
    // name here is not a row with another field, so a misspelt one does not go unnoticed.
    static const QStringList s = {QStringLiteral("invoice editor's header"),
                                  QStringLiteral("mode's key from the commission entry")};
    return s;
}

// Stores of one field still refused over a change of another field of the record: their windows
// pass no base of the field they store.
const QStringList& refusedOverAnyChange() {
    // A name added here makes differentFieldsBothKept expect a refusal even if the row is also in
    // storesOfOneField. While the list is empty, storesOfOneField alone decides.
    static const QStringList s = {};
    return s;
}

// The functions outside widget code that change stored rows (an UPDATE in their statements, or a
// store over a version read, in their own body or in a function of their file that they call) and
// that widget code calls.
QStringList storesWindowsCall() {
    // The scan gives the functions that write and the text of the window code; a function is kept
    // if that code calls it. Sorting makes a failure list the names in the same order on each run.
    const test::WindowStores stores = test::windowStores(sourceDir());
    QStringList called;
    for (const QString& s : stores.writing)
        if (test::callsAny(stores.windowCode, {s})) called << s;
    called.sort();
    return called;
}

}  // namespace

// Two kinds of tests share this class. Some drive the stores against a database, two further
// connections acting as the workstations; the others scan the program's sources and compare what
// they find with the lists above. initTestCase has to run first, as it prepares the settings, the
// data folder and the program's registration.
class TestEveryStore : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

  private slots:
    // The rows added here are global test data in Qt Test, so each test function below runs once
    // for each backend, also those that read only the sources.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // The settings file is placed in this object's temporary folder before the program is
        // registered, so the run does not work with the settings of whoever starts it. The folder
        // is removed together with the test object.
        qputenv("KELVORA_SETTINGS", QFile::encodeName(settings_.path() + QStringLiteral("/Kelvora.conf")));
        test::freshDataFolder();
        programRegisztracio();
    }

    // A loads, B loads, A stores, B stores: B is refused naming the record, A's value kept.
    void laterStoreIsRefused_data() {
        // Only the name goes into the data row, and the test looks the rest up again by it. The
        // names therefore have to be distinct, and they are what a failed run shows.
        QTest::addColumn<QString>("store");
        for (const auto& [name, e] : stores()) QTest::newRow(qPrintable(name)) << name;
    }
    void laterStoreIsRefused() {
        QFETCH(QString, store);
        // The session is shared by the whole program, so it is cleared before each store and given
        // a connection to a fresh database. Store functions that look at the session then find the
        // database under test, and the seeds can count on their first generated key being 1.
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        test::checkTwoWorkstations(storeNamed(store), *munkamenet().FoKapcsolat);
    }

    // A and B change two different fields of the record, B's store writing A's field as B read it:
    // B is refused (A's change kept), reads the record again keeping what she typed
    // (keepTypedEdits over what she loaded, what she typed and what is stored now: no clash, her
    // field kept, A's field as stored) and stores that over the version read again: both kept.
    // A store of the other field alone is refused too while it is listed below as refused over any
    // change of the record. Every such window reads again keeping what was typed
    // (everyWindowKeepsTyping).
    void differentFieldsBothKept_data() {
        QTest::addColumn<QString>("store");
        // A row without a store of another field gets no data row here, so the test below can call
        // storeOther without asking first.
        for (const auto& [name, e] : stores())
            if (e.storeOther) QTest::newRow(qPrintable(name)) << name;
    }
    void differentFieldsBothKept() {
        QFETCH(QString, store);
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        db::Connection& setup = *munkamenet().FoKapcsolat;
        const VersionedStore e = storeNamed(store);
        e.seed(setup);
        // Each workstation has a connection of its own to the same database. The one used for
        // seeding stays apart as a third: what is checked is read through it, so a change that its
        // workstation has not committed does not count as stored.
        db::Connection first, second;
        first.open(setup.connectionText());
        second.open(setup.connectionText());
        auto stored = [&] {
            return EditValues{{QStringLiteral("name"), setup.scalar(e.nameQuery).toString()},
                              {QStringLiteral("other"), setup.scalar(e.otherQuery).toString()}};
        };
        // The record is treated as a form of two text fields, whatever its real columns are, so
        // that the program's own keepTypedEdits can be run on each row of the table.
        const QStringList keys = {QStringLiteral("name"), QStringLiteral("other")};
        const FieldTable fields = {{.control = "name", .kind = FieldKind::Text},
                                   {.control = "other", .kind = FieldKind::Text}};
        // Both read before either stores. Reading for the second one after the first has stored
        // would give her the new version, and nothing would be left to refuse.
        const qint64 readFirst = e.read(first);
        const qint64 readSecond = e.read(second);
        // What both workstations have loaded. The second one then types into one field: for the
        // bank statement header the base is "Régi" and 0, and hers is "Régi" and 500.
        const EditValues base = stored();
        EditValues mine = base;
        mine[QStringLiteral("other")] = e.otherValue;

        e.store(first, QStringLiteral("Első"), readFirst);
        bool refused = false;
        try {
            // The name passed is the one loaded, "Régi", although "Első" is stored by now. This is
            // the harmful case: a store that wrote the whole record over the old version would
            // bring "Régi" back.
            e.storeOther(second, base.value(QStringLiteral("name")).toString(), readSecond);
        } catch (const db::RowChanged& x) {
            refused = true;
            // The refusal has to name the record as this workstation loaded it, so the expected
            // text is made from the base and not from what is stored now. Other exceptions are not
            // caught and fail the test.
            QCOMPARE(x.record(), test::refusedRecord(e, base.value(QStringLiteral("name")).toString()));
        }
        // A refused store must have ended its transaction. One left open would keep its locks and
        // stand in the way of the reading and the second store below.
        QVERIFY(!second.inTransaction());
        QCOMPARE(stored().value(QStringLiteral("name")).toString(), QStringLiteral("Első"));  // never lost
        // Both directions are checked. A store that writes both fields must be refused; one that
        // writes its field alone, such as the invoice editor's header, must not be, unless it is
        // listed as refused over any change. A refusal that is too broad therefore fails as well
        // as one that does not come.
        const bool writesBoth = !storesOfOneField().contains(store);
        QCOMPARE(refused, writesBoth || refusedOverAnyChange().contains(store));

        if (refused) {
            // The version has to have grown since the first reading. The same number again would
            // mean that the first store did not move it, and the stale save could not have been
            // told from a fresh one.
            const qint64 again = e.read(second);
            QVERIFY(again > readSecond);
            // For the bank statement header: the number was loaded as "Régi", left alone, and is
            // "Első" now, so the stored value stands. The closing balance was 0, typed as 500, and
            // is still 0, so her 500 is kept. No field was changed by both, hence no clash.
            const KeptEdits kept = keepTypedEdits(fields, keys, base, mine, stored());
            QVERIFY(kept.clashes.isEmpty());
            QCOMPARE(kept.kept.keys(), QList<QString>{QStringLiteral("other")});
            // Starts from what is stored now and lays the kept edits over it. The second store
            // then writes "Első" for the name, and the first workstation's change survives.
            EditValues next = stored();
            for (auto it = kept.kept.cbegin(); it != kept.kept.cend(); ++it) next[it.key()] = it.value();
            e.storeOther(second, next.value(QStringLiteral("name")).toString(), again);
        }
        // Reached with and without a refusal: whichever way the second store went through, both
        // changes must be in the database at the end.
        QCOMPARE(stored().value(QStringLiteral("name")).toString(), QStringLiteral("Első"));
        QCOMPARE(stored().value(QStringLiteral("other")).toString(), e.otherValue);
    }

    // A loads, another writer changes a column A does not store, A stores: stored, both changes
    // kept (and once more over its own store). B then stores a column A stores, A stores: refused,
    // B's value kept; A reads again keeping what she typed, chooses hers over B's, and stores it
    // over what was read again, the other writer's change still kept.
    void otherWritersColumnsRefuseNothing_data() {
        QTest::addColumn<QString>("store");
        for (const auto& [name, o] : storesOverAnotherWriter()) QTest::newRow(qPrintable(name)) << name;
    }
    void otherWritersColumnsRefuseNothing() {
        QFETCH(QString, store);
        OverAnotherWriter o;
        for (const auto& [name, row] : storesOverAnotherWriter())
            if (name == store) o = row;
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        db::Connection& setup = *munkamenet().FoKapcsolat;
        const VersionedStore e = storeNamed(store);
        // A name that is in no row of stores() gives an empty row. This check turns that into a
        // failed test before the empty functions are called.
        QVERIFY(e.seed);
        e.seed(setup);
        db::Connection first, second;
        first.open(setup.connectionText());
        second.open(setup.connectionText());
        auto name = [&] { return setup.scalar(e.nameQuery).toString(); };

        // twice from one load: what A stored the first time is what it has loaded the second
        const LoadedEditor a = o.load(first);
        // In each round the other writer changes the record between A's last reading or store and
        // her next store. The second round also shows that a store updates its own base: if the
        // editor still took "Régi" for the stored value after writing "Első", it would refuse its
        // own change as someone else's.
        for (const QString& n : {QStringLiteral("Első"), QStringLiteral("Második")}) {
            o.otherWriter(second);
            try {
                a.store(n);
            } catch (const db::RowChanged&) {
                // Only this exception is caught, to give the failure a plain reason. Any other
                // error goes on to the test framework.
                QFAIL("refused over another writer's change of a column it does not store");
            }
            QCOMPARE(name(), n);
            // The note must be stored and the settlement still there: a store that wrote the whole
            // row from its loaded values would pass the check above and fail this one.
            QCOMPARE(setup.scalar(o.otherQuery).toString(), o.otherValue);
        }

        // Now B changes the same column that A stores. The version is read just before, so this
        // store is not stale and goes through.
        e.store(second, QStringLiteral("Harmadik"), e.read(second));
        // Taken before the refused store, this is the base of what A types next. The editor still
        // shows "Második", its own last store, while "Harmadik" is in the database.
        const EditValues base = a.shown();
        QVERIFY_THROWS_EXCEPTION(db::RowChanged, a.store(QStringLiteral("Régi")));
        QVERIFY(!first.inTransaction());
        QCOMPARE(name(), QStringLiteral("Harmadik"));
        QCOMPARE(setup.scalar(o.otherQuery).toString(), o.otherValue);

        // Yes: A reads the record again keeping what she typed; B changed the same field, so she
        // chooses, and hers, stored over what was read again, is kept with B's other change
        a.readAgain();
        // Three different values meet here: "Második" was loaded, "Régi" is typed and "Harmadik"
        // is stored. As both sides changed the field, it is a clash and is not kept silently.
        const EditValues mine{{a.nameKey, QStringLiteral("Régi")}};
        // The field table holds a bare pointer to the name, so the bytes need a variable that
        // lives as long as the table. Taking the pointer from a temporary would leave it dangling.
        const QByteArray nameKey = a.nameKey.toUtf8();
        const FieldTable fields = {{.control = nameKey.constData(), .kind = FieldKind::Text}};
        const KeptEdits kept = keepTypedEdits(fields, {a.nameKey}, base, mine, a.shown());
        QCOMPARE(kept.clashes.size(), 1);
        QCOMPARE(kept.clashes[0].stored.toString(), QStringLiteral("Harmadik"));
        // One answer per clash, and true takes the typed value. The store gets "Régi" and now goes
        // through, since the record was read again after B's change.
        a.store(valuesToKeep(kept, {true}).value(a.nameKey).toString());
        QCOMPARE(name(), QStringLiteral("Régi"));
        QCOMPARE(setup.scalar(o.otherQuery).toString(), o.otherValue);
    }

    // Every window reads the record again keeping what was typed: the window functions that call the
    // store of a row with another field read again through the kept edits (storeKeepingTyping); and
    // each name listed above is a row with another field.
    void everyWindowKeepsTyping() {
        // The scan works on the text of each window function, so the store and storeKeepingTyping
        // have to be called in the same function for the row to count as kept.
        const QList<test::Function> windows = test::windowStores(sourceDir()).windowFunctions;
        const QStringList keeping = {QStringLiteral("storeKeepingTyping")};
        QStringList rows, wrong;
        for (const auto& [name, e] : stores()) {
            if (!e.storeOther) continue;
            rows << name;
            // A row is reported when window functions call its store and none of them also calls
            // storeKeepingTyping. A store that no window function calls is not reported here; that
            // it is still found in the program is checked by everyStoreAWindowCallsIsInTheTable.
            bool called = false, kept = false;
            for (const test::Function& w : windows)
                if (test::callsAny(w.code, {e.function})) {
                    called = true;
                    kept = kept || test::callsAny(w.code, keeping);
                }
            if (called && !kept) wrong << name;
        }
        // Keeps the two lists tied to the table. A name that is misspelt, or whose row lost its
        // other field, would otherwise change nothing and stay unnoticed.
        for (const QString& n : storesOfOneField() + refusedOverAnyChange())
            if (!rows.contains(n)) wrong << n;
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    }

    // No store function asks the user anything: a function that stores over a version
    // (claimRowVersion, updateOverVersion) throws db::RowChanged when it is refused and leaves the
    // question, the reading again and the choice to the window (common/widgets/editorturn.h); it
    // asks no question of its own either (a message that tells is not a question).
    void noStoreAsksAnything() {
        // A function counts as a store over a version if it calls one of these two. A new function
        // for that purpose has to be added here, or the stores that use it are not looked at.
        const QStringList storing = {QStringLiteral("claimRowVersion"), QStringLiteral("updateOverVersion")};
        const QStringList asking = {QStringLiteral("askReloadChangedRecord"),
                                    QStringLiteral("askReloadKeepingEdits"),
                                    QStringLiteral("askYesNo"),
                                    QStringLiteral("askOkCancel"),
                                    QStringLiteral("askRetry"),
                                    QStringLiteral("storeOrOfferReload"),
                                    QStringLiteral("storeKeepingTyping"),
                                    QStringLiteral("chooseKeptValues")};
        // A question can also be put through a prompt request without calling one of the functions
        // listed, so the text is searched for the kinds of request that ask for an answer.
        static const QRegularExpression question(QStringLiteral("PromptRequest::(YesNo|OkCancel)"));
        QStringList stores, wrong;
        for (const test::Function& f : test::sourceFunctions(sourceDir())) {
            // The functions under db/ are passed over: the rule is about the stores built on that
            // layer.
            if (f.path.startsWith(QLatin1String("db/")) || !test::callsAny(f.code, storing)) continue;
            stores << f.name;
            if (test::callsAny(f.code, asking) || question.match(f.code).hasMatch())
                wrong << f.path + QLatin1Char(':') + f.name;
        }
        // Without this a scan that finds nothing would pass, as an empty list of stores contains
        // none that asks.
        QVERIFY2(stores.size() > 10, qPrintable(stores.join(", ")));  // the scan finds the stores
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("a store that asks: ") + wrong.join(", ")));
    }

    // Every versioned table is stored over by a row of the table or by a store driven elsewhere.
    void everyVersionedTableIsStored() {
        // The names are compared in lower case, because the same table is spelled differently in
        // places and a difference in case alone must not count as an uncovered table.
        QStringList covered;
        for (const auto& [name, e] : stores()) covered << e.table.toLower();
        for (auto it = tablesDrivenElsewhere().cbegin(); it != tablesDrivenElsewhere().cend(); ++it) {
            // A table counts as covered only if its store is still listed as driven by another
            // test. Taking a function out of drivenElsewhere thus fails here and does not leave
            // its table covered in name only.
            QVERIFY2(drivenElsewhere().contains(it.value()), qPrintable(it.value()));
            covered << it.key().toLower();
        }
        QStringList missing;
        for (const QString& t : db::versionedTables())
            if (!covered.contains(t.toLower())) missing << t;
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("versioned, in no row: ") + missing.join(", ")));
    }

    // Every function a window calls that changes stored rows is a row of the table, driven
    // elsewhere, no store of a loaded record, or named as still without a version; and each name
    // listed here is still such a function (a renamed store leaves the lists).
    void everyStoreAWindowCallsIsInTheTable() {
        // Checked first, because an unreadable source tree would make the scan come back empty and
        // each listed store look as if it had been removed.
        QVERIFY2(test::missingSources(sourceDir(), QStringList{}).isEmpty(), qPrintable(sourceDir()));
        const QStringList found = storesWindowsCall();
        QStringList rows;
        for (const auto& [name, e] : stores()) rows << e.function;
        QStringList unknown;
        for (const QString& f : found)
            if (!rows.contains(f) && !drivenElsewhere().contains(f) && !notEditorStores().contains(f) &&
                !stillWithoutVersion().contains(f))
                unknown << f;
        // Each name is also written out as a warning on its own line, which is easier to read than
        // the joined list when several stores are new.
        for (const QString& f : unknown) qWarning("a store a window calls, in no list: %s", qPrintable(f));
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(", ")));
        QStringList gone, twice;
        // The table's functions pass through a set because one may have several rows, as
        // storeBreakdownRow has. What is left to be counted twice is a function that stands in two
        // different lists, for instance both as a row and as no store of a loaded record, where
        // the two statements contradict each other.
        const QStringList listed = QSet<QString>(rows.begin(), rows.end()).values() +
                                   drivenElsewhere().keys() + notEditorStores().keys() +
                                   stillWithoutVersion();
        for (const QString& f : listed) {
            // A listed name the scan does not find any more belongs to a store that was renamed,
            // removed or is no longer called by a window. It fails here so that the lists do not
            // keep entries that would cover a later function of the same name.
            if (!found.contains(f)) gone << f;
            if (listed.count(f) > 1 && !twice.contains(f)) twice << f;
        }
        QVERIFY2(twice.isEmpty(), qPrintable(QStringLiteral("listed twice: ") + twice.join(", ")));
        QVERIFY2(gone.isEmpty(), qPrintable(QStringLiteral("listed, no longer found: ") + gone.join(", ")));
    }
};

// The class is declared in this source file and not in a header, so the code moc generates for it
// is included right after, where the full declaration is known.
QTEST_MAIN(TestEveryStore)
#include "tst_everystore.moc"
