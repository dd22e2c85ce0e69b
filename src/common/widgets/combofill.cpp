#include "common/widgets/combofill.h"

#include "common/procedures/combosources.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/multicombo.h"
#include "db/connection.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <optional>

namespace kelvora {

namespace {

// One drop-down, whichever of the two kinds it is.
class Kombo {
  public:
    explicit Kombo(QWidget* w) : qc_(qobject_cast<QComboBox*>(w)), tk_(qobject_cast<TobboszlopKombo*>(w)) {
        if (!qc_ && !tk_)
            throw legacy::RuntimeError(legacy::RuntimeError::InvalidArgument,
                                       QStringLiteral("A vezérlő nem legördülő lista: %1")
                                           .arg(w ? w->objectName() : QStringLiteral("-")));
    }

    int count() const { return qc_ ? qc_->count() : tk_->listCount(); }
    int current() const { return qc_ ? qc_->currentIndex() : tk_->listIndex(); }
    void setCurrent(int i) {
        if (tk_) {
            tk_->setListIndex(i);
            return;
        }
        // Nothing selected stays so without a signal (see quietNoSelection).
        if (i < 0 && qc_->currentIndex() < 0) return;
        qc_->setCurrentIndex(i);
    }
    qint32 data(int i) const {
        if (tk_) return tk_->itemData(i);
        const QVariant v = qc_->itemData(i, Qt::UserRole);
        return v.isValid() && !v.isNull() ? v.toInt() : 0;
    }
    void setData(int i, qint32 value) {
        if (qc_)
            qc_->setItemData(i, value, Qt::UserRole);
        else
            tk_->setItemData(i, value);
    }
    // Adds an item with item data 0 at `index` (-1: at the end) and gives its index.
    int add(const QString& text, int index = -1) {
        if (tk_) {
            tk_->addItem(text, index);
            return tk_->newIndex();
        }
        if (index < 0 || index > qc_->count()) index = qc_->count();
        qc_->insertItem(index, text, qint32(0));
        return index;
    }
    void clear() {
        if (qc_)
            qc_->clear();
        else
            tk_->clear();
    }
    // A plain combo box picks its first item by itself when it is filled; its signals are held
    // back meanwhile, and it is set back to no selection without a signal.
    QComboBox* plain() const { return qc_; }

