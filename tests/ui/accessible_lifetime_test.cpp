// Screen readers ask about widgets at any moment, even inside the event that replaces
// them: nothing they can reach is deleted while it is still listed, and popups go only
// once control is back in the event loop.

#include "widget/general/handling_data_view.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/scroll_area_accessible.h"
#include "support/test_env.h"
#include "widget/general/custom_data_table.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Gives three labels without a parent, named by position, so "Old" makes "Old 0", "Old 1" and "Old
// 2". Nothing here deletes them; the table they are handed to has to.
QList<QWidget *> headers(const QString &text)
{
    QList<QWidget *> out;
    for (int i = 0; i < 3; ++i)
        out << new QLabel(QStringLiteral("%1 %2").arg(text).arg(i));
    return out;
}

// The returned function holds its own copy of the text, so it can be called for a row long after
// this call. With "row", row 1 becomes a single cell reading "row 1".
CustomDataTable::RowDescriber words(const QString &text)
{
    return [text](int r) {
        return TableRow{table_cells::text(QStringLiteral("%1 %2").arg(text).arg(r)), {}, {}};
    };
}

// Delivers the pending deferred deletes of all objects and no other events. processEvents() would
// leave those deletes waiting, so the tests use this to pass the point where hidden widgets really
// go.
void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(AccessibleLifetime, ReplacedHeadersAreNeverListedWhileTheyGo)
{
    TestEnv env;
    CustomDataTable table(headers("Old"), {});
    table.setRowCells(2, words("row"));
    // The same interface is used before, during and after the change of headers, as a reader that
    // holds on to the table would use it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&table);
    ASSERT_EQ(iface->child(0)->text(QAccessible::Name), "Old 0");

    // Each old header, as it is destroyed, asks the table for all its children.
    QStringList faults;
    QList<QPointer<QWidget>> old;
    for (int c = 0; c < table.columnCount(); ++c) {
        QWidget *h = table.header(c);
        old << h;
        // The header is captured by value because the loop variable ends with each pass. Its
        // address is only compared, never read through, since the widget is being torn down when
        // the handler runs.
        QObject::connect(h, &QObject::destroyed, &table, [&, h](QObject *) {
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface *child = iface->child(i);
                if (!child)
                    faults << QStringLiteral("child %1 missing").arg(i);
                else if (child->object() == h)
                    faults << QStringLiteral("child %1 is going").arg(i);
            }
        });
    }
    // Whether the table deletes its old headers at once or defers it, the handlers have run by the
    // end of the next line.
    table.setHeaders(headers("New"));
    deleteLaterNow();
    EXPECT_EQ(faults, QStringList());
    // Without this check an empty list of faults would prove nothing: headers that were never
    // destroyed would have asked nothing.
    for (const QPointer<QWidget> &h : old)
        EXPECT_TRUE(h.isNull());
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), "New 0");
    EXPECT_EQ(iface->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), "row 1");
}

// A reader counts a scroll area's children, the page holding it gives way to another
// (Administration > Managers over the home page), and the reader asks for the children it
// counted: the scroll bars hid in between.
TEST(AccessibleLifetime, AScrollAreaAskedForChildrenItListedBeforeItsPageWasSwappedAnswersNothingPastItsEnd)
{
    TestEnv env;
    // Comes before the area is first asked for its interface, because Qt keeps the interface it
    // made for an object and hands it out again.
    scroll_area_accessible::install();
    QStackedWidget pages;
    auto *home = new QWidget;
    auto *area = new QScrollArea(home);
    area->setGeometry(0, 0, 300, 200);
    auto *content = new QLabel(QStringLiteral("cards"));
    // Content of 900 by 900 in an area of 300 by 200 overflows both ways, so both scroll bars show
    // and the count starts at 3.
    content->setFixedSize(900, 900);
    area->setWidget(content);
    pages.addWidget(home);
    pages.addWidget(new QLabel(QStringLiteral("managers")));
    pages.resize(400, 300);
    pages.show();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(area);
    ASSERT_NE(iface, nullptr);
    const int counted = iface->childCount();
    ASSERT_EQ(counted, 3);   // the viewport and both scroll bars
    for (int i = 0; i < counted; ++i)
        EXPECT_EQ(iface->indexOfChild(iface->child(i)), i);

    pages.setCurrentIndex(1);
    EXPECT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0)->object(), area->viewport());
    // Asks for indexes 1 to 4: 1 and 2 were real when the reader counted, 3 and 4 never were. All
    // have to answer null rather than a hidden scroll bar.
    for (int i = 1; i < counted + 2; ++i)
        EXPECT_EQ(iface->child(i), nullptr) << "child " << i;
}

