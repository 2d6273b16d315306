/*
 * Adds type-to-find to a combo box, list widget or line edit, matching typed letters against the
 * Pinyin::Key of each name in the first column of a model. narrow fills a QCompleter popup with
 * the matches and records their model rows in offeredRows; pick maps a chosen popup row back to
 * its model row and hands it to the widget's own makeCurrent. Editable widgets deliver text
 * through textEdited. Widgets that take no text get letters through eventFilter, which gathers
 * them in typedLetters until the popup hides. Keys are rebuilt lazily after any change to the
 * model.
 */
#include "widgets/PinyinFinder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStringListModel>

namespace {
// A letter or digit a user types to find a name; Chinese comes through the input method.
bool isFindingKey(const QKeyEvent *key)
{
    // A key pressed with Ctrl, Alt or Meta is a shortcut and is left to the widget.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    // Only a single ASCII letter or digit counts: "z" and "7" do, "é" does not.
    return text.size() == 1 && text[0].isLetterOrNumber() && text[0].unicode() < 0x80;
}
} // namespace

PinyinFinder *PinyinFinder::attach(QComboBox *combo)
{
    QLineEdit *edit = combo->lineEdit();
    // The line edit of an editable combo hosts the popup and gives text through textEdited; a
    // combo without one hosts the popup itself and takes letters through the event filter.
    auto *finder
        = new PinyinFinder(combo, edit ? static_cast<QWidget *>(edit) : combo, combo->model(), !edit);
    finder->makeCurrent = [combo](int row) {
        combo->setCurrentIndex(row);
        if (combo->isEditable())
            combo->setEditText(combo->itemText(row));
    };
    if (edit)
        connect(edit, &QLineEdit::textEdited, finder, &PinyinFinder::narrow);
    return finder;
}

PinyinFinder *PinyinFinder::attach(QListWidget *list)
{
    auto *finder = new PinyinFinder(list, list, list->model(), true);
    finder->makeCurrent = [list](int row) {
        // NoUpdate moves the current row without changing the selection; the item is then selected
        // and scrolled into view explicitly.
        list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        list->item(row)->setSelected(true);
        list->scrollToItem(list->item(row));
    };
    return finder;
}

PinyinFinder *PinyinFinder::attach(QLineEdit *box, QAbstractItemModel *names)
{
    auto *finder = new PinyinFinder(box, box, names, false);
    finder->makeCurrent = [box, names](int row) { box->setText(names->index(row, 0).data().toString()); };
    connect(box, &QLineEdit::textEdited, finder, &PinyinFinder::narrow);
    return finder;
}

