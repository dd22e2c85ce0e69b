/*
 * Builds the window that records new form types and handles its two buttons. The constructor lays
 * out the fields, loads both combo boxes from the main database, then applies the rights. A save
 * collects the fields into a NewType, passes it through newTypeRefusal and hands it to addType.
 */
#include "stationery/typewindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/textroom.h"
#include "stationery/stationerycombos.h"
#include "stationery/stationeryfields.h"
#include "stationery/stationerytypes.h"
#include "stationery/windowhide.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::stationery {

NyomtTip::NyomtTip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NyomtTip"));
    setWindowTitle(caption());
    auto* frame = new QGroupBox(QStringLiteral("Bevételezendő nyomtatványok jellemzői"), this);
    auto* grid = new QGridLayout(frame);
    form_ = std::make_unique<FieldForm>(frame, typeFields());
    form_->layOut(grid, 0, QString());
    // The names must match those in typeFields(), as the form's controls are looked up by them.
    FőBizt = form_->as<TobboszlopKombo>(QStringLiteral("FőBizt"));
    Módozat = form_->as<TobboszlopKombo>(QStringLiteral("Módozat"));
    NyomtNév = form_->as<QLineEdit>(QStringLiteral("NyomtNév"));
    // The fields open as wide as they may grow: a long insurer or mode name chosen later widens its
    // field, and a window opened narrower would then squeeze the captions beside them.
    openFieldsAtTheirLimit(this);
    Rögzít = nevvel(new QPushButton(QStringLiteral("&Rögzítés"), this), "Rögzít");
    Kilep = nevvel(new QPushButton(QStringLiteral("&Kilép rögzítés nélkül"), this), "Kilep");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Rögzít);
    buttons->addWidget(Kilep);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(buttons);
    main->addStretch();

    connect(Rögzít, &QPushButton::clicked, this, [this] { Rogzit_Click(); });
    connect(Kilep, &QPushButton::clicked, this, [this] { hideWindow(this); });

    // The result is not used: after a failed load the constructor still goes on to the rights and
    // the sizing.
    guardAction(
        QStringLiteral("A főbiztosítók és a főmódozatok betöltése nem sikerült."),
        [this] {
            db::Connection& conn = munkamenet().fo();
            FobiztositoKomboTolt(*FőBizt, mainInsurerRows(conn));
            Módozat->setText(QString());
            Módozat->setRows(mainModeRows(conn));
        },
        caption());
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

// Defined here because the header only forward-declares FieldForm, and unique_ptr needs the
// complete type to delete it.
NyomtTip::~NyomtTip() = default;

void NyomtTip::Rogzit_Click() {
    // With no row selected the main mode becomes an invalid QVariant, which newTypeRefusal turns
    // down, so text typed without choosing a row does not count.
    const NewType t{chosenValue(*FőBizt), Módozat->listIndex() < 0 ? QVariant() : Módozat->value(),
                    NyomtNév->text()};
    if (const auto refusal = newTypeRefusal(t)) {
        showMessage(*refusal, caption(), Icon::Warning);
        return;
    }
    // On failure the fields keep their contents, so the user can try again.
    if (!guardAction(
            QStringLiteral("A nyomtatványtípus rögzítése nem sikerült."),
            [&] { addType(munkamenet().fo(), t); }, caption()))
        return;
    // The window stays open with empty fields, ready for another type.
    NyomtNév->clear();
    FőBizt->setListIndex(-1);
    FőBizt->setText(QString());
    Módozat->setListIndex(-1);
    Módozat->setText(QString());
}

}  // namespace kelvora::stationery
