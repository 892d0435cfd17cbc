/*
 * Builds a temporary shop database and installs a fixed clock, recording dialogs and a recording
 * printer in process-wide slots for as long as one ClosureShop lives. Its helpers write sales and
 * returns straight into the tables; tests then drive controllers or printing and read the
 * recorders. Construct it before creating a controller, and keep one alive at a time, because
 * construction and destruction replace the same global slots.
 */
#pragma once

#include "platform/catalogue_window.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/temp_database.h"

#include <QDateTime>
#include <QString>

// The evening of 10 March 2024 at a counter worked by the administrator (user 1), with
// the shop's texts, recording dialogs, window and printer.
struct ClosureShop {
    // Must stay declared before the clock, which is initialised from it.
    QDateTime now{QDate(2024, 3, 10), QTime(18, 0)};
    FixedClock clock{now};
    TempDatabase t;
    RecordingDialogs dialogs;
    RecordingCatalogueWindow window;
    RecordingPrintService printer;
    QHash<QString, Translator::Table> savedTables = Translator::instance().tables();
    QString savedLanguage = Translator::instance().language();

    explicit ClosureShop(const QString &language = QStringLiteral("ar"))
    {
        Clock::install(&clock);
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage(language);
        t.env().services().setLang(language);
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        t.store().setString("id", "1");
        t.store().setString("name", "سارة");
    }
    ~ClosureShop()
    {
        // Registered controllers go first, while the clock, dialogs and printer are still
        // installed and the database is still open.
        Registry::instance().clear();
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
        Clock::install(nullptr);
        Translator::instance().setLanguage(savedLanguage);
        Translator::instance().setTables(savedTables);
    }

    static QString at(int hour, int minute = 0)
    {
        return localIsoTimestamp(QDateTime(QDate(2024, 3, 10), QTime(hour, minute)));
    }
    // For a network sale cashPart is the share paid in cash: 100 with a cashPart of 40 counts as
    // 60 network and 40 cash.
    qint64 sale(const char *method, const char *kind, double amount, const QString &createdAt, double cashPart = 0)
    {
        return t.db().insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                             "selected_payment_method, selected_network_or_cash_payment, created_at, user_id, cash_amount) "
                             "VALUES (?, 0, 0, ?, ?, ?, ?, 1, ?)",
                             {amount, amount, method, kind, createdAt, cashPart});
    }
    qint64 giveBack(const char *refund, double amount, const QString &createdAt)
    {
        // The returned invoice is dated 2023 and then marked as belonging to closure 99, so its
        // 999 stays out of the shift's sales and the return row alone affects the figures.
        const qint64 original = sale("cash", "cash_payment", 999, "2023-01-01T00:00:00.000");
        t.db().update("UPDATE sales_invoices SET closure_id = 99 WHERE id = ?", {original});
        return t.db().insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
                             "final_return_amount, refund_method, created_at, user_id) VALUES (?, ?, 0, ?, ?, ?, 1)",
                             {original, amount, amount, refund, createdAt});
    }
    const RecordingDialogs::Snack *lastSnack() const { return dialogs.snacks.empty() ? nullptr : &dialogs.snacks.back(); }
};
