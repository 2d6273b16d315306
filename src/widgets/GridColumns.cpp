/*
 * Builds footers and turns values into cell text. GridColumns keeps the column list beside a
 * parallel list of field indexes: set and layOver change the columns, and map rebuilds the
 * indexes. fieldOf, text and sumFields then read both lists by position, so map must run after the
 * columns or the fields change and before positions are used.
 */
#include "widgets/GridColumns.h"

#include <cmath>

GridFooter GridFooter::staticText(const QString &text, const QColor &color)
{
    return {FooterKind::Text, text, color, Qt::AlignCenter};
}

GridFooter GridFooter::rowCount(const QString &form, const QColor &color)
{
    return {FooterKind::RowCount, form, color, Qt::AlignCenter};
}

GridFooter GridFooter::sum(const QColor &color)
{
    return {FooterKind::Sum, QString(), color, Qt::AlignCenter};
}

QString GridValueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Fifteen digits hide the binary noise of sums such as 0.1 + 0.2.
        return std::isfinite(d) ? QString::number(d, 'g', 15) : value.toString();
    }
    default:
        return value.toString();
    }
}

QString RowCountText(const QString &form, int rows)
{
    // Every "%1" in the form takes the count. Example: "共%1条" with 12 rows gives "共12条".
    return form.contains(QLatin1String("%1")) ? form.arg(rows) : QString::number(rows) + form;
}

void GridColumns::set(const QList<GridColumn> &columns)
{
    // Clearing the flag first stops later layOver calls from replacing these columns with one
    // column per field.
    m_followsFields = false;
    m_columns = columns;
}

void GridColumns::layOver(const GridFields &fields)
{
    if (m_followsFields) {
        // Field-following columns are rebuilt on every layOver, each 80 wide under its field's
        // name, so widths and visibility remembered on them last only until the next result.
        m_columns.clear();
        for (const QString &f : fields.names()) {
            GridColumn c;
            c.field = f;
            c.caption = f;
            c.width = 80;
            m_columns.append(c);
        }
    }
    map(fields);
}

void GridColumns::map(const GridFields &fields)
{
    // m_field matches m_columns position for position. A column whose field the result lacks gets
    // -1, and fieldOf also returns -1 past the end.
    m_field.clear();
    for (const GridColumn &c : m_columns)
        m_field.append(fields.indexOf(c.field));
}

void GridColumns::rememberWidth(int position, int width)
{
    if (position >= 0 && position < m_columns.size())
        m_columns[position].width = width;
}

void GridColumns::rememberVisible(int position, bool visible)
{
    if (position >= 0 && position < m_columns.size())
        m_columns[position].visible = visible;
}

QString GridColumns::text(int position, const QVariant &value) const
{
    // position must be valid here: unlike fieldOf, there is no bounds check.
    const GridColumn &c = m_columns[position];
    return c.format ? c.format(value) : GridValueText(value);
}

QStringList GridColumns::sumFields(const GridFields &fields) const
{
    QStringList out;
    for (int c = 0; c < m_columns.size(); ++c) {
        // Columns whose field is missing from the result are skipped. Two sum columns on one
        // field, in any letter case, give one name, so each field is summed once.
        if (m_columns[c].footer.kind != FooterKind::Sum || fieldOf(c) < 0)
            continue;
        const QString name = fields.names()[fieldOf(c)];
        if (!out.contains(name, Qt::CaseInsensitive))
            out.append(name);
    }
    return out;
}

bool GridColumns::hasFooters() const
{
    for (const GridColumn &c : m_columns) {
        if (c.footer.kind != FooterKind::None)
            return true;
    }
    return false;
}
