/*
 * Builds the dashboard's state from a static card table, the stored user type and name, the
 * current language and the clock. onInit() fills the full card list and shows a first time before
 * starting the one-second timer. Search, category and language changes all end in applyFilters(),
 * which rebuilds the visible list from the full one, raises the revision and asks for a redraw.
 * The local variant also runs a coroutine once its base has started, which may open the company
 * form after a first administrator was created.
 */
#include "controller/home/home_controller.h"

#include "platform/catalogue_window.h"
#include "core/functions/bounded_text.h"
#include "core/functions/built_in_text.h"

#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/company_info_data/local_company_info_data.h"
#include "platform/clock.h"
#include "platform/translator.h"

#include <QCoroTimer>

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QTimer>

namespace {

bool arabic()
{
    return Translator::instance().language() == QLatin1String("ar");
}

QString pick(const char *ar, const char *en)
{
    return arabic() ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

// One card in both modes and both languages. The route also serves as the card's identity when
// titles are renewed after a language switch, so it must be unique within its column. The category
// must equal an id from titleCategories(), or the card appears only under "all".
struct CardRow {
    const char *local;
    const char *online;
    const char *ar;
    const char *en;
    const char *icon;
    // Alpha comes first: 0xFF4CAF50 is opaque, with red 76, green 175 and blue 80.
    quint32 argb;
    const char *category;
};

// Rows after the first twelve are for administrators only.
constexpr int kEveryUserCards = 12;
// Order matters: loadAllItems() counts rows from 0, so 0 to 11 go to every user, while Settings
// (12) and Backup (13) need an administrator. A new card for everyone belongs before Settings,
// with kEveryUserCards raised by one.
const CardRow kCards[] = {
    {"/localSalesInvoiceView", "/onlineSalesInvoiceView", "فواتير مبيعات", "Sales Invoices", "receipt", 0xFF4CAF50, "sales"},
    {"/localSalesInvoiceAdd", "/onlineSalesInvoiceAdd", "بيع", "Sales", "cart_add", 0xFF388E3C, "sales"},
    {"/localReturnsSalesInvoiceView", "/onlineReturnsSalesInvoiceView", "مرتجع بيع", "Sales Returns", "assignment_return", 0xFF66BB6A, "sales"},
    {"/localPurchasesInvoiceView", "/onlinePurchasesInvoiceView", "فواتير مشتريات", "Purchase Invoices", "cart", 0xFFFF9800, "purchases"},
    {"/localPurchasesInvoiceAdd", "/onlinePurchasesInvoiceAdd", "شراء", "Purchase", "business_add", 0xFFF57C00, "purchases"},
    {"/localCustomersView", "/onlineCustomersView", "العملاء", "Customers", "people", 0xFF9C27B0, "customers"},
    {"/localCustomersAdd", "/onlineCustomersAdd", "إضافة عميل", "Add Customer", "person_add", 0xFF7B1FA2, "customers"},
    {"/localSupplierView", "/onlineSupplierView", "الموردين", "Suppliers", "truck", 0xFF3F51B5, "customers"},
    {"/localCategoriesView", "/onlineCategoriesView", "التصنيفات", "Categories", "category", 0xFF009688, "products"},
    {"/localItemsView", "/onlineItemsView", "المنتجات", "Products", "inventory", 0xFF00BCD4, "products"},
    {"/localStockView", "/onlineStockView", "المخزون", "Stock", "warehouse", 0xFF795548, "products"},
    {"/localFinancialReportsView", "/onlineFinancialReportsView", "التقارير المالية", "Financial Reports", "chart", 0xFF03A9F4, "reports"},
    {"/localSettings", "/onlineSettings", "الإعدادات", "Settings", "settings", 0xFF757575, "settings"},
    {"/localBackup", "/onlineBackup", "النسخ الاحتياطي", "Backup", "backup", 0xFF1E88E5, "settings"},
};

} // namespace

HomeController::HomeController(Mode mode) : m_mode(mode), m_myServices(MyServices::find())
{
    titleCategories();
    // The cards, the categories and the user's shown name are in the screen's language,
    // also after a switch made while the dashboard is open; the chosen category and the
    // query stay.
    connect(&Translator::instance(), &Translator::languageChanged, this, [this] {
        initializeData();
        titleCategories();
        // Cards hold finished text, so each is matched to its table row by route, which does not
        // depend on language. Retitling in place keeps the set of cards that the user type allowed
        // at the start.
        for (HomeCard &card : m_allCards)
            for (const CardRow &c : kCards)
                if (card.route == QLatin1String(m_mode == Mode::Local ? c.local : c.online))
                    card.title = pick(c.ar, c.en);
        // Visible cards are copies with the old titles, and the query is now compared with the new
        // ones, so the result can differ: "sales" matches English titles but no Arabic one.
        applyFilters();
    });
}

void HomeController::titleCategories()
{
    m_cardCategories = {
        {QStringLiteral("all"), pick("الكل", "All"), QStringLiteral("dashboard")},
        {QStringLiteral("sales"), pick("المبيعات", "Sales"), QStringLiteral("cart")},
        {QStringLiteral("purchases"), pick("المشتريات", "Purchases"), QStringLiteral("bag")},
        {QStringLiteral("customers"), pick("العملاء", "Customers"), QStringLiteral("people")},
        {QStringLiteral("products"), pick("المنتجات", "Products"), QStringLiteral("inventory")},
        {QStringLiteral("reports"), pick("التقارير", "Reports"), QStringLiteral("chart")},
        {QStringLiteral("settings"), pick("الإعدادات", "Settings"), QStringLiteral("settings")},
    };
}

void HomeController::onInit()
{
    initializeData();
    loadAllItems();
    // Fills the time at once; otherwise it would stay empty until the timer's first tick a second
    // later. Its update() also announces the cards loaded just before.
    updateDateTime();
    startClock();
}

void HomeController::onClose()
{
    if (m_clockTimer) {
        m_clockTimer->stop();
        // Deleting the timer nulls the QPointer, so a second close skips this block.
        delete m_clockTimer;
    }
}

void HomeController::initializeData()
{
    // Found afresh: read again at a switch of language, which may come late in a run.
    const MyServices *services = MyServices::find();
    const std::optional<QString> name = services ? services->store().getString(QStringLiteral("name")) : std::nullopt;
    // Bounded also when an older version stored a name of any length.
    m_displayName = name ? boundedText(shownPersonName(*name), bounded::kName) : pick("المستخدم", "User");
}

// Sets the visible list to the full one without filtering, which fits its place in onInit(), where
// the category is still "all" unless something was chosen earlier. A later reload would have to go
// through applyFilters() to respect the user's choice.
void HomeController::loadAllItems()
{
    const std::optional<QString> userType =
        m_myServices ? m_myServices->store().getString(QStringLiteral("userType")) : std::nullopt;
    // An empty optional never equals a string, so a missing settings store or user type gives the
    // ordinary twelve cards.
    const bool admin = userType == QStringLiteral("admin");
    m_allCards.clear();
    int row = 0;
    for (const CardRow &c : kCards) {
        // Stopping rather than skipping is enough because the administrator rows stand last in the
        // table.
        if (row++ >= kEveryUserCards && !admin)
            break;
        m_allCards.append(HomeCard{QString::fromLatin1(m_mode == Mode::Local ? c.local : c.online), pick(c.ar, c.en),
                                   QString::fromLatin1(c.icon), QColor::fromRgba(c.argb),
                                   QString::fromLatin1(c.category)});
    }
    m_visibleCards = m_allCards;
    ++m_cardsRevision;
}

void HomeController::startClock()
{
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &HomeController::updateDateTime);
    m_clockTimer->start();
}

