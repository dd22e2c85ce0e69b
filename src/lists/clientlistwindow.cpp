/*
 * Collects the client list's filters, shows the upper bound of a range only when its lower bound
 * calls for it, and starts the export. The constructor builds the fields, sets the starting state,
 * connects the signals and then loads the two choices from the database. A click on cmdLista makes
 * filter() copy the fields into a ClientFilter, which is checked before anything is run. The
 * written file is opened only when a path comes back.
 */
#include "lists/clientlistwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "lists/clientlist.h"
#include "lists/listsfields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::lists {

FrmUgyfellistaSzurt::FrmUgyfellistaSzurt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUgyfellista_szurt"));
    setWindowTitle(caption());
    // The form has to exist before the group and field lookups below, and the showUpperPostcode
    // and showPairOf slots use it later for the suffixes.
    form_ = std::make_unique<FieldForm>(this, clientListFields());
    FieldForm& f = *form_;
    auto* main = new QVBoxLayout(this);
    main->addWidget(f.group(0, QStringLiteral("nev")));
    auto* options = new QHBoxLayout;
    const char* optionTexts[3] = {"Teljes egyezőség", "Névkezdet", "A név tartalmazza"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(optionTexts[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        group->addButton(Option1[i], i);
        options->addWidget(Option1[i]);
    }
    options->addStretch();
    main->addLayout(options);
    main->addWidget(f.group(0, QStringLiteral("szures")));
    main->addWidget(f.group(0, QStringLiteral("fobizt")));
    main->addWidget(f.group(0, QStringLiteral("gomb")));
    main->addStretch();

    txtUgyfelnev = f.as<QLineEdit>(QStringLiteral("txtUgyfelnev"));
    Text1 = f.as<QLineEdit>(QStringLiteral("Text1"));
    Text2 = f.as<QLineEdit>(QStringLiteral("Text2"));
    Text3 = f.as<QLineEdit>(QStringLiteral("Text3"));
    // The six date fields form three pairs: 0 and 1, 2 and 3, 4 and 5. The even index is the lower
    // bound, the odd one the upper bound.
    for (int i = 0; i < 6; ++i) Datum[i] = f.as<DatumMezo>(fieldKey("Datum", i));
    Osztályozás = f.as<QComboBox>(QStringLiteral("Osztályozás"));
    Üzletkötő = f.as<TobboszlopKombo>(fieldKey("Üzletkötő", 0));
    for (int i = 0; i < 2; ++i) Check1[i] = f.as<QCheckBox>(fieldKey("Check1", i));
    cmbFobiztosito = f.as<TobboszlopKombo>(QStringLiteral("cmbFobiztosito"));
    cmdLista = f.as<QPushButton>(QStringLiteral("cmdLista"));

    // The starting choices equal the defaults of ClientFilter: beginning of the name, "Mindegyik",
    // persons and companies both wanted.
    Option1[1]->setChecked(true);
    Osztályozás->setCurrentIndex(0);
    Check1[0]->setChecked(true);
    Check1[1]->setChecked(true);
    // Upper bounds start hidden together with their suffixes, since the lower bounds are still
    // empty; the two slots connected below reveal them.
    Text3->hide();
    f.suffix(QStringLiteral("Text3"))->hide();
    for (int i = 1; i < 6; i += 2) {
        Datum[i]->hide();
        f.suffix(fieldKey("Datum", i))->hide();
    }
    connect(Text2, &QLineEdit::textChanged, this, [this] { showUpperPostcode(); });
    for (int i = 0; i < 6; i += 2) onEditingFinished(Datum[i], [this, i] { showPairOf(i); });
    ctrlEnterKeresesJelol(*Üzletkötő);
    // Key code 13 with shift state 2 fills the agent choice again, with the same arguments as the
    // first load.
    connect(Üzletkötő, &TobboszlopKombo::keyDown, this, [this](qint16& code, qint16& shift) {
        if (code == 13 && shift == 2)
            guardAction(
                QStringLiteral("Az üzletkötők keresése nem sikerült."),
                [this] { UzletkotoValasztoTolt(*Üzletkötő, true, 0, 0); }, caption());
    });
    connect(cmdLista, &QPushButton::clicked, this, [this] { cmdLista_Click(); });

    // Both choices are loaded under one guard, so an exception while reading the insurers also
    // skips the agents. The window is still finished after that.
    guardAction(
        QStringLiteral("A listák betöltése nem sikerült."),
        [this] {
            cmbFobiztosito->clear();
            for (const QVariantList& row : mainInsurerChoices(munkamenet().fo())) cmbFobiztosito->addRow(row);
            // With no row selected, filter() leaves mainInsurer empty, so the list is not narrowed
            // by insurer until the user picks one.
            cmbFobiztosito->setListIndex(-1);
            cmbFobiztosito->setText(QString());
            UzletkotoValasztoTolt(*Üzletkötő, true, 0, 0);
        },
        caption());
    // The flag may be invalid or null, and both count as "not restricted"; only a non-zero value
    // locks the agent choice.
    const QVariant own = munkamenet().CsakSajatAdat;
    Üzletkötő->setEnabled(!(own.isValid() && !own.isNull() && own.toInt() != 0));
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

// Defined here, where the form builder's header is included, because the header only
// forward-declares FieldForm and unique_ptr needs the complete type to delete it.
FrmUgyfellistaSzurt::~FrmUgyfellistaSzurt() = default;

void FrmUgyfellistaSzurt::showUpperPostcode() {
    // The limit itself does not count: 1000 keeps the upper postcode hidden, 1001 shows it.
    const bool show = legacy::leadingDigitsOrZero(Text2->text()) > 1000;
    Text3->setVisible(show);
    form_->suffix(QStringLiteral("Text3"))->setVisible(show);
}

// `from` must be the even index of a pair, 0, 2 or 4; for 2 the field shown or hidden is Datum[3].
void FrmUgyfellistaSzurt::showPairOf(int from) {
    const bool show = !Datum[from]->text().isEmpty();
    Datum[from + 1]->setVisible(show);
    form_->suffix(fieldKey("Datum", from + 1))->setVisible(show);
}

ClientFilter FrmUgyfellistaSzurt::filter() const {
    ClientFilter f;
    // Without a selected row the agent stays an invalid QVariant, which clientListParameters turns
    // into -1.
    if (Üzletkötő->listIndex() >= 0) f.agent = Üzletkötő->value();
    f.postcodeFrom = Text2->text();
    f.postcodeTo = Text3->text();
    f.name = txtUgyfelnev->text();
    // The middle button needs no test: whatever is neither Exact nor Contains is taken as
    // Beginning.
    f.match = Option1[0]->isChecked()   ? NameMatch::Exact
              : Option1[2]->isChecked() ? NameMatch::Contains
                                        : NameMatch::Beginning;
    f.town = Text1->text();
    // The table ties the field index to the member, so its order must follow the Datum fields:
    // index 3 fills mandateEndTo, index 4 contactFrom. A value that is no date becomes an invalid
    // QDate, meaning no filter.
    QDate* dates[6] = {&f.mandateStartFrom, &f.mandateStartTo, &f.mandateEndFrom,
                       &f.mandateEndTo,     &f.contactFrom,    &f.contactTo};
    for (int i = 0; i < 6; ++i) *dates[i] = Datum[i]->value().toDate();
    f.classification = Osztályozás->currentIndex();
    f.persons = Check1[0]->isChecked();
    f.companies = Check1[1]->isChecked();
    if (cmbFobiztosito->listIndex() >= 0) f.mainInsurer = cmbFobiztosito->value().toString();
    return f;
}

void FrmUgyfellistaSzurt::cmdLista_Click() {
    // The filter is read once, so the check and the export work on the same values.
    const ClientFilter f = filter();
    if (const auto problem = clientFilterProblem(f)) {
        showMessage(*problem, caption());
        return;
    }
    guardAction(
        QStringLiteral("Az ügyféllista elkészítése nem sikerült."),
        [&] {
            const QString path = writeClientList(munkamenet().fo(), ListFileContext::munkamenetbol(), f);
            // An empty path means there were no rows to write, so there is nothing to open.
            if (!path.isEmpty()) ListaFajlMegnyit(path);
        },
        caption());
}

}  // namespace kelvora::lists
