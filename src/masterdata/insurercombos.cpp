#include "masterdata/insurercombos.h"

#include "common/rules/legacy.h"
#include "common/widgets/combofill.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QShortcut>

namespace kelvora::masterdata {

bool ugyanazAzErtek(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull()) return false;
    if (legacy::isNumeric(a) && legacy::isNumeric(b)) return legacy::toDouble(a) == legacy::toDouble(b);
    return a.toString() == b.toString();
}

QString mezoSzoveg(const QVariant& ertek) {
    if (!ertek.isValid() || ertek.isNull()) return QString();
    if (ertek.typeId() == QMetaType::Double || ertek.typeId() == QMetaType::Float)
        return legacy::generalText(ertek.toDouble());
    return ertek.toString();
}

void komboItemDataKivalaszt(QComboBox* kombo, const QVariant& ertek) {
    if (!ertek.isValid() || ertek.isNull() || !legacy::isNumeric(ertek)) {
        kombo->setCurrentIndex(-1);
        return;
    }
    const double d = legacy::toDouble(ertek);
    if (d != double(qint32(d))) {
        kombo->setCurrentIndex(-1);
        return;
    }
    KomboItemDataKivalaszt(kombo, qint32(d));
}

void ablakBezar(QWidget* ablak) {
    if (auto* keret = qobject_cast<QMdiSubWindow*>(ablak->parentWidget())) {
        keret->close();
        return;
    }
    ablak->close();
}

void escBezarja(QWidget* ablak) {
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), ablak);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, ablak, [ablak] { ablakBezar(ablak); });
}

}  // namespace kelvora::masterdata
