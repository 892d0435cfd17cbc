/*
 * Opens the program's screens in Arabic and in English and collects the controls, drawn table
 * buttons and table cells that a screen reader could not name. The collectors return descriptions
 * of what they found, and the tests compare them with an empty list, so a failure prints the
 * widgets at fault. The Translator and the Router are shared by the whole process: LanguageState
 * puts the language back, and tests that open routes clear the pages while their host widget still
 * lives. The counter test goes further, with a line in the cart, the dialog shown after a sale and
 * a view switch worked through the accessibility interface.
 */
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/localization/my_translation.h"
#include "platform/registry.h"
#include "widget/local_sales_cart/local_sales_success_dialog.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "support/drawn_tables.h"
#include "support/temp_database.h"
#include "zatca_settings/ui/zatca_logs_screen.h"
#include "zatca_settings/ui/zatca_settings_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QStackedWidget>

#include <functional>
#include <QAbstractItemView>

#include <memory>

namespace {

// Every control a person can press or type into, without a text or an accessible name.
// A name in English words only (no Arabic letter), shown while the language is Arabic.
bool englishOnly(const QString &name)
{
    // One Arabic letter settles the answer at once, so a mixed name such as "فاتورة PDF" is not
    // English only. Otherwise three plain Latin letters are needed: "Tea 12" counts as English,
    // while "OK", "7" or a bare symbol does not and is accepted in either language.
    int latin = 0;
    for (const QChar ch : name) {
        if (ch.script() == QChar::Script_Arabic)
            return false;
        if (ch.isLetter() && ch.unicode() < 128)
            ++latin;
    }
    return latin >= 3;
}

// Looks at the root's descendants, hidden ones included, but not at the root itself. An entry
// gives the class and object name, with the offending name added when the fault is its language.
QStringList nameless(QWidget *root, bool arabic)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        QString shown;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            shown = b->text();
        else if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractSpinBox *>(w)
                 && !qobject_cast<QTextEdit *>(w))
            continue;
        // Parts that Qt builds inside a control (a spin box's line edit, a line edit's
        // clear button, a table's corner button) are named by the control.
        if (w->parentWidget() && (qobject_cast<QAbstractSpinBox *>(w->parentWidget())
                                  || qobject_cast<QAbstractItemView *>(w->parentWidget())
                                  || qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QLineEdit *>(w->parentWidget())))
            continue;
        // The accessible name wins, and one of blanks only counts as none. Only buttons have a
        // text to fall back on, so a line edit, combo box, spin box or text edit without an
        // accessible name is reported.
        const QString name = w->accessibleName().trimmed().isEmpty() ? shown.trimmed() : w->accessibleName().trimmed();
        if (name.isEmpty())
            out << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        else if (arabic && englishOnly(name))
            out << QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), name);
    }
    // Buttons a table draws in its cells are named like any other.
    for (const QString &button : drawn_tables::buttons(root)) {
        // The name is what follows the first space, so "x Print invoice" gives "Print invoice",
        // and an entry without a space has no name and is reported.
        const QString name = button.section(QLatin1Char(' '), 1);
        if (name.isEmpty() || (arabic && englishOnly(name)))
            out << QStringLiteral("drawn button %1").arg(button);
    }
    return out;
}

// Takes the current tables and language when it is constructed and restores them in its
// destructor, so they come back even when an ASSERT leaves the test early.
struct LanguageState {
    QHash<QString, Translator::Table> tables = Translator::instance().tables();
    QString language = Translator::instance().language();
    ~LanguageState()
    {
        Translator::instance().setTables(tables);
        Translator::instance().setLanguage(language);
    }
};

