/*
 * Declares the page for one item's transfers: it takes the item from a map of arguments and keeps
 * the controller and the widgets that retranslate and rebuild write to.
 */
#pragma once

#include "platform/ui/page.h"
#include "widget/general/log_screen_kit.h"

#include <QVariantMap>

class CustomTableViewScreen;
class OnlineStockTransfersHistoryController;
class QComboBox;
class QLabel;

// "/online_stock_transfers_history_view": the transfers of one item between branches with
// three figures, a period filter and a search.
class OnlineStockTransfersHistoryView : public Page {
    Q_OBJECT
public:
    explicit OnlineStockTransfersHistoryView(const QVariantMap &arguments, QWidget *parent = nullptr);

    OnlineStockTransfersHistoryController *controller() const { return m_controller; }
    CustomTableViewScreen *tableScreen() const { return m_parts.table; }
    QComboBox *periodChooser() const { return m_period; }
    // index runs from 0 to 2: transfers, quantity, branches.
    QLabel *figureLabel(int index) const { return m_figures[index]; }

protected:
    void retranslate() override;

private:
    void rebuild();

    OnlineStockTransfersHistoryController *m_controller = nullptr;
    QString m_itemName;
    // Tells a name that was not passed from an empty one; the title depends on it.
    bool m_hasItemName = false;
    log_screen_kit::Parts m_parts;
    QLabel *m_figures[3] = {};
    QLabel *m_figureNames[3] = {};
    QComboBox *m_period = nullptr;
};
