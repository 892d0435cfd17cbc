#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QColor>
#include <QIcon>
#include <QString>

class QWidget;

// Small widgets and helpers shared by the e-invoicing screens.
namespace zatca_ui {

// A pressable card: a rounded box that holds child widgets (which let the presses
// through) and reacts to clicks, Space and Enter.
class TapArea : public QAbstractButton {
    Q_OBJECT
public:
    explicit TapArea(QWidget *parent = nullptr);
    void setColors(const QColor &background, const QColor &border, int borderWidth = 1);
    // Lets the presses on a child reach the card.
    static void passThrough(QWidget *child);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background = Qt::white;
    QColor m_border = QColor(0xE0, 0xE0, 0xE0);
    int m_borderWidth = 1;
};

// A one-line label that ends in an ellipsis when it does not fit.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

inline const QColor kGreen{0x2E, 0x7D, 0x32};
inline const QColor kRed{0xC6, 0x28, 0x28};
inline const QColor kOrange{0xEF, 0x6C, 0x00};
inline const QColor kBlue{0x15, 0x65, 0xC0};
inline const QColor kGrey{0x75, 0x75, 0x75};

// A round icon of the given colour with a simple mark: "check", "error", "warning",
// "info", "list", "clock", "receipt", "upload", "download", "copy", "key", "inbox",
// "signal", "save", "pin", "calendar", "arrow".
QIcon icon(const QString &mark, const QColor &color, int size = 20);

// The back button's name in the current language.
QString backText();

// A green floating message with a check mark over the window of `anchor`, for `ms`.
QLabel *showToast(QWidget *anchor, const QString &text, int ms);

} // namespace zatca_ui
