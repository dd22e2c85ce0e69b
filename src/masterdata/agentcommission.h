#pragma once

// The commission systems of the agents (Uzkot.UKJUTTAB, 0 to 10): their captions, which rate
// fields each uses and how the agent editor's rate panel is laid out for it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelvora::masterdata {

inline constexpr int kJutRendszerekSzama = 11;

// The captions of the options 0 to 10 ("&" marks the accelerator).
const QStringList& jutRendszerFeliratok();
// The explanation line of systems 6, 7 and 8; empty for the others.
QString jutRendszerMagyarazat(int rendszer);

// The rate panel for a system: the visibility of the panel controls the system decides, by name,
// and the captions that change. A control the system does not name keeps its state: system 5
// (commission-free) and values outside 0 to 10 only bring back the row captions and hide the
// maintenance share and the explanation, so the rate fields of the system before stay as they
// were. `fentJut`: installation setting 25 is not 0 (the maintenance share is shown); `brisel`:
// the installation key is Brisel.
struct JutPanel {
    QHash<QString, bool> lathato;
    QHash<QString, QString> felirat;
};
JutPanel jutRendszerPanel(int rendszer, bool fentJut, bool brisel);

// The value labels (elements of Lbl) of the rate fields.
const QList<int>& jutErtekCimkek();  // 16, 17, 18, 19, 20, 22, 23
// The rate value labels shown while viewing an agent of the system.
QList<int> jutRendszerErtekCimkek(int rendszer, bool fentJut);

}  // namespace kelvora::masterdata
