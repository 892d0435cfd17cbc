#pragma once

#include "platform/registry.h"
#include "platform/translator.h"

#include <QWidget>

#include <functional>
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

    // Registers the controller (the first registration wins) and removes it from the
    // registry when this screen goes, if this screen made it.
    template <class T>
    T *bindController(std::unique_ptr<T> controller, const QString &tag = {})
    {
        const bool fresh = !Registry::instance().has<T>(tag);
        T *c = Registry::instance().put(std::move(controller), tag);
        if (fresh)
            m_cleanups.push_back([tag] { Registry::instance().remove<T>(tag); });
        return c;
    }

private:
    std::vector<std::function<void()>> m_cleanups;
};

// A screen not yet built: shows the route's title.
class PlaceholderPage : public Page {
    Q_OBJECT
public:
    PlaceholderPage(QString titleKey, QWidget *parent = nullptr);

protected:
    void retranslate() override;

private:
    QString m_titleKey;
    class QLabel *m_label = nullptr;
};
