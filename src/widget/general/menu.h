#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class OverlayLayer;

// One entry of a menu popup: its label (already translated), its icon name (kit_icons)
// and what choosing it does.
struct DropdownMenu {
    QString label;
    QString icon;
    std::function<void()> onTap;
    QColor color = QColor();   // text and icon colour; none: the default
};

// A 48-high row of a popup.
class PopupRow : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { Badge, Icon };
    PopupRow(const DropdownMenu &entry, Look look, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    DropdownMenu m_entry;
    Look m_look;
};

// A popup list of entries under a button: white, rounded, raised. Choosing a row closes
// the popup and then runs the entry; a click beside it or Escape closes it and runs
// nothing. Arrow keys move between the rows, Enter or Space chooses.
class PopupMenu : public QWidget {
    Q_OBJECT
public:
    static PopupMenu *openUnder(QWidget *anchor, int offsetFromTop, const QList<DropdownMenu> &entries,
                                PopupRow::Look look);

    QList<PopupRow *> rows() const { return m_rows; }
    void choose(int index);
    void close();

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PopupMenu(const QList<DropdownMenu> &entries, PopupRow::Look look);
    void moveFocus(int step);

    QList<DropdownMenu> m_entries;
    QList<PopupRow *> m_rows;
    QPointer<OverlayLayer> m_layer;
};

// A group button of the top menu: its label and a small down arrow. Pressing it opens
// the group's entries; the button itself never navigates.
class MenuGroupButton : public QAbstractButton {
    Q_OBJECT
public:
    MenuGroupButton(const QString &label, QList<DropdownMenu> entries, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    const QList<DropdownMenu> &entries() const { return m_entries; }
    // The popup while it is open.
    PopupMenu *popup() const { return m_popup; }
    PopupMenu *openPopup();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    static constexpr int kSide = 6;   // space at either end of the button
    QList<DropdownMenu> m_entries;
    QPointer<PopupMenu> m_popup;
};
