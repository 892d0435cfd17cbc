// Closing the main window ends the process: a sale under way is named and can be gone
// back to, whether its screen is shown or it was left for another screen.
#include "app/my_app.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/localization/my_translation.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "support/first_read.h"
#include "support/key_stream.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

struct Closing {
    QStringList texts;   // of the question shown
    bool shown = false;
};

// Presses the question's button that reads `press` as soon as it is up, keeping its texts;
// `first` meets the question before that.
Closing closeAndAnswer(MyApp &app, const QString &press, const std::function<void(QWidget *)> &first = {})
{
    Closing seen;
    // The question is modal: it is answered from inside its own event loop once it is up.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *question = QApplication::activeModalWidget();
        if (!question || !question->isVisible())
            return;
        poll.stop();
        seen.shown = true;
        const QPointer<QWidget> asked(question);
        if (first)
            first(question);
        if (!asked || !asked->isVisible())
            return;
        for (QLabel *l : question->findChildren<QLabel *>())
            seen.texts << l->text();
        QPushButton *chosen = nullptr;
        for (QPushButton *b : question->findChildren<QPushButton *>()) {
            seen.texts << b->text();
            if (b->text() == press)
                chosen = b;
        }
        if (chosen)
            chosen->click();
        else
            question->close();
    });
    poll.start();
    app.window()->close();
    QApplication::processEvents();
    return seen;
}

// A Local shop signed in as its administrator in one language, with tea sold by the piece.
void signedInShop(TempDatabase &db, const char *lang)
{
    for (const auto &[key, value] : {std::pair{"mode", "local"}, {"local_step", "2"}, {"id", "1"}, {"userName", "admin"},
                                     {"name", "Admin"}, {"userType", "admin"}, {"lang", lang}})
        db.store().setString(key, value);
    db.env().services().init();
    const qint64 drinks = db.addCategory("مشروبات", "Drinks");
    const qint64 tea = db.addItem(drinks, "شاي", "Tea", "6281000000011");
    db.addUnit(tea, "حبة", "Piece", 2.5, 10);
}

} // namespace

