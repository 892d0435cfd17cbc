#pragma once

#include "platform/ui/page.h"
#include "widget/general/log_screen_kit.h"

#include <QVariantMap>

#include <memory>
#include <utility>

class CustomTableViewScreen;
class LocalStockAdjustmentsHistoryController;
class QComboBox;
class QLabel;

// "/local_stock_adjustments_history_view": the newest movements of one stock entry with
// five counters, filters by period, reason and direction, and a search. Online
// ("/online_stock_adjustments_history_view") the server's log, with the branch column.
class LocalStockAdjustmentsHistoryView : public Page {
    Q_OBJECT
public:
    explicit LocalStockAdjustmentsHistoryView(const QVariantMap &arguments, QWidget *parent = nullptr);

    LocalStockAdjustmentsHistoryController *controller() const { return m_controller; }
    CustomTableViewScreen *tableScreen() const { return m_parts.table; }
    QComboBox *periodChooser() const { return m_period; }
    QComboBox *reasonChooser() const { return m_reason; }
    QComboBox *typeChooser() const { return m_type; }
    QLabel *counterLabel(int index) const { return m_counters[index]; }

protected:
    // Registers a T, the log of the entry's mode (an existing registration wins), in the
    // frame `makeFrame` makes.
    template <class T>
    LocalStockAdjustmentsHistoryView(std::in_place_type_t<T>, const QVariantMap &arguments,
                                     MainLayoutFrame::Maker makeFrame, QWidget *parent)
        : Page(parent)
    {
        m_controller = bindController(std::make_unique<T>(arguments.value(QStringLiteral("stock_id")).toString()));
        build(arguments, makeFrame);
    }
    void retranslate() override;

private:
    void build(const QVariantMap &arguments, MainLayoutFrame::Maker makeFrame);
    void rebuild();
    void fillChoosers();

    LocalStockAdjustmentsHistoryController *m_controller = nullptr;
    QString m_itemName;
    bool m_hasItemName = false;
    log_screen_kit::Parts m_parts;
    QLabel *m_counters[5] = {};
    QLabel *m_counterNames[5] = {};
    QComboBox *m_period = nullptr;
    QComboBox *m_reason = nullptr;
    QComboBox *m_type = nullptr;
};
