/*
 * Checks a vector of keys for duplicates, using a bitmap over the keys' range or a sorted copy.
 */
#include "widgets/GridSums.h"

#include <algorithm>

bool AllDistinct(const std::vector<qint64> &keys)
{
    if (keys.size() < 2)
        return true;
    const auto [low, high] = std::minmax_element(keys.cbegin(), keys.cend());
    // The unsigned difference cannot overflow, even for keys at both ends of qint64. Keys 1…1000
    // give a span of 999 and 16 words.
    const quint64 span = quint64(*high) - quint64(*low);
    if (span < (quint64(1) << 27)) {
        std::vector<quint64> seen(size_t(span / 64) + 1, 0);
        for (qint64 k : keys) {
            const quint64 at = quint64(k) - quint64(*low);
            const quint64 bit = quint64(1) << (at % 64);
            if (seen[at / 64] & bit)
                return false;
            seen[at / 64] |= bit;
        }
        return true;
    }
    std::vector<qint64> sorted(keys);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.cbegin(), sorted.cend()) == sorted.cend();
}
