#include "widget/general/number_input.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace number_input {

void decimalOnly(QLineEdit *edit)
{
    static const QRegularExpression decimal(QStringLiteral("[0-9]{0,12}([.][0-9]{0,6})?"));
    edit->setValidator(new QRegularExpressionValidator(decimal, edit));
}

void percentOnly(QLineEdit *edit)
{
    static const QRegularExpression percent(QStringLiteral("(100([.]0{0,6})?|[0-9]{0,2}([.][0-9]{0,6})?)"));
    edit->setValidator(new QRegularExpressionValidator(percent, edit));
}

} // namespace number_input
