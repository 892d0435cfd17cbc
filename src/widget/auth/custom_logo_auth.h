#pragma once

#include <QWidget>

// The product logo of the sign-in screens, 170 high inside a round tinted badge.
class CustomLogoAuth : public QWidget {
    Q_OBJECT
public:
    explicit CustomLogoAuth(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(190, 190); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_logo;
};
