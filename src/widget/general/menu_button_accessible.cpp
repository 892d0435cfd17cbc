/*
 * Presents chosen tool buttons to assistive technology as buttons with a menu. Exposing a button
 * marks it with a property, and the factory answers for marked buttons alone, leaving the rest to
 * Qt's own interfaces.
 */
#include "widget/general/menu_button_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr const char *kExposed = "menuButtonAccessible";

class MenuButtonInterface : public QAccessibleWidget {
public:
    explicit MenuButtonInterface(QToolButton *button) : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

    QToolButton *button() const { return static_cast<QToolButton *>(object()); }

    // The menu is the one possible child, looked up at each call because it can be set or removed
    // later. This count, child() and indexOfChild() have to agree.
    int childCount() const override { return button()->menu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && button()->menu() ? QAccessible::queryAccessibleInterface(button()->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && button()->menu() && child->object() == button()->menu() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        return s;
    }
    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
    }
    // The action name is not looked at: show menu and press both open the menu.
    void doAction(const QString &) override
    {
        // The menu waits for its choice: opened after the action is answered.
        QPointer<QToolButton> target = button();
        // The button may be disabled or destroyed before the timer fires, so both are checked
        // again then.
        QTimer::singleShot(0, target, [target] {
            if (target && target->isEnabled())
                target->showMenu();
        });
    }
};

// The class name check is what the static_cast here and in button() rests on.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QToolButton") || !object || !object->property(kExposed).toBool())
        return nullptr;
    return new MenuButtonInterface(static_cast<QToolButton *>(object));
}

} // namespace

namespace menu_button_accessible {

// Call this before anything asks for the button's interface, since Qt keeps the one it has made.
// The static installs the factory once, however many buttons are exposed.
void expose(QToolButton *button)
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
    button->setProperty(kExposed, true);
}

} // namespace menu_button_accessible