  private:
    QComboBox* qc_;
    TobboszlopKombo* tk_;
};

// Leaves a plain combo box with nothing selected, without a signal. The combo box remembers the
// index it had before its last model change and would signal "no selection" once more on the next
// selection of none; a model change made while nothing is selected lets it forget.
void quietNoSelection(QComboBox* c) {
    const QSignalBlocker csend(c);
    c->setCurrentIndex(-1);
    QAbstractItemModel* m = c->model();
    if (m->rowCount() == 0) {
        c->clear();
    } else if (m->insertRows(m->rowCount(), 1)) {
        m->removeRows(m->rowCount() - 1, 1);
    }
}

QString elsoSorSzoveg(qint16 elsoSor) {
    switch (elsoSor) {
        case ElsoSorSemmi:
            return QStringLiteral("(Nincs)");
        case ElsoSorMind:
            return QStringLiteral("(Mind)");
        case ElsoSorAktualis:
            return QStringLiteral("(Aktuális)");
        default:
            return {};
    }
}

int findData(const Kombo& k, qint32 ertek) {
    for (int i = 0; i < k.count(); ++i)
        if (k.data(i) == ertek) return i;
    return -1;
}

}  // namespace

void KomboToltesRekordbol(db::ResultSet& rs, QWidget* kombo, const QString& itemDataMezo, qint16 elsoSor,
                          const QString& szovegMezo, const QString& szovegMezo2) {
    Kombo k(kombo);
    // the chosen row's item data, chosen again after the refill (a plain flag and value: GCC
    // warns about an optional here)
    bool vanMegjegyzett = false;
    qint32 megjegyzett = 0;
    if (k.current() >= 0 && !itemDataMezo.isEmpty()) {
        vanMegjegyzett = true;
        megjegyzett = k.data(k.current());
    }

    k.setCurrent(-1);
    if (rs.recordCount() == 0)
        vanMegjegyzett = false;
    else
        rs.moveFirst();

    {
        std::optional<QSignalBlocker> csend;
        if (k.plain()) csend.emplace(k.plain());
        try {
            k.clear();
            const bool ketMezo =
                !szovegMezo2.isEmpty() && !isInstallation(munkamenet().CegKulcs, QStringLiteral("XQJ"));
            for (; !rs.eof(); rs.moveNext()) {
                const QVariant t = rs.value(szovegMezo);
                QString szoveg;
                if (isNullValue(t))
                    szoveg = QStringLiteral("???");
                else if (ketMezo)
                    szoveg = formattedText(t) + QStringLiteral(" (") + formattedText(rs.value(szovegMezo2)) +
                             QLatin1Char(')');
                else
                    szoveg = formattedText(t);
                const int uj = k.add(szoveg);
                if (!itemDataMezo.isEmpty()) {
                    const QVariant d = rs.value(itemDataMezo);
                    if (!isNullValue(d)) k.setData(uj, legacy::toInt32(d));
                }
            }
            const QString elso = elsoSorSzoveg(elsoSor);
            if (!elso.isEmpty()) k.add(elso, 0);
        } catch (...) {
            if (k.plain()) quietNoSelection(k.plain());
            throw;
        }
        if (k.plain()) quietNoSelection(k.plain());
    }

    if (vanMegjegyzett) {
        const int i = findData(k, megjegyzett);
        if (i >= 0) k.setCurrent(i);
    }
}

db::ResultSet KomboToltesSzotarbol(QWidget* kombo, const QString& tipus, const QString& rendezes,
                                   qint16 elsoSor, const QString& feltetel,
                                   const QVariantList& feltetelParameterek) {
    codeTableOrderColumn(rendezes);  // a wrong order column is refused first,
    Kombo ellenorzes(kombo);         // and a wrong control before the query
    db::ResultSet rs = codeTableRows(munkamenet().fo(), tipus, rendezes, feltetel, feltetelParameterek);
    KomboToltesRekordbol(rs, kombo, QStringLiteral("AZON"), elsoSor,
                         tipus == QLatin1String("5") ? QStringLiteral("KOD") : QStringLiteral("NEV"));
    return rs;
}

db::ResultSet KomboToltesSzotarbol(QWidget* kombo, const QString& tipus, int, bool, const QString& rendezes,
                                   qint16 elsoSor, const QString& feltetel) {
    return KomboToltesSzotarbol(kombo, tipus, rendezes, elsoSor, feltetel);
}

void ModozatKomboTolt(qint32 biztKod, QWidget* kombo, qint16 elsoSor, bool elsotValaszt, qint32 modKod,
                      bool osszesModozat, const QString& fomodozatSzuro, qint32 csakModKod) {
    std::optional<int> fomodozat;
    if (!fomodozatSzuro.trimmed().isEmpty()) {
        bool ok = false;
        const int kod = fomodozatSzuro.trimmed().toInt(&ok);
        if (!ok)
            throw legacy::RuntimeError(legacy::RuntimeError::TypeMismatch,
                                       QStringLiteral("Hibás főmódozat-szűrő: %1").arg(fomodozatSzuro));
        fomodozat = kod;
    }
    Kombo k(kombo);
    Munkamenet& s = munkamenet();
    db::ResultSet modok = modeChoices(s.fo(), biztKod, fomodozat, csakModKod, osszesModozat);

    const bool rovidNevElol = s.SetErtek26 == 1;
    KomboToltesRekordbol(modok, kombo, QStringLiteral("ModKod"), elsoSor,
                         rovidNevElol ? QStringLiteral("MODROVNEV") : QStringLiteral("MODNEVE"),
                         rovidNevElol ? QStringLiteral("MODNEVE") : QStringLiteral("MODROVNEV"));
    if (elsotValaszt && k.count() > 0) k.setCurrent(0);
    if (modKod != 0) KomboItemDataKivalaszt(kombo, modKod);
}

void KomboItemDataKivalaszt(QWidget* kombo, qint32 ertek) {
    Kombo k(kombo);
    k.setCurrent(k.count() == 0 ? -1 : findData(k, ertek));
}

qint32 KomboItemDataOlvas(QWidget* kombo) {
    const Kombo k(kombo);
    const int i = k.current();
    return i < 0 ? -1 : k.data(i);
}

}  // namespace kelvora