TEST(WindowCloseWithASale, TheQuestionNamesTheSaleAndGoesBackToIt)
{
    TempDatabase db;
    signedInShop(db, "en");
    {
        MyApp app;
        app.start();
        Router &router = Router::instance();
        router.clearAllAndOpen("/localSalesInvoiceAdd");
        ASSERT_TRUE(first_read::waitCatalogue());
        auto *cart = Registry::instance().find<LocalSalesCartController>();
        auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
        ASSERT_TRUE(cart && picker && !picker->allItems().empty());
        cart->addToCart(picker->allItems().front(), 2, QString("Piece"), 2.5);

        // On the sales screen: named, and "back" keeps everything. Its default is "back";
        // a scan (5 ms a key) while it is up answers nothing and is told so.
        bool answeredByScan = false;
        QString defaultButton, refusal;
        Closing seen = closeAndAnswer(app, trKey("sale_in_progress_back"), [&](QWidget *question) {
            const QPointer<QWidget> asked(question);
            for (QPushButton *b : question->findChildren<QPushButton *>())
                if (b->isDefault())
                    defaultButton = b->text();
            key_stream::KeyStream keys(question, key_stream::KeyStream::Delivery::ThroughWindow);
            keys.scan("6281000000011");
            keys.scan("6281000000011 ");
            answeredByScan = !asked || !asked->isVisible();
            if (!answeredByScan)
                if (auto *line = question->findChild<QLabel *>("scanRefused"); line && line->isVisibleTo(question))
                    refusal = line->text();
        });
        ASSERT_TRUE(seen.shown);
        ASSERT_FALSE(answeredByScan);
        EXPECT_EQ(defaultButton, trKey("sale_in_progress_back"));
        EXPECT_FALSE(refusal.isEmpty());
        EXPECT_TRUE(seen.texts.contains(trKey("sale_in_progress_close"))) << seen.texts.join(" | ").toStdString();
        EXPECT_TRUE(app.window()->isVisible());
        EXPECT_EQ(db.store().getString("id"), QString("1"));
        ASSERT_EQ(Registry::instance().find<LocalSalesCartController>()->lineCount(), 1);

        // Another screen opened over it, or the sales screen closed with the sale held: named
        // too, and "back" brings the sale back.
        router.openFromMenu("/localHome");
        seen = closeAndAnswer(app, trKey("sale_in_progress_back"));
        EXPECT_TRUE(seen.texts.contains(trKey("sale_in_progress_close"))) << seen.texts.join(" | ").toStdString();
        EXPECT_EQ(router.currentRoute(), "/localSalesInvoiceAdd");
        router.clearAllAndOpen("/localHome");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Registry::instance().find<LocalSalesCartController>(), nullptr);
        seen = closeAndAnswer(app, trKey("sale_in_progress_back"));
        EXPECT_TRUE(seen.texts.contains(trKey("sale_in_progress_close"))) << seen.texts.join(" | ").toStdString();
        EXPECT_EQ(router.currentRoute(), "/localSalesInvoiceAdd");
        ASSERT_TRUE(first_read::waitCatalogue());
        ASSERT_NE(Registry::instance().find<LocalSalesCartController>(), nullptr);
        EXPECT_EQ(Registry::instance().find<LocalSalesCartController>()->lineCount(), 1);

        // An emptied cart asks the plain question.
        Registry::instance().find<LocalSalesCartController>()->clearCart();
        seen = closeAndAnswer(app, trKey("17"));
        EXPECT_TRUE(seen.texts.contains(trKey("18"))) << seen.texts.join(" | ").toStdString();
        EXPECT_FALSE(seen.texts.contains(trKey("sale_in_progress_close")));
        EXPECT_TRUE(app.window()->isVisible());
    }
    Router::instance().clearPages();
    Registry::instance().clear();
    Translator::instance().setLanguage("");
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// On the home page the window's close asks whether to close the program, which is what
// Yes does, and with a sale held its button says that it closes, in both languages.
TEST(WindowCloseFromHome, TheQuestionAsksToCloseTheProgram)
{
    for (const char *lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        TempDatabase db;
        signedInShop(db, lang);
        const bool arabic = QLatin1String(lang) == QLatin1String("ar");
        const QString closing = arabic ? QStringLiteral("إغلاق") : QStringLiteral("close");
        const QString mark = arabic ? QStringLiteral("؟") : QStringLiteral("?");
        const auto asksToClose = [&](const QStringList &texts) {
            for (const QString &t : texts)
                if (t.contains(closing, Qt::CaseInsensitive) && t.trimmed().endsWith(mark))
                    return true;
            return false;
        };
        {
            MyApp app;
            app.start();
            Router &router = Router::instance();
            router.clearAllAndOpen("/localHome");
            Closing seen = closeAndAnswer(app, trKey("17"));
            ASSERT_TRUE(seen.shown);
            EXPECT_TRUE(asksToClose(seen.texts)) << seen.texts.join(" | ").toStdString();
            EXPECT_TRUE(app.window()->isVisible());

            router.clearAllAndOpen("/localSalesInvoiceAdd");
            ASSERT_TRUE(first_read::waitCatalogue());
            auto *cart = Registry::instance().find<LocalSalesCartController>();
            auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
            ASSERT_TRUE(cart && picker && !picker->allItems().empty());
            cart->addToCart(picker->allItems().front(), 1, QString("Piece"), 2.5);
            router.openFromMenu("/localHome");
            seen = closeAndAnswer(app, trKey("sale_in_progress_back"));
            EXPECT_TRUE(asksToClose(seen.texts)) << seen.texts.join(" | ").toStdString();
            EXPECT_TRUE(seen.texts.contains(trKey("sale_in_progress_leave")));
            EXPECT_TRUE(trKey("sale_in_progress_leave").contains(closing, Qt::CaseInsensitive))
                << trKey("sale_in_progress_leave").toStdString();
        }
        Router::instance().clearPages();
        Registry::instance().clear();
    }
    Translator::instance().setLanguage("");
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
