/*
 * Shows the filters for the holdings, anniversary, client and commission lists and starts the
 * chosen one. The constructor builds the controls from the field tables, connects them, applies
 * the user's rights and finally lets betolt fill them from the database and the session. A list
 * button goes through lista, which either exports the rows to a spreadsheet file or passes the
 * request to jelentes; the commission summary goes to jelentes directly. Both routes read the
 * controls through mezok, so they work from the same snapshot of values. Reports need an opener
 * registered with setJelentesMegnyito, which is shared by all windows of this type.
 */
#include "commission/entry/listparameterswindow.h"
#include "commission/entry/listparametersfields.h"

#include "common/rules/actionguard.h"
#include "common/rules/dateinput.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/optiongroup.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"
#include "db/dberror.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

// Holds the one report opener of the program. It is empty until setJelentesMegnyito is called, and
// jelentes tests for that.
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

    mezok_ = std::make_unique<FieldForm>(this, listParametersWindowFields());
    const FieldForm& f = *mezok_;
    // The names go through fromUtf8 because some, such as cmdJutalékok, have accented letters.
    const auto gomb = [&f](const char* nev) { return f.as<QPushButton>(QString::fromUtf8(nev)); };
    Text1 = f.as<QLineEdit>(QStringLiteral("Text1"));
    Text1->setText(QStringLiteral("1980.01.01"));
    Text2 = f.as<QLineEdit>(QStringLiteral("Text2"));
    wireDateField(Text1);
    wireDateField(Text2);
    // This is the caption in front of Text1; RDatra_Click rewrites it when another date kind is
    // picked.
    Label1 = f.caption(QStringLiteral("Text1"));
    Törölt = f.as<QCheckBox>(QStringLiteral("Törölt"));
    BiztositoCB = f.as<QComboBox>(QStringLiteral("BiztositoCB"));
    ModozatCB = f.as<QComboBox>(QStringLiteral("ModozatCB"));
    ÜK1 = f.as<TobboszlopKombo>(QStringLiteral("ÜK1"));
    ÜK1->setListWidth(170);
    chkExcelbe = f.as<QCheckBox>(QStringLiteral("chkExcelbe"));
    Label9 = f.as<QLabel>(QStringLiteral("Label9"));
    JutListNyom = gomb("JutListNyom");
    cmbEvfordulosLista = gomb("cmbEvfordulosLista");
    cmdUgyfListNyomt = gomb("cmdUgyfListNyomt");
    cmdJutalékok = gomb("cmdJutalékok");

    auto* datumok = new QHBoxLayout;
    datumok->addWidget(mezok_->group(0, QStringLiteral("datumok")));
    datumok->addStretch();

    const OptionGroup adattipus = makeOptionGroup(dateKindField(), this);
    setControlName(adattipus.box, QStringLiteral("fraAdattipus"));
    for (int i = 0; i < 3; ++i) {
        RDatra[i] = adattipus.buttons[i];
        // clicked fires for the user's choice but not for setChecked, so the preselection below
        // does not run RDatra_Click. The caption from the field table already fits kind 0.
        connect(RDatra[i], &QRadioButton::clicked, this, [this] { RDatra_Click(); });
    }
    RDatra[0]->setChecked(true);
    const OptionGroup tul = makeOptionGroup(listOwnerField(), this, Qt::Horizontal);
    tul.box->setFlat(true);
    for (int i = 0; i < 2; ++i) ÁllListTul[i] = tul.buttons[i];
    ÁllListTul[0]->setChecked(true);
    const OptionGroup jutIdoszak = makeOptionGroup(summaryPeriodField(), this, Qt::Horizontal);
    setControlName(jutIdoszak.box, QStringLiteral("fraJutIdoszak"));
    for (int i = 0; i < 4; ++i) optJutOsszesites[i] = jutIdoszak.buttons[i];
    // Quarterly, the same default as ListaMezok::jutIdoszak.
    optJutOsszesites[2]->setChecked(true);

    // Tab goes from the period through the date kinds to the filters, and from the agent through
    // the list's owner and the summary's period to the spreadsheet box.
    QList<QWidget*> sorrend = {Text2};
    for (QRadioButton* r : RDatra) sorrend << r;
    sorrend << Törölt << BiztositoCB << ModozatCB << ÜK1;
    for (QRadioButton* r : ÁllListTul) sorrend << r;
    for (QRadioButton* r : optJutOsszesites) sorrend << r;
    sorrend << chkExcelbe << JutListNyom;
    // setTabOrder links just two widgets, so the chain is built from neighbouring pairs; a control
    // added to the window needs its place in sorrend too.
    for (int i = 0; i + 1 < sorrend.size(); ++i) setTabOrder(sorrend[i], sorrend[i + 1]);

    auto* excel = new QHBoxLayout;
    excel->addWidget(chkExcelbe);
    excel->addWidget(Label9);
    excel->addStretch();

    auto* frame1 = nevvel(new QGroupBox(QStringLiteral("Állománylista nyomtatása"), this), "Frame1");
    mezok_->layOut(new QGridLayout(frame1), 0, QStringLiteral("nyomtatas"));

    auto* fo = new QVBoxLayout(this);
    fo->addLayout(datumok);
    fo->addWidget(adattipus.box);
    fo->addWidget(Törölt);
    fo->addWidget(mezok_->group(0, QStringLiteral("szurok")));
    fo->addWidget(tul.box);
    fo->addWidget(jutIdoszak.box);
    fo->addLayout(excel);
    fo->addWidget(frame1);
    fo->addStretch();

    ctrlEnterKeresesJelol(*ÜK1);
    connect(ÜK1, &TobboszlopKombo::keyDown, this,
            [this](qint16& kod, qint16&) { AllListaUzletkotoKeres(kod); });
    connect(JutListNyom, &QPushButton::clicked, this, [this] { JutListNyom_Click(); });
    connect(cmbEvfordulosLista, &QPushButton::clicked, this, [this] { cmbEvfordulosLista_Click(); });
    connect(cmdUgyfListNyomt, &QPushButton::clicked, this, [this] { cmdUgyfListNyomt_Click(); });
    connect(cmdJutalékok, &QPushButton::clicked, this, [this] { cmdJutalekok_Click(); });

    // The rights are applied once all controls exist and before betolt, so what betolt enables,
    // disables or hides is decided last.
    VezerloJogAlkalmaz(this, 0);
    betolt();
}

