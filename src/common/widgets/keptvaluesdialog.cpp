#include "common/widgets/keptvaluesdialog.h"

#include "common/rules/fieldtable.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/dialogcommands.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/modal.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora {

namespace {
QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
// An empty value is shown as such, so that the choice of "nothing" is seen.
QString shown(const QString& value) {
    return value.isEmpty() ? QStringLiteral("(üres)") : value;
}
}  // namespace

QString KeptValuesDialog::introText() {
    return QStringLiteral(
        "Az Ön többi módosítása megmaradt. Az alábbi mezőket a másik munkaállomás is módosította: "
        "válassza ki mezőnként, melyik érték maradjon, majd rögzítse újra.");
}

KeptValuesDialog::KeptValuesDialog(const QVector<KeptValueRow>& rows, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("KeptValuesDialog"));
    setWindowTitle(title);
    auto* intro = new QLabel(introText(), this);
    intro->setWordWrap(true);

    auto* table = new QGridLayout;
    table->addWidget(heading(QStringLiteral("Mező"), this), 0, 0);
    table->addWidget(heading(QStringLiteral("Az Ön értéke"), this), 0, 1);
    table->addWidget(heading(QStringLiteral("A tárolt érték"), this), 0, 2);
    for (int i = 0; i < rows.size(); ++i) {
        auto* mine = new QRadioButton(shown(rows[i].mine), this);
        auto* stored = new QRadioButton(shown(rows[i].stored), this);
        mine->setObjectName(QStringLiteral("mine%1").arg(i));
        stored->setObjectName(QStringLiteral("stored%1").arg(i));
        auto* group = new QButtonGroup(this);
        group->addButton(mine);
        group->addButton(stored);
        mine->setChecked(true);
        table->addWidget(new QLabel(rows[i].field, this), i + 1, 0);
        table->addWidget(mine, i + 1, 1);
        table->addWidget(stored, i + 1, 2);
        mine_ << mine;
        stored_ << stored;
    }
    table->setColumnStretch(1, 1);
    table->setColumnStretch(2, 1);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("Rendben"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    setDialogCommands(this, ok, nullptr);

    auto* main = new QVBoxLayout(this);
    main->addWidget(intro);
    main->addLayout(table);
    main->addStretch(1);
    main->addWidget(buttons);
    openAtContentSize(this);
}

QVector<bool> KeptValuesDialog::takeMine() const {
    QVector<bool> v;
    for (const QRadioButton* b : mine_) v << b->isChecked();
    return v;
}

QVector<bool> chooseKeptValues(const QVector<KeptValueRow>& rows, const QString& title, QWidget* parent) {
    if (rows.isEmpty()) return {};
    KeptValuesDialog d(rows, title, parent);
    execModal(d);
    return d.takeMine();
}

EditValues chooseTypedEdits(const FieldForm& form, const KeptEdits& edits, const QString& title,
                            QWidget* parent) {
    QVector<KeptValueRow> rows;
    for (const EditClash& c : edits.clashes) {
        const FieldSpec* f = findField(form.table(), c.key);
        rows.append(
            {f ? fieldName(*f) : c.key, form.valueText(c.key, c.mine), form.valueText(c.key, c.stored)});
    }
    return valuesToKeep(edits, chooseKeptValues(rows, title, parent));
}

void putTypedEdits(FieldForm& form, const QStringList& keys, const EditValues& values) {
    for (const QString& k : keys)
        if (values.contains(k)) form.setValue(k, values.value(k));
}

QStringList valueKeys(const FieldForm& form) {
    QStringList k;
    for (const FieldSpec& f : form.table())
        if (fieldHasValue(f.kind)) k << fieldKey(f);
    return k;
}

bool reloadKeepingTypedEdits(FieldForm& form, EditValues base, const std::function<bool()>& reload,
                             const QString& title, QWidget* parent, const std::function<void()>& resume,
                             const QStringList& stored) {
    const EditValues mine = form.values();
    if (!reload()) return false;
    const QStringList keys = stored.isEmpty() ? valueKeys(form) : stored;
    const KeptEdits edits = keepTypedEdits(keys, base, mine, form.values());
    if (edits.isEmpty()) return false;
    if (resume) resume();
    putTypedEdits(form, keys, chooseTypedEdits(form, edits, title, parent));
    return true;
}

}  // namespace kelvora
