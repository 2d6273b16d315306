#include "storage/Pinyin.h"

#include "storage/PinyinTable.h"

#include <algorithm>
#include <bitset>

namespace Pinyin {
namespace {

// A Latin letter or digit as the reading it is typed by: lower case, full-width forms as their
// plain ones; 0 for any other character.
char asTyped(char32_t c)
{
    if (c >= 0xFF10 && c <= 0xFF5A)
        c -= 0xFEE0; // full-width digits and letters
    if (c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return char(c);
    return 0;
}

// Every Latin letter and digit, each a reading of one character that the units point into.
const char TypedCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

QLatin1StringView typedReading(char c)
{
    const char *at = std::find(TypedCharacters, TypedCharacters + 36, c);
    return QLatin1StringView(at, 1);
}

bool isHan(char32_t c)
{
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Lower-case Latin letters and digits only: what the pinyin rules take; empty otherwise.
QString typedLetters(const QString &typed)
{
    QString letters;
    letters.reserve(typed.size());
    for (const char32_t c : typed.toUcs4()) {
        const char t = asTyped(c);
        if (!t)
            return {};
        letters.append(QLatin1Char(t));
    }
    return letters;
}

} // namespace

QList<QLatin1StringView> Readings(char32_t character)
{
    using Table::Character;
    const Character *begin = Table::Characters;
    const Character *end = Table::Characters + Table::CharacterCount;
    const Character *found = std::lower_bound(
        begin, end, character, [](const Character &entry, char32_t c) { return entry.codePoint < c; });
    QList<QLatin1StringView> out;
    if (found == end || found->codePoint != character)
        return out;
    for (std::uint32_t i = 0; i < found->readingCount; ++i)
        out.append(QLatin1StringView(Table::Syllables[Table::Readings[found->firstReading + i]]));
    return out;
}

Key::Key(const QString &item) : item(item)
{
    for (const char32_t c : item.toUcs4()) {
        if (const char t = asTyped(c)) {
            units.append(Unit {std::uint32_t(readings.size()), 1});
            readings.append(typedReading(t));
        } else if (isHan(c)) {
            const QList<QLatin1StringView> found = Readings(c);
            if (found.isEmpty())
                continue;
            units.append(Unit {std::uint32_t(readings.size()), std::uint32_t(found.size())});
            readings.append(found);
        }
        // Spaces, punctuation and other scripts are passed over.
    }
}

bool Key::matches(const QString &typed) const
{
    if (typed.isEmpty() || item.contains(typed, Qt::CaseInsensitive))
        return true;
    const QString letters = typedLetters(typed);
    if (letters.isEmpty())
        return false; // Chinese or other text typed: the substring alone counts
    if (matchesFrom(0, letters))
        return true;
    for (int start = 1; start + letters.size() <= units.size(); ++start)
        if (initialsFrom(start, letters))
            return true;
    return false;
}

// From the first unit on, each unit taking a leading part (one letter at least) of one of its
// readings: the positions of typed reached after each unit, as bits.
bool Key::matchesFrom(int unit, QStringView typed) const
{
    constexpr int MaxTyped = 63;
    const int n = int(typed.size());
    if (n > MaxTyped)
        return false;
    std::bitset<MaxTyped + 1> reached;
    reached.set(0);
    for (int u = unit; u < units.size() && reached.any(); ++u) {
        std::bitset<MaxTyped + 1> next;
        for (int pos = 0; pos < n; ++pos) {
            if (!reached.test(pos))
                continue;
            for (std::uint32_t r = 0; r < units[u].count; ++r) {
                const QLatin1StringView reading = readings[units[u].first + r];
                for (int length = 0; length < reading.size() && pos + length < n
                     && typed[pos + length] == QLatin1Char(reading[length]);
                     ++length)
                    next.set(pos + length + 1);
            }
        }
        if (next.test(n))
            return true;
        reached = next;
    }
    return false;
}

bool Key::initialsFrom(int unit, QStringView typed) const
{
    for (int i = 0; i < typed.size(); ++i) {
        const Unit &u = units[unit + i];
        bool taken = false;
        for (std::uint32_t r = 0; r < u.count && !taken; ++r)
            taken = QLatin1Char(readings[u.first + r].front()) == typed[i];
        if (!taken)
            return false;
    }
    return true;
}

bool Matches(const QString &item, const QString &typed)
{
    return Key(item).matches(typed);
}

} // namespace Pinyin
