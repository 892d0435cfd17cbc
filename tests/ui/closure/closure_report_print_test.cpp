// The closing's Print reads the company while the cashier may leave the screen: the
// printing then finishes without touching the screen or its button.
#include "platform/print_service.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure_report.h"
#include "support/screen_shop.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A report whose company is read slowly, as a server's is.
class SlowCompanyReport : public LocalCashierClosureReport {
public:
    SlowCompanyReport(const QVariantMap &arguments, closure_print::CompanyReader company)
        : LocalCashierClosureReport(arguments, QStringLiteral("/localHome"), std::move(company), &MainLayoutFrame::localScreen,
                                    nullptr)
    {
    }
};

} // namespace

TEST(ClosureReportPrint, LeavingWhileTheCompanyIsReadFinishesThePrintQuietly)
{
    screen_test::ScreenShop shop(QStringLiteral("en"));
    RecordingPrintService printer;
    PrintService::install(&printer);
    auto gate = std::make_shared<QTimer>();
    gate->setSingleShot(true);
    bool read = false;
    closure_print::CompanyReader slow = [gate, &read]() -> QCoro::Task<std::optional<document_company::Header>> {
        const std::shared_ptr<QTimer> timer = gate;   // the lambda may be gone when this resumes
        bool *done = &read;
        timer->start(50);
        // The timer's own awaiter: a wait on its private timeout signal would be handed a null argument.
        co_await timer.get();
        *done = true;
        co_return document_company::Header{};
    };
    const QVariantMap row{{"cashier_name", "سارة"}, {"total_cash_sales", 10.0}, {"expected_cash", 10.0}};
    auto *report = new SlowCompanyReport(QVariantMap{{"closure_id", 7}, {"closure_data", row}}, slow);
    report->show();
    QPointer<QPushButton> print = report->printButton();
    ASSERT_TRUE(print);
    print->click();
    EXPECT_FALSE(print->isEnabled());
    delete report;   // the cashier goes home meanwhile
    EXPECT_TRUE(QTest::qWaitFor([&] { return read && !printer.jobs.empty(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return print.isNull(); }, 10000));
    PrintService::install(nullptr);
}
