// Times the contract window over 100,000 contracts and 200,000 clients: opening the window with
// its first layout (the load, then a new insurance contract laid out for its insurer and mode),
// and switching the mode type (choosing another mode of the insurer, which lays the tab out
// anew). Each beside a bare baseline of the same work in the same run: a window of the field
// table's controls as plain widgets of the same kinds, on the same tab sets, panels and group
// boxes, holding the values the contract window shows after its first layout; and setting the
// same named controls' visibility and the term list as each switch left them in the window. On the
// embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL. Prints the median and the
// worst of the runs in milliseconds, and the ratio of the medians; not a test.
//
// The first opening in a new program: the bench starts itself again as a child process on the
// prepared database ("--first-open <connection text>"), which opens the window once with its first
// layout and prints the milliseconds; beside a child that shows the bare window instead
// ("--first-plain <file of the values>"). Each child runs three times; the medians are compared.
#include "benchbackends.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/multicombo.h"
#include "contracts/contractsregistration.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractlayout.h"
#include "contracts/core/editorload.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/editordata.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace kelvora;
using kelvora::bench::out;
using namespace kelvora::contracts;

namespace {

constexpr int kSzerzodesek = 100000;
constexpr int kUgyfelek = 200000;
constexpr int kFutasok = 15;

class Csendes final : public Prompter {
  public:
    Answer ask(const PromptRequest&) override { return Answer::Ok; }
};

void feltolt(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET tipus = 0"));
    const QString fo =
        c.scalar(QStringLiteral("SELECT \"RövidNév\" FROM \"főbiztosító\" WHERE ID = 6")).toString();
    for (int b = 1; b <= 40; ++b)
        c.execute(
            QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (?, ?, ?)"),
            {b, QStringLiteral("Biztosító %1").arg(b, 2, 10, QLatin1Char('0')), fo});
    const int tipusok[] = {22, 32, 99, 21, 55, 10};
    int kod = 1;
    for (int b = 1; b <= 40; ++b)
        for (int t : tipusok)
            c.execute(QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {kod++, QStringLiteral("Mód %1 %2").arg(b).arg(t), QStringLiteral("M%1").arg(t), b, t});
    // the attachment checklist on (installation setting 5): every mode choice lists its attachments
    c.execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (5, '1')"));
    for (int m = 1; m <= 30; ++m)
        c.execute(
            QStringLiteral("INSERT INTO D_Mellekletek (ID, Megnevezes, FoBiztosito, FoModozat, Kotelezo, "
                           "MindenModozat) VALUES (?, ?, ?, ?, ?, ?)"),
            {m, QStringLiteral("Melléklet %1").arg(m), m % 3 == 0 ? QVariant() : QVariant(fo),
             m % 2 == 0 ? QVariant(tipusok[m % 6]) : QVariant(), m % 2, m % 10 == 0 ? 1 : 0});
    for (int u = 1; u <= 200; ++u)
        c.execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (?, ?, ?)"),
                  {u, QStringLiteral("Üzletkötő %1").arg(u), QStringLiteral("U%1").arg(u)});
    for (int i = 1; i <= kUgyfelek; ++i)
        c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGVAROS, UGUTCA, UGUZKOT, torolt) VALUES "
                                 "(?, ?, ?, ?, ?, 0)"),
                  {i, QStringLiteral("Ügyfél %1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Budapest"),
                   QStringLiteral("Fő utca %1.").arg(i % 200), 1 + i % 200});
    for (int i = 1; i <= kSzerzodesek; ++i)
        c.execute(
            QStringLiteral(
                "INSERT INTO szerzek (KTVSZAM, modozat, biztosit, SZERZODO, UZKOTO1) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("K%1").arg(i), 1 + i % 240, 1 + i % 40, 1 + i % kUgyfelek, 1 + i % 200});
    tx.commit();
}

using bench::Eredmeny;

// What the window shows in a control after its first layout: the text, a list's entries and the
// chosen one, a box's tick. The bare window is filled with the same.
struct Ertek {
    QString szoveg;
    QStringList tetelek;
    int valasztott = -1;
    bool bejelolt = false;
};
QHash<QString, Ertek> ablakErtekek;
// The bare window's controls by the field keys they stand for.
QHash<QString, QWidget*> alapVezerlok;

void ertekekRogzit(const frmSzerzModosito& w) {
    ablakErtekek.clear();
    for (const FieldSpec& f : contractFields()) {
        QWidget* c = w.vezerlo(fieldKey(f));
        Ertek e;
        if (auto* l = qobject_cast<QLineEdit*>(c)) e.szoveg = l->text();
        if (auto* t = qobject_cast<QPlainTextEdit*>(c)) e.szoveg = t->toPlainText();
        if (auto* k = qobject_cast<QComboBox*>(c)) {
            for (int i = 0; i < k->count(); ++i) e.tetelek << k->itemText(i);
            e.valasztott = k->currentIndex();
        }
        if (auto* k = qobject_cast<TobboszlopKombo*>(c)) e.szoveg = k->text();
        if (auto* b = qobject_cast<QCheckBox*>(c)) e.bejelolt = b->isChecked();
        if (auto* l = qobject_cast<QLabel*>(c)) e.szoveg = l->text();
        ablakErtekek.insert(fieldKey(f), e);
    }
}

// The values kept in a file for the child that shows the bare window in a new program.
void ertekekIr(const QString& fajl) {
    QFile f(fajl);
    f.open(QIODevice::WriteOnly);
    QDataStream d(&f);
    d << qint32(ablakErtekek.size());
    for (auto it = ablakErtekek.cbegin(); it != ablakErtekek.cend(); ++it)
        d << it.key() << it->szoveg << it->tetelek << qint32(it->valasztott) << it->bejelolt;
}

void ertekekOlvas(const QString& fajl) {
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly)) return;
    QDataStream d(&f);
    qint32 n = 0;
    d >> n;
    for (int i = 0; i < n; ++i) {
        QString kulcs;
        Ertek e;
        qint32 valasztott = -1;
        d >> kulcs >> e.szoveg >> e.tetelek >> valasztott >> e.bejelolt;
        e.valasztott = valasztott;
        ablakErtekek.insert(kulcs, e);
    }
}

