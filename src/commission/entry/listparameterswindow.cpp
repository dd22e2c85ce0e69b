#include "commission/entry/listparameterswindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/dateinput.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"
#include "db/dberror.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::commission {

namespace {

JelentesMegnyito& megnyito() {
    static JelentesMegnyito m;
    return m;
}

}  // namespace

void setJelentesMegnyito(JelentesMegnyito m) {
    megnyito() = std::move(m);
}

Allomanylista::Allomanylista(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Állománylista"));
    setWindowTitle(caption());

    Label1 = nevvel(new QLabel(QStringLiteral("Szerződés kezdete:"), this), "Label1");
    Text1 = nevvel(new QLineEdit(QStringLiteral("1980.01.01"), this), "Text1");
    Text2 = nevvel(new QLineEdit(this), "Text2");
    wireDateField(Text1);
    wireDateField(Text2);
    auto* datumok = new QHBoxLayout;
    datumok->addWidget(Label1);
    datumok->addWidget(Text1);
    datumok->addWidget(new QLabel(QStringLiteral("-tól"), this));
    datumok->addWidget(Text2);
    datumok->addWidget(new QLabel(QStringLiteral("-ig"), this));
    datumok->addStretch();

    auto* adattipus =
        nevvel(new QGroupBox(QStringLiteral("Melyik adat szerint szűrje a listát"), this), "fraAdattipus");
    auto* ag = new QVBoxLayout(adattipus);
    const char* rdatra[] = {"Szerződés kezdete szerint", "Rögzítés dátuma szerint", "Lízinglejárat szerint"};
    for (int i = 0; i < 3; ++i) {
        RDatra[i] = new QRadioButton(QString::fromUtf8(rdatra[i]), adattipus);
        setControlName(RDatra[i], QStringLiteral("RDatra%1").arg(i));
        ag->addWidget(RDatra[i]);
        connect(RDatra[i], &QRadioButton::clicked, this, [this] { RDatra_Click(); });
    }
    auto* rdatraCsoport = new QButtonGroup(this);
    for (QRadioButton* r : RDatra) rdatraCsoport->addButton(r);
    RDatra[0]->setChecked(true);
    Törölt = nevvel(new QCheckBox(QStringLiteral("Törölt szerződéseket is"), this), "Törölt");

    BiztositoCB = nevvel(new QComboBox(this), "BiztositoCB");
    ModozatCB = nevvel(new QComboBox(this), "ModozatCB");
    ÜK1 = nevvel(new TobboszlopKombo(this), "ÜK1");
    ÜK1->setColumnCount(5);
    ÜK1->setColumnWidths(QStringLiteral("0 pt;0 pt;0 pt;70 pt;0 pt"));
    ÜK1->setListWidth(170);
    ÜK1->setTextColumn(3);
    ÜK1->setBoundColumn(2);
    auto* szurok = new QFormLayout;
    szurok->addRow(QStringLiteral("Főbiztosító:"), BiztositoCB);
    szurok->addRow(QStringLiteral("Főmódozat:"), ModozatCB);
    szurok->addRow(QStringLiteral("Üzletkötő:"), ÜK1);

    auto* tul = new QHBoxLayout;
    ÁllListTul[0] = new QRadioButton(QStringLiteral("&Üzletkötői"), this);
    ÁllListTul[1] = new QRadioButton(QStringLiteral("&Márkakereskedői"), this);
    for (int i = 0; i < 2; ++i) {
        setControlName(ÁllListTul[i], QStringLiteral("ÁllListTul%1").arg(i));
        tul->addWidget(ÁllListTul[i]);
    }
    auto* tulCsoport = new QButtonGroup(this);
    for (QRadioButton* r : ÁllListTul) tulCsoport->addButton(r);
    ÁllListTul[0]->setChecked(true);
    tul->addStretch();

    auto* jutIdoszak =
        nevvel(new QGroupBox(QStringLiteral("Időszakok jutalék összesítéshez"), this), "fraJutIdoszak");
    auto* jg = new QHBoxLayout(jutIdoszak);
    const char* idoszakok[] = {"Évente", "Félévente", "Negyedévente", "Havonta"};
    for (int i = 0; i < 4; ++i) {
        optJutOsszesites[i] = new QRadioButton(QString::fromUtf8(idoszakok[i]), jutIdoszak);
        setControlName(optJutOsszesites[i], QStringLiteral("optJutOsszesites%1").arg(i));
        jg->addWidget(optJutOsszesites[i]);
    }
    auto* jutCsoport = new QButtonGroup(this);
    for (QRadioButton* r : optJutOsszesites) jutCsoport->addButton(r);
    optJutOsszesites[2]->setChecked(true);

    chkExcelbe = nevvel(new QCheckBox(this), "chkExcelbe");
    Label9 = nevvel(new QLabel(QStringLiteral("A listák Excelben jelenjenek meg"), this), "Label9");
    auto* excel = new QHBoxLayout;
    excel->addWidget(chkExcelbe);
    excel->addWidget(Label9);
    excel->addStretch();

    auto* frame1 = nevvel(new QGroupBox(QStringLiteral("Állománylista nyomtatása"), this), "Frame1");
    auto* fg = new QGridLayout(frame1);
    JutListNyom = nevvel(new QPushButton(QStringLiteral("Állománylista &nyomtatása"), frame1), "JutListNyom");
    cmbEvfordulosLista =
        nevvel(new QPushButton(QStringLiteral("É&vfordulós lista nyomtatása"), frame1), "cmbEvfordulosLista");
    cmdUgyfListNyomt =
        nevvel(new QPushButton(QStringLiteral("Ü&gyféllista nyomtatása"), frame1), "cmdUgyfListNyomt");
    cmdJutalékok =
        nevvel(new QPushButton(QStringLiteral("Befolyt és kifizetett &jutalékok"), frame1), "cmdJutalékok");
    fg->addWidget(JutListNyom, 0, 0);
    fg->addWidget(cmbEvfordulosLista, 0, 1);
    fg->addWidget(cmdUgyfListNyomt, 1, 0);
    fg->addWidget(cmdJutalékok, 1, 1);
    fg->addWidget(
        nevvel(new QLabel(QStringLiteral("jutaléklistánál a vizsgált időszak kezdete és vége"), frame1),
               "lblJutLista"),
        2, 0, 1, 2);

    auto* fo = new QVBoxLayout(this);
    fo->addLayout(datumok);
    fo->addWidget(adattipus);
    fo->addWidget(Törölt);
    fo->addLayout(szurok);
    fo->addLayout(tul);
    fo->addWidget(jutIdoszak);
    fo->addLayout(excel);
    fo->addWidget(frame1);
    fo->addStretch();

    connect(ÜK1, &TobboszlopKombo::keyDown, this,
            [this](qint16& kod, qint16&) { AllListaUzletkotoKeres(kod); });
    connect(JutListNyom, &QPushButton::clicked, this, [this] { JutListNyom_Click(); });
    connect(cmbEvfordulosLista, &QPushButton::clicked, this, [this] { cmbEvfordulosLista_Click(); });
    connect(cmdUgyfListNyomt, &QPushButton::clicked, this, [this] { cmdUgyfListNyomt_Click(); });
    connect(cmdJutalékok, &QPushButton::clicked, this, [this] { cmdJutalekok_Click(); });

    VezerloJogAlkalmaz(this, 0);
    betolt();
}

