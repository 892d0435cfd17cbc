#pragma once

#include <QWidget>

class BackupController;
class QVBoxLayout;

// The figures of the backup folder, from the registered BackupController.
class BackupStatisticsWidget : public QWidget {
    Q_OBJECT
public:
    explicit BackupStatisticsWidget(QWidget *parent = nullptr);

private:
    void rebuild();

    BackupController *m_controller = nullptr;
    QVBoxLayout *m_column = nullptr;
};