PinyinFinder::PinyinFinder(QWidget *owner, QWidget *popupWidget, QAbstractItemModel *names, bool typesLetters)
    : QObject(owner), owner(owner), popupWidget(popupWidget), names(names), typesLetters(typesLetters)
{
    offered = new QStringListModel(this);
    completer = new QCompleter(offered, this);
    completer->setWidget(popupWidget);
    // The completer shows offered exactly as narrow filled it and does no prefix filtering of its
    // own.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setMaxVisibleItems(12);
    // Names are one line each: the popup need not measure thousands of them.
    if (auto *view = qobject_cast<QListView *>(completer->popup()))
        view->setUniformItemSizes(true);
    connect(completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
        [this](const QModelIndex &index) { pick(index.row()); });

    // Any change to names only marks the keys stale; refreshKeys rebuilds them at the next match.
    const auto stale = [this] { keysStale = true; };
    connect(names, &QAbstractItemModel::modelReset, this, stale);
    connect(names, &QAbstractItemModel::rowsInserted, this, stale);
    connect(names, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(names, &QAbstractItemModel::rowsMoved, this, stale);
    connect(names, &QAbstractItemModel::dataChanged, this, stale);

    if (typesLetters) {
        owner->installEventFilter(this);
        // Installed after the completer's own filter, so it sees the popup's keys first.
        completer->popup()->installEventFilter(this);
    }
}

void PinyinFinder::refreshKeys()
{
    if (!keysStale)
        return;
    keys.clear();
    keys.reserve(names->rowCount());
    for (int row = 0; row < names->rowCount(); ++row)
        keys.append(Pinyin::Key(names->index(row, 0).data().toString()));
    keysStale = false;
}

QList<int> PinyinFinder::matchingRows(const QString &typed)
{
    refreshKeys();
    QList<int> rows;
    // Empty text matches nothing, so clearing an edit hides the popup through narrow.
    if (typed.isEmpty())
        return rows;
    for (int row = 0; row < keys.size(); ++row)
        if (keys[row].matches(typed))
            rows.append(row);
    return rows;
}

QStringList PinyinFinder::matchesOf(const QString &typed)
{
    QStringList texts;
    for (const int row : matchingRows(typed))
        texts.append(keys[row].text());
    return texts;
}

void PinyinFinder::narrow(const QString &typed)
{
    // offeredRows maps each popup row to its names row, and pick depends on it staying in step
    // with offered.
    offeredRows = matchingRows(typed);
    QAbstractItemView *popup = completer->popup();
    if (offeredRows.isEmpty()) {
        offered->setStringList({});
        popup->hide();
        return;
    }
    QStringList texts;
    texts.reserve(offeredRows.size());
    for (const int row : offeredRows)
        texts.append(keys[row].text());
    offered->setStringList(texts);
    // For a popup hosted by the owner, the anchor is a strip across its top that is at most 24
    // pixels tall; a list of 200×300 gives QRect(0, 0, 200, 24). Otherwise the anchor is the
    // owner's rectangle mapped into popupWidget.
    const QRect under = popupWidget == owner
        ? QRect(0, 0, owner->width(), owner->height() > 40 ? 24 : owner->height())
        : QRect(popupWidget->mapFrom(owner, QPoint(0, 0)), owner->size());
    completer->complete(under);
    // The first match is made current so that Enter picks it at once.
    popup->setCurrentIndex(completer->completionModel()->index(0, 0));
}

bool PinyinFinder::typeLetter(const QString &text)
{
    typedLetters += text;
    narrow(typedLetters);
    if (!completer->popup()->isVisible()) {
        typedLetters.clear(); // nothing matches: the list keeps its own handling of the key
        return false;
    }
    return true;
}

bool PinyinFinder::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *popup = completer->popup();
    // However the popup hides (a pick, Escape, or no match), the typed run ends.
    if (watched == popup && event->type() == QEvent::Hide) {
        typedLetters.clear();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // While the popup is hidden, a letter on the owner starts a run; once the popup is visible,
    // keys are handled in the popup branch below.
    if (watched == owner && !popup->isVisible()) {
        if (isFindingKey(key))
            return typeLetter(key->text());
        return false;
    }
    if (watched != popup)
        return false;
    // Letters are consumed even when nothing matches. narrow then hides the popup, and its Hide
    // event clears typedLetters.
    if (isFindingKey(key)) {
        typedLetters += key->text();
        narrow(typedLetters);
        return true;
    }
    // Backspace drops the last letter; dropping the only one hides the popup, and that hide clears
    // the run.
    if (key->key() == Qt::Key_Backspace) {
        typedLetters.chop(1);
        if (typedLetters.isEmpty())
            popup->hide();
        else
            narrow(typedLetters);
        return true;
    }
    // Arrows, Enter and Escape fall through to the completer's own filter.
    return false;
}

void PinyinFinder::pick(int popupRow)
{
    // The index is checked against offeredRows, which narrow may have replaced since the popup row
    // was shown.
    if (popupRow < 0 || popupRow >= offeredRows.size())
        return;
    const int row = offeredRows[popupRow];
    typedLetters.clear();
    makeCurrent(row);
}