Allomanylista::~Allomanylista() = default;

// The database work runs inside guardAction, with the installation settings first, then the
// drop-downs, then the rules tied to the user. The end date is set outside it, as it needs nothing
// from those queries.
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
            // Qt selects the first item when an empty combo box is filled. Without this reset the
            // first insurer would silently become a filter; -1 makes mezok give 0, meaning every
            // one.
            BiztositoCB->setCurrentIndex(-1);
            const db::ResultSet fm = foModozatok(m.fo());
            ModozatCB->clear();
            for (int i = 0; i < fm.recordCount(); ++i)
                ModozatCB->addItem(fm.at(i, 1).toString(), fm.at(i, 0));
            ModozatCB->setCurrentIndex(-1);
            ÁllListTul[0]->setEnabled(m.JogSzint != 4);
            // A non-zero CsakSajatAdat ties the user to one agent: the picker is filled and
            // locked, and the car dealer option is switched off.
            if (ugynokValasztva(m.CsakSajatAdat)) {
                sajatUgynok();
                ÁllListTul[1]->setEnabled(false);
            }
        },
        caption());
    // Cut to ten characters, the length of a date such as 1980.01.01 in Text1.
    Text2->setText(legacy::shortDateText(clock::today()).left(10));
}

// A missing setting row compares unequal to "1", so the leasing expiry option and the spreadsheet
// box stay hidden unless the setting is there and is exactly "1" after trimming.
void Allomanylista::AllListaBeallitasok() {
    db::Connection& c = munkamenet().fo();
    RDatra[2]->setVisible(telepitesiBeallitas(c, 1) == QStringLiteral("1"));
    chkExcelbe->setVisible(telepitesiBeallitas(c, 4) == QStringLiteral("1"));
    // isVisible would be false here because the window itself is not shown yet; isVisibleTo tells
    // whether the box will appear together with the window.
    Label9->setVisible(chkExcelbe->isVisibleTo(this));
}

