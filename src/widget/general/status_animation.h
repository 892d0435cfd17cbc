#pragma once

#include <QWidget>

class QVariantAnimation;

// The looping pictures of the request overlays, drawn with the painter: a turning
// spinner (loading), a crossed-out signal (offline), a server with a blinking warning
// (server failure) and an empty box searched by a magnifier (no data).
class StatusAnimation : public QWidget {
    Q_OBJECT
public:
    enum class Kind { loading, offline, server, noData };

    StatusAnimation(Kind kind, int side, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // Position in the loop, 0 to 1.
    qreal phase() const { return m_phase; }
    void setPhase(qreal phase);

    // Paints one frame at the given phase into a square of the given side (tests, icons).
    static void paintFrame(QPainter &painter, Kind kind, qreal side, qreal phase);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    qreal m_phase = 0;
    QVariantAnimation *m_loop = nullptr;
};
