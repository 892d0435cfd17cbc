// A sale or purchase the server stored without a readable number: its saved dialog says
// the number could not be read, in the screen's language, never a blank number.
#include "core/class/server_write.h"
#include "platform/translator.h"
#include "support/test_env.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"
#include "widget/local_sales_cart/local_sales_success_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <QStringList>

namespace {

// Gathers the text of every label below w at any depth, so a test can look for a whole line
// without knowing how the dialog is laid out.
QStringList labels(const QWidget &w)
{
    QStringList out;
    for (const QLabel *l : w.findChildren<QLabel *>())
        out << l->text();
    return out;
}

} // namespace

TEST(SavedNumberUnread, TheSavedDialogsSayTheNumberCouldNotBeRead)
{
    // Each pass makes its own TestEnv, so settings written for "en" are gone before "ar" starts.
    for (const char *lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        TestEnv env;
        env.services().setLang(QString::fromLatin1(lang));
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        const QString unread = trKey("210") + online_texts::numberUnread();

        SavedSaleNotice sale;
        // Amount and payment are filled in but no number is assigned: that is the case under test.
        sale.finalAmount = 10;
        sale.paymentMethod = QStringLiteral("cash");
        sale.paymentChoice = QStringLiteral("cash_payment");
        QWidget host;
        LocalSalesSuccessDialog *saleDialog = LocalSalesSuccessDialog::open(nullptr, sale, &host);
        ASSERT_NE(saleDialog, nullptr);
        EXPECT_TRUE(labels(*saleDialog).contains(unread)) << labels(*saleDialog).join(" | ").toStdString();
        // contains() on a string list compares whole entries, so only a label holding the bare
        // caption fails here; the caption followed by the message does not match it.
        EXPECT_FALSE(labels(*saleDialog).contains(trKey("210")));

        SavedPurchaseNotice purchase;
        purchase.finalAmount = 10;
        purchase.paymentMethod = QStringLiteral("cash");
        const PurchaseSavedDialog purchaseDialog(nullptr, purchase);
        EXPECT_TRUE(labels(purchaseDialog).contains(unread)) << labels(purchaseDialog).join(" | ").toStdString();
        EXPECT_FALSE(labels(purchaseDialog).contains(trKey("210")));
    }
    // The translator is a singleton that outlives each TestEnv, so the loop's last language must
    // not stay set for later tests.
    Translator::instance().setLanguage(QString());
}
