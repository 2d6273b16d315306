/*
 * Builds the user-list dialog: a grid filled from the Power table through ADOQueryGrid, with edit,
 * delete and close buttons below it. Each show that comes from the program sets the new-user
 * action's visibility from the session's edition and requeries the list. Edit hands the selected
 * row's PowerIndex to the dialog given through setUserDialog and relists only when that dialog is
 * accepted. Delete relists only when Users::DeleteUser reports success. Grid rows are tied to
 * query records through the PowerIndex field.
 */
#include "ledgers/PowerForm.h"

#include "ledgers/PowerForm2.h"
#include "ledgers/UserManagement.h"
#include "platform/Seams.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"
#include "widgets/FormParts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {
// Field name, header text and pixel width of each grid column; the grid shows these three fields
// in this order.
const ListColumn Columns[] = {
    {"PowerName", "用户名称", 80},
    {"PowerKey", "用户密码", 80},
    {"PowerRange", "用户权限", 360},
};
} // namespace

TFormPower::TFormPower(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormPower"));
    setWindowTitle(QStringLiteral("用户权限管理"));

    grid = NewListGrid(this, "DBGridEh3", QStringLiteral("用户列表"), Columns);

    actionNew = NewAction(this, "ActionNew", QStringLiteral("新增用户"));
    actionEdit = NewAction(this, "ActionEdit", QStringLiteral("修改用户"));
    actionDelete = NewAction(this, "ActionDelete", QStringLiteral("删除用户"));
    actionCancel = NewAction(this, "ActionCancel", QStringLiteral("关闭窗口"));
    QPushButton *newButton = ActionButton(actionNew, this);
    QPushButton *editButton = ActionButton(actionEdit, this);
    QPushButton *deleteButton = ActionButton(actionDelete, this);
    QPushButton *closeButton = ActionButton(actionCancel, this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(newButton);
    buttons->addWidget(editButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    // The window's width is the grid's minimum width plus 24 pixels; the height starts at 300.
    resize(grid->minimumWidth() + 24, 300);

    setTabOrder(grid, newButton);
    setTabOrder(newButton, editButton);
    setTabOrder(editButton, deleteButton);
    setTabOrder(deleteButton, closeButton);

    // Adding users is a command of the multi-user edition; this edition cannot add one.
    actionNew->setEnabled(false);
    actionNew->setVisible(false);

    connect(actionEdit, &QAction::triggered, this, &TFormPower::ActionEditExecute);
    connect(actionDelete, &QAction::triggered, this, &TFormPower::ActionDeleteExecute);
    connect(actionCancel, &QAction::triggered, this, &QDialog::reject);
    // A double-click on any cell runs the same edit path as the button, acting on the selected
    // row.
    connect(grid, &QTableWidget::cellDoubleClicked, actionEdit, &QAction::trigger);
}

void TFormPower::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // A spontaneous show comes from the window system, such as restoring a minimized window, and
    // is skipped. Only visibility follows the edition here; the enabled state set in the
    // constructor is not touched.
    actionNew->setVisible(Session().MultiUserEdition);
    ListUsers();
    grid->setFocus();
}

void TFormPower::ListUsers()
{
    const int previousRow = selectedRow();
    // The selected user's key is read before the rows are cleared, since clearing them removes the
    // selection; FillListGrid gets it so that user can be selected again.
    const QVariant previous
        = previousRow < 0 ? QVariant() : ADOQueryGrid.valueAt(previousRow, QStringLiteral("PowerIndex"));
    grid->setRowCount(0);
    // When the query fails the grid stays empty, and RunQuery is given the database-open error
    // text.
    if (!RunQuery(ADOQueryGrid, Sql("Select * From Power"), Texts::DatabaseOpenFailed))
        return;
    FillListGrid(grid, ADOQueryGrid, Columns, QStringLiteral("PowerIndex"), previous);
}

int TFormPower::selectedRow() const
{
    return SelectedListRow(grid, ADOQueryGrid, QStringLiteral("PowerIndex"));
}

void TFormPower::ActionEditExecute()
{
    const int row = selectedRow();
    // Both a missing selection and a dialog never set through setUserDialog give the same prompt
    // to select a user.
    if (row < 0 || !userDialog) {
        Platform::ShowMessage(QStringLiteral("请先选中要修改的用户"));
        return;
    }
    // The request names edit mode and the PowerIndex of the query record behind the selected row.
    userDialog->Request = UserRequest {.Mode = Users::ModeEdit,
        .PowerIndex = ADOQueryGrid.valueAt(row, QStringLiteral("PowerIndex")).toLongLong()};
    if (Platform::ShowModal(userDialog) == QDialog::Accepted)
        ListUsers();
}

void TFormPower::ActionDeleteExecute()
{
    const int row = selectedRow();
    if (row < 0) {
        Platform::ShowMessage(QStringLiteral("请先选中要删除的用户"));
        return;
    }
    // DeleteUser gets the key, the name and the edition flag; the grid is requeried only when it
    // returns true.
    if (Users::DeleteUser(ADOQueryGrid.valueAt(row, QStringLiteral("PowerIndex")).toLongLong(),
            ADOQueryGrid.valueAt(row, QStringLiteral("PowerName")).toString(), Session().MultiUserEdition))
        ListUsers();
}