void HomeController::updateDateTime()
{
    const QDateTime now = Clock::current().now().toLocalTime();
    // Fixed patterns without a locale: Western digits in both languages.
    m_currentTime = now.toString(QStringLiteral("HH:mm:ss"));
    m_currentDate = now.toString(QStringLiteral("yyyy-MM-dd"));
    update();
}

void HomeController::filterItems(const QString &text)
{
    m_searchQuery = text;
    applyFilters();
}

void HomeController::clearSearch()
{
    m_searchQuery.clear();
    applyFilters();
}

void HomeController::selectCategory(const QString &id)
{
    m_selectedCategory = id;
    applyFilters();
}

// A card must pass both tests, and table order is kept. With "all" selected, the query "SALE" is
// lowered to "sale" and finds the English titles Sales Invoices, Sales and Sales Returns; with
// "purchases" selected it finds none.
void HomeController::applyFilters()
{
    const QString query = m_searchQuery.toLower();
    m_visibleCards.clear();
    for (const HomeCard &card : m_allCards) {
        if (m_selectedCategory != QLatin1String("all") && card.category != m_selectedCategory)
            continue;
        if (!query.isEmpty() && !card.title.toLower().contains(query))
            continue;
        m_visibleCards.append(card);
    }
    // Raised even when the same cards result, so an equal revision means an untouched list, while
    // a new one does not prove a difference.
    ++m_cardsRevision;
    update();
}

