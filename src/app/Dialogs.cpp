/*
 * Creates every dialog in the fixed start-up order, all parented to owner, and wires together the
 * ones that need each other. The account action dialog gets the account dialog, the receivables
 * list gets the entry form, the ledger chooser gets the ledger dialog, login gets the online
 * service, and user management gets its user dialog. The entry form also gets a callback into the
 * matching dialog. answerAccountActions turns the account action dialog's three entry signals into
 * the entry and transfer forms.
 */
#include "app/Dialogs.h"

#include "accounts/AccountChoseForm.h"
#include "accounts/AccountForm.h"
#include "accounts/AccountForm2.h"
#include "accounts/AccountSearchForm.h"
#include "accounts/ChoseForm.h"
#include "app/OnlineServiceForm.h"
#include "journal/AskForm.h"
#include "journal/DrawForm.h"
#include "journal/EntryRules.h"
#include "journal/GetPayForm.h"
#include "ledgers/DBChoseForm.h"
#include "ledgers/DBForm.h"
#include "ledgers/LoginForm.h"
#include "ledgers/PowerForm.h"
#include "ledgers/PowerForm2.h"
#include "platform/Seams.h"
#include "receivables/GetPayForm2.h"
#include "receivables/GetPayForm3.h"
#include "receivables/GetPayForm4.h"
#include "reports/CakeForm.h"
#include "reports/MakeReportForm.h"
#include "reports/ProgressForm.h"

#include <functional>

ProgramDialogs::ProgramDialogs(QWidget *owner)
{
    // The order is the program's start-up order; keep each dialog at its place.
    account = new TFormAccount(owner);
    chose = new TFormChose(owner);
    getPay = new TFormGetPay(owner);
    ask = new TFormAsk(owner);
    makeReport = new TFormMakeReport(owner);
    draw = new TFormDraw(owner);
    // The account action dialog needs the account dialog, created first, for its 修改帐户.
    account2 = new TFormAccount2(account, owner);
    // connect needs account2 to exist. getPay and draw are read through this only when a signal
    // fires.
    answerAccountActions();
    progress = new TFormProgress(owner);
    online = new TFormOnline(owner);
    getPay2 = new TFormGetPay2(owner);
    getPay2->setEntryForm(getPay);
    cake = new TFormCake(owner);
    getPay3 = new TFormGetPay3(owner);
    accountChose = new TFormAccountChose(owner);
    db = new TFormDB(owner);
    dbChose = new TFormDBChose(db, owner);
    login = new TFormLogin(owner);
    login->setOnlineServiceDialog(online);
    accountSearch = new TFormAccountSearch(owner);
    getPay4 = new TFormGetPay4(owner);
    // bind_front fixes getPay4 as the object, so the entry form calls the chooser later with only
    // the remaining arguments.
    getPay->setSettledRecordChooser(std::bind_front(&TFormGetPay4::chooseRecordToSettle, getPay4));
    power = new TFormPower(owner);
    power2 = new TFormPower2(owner);
    // The user management dialog reaches its user dialog through this setter, so power2 must
    // already exist.
    power->setUserDialog(power2);
}

void ProgramDialogs::answerAccountActions()
{
    const auto newEntry = [this](const QString &kind, const QString &accountName) {
        // The request is replaced whole. Fields not named take their defaults rather than keeping
        // values from the previous request, and FixedAccountName carries the account the entry is
        // for.
        getPay->Request = EntryRequest {
            .EntryMode = EntryTexts::ModeNew, .EntryKind = kind, .FixedAccountName = accountName};
        // The entry form runs modally inside the signal, so account2's reject in answer happens
        // only after this form has closed.
        Platform::ShowModal(getPay);
    };
    QObject::connect(account2, &TFormAccount2::incomeRequested, account2,
        [newEntry](const QString &accountName) { newEntry(EntryTexts::KindIncome, accountName); });
    QObject::connect(account2, &TFormAccount2::expenseRequested, account2,
        [newEntry](const QString &accountName) { newEntry(EntryTexts::KindExpense, accountName); });
    // account2 is the connection's context, so these handlers are dropped together with it.
    QObject::connect(
        account2, &TFormAccount2::transferRequested, account2, [this](const QString &accountName) {
            draw->Request = DrawRequest {accountName};
            Platform::ShowModal(draw);
        });
}
