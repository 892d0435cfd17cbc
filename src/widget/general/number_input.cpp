#include "widget/general/number_input.h"

#include "platform/number_text.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Arabic digits and separators become Western ones as they are typed or pasted;
// thousands separators are dropped; then the pattern decides.
class DigitsValidator : public QRegularExpressionValidator {
public:
    using QRegularExpressionValidator::QRegularExpressionValidator;

    State validate(QString &input, int &pos) const override
    {
        QString western = number_text::westernDigits(input);
        int at = pos;
        for (qsizetype i = western.size() - 1; i >= 0; --i)
            if (western[i] == QLatin1Char(',')) {
                western.remove(i, 1);
                if (i < at)
                    --at;
            }
        if (western != input) {
            input = western;
            pos = at;
        }
        return QRegularExpressionValidator::validate(input, pos);
    }
};

} // namespace

namespace number_input {

void decimalOnly(QLineEdit *edit)
{
    static const QRegularExpression decimal(QStringLiteral("[0-9]{0,12}([.][0-9]{0,6})?"));
    edit->setValidator(new DigitsValidator(decimal, edit));
}

void percentOnly(QLineEdit *edit)
{
    static const QRegularExpression percent(QStringLiteral("(100([.]0{0,6})?|[0-9]{0,2}([.][0-9]{0,6})?)"));
    edit->setValidator(new DigitsValidator(percent, edit));
}

} // namespace number_input
