#pragma once

// The fields of a grid's result as its statement declares them: their names, which are REAL,
// which compare their text byte by byte, and which may name one row each.

#include "storage/Sql.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class GridFields
{
public:
    // Reads the fields of the statement's result. *candidates receives the fields that may be
    // the row key: keyField when it is given, else up to four INTEGER PRIMARY KEY fields of the
    // tables read; a name that occurs twice in the result is none (it cannot be read by name).
    bool describe(const Sql &statement, const QString &keyField, QList<int> *candidates, QString *error);
    void clear();

    const QStringList &names() const { return m_names; }
    int size() const { return int(m_names.size()); }
    // The field of that name as the statement spells it, else the first of that name in any
    // letter case; -1 when there is none.
    int indexOf(const QString &field) const;
    // Declared REAL, FLOAT or DOUBLE.
    bool isReal(int field) const { return m_real.value(field); }
    // Compares its text byte by byte (no other collating sequence).
    bool comparesBytes(int field) const { return m_binary.value(field); }
    // The field's name quoted for SQL.
    QString quoted(int field) const;

private:
    QStringList m_names;
    QList<bool> m_real;
    QList<bool> m_binary;
    QHash<QString, int> m_lowerIndex; // lower-case name -> first field of that name
    QHash<QString, int> m_exactIndex; // name as the statement spells it -> field
};