// A check box, a label of its own and a command show their caption as their own text.
bool sajatFelirat(const FieldSpec& f) {
    const bool nevesitett = f.captionName[0] || f.captionIndex >= 0;
    return f.kind == FieldKind::Button ||
           ((f.kind == FieldKind::Check || f.kind == FieldKind::Display) && !nevesitett);
}

// A plain control of the field's kind holding the value the window shows in it.
QWidget* csupaszVezerlo(const FieldSpec& f) {
    const Ertek e = ablakErtekek.value(fieldKey(f));
    const QString sajat = QString::fromUtf8(f.caption);
    switch (f.kind) {
        case FieldKind::MultiLine:
            return new QPlainTextEdit(e.szoveg);
        case FieldKind::CodeCombo:
        case FieldKind::ListCombo: {
            auto* k = new QComboBox;
            k->addItems(e.tetelek);
            k->setCurrentIndex(e.valasztott);
            return k;
        }
        case FieldKind::Picker: {
            // the picker's list is built when it drops, as the window's is
            auto* p = new QWidget;
            auto* h = new QHBoxLayout(p);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(new QLineEdit(e.szoveg));
            h->addWidget(new QToolButton);
            return p;
        }
        case FieldKind::Check: {
            auto* b = new QCheckBox(sajat);
            b->setChecked(e.bejelolt);
            return b;
        }
        case FieldKind::Display:
            return new QLabel(e.szoveg);
        case FieldKind::Grid: {
            const QStringList fejlec = f.items ? f.items() : QStringList();
            auto* t = new QTableWidget(0, int(fejlec.size()));
            t->setHorizontalHeaderLabels(fejlec);
            return t;
        }
        case FieldKind::Button:
            return new QPushButton(sajat);
        default:
            return new QLineEdit(e.szoveg);
    }
}

