/*
 * Prints two summaries. Each Run first fills a pool table through WritePool, then reads that
 * table's enabled rows in index order and passes them to PrintReport with the template file.
 * MonthSummary first takes its scope from an account-and-date dialog and shows progress while the
 * pool is written.
 */
#include "reports/SummaryPrints.h"

#include "accounts/AccountChoseForm.h"
#include "platform/Seams.h"
#include "printing/ReportEngine.h"
#include "reports/DailyStatistics.h"
#include "reports/MonthSummary.h"
#include "reports/ProgressForm.h"
#include "storage/PublicFunction.h"
#include "storage/ShareDM.h"

#include <QDialog>

namespace DailyStatistics {

void Run(QWidget *parent)
{
    // When the pool is not written, for example because no entry matches, no query is run and
    // nothing is printed.
    if (WritePool(Session()) != Outcome::Written)
        return;
    Query rows;
    if (!RunQuery(rows, Sql("Select * From PrintDay Where DayEnable = 1 Order By DayIndex"),
            QStringLiteral("打开数据库出错")))
        return;
    PrintReport(ReportTemplatePath(TemplateFile), rows, {}, parent);
}

} // namespace DailyStatistics

namespace MonthSummary {

void Run(TFormAccountChose *scopeDialog, TFormProgress *progress, QWidget *parent)
{
    if (Platform::ShowModal(scopeDialog) != QDialog::Accepted)
        return;
    const Scope scope = ScopeFromChoice(scopeDialog->accountRange(), scopeDialog->selectedAccounts(),
        scopeDialog->dateRange(), scopeDialog->startDate(), scopeDialog->endDate(), Session().CurrentDay);
    // WritePool reports its progress as positions that are shown in the progress window; 100 is
    // shown only after a successful write.
    const Outcome outcome = WritePool(scope, [progress](int position) { progress->ShowAt(position); });
    Query rows;
    bool read = false;
    if (outcome == Outcome::Written) {
        progress->ShowAt(100);
        read = RunQuery(rows, Sql("Select * From PrintTable Where PrintEnable = 1 Order By PrintIndex"),
            Texts::DatabaseOpenFailed);
    }
    // The progress window closes on every path after the dialog was accepted, and always before
    // any print starts.
    progress->close();
    if (read)
        PrintReport(ReportTemplatePath(TemplateFile), rows, {}, parent);
}

} // namespace MonthSummary
