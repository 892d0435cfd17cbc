#pragma once

#include "core/services/database.h"
#include "platform/ui/page.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zatca_ui {
class TapArea;
}

// The e-invoicing log: the 100 newest gateway calls as expandable cards, four status
// counts that double as a filter, and a refresh button. Keeps its state itself.
class ZatcaLogsScreen : public Page {
    Q_OBJECT
public:
    explicit ZatcaLogsScreen(QWidget *parent = nullptr);

    // (Re)loads the rows; the filter stays.
    void loadLogs();

    // "all", "success", "failed" or "error".
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    bool isLoading() const { return m_loading; }
    const SqlRows &logs() const { return m_logs; }
    // The rows the list shows under the current filter.
    SqlRows filteredLogs() const;
    // The count a status card shows ("all", "success", "failed", "error").
    int countOf(const QString &filter) const;

    // The status of a row as shown: upper-cased, "UNKNOWN" when missing.
    static QString shownStatus(const Json &row);

Q_SIGNALS:
    void loaded();

protected:
    void retranslate() override;

private:
    struct StatCard {
        QString filter;
        QString key;
        QString mark;
        QColor color;
        zatca_ui::TapArea *card = nullptr;
        QLabel *icon = nullptr;
        QLabel *count = nullptr;
        QLabel *label = nullptr;
    };

    void setLoaded(SqlRows rows);
    void setFailed(std::exception_ptr failure);
    void rebuild();
    void rebuildStats();
    void rebuildList();
    QWidget *logCard(const Json &row);

    SqlRows m_logs;
    bool m_loading = true;
    std::exception_ptr m_readFault;   // why the rows could not be read
    QString m_filter = QStringLiteral("all");

    QPushButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_refresh = nullptr;
    QList<StatCard> m_stats;
    QStackedWidget *m_area = nullptr;
    QLabel *m_loadingText = nullptr;
    QLabel *m_emptyText = nullptr;
    QLabel *m_failedText = nullptr;
    QPushButton *m_readAgain = nullptr;
    QWidget *m_listHost = nullptr;
    QVBoxLayout *m_list = nullptr;
    std::vector<std::function<void()>> m_cardTexts;   // retranslate the cards
};
