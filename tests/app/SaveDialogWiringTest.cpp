/*
 * Follows a data pack download from the model, through the answered link request, to the save
 * dialog over the main window, which the test dismisses.
 */
#include "models/MarketTrendModel.h"

#include "ShellFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace vantrel {
namespace {

using testing::ShellTest;

TEST_F(ShellTest, ADataPackDownloadAsksForTheDestinationInASaveDialogOverTheMainWindow)
{
    start();
    showWindow();
    provider->script.marketDumpLink.answer(
        {.presigned_url = "https://packs.example.invalid/2024/daily-k-10d.parquet?sig=1"});
    QFileDialog* seen = nullptr;
    QString proposed;
    QWidget* parent = nullptr;
    // The modal dialog holds up its caller in an event loop of its own, so the timer is set before
    // the download starts and fires inside that loop. Rejecting the dialog there lets the download
    // call go on.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!seen)
            return;
        parent = seen->parentWidget();
        proposed = seen->selectedFiles().value(0).section(u'/', -1);
        seen->reject();
    });
    MarketTrendModel& model = viewModel().marketTrend();
    model.downloadDump(MarketDumpKind::dailyK10d);
    ASSERT_TRUE(executor->runUntil([&] { return model.dumpStatus() != "获取下载链接…"; }));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(parent, &window());
    EXPECT_EQ(proposed, QStringLiteral("daily-k-10d.parquet"));
    EXPECT_EQ(model.dumpStatus(), std::nullopt) << "a dismissed dialog leaves no status";
}

} // namespace
} // namespace vantrel
