// The mouse and the keyboard on the buttons of drawn rows.
#include "widget/general/custom_data_table.h"

#include "widget/general/lazy_rows.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

// The spot may date from earlier rows, so column and part are checked against the row as described
// now. A disabled button does not count, which keeps it from being hovered, pressed or run.
bool CustomDataTable::isAction(const Spot &spot) const
{
    const CellPart *part = nullptr;
    const TableRow &cells = described(spot.row);
    if (spot.column >= 0 && spot.column < cells.size() && spot.part >= 0 && spot.part < cells[spot.column].parts.size())
        part = &cells[spot.column].parts[spot.part];
    return part && part->kind == CellPart::Kind::Action && part->enabled;
}

void CustomDataTable::pressPart(const Spot &spot)
{
    if (!isAction(spot))
        return;
    // The press may replace the rows (and so this part): it runs on its own copy.
    const CellPart part = described(spot.row)[spot.column].parts[spot.part];
    // The place is worked out before the press, as the rows may be different afterwards. It is the
    // button's lower leading corner in screen coordinates.
    const QRect r = partRect(spot.row, spot.column, spot.part);
    const QPoint below = mapToGlobal(isRightToLeft() ? r.bottomRight() : r.bottomLeft());
    if (part.press)
        part.press(below);
}

// Finds what lies under a point: an empty Spot outside the cells, part -1 inside a cell but on
// none of its parts.
CustomDataTable::Spot CustomDataTable::spotAt(const QPoint &pos) const
{
    if (!isDrawn() || m_uniformHeight <= 0)
        return {};
    // Each row takes its height and one pixel more. With a height of 40, a point 100 below the
    // first row's top gives 100 / 41, row 2. Division rounds towards zero, so a point just above
    // the rows would also give row 0; the check that follows rules it out.
    const int row = (pos.y() - rowTop(0)) / (m_uniformHeight + 1);
    if (pos.y() < rowTop(0) || row >= rowCount())
        return {};
    for (int c = 0; c < columnCount(); ++c) {
        const QRect area = cellRect(row, c);
        if (!area.contains(pos))
            continue;
        const TableRow &cells = described(row);
        if (c >= cells.size())
            return {row, c, -1};
        const QList<QRect> rects = partRects(cells[c], area);
        for (int i = 0; i < rects.size(); ++i)
            if (rects[i].contains(pos))
                return {row, c, i};
        return {row, c, -1};
    }
    return {};
}

// The places the arrow keys stop at in a row, by column and then by part. A row without an enabled
// button offers its cells instead, so the keyboard can still walk through it.
QList<CustomDataTable::Spot> CustomDataTable::stopsOf(int row) const
{
    QList<Spot> stops;
    const TableRow &cells = described(row);
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        for (int i = 0; i < cells[c].parts.size(); ++i)
            if (cells[c].parts[i].kind == CellPart::Kind::Action && cells[c].parts[i].enabled)
                stops << Spot{row, c, i};
    if (stops.isEmpty())
        for (int c = 0; c < columnCount(); ++c)
            stops << Spot{row, c, -1};
    return stops;
}

