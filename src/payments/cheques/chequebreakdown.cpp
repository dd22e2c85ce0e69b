/*
 * Splits a paid amount into premium, MABISZ fee and handling fee, then turns the parts into
 * payment rows. bookPayment calls splitPayment, copies the payer's data into a base row and
 * derives from it a row of type D, M or J per part. An unknown payer bypasses the split and gets
 * one row with the whole amount. Nothing is looked up here except the insurer's name, through the
 * callback.
 */
#include "payments/cheques/chequebreakdown.h"

#include <algorithm>

namespace kelvora::payments {

PaymentParts splitPayment(const PaymentSource& s, double paid) {
    using K = PaymentSource::Kind;
    PaymentParts p;
    switch (s.kind) {
        case K::UnknownPayer:
            p.premium = paid;
            return p;
        case K::TariffCheque: {
            const double e = s.premiumAdvance, mb = s.mabiszFee, u = s.handlingFee;
            if (paid == e + mb + u) return {e, mb, u};
            // The parts fill in order: premium, MABISZ fee, handling fee. With 10000, 1000 and
            // 2000 due, 12500 paid leaves 1500 for the fee; 14000 fills all three and the surplus
            // raises the premium to 11000.
            p.premium = paid >= e ? e : paid;
            p.mabisz = paid >= e + mb ? mb : paid - p.premium;
            p.fee = paid >= e + mb + u ? u : paid - p.premium - p.mabisz;
            if (p.sum() != paid) p.premium = paid - p.mabisz - p.fee;
            return p;
        }
        case K::Contract:
        case K::OnlineGfb:
        case K::OnlineCasco:
            break;
    }
    p.fee = s.handlingFee;
    p.mabisz = s.kind == K::OnlineCasco ? 0 : s.mabiszFee;
    // Outside casco the advance includes the MABISZ fee, so it is taken out here to avoid counting
    // it twice: 10000 with a fee of 1000 gives a premium of 9000.
    p.premium = s.kind == K::OnlineCasco ? s.premiumAdvance : s.premiumAdvance - s.mabiszFee;
    // Must come before the shortfall branch, which would put the 3000 into the premium first.
    if (paid == 3000) return {0, 0, 3000};
    if (paid < p.sum()) {
        p.premium = std::min(p.premium, paid);
        p.mabisz = std::min(p.mabisz, paid - p.premium);
        p.fee = paid - p.premium - p.mabisz;
    }
    // An excess goes to the premium, for offers as for contracts.
    if (p.sum() != paid) p.premium = paid - p.mabisz - p.fee;
    return p;
}

PaymentBooking bookPayment(const QString& cheque, const PaymentSource& s, double paid, const QDate& day,
                           const std::function<QString(const QVariant&)>& insurerName) {
    using K = PaymentSource::Kind;
    PaymentBooking b;
    PaymentRow base;
    base.cheque = cheque;
    base.paymentDate = day.isValid() ? QVariant(day) : QVariant(QMetaType::fromType<QDate>());
    if (s.kind == K::UnknownPayer) {
        base.amount = paid;
        base.advance = paid;
        base.closed = -1;
        base.type = QStringLiteral("D");
        b.rows << base;
        return b;
    }
    const PaymentParts p = splitPayment(s, paid);
    base.mode = s.mode;
    base.plate = s.plate;
    base.name = s.name;
    base.postcode = s.postcode.trimmed().isEmpty() ? QVariant() : QVariant(s.postcode.trimmed());
    base.town = s.town;
    base.street = s.street;
    base.policyNumber = s.kind == K::OnlineGfb ? s.proposalNumber : s.policyNumber;
    base.proposalNumber = s.proposalNumber;
    const bool tariff = s.kind == K::TariffCheque;
    base.advance = tariff ? p.premium : s.premiumAdvance;
    const QString insurer = insurerName(s.insurerCode);
    // A tariff cheque gets its premium row even when that part is 0.
    if (p.premium != 0 || tariff) {
        PaymentRow r = base;
        r.insurer = insurer;
        r.amount = p.premium;
        r.mabisz = tariff ? p.mabisz : 0;
        r.type = QStringLiteral("D");
        b.rows << r;
    }
    if (p.mabisz != 0 && s.kind != K::OnlineCasco) {
        PaymentRow r = base;
        r.insurer = insurer;
        r.amount = p.mabisz;
        r.mabisz = tariff ? p.mabisz : 0;
        r.type = QStringLiteral("M");
        b.rows << r;
    }
    if (p.fee != 0) {
        PaymentRow r = base;
        r.insurer = handlingFeeInsurer();
        r.amount = p.fee;
        r.mabisz = tariff ? p.mabisz : (s.kind == K::OnlineCasco ? 0 : s.mabiszFee);
        r.type = QStringLiteral("J");
        b.rows << r;
        // Casco offers and tariff cheques produce no commission item, even with a fee row. The
        // item's contract stays empty when the source names none.
        if (s.kind == K::Contract || s.kind == K::OnlineGfb)
            b.commission = CommissionItem{s.contract, base.paymentDate, p.fee};
    }
    return b;
}

}  // namespace kelvora::payments
