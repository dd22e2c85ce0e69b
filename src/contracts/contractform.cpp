/*
 * Builds the widget tree of the contract window from the field table. szerzodesUrlapEpit first
 * creates the panels and tab sets and enters the page widgets in a map by page number. It then
 * walks contractFields() once, makes a control for each row and gathers controls, captions and
 * mirror labels into cells. A last pass lays the cells into the grids, which are created on first
 * use. The returned SzerzodesUrlap finds controls and captions by name, while the widgets
 * themselves belong to their Qt parents.
 */
#include "contracts/contractform.h"

#include "common/rules/numberinput.h"
#include "common/rules/rights.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/numberinputfield.h"
#include "common/widgets/rightsapply.h"
#include "contracts/contractfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvora::contracts {

namespace {

// "Lbl(12)" -> 12; -1 for any other name.
int tombIndex(const QString& nev) {
    static const QRegularExpression re(QStringLiteral("^Lbl\\((\\d+)\\)$"));
    const auto m = re.match(nev);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Array elements share one object name and differ by their index; any other non-empty name becomes
// the control name. An empty name leaves the label unnamed, so it cannot be looked up later.
QLabel* cimkeKeszit(const QString& nev, const QString& szoveg) {
    auto* l = new QLabel(szoveg);
    l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    const int i = tombIndex(nev);
    if (i >= 0) {
        l->setObjectName(QString::fromLatin1(kLabelArrayName));
        setArrayIndex(l, i);
    } else if (!nev.isEmpty()) {
        setControlName(l, nev);
    }
    return l;
}

// Makes the control of one table row without a parent; the caller's layout gives it one. The
// switch covers each FieldKind: a new kind without a case would reach setControlName with a null
// widget.
QWidget* vezerloKeszit(const FieldSpec& f) {
    QWidget* w = nullptr;
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Date:
            w = new QLineEdit;
            break;
        case FieldKind::Amount: {
            auto* e = new QLineEdit;
            e->setAlignment(Qt::AlignRight);
            wireNumberTextFilter(e);
            w = e;
            break;
        }
        case FieldKind::CodeCombo: {
            auto* c = new QComboBox;
            c->addItems(f.items);
            // Filling a combo box selects its first entry, so the selection is cleared: position 0
            // is a real value and must differ from nothing chosen.
            c->setCurrentIndex(-1);
            w = c;
            break;
        }
        case FieldKind::ListCombo:
            w = new QComboBox;
            break;
        case FieldKind::Picker: {
            auto* p = new TobboszlopKombo;
            // the rights engine reads a control's text through its "text" property
            QObject::connect(p, &TobboszlopKombo::textChanged, p,
                             [p](const QString& t) { p->setProperty("text", t); });
            w = p;
            break;
        }
        case FieldKind::Check: {
            auto* c = new QCheckBox;
            // A check box whose caption has a label of its own stays without text here;
            // szerzodesUrlapEpit puts that caption into the cell instead.
            if (f.captionLabel.isEmpty()) c->setText(f.caption);
            w = c;
            break;
        }
        case FieldKind::Memo:
            w = new QPlainTextEdit;
            break;
        case FieldKind::Display: {
            const int i = tombIndex(f.control);
            auto* l = new QLabel(i >= 0 ? f.caption : QString());
            // An array element keeps the shared object name and carries its own name, such as
            // "Lbl(12)", in a property. It therefore returns before the common naming below, which
            // is meant for controls with a name of their own.
            if (i >= 0) {
                l->setObjectName(QString::fromLatin1(kLabelArrayName));
                setArrayIndex(l, i);
                l->setProperty(kControlNameProperty, f.control);
                return l;
            }
            w = l;
            break;
        }
        case FieldKind::Grid: {
            auto* g = new Racs;
            g->setRows(1);
            // At least two columns, even without headings: five headings give five columns, none
            // gives two.
            g->setCols(std::max<int>(2, int(f.items.size())));
            if (!f.items.isEmpty()) g->setHeadings(f.items);
            w = g;
            break;
        }
        case FieldKind::Button: {
            auto* b = new QPushButton(f.caption);
            // a command keeps the room its caption needs, with the style's margins
            QStyleOption opt;
            // The margins come from the widget's current style. With a caption of 60 pixels, a
            // button margin of 6 and a frame of 2 the minimum is 60 + 12 + 4 = 76.
            opt.initFrom(b);
            QStyle* st = b->style();
            b->setMinimumWidth(b->fontMetrics().horizontalAdvance(f.caption) +
                               2 * st->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) +
                               2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b));
            b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
            w = b;
            break;
        }
    }
    setControlName(w, f.control);
    if (!f.tag.isEmpty()) setTag(w, f.tag);
    return w;
}

