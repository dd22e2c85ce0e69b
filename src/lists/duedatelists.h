#pragma once

// The due-date lists: one list file per active agent with anything due in a period, written into a
// folder of their own under the data folder.

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::lists {

struct ActiveAgent {
    QVariant key;  // UKKOD
    QString name;
    QString code;  // the code the users know, empty when none
    QString title;
    // The name, one blank and the title.
    QString displayText() const { return name + QLatin1Char(' ') + title; }
};

// The agents not exited and with a name, by name.
QVector<ActiveAgent> activeAgents(db::Connection& conn);

// The folder of the lists: the typed name made one safe folder name under the data folder; an
// empty name gives the data folder itself.
QString dueDateFolder(const QString& folderName);

// The list export's base name of an agent's list: the folder, the display text without its points
// and double quotes, then "_EsedLista" (the export adds the running number and ".xls").
QString dueDateBaseName(const QString& folder, const QString& displayText);

// What a run did: the agents gone through, the folder of the lists and the files written.
struct DueDateRun {
    int agents = 0;
    QString folder;
    QStringList files;
};

// The run's closing message: "A listák elkészültek." and where the lists are, or why none was made.
QString dueDateEndText(const DueDateRun& run);

// Writes the list of every active agent with anything due from `from` to `to` (date texts as the
// fields hold them); `progress` is told of each agent before its list is made (its running number
// from 0). A failure stops the run: the lists written stay.
DueDateRun writeDueDateLists(db::Connection& conn, const QString& folderName, const QString& from,
                             const QString& to,
                             const std::function<void(int, const ActiveAgent&)>& progress = {});

}  // namespace kelvora::lists
