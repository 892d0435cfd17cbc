#include "platform/translator.h"
#include "support/settle.h"
#include "support/test_env.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

QList<QWidget *> headers(int n, const QString &text = "Column")
{
    QList<QWidget *> out;
    for (int i = 0; i < n; ++i)
        out << new QLabel(QStringLiteral("%1 %2").arg(text).arg(i));
    return out;
}

QList<QList<QWidget *>> rows(int count, int columns, const QString &text = "cell")
{
    QList<QList<QWidget *>> out;
    for (int r = 0; r < count; ++r) {
        QList<QWidget *> row;
        for (int c = 0; c < columns; ++c)
            row << new QLabel(QStringLiteral("%1 %2.%3").arg(text).arg(r).arg(c));
        out << row;
    }
    return out;
}

TEST(ScreenKitTable, ZebraRowsAndHeaderAlone)
{
    TestEnv env;
    CustomDataTable table(headers(3), rows(3, 3));
    EXPECT_EQ(table.rowBackground(0), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(table.rowBackground(1).alpha(), 0);
    EXPECT_EQ(table.rowBackground(2), QColor(0xEE, 0xEE, 0xEE));
    table.resize(table.sizeHint());
    EXPECT_LT(table.rowRect(0).bottom(), table.rowRect(1).top());
    const QImage picture = table.grab().toImage();
    const QPoint shadedSpot(4, table.rowRect(0).top() + 3), plainSpot(4, table.rowRect(1).top() + 3);
    EXPECT_EQ(picture.pixelColor(shadedSpot), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_NE(picture.pixelColor(plainSpot), QColor(0xEE, 0xEE, 0xEE));

    table.setRows({});
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.sizeHint().height(), 2 + CustomDataTable::kHeaderHeight + 2);
}

TEST(ScreenKitTable, SearchToolbarAndAddButton)
{
    TestEnv env;
    QStringList searched;
    int adds = 0;
    CustomTableViewScreen screen([&](const QString &t) { searched << t; }, [&] { ++adds; }, "Add Category", true, true,
                                 headers(2), rows(2, 2));
    screen.resize(900, 600);
    screen.show();
    EXPECT_EQ(screen.searchField()->placeholderText(), trKey("60"));
    QTest::keyClicks(screen.searchField(), "te");
    screen.searchField()->clear();
    EXPECT_EQ(searched, QStringList({"t", "te", ""}));
    QTest::keyClick(screen.addButton(), Qt::Key_Return);
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(screen.addButton()->text(), "Add Category");
    // Search takes five parts of the line, the button two.
    EXPECT_NEAR(double(screen.searchField()->width()) / screen.addButton()->width(), 2.5, 0.2);

    CustomTableViewScreen onlyAdd({}, [] {}, "Add", false, true, headers(1), {});
    onlyAdd.resize(900, 400);
    onlyAdd.show();
    EXPECT_EQ(onlyAdd.searchField(), nullptr);
    EXPECT_GT(onlyAdd.addButton()->width(), onlyAdd.toolbar()->width() - 40);

    CustomTableViewScreen bare({}, {}, QString(), false, false, headers(1), {});
    EXPECT_EQ(bare.toolbar(), nullptr);
}

TEST(ScreenKitTable, NarrowTablesStretchWideOnesScrollSideways)
{
    TestEnv env;
    CustomTableViewScreen narrow({}, {}, QString(), false, false, headers(3), rows(2, 3));
    narrow.resize(1000, 500);
    narrow.show();
    QApplication::processEvents();
    CustomDataTable *t = narrow.table();
    EXPECT_EQ(t->width(), narrow.sideways()->viewport()->width());
    const auto natural = t->naturalColumnWidths();
    const auto widths = t->columnWidths();
    for (int c = 1; c < 3; ++c)
        EXPECT_NEAR(widths[c] - natural[c], widths[0] - natural[0], 1);
    EXPECT_EQ(narrow.sideways()->horizontalScrollBar()->maximum(), 0);

    CustomTableViewScreen wide({}, {}, QString(), false, false, headers(12, "A long column title"), rows(3, 12, "a rather long cell text"));
    wide.resize(700, 500);
    wide.show();
    QApplication::processEvents();
    EXPECT_EQ(wide.table()->width(), wide.table()->sizeHint().width());
    EXPECT_GT(wide.sideways()->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(wide.sideways()->horizontalScrollBar()->isVisible());
    // The card is as tall as the table: the page, not the card, scrolls up and down.
    EXPECT_GE(wide.sideways()->height(), wide.table()->height());
}

// A long list builds the rows in view: a screenful at first, the rows scrolled to, a row
// read by a test; rows far behind go again, the last ones ask for the next page, and each
// row stands where the same row of a whole table would, in both directions.
TEST(ScreenKitTable, LongListsBuildTheRowsInView)
{
    TestEnv env;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(int(direction));
        CustomTableViewScreen screen({}, {}, QString(), false, false, headers(3), {});
        screen.setLayoutDirection(direction);
        int made = 0;
        const auto make = [&made](int r) {
            ++made;
            return QList<QWidget *>{new QLabel(QStringLiteral("cell %1.0").arg(r)), new QLabel(QStringLiteral("cell %1.1").arg(r)),
                                    new QLabel(QStringLiteral("cell %1.2").arg(r))};
        };
        screen.setRowSource(1000, make);
        screen.resize(900, 600);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QApplication::processEvents();
        CustomDataTable *table = screen.table();
        EXPECT_EQ(table->rowCount(), 1000);
        EXPECT_LT(made, 60);
        EXPECT_FALSE(table->isRowBuilt(500));
        // Read by a test: built on the spot.
        EXPECT_EQ(qobject_cast<QLabel *>(table->cell(500, 1))->text(), "cell 500.1");

        int endAsked = 0;
        QObject::connect(table, &CustomDataTable::endReached, table, [&] { ++endAsked; });
        auto *page = screen.findChild<QScrollArea *>(QStringLiteral("tablePage"));
        ASSERT_NE(page, nullptr);
        for (int value = 0; value <= page->verticalScrollBar()->maximum(); value += 400) {
            page->verticalScrollBar()->setValue(value);
            QTest::qWait(5);
        }
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        screen_test::waitUntil([&] { return table->isRowBuilt(999); });
        EXPECT_TRUE(table->isRowBuilt(999));
        EXPECT_FALSE(table->isRowBuilt(0));
        EXPECT_LE(table->builtRowCount(), 160);
        EXPECT_GE(endAsked, 1);

        // The next page joins at the end, and its rows are built as they come into view.
        screen.appendRows(20);
        EXPECT_EQ(table->rowCount(), 1020);
        // A loaded machine may take longer than a frame to lay the new rows out.
        screen_test::waitUntil([&] {
            page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
            return table->isRowBuilt(1019);
        });
        EXPECT_TRUE(table->isRowBuilt(1019));

        // The same rows as a whole table: same places and widths.
        CustomDataTable whole(headers(3), rows(1020, 3));
        whole.setLayoutDirection(direction);
        whole.resize(table->width(), whole.sizeHint().height());
        whole.show();
        QApplication::processEvents();
        EXPECT_EQ(table->naturalColumnWidths(), whole.naturalColumnWidths());
        EXPECT_EQ(table->rowRect(1019).top(), whole.rowRect(1019).top());
        EXPECT_EQ(table->cell(1019, 0)->geometry().center().x(), whole.cell(1019, 0)->geometry().center().x());
    }
}

// A drawn list: `count` rows of a name, an amount in a badge and two buttons that log
// what was pressed.
struct DrawnList {
    CustomTableViewScreen screen{{}, {}, QString(), false, false, headers(4), {}};
    QStringList pressed;
    int described = 0;

    explicit DrawnList(int count, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        screen.setLayoutDirection(direction);
        screen.table()->setRowCells(count, [this](int r) {
            ++described;
            const QString n = QString::number(r);
            return TableRow{table_cells::text("name " + n),
                            TableCell{{table_cells::badge(n + ".00", Qt::white, Qt::darkGreen, QMargins(8, 2, 8, 2), 8)}},
                            table_cells::text("note " + n, Qt::red),
                            table_cells::actions({table_cells::action("edit", Qt::blue, "Edit", [this, n] { pressed << "edit " + n; }),
                                                  table_cells::action("delete", Qt::red, "Delete", [this, n] { pressed << "delete " + n; },
                                                                      r % 2 == 0)})};
        });
        screen.resize(900, 600);
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QApplication::processEvents();
    }
    CustomDataTable *table() const { return screen.table(); }
    QScrollArea *page() const { return screen.findChild<QScrollArea *>(QStringLiteral("tablePage")); }
};

// A long list the table draws: rows are described as they are drawn and read, never all,
// and stand where a table of widgets would put them; the widest cell sets its column.
TEST(ScreenKitTable, DrawnRowsAreDescribedAsTheyAreShown)
{
    TestEnv env;
    DrawnList list(1000);
    CustomDataTable *table = list.table();
    EXPECT_EQ(table->rowCount(), 1000);
    EXPECT_LT(list.described, 60);
    EXPECT_EQ(table->cellText(500, 0), "name 500");
    EXPECT_EQ(table->cellText(500, 1), "500.00");
    EXPECT_EQ(table->cellActions(500, 3), QStringList({"Edit", "Delete"}));
    EXPECT_TRUE(table->findChildren<QLabel *>().size() <= 4);   // the headers only

    // The zebra and the texts are painted.
    const QImage picture = table->grab().toImage();
    EXPECT_EQ(picture.pixelColor(4, table->rowRect(0).top() + 3), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_NE(picture.pixelColor(4, table->rowRect(1).top() + 3), QColor(0xEE, 0xEE, 0xEE));
    bool inked = false;
    const QRect note = table->partRect(1, 2, 0);
    for (int x = note.left(); x <= note.right(); ++x)
        for (int y = note.top(); y <= note.bottom(); ++y)
            inked |= picture.pixelColor(x, y).red() > 150 && picture.pixelColor(x, y).green() < 100;
    EXPECT_TRUE(inked);
    const QRect badge = table->partRect(1, 1, 0);
    EXPECT_EQ(picture.pixelColor(badge.left() + 3, badge.center().y()), QColor(Qt::darkGreen));
    // The widest text of the rows measured sets its column.
    const int noteWidth = QFontMetrics(table->font()).horizontalAdvance("note 24");
    EXPECT_GE(table->naturalColumnWidths()[2], noteWidth + 2 * CustomDataTable::kCellPadding);

    // Scrolling to the end: rows described stay bounded, the next page is asked for.
    int endAsked = 0;
    QObject::connect(table, &CustomDataTable::endReached, table, [&] { ++endAsked; });
    for (int value = 0; value <= list.page()->verticalScrollBar()->maximum(); value += 500) {
        list.page()->verticalScrollBar()->setValue(value);
        QTest::qWait(2);
    }
    list.page()->verticalScrollBar()->setValue(list.page()->verticalScrollBar()->maximum());
    EXPECT_TRUE(QTest::qWaitFor([&] { return endAsked >= 1; }, 10000));
    EXPECT_LE(table->builtRowCount(), 300);
    table->appendRows(20);
    EXPECT_EQ(table->rowCount(), 1020);
    EXPECT_EQ(table->cellText(1019, 0), "name 1019");

    // Rows stand where a table of widgets of the same height puts them.
    CustomTableViewScreen widgets({}, {}, QString(), false, false, headers(4), {});
    widgets.setRowSource(1020, [](int) {
        return QList<QWidget *>{new QLabel("x"), new QLabel("x"), new QLabel("x"), centredCell(new QToolButton)};
    });
    if (table->rowRect(0).height() == widgets.table()->rowRect(0).height())
        EXPECT_EQ(table->rowRect(1019).top(), widgets.table()->rowRect(1019).top());

    // Back to widgets (the screens not drawn yet): the drawn rows go.
    table->setRows(rows(2, 4));
    EXPECT_FALSE(table->isDrawn());
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->cellText(1, 2), "cell 1.2");
}

// The next page is asked for only when the last rows are in view once the page is laid
// out: a paint of a short list may be followed, before its end check runs, by a long list
// in its place (the first page of a wider filter) or by the table being hidden.
TEST(ScreenKitTable, DrawnListsAskForTheNextPageOnlyWithTheirLastRowsInView)
{
    TestEnv env;
    const auto name = [](int r) { return TableRow{table_cells::text(QStringLiteral("row %1").arg(r)), {}, {}, {}}; };
    const struct {
        const char *what;
        std::function<void(DrawnList &)> beforeTheCheck;
        bool asked;
    } cases[] = {
        {"the short list stays", [](DrawnList &) {}, true},
        {"a long list replaces it", [&](DrawnList &list) { list.table()->setRowCells(1000, name); }, false},
        {"the table is hidden", [](DrawnList &list) { list.screen.hide(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DrawnList list(3);
        CustomDataTable *table = list.table();
        int endAsked = 0;
        QObject::connect(table, &CustomDataTable::endReached, table, [&] { ++endAsked; });
        // The paint sees the last of the three rows and queues its end check.
        table->repaint();
        c.beforeTheCheck(list);
        QApplication::processEvents();
        EXPECT_EQ(endAsked > 0, c.asked);
    }

    // A long list scrolled to its end asks.
    DrawnList list(3);
    CustomDataTable *table = list.table();
    table->setRowCells(1000, name);
    screen_test::settle();
    int endAsked = 0;
    QObject::connect(table, &CustomDataTable::endReached, table, [&] { ++endAsked; });
    screen_test::settle();
    EXPECT_EQ(endAsked, 0);
    screen_test::waitUntil([&] {
        list.page()->verticalScrollBar()->setValue(list.page()->verticalScrollBar()->maximum());
        return endAsked > 0;
    });
    EXPECT_GE(endAsked, 1);
}

// Buttons in drawn cells: the mouse presses them, Tab reaches the table, arrows move
// between buttons (mirrored right to left) and rows, Enter and Space press; a disabled
// button is skipped and does nothing.
TEST(ScreenKitTable, DrawnButtonsAnswerTheMouseAndTheKeyboard)
{
    TestEnv env;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(int(direction));
        DrawnList list(40, direction);
        CustomDataTable *table = list.table();
        QTest::mouseClick(table, Qt::LeftButton, {}, table->partRect(2, 3, 0).center());
        QTest::mouseClick(table, Qt::LeftButton, {}, table->partRect(2, 3, 1).center());
        QTest::mouseClick(table, Qt::LeftButton, {}, table->partRect(3, 3, 1).center());   // disabled
        QTest::mouseClick(table, Qt::LeftButton, {}, table->cellRect(3, 0).center());     // a text
        EXPECT_EQ(list.pressed, QStringList({"edit 2", "delete 2"}));
        // The edit button of row 2 stands on the reading side of delete.
        if (direction == Qt::LeftToRight)
            EXPECT_LT(table->partRect(2, 3, 0).x(), table->partRect(2, 3, 1).x());
        else
            EXPECT_GT(table->partRect(2, 3, 0).x(), table->partRect(2, 3, 1).x());

        list.pressed.clear();
        auto *before = new QPushButton("before", &list.screen);
        before->show();
        before->setFocus();
        for (int i = 0; i < 4 && !table->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(table->hasFocus());
        // On the first button of a row in view; Home goes to the first row.
        EXPECT_EQ(table->focusSpot().column, 3);
        EXPECT_EQ(table->focusSpot().part, 0);
        EXPECT_TRUE(table->visibleRegion().boundingRect().intersects(table->cellRect(table->focusSpot().row, 3)));
        QTest::keyClick(table, Qt::Key_Home);
        EXPECT_EQ(table->focusSpot(), (CustomDataTable::Spot{0, 3, 0}));
        const Qt::Key forward = direction == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
        QTest::keyClick(table, forward);
        EXPECT_EQ(table->focusSpot(), (CustomDataTable::Spot{0, 3, 1}));
        QTest::keyClick(table, Qt::Key_Return);
        QTest::keyClick(table, Qt::Key_Down);   // row 1 has no delete: its edit
        EXPECT_EQ(table->focusSpot(), (CustomDataTable::Spot{1, 3, 0}));
        QTest::keyClick(table, Qt::Key_Space);
        QTest::keyClick(table, Qt::Key_End);
        QTest::keyClick(table, Qt::Key_Enter);
        EXPECT_EQ(list.pressed, QStringList({"delete 0", "edit 1", "edit 39"}));
        // The page scrolled down to the focused row.
        const QRect last = table->cellRect(39, 3);
        EXPECT_TRUE(table->visibleRegion().boundingRect().contains(last.center()));
    }
}

// Screen readers read a drawn table's cells and find its buttons by name, press them, and
// are not left holding cells once the rows change.
TEST(ScreenKitTable, DrawnCellsAndButtonsReachScreenReaders)
{
    TestEnv env;
    DrawnList list(30);
    CustomDataTable *table = list.table();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface *cells = iface->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 30);
    EXPECT_EQ(cells->columnCount(), 4);
    EXPECT_EQ(iface->childCount(), 4 * 31);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), "Column 0");
    QAccessibleInterface *name = cells->cellAt(7, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(QAccessible::Name), "name 7");
    EXPECT_EQ(name->role(), QAccessible::Cell);
    EXPECT_EQ(name->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(name), 8 * 4);
    EXPECT_EQ(cells->cellAt(7, 1)->text(QAccessible::Name), "7.00");
    QAccessibleInterface *buttons = cells->cellAt(8, 3);
    ASSERT_EQ(buttons->childCount(), 2);
    QAccessibleInterface *remove = buttons->child(1);
    EXPECT_EQ(remove->role(), QAccessible::Button);
    EXPECT_EQ(remove->text(QAccessible::Name), "Delete");
    EXPECT_EQ(remove->parent(), buttons);
    EXPECT_EQ(remove->rect().center(), table->mapToGlobal(table->partRect(8, 3, 1).center()));
    ASSERT_NE(remove->actionInterface(), nullptr);
    remove->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(cells->cellAt(9, 3)->child(1)->state().disabled);
    EXPECT_EQ(list.pressed, QStringList({"delete 8"}));
    EXPECT_TRUE(table->pressAction(4, 3, "Edit"));
    EXPECT_FALSE(table->pressAction(5, 3, "Delete"));
    EXPECT_EQ(list.pressed, QStringList({"delete 8", "edit 4"}));

    // New rows: the old handles are gone, the new ones read the new rows.
    const QAccessible::Id old = QAccessible::uniqueId(remove);
    table->setRowCells(3, [](int r) { return TableRow{table_cells::text(QStringLiteral("new %1").arg(r)), {}, {}, {}}; });
    EXPECT_EQ(QAccessible::accessibleInterface(old), nullptr);
    EXPECT_EQ(cells->rowCount(), 3);
    EXPECT_EQ(cells->cellAt(2, 0)->text(QAccessible::Name), "new 2");
    EXPECT_EQ(cells->cellAt(8, 3), nullptr);
}

} // namespace
