#include "widget/general/ui_texts.h"

#include "core/functions/money.h"
#include "platform/retold_text.h"
#include "platform/translator.h"

namespace ui_texts {

bool arabic()
{
    return Translator::instance().language() == QLatin1String("ar");
}

QString pick(const char *arabic, const char *english)
{
    // Kept with its pair: a text of it on a card open at a switch follows it.
    return retold_text::builtIn(arabic, english);
}

QString money(double amount)
{
    return money_round::text(amount);
}

QString deleteQuestion(const QString &name)
{
    return trKey("246").replace(QStringLiteral("{name}"), name);
}

QString saveChangesQuestion(const QString &name)
{
    return trKey("edit_save_question").replace(QStringLiteral("{name}"), name.trimmed());
}

QString departmentDeleteQuestion(const QString &name)
{
    return deleteQuestion(name) + QLatin1Char('\n')
        + pick("ستُحذف معه جميع الأصناف التي فيه، بوحداتها وإضافاتها.",
               "Every item in it is deleted with it, with the items' units and add-ons.");
}

} // namespace ui_texts
