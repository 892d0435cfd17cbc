#pragma once

#include "platform/registry.h"
#include "platform/translator.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// Base of a screen: shows its texts anew when the language changes, and removes the
// controllers it registered when it goes.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget *parent = nullptr) : QWidget(parent)
    {
        connect(&Translator::instance(), &Translator::languageChanged, this, [this] { retranslate(); });
    }
    ~Page() override
    {
        for (auto it = m_cleanups.rbegin(); it != m_cleanups.rend(); ++it)
            (*it)();
    }

    // The page is leaving the window: the controllers it registered leave the registry
    // now, so a page built next in its place registers its own; they are deleted once this
    // page, which still points at them, is gone (it is deleted later, not now).
    void releaseControllers();

    // The page is leaving the window for good, its controllers still registered: a page
    // that holds work under way keeps it here for the page opened after it.
    virtual void leaving() {}

    // The page is on top again after the page above it closed: what it shows may have
    // changed meanwhile (a save, a sale), so a page that shows stored data reads it again.
    virtual void shownAgain() {}

protected:
    // Sets every visible text from its key again.
    virtual void retranslate() {}

    // Registers the controller (the first registration wins). A controller a screen made
    // stays registered while any screen bound to it is alive (a form opened over the list
    // that made the form's controller works on it), and leaves with the last of them.
    template <class T>
    T *bindController(std::unique_ptr<T> controller, const QString &tag = {})
    {
        const bool fresh = !Registry::instance().has<T>(tag);
        T *c = Registry::instance().put(std::move(controller), tag);
        auto &counts = pageBindings();
        if (fresh)
            counts[c] = 0;
        auto it = counts.find(c);
        if (it == counts.end())
            return c;   // registered by someone else, who removes it
        ++it->second;
        m_cleanups.push_back([tag, c]() -> std::shared_ptr<void> {
            auto &counts = pageBindings();
            auto it = counts.find(c);
            if (it == counts.end() || --it->second > 0)
                return nullptr;
            counts.erase(it);
            if (Registry::instance().find<T>(tag) != c)
                return nullptr;
            return Registry::instance().detach<T>(tag);
        });
        return c;
    }

private:
    // How many living pages are bound to each controller a page registered.
    static std::unordered_map<const void *, int> &pageBindings();

    std::vector<std::function<std::shared_ptr<void>()>> m_cleanups;
};