// One place of the grid: the widgets that share it stacked in one cell; a picker's typing box lies
// over the picker's text part, so that its drop-down button stays in reach.
class Hely : public QWidget {
  public:
    Hely() : g_(new QGridLayout(this)) { g_->setContentsMargins(0, 0, 0, 0); }
    void tesz(QWidget* w) {
        // The picker has to arrive before its typing box. A line edit that comes first finds no
        // picker and takes the whole cell like any other control.
        if (auto* picker = qobject_cast<TobboszlopKombo*>(w)) picker_ = picker;
        if (picker_ && qobject_cast<QLineEdit*>(w)) {
            // The picker spans both columns and the box covers column 0. Column 1 is kept as wide
            // as the drop-down button and column 0 takes the stretch, so the button stays
            // uncovered when the window is resized.
            g_->addWidget(picker_, 0, 0, 1, 2);
            g_->addWidget(w, 0, 0);
            const auto* gomb = picker_->findChild<QToolButton*>();
            g_->setColumnMinimumWidth(1, gomb ? gomb->sizeHint().width() : 0);
            g_->setColumnStretch(0, 1);
        } else {
            g_->addWidget(w, 0, 0, 1, 2);
        }
        // The widget put in last lies on top, so the order of the tesz calls is the stacking
        // order.
        w->raise();
    }

  private:
    QGridLayout* g_;
    TobboszlopKombo* picker_ = nullptr;
};

// What the table walk gathers for one grid cell before it is laid out. The map is sorted by
// sub-position, which becomes the order from left to right.
struct Cella {
    QWidget* felirat = nullptr;
    QMap<int, Hely*> helyek;  // by sub-position
    int span = 1;
};

// Gives null for a page number that was not entered, so a page must be in the map before a field
// is placed on it.
QWidget* lapTartalom(int page, QHash<int, QWidget*>& lapok) {
    return lapok.value(page);
}

}  // namespace

// Looks first among the captions entered by name, then among the label-array elements in the
// window, which also finds the mirror labels, as they are not entered in cimkek. Last come
// controls that are labels themselves; a control of another class gives null.
QLabel* SzerzodesUrlap::cimke(const QString& nev) const {
    if (QLabel* l = cimkek.value(nev)) return l;
    const int i = tombIndex(nev);
    if (i >= 0 && tartalom) return labelArrayElement(tartalom, i);
    return qobject_cast<QLabel*>(vezerlok.value(nev));
}

