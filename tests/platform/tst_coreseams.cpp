/*
 * Tests Platform's seams in a test main without windows: with no handlers each call takes a
 * default that never blocks, and handlers set through Seams::handlers() replace those defaults.
 * cleanup resets the handlers after every test so none reach the next one.
 */
#include "platform/Seams.h"
#include "support/CoreTestMain.h"

#include <QTest>

// The seams in a program without windows (the ledger generator, a core test): nothing blocks,
// what would have been shown goes to the log, and every question and dialog counts as declined.
class TestCoreSeams : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Platform::Seams::reset(); }

    void withoutWindowsNothingIsAccepted()
    {
        // ignoreMessage must precede the call; the logged line is the caption, a space, then the
        // text.
        QTest::ignoreMessage(QtWarningMsg, "提示 帐套已经备份");
        Platform::ShowMessage(QStringLiteral("帐套已经备份"), QStringLiteral("提示"));
        QTest::ignoreMessage(QtWarningMsg, "提示 是否删除？");
        // The question is logged as well, and with no handler the answer is no.
        QVERIFY(!Platform::AskYesNo(QStringLiteral("是否删除？"), QStringLiteral("提示")));
        QCOMPARE(Platform::ShowModal(nullptr), 0);
        QVERIFY(Platform::GetOpenFileName(nullptr, {}).isEmpty());
        QVERIFY(Platform::GetSaveFileName(nullptr, {}).isEmpty());
        QVERIFY(!Platform::OpenWithDesktop(QStringLiteral("/tmp")));
        QVERIFY(!Platform::ChoosePrinter(nullptr));
        Platform::BusyCursor busy; // nothing to show it on
        // With no handler, Today is the real current date.
        QCOMPARE(Platform::Today(), QDate::currentDate());
    }

    void scriptedAnswersStillWin()
    {
        auto &h = Platform::Seams::handlers();
        QStringList told;
        // One handler serves questions and errors alike; its return answers questions, here yes to
        // each, and for the error it is not asked for.
        h.message = [&](Platform::MessageKind kind, const QString &text, const QString &) {
            told << text;
            return kind == Platform::MessageKind::Question;
        };
        // ShowModal returns the handler's value even for a null dialog.
        h.modal = [](QDialog *) { return 1; };
        // The flag tells a save dialog from an open one, so one handler answers both.
        h.fileDialog = [](bool save, const Platform::FileDialogRequest &) {
            return save ? QStringLiteral("saved.ddb") : QStringLiteral("opened.ddb");
        };
        h.today = [] { return QDate(2026, 12, 31); };
        QVERIFY(Platform::AskYesNo(QStringLiteral("是否继续？"), QStringLiteral("提示")));
        Platform::ShowError(QStringLiteral("文件无法写入"));
        QCOMPARE(told, QStringList({QStringLiteral("是否继续？"), QStringLiteral("文件无法写入")}));
        QCOMPARE(Platform::ShowModal(nullptr), 1);
        QCOMPARE(Platform::GetSaveFileName(nullptr, {}), QStringLiteral("saved.ddb"));
        QCOMPARE(Platform::GetOpenFileName(nullptr, {}), QStringLiteral("opened.ddb"));
        QCOMPARE(Platform::Today(), QDate(2026, 12, 31));
    }
};

QUILL_CORE_TEST_MAIN(TestCoreSeams)
#include "tst_coreseams.moc"
