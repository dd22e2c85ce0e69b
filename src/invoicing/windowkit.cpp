#include "invoicing/windowkit.h"

#include "common/rules/valuetext.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "db/dberror.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace kelvora::invoicing {

void refillGrid(Racs& racs, db::ResultSet& rs, const QStringList& mezok) {
    rs.moveFirst();
    racs.setRows(racs.fixedRows());
    RacsToltesRekordbol(4, racs, rs, mezok);
    rs.moveFirst();
}

QString mezoSzam(const QVariant& ertek) {
    return generalFloatText(ertek);
}

void kotelezoJelol(QWidget* mezo, bool jelol) {
    QPalette p = mezo->palette();
    p.setColor(QPalette::Base,
               jelol ? QColor(255, 224, 192) : QApplication::palette(mezo).color(QPalette::Base));
    mezo->setPalette(p);
}

}  // namespace kelvora::invoicing
