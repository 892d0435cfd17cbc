#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <vector>

class HomeController;
struct HomeCard;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;

// One shortcut card: a white tile with the card's badge, title and an "Open" chip.
class HomeCardTile : public QAbstractButton {
    Q_OBJECT
public:
    HomeCardTile(const HomeCard &card, int position, QWidget *parent = nullptr);
    QString route() const { return m_route; }
    // Entrance progress, 0 to 1.
    qreal progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    QString m_route;
    QString m_icon;
    QColor m_color;
    int m_position;
    qreal m_progress = 0;
    QVariantAnimation *m_entrance = nullptr;
};

// The grid of card tiles: columns and cell shape by its width, cells 12 apart.
class HomeCardGrid : public QWidget {
    Q_OBJECT
public:
    explicit HomeCardGrid(QWidget *parent = nullptr);
    void setTiles(const QList<HomeCardTile *> &tiles);
    QList<HomeCardTile *> tiles() const { return m_tiles; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    struct Shape {
        int columns;
        double aspect;   // cell width : height
    };
    static Shape shapeFor(int width);
    int columns() const { return shapeFor(width()).columns; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void place();
    QList<HomeCardTile *> m_tiles;
};

// The body of the dashboard over its controller: header band with greeting and clock,
// search row with two quick actions, category sidebar and card area. The clock's ticks
// only set the clock's texts; the cards are redrawn only when the filter changed, so
// the search field and the selection are never disturbed.
class HomeDashboardView : public QWidget {
    Q_OBJECT
public:
    explicit HomeDashboardView(HomeController *controller, QWidget *parent = nullptr);

    // Shows the controller's state (the view's reaction to every update).
    void refresh();

    QLineEdit *searchField() const { return m_search; }
    QToolButton *clearButton() const { return m_clear; }
    QPushButton *newInvoiceButton() const { return m_newInvoice; }
    QPushButton *reportsButton() const { return m_reports; }
    QList<QAbstractButton *> categoryRows() const { return m_categoryRows; }
    QList<HomeCardTile *> cardTiles() const;
    HomeCardGrid *grid() const { return m_grid; }
    QLabel *timeLabel() const { return m_time; }
    QLabel *dateLabel() const { return m_date; }
    QLabel *greetingLabel() const { return m_greeting; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *headingLabel() const { return m_heading; }
    QLabel *countBadge() const { return m_count; }
    // The empty state ("No Results") shows instead of the grid.
    bool showsEmptyState() const;
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *emptyHint() const { return m_emptyHint; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *buildHeader();
    QWidget *buildSearchRow();
    QWidget *buildSidebar();
    QWidget *buildMainContent();
    void rebuildCards();
    void open(const QString &route);

    QPointer<HomeController> m_controller;
    int m_shownRevision = -1;

    QWidget *m_header;
    QLabel *m_greeting;
    QLabel *m_name;
    QLabel *m_time;
    QLabel *m_date;
    QLineEdit *m_search;
    QToolButton *m_clear;
    QPushButton *m_newInvoice;
    QPushButton *m_reports;
    QLabel *m_sidebarTitle;
    QList<QAbstractButton *> m_categoryRows;
    QLabel *m_heading;
    QLabel *m_count;
    QStackedWidget *m_content;
    QScrollArea *m_gridScroll;
    HomeCardGrid *m_grid;
    QLabel *m_emptyTitle;
    QLabel *m_emptyHint;
};