// The bare window: the field table's controls as plain controls of the same kinds with the same
// values, each with its caption, in a grid on its page of the same tab sets and panels (the
// search, command and offer panels above the tabs; the inner tab sets on tabs 0 and 2), and the
// same group boxes.
QWidget* csupasz() {
    auto* w = new QWidget;
    auto* fo = new QVBoxLayout(w);
    QHash<int, QWidget*> lapok;
    auto lap = [&](int n) {
        auto* p = new QWidget;
        lapok.insert(n, p);
        return p;
    };
    auto* felso = new QHBoxLayout;
    felso->addWidget(lap(page::Kereses), 2);
    felso->addWidget(lap(page::Parancs), 1);
    fo->addLayout(felso);
    fo->addWidget(lap(page::Ajanlat));
    auto* ful1 = new QTabWidget;
    fo->addWidget(ful1, 1);
    QVector<QVBoxLayout*> fulok;
    for (int t = 0; t < fulFeliratok().size(); ++t) {
        auto* p = new QWidget;
        fulok << new QVBoxLayout(p);
        ful1->addTab(p, fulFeliratok()[t]);
        if (t != 2) fulok[t]->addWidget(lap(t), 1);
    }
    auto* ful2 = new QTabWidget;
    for (int i = 0; i < belsoFulFeliratok().size(); ++i)
        ful2->addTab(lap(page::SSTab2 + i), belsoFulFeliratok()[i]);
    fulok[0]->addWidget(ful2);
    fulok[0]->addWidget(lap(page::Verzio));
    fulok[0]->addWidget(lap(page::Nyomtat));
    auto* ful3 = new QTabWidget;
    for (int i = 0; i < dokumentumFulFeliratok().size(); ++i)
        ful3->addTab(lap(page::SSTab3 + i), dokumentumFulFeliratok()[i]);
    fulok[2]->addWidget(ful3, 1);
    fulok[4]->addWidget(lap(page::Jarmu));

    QHash<QString, QGridLayout*> racsok;
    QHash<QString, int> darab;
    QHash<int, QVBoxLayout*> lapElrendezes;
    for (const FieldSpec& f : contractFields()) {
        const QString csoport = QString::fromUtf8(f.place.group);
        const QString kulcs = QStringLiteral("%1/%2").arg(f.place.tab).arg(csoport);
        QGridLayout*& g = racsok[kulcs];
        if (!g) {
            QVBoxLayout*& v = lapElrendezes[f.place.tab];
            if (!v) v = new QVBoxLayout(lapok.value(f.place.tab));
            QWidget* doboz = nullptr;
            if (csoport.isEmpty()) {
                doboz = new QWidget;
            } else {
                QString cim;
                for (const GroupSpec& s : contractGroups())
                    if (s.page == f.place.tab && QString::fromUtf8(groupName(s.group)) == csoport)
                        cim = s.title;
                doboz = new QGroupBox(cim);
            }
            g = new QGridLayout(doboz);
            v->addWidget(doboz);
        }
        const int i = darab[kulcs]++;
        QLabel* felirat = nullptr;
        if (f.caption[0] && !sajatFelirat(f)) {
            felirat = new QLabel(QString::fromUtf8(f.caption));
            g->addWidget(felirat, i / 4, (i % 4) * 2);
        }
        QWidget* c = csupaszVezerlo(f);
        alapVezerlok.insert(fieldKey(f), c);
        if (felirat) {
            if (f.captionName[0])
                alapVezerlok.insert(fieldKey(f.captionName, f.captionIndex), felirat);
            else if (f.captionIndex >= 0)
                alapVezerlok.insert(fieldKey("Lbl", f.captionIndex), felirat);
        }
        g->addWidget(c, i / 4, (i % 4) * 2 + 1);
    }
    w->show();
    return w;
}

