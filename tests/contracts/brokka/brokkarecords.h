#pragma once

// The text of n Brokka records of about a hundred fields each: the first field numbers the record,
// the insurer field holds 1, every other field "érték<its place>", then the first and yearly premium.

#include "imports/brokka.h"

#include <QString>

namespace kelvora::test {

inline QString brokkaRecords(int n) {
    const QStringList cols = imports::brokkaSzovegMezok();
    QString text;
    text.reserve(n * 2200);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < cols.size(); ++j)
            text += '(' + cols[j] + ")[" +
                    (j == 0                              ? QString::number(i)
                     : cols[j] == QLatin1String("kbizt") ? QStringLiteral("1")
                                                         : QStringLiteral("érték%1").arg(j)) +
                    ']';
        text += QStringLiteral("(ELSODIJ M=\"\")[100](EVESDIJ M=\"\")[400]\r\n");
    }
    return text;
}

}  // namespace kelvora::test
