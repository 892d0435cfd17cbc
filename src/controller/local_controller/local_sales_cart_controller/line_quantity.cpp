/*
 * Builds the refusal's title and bilingual message; the limit is written out in both texts, so
 * changing kMax means changing them too.
 */
#include "controller/local_controller/local_sales_cart_controller/line_quantity.h"

#include "core/functions/built_in_text.h"
#include "platform/translator.h"

namespace line_quantity {

Refusal tooLarge()
{
    return {trKey("105"), builtInText("الكمية أكبر من المسموح: 999999 على الأكثر", "The quantity is too large: at most 999999")};
}

} // namespace line_quantity
