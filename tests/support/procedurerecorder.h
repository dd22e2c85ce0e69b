#pragma once

#include "db/procedures.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace kelvora::test {

// Wraps a registered procedure for the life of the recorder: every call's positional values are
// recorded, then the procedure's own body runs as before. The body is put back at the end.
class ProcedureRecorder {
  public:
    explicit ProcedureRecorder(const QString& name) : name_(name) {
        original_ = db::Procedures::replaceBody(name, [this](db::Connection& conn, QVariantList& args) {
            calls_.append(args);
            return original_(conn, args);
        });
    }
    ~ProcedureRecorder() { db::Procedures::replaceBody(name_, original_); }
    ProcedureRecorder(const ProcedureRecorder&) = delete;
    ProcedureRecorder& operator=(const ProcedureRecorder&) = delete;

    const QList<QVariantList>& calls() const { return calls_; }
    QVariantList lastCall() const { return calls_.isEmpty() ? QVariantList() : calls_.last(); }
    void clear() { calls_.clear(); }

  private:
    QString name_;
    db::ProcedureBody original_;
    QList<QVariantList> calls_;
};

}  // namespace kelvora::test
