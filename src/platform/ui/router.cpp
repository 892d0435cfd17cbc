#include "platform/ui/router.h"

#include "platform/console.h"
#include "platform/ui/dialog_scan_guard.h"
#include "platform/ui/one_copy.h"
#include "platform/ui/page.h"
#include "platform/ui/page_question.h"
#include "platform/ui/question_language.h"

#include <QApplication>
#include <QStackedWidget>
#include <QWidget>

Router &Router::instance()
{
    static Router router;
    return router;
}

void Router::addPage(const RoutePage &page)
{
    m_pages.append(page);
}

bool Router::hasPage(const QString &name) const
{
    for (const auto &p : m_pages)
        if (p.name == name)
            return true;
    return false;
}

void Router::clearPages()
{
    while (!m_stack.empty()) {
        dispose(m_stack.back());
        m_stack.pop_back();
    }
    m_pages.clear();
}

void Router::setHost(QStackedWidget *host)
{
    m_host = host;
    // A dialog opened over a page never outlives it on the screen, and a scanner's keys
    // never answer it; the button that opened it opens no second copy, and one open at a
    // change of language follows it.
    page_question::closeDialogsWithTheirPage();
    DialogScanGuard::guardDialogWindows();
    one_copy::guardDialogButtons();
    question_language::followTheSwitchWhileOpen();
}

QStackedWidget *Router::host() const
{
    return m_host;
}

void Router::setAccessCheck(std::function<bool(const QString &)> check)
{
    m_accessCheck = std::move(check);
}

std::optional<RoutePage> Router::resolve(QString &name) const
{
    // Follows guard redirects; a loop of redirects stops after a few steps.
    for (int hop = 0; hop < 8; ++hop) {
        const RoutePage *page = nullptr;
        for (const auto &p : m_pages)
            if (p.name == name) {
                page = &p;
                break;
            }
        if (!page)
            return std::nullopt;
        std::optional<QString> redirect;
        for (const auto &guard : page->guards) {
            redirect = guard(name);
            if (redirect)
                break;
        }
        if (!redirect || *redirect == name)
            return *page;
        name = *redirect;
    }
    return std::nullopt;
}

std::optional<RoutePage> Router::admit(const QString &requested, QString &resolvedName)
{
    resolvedName = requested;
    const auto page = resolve(resolvedName);
    if (!page) {
        console::line(QStringLiteral("❌ No page named %1").arg(requested));
        return std::nullopt;
    }
    if (m_accessCheck && !m_accessCheck(resolvedName)) {
        Q_EMIT refused(resolvedName);
        return std::nullopt;
    }
    return page;
}

void Router::show(QWidget *w)
{
    if (!m_host || !w)
        return;
    if (m_host->indexOf(w) < 0)
        m_host->addWidget(w);
    m_host->setCurrentWidget(w);
}

void Router::dispose(Entry &entry)
{
    if (entry.widget) {
        // Focus leaves the page while all of it is alive: nothing announces a part of it
        // once it is being deleted.
        if (QWidget *focused = QApplication::focusWidget(); focused && entry.widget->isAncestorOf(focused))
            focused->clearFocus();
        if (m_host)
            m_host->removeWidget(entry.widget);
        entry.widget->hide();
        // Not while a question asked on it waits in its own loop: the code waiting for
        // the answer still runs on the page.
        page_question::deleteLater(entry.widget);
        if (auto *page = qobject_cast<Page *>(entry.widget.data()))
            page->releaseControllers();
    }
}

bool Router::open(const QString &name, const QVariantMap &arguments, int closing,
                  std::function<void(const QVariant &)> onResult)
{
    QString resolved;
    const auto page = admit(name, resolved);
    if (!page)
        return false;
    // The closing pages go first: a screen opened in their place finds none of their
    // controllers and starts from what is stored.
    for (; closing > 0 && !m_stack.empty(); --closing) {
        dispose(m_stack.back());
        m_stack.pop_back();
    }
    QWidget *w = page->builder(arguments);
    if (!w)
        return false;
    m_stack.push_back(Entry{resolved, arguments, w, std::move(onResult)});
    show(w);
    Q_EMIT routeChanged(resolved);
    return true;
}

bool Router::push(const QString &name, const QVariantMap &arguments,
                  std::function<void(const QVariant &)> onResult)
{
    if (!m_stack.empty() && m_stack.back().name == name)
        return false;
    return open(name, arguments, 0, std::move(onResult));
}

bool Router::openFromMenu(const QString &name)
{
    if (!m_stack.empty() && m_stack.back().name == name)
        return false;
    int closing = 0;
    for (int i = int(m_stack.size()) - 1; i >= 0; --i)
        if (m_stack[size_t(i)].name == name) {
            closing = int(m_stack.size()) - i;
            break;
        }
    if (!open(name, {}, closing, {}))
        return false;
    // The oldest pages go; the one left at the bottom has no page to hand a result to.
    const auto excess = qMax(0, depth() - kMenuDepth);
    for (int i = 0; i < excess; ++i)
        dispose(m_stack[size_t(i)]);
    if (excess > 0) {
        m_stack.erase(m_stack.begin(), m_stack.begin() + excess);
        m_stack.front().onResult = {};
    }
    return true;
}

bool Router::replace(const QString &name, const QVariantMap &arguments)
{
    return open(name, arguments, 1, {});
}

bool Router::clearAllAndOpen(const QString &name, const QVariantMap &arguments)
{
    return open(name, arguments, int(m_stack.size()), {});
}

bool Router::returnTo(const QString &name, const QVariantMap &arguments)
{
    if (m_stack.size() >= 2 && m_stack[m_stack.size() - 2].name == name)
        return back();
    return replace(name, arguments);
}

bool Router::back(const QVariant &result)
{
    if (m_stack.size() < 2)
        return false;
    Entry top = std::move(m_stack.back());
    m_stack.pop_back();
    dispose(top);
    show(m_stack.back().widget);
    Q_EMIT routeChanged(m_stack.back().name);
    if (top.onResult)
        top.onResult(result);
    if (auto *page = qobject_cast<Page *>(m_stack.back().widget.data()))
        page->shownAgain();
    return true;
}

void Router::pushWidget(QWidget *screen, std::function<void(const QVariant &)> onResult)
{
    m_stack.push_back(Entry{QString(), {}, screen, std::move(onResult)});
    show(screen);
    Q_EMIT routeChanged(QString());
}

QString Router::currentRoute() const
{
    return m_stack.empty() ? QString() : m_stack.back().name;
}

QVariantMap Router::currentArguments() const
{
    return m_stack.empty() ? QVariantMap() : m_stack.back().arguments;
}

QWidget *Router::currentPage() const
{
    return m_stack.empty() ? nullptr : m_stack.back().widget.data();
}

QStringList Router::stackNames() const
{
    QStringList out;
    for (const auto &e : m_stack)
        out << e.name;
    return out;
}
