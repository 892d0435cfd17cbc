#include "widget/general/number_input.h"

#include "platform/number_text.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Arabic digits and separators become Western ones as they are typed or pasted; the
// pattern says what may stand in the field on the way to a number, and the text is
// acceptable only when the one reader of typed numbers reads it within the limit.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(const QRegularExpression &pattern, double most, QObject *parent)
        : QValidator(parent), m_pattern(pattern), m_most(most)
    {
    }

    State validate(QString &input, int &) const override
    {
        const QString western = number_text::westernDigits(input);
        if (western != input)
            input = western;   // same length: the cursor stays
        if (input.isEmpty())
            return Acceptable;
        if (!m_pattern.match(input).hasMatch())
            return Invalid;
        const std::optional<double> value = number_text::parseNumber(input);
        if (value && *value > m_most)
            return Invalid;
        return value ? Acceptable : Intermediate;
    }

private:
    QRegularExpression m_pattern;
    double m_most;
};

class WesternDigitsValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        const QString western = number_text::westernDigits(input);
        if (western != input)
            input = western;
        return Acceptable;
    }
};

} // namespace

namespace number_input {

void decimalOnly(QLineEdit *edit)
{
    // Below a million millions (grouped in thousands or not), six decimals at most.
    static const QRegularExpression decimal(QStringLiteral("^[0-9,]{0,16}([.][0-9]{0,6})?$"));
    edit->setValidator(new DigitsValidator(decimal, 999999999999.999999, edit));
}

void percentOnly(QLineEdit *edit)
{
    static const QRegularExpression percent(QStringLiteral("^[0-9]{0,3}([.,][0-9]{0,6})?$"));
    edit->setValidator(new DigitsValidator(percent, 100, edit));
}

void digitsAsTyped(QLineEdit *edit)
{
    edit->setValidator(new WesternDigitsValidator(edit));
}

} // namespace number_input
