/*
 * Reads a user account from a map, writes it back, and derives the starting permissions and the
 * display label from the user type. Reading is forgiving throughout: texts are taken by text form,
 * flags by lenientFlag and dates by dateLenient, so an unreadable flag is false and an unreadable
 * date is null. The permission keys of getDefaultPermissions are the ones fromJson reads.
 */
#include "data/model/managers_model.h"

#include "platform/translator.h"

ManagersModel ManagersModel::fromJson(const Json &map)
{
    ManagersModel m;
    m.id = field::textFormOrNull(map, "id");
    m.userName = field::textFormOrNull(map, "user_name");
    m.name = field::textFormOrNull(map, "name");
    m.password = field::textFormOrNull(map, "password");
    m.userType = field::textFormOrNull(map, "user_type");
    m.branchId = field::textFormOrNull(map, "branch_id");
    m.branchNameAr = field::textFormOrNull(map, "branch_name_ar");
    m.branchNameEn = field::textFormOrNull(map, "branch_name_en");
    // A missing or unknown value denies the permission. 1, "1", true and "TRUE" grant it; 2 and
    // "yes" do not.
    m.canViewAllBranches = field::lenientFlag(map, "can_view_all_branches");
    m.canTransferStock = field::lenientFlag(map, "can_transfer_stock");
    m.canUpdateStock = field::lenientFlag(map, "can_update_stock");
    m.canAddItems = field::lenientFlag(map, "can_add_items");
    m.canDeleteItems = field::lenientFlag(map, "can_delete_items");
    m.createdAt = field::dateLenient(map, "created_at");
    m.updatedAt = field::dateLenient(map, "updated_at");
    // A map without this key gives an inactive account.
    m.isActive = field::lenientFlag(map, "is_active");
    return m;
}

Json ManagersModel::toJson() const
{
    // The flags go out as texts and not as JSON booleans; lenientFlag reads "1" back as true, but
    // the stricter field::flag would read it as false.
    auto bit = [](bool value) { return Json(value ? "1" : "0"); };
    Json out = Json::object();
    out["id"] = field::write(id);
    out["user_name"] = field::write(userName);
    out["name"] = field::write(name);
    // The map carries the password, unlike the result of toString.
    out["password"] = field::write(password);
    out["user_type"] = field::write(userType);
    out["branch_id"] = field::write(branchId);
    out["branch_name_ar"] = field::write(branchNameAr);
    out["branch_name_en"] = field::write(branchNameEn);
    out["can_view_all_branches"] = bit(canViewAllBranches);
    out["can_transfer_stock"] = bit(canTransferStock);
    out["can_update_stock"] = bit(canUpdateStock);
    out["can_add_items"] = bit(canAddItems);
    out["can_delete_items"] = bit(canDeleteItems);
    out["is_active"] = bit(isActive);
    out["created_at"] = field::writeIso(createdAt);
    out["updated_at"] = field::writeIso(updatedAt);
    return out;
}

Json ManagersModel::getDefaultPermissions(const QString &userType)
{
    // The comparison is case-sensitive, so "Admin" gets no permission at all.
    const bool admin = userType == QLatin1String("admin");
    const bool stock = userType == QLatin1String("stock");
    Json out = Json::object();
    // The values here are JSON booleans, while toJson writes "1" and "0"; fromJson reads either
    // form.
    out["can_view_all_branches"] = admin || stock;
    out["can_transfer_stock"] = admin || stock;
    out["can_update_stock"] = admin || stock;
    out["can_add_items"] = admin;
    out["can_delete_items"] = admin;
    return out;
}

QString ManagersModel::getUserTypeDisplayName() const
{
    // A missing type becomes an empty text and falls through to the last label, which "cashier"
    // and unknown types share.
    const QString type = userType.value_or(QString());
    if (type == QLatin1String("admin"))
        return trKey("2");
    if (type == QLatin1String("stock"))
        return trKey("381");
    if (type == QLatin1String("warehouse"))
        return trKey("1546");
    return trKey("1");
}

QString ManagersModel::toString() const
{
    // Null fields print as the word null, so the line can be built for a half-filled record.
    auto text = [](const OptText &value) { return value.value_or(QStringLiteral("null")); };
    return QStringLiteral("ManagersModel{id: ") + text(id) + QStringLiteral(", userName: ") + text(userName)
        + QStringLiteral(", name: ") + text(name) + QStringLiteral(", userType: ") + text(userType)
        + QStringLiteral(", branchId: ") + text(branchId) + QLatin1Char('}');
}
