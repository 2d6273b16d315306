/*
 * Runs one statement behind a Qt table view and answers its cells, footers and searches. open()
 * and refresh() wrap run() in a model reset; run() lists the fields, keeps an unordered copy of
 * the statement, then either reads every row key in order together with the count and sums, or
 * reads the leading rows by position and takes count and sums from aggregates. After that, value()
 * goes through block(), which fills the block cache on demand, by key slices or by position. Sums
 * live in a mutable hash filled by the run and topped up lazily by footerText() and fieldSum();
 * m_columns maps grid columns onto fields.
 */
#include "widgets/DataGridModel.h"

#include "storage/PublicFunction.h"
#include "widgets/GridFind.h"
#include "widgets/GridKeyPass.h"
#include "widgets/GridReads.h"

DataGridModel::DataGridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

int DataGridModel::fieldIndex(const QString &field) const
{
    return m_fields.indexOf(field);
}

void DataGridModel::setBlockSize(int rows)
{
    // At least one row per block, so row / m_blockSize never divides by zero; cached blocks are
    // dropped because they were cut at the old size and row-to-block numbering has changed.
    m_blockSize = qMax(1, rows);
    m_blocks.clear();
}

bool DataGridModel::open(const Sql &statement, QString *error)
{
    beginResetModel();
    m_statement = WithoutClosingSemicolons(statement);
    const bool ok = run(error);
    endResetModel();
    // Emitted even when the run failed, since the footers of a closed model go blank.
    emit footersChanged();
    return ok;
}

bool DataGridModel::refresh(QString *error)
{
    // Only a statement kept by an earlier open() can be run again.
    if (m_statement.isEmpty()) {
        if (error)
            *error = QStringLiteral("no statement to run");
        return false;
    }
    beginResetModel();
    const bool ok = run(error);
    endResetModel();
    emit footersChanged();
    return ok;
}

void DataGridModel::close()
{
    beginResetModel();
    m_open = false;
    forgetRows();
    endResetModel();
    emit footersChanged();
}

void DataGridModel::forgetRows()
{
    m_rows = 0;
    m_key = -1;
    // Swapping with an empty vector frees the capacity too, which clear() would keep for a large
    // key list.
    std::vector<qint64>().swap(m_keys);
    m_blocks.clear();
    m_sums.clear();
}

bool DataGridModel::run(QString *error)
{
    // Taken before forgetRows() zeroes m_rows; a model that was closed gives 0.
    m_previousRows = m_open ? m_rows : 0;
    m_open = false;
    forgetRows();
    m_lastError.clear();

    QList<int> candidates;
    // The later steps still run when this fails, so the failure branch below can clear them
    // together.
    bool ok = m_fields.describe(m_statement, m_keyFieldName, &candidates, error);
    m_unordered = WithoutTrailingOrderBy(m_statement);
    m_columns.layOver(m_fields);
    if (ok) {
        const QStringList sums = sumFieldsForRun();
        bool counted = false;
        // With no candidate left, the keys pass is skipped and the result is read by position.
        candidates = NarrowKeyCandidates(m_fields, m_unordered, candidates);
        if (!candidates.isEmpty())
            ok = readKeys(candidates, sums, &counted, error);
        // readKeys() can succeed without choosing a key field; then the result is read by
        // position, but with counted true, so the row count from the keys pass is kept and no
        // count is asked for again.
        if (ok && m_key >= 0)
            ok = readBlocksByKey(0, 1, error);
        else if (ok)
            ok = readByPosition(sums, counted, error);
    }
    if (!ok) {
        // A statement that fails leaves nothing behind: a closed grid shows nothing of the last.
        m_fields.clear();
        forgetRows();
        m_columns.layOver(m_fields);
        return false;
    }
    m_open = true;
    return true;
}

QStringList DataGridModel::sumFieldsForRun() const
{
    // Columns are often set after the statement ran: until then every REAL field is summed in
    // the same pass, so that the footers need no second one.
    QStringList out = m_columns.sumFields(m_fields);
    // followsFields() is true until columns are set; a REAL field already chosen for a sum is not
    // added twice, whatever its case.
    if (m_columns.followsFields()) {
        for (int f = 0; f < m_fields.size(); ++f) {
            if (m_fields.isReal(f) && !out.contains(m_fields.names()[f], Qt::CaseInsensitive))
                out.append(m_fields.names()[f]);
        }
    }
    return out;
}

