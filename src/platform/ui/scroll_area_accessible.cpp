/*
 * Supplies the accessibility interface of plain scroll areas, so that a screen reader's count, its
 * lookup by index and its hit test draw on one list. The factory registered by install() creates
 * the interface for the two class names it accepts and answers null for other objects, which
 * leaves them to Qt's other factories. The list is built afresh at each call, so an index is
 * checked against the widgets of that moment.
 */
#include "platform/ui/scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace {

class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea *area) : QAccessibleWidget(area, QAccessible::Client) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && area() && area()->viewport(); }
    int childCount() const override { return int(listed().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList children = listed();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // An object that is not a widget casts to null, which the list never holds, so the answer
        // is -1.
        return child ? int(listed().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!area() || !area()->isVisible())
            return nullptr;
        // x and y are screen coordinates, so each rectangle is moved to the screen before the
        // test.
        for (QWidget *w : listed())
            if (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(w);
        return nullptr;
    }

private:
    QAbstractScrollArea *area() const { return qobject_cast<QAbstractScrollArea *>(object()); }
    QWidgetList listed() const
    {
        QWidgetList out;
        QAbstractScrollArea *a = area();
        if (!a)
            return out;
        if (QWidget *viewport = a->viewport())
            out << viewport;
        // The bar decides whether it is listed, but the entry is its parent, the container it sits
        // in.
        for (QScrollBar *bar : {a->horizontalScrollBar(), a->verticalScrollBar()})
            if (bar && bar->isVisible() && bar->parentWidget())
                out << bar->parentWidget();
        if (QWidget *corner = a->cornerWidget(); corner && corner->isVisible())
            out << corner;
        return out;
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Only the toolkit's plain scroll areas: item views, text edits and the rest keep theirs.
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea"))
        return nullptr;
    auto *area = qobject_cast<QAbstractScrollArea *>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

} // namespace

void scroll_area_accessible::install()
{
    // The initializer of a static runs once, so later calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
