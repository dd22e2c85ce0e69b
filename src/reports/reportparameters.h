#pragma once

// The caller's fields as one report code's filler reads them: only the names its registration
// declares. Reading any other name is a fault of the registration and fails at once; every name
// read is noted, so a test can see that each declared name is used.

#include "reports/reportrequest.h"

#include <QSet>
#include <QStringList>

namespace kelvora::reports {

class ReportParameters {
  public:
    // `reads`, when given, collects the declared names read (also across several loads).
    ReportParameters(int code, const ReportRequest& request, const QStringList& declared,
                     QSet<QString>* reads = nullptr);

    // As ReportRequest's accessors of the same names; `field` may carry a ".text" or ".n" suffix
    // of a declared name.
    bool has(const QString& field) const { return request_.has(checked(field)); }
    QVariant value(const QString& field) const { return request_.value(checked(field)); }
    QString text(const QString& field) const { return request_.text(checked(field)); }
    QString shownText(const QString& field) const { return request_.shownText(checked(field)); }
    int choice(const QString& field) const { return request_.choice(checked(field)); }
    int check(const QString& field) const { return request_.check(checked(field)); }

    // The request's values that are not caller fields (serials, export path, print at once).
    const ReportRequest& request() const { return request_; }
    int code() const { return code_; }

  private:
    const QString& checked(const QString& field) const;

    int code_;
    const ReportRequest& request_;
    QStringList declared_;
    QSet<QString>* reads_;
};

}  // namespace kelvora::reports
