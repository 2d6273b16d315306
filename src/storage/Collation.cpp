#include "storage/Collation.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <sqlite3.h>

namespace Collation {
namespace {

// One collator a thread: a collator is not to be shared by threads at once.
const QCollator &pinyinCollator()
{
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseSensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

int compareForSqlite(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    // SQLite hands the texts over as native UTF-16, lengths in bytes.
    return ComparePinyin(QStringView(static_cast<const char16_t *>(a), lengthA / 2),
        QStringView(static_cast<const char16_t *>(b), lengthB / 2));
}

} // namespace

int ComparePinyin(QStringView a, QStringView b)
{
    const int c = pinyinCollator().compare(a, b);
    if (c != 0)
        return c;
    // Texts the collator holds alike still differ: their code points decide, so that the order
    // is a total one, as BINARY's is.
    return a.compare(b, Qt::CaseSensitive);
}

std::vector<int> PinyinOrder(const QList<QString> &texts)
{
    // The collator's keys compare as it does, and far faster than the texts themselves.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString &t : texts)
        keys.push_back(pinyinCollator().sortKey(t));
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = keys[x].compare(keys[y]);
        return c != 0 ? c < 0 : texts[x].compare(texts[y], Qt::CaseSensitive) < 0;
    });
    return order;
}

bool RegisterPinyin(sqlite3 *db)
{
    return db
        && sqlite3_create_collation_v2(db, PinyinName, SQLITE_UTF16, nullptr, &compareForSqlite, nullptr)
        == SQLITE_OK;
}

} // namespace Collation
