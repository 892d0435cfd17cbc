/*
 * A fixed square widget whose timer runs only between its show and hide events, so a hidden one
 * asks for no repaints.
 */
#pragma once

#include <QTimer>
#include <QWidget>

// A small turning arc: something is loading.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int side, qreal stroke, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }

private:
    int m_side;
    qreal m_stroke;
    // In degrees; negated when drawn, which turns the arc clockwise.
    int m_angle = 0;
    QTimer m_timer;
};
