/*
 * Holds the checks and the line format that come before an invoice is posted. A missing branch is
 * told in a dialog and answered with false, while a missing server or a nameless line throws the
 * text meant for the user, so callers must catch it.
 */
#include "controller/online_controller/online_cart/online_cart_store.h"

#include "controller/shared/branch_manager.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "data/model/cart_items_model.h"
#include "platform/translator.h"

#include <stdexcept>

namespace online_cart {

std::optional<QString> stationBranch()
{
    const std::optional<QString> id = BranchManager::getSelectedBranchId();
    if (!id || id->trimmed().isEmpty())
        return std::nullopt;
    // The id is given without its outer spaces: " 7 " becomes "7", and an id of spaces only counts
    // as none.
    return id->trimmed();
}

bool branchReadyToStore()
{
    if (stationBranch())
        return true;
    CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
    return false;
}

Crud &serverOf(Crud *crud)
{
    if (!crud)
        throw std::runtime_error(trKey("737").toStdString());
    return *crud;
}

Json lineJson(const CartItemsModel &line)
{
    const OptText &ar = line.items.itemsNameAr;
    const OptText &en = line.items.itemsNameEn;
    // Only a line with neither name is refused; the message carries the product id so that the
    // user can find it.
    if (!ar && !en)
        throw std::runtime_error(QStringLiteral("%1 %2").arg(trKey("177"), line.items.itemsId).toStdString());
    Json item = Json::object();
    item["product_id"] = line.items.itemsId.toStdString();
    // A name missing in one language is taken from the other.
    item["product_name"] = translateDatabase(ar.value_or(en.value_or(QString())), en.value_or(ar.value_or(QString())))
                               .toStdString();
    item["quantity"] = line.quantity;
    item["unit_price"] = line.price;
    // The line as the invoice's lines' total counts it, to the cent.
    item["total_price"] = line.total();
    item["unit"] = line.unit.value_or(QString()).toStdString();
    return item;
}

} // namespace online_cart
