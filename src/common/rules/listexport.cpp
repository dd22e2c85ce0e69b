/*
 * Writes lists as tab-separated Windows-1250 text into numbered .xls files, and passes a finished
 * file to whatever opener the program has set. A base name is first resolved to a folder and a
 * file name, then the smallest free number is opened as a new file, and lines collect in the
 * buffer of an Iro that writes them out in pieces. A list goes out whole in one call, or in parts
 * through a stream object that must be finished, or its file is removed. In the one-call path a
 * mark in the base name selects a headingless layout with fixed fields.
 */
#include "common/rules/listexport.h"

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "db/paths.h"
#include "db/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <vector>

namespace kelvora {

namespace {

// Not one of the encodings built into QStringConverter, so it depends on the Qt at hand; the
// constructor of Iro checks that it can be had.
constexpr char kKodlap[] = "windows-1250";
const QString kSorvege = QStringLiteral("\r\n");
const QString kKhJel = QStringLiteral("KHfeladas");
// khSorokIr reads cells up to index 11, so a list for that layout needs twelve columns.
constexpr int kKhOszlopok = 12;
constexpr qsizetype kDarabMeret = 1 << 16;  // characters encoded and written at a time

// The opener in force, empty until one is set. It is handed out by reference because the setters
// assign through it; the local static exists from the first call on, whatever the order in which
// other statics start up.
std::function<bool(const QString&)>& megnyito() {
    static std::function<bool(const QString&)> m;
    return m;
}

// The fallback opener, asked only while megnyito() is empty.
std::function<bool(const QString&)>& alapMegnyito() {
    static std::function<bool(const QString&)> m;
    return m;
}

// A field name as it is looked up: without line breaks, in upper case, accents dropped, so that
// every spelling of the same name means that one.
QString nevKulcs(const QString& nev) {
    QString s = nev;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    // Form D splits an accented letter into its base letter and a combining mark, and the loop
    // below drops the marks: "Ajánlatszám" becomes "AJANLATSZAM".
    s = s.toUpper().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out;
}

// Built once, on the first call. Its keys go through nevKulcs like the names looked up later, so
// the two sides meet whatever accents or case either was written with.
const QHash<QString, QString>& cimTabla() {
    static const QHash<QString, QString> tabla = [] {
        const std::pair<const char*, const char*> sorok[] = {
            {"UKNEV", "Üzletkötő"},
            {"UGNEV", "Szerződő"},
            {"JUKTVKOD", "Kötvényszám"},
            {"MODROVNEV", "Módozat"},
            {"JUTERHK", "Időszak kezdete"},
            {"JUTERHV", "Időszak vége"},
            {"RENDSZAM", "Rendszám"},
            {"JUEVESDIJ", "Éves díj"},
            {"JUALAP", "Jutalékalap"},
            {"JUSZAZAL", "Jutalék mértéke"},
            {"JUOSSZ", "Jutalékösszeg"},
            {"SZTORNOTARTALEK", "Sztornótartalék"},
            {"ÜKKÓDRÉGI", "Üzletkötő kódja"},
            {"REGISZTERKOD", "PSZÁF regiszterkód"},
            {"FOLYÓSZLAEGYENLEG", "Folyószámla egyenlege"},
            {"FBNÉV", "Biztosító"},
            {"SZKEZDET", "Szerződés kezdete"},
            {"JUTTIPUSNÉV", "Jutaléktípus"},
            {"BIZTOSITOTTNEVE", "Biztosított"},
            {"ID", "Azonosító"},
            {"IDOSZAKTOL", "Számfejtés időszaka (kezdet)"},
            {"IDOSZAKIG", "Számfejtés időszaka (vége)"},
            {"IDOSZAKNEV", "Időszak megnevezése"},
            {"SZTORNOTART", "Sztornótartalék"},
        };
        QHash<QString, QString> t;
        for (const auto& [nev, cim] : sorok)
            t.insert(nevKulcs(QString::fromUtf8(nev)), QString::fromUtf8(cim));
        return t;
    }();
    return tabla;
}

}  // namespace

// What a list file being written keeps between its calls (ListaExportFolyam::Adatok, a part of a
// class of the header): named types of the program, not of this file's unnamed namespace.
namespace listaexport {

// What a column of the list file writes.
enum class Oszlop { Ertek, Sorszam, Aposztrof };

// The lines of one file go through here: encoded and written in pieces.
class Iro {
  public:
    // The file must be open already and must outlive this object, which keeps a reference to it. A
    // missing code page throws here, after the file was created, so callers construct an Iro
    // inside the try that removes the file.
    Iro(QFile& fajl) : fajl_(fajl), kodolo_(kKodlap) {
        if (!kodolo_.isValid()) throw ListaExportHiba(QStringLiteral("A Windows-1250 kódlap nem érhető el."));
        puffer_.reserve(kDarabMeret + 1024);
    }
    // Callers append straight to this and may hold the reference over several lines, because
    // kiir() empties the same object and does not replace it.
    QString& puffer() { return puffer_; }
    void sorVege() {
        // The size is looked at only at line ends, so a piece can pass kDarabMeret by up to a
        // line; the reserve in the constructor leaves some room for that.
        puffer_ += kSorvege;
        if (puffer_.size() >= kDarabMeret) kiir();
    }
    // Has to be called once more after the last line: the destructor does not write, and a
    // remainder smaller than kDarabMeret would be lost.
    void kiir() {
        if (puffer_.isEmpty()) return;
        const QByteArray bajtok = kodolo_.encode(puffer_);
        if (fajl_.write(bajtok) != bajtok.size())
            throw ListaExportHiba(QStringLiteral("A fájl nem írható: %1 (%2)")
                                      .arg(QDir::toNativeSeparators(fajl_.fileName()), fajl_.errorString()));
        puffer_.clear();
    }

