#pragma once

#include <QFrame>
#include <QStringList>

#include <functional>

// A dashed area that takes files dropped from another application (their local paths,
// in order) and runs an action when clicked.
class DropArea : public QFrame {
    Q_OBJECT
public:
    DropArea(std::function<bool(const QStringList &)> onDrop, std::function<void()> onClick, QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<bool(const QStringList &)> m_onDrop;
    std::function<void()> m_onClick;
};