void meresek() {
    Csendes csendes;
    setPrompter(&csendes);
    frmSzerzModosito* utolso = nullptr;
    const Eredmeny nyitas = bench::mer(kFutasok, [&](int) {
        delete utolso;
        utolso = new frmSzerzModosito;
        utolso->show();
        utolso->Cmm_Click(0);
        auto* bizt = utolso->v<QComboBox>(QStringLiteral("BiztositoCB"));
        bizt->setCurrentIndex(0);
        QApplication::processEvents();
    });
    ertekekRogzit(*utolso);
    QWidget* alapAblak = nullptr;
    const Eredmeny nyitasAlap = bench::mer(kFutasok, [&](int) {
        delete alapAblak;
        alapVezerlok.clear();
        alapAblak = csupasz();
        QApplication::processEvents();
    });
    bench::sor(QStringLiteral("open the window and its first layout"), nyitas, nyitasAlap,
               QStringLiteral("the same controls, tabs and values as plain widgets"));

    auto* mod = utolso->v<QComboBox>(QStringLiteral("ModozatC"));
    int i = 0;
    int utasitasok = 0;  // the statements the switches send to the database
    munkamenet().fo().setStatementObserver([&](const QString&, const QVariantList&) { ++utasitasok; });
    // each switch's outcome, which the bare switch sets on the bare window: the shown and hidden
    // fields of the mode types and the agents, the term list
    const QStringList mezok = tipusMezok() + uzletkotoMezok();
    QVector<QVector<bool>> allasok;
    QVector<QStringList> tartamok;
    auto* tartam = utolso->v<QComboBox>(QStringLiteral("Tartam"));
    const Eredmeny valtas = bench::mer(kFutasok, [&](int) {
        mod->setCurrentIndex(++i % mod->count());
        QApplication::processEvents();
        QVector<bool> allas;
        for (const QString& m : mezok) {
            QWidget* w = utolso->vezerlo(m);
            if (!w) w = utolso->cimke(m);
            allas << (w && !w->isHidden());
        }
        allasok << allas;
        QStringList t;
        for (int k = 0; k < tartam->count(); ++k) t << tartam->itemText(k);
        tartamok << t;
    });
    munkamenet().fo().setStatementObserver({});
    out()
        << QStringLiteral("  statements per mode switch: %1\n").arg(double(utasitasok) / kFutasok, 0, 'f', 1);
    QVector<QWidget*> alapMezok;
    for (const QString& m : mezok) alapMezok << alapVezerlok.value(m);
    auto* alapTartam = qobject_cast<QComboBox*>(alapVezerlok.value(QStringLiteral("Tartam")));
    int j = 0;
    const Eredmeny valtasAlap = bench::mer(kFutasok, [&](int) {
        const QVector<bool>& allas = allasok[j];
        for (int k = 0; k < alapMezok.size(); ++k)
            if (alapMezok[k]) alapMezok[k]->setVisible(allas[k]);
        if (alapTartam) {
            alapTartam->clear();
            alapTartam->addItems(tartamok[j]);
        }
        ++j;
        QApplication::processEvents();
    });
    bench::sor(QStringLiteral("switch the mode type"), valtas, valtasAlap);

    // The look-ups of one switch: one statement for the mode, its years and the main insurers, one
    // for the attachments; beside the separate statements they replace.
    db::Connection& conn = munkamenet().fo();
    const int bizt = KomboItemDataOlvas(utolso->vezerlo(QStringLiteral("BiztositoCB")));
    int n = 0;
    const Eredmeny egyben = bench::mer(kFutasok, [&](int) {
        const int kod = mod->itemData(++n % mod->count()).toInt();
        const ModeChoice v = modozatValasztas(conn, kod, bizt);
        mellekletListaFobiztositora(conn, v.fobiztosito, v.mellekletTipus, QVariant(), true);
    });
    const Eredmeny kulon = bench::mer(kFutasok, [&](int) {
        const int kod = mod->itemData(++n % mod->count()).toInt();
        modozatAdat(conn, kod);
        tartamEvek(conn, kod);
        mellekletLista(conn, bizt, kod, QVariant(), true);
    });
    bench::sor(QStringLiteral("the look-ups of a switch (two statements)"), egyben, kulon,
               QStringLiteral("the five separate statements they replace"));
    delete utolso;
    delete alapAblak;
    setPrompter(nullptr);
}

