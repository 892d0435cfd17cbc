#pragma once

#include <QWidget>

// The chosen country's currency sign at a given size, read afresh from the settings at
// every rebuild; the empty sign when nothing usable is chosen.
class DynamicCurrencyImage : public QWidget {
    Q_OBJECT
public:
    DynamicCurrencyImage(double width, double height, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // Reads the stored choice again and repaints.
    void rebuild();
    // The asset path shown now (tests).
    QString shownAsset() const { return m_shownAsset; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage getImage();

    double m_width;
    double m_height;
    QImage m_image;
    QString m_shownAsset;
};
