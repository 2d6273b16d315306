#pragma once

// Finding a name by its pinyin: "gsyh" or "gongshang" finds 工商银行基本户, "yh" finds 银行 and
// "zj" finds 重建 in either reading (zhong, chong). Matching only helps to reach an item; it never
// changes what is stored.
//
// What a typed text matches in an item:
//  - Chinese typed (any Han character in it): a case-insensitive substring of the item;
//  - Latin letters and digits: starting at the item's first character, each character in turn
//    taken by a leading part of one of its readings (so the initials "gsyh", the full prefix
//    "gongshang" and mixtures "gongsyh" all match), a Latin letter or digit of the item by
//    itself, case-insensitively; or the initials of a run of characters anywhere ("yh" in
//    工商银行); punctuation and spaces of the item are passed over;
//  - anything, also: a case-insensitive substring of the item.

#include <QList>
#include <QString>

#include <cstdint>

namespace Pinyin {

// The toneless readings of a character (ü written "v"), the usual one first; empty for one
// that is not a Han character with a Mandarin reading.
QList<QLatin1StringView> Readings(char32_t character);

// An item prepared once for many matches (a list narrowed at every typed letter).
class Key
{
public:
    Key() = default;
    explicit Key(const QString &item);

    const QString &text() const { return item; }
    bool matches(const QString &typed) const;

private:
    // One character of the item that typed letters can take: a Han character's readings, or a
    // Latin letter or digit itself (lower case) as its only reading.
    struct Unit {
        std::uint32_t first; // into readings
        std::uint32_t count;
    };
    bool matchesFrom(int unit, QStringView typed) const;
    bool initialsFrom(int unit, QStringView typed) const;

    QString item;
    QList<Unit> units;
    QList<QLatin1StringView> readings;
};

// One-off match; a list matched often keeps its Keys.
bool Matches(const QString &item, const QString &typed);

} // namespace Pinyin