bool DataGridModel::readKeys(
    const QList<int> &candidates, const QStringList &sums, bool *counted, QString *error)
{
    GridKeys found;
    if (!ReadGridKeys(m_fields, m_statement, m_unordered, candidates, sums, m_previousRows, &found, error))
        return false;
    m_rows = int(found.rows);
    // The count and sums come from the same pass that read the keys, so the aggregates statement
    // can skip them.
    keepSums(sums, found.sums);
    *counted = true;
    m_key = found.keyField;
    m_keys = std::move(found.keys);
    return true;
}

bool DataGridModel::readByPosition(const QStringList &sums, bool counted, QString *error)
{
    // Fields the keys pass already summed are left out, so each is summed only once.
    QStringList missing;
    for (const QString &f : sums) {
        if (!m_sums.contains(f.toLower()))
            missing.append(f);
    }
    // A result that fits in the blocks kept (a grouped one, most often, whose every run groups
    // the whole table) is read whole in this one run, counted and summed on the way, rather
    // than run again for its aggregates.
    GridRowList leading;
    bool whole = false;
    std::vector<QVariant> summed;
    // Up to m_blockSize times the block limit rows are read; with 200 rows per block and a limit
    // of 5, at most 1000.
    if (!ReadLeadingRows(
            m_statement, m_fields, m_blockSize * m_blocks.limit(), missing, &leading, &whole, &summed, error))
        return false;
    if (whole) {
        keepSums(missing, summed);
        m_rows = int(leading.size());
        // Cuts the rows into blocks: 450 rows at 200 per block give block 0 (rows 0 to 199), block
        // 1 (200 to 399) and block 2 (400 to 449). The b == 0 term still stores an empty block 0
        // for an empty result, so block(0) finds it without a query.
        for (qsizetype at = 0, b = 0; at < leading.size() || b == 0; at += m_blockSize, ++b)
            m_blocks.store(int(b), leading.mid(at, m_blockSize));
        return true;
    }
    // When the keys pass counted the rows, nullptr tells ReadAggregates not to count and count
    // keeps that value.
    int count = m_rows;
    if (!ReadAggregates(m_unordered, counted ? nullptr : &count, missing, &summed, error))
        return false;
    keepSums(missing, summed);
    m_rows = count;
    // Only the first block is kept; later blocks are read by position through block() when asked
    // for.
    leading.resize(qMin(leading.size(), qsizetype(m_blockSize)));
    m_blocks.store(0, leading);
    return true;
}

// A field whose sum is missing from the returned list is stored as null, so it counts as summed
// and is not queried again.
void DataGridModel::keepSums(const QStringList &fields, const std::vector<QVariant> &sums) const
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        m_sums.insert(fields[i].toLower(), i < qsizetype(sums.size()) ? sums[size_t(i)] : QVariant());
}

void DataGridModel::sumMissing(const QStringList &fields) const
{
    QStringList missing;
    for (const QString &f : fields) {
        if (!m_sums.contains(f.toLower()))
            missing.append(f);
    }
    if (missing.isEmpty())
        return;
    std::vector<QVariant> sums;
    QString error;
    if (ReadAggregates(m_unordered, nullptr, missing, &sums, &error))
        keepSums(missing, sums);
    else
        m_lastError = error;
}

bool DataGridModel::readBlocksByKey(int first, int count, QString *error) const
{
    const qsizetype from = qsizetype(first) * m_blockSize;
    // With 200 rows per block, first 2, count 3 and 950 keys: from 400, to min(950, 1000) = 950.
    const qsizetype to = qMin(qsizetype(m_keys.size()), qsizetype(first + count) * m_blockSize);
    if (from >= to) {
        // An empty block is stored past the last key, so later lookups find it and value() answers
        // null without a query.
        m_blocks.store(first, {});
        return true;
    }
    GridRowList ordered;
    // Only the keys of the wanted slice are passed; the rows come back in that order and are
    // sliced into blocks below.
    if (!ReadRowsByKey(m_unordered, m_fields, m_key,
            std::vector<qint64>(m_keys.begin() + from, m_keys.begin() + to), &ordered, error))
        return false;
    // A row deleted since the keys were read shows empty until the next refresh.
    for (int b = 0; b < count; ++b) {
        const qsizetype at = qsizetype(b) * m_blockSize;
        // Blocks past the rows returned are not stored and will be read again when asked for.
        if (at >= ordered.size())
            break;
        m_blocks.store(first + b, ordered.mid(at, m_blockSize));
    }
    return true;
}

