#pragma once

// The "pinyin" collating sequence: Chinese names in the order a reader of Chinese expects (阿,
// 农, 中: by their pinyin, as the Chinese collation of ICU has them), then Latin names in
// alphabetical order; names it holds alike in their code points' order. It is registered
// on the shared connection when a ledger opens and named in the statements that order names for a
// person to read ("Order By AccountName Collate pinyin"); the ledger's schema never names it,
// so other SQLite tools read every ledger as before.

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

struct sqlite3;

namespace Collation {

inline constexpr char PinyinName[] = "pinyin";

// <0, 0 or >0 as a sorts before, with or after b.
int ComparePinyin(QStringView a, QStringView b);
// The positions (0, 1, …) of texts in pinyin order: order[i] is the index in texts of the i-th.
std::vector<int> PinyinOrder(const QList<QString> &texts);
// Registers the pinyin sequence on the connection; false when SQLite refuses it.
bool RegisterPinyin(sqlite3 *db);

} // namespace Collation
