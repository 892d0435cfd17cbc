#include "widget/general/ui_texts.h"

#include "core/functions/money.h"
#include "platform/translator.h"

namespace ui_texts {

bool arabic()
{
    return Translator::instance().language() == QLatin1String("ar");
}

QString pick(const char *arabic, const char *english)
{
    return ui_texts::arabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

QString money(double amount)
{
    return money_round::text(amount);
}

} // namespace ui_texts
