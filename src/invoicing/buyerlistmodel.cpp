/*
 * Feeds a combo box a long list of names and keys while reading just the stretches that are looked
 * at. The length is read once, at construction. A row asked for by position pulls in its block of
 * kPartRows, while a search gets a position from the database and stores a part that begins right
 * there. match() sends the box's own searches to those lookups, and their results are then read
 * back through row() from the shared parts_. The connection is held by pointer and must outlive
 * the model.
 */
#include "invoicing/buyerlistmodel.h"

#include <QComboBox>
#include <QListView>
#include <QProxyStyle>

namespace kelvora::invoicing {

BuyerListModel::BuyerListModel(db::Connection& conn, int kind, QObject* parent)
    : QAbstractListModel(parent), conn_(&conn), kind_(kind), count_(buyerCount(conn, kind)) {}

int BuyerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

// upperBound() finds the first part starting after r, so the one before it is the last that starts
// at or before r. With parts of 256 rows at 0 and 300, row 310 is found in the second, while row
// 290 lies past the end of the first and gives null.
const BuyerListModel::Part* BuyerListModel::partOf(int r) const {
    auto it = parts_.upperBound(r);
    if (it == parts_.begin()) return nullptr;
    --it;
    return r < it->from + it->rows.names.size() ? &*it : nullptr;
}

std::pair<QString, int> BuyerListModel::row(int r) const {
    const Part* part = partOf(r);
    if (!part) {
        // Row 600 gives 600 - 88 = 512, so rows reached by position share blocks at multiples of
        // kPartRows.
        const int from = r - r % kPartRows;
        part = &*parts_.insert(from, {from, buyerChoicesAt(*conn_, kind_, from, kPartRows)});
    }
    const int i = r - part->from;
    // a buyer removed by another workstation since the length was read leaves the list's end empty
    if (i >= part->rows.names.size()) return {QString(), 0};
    return {part->rows.names[i], part->rows.keys[i]};
}

QVariant BuyerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return row(index.row()).first;
    if (role == Qt::UserRole) return qint32(row(index.row()).second);
    return {};
}

int BuyerListModel::firstRowStartingWith(const QString& text, int from) const {
    // An empty text fits any row, so the start row itself is the answer, with a negative one taken
    // as 0.
    if (text.isEmpty()) return from < count_ ? std::max(from, 0) : -1;
    // the first row itself (the buyers without a name, "???", stand first and have no key to seek)
    int first = 0;
    if (count_ == 0 || !row(0).first.startsWith(text, Qt::CaseInsensitive)) {
        first = buyerPrefixPosition(*conn_, kind_, text);
        if (first >= count_) return -1;
        // Stored under its exact position, the part answers the row(first) below without a second
        // block being read.
        if (!partOf(first))
            parts_.insert(first, {first, buyerChoicesFromPrefix(*conn_, kind_, text, kPartRows)});
    }
    // A position alone does not prove a match, so the row's own text decides.
    if (!row(first).first.startsWith(text, Qt::CaseInsensitive)) return -1;
    // from a later row of the same beginning on, when one is asked for
    if (from > first && from < count_ && row(from).first.startsWith(text, Qt::CaseInsensitive)) return from;
    return first;
}

QModelIndexList BuyerListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                      Qt::MatchFlags flags) const {
    const Qt::MatchFlags kind = flags & Qt::MatchTypeMask;
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
    const bool wholeList = !start.parent().isValid() && start.column() == 0 && hits == 1 &&
                           !(flags & (Qt::MatchRecursive | Qt::MatchRegularExpression));
    if (wholeList && text && value.userType() == QMetaType::QString && kind == Qt::MatchStartsWith &&
        !(flags & Qt::MatchCaseSensitive)) {
        // the drop-down's search of the typed beginning, from the current row on
        int r = firstRowStartingWith(value.toString(), start.row());
        // Without wrapping, a hit above the start row does not count: starting at 50, a first
        // match at 20 gives no result.
        if (r >= 0 && r < start.row() && !(flags & Qt::MatchWrap)) r = -1;
        return r < 0 ? QModelIndexList{} : QModelIndexList{index(r)};
    }
    if (wholeList && text && value.userType() == QMetaType::QString && kind == Qt::MatchExactly &&
        start.row() == 0) {
        // a name: the first of the names that begin with it and equal it
        const QString name = value.toString();
        const Qt::CaseSensitivity cs =
            flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // Relies on names with a common beginning standing together, so the walk can stop at the
        // first row that lacks it. A start of -1 skips the loop.
        for (int r = firstRowStartingWith(name, 0); r >= 0 && r < count_; ++r) {
            const QString shown = row(r).first;
            if (!shown.startsWith(name, Qt::CaseInsensitive)) break;
            if (shown.compare(name, cs) == 0) return {index(r)};
        }
        return {};
    }
    if (wholeList && role == Qt::UserRole && kind == Qt::MatchExactly && start.row() == 0 &&
        value.canConvert<int>()) {
        const int r = rowOfKey(value.toInt());
        return r < 0 ? QModelIndexList{} : QModelIndexList{index(r)};
    }
    return QAbstractListModel::match(start, role, value, hits, flags);
}

int BuyerListModel::rowOfKey(int key) const {
    const std::optional<int> r = buyerPosition(*conn_, kind_, key);
    if (!r || *r >= count_) return -1;
    if (!partOf(*r)) parts_.insert(*r, {*r, buyerChoicesFromBuyer(*conn_, kind_, key, kPartRows)});
    // The key is compared again because the list may have shifted since its length was read; a
    // mismatch gives -1 rather than another buyer's row.
    if (row(*r).second != key) return -1;
    return *r;
}

bool BuyerListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row != 0 || count != count_ || count <= 0) return false;
    beginRemoveRows(parent, 0, count - 1);
    count_ = 0;
    parts_.clear();
    endRemoveRows();
    return true;
}

int BuyerListModel::rowsRead() const {
    int n = 0;
    // Overlapping parts count twice: full parts at 256 and 300 give 512, though they share rows
    // 300 to 511.
    for (const Part& part : parts_) n += int(part.rows.names.size());
    return n;
}

namespace {
// The drop-down's list drops below the box as a list of its own height (the menu-like list of some
// styles first measures every entry to take the widest one's width).
class PlainDropDownStyle final : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};
}  // namespace

void setBuyerList(QComboBox* box, BuyerListModel* model) {
    // A second call finds the style in place and does not wrap it again. The box does not own a
    // style set on it, hence the parent.
    if (!dynamic_cast<PlainDropDownStyle*>(box->style())) {
        auto* style = new PlainDropDownStyle;
        style->setParent(box);
        box->setStyle(style);
    }
    // These settings come before the model, so that the box does not size itself by the new rows
    // when they arrive.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(30);
    if (auto* list = qobject_cast<QListView*>(box->view())) list->setUniformItemSizes(true);
    box->setModel(model);
}

}  // namespace kelvora::invoicing
