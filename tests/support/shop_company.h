#pragma once

#include "data/data_source/local/company_info_data/local_company_info_data.h"
#include "platform/json.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

// The shop the print tests print for, "Al Amal Store", and its drawn logo.
namespace shop_company {

// A round logo of the colour given, saved as a picture at the path.
inline void saveRoundLogo(const QString &path, const QColor &color)
{
    QImage img(120, 120, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setBrush(color);
    p.drawEllipse(10, 10, 100, 100);
    p.end();
    img.save(path);
}

// Stores the company row; `logoPath` is stored as given ("" for none).
inline void add(const QString &logoPath, const QString &taxNumber = QStringLiteral("300000000000003"),
                const QString &returnDays = QStringLiteral("7"))
{
    LocalCompanyInfoData().addData(Json{{"name_ar", "متجر الأمل"},
                                       {"name_en", "Al Amal Store"},
                                       {"address", "الرياض، شارع الملك فهد"},
                                       {"phone", "0501234567"},
                                       {"return_date", returnDays.toStdString()},
                                       {"tax_number", taxNumber.toStdString()},
                                       {"email", "shop@example.com"},
                                       {"logo", logoPath.toStdString()}});
}

} // namespace shop_company
