#pragma once

// The columns a grid shows over the fields of its result: caption, width, alignment, the text
// of each cell and the footer under it.

#include "widgets/GridFields.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

enum class FooterKind { None, Text, RowCount, Sum };

struct GridFooter {
    FooterKind kind = FooterKind::None;
    // The static text, or the row count's form: "%1" stands for the number; a form without
    // "%1" is a suffix ("条" shows "12条").
    QString text;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignCenter;

    static GridFooter staticText(const QString &text, const QColor &color = Qt::black);
    static GridFooter rowCount(const QString &form, const QColor &color = Qt::black);
    static GridFooter sum(const QColor &color = Qt::black);
};

struct GridColumn {
    QString field;
    QString caption;
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter; // cells
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    GridFooter footer;
    bool visible = true;
    // The cell's display text; by default the value's plain text (numbers in their shortest
    // form, null as empty).
    std::function<QString(const QVariant &)> format;

    // A column whose title and cells share one alignment.
    static GridColumn make(const QString &field, const QString &caption, int width,
        const GridFooter &footer = {}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
    {
        GridColumn c;
        c.field = field;
        c.caption = caption;
        c.width = width;
        c.alignment = align;
        c.titleAlignment = align;
        c.footer = footer;
        return c;
    }
};

// The plain text of a stored value as grids and footers show it.
QString GridValueText(const QVariant &value);

// The row count as a count footer's form shows it.
QString RowCountText(const QString &form, int rows);

// The columns shown and the field under each. Until columns are set they follow the fields,
// one column per field under its own name.
class GridColumns
{
public:
    bool followsFields() const { return m_followsFields; }
    // Sets the columns; they no longer follow the fields.
    void set(const QList<GridColumn> &columns);
    void append(const GridColumn &column) { m_columns.append(column); }
    void replace(int position, const GridColumn &column) { m_columns[position] = column; }
    // Lays one column per field while the columns follow the fields, then finds each column's field.
    void layOver(const GridFields &fields);
    // Finds the field under each column (-1 when the result lacks it).
    void map(const GridFields &fields);

    const QList<GridColumn> &list() const { return m_columns; }
    int size() const { return int(m_columns.size()); }
    int fieldOf(int position) const { return m_field.value(position, -1); }
    void rememberWidth(int position, int width);
    void rememberVisible(int position, bool visible);

    // The cell's text of a column for a value of its field.
    QString text(int position, const QVariant &value) const;
    // The fields under sum footers, each once.
    QStringList sumFields(const GridFields &fields) const;
    bool hasFooters() const;

private:
    bool m_followsFields = true;
    QList<GridColumn> m_columns;
    QList<int> m_field; // field index of each column, -1 when the statement lacks it
};
