#pragma once

// The two summary prints: their dialogs, the pool each writes (DailyStatistics, MonthSummary)
// and the print.

class QWidget;
class TFormAccountChose;
class TFormProgress;

namespace DailyStatistics {
// ActionResearchReport: the pool and its print; nothing at all when no entry matches.
void Run(QWidget *parent = nullptr);
} // namespace DailyStatistics

namespace MonthSummary {
// ActionMoneyMonth: the scope dialog, the progress window, the pool and the print.
void Run(TFormAccountChose *scopeDialog, TFormProgress *progress, QWidget *parent = nullptr);
} // namespace MonthSummary
