#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class HandlingDataView;
class LocalCustomSalesInvoiceCategoriesList;
class LocalSalesInvoiceAddControllerImp;
class ModernTableView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class SalesItemsGridView;

// The item picker of the Local sales screen: the category chips over the items (picture
// cards or a compact table, by "show_images"), and the cart panel at the side.
class InvoiceItemsLayout : public QWidget {
    Q_OBJECT
public:
    // availableWidth: the screen body's width, which sets the number of card columns.
    explicit InvoiceItemsLayout(double availableWidth, QWidget *cartPanel = nullptr, QWidget *parent = nullptr);

    void setAvailableWidth(double width);
    double availableWidth() const { return m_availableWidth; }

    // Card columns for a body width: 1 under 500 up to 8 from 1600.
    static int columnsFor(double availableWidth);
    // Whether "show_images" is on.
    static bool showImages();

    // What the item area shows now.
    enum class Content { grid, table, nothingFound };
    Content content() const;

    SalesItemsGridView *grid() const { return m_grid; }
    ModernTableView *table() const { return m_table; }
    QPushButton *allChip() const { return m_allChip; }
    const std::vector<LocalCustomSalesInvoiceCategoriesList *> &chips() const { return m_chips; }
    QPushButton *addProductButton() const { return m_addProduct; }
    QLabel *nothingFoundTitle() const { return m_emptyTitle; }
    QLabel *nothingFoundHint() const { return m_emptyHint; }
    HandlingDataView *itemsOverlay() const { return m_itemsOverlay; }

    // Rebuilds from the picker controller and the settings.
    void refresh();

private:
    QWidget *buildCompactCategories();
    QWidget *buildEmptyState();
    void rebuildChips();
    void retranslate();

    double m_availableWidth;
    QPointer<LocalSalesInvoiceAddControllerImp> m_controller;
    QPushButton *m_allChip = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    HandlingDataView *m_chipsOverlay = nullptr;
    std::vector<LocalCustomSalesInvoiceCategoriesList *> m_chips;
    QStackedWidget *m_area = nullptr;
    HandlingDataView *m_itemsOverlay = nullptr;
    QStackedWidget *m_views = nullptr;
    SalesItemsGridView *m_grid = nullptr;
    ModernTableView *m_table = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyHint = nullptr;
    QPushButton *m_addProduct = nullptr;
    size_t m_chipRowsSeen = size_t(-1);
};
