/*
 * A dialog that collects a statistics range: an optional set of accounts and an optional span of
 * dates, each switched on by its own check box. Each show from the program reloads the account
 * list from the Account table under the session's account-book filter, which also drops any
 * earlier selection. Callers read the choice through the getters after the dialog closes. They
 * check accountRange and dateRange before using the list or the dates.
 */
#include "accounts/AccountChoseForm.h"

#include "accounts/AccountOverview.h"
#include "platform/Seams.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/FormParts.h"
#include "widgets/PinyinFinder.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Date boxes start disabled, and only ticking the date check box enables them. Until then the
// default month shows greyed out.
QDateEdit *makeDateBox(QWidget *parent, const char *name, const QString &accessibleName, const QDate &date)
{
    QDateEdit *box = MakeDateBox(parent, name);
    box->setDate(date);
    box->setAccessibleName(accessibleName);
    box->setEnabled(false);
    return box;
}
} // namespace

TFormAccountChose::TFormAccountChose(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormAccountChose"));
    setWindowTitle(QStringLiteral("统计范围选择"));

    accountBox = new QCheckBox(QStringLiteral("帐户范围"), this);
    accountBox->setObjectName(QStringLiteral("CheckBox1"));
    accountList = new QListWidget(this);
    accountList->setObjectName(QStringLiteral("ListBox1"));
    // MultiSelection lets each click toggle one row without Ctrl, so any number of accounts,
    // including none, can be chosen.
    accountList->setSelectionMode(QAbstractItemView::MultiSelection);
    accountList->setAccessibleName(QStringLiteral("统计帐户"));
    PinyinFinder::attach(accountList);
    accountList->setEnabled(false);
    dateBox = new QCheckBox(QStringLiteral("日期范围"), this);
    dateBox->setObjectName(QStringLiteral("CheckBox2"));
    // The month of the day the program started; kept as the user changes it.
    const QDate started = Platform::Today();
    startEdit = makeDateBox(
        this, "DateTimePicker1", QStringLiteral("开始日期"), Accounts::FirstDayOfMonth(started));
    endEdit
        = makeDateBox(this, "DateTimePicker2", QStringLiteral("结束日期"), Accounts::LastDayOfMonth(started));
    connect(accountBox, &QCheckBox::toggled, accountList, &QWidget::setEnabled);
    connect(dateBox, &QCheckBox::toggled, this, [this](bool on) {
        startEdit->setEnabled(on);
        endEdit->setEnabled(on);
    });

    auto *fields = new QGridLayout;
    fields->addWidget(accountBox, 0, 0, 1, 3);
    fields->addWidget(accountList, 1, 0, 1, 3);
    fields->addWidget(dateBox, 2, 0, 1, 3);
    fields->addWidget(startEdit, 3, 0);
    fields->addWidget(MakeLabel(this, QStringLiteral("至")), 3, 1, Qt::AlignCenter);
    fields->addWidget(endEdit, 3, 2);

    QAction *actionYes = nullptr;
    QAction *actionCancel = nullptr;
    QHBoxLayout *buttons = YesCancelButtons(this, &actionYes, &actionCancel);
    connect(actionYes, &QAction::triggered, this, &QDialog::accept);
    connect(actionCancel, &QAction::triggered, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(280, 340);
}

void TFormAccountChose::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized dialog.
    // Skipping them keeps a reload from wiping the user's selection.
    if (!event->spontaneous())
        FormShow();
}

void TFormAccountChose::FormShow()
{
    // The list is cleared before querying so that a second show does not duplicate rows. If the
    // query fails, the list stays empty.
    accountList->clear();
    Query accounts;
    if (!RunQuery(accounts,
            Sql("Select * From Account Where (AccountIndex > 1)") + Session().AccountBookFilter,
            QStringLiteral("帐户读入失败")))
        return;
    for (accounts.first(); !accounts.eof(); accounts.next())
        accountList->addItem(accounts.text(QStringLiteral("AccountName")));
}

bool TFormAccountChose::accountRange() const
{
    return accountBox->isChecked();
}

QStringList TFormAccountChose::selectedAccounts() const
{
    QStringList names;
    for (int i = 0; i < accountList->count(); ++i)
        if (accountList->item(i)->isSelected())
            names.append(accountList->item(i)->text());
    return names;
}

bool TFormAccountChose::dateRange() const
{
    return dateBox->isChecked();
}

// Returns the box's date whether or not the date range is ticked; dateRange says whether it
// applies.
QDate TFormAccountChose::startDate() const
{
    return startEdit->date();
}

QDate TFormAccountChose::endDate() const
{
    return endEdit->date();
}
