#include "commission/import/statementload.h"

#include "commission/import/holdingsfile.h"
#include "commission/import/importjobs.h"
#include "commission/import/itemsink.h"
#include "commission/import/layoutprofile.h"
#include "commission/import/loaditems.h"
#include "commission/import/statementreader.h"
#include "common/rules/prompt.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "imports/importer.h"
#include "imports/readinparts.h"
#include "imports/workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace kelvora::commission::import {

using imports::Issue;

QString loadFailureText(const Issue& issue) {
    return QStringLiteral("Hiba történt a lista betöltése közben!\n") + issue.text();
}

QString loadedStatementsFolder(const QDate& day) {
    return QDir(dataPath(QStringLiteral("JutalekListak")))
        .filePath(QStringLiteral("Betoltve_") + day.toString(QStringLiteral("yyyyMMdd")));
}

QString moveToLoadedFolder(const QString& file, const QDate& day) {
    const QString folder = loadedStatementsFolder(day);
    if (!makePrivateFolder(folder))
        return QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(folder));
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    if (QFile::exists(target))
        return QStringLiteral("A mappában már van ilyen nevű fájl: %1").arg(QDir::toNativeSeparators(target));
    // the insurer's statement names clients: kept for the owner only
    if (QFile::rename(file, target)) {
        makeFilePrivate(target);
        return {};
    }
    // Another file system: copy, then remove the original.
    if (QFile::copy(file, target) && QFile::remove(file)) {
        makeFilePrivate(target);
        return {};
    }
    return QStringLiteral("A fájl nem helyezhető át: %1").arg(QDir::toNativeSeparators(file));
}

namespace {

// The lines a reading thread hands over at a time: each line read (its count, for the progress)
// with the items it gave, and the file line of each item.
struct ReadBatch {
    static constexpr int kLines = 2048;
    struct Mark {
        qint64 count = 0;
        int firstItem = 0;  // the line's items are those from here to the next line's
    };
    QVector<Mark> marks;
    QVector<StatementItem> items;
    QVector<qint64> lines;
    qint64 linesWithItems = 0;  // the lines that gave items
};

}  // namespace

QString loadEndQuestion(qint64 stored, qint64 skipped, const QString& folder) {
    return QStringLiteral(
               "Betöltés vége!\n%1 tétel betöltve, %2 sor kihagyva.\n"
               "A kiválasztott fájlt áthelyezhetem a %3 mappába?")
        .arg(stored)
        .arg(skipped)
        .arg(folder);
}

QString loadedTodayQuestion(const QString& file) {
    return QStringLiteral(
               "Ezt a jutalékfájlt ma már betöltötték: minden tétele szerepel a biztosító mai tételei "
               "között.\n") +
           imports::fileLineText(file) + QStringLiteral("\nBetöltsem még egyszer?");
}

QString nothingLoadedText(qint64 skipped, const QString& firstLineSetting) {
    return QStringLiteral(
               "A fájlból egy tétel sem került betöltésre: %1 sor kihagyva.\n"
               "A jutalékfájl-leírás Elsősor beállítása: \"%2\" (ennél nagyobb sorszámú sorok "
               "töltődnek be, a számozás 0-tól indul).")
        .arg(skipped)
        .arg(firstLineSetting);
}

