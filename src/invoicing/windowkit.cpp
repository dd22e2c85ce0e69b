/*
 * Gives windows a common way to refill a grid, show a number and build an "OK"/"Mégsem" row.
 */
#include "invoicing/windowkit.h"

#include "common/rules/rights.h"
#include "common/rules/valuetext.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "db/dberror.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace kelvora::invoicing {

void refillGrid(Racs& racs, db::ResultSet& rs, const QStringList& mezok) {
    rs.moveFirst();
    // Cutting back to the fixed rows drops the old data but keeps the headings.
    racs.setRows(racs.fixedRows());
    RacsToltesRekordbol(4, racs, rs, mezok);
    rs.moveFirst();
}

QString mezoSzam(const QVariant& ertek) {
    return generalFloatText(ertek);
}

// The buttons belong to szulo, but the returned row has no parent yet: the caller must add it to a
// layout.
QHBoxLayout* okMegsemSor(QWidget* szulo, QPushButton* (&gombok)[2], const std::function<void(int)>& kattint) {
    auto* sor = new QHBoxLayout;
    sor->addStretch();
    const char* const feliratok[] = {"OK", "Mégsem"};
    for (int i = 0; i < 2; ++i) {
        gombok[i] = new QPushButton(QString::fromUtf8(feliratok[i]), szulo);
        gombok[i]->setObjectName(QStringLiteral("CmdB%1").arg(i));
        setControlName(gombok[i], QStringLiteral("CmdB"));
        setArrayIndex(gombok[i], i);
        sor->addWidget(gombok[i]);
        // kattint is captured by copy, so the caller may pass a temporary; szulo as context ends
        // the connection when it is destroyed.
        QObject::connect(gombok[i], &QPushButton::clicked, szulo, [kattint, i] { kattint(i); });
    }
    return sor;
}

}  // namespace kelvora::invoicing
