/*
 * Turns an insurer's arrears file into stored items, with dialogs reached only through
 * ArrearsLoadUi. First come the checks that write nothing: file, insurer, profile, file type,
 * deadline, first row, sheet. Then a transaction opens, importRows calls back for the data rows,
 * and the callback maps cells to procedure parameters and queues them in batches. A bad row throws
 * LoadStop out of the callback, and the handlers at the end roll back and report it. The commit
 * comes last, after this list's policy numbers have been compared with the ones loaded earlier
 * today.
 */
#include "insurerlists/arrearsload.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "imports/importer.h"
#include "imports/profile.h"
#include "imports/source.h"
#include "imports/workbook.h"
#include "insurerlists/arrearsitems.h"
#include "insurerlists/inforcevalues.h"
#include "insurerlists/insurerlistjobs.h"
#include "insurerlists/insurerlistsschema.h"

#include <QHash>
#include <QVariantMap>
#include <cmath>

namespace kelvora::insurerlists {

namespace {

// The deadline as the procedure reads it, read once for the whole list.
QVariant deadlineValue(const QString& text) {
    // By the time this runs the deadline has passed the deadline rule. Text that this form of the
    // parser does not take goes to the procedure as typed.
    if (const auto d = legacy::parseDate(text, legacy::DateForms::AllowCompact)) return *d;
    return text;
}

// Heads the failure messages. Some LoadStop texts already begin with it, so the handler tests for
// it before putting it in front.
const QString kFailure = QStringLiteral("Hiba történt a lista betöltése közben!");

// Thrown from the row callback to end the load. It derives from nothing, so the inner handler for
// legacy::RuntimeError lets it through and the outer handlers can tell it from a std::exception.
struct LoadStop {
    QString text;
    bool ownMessage = false;  // the text is the whole message (the arrears amount's)
    qint64 line = 0;          // the file's line or sheet row it stopped at (0: none)
};

// Works on its own copy, so the cell's text stays as read. Only the plain space is removed; a tab
// or a no-break space stays.
QString withoutBlanks(QString t) {
    t.remove(QLatin1Char(' '));
    return t;
}

// How a profile pointer is read: Text takes it as the number of a field in the line, ByPosition as
// the number of a sheet column, ByHeading as the heading to look for on the sheet.
enum class Form { Text, ByPosition, ByHeading };

}  // namespace

QString arrearsLoadedTodayQuestion() {
    return QStringLiteral(
        "Ezt a listát ma már betöltötték: minden tétele szerepel a biztosító mai tételei között.\n"
        "Betöltsem még egyszer?");
}

// "[AHB 12 34]" becomes "[ 12 34]", then "[1234]", then "1234". A lower-case "ahb" stays. The
// result may be empty, and the workbook branch of the load leaves such a row out.
QString arrearsPolicyNumber(const QString& text) {
    QString n = text;
    n.remove(QStringLiteral("AHB"), Qt::CaseSensitive);
    n.remove(QLatin1Char(' '));
    n.remove(QLatin1Char('['));
    n.remove(QLatin1Char(']'));
    return n;
}

// The request's `today` serves the deadline rule, the stored load date and the search for today's
// items alike, so a load that runs past midnight still works with one date.
ArrearsLoadOutcome loadArrearsList(db::Connection& conn, const ArrearsLoadRequest& request,
                                   ArrearsLoadUi& ui) {
    ArrearsLoadOutcome out;
    const auto file = ui.chooseFile(QStringLiteral("Állomány kiválasztása"));
    if (!file || file->isEmpty()) return out;  // cancelled: nothing to say
    // From here an early return means Refused unless the branch sets another result first.
    out.result = ArrearsLoadOutcome::Refused;
    if (request.insurerCode.isEmpty()) {
        ui.message(QStringLiteral("Nincs kiválasztva biztosító!"), ArrearsLoadUi::Icon::None);
        return out;
    }
    const auto profile = readArrearsProfile(conn, request.insurerCode);
    if (!profile) {
        ui.message(QStringLiteral("A biztosítónak nincs betöltési paramétere!"), ArrearsLoadUi::Icon::None);
        return out;
    }
    const QStringList& columns = arrearsProfileColumns();
    // Finds the value by the column's name in the profile's column order. A name that is not among
    // the columns gives index -1, for which value() returns an empty text.
    auto setting = [&](const char* name) {
        return profile->record.value(columns.indexOf(QString::fromLatin1(name)));
    };
    // Lower-cased for the comparison only, so "XLS" and "xls" are the same type; the message about
    // an unknown type shows the text as the profile holds it.
    const QString type = setting("FajlTipus_rsz").toLower();
    Form form;
    if (type == QLatin1String("txt") || type == QLatin1String("csv"))
        form = Form::Text;
    else if (type == QLatin1String("xls"))
        form = Form::ByPosition;
    else if (type == QLatin1String("xls_sp"))
        form = Form::ByHeading;
    else {
        ui.message(
            QStringLiteral("Ismeretlen fájltípus a paraméterek között: %1").arg(setting("FajlTipus_rsz")),
            ArrearsLoadUi::Icon::None);
        return out;
    }
    const auto deadline = legacy::parseDate(request.deadlineText);
    // The deadline is dereferenced only when it parsed; otherwise the fixed text takes the place
    // of the rule's message and both end in the same refusal.
    if (const auto problem = deadline ? deadlineProblem(*deadline, request.today)
                                      : std::optional<QString>(QStringLiteral("Nem jó dátumot adott meg"))) {
        ui.message(*problem, ArrearsLoadUi::Icon::None);
        return out;
    }

    imports::Profile p;
    p.kind = form == Form::Text ? imports::FileKind::Delimited : imports::FileKind::Workbook;
    const QString sep = setting("Elvalaszto_rsz");
    // The word "tab" stands for the tab character; another separator is used as the profile gives
    // it.
    p.delimiter = sep == QLatin1String("tab") ? QStringLiteral("\t") : sep;
    p.quotes = imports::QuoteHandling::Keep;
    p.skipEmptyLines = true;
    if (form == Form::Text) p.skipIfContains = {QStringLiteral("Összesen")};
    const QString first = setting("elsosor_rsz");
    // Blank clears the limit and a number sets it. Other text ends the load as Failed, not
    // Refused, before the file is opened.
    if (first.trimmed().isEmpty()) {
        p.lastSkippedLine.reset();
    } else if (const auto n = legacy::numericValue(first)) {
        p.lastSkippedLine = *n;
    } else {
        ui.message(kFailure + QLatin1Char('\n') + QStringLiteral("Az első sor (%1) nem szám.").arg(first) +
                       QLatin1Char('\n') + imports::fileLineText(*file),
                   ArrearsLoadUi::Icon::Stop);
        out.result = ArrearsLoadOutcome::Failed;
        return out;
    }

    imports::OpenedSource opened = imports::openSource(p, *file, nullptr);
    // A file that cannot be read (a damaged workbook among them) is said so, naming the file.
    auto unreadable = [&](const imports::Issue& why) {
        // Sets the result and hands back the outcome, so that a caller can report and leave in one
        // statement.
        ui.message(kFailure + QLatin1Char('\n') + imports::unreadableFileText(why.message) +
                       QLatin1Char('\n') + why.place(),
                   ArrearsLoadUi::Icon::Stop);
        out.result = ArrearsLoadOutcome::Failed;
        return out;
    };
    if (opened.source->failure()) return unreadable(*opened.source->failure());
    if (opened.workbook) {
        const QStringList sheets = opened.workbook->sheets();
        // A single sheet is taken without asking. A workbook with no sheets gives an empty name,
        // which ends the load the same way as a cancelled choice.
        const QString sheet = sheets.size() > 1 ? ui.chooseSheet(sheets) : sheets.value(0);
        if (sheet.isEmpty()) {
            out.result = ArrearsLoadOutcome::SheetCancelled;
            return out;
        }
        opened.workbook->selectSheet(sheet);
    }
    // Asked again after the sheet is selected, so that a failure which shows only then is still
    // reported before the transaction opens.
    if (opened.source->failure()) return unreadable(*opened.source->failure());

    ui.setProgressVisible(true);
    // The items go to d_intervencio_insert by its parameters' names, a few thousand at a time.
    const QString procedure = QStringLiteral("d_intervencio_insert");
    const QStringList parameters = db::Procedures::parameters(procedure);
    auto place = [&](const QString& name) {
        // Parameter names are matched without regard to case. An unknown name throws before the
        // transaction opens and outside the try block, so the error goes to this function's caller
        // with nothing to undo.
        for (int i = 0; i < parameters.size(); ++i)
            if (parameters[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        throw db::DbError(
            QStringLiteral("A(z) %1 eljárásnak nincs %2 nevű paramétere.").arg(procedure, name));
    };
    // The pattern a row starts from: the values common to the whole list are filled in, and the
    // ten column slots hold null until a cell replaces them.
    QVariantList fixed(parameters.size());
    fixed[place(QStringLiteral("@Betoltve"))] = request.today;
    fixed[place(QStringLiteral("@Kinyomtatva"))] = QVariant();
    fixed[place(QStringLiteral("@ElintezesStatusz"))] = 0;
    fixed[place(QStringLiteral("@ElintezesDatum"))] = QVariant();
    fixed[place(QStringLiteral("@KiIntezte"))] = QVariant();
    fixed[place(QStringLiteral("@FoBiztKod_rsz"))] = request.insurerCode;
    fixed[place(QStringLiteral("@BeszamolasiHI"))] = deadlineValue(request.deadlineText);
    int slot[10];
    // slot[i] is the parameter position of profile column i, looked up once here instead of for
    // each cell of each row.
    for (int i = 0; i < 10; ++i) slot[i] = place(QLatin1Char('@') + columns[i]);
    QHash<QString, std::optional<QDate>> days;  // lists repeat their days: each text is read once
    QList<QVariantList> held;
    auto hold = [&](const QVariantList& row) {
        held.append(row);
        // With 4500 rows, two batches of 2000 leave from here and the last 500 are sent after the
        // reading ends.
        if (held.size() >= 2000) {
            db::Procedures::callForRows(conn, procedure, held);
            held.clear();
        }
    };
    // One load of the insurer's list at a time: a second workstation waits here for the first.
    db::JobTransaction t(conn, arrearsLoadJob(request.insurerCode));
    // The insurer's items loaded today, by policy number, as they stand before this load.
    QHash<QString, int> loadedToday;
    {
        // Asked inside the transaction, after any wait for another load, so the items that load
        // committed are counted too.
        const auto rs = conn.query(QStringLiteral("SELECT KtvSzam, COUNT(*) FROM d_intervencio WHERE "
                                                  "FoBiztKod = ? AND Betoltve = ? GROUP BY KtvSzam"),
                                   {request.insurerCode, request.today});
        for (int i = 0; i < rs.recordCount(); ++i)
            loadedToday.insert(rs.at(i, 0).toString(), rs.at(i, 1).toInt());
    }
    QHash<QString, int> listed;  // this list's policy numbers
    try {
        const imports::ImportOutcome read = imports::importRows(
            *opened.source, p,
            [&](const imports::Row& row) -> imports::MaybeFieldIssue {
                QVariantList args = fixed;
                bool send = true;
                // A value beyond the runtime's range (an overflow) stops the load at its line.
                try {
                    for (int i = 0; i < 10; ++i) {
                        const QString& col = columns[i];
                        const QString pointer = profile->record.value(i);
                        const bool policy = col == QLatin1String("KtvSzam");
                        if (form == Form::Text) {
                            bool ok = false;
                            const int pos = pointer.trimmed().toInt(&ok);
                            // A pointer that is empty or not a whole number leaves the parameter
                            // null. A valid pointer past the end of the line is different: it
                            // stops the load.
                            if (pointer.isEmpty() || !ok) continue;
                            const imports::Cell* c = row.cell(pos);
                            if (!c)
                                throw LoadStop{QStringLiteral("A(z) %1. sorban nincs %2. mező (%3).")
                                                   .arg(row.line)
                                                   .arg(pos)
                                                   .arg(col),
                                               false, row.line};
                            const QString f = c->text;
                            // The premium (EDij) goes through val without a test, while the
                            // arrears amount must be numeric or the load stops.
                            if (policy)
                                args[slot[i]] = arrearsPolicyNumber(f);
                            else if (col == QLatin1String("EDij"))
                                args[slot[i]] = legacy::val(withoutBlanks(f));
                            else if (col == QLatin1String("DijHatralek")) {
                                // A blank may stand as the thousands separator: "1 234" is a number.
                                if (!legacy::isNumeric(f) && !legacy::isNumeric(withoutBlanks(f)))
                                    throw LoadStop{
                                        QStringLiteral("A díjhátralék mezőben szereplő érték nem szám!\n"
                                                       "A betöltés nem folytatódik!"),
                                        true, row.line};
                                // Rounded down to a whole number: 1234.9 is stored as 1234, and
                                // -0.5 as -1. This holds for text files; a workbook's number is
                                // stored as the cell has it.
                                args[slot[i]] = std::floor(legacy::val(withoutBlanks(f)));
                            } else if (col == QLatin1String("DijFizetveIg")) {
                                auto at = days.constFind(f);
                                if (at == days.constEnd()) {
                                    // Keeps the cache bounded on a list with very many different
                                    // texts. It is emptied before the insert, so the iterator
                                    // taken from the insert stays valid.
                                    if (days.size() > 20000) days.clear();
                                    at = days.insert(f, listDate(f));
                                }
                                const auto d = *at;
                                args[slot[i]] = d ? QVariant(*d) : QVariant();
                            } else
                                args[slot[i]] = f;
                            continue;
                        }
                        // An unset column is optional except for the policy number, which goes on
                        // so that the heading form can stop with its own message.
                        if (pointer.isEmpty() && !policy) continue;
                        int pos = 0;
                        if (form == Form::ByPosition) {
                            pos = int(legacy::val(pointer));
                        } else {
                            if (pointer.isEmpty())
                                throw LoadStop{kFailure + QLatin1Char('\n') +
                                                   QStringLiteral("A kötvényszám oszlopa nincs megadva."),
                                               false, row.line};
                            pos = opened.workbook->headingColumn(pointer);
                            if (pos < 0)
                                throw LoadStop{
                                    kFailure + QLatin1Char('\n') +
                                        QStringLiteral("A munkalapon nincs \"%1\" oszlop.").arg(pointer),
                                    false, row.line};
                        }
                        // A column the sheet does not have stops the load, while an empty cell in
                        // an existing column is stored as null further down.
                        if (!row.hasColumn(pos))
                            throw LoadStop{kFailure + QLatin1Char('\n') +
                                               QStringLiteral("A munkalapon nincs %1. oszlop.").arg(pos),
                                           false, row.line};
                        const imports::Cell* c = row.cell(pos);
                        if (policy) {
                            const QString n = arrearsPolicyNumber(c ? c->text : QString());
                            // A workbook row without a policy number is not sent, but it still
                            // counts in the progress shown.
                            if (n.isEmpty()) send = false;
                            args[slot[i]] = n;
                        } else if (!c || c->null) {
                            args[slot[i]] = QVariant();
                        } else if (c->number) {
                            args[slot[i]] = *c->number;
                        } else {
                            args[slot[i]] = c->text;
                        }
                    }
                } catch (const legacy::RuntimeError& e) {
                    // Gives the conversion error the row's number, which the error itself does not
                    // bring along.
                    throw LoadStop{e.description(), false, row.line};
                }
                ui.progress(row.count + 1);
                if (send) {
                    hold(args);
                    // Counts how often a policy occurs in this list. The key is the first profile
                    // column, so this rests on KtvSzam standing first there.
                    ++listed[args[slot[0]].toString()];
                    // Counts rows queued for storing, not rows committed: after a rollback the
                    // number remains in the outcome.
                    ++out.stored;
                }
                return std::nullopt;
            },
            [&](qint64 count) {
                if (form == Form::Text) ui.progress(count + 1);
            });
        out.lines = read.linesRead;
        // A failure the reader reports is turned into a LoadStop, so it shares the rollback and
        // the message with the bad rows.
        if (read.failure)
            throw LoadStop{kFailure + QLatin1Char('\n') + read.failure->message, false, read.failure->line};
        db::Procedures::callForRows(conn, procedure, held);
    } catch (const LoadStop& stop) {
        // Rolled back before the message box opens, so the transaction does not stay open while
        // the user reads.
        t.rollback();
        const bool own = stop.ownMessage;
        ui.message(
            (own || stop.text.startsWith(kFailure) ? stop.text : kFailure + QLatin1Char('\n') + stop.text) +
                QLatin1Char('\n') + imports::fileLineText(*file, stop.line),
            own ? ArrearsLoadUi::Icon::None : ArrearsLoadUi::Icon::Stop);
        out.result = ArrearsLoadOutcome::Failed;
        return out;
    } catch (const std::exception& e) {
        t.rollback();
        ui.message(kFailure + QLatin1Char('\n') + QString::fromUtf8(e.what()) + QLatin1Char('\n') +
                       imports::fileLineText(*file),
                   ArrearsLoadUi::Icon::Stop);
        out.result = ArrearsLoadOutcome::Failed;
        return out;
    }
    // Every policy of the list already among today's items: loaded again only when asked to.
    bool again = !listed.isEmpty();
    // Compares counts, not just presence: with a policy stored twice today, a list naming it twice
    // counts as loaded again, but one naming it three times does not. The loop ends at the first
    // policy that falls short, and an empty list is not asked about.
    for (auto it = listed.constBegin(); again && it != listed.constEnd(); ++it)
        again = loadedToday.value(it.key()) >= it.value();
    // The rows have already been sent but not committed, so answering No only needs the rollback.
    if (again && !ui.askYesNo(arrearsLoadedTodayQuestion())) {
        t.rollback();
        ui.setProgressVisible(false);
        out.result = ArrearsLoadOutcome::AlreadyLoaded;
        return out;
    }
    t.commit();
    ui.message(QStringLiteral("Betöltés vége!"), ArrearsLoadUi::Icon::Information);
    ui.setProgressVisible(false);
    out.result = ArrearsLoadOutcome::Loaded;
    return out;
}

}  // namespace kelvora::insurerlists