void munkamenetBeallit() {
    Munkamenet& s = munkamenet();
    s.FelhasznaloKod = 1;
    s.JogSzint = 3;
    s.SetErtek16 = 1;
    s.Beallitas2 = 2;
}

// The window opened once with its first layout, as the warm figure opens it; gives the milliseconds
// of its parts: made, shown, laid out for a new contract.
QString elsoNyitas() {
    QElapsedTimer t;
    t.start();
    frmSzerzModosito* w = new frmSzerzModosito;
    const double made = t.nsecsElapsed() / 1e6;
    w->show();
    QApplication::processEvents();
    const double shown = t.nsecsElapsed() / 1e6;
    w->Cmm_Click(0);
    w->v<QComboBox>(QStringLiteral("BiztositoCB"))->setCurrentIndex(0);
    QApplication::processEvents();
    const double laid = t.nsecsElapsed() / 1e6;
    return QStringLiteral("made %1 ms, shown %2 ms, laid out %3 ms")
        .arg(made, 0, 'f', 1)
        .arg(shown - made, 0, 'f', 1)
        .arg(laid - shown, 0, 'f', 1);
}

// The child's milliseconds (its last line), or -1 when it failed; `reszek` gets its line before.
double gyermek(const QStringList& args, QString* reszek = nullptr) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        out() << "  the child failed: " << QString::fromLocal8Bit(p.readAllStandardError()).right(400)
              << "\n";
        return -1;
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    if (reszek) *reszek = lines.value(lines.size() - 2);
    return lines.last().toDouble();
}

void elsoNyitasMeres(const QString& kapcsolat) {
    QTemporaryDir mappa;
    const QString ertekFajl = mappa.filePath(QStringLiteral("ertekek"));
    ertekekIr(ertekFajl);
    QVector<std::pair<double, QString>> nyit;
    QVector<double> alap;
    for (int i = 0; i < 3; ++i) {
        QString reszek;
        const double ms = gyermek({QStringLiteral("--first-open"), kapcsolat}, &reszek);
        nyit << std::make_pair(ms, reszek);
        alap << gyermek({QStringLiteral("--first-plain"), ertekFajl});
    }
    std::sort(nyit.begin(), nyit.end());
    std::sort(alap.begin(), alap.end());
    bench::sor(QStringLiteral("first opening in a new program"), {nyit[1].first, nyit[2].first},
               {alap[1], alap[2]}, QStringLiteral("a new program's bare window"));
    out() << "  (the median first opening: " << nyit[1].second << ")\n";
}

void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    Munkamenet& s = munkamenet();
    munkamenetBeallit();
    QElapsedTimer t;
    t.start();
    feltolt(*s.FoKapcsolat);
    out() << QStringLiteral("  %1 contracts and %2 clients loaded in %3 s\n")
                 .arg(kSzerzodesek)
                 .arg(kUgyfelek)
                 .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    meresek();
    elsoNyitasMeres(kapcsolat);
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--first-plain")) {
        ertekekOlvas(args.value(2));
        QElapsedTimer t;
        t.start();
        QWidget* w = csupasz();
        QApplication::processEvents();
        out() << t.nsecsElapsed() / 1e6 << "\n";
        delete w;
        return 0;
    }
    bench::registerInvoicingBase();
    clients::registerClients();
    registerContracts();
    if (args.value(1) == QLatin1String("--first-open")) {
        Munkamenet& s = munkamenet();
        s.FoKapcsolat = std::make_unique<db::Connection>();
        s.FoKapcsolat->open(args.value(2), false);
        munkamenetBeallit();
        Csendes csendes;
        setPrompter(&csendes);
        QElapsedTimer t;
        t.start();
        const QString reszek = elsoNyitas();
        const double ms = t.nsecsElapsed() / 1e6;
        out() << reszek << "\n" << ms << "\n";
        return 0;
    }
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_contracts"), futtat);
}