QString HomeController::getCurrentCategoryTitle() const
{
    // "all" gets a fuller heading here than its short sidebar title. An id that matches no
    // category gives an empty string.
    if (m_selectedCategory == QLatin1String("all"))
        return pick("جميع الوظائف", "All Functions");
    for (const HomeCardCategory &c : m_cardCategories)
        if (c.id == m_selectedCategory)
            return c.title;
    return {};
}

QString HomeController::getGreeting() const
{
    // Local hours 0 to 11 are morning, 12 to 17 afternoon and 18 to 23 evening; Arabic uses one
    // greeting for the last two.
    const int hour = Clock::current().now().toLocalTime().time().hour();
    if (hour < 12)
        return pick("صباح الخير", "Good Morning");
    if (hour < 18)
        return pick("مساء الخير", "Good Afternoon");
    return pick("مساء الخير", "Good Evening");
}

QString HomeController::newInvoiceRoute() const
{
    return m_mode == Mode::Local ? QStringLiteral("/localSalesInvoiceAdd") : QStringLiteral("/onlineSalesInvoiceAdd");
}

QString HomeController::reportsRoute() const
{
    return m_mode == Mode::Local ? QStringLiteral("/localFinancialReportsView")
                                 : QStringLiteral("/onlineFinancialReportsView");
}

void LocalHomeController::onInit()
{
    HomeController::onInit();
    leadToCompanyOnFirstRun();
}

QCoro::Task<void> LocalHomeController::leadToCompanyOnFirstRun()
{
    MyServices *services = MyServices::find();
    const QString key = QString::fromLatin1(kFirstRunKey);
    if (!services || !services->store().boolean(key))
        co_return;
    // The flag is cleared before the first wait, so the lead is tried once, even if the read fails
    // or this controller goes away meanwhile.
    services->store().remove(key);
    QPointer<LocalHomeController> self(this);
    const std::optional<bool> missing =
        co_await SqliteService::runOrNothing([] { return LocalCompanyInfoData().getData().empty(); });
    // No value means the read gave no answer, which is not taken as a missing company: the form
    // opens only on a definite true.
    if (!self || !missing || !*missing)
        co_return;
    // The answer can come while the sign-in is still putting the home on top: the form
    // then waits for it, so that it opens above the home and not under it.
    const QString home = QStringLiteral("/localHome");
    // Up to 100 checks with 20 ms pauses, so about two seconds; if home is still not on top, the
    // form is not opened. The loop tests self again after each pause because the controller can be
    // destroyed during it. With no current window there is no route to wait for, and the push
    // happens at once.
    for (int i = 0; i < 100 && self; ++i) {
        const CatalogueWindow *window = CatalogueWindow::current();
        if (!window || window->currentRoute() == home) {
            catalogue_window::push(QStringLiteral("/localCompanyInfoAdd"));
            co_return;
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    }
}
