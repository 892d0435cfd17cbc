/*
 * Makes the small caption and error labels of the line forms, so that they share one look.
 */
#include "widget/sales_invoice/local/invoice_form_labels.h"

#include "widget/general/kit_style.h"

#include <QLabel>

namespace invoice_form {

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text keeps Qt from reading a caption that contains tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(kit_style::font(10, QFont::DemiBold));
    label->setStyleSheet(kit_style::textColorSheet(kit_style::kCaption));
    return label;
}

QLabel *errorLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setStyleSheet(kit_style::textColorSheet(kit_style::kRed));
    label->setFont(kit_style::font(9));
    // A hidden label takes no room in its layout, so the form grows only when a message is shown.
    label->hide();
    return label;
}

} // namespace invoice_form
