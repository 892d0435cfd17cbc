#pragma once

#include "platform/controller.h"

#include <QCoro/QCoroTask>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

class MyServices;


// One shortcut card of the dashboard.
struct HomeCard {
    QString route;      // the page it opens
    QString title;      // in the language of the moment it was built
    QString icon;       // dashboard icon name
    QColor color;       // the card's accent
    QString category;   // id of its sidebar category
};

// One entry of the dashboard's category sidebar.
struct HomeCardCategory {
    QString id;
    QString title;
    QString icon;
};

// The signed-in landing dashboard: the cards this user may open, the sidebar
// categories, the category and text filter over the cards, the clock, the greeting and
// the user's name. Reads only the settings store, the clock and built-in tables. The
// Local and Online dashboards differ only in the routes their cards open.
class HomeController : public Controller {
    Q_OBJECT
public:
    enum class Mode { Local, Online };

    void onInit() override;
    void onClose() override;

    // Sets the query as typed (not trimmed) and filters.
    void filterItems(const QString &text);
    // Empties the query; the category stays.
    void clearSearch();
    // Selects a sidebar category; the query stays.
    void selectCategory(const QString &id);

    QString getCurrentCategoryTitle() const;
    QString getGreeting() const;

    QString displayName() const { return m_displayName; }
    QString currentTime() const { return m_currentTime; }
    QString currentDate() const { return m_currentDate; }
    QString searchQuery() const { return m_searchQuery; }
    QString selectedCategory() const { return m_selectedCategory; }
    const QList<HomeCard> &allCards() const { return m_allCards; }
    const QList<HomeCard> &visibleCards() const { return m_visibleCards; }
    const QList<HomeCardCategory> &cardCategories() const { return m_cardCategories; }
    // Changes whenever visibleCards may have changed, so a view redraws its cards only
    // then and not at every clock tick.
    int cardsRevision() const { return m_cardsRevision; }
    QTimer *clockTimer() const { return m_clockTimer; }
    Mode mode() const { return m_mode; }
    // The routes of the two quick actions: a new sale and the financial reports.
    QString newInvoiceRoute() const;
    QString reportsRoute() const;

    // One clock tick: reads the time and asks the view to redraw.
    void updateDateTime();

protected:
    explicit HomeController(Mode mode);

private:
    void initializeData();
    void titleCategories();
    void loadAllItems();
    void startClock();
    void applyFilters();

    Mode m_mode;
    MyServices *m_myServices;
    QString m_displayName;
    QString m_currentTime;
    QString m_currentDate;
    QString m_searchQuery;
    QString m_selectedCategory = QStringLiteral("all");
    QPointer<QTimer> m_clockTimer;
    QList<HomeCard> m_allCards;
    QList<HomeCard> m_visibleCards;
    QList<HomeCardCategory> m_cardCategories;
    int m_cardsRevision = 0;
};

class LocalHomeController : public HomeController {
    Q_OBJECT
public:
    // Set when the first administrator is created: the first dashboard after it leads to
    // the company screen while the shop has no company yet (a tax invoice needs its name
    // and VAT number).
    static constexpr const char *kFirstRunKey = "first_run_company";

    LocalHomeController() : HomeController(Mode::Local) {}
    void onInit() override;

private:
    QCoro::Task<void> leadToCompanyOnFirstRun();
};

class OnlineHomeController : public HomeController {
    Q_OBJECT
public:
    OnlineHomeController() : HomeController(Mode::Online) {}
};