const GridBlockCache::Rows *DataGridModel::block(int number) const
{
    if (const GridBlockCache::Rows *rows = m_blocks.find(number))
        return rows;
    QString error;
    if (m_key >= 0) {
        // Index of the last block: 950 keys at 200 per block give 949 / 200 = 4; blocksToRead()
        // gets it as the bound for how many blocks to read from here.
        const int last = int((qsizetype(m_keys.size()) - 1) / m_blockSize);
        if (!readBlocksByKey(number, m_blocks.blocksToRead(number, last), &error)) {
            m_lastError = error;
            return nullptr;
        }
    } else {
        GridRowList rows;
        // Uses the full statement, Order By included, so positions match the order the rows are
        // shown in.
        if (!ReadBlockAt(m_statement, number, m_blockSize, &rows, &error)) {
            m_lastError = error;
            return nullptr;
        }
        m_blocks.store(number, std::move(rows));
    }
    // Looked up again, since a short key read may have stored nothing for this block; the result
    // is then null.
    return m_blocks.find(number);
}

QVariant DataGridModel::value(int row, int field) const
{
    if (!m_open || row < 0 || row >= m_rows || field < 0 || field >= m_fields.size())
        return {};
    // Row 450 with 200 rows per block is block 2, row 50 within it.
    const GridBlockCache::Rows *rows = block(row / m_blockSize);
    if (!rows)
        return {};
    const int inBlock = row % m_blockSize;
    // A block can be shorter than its share of m_rows, after deletions or a short read.
    if (inBlock >= rows->size())
        return {};
    return (*rows)[inBlock].value(field);
}

int DataGridModel::findRow(const QString &field, const QVariant &value, int nearRow) const
{
    const int f = fieldIndex(field);
    if (!m_open || f < 0 || value.isNull())
        return -1;
    if (f == m_key)
        return RowOfKey(m_keys, value);
    // Rows already read answer at once.
    int best = -1;
    // Each block stops at its first match, and the lowest row over all blocks is kept, in whatever
    // order the blocks are visited.
    for (auto it = m_blocks.blocks().cbegin(); it != m_blocks.blocks().cend(); ++it) {
        for (int r = 0; r < it->rows.size(); ++r) {
            if (SameGridValue(it->rows[r].value(f), value)) {
                const int row = it.key() * m_blockSize + r;
                if (best < 0 || row < best)
                    best = row;
                break;
            }
        }
    }
    if (best >= 0)
        return best;
    if (m_key >= 0)
        return FirstRowWithValue(m_unordered, m_fields, m_key, f, value, m_keys);
    // Only when that block is not cached, since cached blocks were searched above.
    if (nearRow >= 0 && nearRow < m_rows && !m_blocks.contains(nearRow / m_blockSize)) {
        if (const GridBlockCache::Rows *rows = block(nearRow / m_blockSize)) {
            for (int r = 0; r < rows->size(); ++r) {
                if (SameGridValue((*rows)[r].value(f), value))
                    return (nearRow / m_blockSize) * m_blockSize + r;
            }
        }
    }
    // -1 means no row has the value; a row is returned only when reading it back gives the same
    // value, otherwise (another negative value, or a mismatch) the rows are walked.
    const int row = RowOfValueInOrder(m_statement, m_fields, f, value);
    if (row == -1)
        return -1;
    if (row >= 0 && SameGridValue(this->value(row, f), value))
        return row;
    return WalkForRow(m_statement, f, value, m_rows);
}

void DataGridModel::setColumns(const QList<GridColumn> &columns)
{
    // A full reset, because the number of columns can change.
    beginResetModel();
    m_columns.set(columns);
    m_columns.map(m_fields);
    endResetModel();
    emit footersChanged();
}

