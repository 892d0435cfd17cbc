#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

// A layer over the whole window holding one card: the popups and dialogs of the screen
// parts. It takes every click over the window (a click beside the card closes the layer
// when it is dismissible), keeps the keyboard inside the card, holds back the window's
// shortcuts while open, and gives the focus back when it closes. Being a child of the
// window, it needs no window manager and shows in pictures of the window.
class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    OverlayLayer(QWidget *window, const QColor &barrier, bool dismissible);
    ~OverlayLayer() override;

    void setCard(QWidget *card);
    QWidget *card() const { return m_card; }

    // Where the card goes: centred unless placed at a point of the window.
    void placeAt(const QPoint &topLeftInWindow);

    void open();
    // Closes the layer and deletes it afterwards.
    void dismiss();
    bool isOpen() const { return m_open; }

    // The window dialogs open over when no widget names it: the active window, else the
    // visible main window.
    static QWidget *defaultWindow();
    // The layer open over a window, the newest first (tests and keyboard handling).
    static QList<OverlayLayer *> openLayers(QWidget *window);

Q_SIGNALS:
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();

    QColor m_barrier;
    bool m_dismissible;
    bool m_open = false;
    QPointer<QWidget> m_card;
    QPointer<QWidget> m_previousFocus;
    std::optional<QPoint> m_at;
};
