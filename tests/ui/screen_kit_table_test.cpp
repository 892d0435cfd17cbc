#include "platform/translator.h"
#include "support/test_env.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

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
        QTest::qWait(50);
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
        QTest::qWait(50);
        EXPECT_TRUE(table->isRowBuilt(999));
        EXPECT_FALSE(table->isRowBuilt(0));
        EXPECT_LE(table->builtRowCount(), 160);
        EXPECT_GE(endAsked, 1);

        // The next page joins at the end, and its rows are built as they come into view.
        screen.appendRows(20);
        EXPECT_EQ(table->rowCount(), 1020);
        QTest::qWait(50);
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        QTest::qWait(50);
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

} // namespace