TEST(AccessibleNames, EInvoicingScreensNameEveryControlInBothLanguages)
{
    TempDatabase t;
    LanguageState saved;
    Translator::instance().setTables(MyTranslation::keys());
    // Holds functions that make the screens rather than the screens themselves, so each is built
    // anew after the language is set and no text from the language before is left in it.
    const std::pair<const char *, std::function<QWidget *()>> screens[] = {
        {"settings", [] { return new ZatcaSettingsScreen; }},
        {"logs", [] { return new ZatcaLogsScreen; }},
    };
    for (const char *lang : {"ar", "en"}) {
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        for (const auto &[name, make] : screens) {
            SCOPED_TRACE(std::string(lang) + " " + name);
            // The screen has no parent, so the pointer deletes it before the next language is set.
            std::unique_ptr<QWidget> screen(make());
            screen->show();
            QApplication::processEvents();
            EXPECT_EQ(nameless(screen.get(), std::string(lang) == "ar"), QStringList());
        }
    }
}

TEST(AccessibleNames, EveryScreenNamesEveryControlInBothLanguages)
{
    TempDatabase t;
    LanguageState saved;
    t.store().setString("id", "1");
    t.store().setString("userType", "admin");
    Translator::instance().setTables(MyTranslation::keys());
    QStackedWidget host;
    Router::instance().setHost(&host);
    registerAppRoutes(Router::instance());
    host.show();
    QStringList routes;
    // A name found among both the local and the online routes is opened once per language. The
    // splash page is left out, as it moves on to another route by itself.
    for (const RoutePage &p : localRoutes() + onlineRoutes())
        if (p.name != "/splash" && !routes.contains(p.name))
            routes << p.name;
    for (const char *lang : {"ar", "en"}) {
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        for (const QString &route : routes) {
            SCOPED_TRACE(std::string(lang) + " " + route.toStdString());
            // The stored mode has to match the route about to be opened: a name beginning with
            // "/online" runs in online mode, any other in local mode.
            t.store().setString("mode", route.startsWith("/online") ? "online" : "local");
            // Earlier pages are dropped first, so currentPage() below is the page of this route. A
            // route that does not open ends the whole test.
            ASSERT_TRUE(Router::instance().clearAllAndOpen(route));
            QApplication::processEvents();
            EXPECT_EQ(nameless(Router::instance().currentPage(), std::string(lang) == "ar"), QStringList());
        }
    }
    // The pages go while the host and the temporary database, both locals of this test, still
    // exist.
    Router::instance().clearPages();
    QApplication::processEvents();
}

} // namespace

