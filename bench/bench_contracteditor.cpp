// Times the contract window over 100,000 contracts and 200,000 clients: opening the window with
// its first layout (the load, then a new insurance contract laid out for its insurer and mode),
// and switching the mode type (choosing another mode of the insurer, which lays the tab out
// anew). Each beside a bare baseline of the same work in the same run: a window of the same
// number of plain controls in one grid, and setting the same controls' visibility by hand. On the
// embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL. Prints the median and the
// worst of the runs in milliseconds, and the ratio of the medians; not a test.
//
// The first opening in a new program: the bench starts itself again as a child process on the
// prepared database ("--first-open <connection text>"), which opens the window once with its first
// layout and prints the milliseconds; beside a child that shows the bare window instead
// ("--first-plain"). Each child runs three times; the medians are compared.
#include "benchbackends.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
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
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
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

// The bare window: as many plain controls as the field table has, in one grid, with captions.
QWidget* csupasz() {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    int i = 0;
    for (const FieldSpec& f : contractFields()) {
        g->addWidget(new QLabel(f.caption), i / 4, (i % 4) * 2);
        g->addWidget(new QLineEdit(f.control), i / 4, (i % 4) * 2 + 1);
        ++i;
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
    QWidget* alapAblak = nullptr;
    const Eredmeny nyitasAlap = bench::mer(kFutasok, [&](int) {
        delete alapAblak;
        alapAblak = csupasz();
        QApplication::processEvents();
    });
    bench::sor(QStringLiteral("open the window and its first layout"), nyitas, nyitasAlap);

    auto* mod = utolso->v<QComboBox>(QStringLiteral("ModozatC"));
    int i = 0;
    int utasitasok = 0;  // the statements the switches send to the database
    munkamenet().fo().setStatementObserver([&](const QString&, const QVariantList&) { ++utasitasok; });
    const Eredmeny valtas = bench::mer(kFutasok, [&](int) {
        mod->setCurrentIndex(++i % mod->count());
        QApplication::processEvents();
    });
    munkamenet().fo().setStatementObserver({});
    out()
        << QStringLiteral("  statements per mode switch: %1\n").arg(double(utasitasok) / kFutasok, 0, 'f', 1);
    const QStringList mezok = tipusMezok() + uzletkotoMezok();
    QVector<QWidget*> alapMezok;
    while (alapMezok.size() < mezok.size())
        alapMezok << alapAblak->findChildren<QLineEdit*>().value(alapMezok.size());
    int j = 0;
    const Eredmeny valtasAlap = bench::mer(kFutasok, [&](int) {
        ++j;
        for (int k = 0; k < alapMezok.size(); ++k)
            if (alapMezok[k]) alapMezok[k]->setVisible((k + j) % 2 == 0);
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
    QVector<std::pair<double, QString>> nyit;
    QVector<double> alap;
    for (int i = 0; i < 3; ++i) {
        QString reszek;
        const double ms = gyermek({QStringLiteral("--first-open"), kapcsolat}, &reszek);
        nyit << std::make_pair(ms, reszek);
        alap << gyermek({QStringLiteral("--first-plain")});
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
        QElapsedTimer t;
        t.start();
        QWidget* w = csupasz();
        QApplication::processEvents();
        out() << t.nsecsElapsed() / 1e6 << "\n";
        delete w;
        return 0;
    }
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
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
