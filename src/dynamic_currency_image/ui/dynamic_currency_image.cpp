/*
 * A fixed-size widget that paints the sign of the stored country. The constructor and rebuild()
 * pick the picture through getImage(), and paintEvent only draws what was picked. Nothing in the
 * class watches the setting, so rebuild() has to be called after the choice changes.
 */
#include "dynamic_currency_image/ui/dynamic_currency_image.h"

#include "dynamic_currency_image/country_currency_model.h"

#include <QHash>
#include <QPainter>

namespace {
const QString kConsoleLine = QStringLiteral("⚠️ خطأ في تحميل صورة العملة: ");

// The pictures are built-in resources that never change: each is decoded once, not once per
// amount on screen (an invoice card shows many).
QImage decoded(const QString &resource)
{
    // Shared by all instances and not locked, so it belongs to the GUI thread. A picture that
    // fails to load is cached as a null image and is not tried again.
    static QHash<QString, QImage> pictures;
    auto found = pictures.constFind(resource);
    if (found == pictures.constEnd())
        found = pictures.insert(resource, QImage(resource));
    return *found;
}
} // namespace

DynamicCurrencyImage::DynamicCurrencyImage(double width, double height, QWidget *parent)
    : QWidget(parent), m_width(width), m_height(height)
{
    setFixedSize(qRound(width), qRound(height));
    setAttribute(Qt::WA_TranslucentBackground);
    rebuild();
}

QSize DynamicCurrencyImage::sizeHint() const
{
    return QSize(qRound(m_width), qRound(m_height));
}

void DynamicCurrencyImage::rebuild()
{
    m_image = getImage();
    update();
}

QImage DynamicCurrencyImage::getImage()
{
    const QString empty = QString::fromLatin1(kEmptyCurrencySymbol);
    const std::optional<CountryCurrency> country = readSelectedCountry(kConsoleLine);
    if (country) {
        QImage picture = decoded(assetResource(country->iconAssetPath));
        // A choice whose icon cannot be decoded falls through to the empty sign, and m_shownAsset
        // then names the empty sign and not the failed path.
        if (!picture.isNull()) {
            m_shownAsset = country->iconAssetPath;
            return picture;
        }
    }
    m_shownAsset = empty;
    return decoded(assetResource(empty));
}

void DynamicCurrencyImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the requested size; its own proportions are not kept.
    p.drawImage(QRectF(0, 0, m_width, m_height), m_image);
}