  private:
    QFile& fajl_;
    QStringEncoder kodolo_;
    QString puffer_;
};

}  // namespace listaexport

namespace {

using listaexport::Iro;
using listaexport::Oszlop;

// Decides by the name alone. Sorszam columns get a running number in place of the list's own
// value, and Aposztrof columns get an apostrophe before the value, even when the value is empty.
Oszlop oszlopFajta(const QString& nev) {
    static const QString sorszam = nevKulcs(QStringLiteral("SajatID"));
    static const QStringList aposztrof = {nevKulcs(QStringLiteral("Csekkazon")),
                                          nevKulcs(QStringLiteral("BefizetőAzonosító")),
                                          nevKulcs(QStringLiteral("Ajánlatszám"))};
    const QString kulcs = nevKulcs(nev);
    if (kulcs == sorszam) return Oszlop::Sorszam;
    if (aposztrof.contains(kulcs)) return Oszlop::Aposztrof;
    return Oszlop::Ertek;
}

// A number written with `jegyek` digits: leading zeros added, only the last digits kept.
QString utolsoJegyek(qint64 szam, int jegyek) {
    // 7 in three digits gives "007" and 1234 gives "234", so the width is fixed and larger numbers
    // start over.
    return QString::number(szam).rightJustified(jegyek, QLatin1Char('0')).right(jegyek);
}

// The heading line of a list; gives what each column writes.
std::vector<Oszlop> listaFejlecIr(Iro& iro, const QStringList& oszlopok) {
    // The kinds stand in the order of the columns, and the row writers use them by index. Headings
    // and cells alike are followed by a tab, the last one too, so the lines keep the same number
    // of fields.
    std::vector<Oszlop> fajtak;
    fajtak.reserve(size_t(oszlopok.size()));
    QString& p = iro.puffer();
    for (const QString& nev : oszlopok) {
        fajtak.push_back(oszlopFajta(nev));
        p += ListaOszlopCim(nev);
        p += QLatin1Char('\t');
    }
    iro.sorVege();
    return fajtak;
}

// Rows of a list; `elsoSorszam` is the running number of the first of them.
template <typename Cella>
void listaSorokIr(Iro& iro, const std::vector<Oszlop>& fajtak, int sorok, qint64 elsoSorszam,
                  const Cella& cella) {
    // The width comes from the heading, not from the rows, which keeps the cells under their
    // titles. `cella` is not asked for running-number columns.
    const int oszlopok = int(fajtak.size());
    QString& p = iro.puffer();
    for (int r = 0; r < sorok; ++r) {
        for (int i = 0; i < oszlopok; ++i) {
            switch (fajtak[size_t(i)]) {
                case Oszlop::Sorszam:
                    p += QString::number(elsoSorszam + r);
                    break;
                case Oszlop::Aposztrof:
                    p += QLatin1Char('\'');
                    p += ListaCellaSzoveg(cella(r, i));
                    break;
                case Oszlop::Ertek:
                    p += ListaCellaSzoveg(cella(r, i));
                    break;
            }
            p += QLatin1Char('\t');
        }
        iro.sorVege();
    }
}

// One row of a list given as its cells' texts (ListaCellaSzoveg); `sorszam` its running number.
void listaSzovegSorIr(Iro& iro, const std::vector<Oszlop>& fajtak, qint64 sorszam, const QString* szovegek,
                      int darab) {
    // The texts go in as they are, with no search for tabs or line breaks, so they must have come
    // through ListaCellaSzoveg. A row with fewer texts than columns gets empty cells, and surplus
    // texts are ignored.
    QString& p = iro.puffer();
    for (int i = 0; i < int(fajtak.size()); ++i) {
        switch (fajtak[size_t(i)]) {
            case Oszlop::Sorszam:
                p += QString::number(sorszam);
                break;
            case Oszlop::Aposztrof:
                p += QLatin1Char('\'');
                if (i < darab) p += szovegek[i];
                break;
            case Oszlop::Ertek:
                if (i < darab) p += szovegek[i];
                break;
        }
        p += QLatin1Char('\t');
    }
    iro.sorVege();
}

void listaSorokIr(Iro& iro, const ListRows& sorok) {
    const std::vector<Oszlop> fajtak = listaFejlecIr(iro, sorok.columns);
    listaSorokIr(iro, fajtak, sorok.rowCount(), 1, [&sorok](int r, int i) { return sorok.cell(r, i); });
}

// Opens a new file <folder>/<base><n>.xls under the smallest free n; gives n.
int szamozottFajlNyit(const KimenetiHely& hely, QFile& fajl) {
    // If the base name is "lista" and lista0.xls and lista1.xls exist, this opens lista2.xls and
    // gives 2. The folder has to exist already; it is not created here.
    const QDir mappa(hely.mappa);
    if (!mappa.exists())
        throw ListaExportHiba(
            QStringLiteral("A mappa nem létezik: %1").arg(QDir::toNativeSeparators(hely.mappa)));
    // The first free number; a name taken meanwhile by another program is skipped, never overwritten.
    for (int n = 0;; ++n) {
        // Stops before ++n could overflow the int.
        if (n == std::numeric_limits<int>::max())
            throw ListaExportHiba(QStringLiteral("Nincs szabad fájlnév: %1").arg(hely.alapNev));
        const QString utvonal = mappa.absoluteFilePath(QStringLiteral("%1%2.xls").arg(hely.alapNev).arg(n));
        if (QFileInfo::exists(utvonal)) continue;
        fajl.setFileName(utvonal);
        // NewOnly makes the opening fail when the file already exists, which covers a name taken
        // between the test above and this line.
        if (openPrivateFile(fajl, QIODevice::WriteOnly | QIODevice::NewOnly)) return n;
        // Tells the two kinds of failure apart: if the name exists now, another program took it
        // and the next number is tried; if not, the folder cannot be written and further numbers
        // would not help.
        if (!QFileInfo::exists(utvonal))
            throw ListaExportHiba(QStringLiteral("A fájl nem hozható létre: %1 (%2)")
                                      .arg(QDir::toNativeSeparators(utvonal), fajl.errorString()));
    }
}

// The K&H line: F0 "/" record number (5 digits) "/0" F3..F7 file number (3 digits) F8..F11.
void khSorokIr(Iro& iro, const ListRows& sorok, int fajlSzam) {
    // Fields follow each other with no tab, and there is no heading. Row 1 of file 7 starts with
    // cell 0, then "/00001/0", then cells 3 to 7, "007" and cells 8 to 11; cells 1 and 2 are not
    // written. The caller has checked that there are enough columns.
    const QString fajlJel = utolsoJegyek(fajlSzam, 3);
    QString& p = iro.puffer();
    for (int r = 0; r < sorok.rowCount(); ++r) {
        const auto mezo = [&](int i) { p += ListaCellaSzoveg(sorok.cell(r, i)); };
        mezo(0);
        p += QLatin1Char('/');
        p += utolsoJegyek(qint64(r) + 1, 5);
        p += QStringLiteral("/0");
        for (int i = 3; i <= 7; ++i) mezo(i);
        p += fajlJel;
        for (int i = 8; i <= 11; ++i) mezo(i);
        iro.sorVege();
    }
}

}  // namespace

// Turns a base name that may carry a path into a folder and a file name. Without a slash the
// default output folder is used, an absolute folder is taken as it is, and a relative one goes
// through dataPath. Only the part after the last slash is passed to safeBaseName.
KimenetiHely KimenetiMappaSzabaly(const QString& alapNev) {
    QString nev = alapNev;
    nev.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype vag = nev.lastIndexOf(QLatin1Char('/'));
    if (vag >= 0) {
        QString mappa = nev.left(vag);
        const QString fajl = safeBaseName(nev.mid(vag + 1));
        // The sole slash stood at the very start, as in "/lista", so the folder is the root and
        // not a missing one.
        if (mappa.isEmpty()) return {QDir::rootPath(), fajl};
        if (QDir::isAbsolutePath(mappa)) return {QDir::cleanPath(mappa), fajl};
        // A Windows drive has no meaning here: the rest of the path is taken under the data folder.
        if (mappa.size() >= 2 && mappa.at(1) == QLatin1Char(':') && mappa.at(0).isLetter())
            mappa.remove(0, 2);
        return {dataPath(mappa), fajl};
    }
    return {KimenetiMappa(), safeBaseName(nev)};
}

QString KimenetiMappa() {
    if (!installFolder().trimmed().contains(QLatin1String("Rudorerudov"))) return dataFolder();
    const QString mappa = dataPath(QStringLiteral("KelvoraVB"));
    // Done before the path is given out, because szamozottFajlNyit refuses a folder that does not
    // exist.
    makePrivateFolder(mappa);
    return mappa;
}

// A name not in the table serves as its own title, in its original case and accents; just the line
// breaks go, since one would split the heading line.
QString ListaOszlopCim(const QString& oszlopNev) {
    const auto it = cimTabla().constFind(nevKulcs(oszlopNev));
    if (it != cimTabla().constEnd()) return *it;
    QString cim = oszlopNev;
    cim.remove(QLatin1Char('\r'));
    cim.remove(QLatin1Char('\n'));
    return cim;
}

QString ListaCellaSzoveg(const QVariant& ertek) {
    // Both layouts take their cells through here, so no value can bring in a tab or line break
    // that would shift the columns.
    return tabSeparatedCell(truthText(ertek));
}

QString tabSeparatedCell(const QString& value) {
    const auto breaks = [](QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    // most values hold none: they are handed back as they are, without a copy of their own
    if (std::none_of(value.cbegin(), value.cend(), breaks)) return value;
    QString s = value;
    // The pair is replaced first so that it becomes one blank; the loop then turns each remaining
    // character into a blank of its own. "a\r\nb\tc" gives "a b c".
    if (s.contains(QLatin1Char('\r'))) s.replace(kSorvege, QStringLiteral(" "));
    for (QChar& c : s)
        if (breaks(c)) c = QLatin1Char(' ');
    return s;
}

bool isForwardFile(const QString& alapNev) {
    // Looks at the resolved file name, so the mark in a folder's name does not count. Resolving a
    // name without a path goes through KimenetiMappa, which may call makePrivateFolder.
    return KimenetiMappaSzabaly(alapNev).alapNev.contains(kKhJel);
}

QString ListaExportIr(const ListRows& sorok, const QString& alapNev) {
    // An empty list makes no file, and the empty path tells the caller so.
    if (sorok.rowCount() < 1) return {};
    const KimenetiHely hely = KimenetiMappaSzabaly(alapNev);
    const bool kh = hely.alapNev.contains(kKhJel);
    // Checked before the file is opened, so a list that is too narrow leaves nothing behind and
    // uses up no number.
    if (kh && sorok.columnCount() < kKhOszlopok)
        throw ListaExportHiba(
            QStringLiteral("A K&H feladási fájlhoz legalább %1 oszlop kell, a lista %2 oszlopos.")
                .arg(kKhOszlopok)
                .arg(sorok.columnCount()));
    QFile fajl;
    const int n = szamozottFajlNyit(hely, fajl);

    try {
        Iro iro(fajl);
        if (kh)
            khSorokIr(iro, sorok, n);
        else
            listaSorokIr(iro, sorok);
        iro.kiir();
        // QFile buffers what it is given, so a full disk may show only now, after the writes in
        // Iro have reported success.
        if (!fajl.flush()) throw ListaExportHiba(fajl.errorString());
        fajl.close();
    } catch (...) {
        // A half-written file is removed, so a path that is returned means a complete list.
        fajl.close();
        fajl.remove();
        throw;
    }
    return fajl.fileName();
}

struct ListaExportFolyam::Adatok {
    QFile fajl;
    // Refers to `fajl` and is declared after it, so it is destroyed first.
    std::unique_ptr<Iro> iro;
    std::vector<Oszlop> fajtak;
    // The running number of the next row, carried over from one call to the next.
    qint64 sorszam = 1;
    // Set after a successful finish() and after a failure alike; from then on rows are ignored and
    // the destructor leaves the file alone.
    bool kesz = false;

    // The writer goes first, as it refers to the file; what it still holds in its buffer is
    // dropped unwritten.
    void eldob() {
        iro.reset();
        fajl.close();
        fajl.remove();
    }
};

ListaExportFolyam::ListaExportFolyam(const QString& alapNev, const QStringList& columns)
    : d_(std::make_unique<Adatok>()) {
    // The file exists from here on, and its path can be asked for. The tabular layout is used
    // whatever the base name says.
    szamozottFajlNyit(KimenetiMappaSzabaly(alapNev), d_->fajl);
    try {
        d_->iro = std::make_unique<Iro>(d_->fajl);
        d_->fajtak = listaFejlecIr(*d_->iro, columns);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the file has to
        // be removed here.
        d_->eldob();
        throw;
    }
}

ListaExportFolyam::~ListaExportFolyam() {
    // A stream left without finish(), for example when an exception passes through its owner,
    // takes its unfinished file with it.
    if (!d_->kesz) d_->eldob();
}

void ListaExportFolyam::addRows(const QVector<QVector<QVariant>>& rows) {
    if (d_->kesz) return;
    try {
        listaSorokIr(*d_->iro, d_->fajtak, int(rows.size()), d_->sorszam,
                     [&rows](int r, int i) { return rows.at(r).value(i); });
        // After a first call with three rows the next one starts at number 4.
        d_->sorszam += rows.size();
    } catch (...) {
        d_->eldob();
        d_->kesz = true;
        throw;
    }
}

void ListaExportFolyam::addRow(const QString* texts, int count) {
    if (d_->kesz) return;
    try {
        // The texts are copied into the buffer, so the caller may reuse its array as soon as this
        // returns.
        listaSzovegSorIr(*d_->iro, d_->fajtak, d_->sorszam, texts, count);
        ++d_->sorszam;
    } catch (...) {
        d_->eldob();
        d_->kesz = true;
        throw;
    }
}

QString ListaExportFolyam::finish() {
    if (d_->kesz) return d_->fajl.fileName();
    try {
        // The last piece is still in the buffer at this point. `kesz` is set only after the flush
        // and close have gone through, so an error on the way still drops the file.
        d_->iro->kiir();
        if (!d_->fajl.flush()) throw ListaExportHiba(d_->fajl.errorString());
        d_->fajl.close();
    } catch (...) {
        d_->eldob();
        d_->kesz = true;
        throw;
    }
    d_->kesz = true;
    return d_->fajl.fileName();
}

QString ListaExportFolyam::path() const {
    // Known from construction on, but the content is complete only after finish().
    return d_->fajl.fileName();
}

QString writeListFile(const ListRows& sorok, const QString& alapNev) {
    if (sorok.rowCount() < 1) {
        // The empty list is reported to the user here, while ListaExportIr stays silent; errors in
        // writing pass through as exceptions.
        showMessage(QStringLiteral("Nincs átadandó adat!"));
        return {};
    }
    return ListaExportIr(sorok, alapNev);
}

void ListaExcelbeMent(const ListRows& sorok, QString& exportFajlNev) {
    // The parameter carries the base name in and the finished path out. It is emptied before the
    // writing starts, so an exception leaves it empty and the base name cannot be taken for a
    // path.
    const QString alapNev = exportFajlNev;
    exportFajlNev.clear();
    exportFajlNev = writeListFile(sorok, alapNev);
}

ListFileContext ListFileContext::munkamenetbol() {
    Munkamenet& m = munkamenet();
    return {m.MegosztottRekordhalmaz, m.ExportFajlNev};
}

void ListaFajlMegnyit(const QString& utvonal) {
    // An empty path means no list was written, so there is nothing to open or to report.
    if (utvonal.isEmpty()) return;
    // An opener that was set has the last word: if it returns false, the fallback is not tried and
    // the message below follows.
    const bool megnyitva = megnyito()       ? megnyito()(utvonal)
                           : alapMegnyito() ? alapMegnyito()(utvonal)
                                            : false;
    // with nothing to open it, the user is told where the list is
    if (!megnyitva) showMessage(listaHelyeUzenet(utvonal), programTitle(), Icon::Information);
}

QString listaHelyeUzenet(const QString& utvonal) {
    return QStringLiteral("A lista elkészült, de nincs program, amely megnyitná.\nA fájl helye: %1")
        .arg(QDir::toNativeSeparators(utvonal));
}

void setListaFajlMegnyito(std::function<void(const QString&)> m) {
    // Must be tested before wrapping: the lambda below would make an empty function look set, and
    // calling it would throw std::bad_function_call.
    if (!m) {
        megnyito() = nullptr;
        return;
    }
    // This kind of opener reports no result, so it counts as successful and the message about the
    // file's place is not shown.
    megnyito() = [m = std::move(m)](const QString& utvonal) {
        m(utvonal);
        return true;
    };
}

void setListaFajlMegnyitoEredmennyel(std::function<bool(const QString&)> m) {
    // Uses the same slot as setListaFajlMegnyito, so the later of the two calls wins. An empty
    // function clears it and lets the fallback take over.
    megnyito() = std::move(m);
}

void setListaFajlAlapMegnyito(std::function<bool(const QString&)> m) {
    alapMegnyito() = std::move(m);
}

}  // namespace kelvora
