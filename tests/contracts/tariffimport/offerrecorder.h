#pragma once

// A contract window stand-in for the offer loaders: records what they write, answers the agent
// picker and the duplicate-client check from a script.

#include "contracts/core/contractstate.h"
#include "contracts/offers/offerloading.h"

#include <QHash>
#include <QQueue>
#include <QStringList>
#include <optional>

namespace kelvora::test {

class OfferRecorder : public contracts::OfferTarget {
  public:
    contracts::EditorState state;
    QString number;
    bool numberSelected = false;
    bool numberDisabled = false;
    QHash<QString, QString> fields;
    QHash<QString, int> lists;
    QHash<QString, QStringList> listTexts;  // the rows of a list that setListaSzoveg searches
    QStringList insurers;                   // biztneve of the branches, in order
    qint32 modeFilterCode = -1;             // the mode filters when the insurers were set (-1: never set)
    QString modeFilterType;
    QVariant agent;  // ÜK1's value
    QString agentName;
    int pickerShown = 0;
    QVariant pickerChoice;    // what the picker leaves in ÜK1 (null: closed without a choice)
    QQueue<qint32> existing;  // answers of the duplicate-client check (-1 when empty)
    QStringList checkedNames;
    QHash<QString, qint32> parties;  // picker -> client code
    QStringList partyOrder;          // "Szerződő=5" in the order they were set
    QHash<int, QString> panel;

    contracts::EditorState& allapot() override { return state; }
    // the window's session values; none: the session as the test set it up when the loader asks
    std::optional<contracts::OfferSession> session;
    QList<qint32> chosenAgents;  // what the load told the window it chose

    contracts::OfferSession munkamenetErtekek() const override {
        return session ? *session : contracts::OfferSession::munkamenetbol();
    }
    void setValasztottUzletkoto(qint32 kod) override { chosenAgents << kod; }
    QString sorszam() const override { return number; }
    void setSorszam(const QString& s) override { number = s; }
    void sorszamKijelol() override { numberSelected = true; }
    void sorszamTiltas() override { numberDisabled = true; }
    QString mezo(const QString& n) const override { return fields.value(n); }
    void setMezo(const QString& n, const QString& s) override { fields.insert(n, s); }
    void setListaSor(const QString& n, int sor) override { lists.insert(n, sor); }
    void setListaSzoveg(const QString& n, const QString& s) override {
        lists.insert(n, s.isEmpty() ? -1 : int(listTexts.value(n).indexOf(s)));
    }
    int listaSor(const QString& n) const override { return lists.value(n, -1); }
    void setBiztositok(const db::ResultSet& agak) override {
        lists.insert(QStringLiteral("BiztositoCB"), agak.recordCount() > 0 ? 0 : -1);
        modeFilterCode = state.ImportModozatKod;
        modeFilterType = state.ImportModozatTipus;
        insurers.clear();
        for (int i = 0; i < agak.recordCount(); ++i)
            insurers << agak.at(i, QStringLiteral("biztneve")).toString();
    }
    void setUzletkoto(qint32 kod, const QString& nev, const QString&) override {
        agent = kod;
        agentName = nev;
    }
    QVariant uzletkoto() const override { return agent; }
    void uzletkotoValasztas() override {
        ++pickerShown;
        if (!pickerChoice.isNull()) agent = pickerChoice;
    }
    qint32 letezoUgyfel(const QString& nev) override {
        checkedNames << nev;
        return existing.isEmpty() ? -1 : existing.dequeue();
    }
    void setFel(const QString& valaszto, qint32 kod) override {
        parties.insert(valaszto, kod);
        partyOrder << valaszto + QLatin1Char('=') + QString::number(kod);
    }
    void setPanelErtek(int i, const QString& s) override { panel.insert(i, s); }
};

}  // namespace kelvora::test
