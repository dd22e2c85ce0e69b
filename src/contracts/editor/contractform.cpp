#include "contracts/editor/contractform.h"

#include "common/rules/rights.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/rightsapply.h"
#include "contracts/core/contractfields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora::contracts {

namespace {

// "Lbl(12)" -> 12; -1 for any other name.
int tombIndex(const QString& nev) {
    static const QRegularExpression re(QStringLiteral("^Lbl\\((\\d+)\\)$"));
    const auto m = re.match(nev);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

QLabel* ContractForm::cimke(const QString& nev) const {
    if (QLabel* l = cimkek.value(nev)) return l;
    const int i = tombIndex(nev);
    if (i >= 0 && tartalom) {
        if (QLabel* l = tombCimkek_.value(i)) return l;
        tombCimkek_.clear();
        const QHash<int, QLabel*> all = labelArrayElements(tartalom);
        for (auto it = all.cbegin(); it != all.cend(); ++it) tombCimkek_.insert(it.key(), it.value());
        return all.value(i);
    }
    return qobject_cast<QLabel*>(vezerlok.value(nev));
}

ContractForm szerzodesUrlapEpit(QWidget* ablak) {
    ContractForm u;
    auto* kulso = new QVBoxLayout(ablak);
    kulso->setContentsMargins(0, 0, 0, 0);
    auto* gorgeto = new QScrollArea;
    gorgeto->setObjectName(QStringLiteral("gorgeto"));
    gorgeto->setWidgetResizable(true);
    keepFocusInView(gorgeto);  // a check's message puts the focus on a field that may be scrolled away
    kulso->addWidget(gorgeto, 1);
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
    // the search panel and the offer panel share the place above the tabs (a new contract shows the
    // one in place of the other): each keeps its room while hidden, so that the tabs stand where
    // they stood in every mode
    auto* felso = new QGridLayout;
    felso->addWidget(u.Frame3, 0, 0);
    felso->addWidget(u.Frame1, 0, 0);
    felso->addWidget(u.Picture1, 0, 1);
    felso->setColumnStretch(0, 2);
    felso->setColumnStretch(1, 1);
    keepRoomWhenHidden(u.Frame3);
    keepRoomWhenHidden(u.Frame1);
    fo->addLayout(felso);
    lapok.insert(page::Kereses, u.Frame3);
    lapok.insert(page::Parancs, u.Picture1);
    lapok.insert(page::Ajanlat, u.Frame1);

    u.SSTab1 = new QTabWidget;
    setControlName(u.SSTab1, QStringLiteral("SSTab1"));
    fo->addWidget(u.SSTab1, 1);
    QVector<QVBoxLayout*> fulElrendezes;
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
        lapok.insert(page::SSTab2 + i, lap);
    }
    also->addWidget(u.SSTab2, 2);
    u.Picture2 = panel("Picture2");
    lapok.insert(page::Verzio, u.Picture2);
    auto* jobb = new QVBoxLayout;
    jobb->addWidget(u.Picture2);
    jobb->addStretch(1);
    also->addLayout(jobb, 1);
    fulElrendezes[0]->addLayout(also);
    // the commands of tab 0 stand below the scrolled part, so they are in view at any window size;
    // they are shown with tab 0 as they belong to it
    auto* parancsok = panel("ImgTermekAdatok");
    lapok.insert(page::Nyomtat, parancsok);
    auto* parancsSor = new QHBoxLayout;
    parancsSor->addStretch(1);
    parancsSor->addWidget(parancsok);
    kulso->addLayout(parancsSor);
    QObject::connect(u.SSTab1, &QTabWidget::currentChanged, parancsok,
                     [parancsok](int lap) { parancsok->setVisible(lap == 0); });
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
        if (t == 2) continue;
        auto* lap = new QWidget;
        fulElrendezes[t]->addWidget(lap, 1);
        lapok.insert(t, lap);
    }
    u.Picture4 = panel("Picture4");
    fulElrendezes[4]->addWidget(u.Picture4);
    lapok.insert(page::Jarmu, u.Picture4);

    // the controls, then each page's groups: a plain grid first, the group boxes after it (tab 0
    // puts its four two by two, other pages stack theirs)
    u.form = std::make_shared<FieldForm>(ablak, contractFields());
    FieldForm& form = *u.form;
    QHash<int, QGridLayout*> lapRacsok;
    QSet<QPair<int, int>> kesz;
    auto csoport = [&](int page, int group) {
        if (kesz.contains(qMakePair(page, group))) return;
        kesz.insert(qMakePair(page, group));
        QGridLayout*& lapRacs = lapRacsok[page];
        if (!lapRacs) {
            lapRacs = new QGridLayout(lapok.value(page));
            // the two columns of group boxes share the page evenly, whatever their fields show in
            // a mode (a field or its mirror label)
            lapRacs->setColumnStretch(0, 1);
            lapRacs->setColumnStretch(1, 1);
        }
        QGridLayout* g = nullptr;
        if (group == 0) {
            auto* w = new QWidget;
            g = new QGridLayout(w);
            g->setContentsMargins(0, 0, 0, 0);
            lapRacs->addWidget(w, 0, 0, 1, 2);
        } else {
            int n = 0;
            QString cim;
            for (const GroupSpec& s : contractGroups()) {
                if (s.page != page) continue;
                if (s.group == group) {
                    cim = s.title;
                    break;
                }
                ++n;
            }
            auto* box = new QGroupBox(cim);
            g = new QGridLayout(box);
            if (page == 0)
                lapRacs->addWidget(box, 1 + n / 2, n % 2);
            else
                lapRacs->addWidget(box, 1 + n, 0, 1, 2);
        }
        form.layOutCells(g, page, QString::fromUtf8(groupName(group)));
    };
    for (const FieldSpec& f : contractFields()) {
        const QString key = fieldKey(f);
        QWidget* w = form.control(key);
        u.vezerlok.insert(key, w);
        // a fixed list starts with nothing chosen
        if (f.kind == FieldKind::CodeCombo) static_cast<QComboBox*>(w)->setCurrentIndex(-1);
        if (QLabel* l = form.caption(key)) {
            l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
            const QString nev = QString::fromUtf8(f.captionName);
            if (!nev.isEmpty() || f.captionIndex >= 0)
                u.cimkek.insert(nev.isEmpty() ? fieldKey(kLabelArrayName, f.captionIndex)
                                              : fieldKey(f.captionName, f.captionIndex),
                                l);
        }
        csoport(f.place.tab, QString::fromUtf8(f.place.group).toInt());
    }
    // the version panel's fields that one mode shows (a change's date, an archived version's period)
    // keep their room in the other modes
    for (const char* k : {"TxtModDat", "TxtIdőszak"}) {
        keepRoomWhenHidden(form.control(QString::fromUtf8(k)));
        keepRoomWhenHidden(form.caption(QString::fromUtf8(k)));
    }
    // the chosen parties' addresses wrap in the room of their column rather than widen it, so that
    // the page's two columns keep their split whatever address is shown, or none
    for (const char* k : {"Label20", "Label21"})
        if (auto* l = qobject_cast<QLabel*>(form.control(QString::fromUtf8(k)))) l->setWordWrap(true);
    gorgeto->setWidget(u.tartalom);
    return u;
}

}  // namespace kelvora::contracts
