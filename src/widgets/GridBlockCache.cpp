/*
 * Keeps read blocks in a hash, each stamped with a rising use counter. find restamps a hit, and
 * store evicts the lowest stamp before inserting. blocksToRead grows the read-ahead while misses
 * follow on from one another, and store then keeps at least twice that many blocks.
 */
#include "widgets/GridBlockCache.h"

const GridBlockCache::Rows *GridBlockCache::find(int number)
{
    const auto it = m_blocks.find(number);
    if (it == m_blocks.end())
        return nullptr;
    it->lastUse = ++m_useCounter;
    return &it->rows;
}

void GridBlockCache::store(int number, Rows rows)
{
    const int limit = qMax(m_limit, 2 * m_readAhead);
    // Storing over a block already kept replaces it without evicting anything.
    while (m_blocks.size() >= limit && !m_blocks.contains(number)) {
        auto oldest = m_blocks.begin();
        for (auto i = m_blocks.begin(); i != m_blocks.end(); ++i) {
            if (i->lastUse < oldest->lastUse)
                oldest = i;
        }
        m_blocks.erase(oldest);
    }
    m_blocks.insert(number, Block {std::move(rows), ++m_useCounter});
}

void GridBlockCache::clear()
{
    m_blocks.clear();
    m_lastMissed = -2;
    m_readAhead = 1;
}

int GridBlockCache::blocksToRead(int number, int lastBlock)
{
    // Example: a miss at 0 reads 1 block and expects 1; a miss at 1 reads 2 and expects 3; a miss
    // at 3 reads 4. Any other miss starts again at 1.
    m_readAhead = number == m_lastMissed ? qMin(m_readAhead * 2, 32) : 1;
    const int count = qMax(1, qMin(m_readAhead, lastBlock - number + 1));
    m_lastMissed = number + count;
    return count;
}