TEST(AccessibleLifetime, AReplacedStatusLayerGoesOnceTheEventIsOver)
{
    TestEnv env;
    HandlingDataView view(StatusRequest::loading, new QLabel("content"));
    view.resize(600, 600);
    view.show();
    QPointer<QWidget> dimmed = view.layerWidget();
    ASSERT_FALSE(dimmed.isNull());

    // The replaced layer must be out of sight at once but still alive, because code or a reader
    // may be using it within the same event.
    view.setStatusRequest(StatusRequest::empty);
    ASSERT_FALSE(dimmed.isNull());
    EXPECT_FALSE(dimmed->isVisible());
    QPointer<QWidget> block = view.layerWidget();
    ASSERT_NE(block.data(), dimmed.data());
    EXPECT_NE(view.noDataLabel(), nullptr);

    // Success has no layer at all, so both earlier layers are now only waiting for their deletion,
    // and one delivery of deferred deletes takes them together.
    view.setStatusRequest(StatusRequest::success);
    EXPECT_EQ(view.layerWidget(), nullptr);
    EXPECT_EQ(view.animation(), nullptr);
    EXPECT_EQ(view.noDataLabel(), nullptr);
    ASSERT_FALSE(block.isNull());
    EXPECT_FALSE(block->isVisible());
    deleteLaterNow();
    EXPECT_TRUE(dimmed.isNull());
    EXPECT_TRUE(block.isNull());
}

TEST(AccessibleLifetime, DialogsAreHiddenAndDeletedOnlyBackInTheEventLoop)
{
    struct Case {
        const char *name;
        QString press;
        std::function<bool(QtDialogs &)> ask;
        bool answer;
    };
    // notice() gives no answer, so its entry returns true to fit the same table as the two
    // confirmations.
    const QList<Case> cases = {
        {"confirm yes", "Yes", [](QtDialogs &d) { return d.confirm("Title", "Sure?", "Yes", "No"); }, true},
        {"confirm no", "No", [](QtDialogs &d) { return d.confirm("Title", "Sure?", "Yes", "No"); }, false},
        {"notice", "OK",
         [](QtDialogs &d) {
             d.notice(Qt::darkGreen, "Title", "Done.", "OK");
             return true;
         },
         true},
    };
    TestEnv env;
    QWidget window;
    window.resize(600, 400);
    window.show();
    QtDialogs dialogs(&window, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> shown;
        // The call to ask() does not return until the dialog is answered, so the button has to be
        // pressed from inside the dialog's own event loop. The timer is set beforehand and fires
        // there.
        QTimer::singleShot(0, [&] {
            shown = QApplication::activeModalWidget();
            ASSERT_FALSE(shown.isNull());
            for (QPushButton *b : shown->findChildren<QPushButton *>())
                if (b->text() == c.press)
                    b->click();
        });
        EXPECT_EQ(c.ask(dialogs), c.answer);
        ASSERT_FALSE(shown.isNull());
        EXPECT_FALSE(shown->isVisible());
        // The dialog is hidden but not yet deleted when the call returns. One turn of a real event
        // loop carries out the deferred delete, and the zero timer then ends the loop.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(shown.isNull());
    }
}

} // namespace
