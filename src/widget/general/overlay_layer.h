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
    // Sizes and places the card again after its content grew or shrank.
    void refit() { place(); }

    // Without the barrier the layer draws only the card and a shadow round it, and covers
    // no more of the window than that: opening and closing repaint the card's area, not
    // the whole window (dialogs opened many times a minute, such as a scan's). Clicks
    // beside the card are still the layer's. Set before open().
    void setBarrierShown(bool shown);
    bool barrierShown() const { return m_barrierShown; }

    // Kept after closing, to be opened again with the same card: closing then hides the
    // layer instead of deleting it (a dialog opened for every scan is built once).
    void setReusable(bool reusable) { m_reusable = reusable; }
    bool reusable() const { return m_reusable; }

    void open();
    // The layer belongs to that screen: it closes when the screen leaves the window
    // (another screen shown in its place, or the screen closed), so it never stays over
    // the next one.
    void closeWith(QWidget *screen);
    // Closes the layer and deletes it afterwards (hides it when reusable).
    Q_INVOKABLE void dismiss();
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
    void updateMask();
    // Whether a mouse event aimed at a widget outside the card is the layer's to take.
    bool takesClickOn(QWidget *target) const;

    QColor m_barrier;
    bool m_dismissible;
    bool m_open = false;
    bool m_barrierShown = true;
    bool m_closeOnRelease = false;
    bool m_closed = false;
    bool m_reusable = false;
    QPointer<QWidget> m_card;
    QPointer<QWidget> m_previousFocus;
    QPointer<QWidget> m_screen;
    std::optional<QPoint> m_at;
};
