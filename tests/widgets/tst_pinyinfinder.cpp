// Typing on a list narrows its popup to the names that match by pinyin, and a pick makes the
// name current: on an editable drop-down list, one that is not editable, and a list of items.

#include "support/TestMain.h"
#include "widgets/FormParts.h"
#include "widgets/PinyinFinder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStringListModel>

using namespace Qt::StringLiterals;

namespace {
const QStringList Names {u"现金"_s, u"工商银行基本户"_s, u"建设银行"_s, u"东方电子科技"_s, u"重建项目"_s};

QAbstractItemView *popupOf(QWidget *list)
{
    PinyinFinder *finder = list->findChild<PinyinFinder *>();
    return finder ? finder->popupCompleter()->popup() : nullptr;
}

QStringList shown(QAbstractItemView *popup)
{
    QStringList texts;
    if (!popup || !popup->isVisible())
        return texts;
    for (int row = 0; row < popup->model()->rowCount(); ++row)
        texts.append(popup->model()->index(row, 0).data().toString());
    return texts;
}
} // namespace

class TestPinyinFinder : public QObject
{
    Q_OBJECT

private slots:
    void narrowsAndPicks_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("picked"); // by Enter: the first one offered
        for (const bool editable : {true, false}) {
            const QString kind = editable ? u"editable: "_s : u"not editable: "_s;
            QTest::newRow(qPrintable(kind + u"initials"_s))
                << editable << u"gsyh"_s << QStringList {u"工商银行基本户"_s} << u"工商银行基本户"_s;
            QTest::newRow(qPrintable(kind + u"initials anywhere"_s))
                << editable << u"yh"_s << QStringList {u"工商银行基本户"_s, u"建设银行"_s}
                << u"工商银行基本户"_s;
            QTest::newRow(qPrintable(kind + u"full pinyin, mixed case"_s))
                << editable << u"DongFang"_s << QStringList {u"东方电子科技"_s} << u"东方电子科技"_s;
            QTest::newRow(qPrintable(kind + u"重 as chong"_s))
                << editable << u"cj"_s << QStringList {u"重建项目"_s} << u"重建项目"_s;
        }
    }
    void narrowsAndPicks()
    {
        QFETCH(bool, editable);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QFETCH(QString, picked);
        QWidget window;
        QComboBox *combo = MakeComboBox(&window, "ComboBox1", editable);
        combo->addItems(Names);
        combo->setCurrentIndex(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->setFocus();
        QWidget *typedOn = editable ? static_cast<QWidget *>(combo->lineEdit()) : combo;
        if (editable)
            combo->lineEdit()->clear();

        QAbstractItemView *popup = popupOf(combo);
        QVERIFY(popup);
        QTest::keyClick(typedOn, typed.at(0).toLatin1());
        for (qsizetype i = 1; i < typed.size(); ++i)
            QTest::keyClick(popup, typed.at(i).toLatin1());
        QCOMPARE(shown(popup), offered);

        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        QCOMPARE(combo->currentText(), picked);
        QCOMPARE(combo->currentIndex(), Names.indexOf(picked));
    }

    // A text that matches no name is kept as typed; the list offers nothing.
    void unmatchedTextKept()
    {
        QWidget window;
        QComboBox *combo = MakeComboBox(&window, "ComboBox5", true);
        combo->addItems(Names);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), u"xyz"_s);
        QVERIFY(!popupOf(combo)->isVisible());
        QCOMPARE(combo->currentText(), u"xyz"_s);
    }

    // A click on a list of items' match selects it, beside what was selected before.
    void listPicksBySelecting()
    {
        QListWidget list;
        list.setSelectionMode(QAbstractItemView::MultiSelection);
        list.addItems(Names);
        PinyinFinder::attach(&list);
        list.item(0)->setSelected(true);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        QAbstractItemView *popup = popupOf(&list);
        QTest::keyClick(&list, 'j');
        QTest::keyClick(popup, 's');
        QCOMPARE(shown(popup), QStringList {u"建设银行"_s});
        QTest::keyClick(popup, Qt::Key_Backspace);
        QCOMPARE(shown(popup), Names); // each has a character read with a j
        QTest::keyClick(popup, 's');
        const QRect first = popup->visualRect(popup->model()->index(0, 0));
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(!popup->isVisible());
        QCOMPARE(list.currentRow(), 2);
        QVERIFY(list.item(2)->isSelected());
        QVERIFY(list.item(0)->isSelected());
    }

    // A text box offering names (the account search): a pick puts the whole name into it, and
    // a text that matches none stays as typed.
    void textBoxTakesThePickedName()
    {
        QLineEdit box;
        QStringListModel names(Names);
        PinyinFinder::attach(&box, &names);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QAbstractItemView *popup = popupOf(&box);
        QTest::keyClick(&box, 'd');
        QTest::keyClick(popup, 'f');
        QCOMPARE(shown(popup), QStringList {u"东方电子科技"_s});
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(box.text(), u"东方电子科技"_s);
        box.clear();
        QInputMethodEvent chinese; // as the input method hands it over
        chinese.setCommitString(u"电子"_s);
        QApplication::sendEvent(&box, &chinese);
        QCOMPARE(shown(popup), QStringList {u"东方电子科技"_s});
        QTest::keyClick(popup, Qt::Key_Escape);
        QCOMPARE(box.text(), u"电子"_s);
    }

    // Names added after the finder was made are found too.
    void findsNamesAddedLater()
    {
        QComboBox combo;
        PinyinFinder *finder = PinyinFinder::attach(&combo);
        QCOMPARE(finder->matchesOf(u"gs"_s), QStringList {});
        combo.addItems(Names);
        QCOMPARE(finder->matchesOf(u"gs"_s), QStringList {u"工商银行基本户"_s});
        combo.setItemText(1, u"光大银行"_s);
        QCOMPARE(finder->matchesOf(u"gd"_s), QStringList {u"光大银行"_s});
    }
};

QUILL_TEST_MAIN(TestPinyinFinder)
#include "tst_pinyinfinder.moc"
