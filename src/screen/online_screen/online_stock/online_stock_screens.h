#pragma once

#include "controller/online_controller/online_stock_controller/online_stock_logs_controller.h"
#include "controller/online_controller/online_stock_controller/online_stock_view_controller.h"
#include "screen/local_screen/local_stock/local_stock_adjustments_history_view.h"
#include "screen/local_screen/local_stock/local_stock_view.h"
#include "screen/online_screen/online_stock/online_stock_transfers_history_view.h"

// The stock screens of Online mode: the Local screens over the server's branches, in the
// Online frame.

// "/onlineStockView"
class OnlineStockView : public LocalStockView {
    Q_OBJECT
public:
    explicit OnlineStockView(QWidget *parent = nullptr)
        : LocalStockView(std::in_place_type<OnlineStockViewControllerImp>, &MainLayoutFrame::online, parent)
    {
    }
};

// "/online_stock_adjustments_history_view" with "stock_id" and "item_name".
class OnlineStockAdjustmentsHistoryView : public LocalStockAdjustmentsHistoryView {
    Q_OBJECT
public:
    explicit OnlineStockAdjustmentsHistoryView(const QVariantMap &arguments, QWidget *parent = nullptr)
        : LocalStockAdjustmentsHistoryView(std::in_place_type<OnlineStockAdjustmentsHistoryController>, arguments,
                                           &MainLayoutFrame::online, parent)
    {
    }
};
