/*
 * Passes the local paths of dropped URLs, and mouse releases, to two callbacks given at
 * construction, either of which may be empty.
 */
#include "widget/general/drop_area.h"

#include "widget/general/kit_style_general.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

DropArea::DropArea(std::function<bool(const QStringList &)> onDrop, std::function<void()> onClick, QWidget *parent)
    : QFrame(parent), m_onDrop(std::move(onDrop)), m_onClick(std::move(onClick))
{
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("dropArea"));
    setStyleSheet(kit_style::dropAreaSheet());
}

void DropArea::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends the drop only to a widget that accepted the drag, so a drag without URLs never
    // reaches dropEvent().
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DropArea::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        paths << url.toLocalFile();
    if (m_onDrop)
        m_onDrop(paths);
}

void DropArea::mouseReleaseEvent(QMouseEvent *)
{
    if (m_onClick)
        m_onClick();
}
