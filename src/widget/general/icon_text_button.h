#pragma once

#include <QPushButton>

// A push button that draws its icon and text together in the middle, the icon on the
// reading side of the text in either direction (a styled QPushButton pulls them apart
// right to left).
class IconTextButton : public QPushButton {
    Q_OBJECT
public:
    explicit IconTextButton(QWidget *parent = nullptr) : QPushButton(parent) {}
    IconTextButton(const QIcon &icon, const QString &text, QWidget *parent = nullptr) : QPushButton(icon, text, parent) {}
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
};
