#include "common/widgets/keptvaluesdialog.h"

#include "common/widgets/contentsize.h"
#include "common/widgets/dialogcommands.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/modal.h"
#include "common/widgets/textroom.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvora {

namespace {
QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
// The rows shown before the list scrolls.
constexpr int kKeptRowsShown = 12;
// The most characters of a value a choice shows (the whole value is its tool tip).
constexpr int kKeptChoiceChars = 60;

// A value as its choice shows it: an empty value as such, so that the choice of "nothing" is seen;
// a text of several lines on one line; a long one cut short with an ellipsis.
QString keptChoiceText(const QString& value) {
    if (value.trimmed().isEmpty()) return QStringLiteral("(üres)");
    QString t = value.simplified();
    if (t.size() > kKeptChoiceChars) t = t.left(kKeptChoiceChars - 1) + QChar(0x2026);
    return t;
}
}  // namespace

QString KeptValuesDialog::introText() {
    return QStringLiteral(
        "Az Ön többi módosítása megmaradt. Az alábbi mezőket a másik munkaállomás is módosította: "
        "válassza ki mezőnként, melyik érték maradjon. A „Rendben” a kiválasztott értékekkel "
        "rögzíti.");
}

KeptValuesDialog::KeptValuesDialog(const QVector<KeptValueRow>& rows, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("KeptValuesDialog"));
    setWindowTitle(title);
    auto* intro = new QLabel(introText(), this);
    intro->setObjectName(QStringLiteral("intro"));
    intro->setWordWrap(true);
    intro->setMinimumWidth(charsWidth(intro, 60));

    // The rows stand in a grid of their own room: each as tall as its tallest part asks, with a
    // line's gap between rows; many rows scroll inside the dialog instead of being squeezed.
    auto* rowsPanel = new QWidget;
    auto* table = new QGridLayout(rowsPanel);
    table->setVerticalSpacing(linesHeight(rowsPanel, 1) / 2);
    table->setHorizontalSpacing(charsWidth(rowsPanel, 3));
    table->addWidget(heading(QStringLiteral("Mező"), rowsPanel), 0, 0);
    table->addWidget(heading(QStringLiteral("Az Ön értéke"), rowsPanel), 0, 1);
    table->addWidget(heading(QStringLiteral("A tárolt érték"), rowsPanel), 0, 2);
    for (int i = 0; i < rows.size(); ++i) {
        auto* mine = new QRadioButton(keptChoiceText(rows[i].mine), rowsPanel);
        auto* stored = new QRadioButton(keptChoiceText(rows[i].stored), rowsPanel);
        mine->setToolTip(rows[i].mine);
        stored->setToolTip(rows[i].stored);
        mine->setObjectName(QStringLiteral("mine%1").arg(i));
        stored->setObjectName(QStringLiteral("stored%1").arg(i));
        auto* group = new QButtonGroup(this);
        group->addButton(mine);
        group->addButton(stored);
        mine->setChecked(true);
        auto* field = new QLabel(rows[i].field, rowsPanel);
        field->setObjectName(QStringLiteral("field%1").arg(i));
        field->setBuddy(mine);
        table->addWidget(field, i + 1, 0);
        table->addWidget(mine, i + 1, 1);
        table->addWidget(stored, i + 1, 2);
        mine_ << mine;
        stored_ << stored;
    }
    table->setColumnStretch(1, 1);
    table->setColumnStretch(2, 1);
    table->setRowStretch(rows.size() + 1, 1);

    // the headings' and captions' accents ("Az Ön értéke") inside their rows, before the rows are measured
    giveTextsTheirRoom(rowsPanel);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("rows"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rowsPanel);
    // all rows shown up to a screenful of them; the rest scroll
    const QSize panel = rowsPanel->sizeHint();
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    scroll->setMinimumWidth(panel.width() + bar);
    scroll->setMinimumHeight(std::min(panel.height(), linesHeight(rowsPanel, 2 * kKeptRowsShown)));

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("Rendben"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    setDialogCommands(this, ok, nullptr);

    auto* main = new QVBoxLayout(this);
    main->addWidget(intro);
    main->addWidget(scroll, 1);
    main->addWidget(buttons);
    giveTextsTheirRoom(this);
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

void putTypedEdits(FieldForm& form, const QStringList& keys, const EditValues& values) {
    for (const QString& k : keys)
        if (values.contains(k)) form.setValue(k, values.value(k));
}

}  // namespace kelvora
