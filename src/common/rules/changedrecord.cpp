/*
 * Handles a store refused because the record was changed meanwhile: it builds the question from
 * the record named in the refusal, puts it through a Prompter and takes just Yes as consent to
 * reload. Functions without a Prompter argument use the installed one.
 */
#include "common/rules/changedrecord.h"

namespace kelvora {

bool askReloadChangedRecord(const db::RowChanged& refusal, Prompter& asker, const QString& title) {
    return asker.ask({PromptRequest::YesNo, title, db::rowChangedReloadQuestion(refusal.record()),
                      Icon::Warning}) == Answer::Yes;
}

bool askReloadChangedRecord(const db::RowChanged& refusal, const QString& title) {
    return askReloadChangedRecord(refusal, prompter(), title);
}

QString reloadKeepingEditsQuestion(const QString& record) {
    return db::rowChangedReloadQuestion(record) +
           QStringLiteral(
               " Az Ön módosításai megmaradnak; ahol a másik munkaállomás is módosította "
               "ugyanazt a mezőt, választhat.");
}

QString recordGoneText(const QString& record) {
    return QStringLiteral("A(z) %1 adatait közben egy másik munkaállomás törölte; a módosítás nem tárolható.")
        .arg(record);
}

bool askReloadKeepingEdits(const db::RowChanged& refusal, Prompter& asker, const QString& title) {
    return asker.ask({PromptRequest::YesNo, title, reloadKeepingEditsQuestion(refusal.record()),
                      Icon::Warning}) == Answer::Yes;
}

// Declining and reloading both give false, since nothing was stored; after a reload the caller has
// to start the store again. The question is asked even when reload is empty, and exceptions other
// than db::RowChanged pass through.
bool storeOrOfferReload(const std::function<void()>& store, const std::function<void()>& reload,
                        const QString& title) {
    try {
        store();
        return true;
    } catch (const db::RowChanged& refusal) {
        if (askReloadChangedRecord(refusal, title) && reload) reload();
    }
    return false;
}

}  // namespace kelvora