void DataGridModel::setColumn(int position, const GridColumn &column)
{
    if (position < 0)
        return;
    // When the columns still follow the fields, the first column set starts an explicit list:
    // position 3 gives three empty columns and then this one. A position past the end is padded
    // the same way.
    if (m_columns.followsFields() || position > m_columns.size()) {
        QList<GridColumn> columns = m_columns.followsFields() ? QList<GridColumn>() : m_columns.list();
        while (columns.size() < position)
            columns.append(GridColumn());
        columns.append(column);
        setColumns(columns);
        return;
    }
    // Adding exactly at the end inserts one column instead of resetting the model.
    if (position == m_columns.size()) {
        beginInsertColumns(QModelIndex(), position, position);
        m_columns.append(column);
        m_columns.map(m_fields);
        endInsertColumns();
    } else {
        // Replacing a column leaves the count as it is, so only its header and its cells are
        // signalled.
        m_columns.replace(position, column);
        m_columns.map(m_fields);
        emit headerDataChanged(Qt::Horizontal, position, position);
        if (m_rows > 0)
            emit dataChanged(index(0, position), index(m_rows - 1, position));
    }
    emit footersChanged();
}

GridColumn DataGridModel::column(int position) const
{
    // Positions out of range give a default column.
    return m_columns.list().value(position);
}

void DataGridModel::rememberWidth(int position, int width)
{
    m_columns.rememberWidth(position, width);
}

void DataGridModel::rememberVisible(int position, bool visible)
{
    m_columns.rememberVisible(position, visible);
}

QString DataGridModel::columnText(int row, int column, QVariant *rawValue) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    // A column without a field gets -1, which value() answers with null.
    const QVariant v = value(row, m_columns.fieldOf(column));
    if (rawValue)
        *rawValue = v;
    return m_columns.text(column, v);
}

QString DataGridModel::displayText(int row, int column) const
{
    return columnText(row, column, nullptr);
}

GridFooter DataGridModel::footer(int column) const
{
    // A default footer out of range.
    return m_columns.list().value(column).footer;
}

bool DataGridModel::hasFooters() const
{
    return m_columns.hasFooters();
}

QString DataGridModel::footerText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const GridFooter &f = m_columns.list()[column].footer;
    switch (f.kind) {
    case FooterKind::None:
        return {};
    case FooterKind::Text:
        return f.text;
    case FooterKind::RowCount:
        if (!m_open)
            return {};
        return RowCountText(f.text, m_rows);
    case FooterKind::Sum: {
        const int field = m_columns.fieldOf(column);
        if (!m_open || field < 0)
            return {};
        // Sums are keyed by lower-case field name, as keepSums() stores them.
        const QString key = m_fields.names()[field].toLower();
        // A sum footer set after the run: every sum still missing in one statement.
        if (!m_sums.contains(key))
            sumMissing(m_columns.sumFields(m_fields));
        // No rows sum to nothing, shown as 0.
        return RoundMoney(m_sums.value(key).toDouble());
    }
    }
    return {};
}

QVariant DataGridModel::fieldSum(const QString &field) const
{
    const int f = fieldIndex(field);
    if (!m_open || f < 0)
        return {};
    // Queries only when this field has no sum yet; a failed query leaves no entry, so null comes
    // back.
    sumMissing({m_fields.names()[f]});
    const QString key = m_fields.names()[f].toLower();
    return m_sums.value(key);
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    // A closed model shows no rows.
    return parent.isValid() ? 0 : totalRows();
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_open || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(m_columns.list()[index.column()].alignment);
    case Qt::ForegroundRole: {
        // No callback: the view's own colour is used.
        if (!m_colorCallback)
            return {};
        CellInfo cell;
        cell.row = index.row();
        cell.column = index.column();
        cell.field = m_columns.list()[index.column()].field;
        // Text and raw value are read once, and the callback may change the default colour passed
        // in.
        cell.displayText = columnText(index.row(), index.column(), &cell.value);
        QColor color = m_defaultTextColor;
        m_colorCallback(cell, color);
        return color;
    }
    default:
        return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Row headers number the rows from 1.
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columns.list()[section].caption;
    case Qt::TextAlignmentRole:
        return int(m_columns.list()[section].titleAlignment);
    default:
        return {};
    }
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    // No ItemIsEditable: the grid is read-only.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
