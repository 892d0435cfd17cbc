#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class QStackedWidget;
class QWidget;

// A guard consulted when its page's name is opened: answers the name of a page to open
// instead, or nothing to open the page itself.
using RouteGuard = std::function<std::optional<QString>(const QString &name)>;

struct RoutePage {
    QString name;
    // Builds the page's screen afresh each time the name is opened.
    std::function<QWidget *(const QVariantMap &arguments)> builder;
    QList<RouteGuard> guards;
};

// Named pages on a stack; the main window shows the top one.
class Router : public QObject {
    Q_OBJECT
public:
    static Router &instance();

    void addPage(const RoutePage &page);
    bool hasPage(const QString &name) const;
    void clearPages();

    // The widget the pages are shown in; the router owns the page widgets it puts there.
    void setHost(QStackedWidget *host);
    QStackedWidget *host() const;

    // Refuses names the check answers false for (nothing opens; refused() is emitted).
    void setAccessCheck(std::function<bool(const QString &name)> check);

    // Opens a page on top. Opening the name already on top does nothing. onResult
    // runs with the value given to back() when that page is closed.
    bool push(const QString &name, const QVariantMap &arguments = {},
              std::function<void(const QVariant &)> onResult = {});
    // Replaces the top page.
    bool replace(const QString &name, const QVariantMap &arguments = {});
    // Closes every page and opens the name.
    bool clearAllAndOpen(const QString &name, const QVariantMap &arguments = {});
    // Closes the top page back to the name when it is the page under it; otherwise the
    // top page is replaced by the name. A form's save returns to the list it came from.
    bool returnTo(const QString &name, const QVariantMap &arguments = {});
    // Closes the top page, handing the result to whoever pushed it, and tells the page
    // now on top that it is shown again. Does nothing when it is the only page.
    bool back(const QVariant &result = {});

    // A move through the top menu: opens the name on top like push(), except that a page
    // of that name further down closes with every page above it first, and the oldest
    // pages close once more than kMenuDepth are open. Moving around never piles up pages.
    bool openFromMenu(const QString &name);
    static constexpr int kMenuDepth = 6;

    // Opens a screen that has no route name on top (it is closed by back()).
    void pushWidget(QWidget *screen, std::function<void(const QVariant &)> onResult = {});

    QString currentRoute() const;
    QVariantMap currentArguments() const;
    QWidget *currentPage() const;
    int depth() const { return static_cast<int>(m_stack.size()); }
    QStringList stackNames() const;

Q_SIGNALS:
    void routeChanged(const QString &name);
    void refused(const QString &name);

private:
    struct Entry {
        QString name;
        QVariantMap arguments;
        QPointer<QWidget> widget;
        std::function<void(const QVariant &)> onResult;
    };
    std::optional<RoutePage> resolve(QString &name) const;
    // The page the name opens after its guards, when the access check lets it open.
    std::optional<RoutePage> admit(const QString &requested, QString &resolvedName);
    // Closes `closing` pages from the top, then builds the name's page on top.
    bool open(const QString &name, const QVariantMap &arguments, int closing,
              std::function<void(const QVariant &)> onResult);
    void show(QWidget *w);
    void dispose(Entry &entry);

    QList<RoutePage> m_pages;
    std::vector<Entry> m_stack;
    QPointer<QStackedWidget> m_host;
    std::function<bool(const QString &)> m_accessCheck;
};
