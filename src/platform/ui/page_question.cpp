#include "platform/ui/page_question.h"

#include "platform/ui/router.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include <vector>

namespace page_question {

namespace {

int g_open = 0;

std::vector<QPointer<QObject>> &heldBack()
{
    static std::vector<QPointer<QObject>> held;
    return held;
}

} // namespace

namespace {

// Watches the page a dialog belongs to for the moment it leaves the window (hidden by the
// router: another page shown in its place, or the page closed; or destroyed), and
// rejects the dialog then.
class PageWatch : public QObject {
public:
    PageWatch(QWidget *page, QDialog *dialog) : m_page(page), m_dialog(dialog)
    {
        if (!page)
            return;
        page->installEventFilter(this);
        connect(page, &QObject::destroyed, this, [this] { leave(); });
    }
    ~PageWatch() override
    {
        if (m_page)
            m_page->removeEventFilter(this);
    }

    QWidget *page() const { return m_page; }
    bool left = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page && event->type() == QEvent::Hide && !event->spontaneous())
            leave();
        return false;
    }

private:
    void leave()
    {
        if (left)
            return;
        left = true;
        if (m_dialog && m_dialog->isVisible())
            m_dialog->reject();
    }

    QPointer<QWidget> m_page;
    QPointer<QDialog> m_dialog;
};

} // namespace

class Scope::Watch : public PageWatch {
public:
    using PageWatch::PageWatch;
};

namespace {

// Binds each dialog window, as it shows, to the page on show then.
class DialogBinder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        QWidget *page = Router::instance().currentPage();
        auto *bound = static_cast<PageWatch *>(dialog->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly));
        if (bound && bound->page() == page && !bound->left)
            return false;
        delete bound;
        if (!page || !page->isVisible())
            return false;
        // A child of the dialog: it goes with the dialog, whichever goes first.
        auto *watch = new PageWatch(page, dialog);
        watch->setObjectName(kName);
        watch->setParent(dialog);
        return false;
    }

private:
    static inline const QString kName = QStringLiteral("pageWatch");
};

} // namespace

void closeDialogsWithTheirPage()
{
    static DialogBinder *binder = nullptr;
    if (binder || !QCoreApplication::instance())
        return;
    binder = new DialogBinder(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(binder);
}

Scope::Scope(QDialog *dialog)
{
    ++g_open;
    QWidget *page = Router::instance().currentPage();
    // A page not on show (a test's lone screen, the window being closed) has nothing to
    // leave.
    m_watch = new Watch(page && page->isVisible() ? page : nullptr, dialog);
}

Scope::~Scope()
{
    delete m_watch;
    if (--g_open > 0)
        return;
    // Posted now, from the handler that asked, they go once it has returned.
    std::vector<QPointer<QObject>> held;
    held.swap(heldBack());
    for (const QPointer<QObject> &object : held)
        if (object)
            object->deleteLater();
}

bool Scope::pageLeft() const
{
    return m_watch->left;
}

int exec(QDialog *dialog)
{
    Scope scope(dialog);
    QPointer<QDialog> alive(dialog);
    const int result = dialog->exec();
    return scope.pageLeft() || !alive ? int(QDialog::Rejected) : result;
}

void deleteLater(QObject *object)
{
    if (!object)
        return;
    if (g_open > 0)
        heldBack().emplace_back(object);
    else
        object->deleteLater();
}

int openCount()
{
    return g_open;
}

} // namespace page_question
