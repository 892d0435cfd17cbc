#include "widget/general/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace {

// The drop-down or number box a widget belongs to; none for a list that scrolls itself
// (an open drop-down's list among them).
QWidget *guardedControl(QWidget *w)
{
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            return w;
        if (qobject_cast<QAbstractScrollArea *>(w))
            return nullptr;
    }
    return nullptr;
}

class WheelGuard : public QObject {
protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(object);
        if (!w)
            return false;
        if (event->type() == QEvent::Polish) {
            // The wheel alone no longer gives them the focus.
            if ((qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)) && w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        QWidget *control = guardedControl(w);
        if (!control || control->hasFocus())
            return false;
        // To the page around it, whose scroll area takes the wheel.
        for (QWidget *p = control->parentWidget(); p; p = p->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(p)) {
                QCoreApplication::sendEvent(area->viewport(), event);
                break;
            }
        }
        return true;
    }
};

} // namespace

namespace wheel_guard {

void ensureInstalled()
{
    static QPointer<QObject> guard;
    if (guard || !qApp)
        return;
    guard = new WheelGuard;
    guard->setParent(qApp);
    qApp->installEventFilter(guard);
}

} // namespace wheel_guard