void Allomanylista::betolt() {
    Munkamenet& m = munkamenet();
    guardAction(
        QStringLiteral("Hiba történt a listaparaméterek betöltése közben."),
        [&] {
            AllListaBeallitasok();
            const db::ResultSet fb = foBiztositok(m.fo());
            BiztositoCB->clear();
            for (int i = 0; i < fb.recordCount(); ++i)
                BiztositoCB->addItem(fb.at(i, 1).toString(), fb.at(i, 0));
            BiztositoCB->setCurrentIndex(-1);
            const db::ResultSet fm = foModozatok(m.fo());
            ModozatCB->clear();
            for (int i = 0; i < fm.recordCount(); ++i)
                ModozatCB->addItem(fm.at(i, 1).toString(), fm.at(i, 0));
            ModozatCB->setCurrentIndex(-1);
            ÁllListTul[0]->setEnabled(m.JogSzint != 4);
            if (ugynokValasztva(m.CsakSajatAdat)) {
                sajatUgynok();
                ÁllListTul[1]->setEnabled(false);
            }
        },
        caption());
    Text2->setText(legacy::shortDateText(clock::today()).left(10));
}

void Allomanylista::AllListaBeallitasok() {
    db::Connection& c = munkamenet().fo();
    RDatra[2]->setVisible(telepitesiBeallitas(c, 1) == QStringLiteral("1"));
    chkExcelbe->setVisible(telepitesiBeallitas(c, 4) == QStringLiteral("1"));
    Label9->setVisible(chkExcelbe->isVisibleTo(this));
}

