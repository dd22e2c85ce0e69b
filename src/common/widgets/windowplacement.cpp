/*
 * Writes a window's position, size, state and visibility to the per-user settings, and reads state
 * and visibility back. AblakHelyzetKezel does both: the section name comes from the window passed
 * in, while the values are taken from and applied to its MDI frame when it has one. The group it
 * opens is on the shared settings object, so both branches must run down to endGroup; an early
 * return would leave later keys of other code inside this section.
 */
#include "common/widgets/windowplacement.h"

#include "common/rules/rights.h"
#include "common/rules/workstation.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace kelvora {

namespace {

// Only the direct parent counts; a window nested deeper inside a frame is handled as itself.
QWidget* keret(QWidget* ablak) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ablak->parentWidget())) return sub;
    return ablak;
}

int allapotSzam(const QWidget* w) {
    if (w->isMinimized()) return 1;
    if (w->isMaximized()) return 2;
    return 0;
}

// Clears the three size states before setting one and keeps the other flags: maximised and active
// with 1 gives minimised and active. 0 or an unknown number gives a normal window.
Qt::WindowStates allapotbol(int szam, Qt::WindowStates regi) {
    regi &= ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (szam == 1) return regi | Qt::WindowMinimized;
    if (szam == 2) return regi | Qt::WindowMaximized;
    return regi;
}

// A tag may hold any character; the store's own separators must not split the section.
QString szakaszNev(const QString& nev) {
    // "a/b\c" becomes "a_b_c", so tags that differ only in these characters share one section.
    QString s = nev;
    s.replace(QLatin1Char('/'), QLatin1Char('_'));
    s.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return s;
}

}  // namespace

QString ablakHelyzetKulcs(const QWidget* ablak, const QString& kulcs) {
    QString tag = tagOf(ablak);
    if (tag.isEmpty()) tag = ablak->objectName();
    return QString::fromUtf8(kAblakHelyzetAlkalmazas) + QStringLiteral("/Window Startup/") + szakaszNev(tag) +
           QLatin1Char('/') + kulcs;
}

void AblakHelyzetKezel(QWidget* ablak, bool ment, bool szelesseg, bool magassag, bool lathatosag,
                       bool allapot) {
    QWidget* w = keret(ablak);
    QSettings& s = userSettings();
    // The empty key leaves a path ending in "/", which chopped(1) takes off to give the group
    // name.
    s.beginGroup(ablakHelyzetKulcs(ablak, QString()).chopped(1));
    const int most = allapotSzam(w);
    if (ment) {
        if (allapot) s.setValue(QStringLiteral("State"), QString::number(most));
        // A minimised window leaves the position and size stored earlier as they are.
        if (most != 1) {
            const QRect g = w->geometry();
            s.setValue(QStringLiteral("Top"), QString::number(g.top()));
            s.setValue(QStringLiteral("Left"), QString::number(g.left()));
            s.setValue(QStringLiteral("State"), QString::number(most));
            if (szelesseg) s.setValue(QStringLiteral("Width"), QString::number(g.width()));
            if (magassag) s.setValue(QStringLiteral("Height"), QString::number(g.height()));
        }
        if (lathatosag)
            s.setValue(QStringLiteral("Visible"),
                       w->isVisible() ? QStringLiteral("True") : QStringLiteral("False"));
    } else {
        if (lathatosag) {
            const QString alap = w->isVisible() ? QStringLiteral("True") : QStringLiteral("False");
            // With nothing stored the current visibility is applied again; a stored text other
            // than "true", in whatever case, hides the window.
            const bool lathato = s.value(QStringLiteral("Visible"), alap)
                                     .toString()
                                     .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            w->setVisible(lathato);
        }
        if (allapot) {
            bool ok = false;
            const int szam = s.value(QStringLiteral("State"), QString::number(most)).toString().toInt(&ok);
            // A stored state that is not a number leaves the window as it is.
            if (ok) w->setWindowState(allapotbol(szam, w->windowState()));
        }
    }
    s.endGroup();
}

}  // namespace kelvora
