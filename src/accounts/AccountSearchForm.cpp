/*
 * Builds the account search dialog: two text boxes and an OK/Cancel pair. Each show made by the
 * program clears both boxes and reloads the account names that PinyinFinder offers for the name
 * box, so the suggestions follow the account book filter in force. OK turns the two texts into
 * AccountSearchFragment and accepts the dialog. Cancel rejects it and leaves the fragment from the
 * last OK untouched. Callers read the fragment only after an accepted show.
 */
#include "accounts/AccountSearchForm.h"

#include "storage/PublicFunction.h"
#include "storage/Query.h"
#include "storage/ShareDM.h"
#include "widgets/FormParts.h"
#include "widgets/PinyinFinder.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStringListModel>
#include <QVBoxLayout>

TFormAccountSearch::TFormAccountSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormAccountSearch"));
    setWindowTitle(QStringLiteral("帐户记录搜索"));

    nameEdit = MakeLineEdit(this, "Edit1");
    remarkEdit = MakeLineEdit(this, "Edit2");
    // The model belongs to the dialog and is shared with the finder; loadAccountNames replaces its
    // whole list at each show.
    accountNames = new QStringListModel(this);
    PinyinFinder::attach(nameEdit, accountNames);
    auto *fields = new QGridLayout;
    fields->addWidget(BuddyLabel(QStringLiteral("帐户名称："), nameEdit, this), 0, 0);
    fields->addWidget(nameEdit, 0, 1);
    fields->addWidget(BuddyLabel(QStringLiteral("帐户备注："), remarkEdit, this), 1, 0);
    fields->addWidget(remarkEdit, 1, 1);

    QAction *actionYes = nullptr;
    QAction *actionCancel = nullptr;
    QHBoxLayout *buttons = YesCancelButtons(this, &actionYes, &actionCancel);
    connect(actionYes, &QAction::triggered, this, &TFormAccountSearch::ActionYesExecute);
    connect(actionCancel, &QAction::triggered, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(300, 120);
}

void TFormAccountSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show from the window system, such as a restore, keeps what the user has typed.
    if (event->spontaneous())
        return;
    nameEdit->clear();
    remarkEdit->clear();
    loadAccountNames();
    nameEdit->setFocus();
}

// The accounts of the account books in view, offered by pinyin as a name is typed.
void TFormAccountSearch::loadAccountNames()
{
    QStringList names;
    Query accounts;
    // A failed query leaves names empty. The finder then offers nothing rather than the names of
    // an earlier show.
    if (RunQuery(accounts,
            Sql("Select AccountName From Account Where (AccountIndex > 1)") + Session().AccountBookFilter
                + Sql(" Order By AccountIndex"),
            Texts::DatabaseOpenFailed))
        for (accounts.first(); !accounts.eof(); accounts.next())
            names.append(accounts.text(QStringLiteral("AccountName")));
    accountNames->setStringList(names);
}

void TFormAccountSearch::ActionYesExecute()
{
    // Both texts are taken as typed and are not trimmed, so leading or trailing spaces are part of
    // the text searched for.
    AccountSearchFragment = Accounts::AccountSearchCondition(nameEdit->text(), remarkEdit->text());
    accept();
}

namespace Accounts {
Sql AccountSearchCondition(const QString &name, const QString &remark)
{
    Sql condition;
    // instr > 0 matches the text anywhere in the column. For example, a name and an empty remark
    // give a single " And (instr(AccountName, …) > 0)" clause, and two empty boxes give an empty
    // Sql.
    if (!name.isEmpty())
        condition += Sql(" And (instr(AccountName, ") + Sql::value(name) + Sql(") > 0)");
    if (!remark.isEmpty())
        condition += Sql(" And (instr(AccountRemark, ") + Sql::value(remark) + Sql(") > 0)");
    return condition;
}
} // namespace Accounts
