/*
 * Finds where runs of consecutive rows change key. GroupBreaks keeps the current key for each
 * level, and groupRows uses one level of it to cut rows into groups with running sums.
 */
#include "group_breaks.h"

namespace pf {

bool sameGroupKey(const QVariant& a, const QVariant& b)
{
    return a == b;
}

double amountOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0;
}

// Rows keyed A,x then A,y return 1 for the second row: level 0 holds and level 1 breaks.
int GroupBreaks::next(const std::function<QVariant(int level)>& keyAt)
{
    const int levels = this->levels();
    int changed = levels;
    for (int g = 0; g < levels; ++g) {
        const QVariant k = keyAt(g);
        if (!started_ || !sameGroupKey(k, keys_[g])) {
            keys_[g] = k;
            changed = g;
            break;
        }
    }
    // The levels inside a broken one start over with this row's keys.
    for (int g = changed + 1; g < levels; ++g)
        keys_[g] = keyAt(g);
    started_ = true;
    return changed;
}

QVector<RowGroup> groupRows(int rowCount, const std::function<QVariant(int row)>& key, int sumCount,
                            const std::function<QVariant(int row, int k)>& value)
{
    QVector<RowGroup> groups;
    GroupBreaks breaks;
    for (int r = 0; r < rowCount; ++r) {
        // A break at level 0, the first row's included, opens a new group; value is called only
        // when sumCount is above 0.
        if (breaks.next([&](int) { return key(r); }) == 0)
            groups.append({r, r, breaks.key(0), QVector<double>(sumCount, 0.0)});
        RowGroup& g = groups.last();
        g.last = r;
        for (int k = 0; k < sumCount; ++k)
            g.sums[k] += amountOf(value(r, k));
    }
    return groups;
}

}   // namespace pf
