#pragma once

// Typing narrows a list of names to those that match by pinyin (storage/Pinyin.h): a popup
// under the list offers the matches, the first one current, and Enter or a click picks one.
// An editable drop-down list, and a text box offering names, narrow as their text is typed, and
// keep the typed text when nothing is picked; a drop-down list that is not editable, and a list of items,
// narrow by the Latin letters and digits typed on them (Backspace takes one back, Esc closes the popup). What
// is stored and every check of the forms stay as they are: the pick only makes an item current, as choosing
// it from the list does.

#include "storage/Pinyin.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QComboBox;
class QCompleter;
class QLineEdit;
class QListWidget;
class QStringListModel;
class QWidget;

class PinyinFinder : public QObject
{
    Q_OBJECT
public:
    // The finder lives as long as the list it serves.
    static PinyinFinder *attach(QComboBox *combo);
    static PinyinFinder *attach(QListWidget *list);
    // For a text box that names one of names: a pick puts the name into the box.
    static PinyinFinder *attach(QLineEdit *box, QAbstractItemModel *names);

    // The names that typed matches, as the popup offers them (for the tests and the benchmark).
    QStringList matchesOf(const QString &typed);
    // Shows the popup for typed (hides it when nothing matches).
    void narrow(const QString &typed);
    QCompleter *popupCompleter() const { return completer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PinyinFinder(QWidget *owner, QWidget *popupWidget, QAbstractItemModel *names, bool typesLetters);
    void refreshKeys();
    QList<int> matchingRows(const QString &typed);
    bool typeLetter(const QString &text);
    void pick(int popupRow);

    QWidget *owner;
    QWidget *popupWidget; // the widget the popup belongs to (the line edit of an editable list)
    QAbstractItemModel *names;
    bool typesLetters; // letters typed on the list itself, not in a line edit
    std::function<void(int row)> makeCurrent;
    QCompleter *completer = nullptr;
    QStringListModel *offered = nullptr;
    QList<int> offeredRows; // the row of names of each offered match
    QList<Pinyin::Key> keys; // one a row of names, rebuilt after the names change
    bool keysStale = true;
    QString typedLetters;
};