// The window must not have a layout yet, since the outer one is installed on it here. The pointers
// in the result are borrowed and hold as long as the window's widgets live.
SzerzodesUrlap szerzodesUrlapEpit(QWidget* ablak) {
    SzerzodesUrlap u;
    auto* kulso = new QVBoxLayout(ablak);
    kulso->setContentsMargins(0, 0, 0, 0);
    auto* gorgeto = new QScrollArea;
    gorgeto->setWidgetResizable(true);
    kulso->addWidget(gorgeto);
    u.tartalom = new QWidget;
    u.tartalom->setObjectName(QStringLiteral("tartalom"));
    auto* fo = new QVBoxLayout(u.tartalom);

    // panels outside the tab sets
    QHash<int, QWidget*> lapok;
    auto panel = [&](const char* nev) {
        auto* p = new QWidget;
        setControlName(p, QString::fromUtf8(nev));
        return p;
    };
    u.Frame3 = panel("Frame3");
    u.Picture1 = panel("Picture1");
    u.Frame1 = panel("Frame1");
    auto* felso = new QHBoxLayout;
    felso->addWidget(u.Frame3, 2);
    felso->addWidget(u.Picture1, 1);
    fo->addLayout(felso);
    fo->addWidget(u.Frame1);
    lapok.insert(page::Kereses, u.Frame3);
    lapok.insert(page::Parancs, u.Picture1);
    lapok.insert(page::Ajanlat, u.Frame1);

    u.SSTab1 = new QTabWidget;
    setControlName(u.SSTab1, QStringLiteral("SSTab1"));
    fo->addWidget(u.SSTab1, 1);
    QVector<QVBoxLayout*> fulElrendezes;
    // The code below indexes these layouts from 0 to 9, so fulFeliratok() has to give at least ten
    // captions.
    for (const QString& cim : fulFeliratok()) {
        auto* lap = new QWidget;
        fulElrendezes << new QVBoxLayout(lap);
        u.SSTab1->addTab(lap, cim);
    }
    // tab 0: the contract's fields, then the version panel, the inner tab set and the commands
    auto* szerzodesLap = new QWidget;
    fulElrendezes[0]->addWidget(szerzodesLap);
    lapok.insert(0, szerzodesLap);
    auto* also = new QHBoxLayout;
    u.SSTab2 = new QTabWidget;
    setControlName(u.SSTab2, QStringLiteral("SSTab2"));
    for (int i = 0; i < belsoFulFeliratok().size(); ++i) {
        auto* lap = new QWidget;
        u.SSTab2->addTab(lap, belsoFulFeliratok()[i]);
        // Inner tabs take consecutive page numbers: the third tab here is page 10 + 2 = 12. A
        // fifth tab would be page 14, the first page of SSTab3.
        lapok.insert(page::SSTab2 + i, lap);
    }
    also->addWidget(u.SSTab2, 2);
    u.Picture2 = panel("Picture2");
    lapok.insert(page::Verzio, u.Picture2);
    auto* jobb = new QVBoxLayout;
    jobb->addWidget(u.Picture2);
    auto* parancsok = panel("ImgTermekAdatok");
    lapok.insert(page::Nyomtat, parancsok);
    jobb->addWidget(parancsok);
    jobb->addStretch(1);
    also->addLayout(jobb, 1);
    fulElrendezes[0]->addLayout(also);
    // tab 2: documents
    auto* frame2 = panel("Frame2");
    fulElrendezes[2]->addWidget(frame2);
    u.SSTab3 = new QTabWidget;
    setControlName(u.SSTab3, QStringLiteral("SSTab3"));
    for (int i = 0; i < dokumentumFulFeliratok().size(); ++i) {
        auto* lap = new QWidget;
        u.SSTab3->addTab(lap, dokumentumFulFeliratok()[i]);
        lapok.insert(page::SSTab3 + i, lap);
    }
    fulElrendezes[2]->addWidget(u.SSTab3, 1);
    // the other tabs
    for (int t = 1; t < 10; ++t) {
        // Tab 2 already has its frame and inner tab set. Page number 2 is not entered in the map,
        // so document fields go on pages 14 and 15.
        if (t == 2) continue;
        auto* lap = new QWidget;
        fulElrendezes[t]->addWidget(lap, 1);
        lapok.insert(t, lap);
    }
    u.Picture4 = panel("Picture4");
    fulElrendezes[4]->addWidget(u.Picture4);
    lapok.insert(page::Jarmu, u.Picture4);

    // group boxes and their grids
    QHash<QPair<int, int>, QGridLayout*> racsok;
    // One outer grid per page holds all its groups. A widget can have just one layout, so later
    // groups must reuse the first one's grid.
    QHash<int, QGridLayout*> csoportTarolo;
    // Gives the grid of a group and builds it on the first request; a group without fields
    // therefore gets no box. Group 0 has no frame and lies across the top row of the page.
    auto racs = [&](int page, int group) -> QGridLayout* {
        const auto kulcs = qMakePair(page, group);
        if (QGridLayout* g = racsok.value(kulcs)) return g;
        QWidget* lap = lapTartalom(page, lapok);
        QGridLayout* lapRacs = csoportTarolo.value(page);
        if (!lapRacs) {
            lapRacs = new QGridLayout(lap);
            csoportTarolo.insert(page, lapRacs);
        }
        QGridLayout* g = nullptr;
        if (group == 0) {
            auto* w = new QWidget;
            g = new QGridLayout(w);
            g->setContentsMargins(0, 0, 0, 0);
            lapRacs->addWidget(w, 0, 0, 1, 2);
        } else {
            QString cim;
            for (const GroupSpec& s : contractGroups())
                if (s.page == page && s.group == group) cim = s.title;
            auto* box = new QGroupBox(cim);
            g = new QGridLayout(box);
            // tab 0 puts its four groups two by two; other pages stack theirs
            const int n = group - 1;
            // On tab 0 groups 1 and 2 stand in row 1, columns 0 and 1, and groups 3 and 4 in row
            // 2. Elsewhere group 3 takes the whole of row 3.
            if (page == 0)
                lapRacs->addWidget(box, 1 + n / 2, n % 2);
            else
                lapRacs->addWidget(box, 1 + n, 0, 1, 2);
        }
        racsok.insert(kulcs, g);
        return g;
    };

    QMap<std::tuple<int, int, int, int>, Cella> cellak;
    // The map sorts by key; this list keeps the order in which the table first names each cell.
    QVector<std::tuple<int, int, int, int>> sorrend;
    for (const FieldSpec& f : contractFields()) {
        QWidget* w = vezerloKeszit(f);
        u.vezerlok.insert(f.control, w);
        const auto kulcs = std::make_tuple(f.place.page, f.place.group, f.place.row, f.place.col);
        if (!cellak.contains(kulcs)) sorrend << kulcs;
        Cella& c = cellak[kulcs];
        c.span = std::max(c.span, f.place.span);
        // These kinds show their caption themselves. A Display row still gets a caption label, in
        // the second branch below, when the table names one.
        const bool sajatFelirat = f.kind == FieldKind::Button || f.kind == FieldKind::Display ||
                                  (f.kind == FieldKind::Check && f.captionLabel.isEmpty());
        // The first field with a caption supplies the caption of a shared cell; later fields in
        // that cell add none.
        if (!sajatFelirat && !f.caption.isEmpty() && !c.felirat) {
            QLabel* l = cimkeKeszit(f.captionLabel, f.caption);
            c.felirat = l;
            if (!f.captionLabel.isEmpty()) u.cimkek.insert(f.captionLabel, l);
        } else if (f.kind == FieldKind::Display && !f.caption.isEmpty() && !f.captionLabel.isEmpty() &&
                   !c.felirat) {
            QLabel* l = cimkeKeszit(f.captionLabel, f.caption);
            c.felirat = l;
            u.cimkek.insert(f.captionLabel, l);
        }
        // A sub-position seen for the first time yields a null pointer, which is filled through
        // the reference.
        Hely*& h = c.helyek[f.place.sub];
        if (!h) h = new Hely;
        if (f.mirror >= 0) {
            // The mirror label goes in before its control and so lies under it. It takes the
            // control's height as its minimum, so that the row keeps its height when the two
            // change places.
            QLabel* tukor = cimkeKeszit(QStringLiteral("Lbl(%1)").arg(f.mirror), QString());
            tukor->setFrameShape(QFrame::StyledPanel);
            tukor->setMinimumHeight(w->sizeHint().height());
            h->tesz(tukor);
        }
        h->tesz(w);
    }
    for (const auto& kulcs : sorrend) {
        const Cella& c = cellak[kulcs];
        QGridLayout* g = racs(std::get<0>(kulcs), std::get<1>(kulcs));
        // Each table column takes two grid columns, caption and field. Column 1 has its caption in
        // grid column 2 and its field in 3; with span 2 the field covers 2 * 2 - 1 = 3 columns, 3
        // to 5.
        const int sor = std::get<2>(kulcs), oszlop = std::get<3>(kulcs) * 2;
        if (c.felirat) g->addWidget(c.felirat, sor, oszlop);
        QWidget* tarto;
        if (c.helyek.size() == 1) {
            tarto = c.helyek.first();
        } else {
            tarto = new QWidget;
            auto* hb = new QHBoxLayout(tarto);
            hb->setContentsMargins(0, 0, 0, 0);
            for (Hely* h : c.helyek) hb->addWidget(h);
        }
        g->addWidget(tarto, sor, oszlop + 1, 1, c.span * 2 - 1);
    }
    // The content is handed over once its layout is complete, because a scroll area may not show a
    // widget whose layout is added later. The scroll area owns it from here on.
    gorgeto->setWidget(u.tartalom);
    return u;
}

}  // namespace kelvora::contracts