// Does nothing when the spot is already focused, so a caller that wants it shown and announced
// again must empty m_focus first, as focusInEvent() does.
void CustomDataTable::moveFocus(const Spot &spot)
{
    if (!spot.isValid() || spot == m_focus)
        return;
    m_focus = spot;
    showSpot(spot);
    update();
    // accessibleId() registers an interface for the spot, so it is asked only while assistive
    // technology is active.
    if (QAccessible::isActive())
        if (QAccessibleInterface *iface = QAccessible::accessibleInterface(accessibleId(spot.row, spot.column, spot.part))) {
            QAccessibleEvent focus(iface, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
}

void CustomDataTable::showSpot(const Spot &spot)
{
    // The page (and the card sideways) scrolls the focused button into view.
    const QRect r = spot.part >= 0 ? partRect(spot.row, spot.column, spot.part) : cellRect(spot.row, spot.column);
    // Goes on past the first scroll area, as the table may stand in one nested in another, and
    // each has to scroll.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QRect inArea(mapTo(area->widget(), r.topLeft()), r.size());
        // ensureVisible() takes a point and margins. Half the size plus 12 around the centre shows
        // the whole button with some room: a width of 26 gives a margin of 25.
        area->ensureVisible(inArea.center().x(), inArea.center().y(), inArea.width() / 2 + 12, inArea.height() / 2 + 12);
    }
}

void CustomDataTable::mouseMoveEvent(QMouseEvent *event)
{
    if (!isDrawn())
        return QWidget::mouseMoveEvent(event);
    Spot spot = spotAt(event->position().toPoint());
    if (!isAction(spot))
        spot = Spot{};
    // Repaints only when the hovered button changes, not at each move of the mouse.
    if (spot != m_hover) {
        m_hover = spot;
        if (spot.isValid())
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        update();
    }
}

void CustomDataTable::mousePressEvent(QMouseEvent *event)
{
    if (!isDrawn() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const Spot spot = spotAt(event->position().toPoint());
    m_pressed = isAction(spot) ? spot : Spot{};
    // Shows the button as pressed at once, even if no move came before the press.
    m_hover = m_pressed;
    update();
}

void CustomDataTable::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isDrawn() || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Copied and cleared before pressPart(), which may replace the rows. The press counts only if
    // the button is released on the spot where it went down.
    const Spot pressed = m_pressed;
    m_pressed = Spot{};
    update();
    if (pressed.isValid() && spotAt(event->position().toPoint()) == pressed)
        pressPart(pressed);
}

void CustomDataTable::leaveEvent(QEvent *event)
{
    if (isDrawn() && m_hover.isValid()) {
        m_hover = Spot{};
        unsetCursor();
        update();
    }
    QWidget::leaveEvent(event);
}

void CustomDataTable::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (!isDrawn() || rowCount() == 0)
        return;
    if (!m_focus.isValid() || m_focus.row >= rowCount()) {
        // The first row in view, so the page does not jump.
        const QRect shown = lazy_rows::shownArea(this);
        int first = 0;
        // Rounds up to the first row whose top is in view. With rows of 40 and the view starting
        // 50 below the first row, (50 + 40) / 41 gives row 2, as row 1 is partly cut off.
        if (!shown.isEmpty() && m_uniformHeight > 0)
            first = qBound(0, (shown.top() - rowTop(0) + m_uniformHeight) / (m_uniformHeight + 1), rowCount() - 1);
        const QList<Spot> stops = stopsOf(first);
        m_focus = Spot{};
        moveFocus(stops.value(0));
    } else {
        const Spot keep = m_focus;
        // Emptied so that moveFocus() does not take the spot as unchanged; it then scrolls to it
        // and announces it again.
        m_focus = Spot{};
        moveFocus(keep);
    }
    update();
}

void CustomDataTable::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CustomDataTable::keyPressEvent(QKeyEvent *event)
{
    if (!isDrawn() || !m_focus.isValid())
        return QWidget::keyPressEvent(event);
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        pressPart(m_focus);
        return;
    }
    const bool rtl = isRightToLeft();
    const bool next = key == (rtl ? Qt::Key_Left : Qt::Key_Right);
    const bool back = key == (rtl ? Qt::Key_Right : Qt::Key_Left);
    if (next || back) {
        const QList<Spot> stops = stopsOf(m_focus.row);
        const int at = stops.indexOf(m_focus);
        // Held to the first and last stop: at the end of a row the focus stays and does not pass
        // to the next row.
        moveFocus(stops.value(qBound(0, at + (next ? 1 : -1), int(stops.size()) - 1)));
        return;
    }
    int row = -1;
    // One row less than fits, so a row stays in view as a landmark: 500 high with rows of 40 gives
    // 500 / 41 - 1, 11 rows. It is at least 1, so the key still moves.
    const int page = qMax(1, lazy_rows::shownArea(this).height() / qMax(1, m_uniformHeight + 1) - 1);
    switch (key) {
    case Qt::Key_Up: row = m_focus.row - 1; break;
    case Qt::Key_Down: row = m_focus.row + 1; break;
    case Qt::Key_PageUp: row = m_focus.row - page; break;
    case Qt::Key_PageDown: row = m_focus.row + page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = rowCount() - 1; break;
    default: return QWidget::keyPressEvent(event);
    }
    row = qBound(0, row, rowCount() - 1);
    // The same button of the other row, else its nearest one.
    const QList<Spot> from = stopsOf(m_focus.row), to = stopsOf(row);
    const int at = qMax(0, int(from.indexOf(m_focus)));
    // By position first: from the third stop to a row with two, the second is taken. A stop with
    // the same column and part overrides this below.
    Spot target = to.value(qMin(at, int(to.size()) - 1));
    for (const Spot &s : to)
        if (s.column == m_focus.column && s.part == m_focus.part)
            target = s;
    moveFocus(target);
}
