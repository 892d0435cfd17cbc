#pragma once

#include "platform/ui/page.h"

#include <QImage>

class SplashController;
class QVariantAnimation;

// The first screen of every start: the brand with its entrance animations over an
// animated background, and the progress of the start-up sequence.
class SplashScreen : public Page {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
    ~SplashScreen() override;

    SplashController *controller() const { return m_controller; }
    // The percentage the bar shows at rest, and the message shown.
    int shownPercent() const;
    QString shownMessage() const { return m_message; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void follow();
    void paintLogo(QPainter &p, const QPointF &centre);
    void paintProgress(QPainter &p, double top);
    void paintPill(QPainter &p, const QRectF &rect, double fill, double border, double radius);

    SplashController *m_controller = nullptr;
    QVariantAnimation *m_logoIn = nullptr;
    QVariantAnimation *m_nameIn = nullptr;
    QVariantAnimation *m_taglineIn = nullptr;
    QVariantAnimation *m_progressMove = nullptr;
    QVariantAnimation *m_messageIn = nullptr;
    double m_targetProgress = 0;
    QString m_message;
    QImage m_logo;
    bool m_entered = false;
};