namespace {

// Every cell of every table under the root, read as a screen reader reads it.
QStringList namelessCells(QWidget *root)
{
    // An entry reads like "QTableView cell 2,0", with row and column counted from zero. Views that
    // are hidden, have no model or offer no table interface are passed over, so a screen must be
    // shown before it is given to this function.
    QStringList out;
    for (QAbstractItemView *view : root->findChildren<QAbstractItemView *>()) {
        if (!view->isVisible() || !view->model())
            continue;
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
        QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
        if (!cells)
            continue;
        for (int r = 0; r < cells->rowCount(); ++r)
            for (int c = 0; c < cells->columnCount(); ++c)
                if (QAccessibleInterface *cell = cells->cellAt(r, c); !cell || cell->text(QAccessible::Name).trimmed().isEmpty())
                    out << QStringLiteral("%1 cell %2,%3").arg(QString::fromLatin1(view->metaObject()->className())).arg(r).arg(c);
    }
    return out;
}

TEST(AccessibleNames, CounterScreensNameEveryControlAndCellWithLinesAndAfterASale)
{
    TempDatabase t;
    LanguageState saved;
    t.store().setString("id", "1");
    t.store().setString("userType", "admin");
    t.store().setString("mode", "local");
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea", "111");
    t.addStock(tea, "default", 20);
    Translator::instance().setTables(MyTranslation::keys());
    QStackedWidget host;
    host.resize(1280, 800);
    Router::instance().setHost(&host);
    registerAppRoutes(Router::instance());
    host.show();
    struct View {
        const char *name;
        bool images, barcode;
    };
    // The view is chosen by two stored flags. The list is the case with both off, and the two are
    // never on together here.
    const View views[] = {{"grid", true, false}, {"list", false, false}, {"barcode", false, true}};
    for (const char *lang : {"ar", "en"}) {
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        for (const View &v : views) {
            SCOPED_TRACE(std::string(lang) + " " + v.name);
            // The flags are stored before the route is opened, so the page finds them there when
            // it is built.
            t.store().setBool("show_images", v.images);
            t.store().setBool("use_barcode", v.barcode);
            ASSERT_TRUE(Router::instance().clearAllAndOpen("/localSalesInvoiceAdd"));
            // Looked up again after each opening, because the pages of the round before have been
            // cleared.
            auto *cart = Registry::instance().find<LocalSalesCartController>();
            ASSERT_NE(cart, nullptr);
            ItemsModel item;
            item.itemsId = QString::number(tea);
            item.itemsNameAr = QStringLiteral("شاي");
            item.itemsNameEn = QStringLiteral("Tea");
            cart->addToCart(item, 2, std::nullopt, 5);
            QApplication::processEvents();
            QWidget *page = Router::instance().currentPage();
            // The line has been added and its events handled by now, so the cart's cells and the
            // controls in its rows are examined too, not just an empty counter.
            EXPECT_EQ(nameless(page, std::string(lang) == "ar"), QStringList());
            EXPECT_EQ(namelessCells(page), QStringList());

            // No sale is saved here: the dialog is opened on a notice filled in by hand, which
            // makes the rejected e-invoice easy to show in every round.
            SavedSaleNotice notice;
            notice.invoiceNumber = QStringLiteral("7");
            notice.finalAmount = 10;
            notice.paymentMethod = QStringLiteral("cash");
            notice.paymentChoice = QStringLiteral("cash_payment");
            // The e-invoice's outcome, which a refusal by the authority makes a person's matter.
            notice.eInvoice = QStringLiteral("The authority rejected the e-invoice; it will not be sent again: BR-KSA-37");
            notice.eInvoiceRejected = true;
            LocalSalesSuccessDialog *dialog = LocalSalesSuccessDialog::open(cart, notice, &host);
            QApplication::processEvents();
            EXPECT_EQ(nameless(dialog, std::string(lang) == "ar"), QStringList());
            auto *eInvoice = dialog->findChild<QLabel *>(QStringLiteral("eInvoice"));
            ASSERT_NE(eInvoice, nullptr);
            // The outcome is shown exactly as given, in English even in the Arabic round.
            // nameless() does not object, since it looks at controls and not at labels.
            EXPECT_EQ(eInvoice->text(), notice.eInvoice);
            EXPECT_FALSE(eInvoice->isHidden());
            dialog->close();
            QApplication::processEvents();
        }
    }
    // A screen reader's toggle action on a view switch changes the view as a click does.
    bool toggled = false;
    // The page left open is that of the last round: English, in the barcode view. Any named switch
    // that is not yet on will do.
    for (QToolButton *toggle : Router::instance().currentPage()->findChildren<QToolButton *>())
        if (toggle->isCheckable() && !toggle->isChecked() && !toggle->accessibleName().isEmpty()) {
            const auto before = std::pair(t.store().boolean("show_images"), t.store().boolean("use_barcode"));
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(toggle);
            ASSERT_TRUE(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QApplication::processEvents();
            // Turning a switch may change either flag or both, so the pair is compared as a whole.
            EXPECT_NE(std::pair(t.store().boolean("show_images"), t.store().boolean("use_barcode")), before)
                << toggle->accessibleName().toStdString();
            toggled = true;
            break;
        }
    // Without this the check would pass silently on a page where the loop found no switch to turn.
    EXPECT_TRUE(toggled);
    Router::instance().clearPages();
    QApplication::processEvents();
}

} // namespace