LoadOutcome loadStatement(db::Connection& conn, const LoadRequest& req, LoadUi& ui) {
    LoadOutcome out;
    const auto file = ui.chooseFile(QStringLiteral("Jutalékfájl kiválasztása"));
    if (!file || file->isEmpty()) return out;  // Cancel ends quietly
    if (req.insurerCode.isEmpty()) {
        // Nothing can be loaded without an insurer, so the file is not offered as loaded either.
        out.result = LoadOutcome::NoInsurer;
        out.refreshLists = true;
        return out;
    }
    QString firstLineSetting;
    auto fail = [&](const Issue& issue) {
        out.result = LoadOutcome::Failed;
        out.issue = issue;
        showMessage(loadFailureText(issue), req.caption, Icon::Critical);
        return out;
    };

    try {
        bool replace = false;
        // The replacement takes the items the question was about: a load that another workstation
        // stores while this one waits for its turn is not replaced by this one.
        const qint64 replaceUpTo = lastItemId(conn, req.insurerCode);
        if (countUnposted(conn, req.insurerCode) > 0)
            replace = askYesNo(QStringLiteral("Kitöröljem a biztosítóhoz már bedolgozott jutalék tételeket?"),
                               req.caption);

        const auto row = readLayout(conn, req.insurerCode);
        if (!row) {
            out.result = LoadOutcome::NoLayout;
            out.refreshLists = true;
            showMessage(QStringLiteral("A biztosítónak nincs jutalékfájl-leírása, a fájl nem tölthető be."),
                        req.caption, Icon::Warning);
            return out;
        }
        const PrepareResult prepared = prepareLayout(row->record, req.secondWindow);
        if (!prepared.layout) return fail(Issue{*file, 0, QString(), prepared.error});
        const PreparedLayout& layout = *prepared.layout;

        // The reader: a workbook, or text (also when a "txt;xls" file is no workbook).
        imports::OpenedSource opened =
            imports::openSource(layout.firstProfile(), *file, layout.textFallback());
        imports::WorkbookSource* workbook = opened.workbook;
        const bool text = !workbook;
        // A file that cannot be read (gone meanwhile: another workstation's load moved it into the
        // day's folder) is said so, naming the file, before anything is replaced.
        if (const auto& why = opened.source->failure())
            return fail(Issue{why->file, why->line, why->field, imports::unreadableFileText(why->message)});
        ReadContext ctx;
        ctx.harmulek = req.secondWindow && isHarmulekDatabase(req.databaseName);
        std::optional<QString> holdingsPath;
        if (text) {
            if (layout.delimiterMissing)
                return fail(Issue{*file, 0, captionOf(QStringLiteral("Elvalaszto")),
                                  QStringLiteral("a leírásban nincs elválasztó")});
            if (layout.holdingsFile) {
                holdingsPath = ui.chooseFile(QStringLiteral("Állomány-fájl kiválasztása"));
                if (!holdingsPath || holdingsPath->isEmpty())
                    return fail(Issue{*file, 0, QString(), QStringLiteral("nem választott állomány-fájlt")});
            }
            ctx.chosenName = req.lastChosenName;
        } else {
            // a workbook without a sheet to read is a file that cannot be read, not a cancelled choice
            if (workbook->sheets().isEmpty())
                return fail(
                    Issue{*file, 0, QString(), QStringLiteral("a munkafüzetben nincs olvasható munkalap")});
            QString sheet = workbook->sheets().value(0);
            if (workbook->sheets().size() > 1) sheet = ui.chooseSheet(workbook->sheets());
            out.chosenSheet = sheet;
            if (sheet.isEmpty()) {
                out.result = LoadOutcome::SheetCancelled;
                return out;
            }
            if (!workbook->selectSheet(sheet)) return fail(*workbook->failure());
            ctx.chosenName = sheet;
        }

        ui.setProgressVisible(true);
        // The holdings file is read first, so that each item is stored with its name and plate;
        // its failure is told only when the statement itself loads without one.
        std::optional<HoldingsFile> holdings;
        if (holdingsPath)
            holdings.emplace(layout, *holdingsPath, conn.backend(), [&ui](qint64 n) { ui.progress(n); });
        // The load's own mark on its items: a random 63-bit number, so that two workstations'
        // loads never share one.
        const qint64 loadId = qint64(QRandomGenerator::system()->generate64() & 0x7FFFFFFFFFFFFFFFULL);
        // One load of the insurer's statements at a time: a second workstation waits here until
        // the first one's items are stored, and then finds them among today's items.
        db::JobTransaction tx(conn, statementLoadJob(req.insurerCode));
        if (replace) deleteUnposted(conn, req.insurerCode, replaceUpTo);
        ItemSink sink(conn, req.insurerCode, req.today, loadId);
        qint64 linesWithItems = 0;
        std::optional<Issue> failure;
        try {
            // The commission load is all or nothing: the first bad line ends it. The file is read
            // and its items made on threads of their own (a text file in parts, several at once)
            // while this one stores them, in the order of the lines, each line's progress shown
            // before its items are stored.
            const imports::Profile& profile = *opened.profile;
            const imports::FileKind kind = profile.kind;
            const imports::FieldReader& fields = layout.fieldsFor(profile);
            const imports::ImportOutcome o = imports::readInParts<ReadBatch>(
                *opened.source, profile,
                [&](imports::RecordSource& source, const std::function<bool(ReadBatch &&)>& handOver) {
                    ReadBatch batch;
                    QVector<StatementItem> items;
                    bool stopped = false;
                    const imports::ImportOutcome part = imports::importFields(
                        source, profile, fields,
                        [&](const imports::FieldRow& values,
                            const imports::Row& r) -> imports::MaybeFieldIssue {
                            if (stopped) return imports::FieldIssue{};
                            if (auto e = itemsOf(layout, kind, values, ctx, items)) return e;
                            for (auto& it : items) {
                                batch.items.append(std::move(it));
                                batch.lines.append(r.line);
                            }
                            if (!items.isEmpty()) ++batch.linesWithItems;
                            return std::nullopt;
                        },
                        [&](qint64 n) {
                            if (batch.marks.size() >= ReadBatch::kLines && !stopped) {
                                stopped = !handOver(std::move(batch));
                                batch = ReadBatch{};
                            }
                            batch.marks.append({n, int(batch.items.size())});
                        },
                        imports::LinePolicy::stopAtFirst());
                    if (!stopped) handOver(std::move(batch));
                    return part;
                },
                [&](ReadBatch& batch) {
                    linesWithItems += batch.linesWithItems;
                    for (int m = 0; m < batch.marks.size(); ++m) {
                        ui.progress(batch.marks[m].count);
                        const int end = m + 1 < batch.marks.size() ? batch.marks[m + 1].firstItem
                                                                   : int(batch.items.size());
                        for (int i = batch.marks[m].firstItem; i < end; ++i) {
                            if (holdings) holdings->complete(batch.items[i]);
                            sink.add(std::move(batch.items[i]), batch.lines[i]);
                        }
                    }
                });
            failure = o.failure;
            out.skipped = o.linesRead - linesWithItems;
            if (!failure) sink.flush();
        } catch (const ItemSink::SinkError& e) {
            failure = Issue{*file, e.line, QString(), e.message};
        }
        if (!failure && holdings) failure = holdings->failure();
        if (failure) {
            sink.abandon();
            tx.rollback();
            return fail(*failure);
        }
        // The same statement stored once more only when the user says so; No stores nothing and
        // deletes nothing.
        if (loadedBeforeToday(conn, req.insurerCode, req.today, loadId, sink.stored()) &&
            !askYesNo(loadedTodayQuestion(*file), req.caption)) {
            tx.rollback();
            out.result = LoadOutcome::AlreadyLoaded;
            out.refreshLists = true;
            return out;
        }
        tx.commit();
        out.stored = sink.stored();
        firstLineSetting = row->record.value(QStringLiteral("Elsosor")).toString();
    } catch (const db::DbError& e) {
        return fail(Issue{*file, 0, QString(), e.description()});
    }

    out.result = LoadOutcome::Loaded;
    out.refreshLists = true;
    QString folder = QDir::toNativeSeparators(dataPath(QString()));
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    if (out.stored == 0) {
        // Nothing to move: the file stays where it is, to be loaded again with a corrected layout.
        showMessage(nothingLoadedText(out.skipped, firstLineSetting), req.caption, Icon::Warning);
        return out;
    }
    const QString question =
        loadEndQuestion(out.stored, out.skipped,
                        folder + QDir::toNativeSeparators(QStringLiteral("JutalekListak/Betoltve_")) +
                            req.today.toString(QStringLiteral("yyyyMMdd")));
    if (askYesNo(question, req.caption)) {
        const QString error = moveToLoadedFolder(*file, req.today);
        if (error.isEmpty())
            out.moved = true;
        else
            showMessage(QStringLiteral("A betöltés sikerült, de a fájl áthelyezése nem.\n") + error,
                        req.caption, Icon::Warning);
    }
    return out;
}

}  // namespace kelvora::commission::import
