// Every look file of the kit in one unit: two files giving one name two different texts
// would let the linker hand one screen the other's look.
#include "widget/general/kit_style.h"
#include "widget/general/kit_style_back_office.h"
#include "widget/general/kit_style_backup.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/kit_style_forms.h"
#include "widget/general/kit_style_general.h"
#include "widget/general/kit_style_invoices.h"
#include "widget/general/kit_style_items.h"
#include "widget/general/kit_style_panels.h"
#include "widget/general/kit_style_reports.h"
#include "widget/general/kit_style_shell.h"
#include "widget/general/kit_style_staff.h"
#include "widget/general/kit_style_stock_returns.h"
#include "widget/general/kit_style_zatca.h"

#include <gtest/gtest.h>

TEST(StyleKit, BoldColouredTextKeepsEachSpelling)
{
    // The employee form's captions and the cart's amounts were each drawn with their own order.
    EXPECT_EQ(kit_style::boldColorSheet(QStringLiteral("#374151")), QStringLiteral("font-weight: bold; color: #374151;"));
    EXPECT_EQ(kit_style::colorBoldSheet(QStringLiteral("#16A34A")), QStringLiteral("color: #16A34A; font-weight: bold;"));
}
