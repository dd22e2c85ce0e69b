#pragma once

#include <QString>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// What the Brokka file operations show while they run: the records bar and its label.
class BrokkaProgress {
  public:
    virtual ~BrokkaProgress() = default;
    // The bar from 0 to `maximum`, shown (the label "0/" and the maximum).
    virtual void kezdet(qint64 maximum) { (void)maximum; }
    virtual void lepes(qint64 ertek, qint64 maximum) { (void)ertek, (void)maximum; }
    // The operation is over: the bars hidden.
    virtual void vege() {}
};

// The folder and the chosen file of the loader window.
struct BrokkaFajl {
    QString mappa;
    QString nev;  // without its folder, as the file list shows it
    QString utvonal() const;
    QString xmlUtvonal() const;  // "proba.xml" in the same folder
};

// A step run before each record is stored (tests put a failure there).
using BrokkaRekordHook = std::function<void(qint64 rekord)>;

// The text loader (the "Betöltés" button): every record of the file a row of D_brokka with the
// file's name and the next row number, and the file's XML copy "proba.xml" beside it. A file
// already loaded is loaded again only when the user agrees to delete its earlier rows. The whole
// file is one transaction under the table's lock, and "proba.xml" is replaced only when it
// commits: a failing record asks whether to skip it (Yes) or to store nothing (No). True when
// the file was loaded.
bool brokkaSzovegBetolt(db::Connection& c, const BrokkaFajl& fajl, BrokkaProgress& kijelzo,
                        const BrokkaRekordHook& rekordElott = {});

// The XML generator (the "XML generálás" button): "proba.xml" from the chosen text file; no
// table is touched.
bool brokkaXmlGeneral(const BrokkaFajl& fajl, BrokkaProgress& kijelzo);

}  // namespace kelvora::contracts
