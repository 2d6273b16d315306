// The entry form's account and customer lists found by pinyin as a cashier types: the name
// picked is the one stored, and a customer typed that matches no name is stored as typed.

#include "EntryFixture.h"
#include "journal/GetPayForm.h"
#include "support/TestMain.h"
#include "widgets/PinyinFinder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

using namespace EntryTest;
using namespace Qt::StringLiterals;

namespace {
QAbstractItemView *popupOf(QComboBox *combo)
{
    // Uses the first PinyinFinder among the combo's children; its completer's popup is the list of
    // matches.
    return combo->findChild<PinyinFinder *>()->popupCompleter()->popup();
}

QStringList offered(QAbstractItemView *popup)
{
    QStringList texts;
    // A hidden popup counts as offering nothing, whatever its model holds; the no-match row
    // expects exactly this empty list.
    if (popup->isVisible())
        for (int row = 0; row < popup->model()->rowCount(); ++row)
            texts.append(popup->model()->index(row, 0).data().toString());
    return texts;
}

// Types letters on the list (its line edit when it has one) as a person does: the first one on
// the list, the rest, with the popup open, on the popup. Enter picks the first match.
QStringList typeAndPick(QComboBox *combo, const QString &letters)
{
    QWidget *target = combo->lineEdit() ? static_cast<QWidget *>(combo->lineEdit()) : combo;
    target->setFocus();
    // Clearing first makes the letters the whole search rather than an addition to the text of an
    // earlier choice.
    if (combo->lineEdit())
        combo->lineEdit()->clear();
    // Looked up once; visibility is checked again before each key, since the popup opens only
    // after typing starts.
    QAbstractItemView *popup = popupOf(combo);
    for (const QChar c : letters)
        QTest::keyClick(popup->isVisible() ? static_cast<QWidget *>(popup) : target, c.toLatin1());
    // Read before Return, because Return picks a match and closes the popup.
    const QStringList shown = offered(popup);
    QTest::keyClick(popup->isVisible() ? static_cast<QWidget *>(popup) : target, Qt::Key_Return);
    return shown;
}

void addCustomer(const QString &name)
{
    // A customer is a Parameter row of ParameterType 4; these rows make up the customer list this
    // test types on.
    exec(u"Insert Into Parameter (ParameterType, ParameterValue) Values (4, ?)"_s, {name});
}
} // namespace

class TestPinyinEntry : public QObject
{
    Q_OBJECT

private slots:
    // Each row shows and closes a form, so closing the last window must not quit the application.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void accountAndCustomerFoundByPinyin_data()
    {
        QTest::addColumn<QString>("accountLetters");
        QTest::addColumn<QStringList>("accountsOffered");
        QTest::addColumn<QString>("customerLetters");
        QTest::addColumn<QStringList>("customersOffered");
        QTest::addColumn<QString>("storedAccount");
        QTest::addColumn<QString>("storedCustomer");
        // offered is the popup's content in its own order, and the stored values are the combo
        // text after Return, so where two match the first one is taken.
        QTest::newRow("initials") << u"jsyh"_s << QStringList {u"建设银行"_s} << u"dfdz"_s
                                  << QStringList {u"东方电子科技"_s} << u"建设银行"_s << u"东方电子科技"_s;
        QTest::newRow("full pinyin, upper case")
            << u"XianJin"_s << QStringList {u"现金"_s} << u"DONGFANG"_s << QStringList {u"东方电子科技"_s}
            << u"现金"_s << u"东方电子科技"_s;
        // The finder accepts either reading of a character: zhangc reaches the customer through
        // zhang, a reading 长 has beside chang, and yh lists both accounts.
        QTest::newRow("行 and 长 in both readings")
            << u"yh"_s << QStringList {u"工商银行"_s, u"建设银行"_s} << u"zhangc"_s
            << QStringList {u"长城贸易"_s} << u"工商银行"_s << u"长城贸易"_s;
        // Latin letters and digits in a name match themselves, lower case matching upper: abc2
        // finds the name that begins ABC2.
        QTest::newRow("letters and digits of the name")
            << u"xj"_s << QStringList {u"现金"_s} << u"abc2"_s << QStringList {u"ABC2号店"_s} << u"现金"_s
            << u"ABC2号店"_s;
        // With the popup hidden, Return goes to the line edit and qwe9 stays as the customer text.
        QTest::newRow("no customer matches: kept as typed")
            << u"gs"_s << QStringList {u"工商银行"_s} << u"qwe9"_s << QStringList {} << u"工商银行"_s
            << u"qwe9"_s;
    }
    void accountAndCustomerFoundByPinyin()
    {
        QFETCH(QString, accountLetters);
        QFETCH(QStringList, accountsOffered);
        QFETCH(QString, customerLetters);
        QFETCH(QStringList, customersOffered);
        QFETCH(QString, storedAccount);
        QFETCH(QString, storedCustomer);

        // The Ledger already adds one account; these two are also type 1, so all three pass the
        // session's account filter.
        Ledger ledger;
        addAccount(u"建设银行"_s);
        addAccount(u"现金"_s, 1);
        for (const QString &name : {u"东方电子科技"_s, u"长城贸易"_s, u"ABC2号店"_s})
            addCustomer(name);
        Forms forms;
        forms.newEntry(Income);
        // show returns only after this script has run and the form has closed; the row is read
        // back after that.
        show(ledger, forms, [&](QDialog *d) {
            d->activateWindow(); // as the shown form is: the list typed on has the focus
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto *account = child<QComboBox>(d, "ComboBox1");
            auto *customer = child<QComboBox>(d, "ComboBox5");
            QCOMPARE(typeAndPick(account, accountLetters), accountsOffered);
            QCOMPARE(account->currentText(), storedAccount);
            QCOMPARE(typeAndPick(customer, customerLetters), customersOffered);
            QCOMPARE(customer->currentText(), storedCustomer);
            // Edit2 takes the amount, without which no entry is stored.
            type(d, "Edit2", u"80"_s);
            click(d, "BitBtn1");
        });
        // The entry with the highest key is taken as the one just stored.
        const QVariantMap stored = entry(lastEntryIndex());
        QCOMPARE(stored.value(u"MoneyUser"_s).toString(), storedCustomer);
        // MoneyAccount holds the account's key, so its name is looked up in Account.
        const QVariantMap account = row(
            u"Select AccountName From Account Where AccountIndex = ?"_s, {stored.value(u"MoneyAccount"_s)});
        QCOMPARE(account.value(u"AccountName"_s).toString(), storedAccount);
    }
};

QUILL_TEST_MAIN(TestPinyinEntry)
#include "tst_pinyinentry.moc"