void Allomanylista::sajatUgynok() {
    Munkamenet& m = munkamenet();
    const db::ResultSet rs = ugynokKulccsal(m.fo(), m.CsakSajatAdat);
    // Beallitas1 decides whether the name or the old code comes first, just as in the key search,
    // so both fill the picker alike.
    ÜK1->setRows(ugynokSorok(rs, m.Beallitas1 == 1));
    if (ÜK1->listCount() > 0) ÜK1->setListIndex(0);
    ÜK1->setEnabled(false);
}

// Gives the index of the first checked button, and 0 when none is checked; db must not exceed the
// length of the array passed.
int Allomanylista::valasztott(QRadioButton* const* gombok, int db) const {
    for (int i = 0; i < db; ++i)
        if (gombok[i]->isChecked()) return i;
    return 0;
}

ListaMezok Allomanylista::mezok() const {
    ListaMezok m;
    // The key is taken only when a row is selected. Text typed without a search still reaches
    // uk1Szoveg, but gives no key.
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

// Ignores the spreadsheet box, unlike the other three lists.
void Allomanylista::cmdJutalekok_Click() {
    jelentes(JutalekOsszesitoKod);
}

// An unchecked box means the report route. For the spreadsheet the fields are read first, and the
// query and the save run inside guardAction, so a wrong date in the holdings or anniversary list
// raises its error there; when the guard reports failure, no file is opened.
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

// With no opener registered the user gets a message and the fields are not read. Otherwise the
// opener receives the list code and the named values, under a wait cursor.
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

// Runs on each key press in the agent picker and searches only when code 13 comes directly after
// 17, the Ctrl and Enter pair. The sequence 17, 65, 13 does nothing, and a second 13 after a
// search does not repeat it, since the previous code is then 13.
void Allomanylista::AllListaUzletkotoKeres(qint16 kod) {
    elozoBillentyu_ = utolsoBillentyu_;
    utolsoBillentyu_ = kod;
    if (!(utolsoBillentyu_ == 13 && elozoBillentyu_ == 17)) return;
    Munkamenet& m = munkamenet();
    // Read before setRows and setListIndex, because the typed length is needed after they change
    // the picker.
    const QString t = ÜK1->text();
    const bool nevSzerint = m.Beallitas1 == 1;
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresése közben."),
        [&] {
            const db::ResultSet rs = ugynokKereses(m.fo(), t, nevSzerint, untypedEquals(m.Beallitas4, 1),
                                                   valasztott(ÁllListTul, 2) == 1);
            const QVector<QVector<QVariant>> sorok = ugynokSorok(rs, nevSzerint);
            // With no match the picker keeps its rows and the typed text.
            if (sorok.isEmpty()) return;
            ÜK1->setRows(sorok);
            ÜK1->setListIndex(0);
            const int hossz = int(ÜK1->text().size());
            // Selects the part the search added, so further typing replaces it: 3 typed characters
            // and a shown text of 10 give start 3 and length 7. The minimum keeps the length from
            // going negative when the typed text is the longer one.
            const int n = int(qMin(t.size(), qsizetype(hossz)));
            ÜK1->setSelStart(n);
            ÜK1->setSelLength(hossz - n);
        },
        caption());
}

}  // namespace kelvora::commission
