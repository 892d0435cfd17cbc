#include "widget/sales_invoice/local/invoice_form_labels.h"

#include "widget/general/kit_style.h"

#include <QLabel>

namespace invoice_form {

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(kit_style::font(10, QFont::DemiBold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kit_style::kCaption.name()));
    return label;
}

QLabel *errorLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kit_style::kRed.name()));
    label->setFont(kit_style::font(9));
    label->hide();
    return label;
}

} // namespace invoice_form
