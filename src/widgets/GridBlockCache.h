#pragma once

// The blocks of rows a grid has read, by block number, the least recently used dropped first.
// It also notices a walk through the rows: a miss at the block after the last one read asks for
// more blocks at once, twice as many each time up to 32, and the cache then keeps at least two
// such reads.

#include <QHash>
#include <QList>
#include <QVariantList>

class GridBlockCache
{
public:
    using Rows = QList<QVariantList>;
    struct Block {
        Rows rows;
        quint64 lastUse = 0;
    };

    // The block, marked as used; null when it is not kept.
    const Rows *find(int number);
    bool contains(int number) const { return m_blocks.contains(number); }
    // Keeps the rows as the block, dropping the least recently used ones beyond the limit.
    void store(int number, Rows rows);
    // Drops every block and forgets the walk.
    void clear();
    const QHash<int, Block> &blocks() const { return m_blocks; }
    int size() const { return int(m_blocks.size()); }

    // How many blocks are kept (at least one).
    void setLimit(int blocks) { m_limit = qMax(1, blocks); }
    int limit() const { return m_limit; }

    // How many blocks to read from number on after it was missed, lastBlock being the result's
    // last; remembers the read for the next miss.
    int blocksToRead(int number, int lastBlock);

private:
    QHash<int, Block> m_blocks;
    quint64 m_useCounter = 0;
    int m_limit = 16;
    int m_lastMissed = -2; // the block after the last read, to notice a walk through the rows
    int m_readAhead = 1;
};
