#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a rounded track with a round knob, the accent colour when on.
// Checkable; toggled() tells the change. Space and a click flip it.
class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget *parent = nullptr);
    void setOnColor(const QColor &color);
    QSize sizeHint() const override { return {46, 26}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_on{0x34, 0x98, 0xDB};
};
