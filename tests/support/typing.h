#pragma once

// Typing as a clerk's keyboard does, one key press and release per character, accented Hungarian
// letters too (QTest's own key clicks take ASCII only).

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace kelvora::test {

inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        const QChar u = c.toUpper();
        const bool plain = (u >= QLatin1Char('A') && u <= QLatin1Char('Z')) ||
                           (u >= QLatin1Char('0') && u <= QLatin1Char('9')) || u == QLatin1Char(' ');
        const int key = plain ? int(u.unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

}  // namespace kelvora::test