void Allomanylista::sajatUgynok() {
    Munkamenet& m = munkamenet();
    const db::ResultSet rs = ugynokKulccsal(m.fo(), m.CsakSajatAdat);
    ÜK1->setRows(ugynokSorok(rs, m.Beallitas1 == 1));
    if (ÜK1->listCount() > 0) ÜK1->setListIndex(0);
    ÜK1->setEnabled(false);
}

int Allomanylista::valasztott(QRadioButton* const* gombok, int db) const {
    for (int i = 0; i < db; ++i)
        if (gombok[i]->isChecked()) return i;
    return 0;
}

ListaMezok Allomanylista::mezok() const {
    ListaMezok m;
    m.uk1Ertek = ÜK1->listIndex() >= 0 ? ÜK1->value() : QVariant();
    m.uk1Szoveg = ÜK1->text();
    m.allListTul = valasztott(ÁllListTul, 2);
    m.text1 = Text1->text();
    m.text2 = Text2->text();
    m.rdatra = valasztott(RDatra, 3);
    m.torolt = Törölt->checkState() == Qt::Checked;
    m.foBiztosito = BiztositoCB->currentIndex() >= 0 ? BiztositoCB->currentData().toInt() : 0;
    m.foBiztositoSzoveg = BiztositoCB->currentIndex() >= 0 ? BiztositoCB->currentText() : QString();
    m.foModozat = ModozatCB->currentIndex() >= 0 ? ModozatCB->currentData().toInt() : 0;
    m.foModozatSzoveg = ModozatCB->currentIndex() >= 0 ? ModozatCB->currentText() : QString();
    m.jutIdoszak = valasztott(optJutOsszesites, 4);
    return m;
}

void Allomanylista::RDatra_Click() {
    Label1->setText(datumFajtaFelirat(valasztott(RDatra, 3)));
}

void Allomanylista::JutListNyom_Click() {
    lista(AllomanyListaKod);
}

void Allomanylista::cmbEvfordulosLista_Click() {
    lista(EvfordulosListaKod);
}

void Allomanylista::cmdUgyfListNyomt_Click() {
    lista(UgyfelListaKod);
}

void Allomanylista::cmdJutalekok_Click() {
    jelentes(JutalekOsszesitoKod);
}

void Allomanylista::lista(int kod) {
    if (chkExcelbe->checkState() == Qt::Unchecked) {
        jelentes(kod);
        return;
    }
    Munkamenet& m = munkamenet();
    const ListaMezok mz = mezok();
    if (!guardAction(
            QStringLiteral("Hiba történt a lista készítése közben."),
            [&] {
                const db::ResultSet sorok = listaLekerdez(m.fo(), kod, mz, clock::today());
                m.ExportFajlNev = QStringLiteral("KelvoraAdatok");
                ListaExcelbeMent(sorok, m.ExportFajlNev);
            },
            caption()))
        return;
    if (!m.ExportFajlNev.isEmpty()) ListaFajlMegnyit(m.ExportFajlNev);
}

void Allomanylista::jelentes(int kod) {
    if (!megnyito()) {
        showMessage(
            QStringLiteral("A lista nyomtatása ebben a programváltozatban még nem érhető el; jelölje be, "
                           "hogy a listák Excelben jelenjenek meg."),
            caption());
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    megnyito()(kod, jelentesMezok(mezok()));
    QApplication::restoreOverrideCursor();
}

void Allomanylista::AllListaUzletkotoKeres(qint16 kod) {
    elozoBillentyu_ = utolsoBillentyu_;
    utolsoBillentyu_ = kod;
    if (!(utolsoBillentyu_ == 13 && elozoBillentyu_ == 17)) return;
    Munkamenet& m = munkamenet();
    const QString t = ÜK1->text();
    const bool nevSzerint = m.Beallitas1 == 1;
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresése közben."),
        [&] {
            const db::ResultSet rs = ugynokKereses(m.fo(), t, nevSzerint, untypedEquals(m.Beallitas4, 1),
                                                   valasztott(ÁllListTul, 2) == 1);
            const QVector<QVector<QVariant>> sorok = ugynokSorok(rs, nevSzerint);
            if (sorok.isEmpty()) return;
            ÜK1->setRows(sorok);
            ÜK1->setListIndex(0);
            const int hossz = int(ÜK1->text().size());
            const int n = int(qMin(t.size(), qsizetype(hossz)));
            ÜK1->setSelStart(n);
            ÜK1->setSelLength(hossz - n);
        },
        caption());
}

}  // namespace kelvora::commission
