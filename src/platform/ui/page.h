#pragma once

#include "platform/registry.h"
#include "platform/translator.h"

#include <QWidget>

#include <functional>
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

protected:
    // Sets every visible text from its key again.
    virtual void retranslate() {}

    // Registers the controller (the first registration wins). A controller a screen made
    // stays registered while any screen bound to it is alive: a page reopened over itself
    // is built before the old one goes, and must not lose the controller it found.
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
        m_cleanups.push_back([tag, c] {
            auto &counts = pageBindings();
            auto it = counts.find(c);
            if (it == counts.end() || --it->second > 0)
                return;
            counts.erase(it);
            if (Registry::instance().find<T>(tag) == c)
                Registry::instance().remove<T>(tag);
        });
        return c;
    }

private:
    // How many living pages are bound to each controller a page registered.
    static std::unordered_map<const void *, int> &pageBindings();

    std::vector<std::function<void()>> m_cleanups;
};

// A screen not yet built: the mode's frame (menu, title and Back) around the route's
// title, so a user who lands on it can always go on or back.
class PlaceholderPage : public Page {
    Q_OBJECT
public:
    enum class Mode { Local, Online };
    PlaceholderPage(QString titleKey, Mode mode = Mode::Local, QWidget *parent = nullptr);

    class MainLayoutFrame *frame() const { return m_frame; }

protected:
    void retranslate() override;

private:
    QString m_titleKey;
    class QLabel *m_label = nullptr;
    class MainLayoutFrame *m_frame = nullptr;
};
