/*
 * Runs the warehouse screen against the server: one load reads categories, items and vouchers, and
 * each change is sent as a form whose reply goes through judged(). The branch state decides when
 * lists may be read, which fields they are asked with and which rows are kept. whenReady() and
 * mayList() hold reading back until the user is known, then listFields() supplies what load()
 * sends. The controller is both the branch state and the screen given to the backend, and it must
 * report its closing through screenLeft(). Without a branch state the backend lists at once and
 * keeps every branch.
 */
#include "controller/online_controller/online_warehouse_controller/online_warehouse_controller.h"

#include "controller/shared/branch_manager.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/functions/built_in_text.h"
#include "data/functions/online_company_info.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/warehouse_data/warehouse_data.h"
#include "platform/console.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

namespace {

// Turns a JSON value into form text. Strings are taken out directly because dump() would wrap them
// in quotes; a missing or null value becomes empty text, the number 5 becomes "5", and an array
// becomes its compact JSON.
QString textField(const Json &values, const char *key)
{
    const Json value = values.value(key, Json());
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return value.is_null() ? QString() : QString::fromStdString(value.dump());
}

// The "data" records of a list reply, each read on its own; the status of the answer.
template <class Model>
StatusRequest listOf(const RequestResult &result, std::vector<Model> &out, bool &whole)
{
    // Returns before `out` or `whole` is touched, so a failed request leaves both as they were.
    if (const std::optional<StatusRequest> failure = statusOf(result))
        return readFailure(*failure);
    const Json &reply = *replyOf(result);
    const Json status = reply.value("status", Json());
    // Tested before the data is looked at, because an "empty" reply needs no array to be valid.
    if (status == "empty")
        return StatusRequest::empty;
    const auto data = reply.find("data");
    if (status != "success" || data == reply.end() || !data->is_array())
        return StatusRequest::serverFailure;
    for (const Json &row : *data) {
        try {
            // Thrown into the handler below, so a row that is not an object is logged and counted
            // exactly like one whose fields cannot be read.
            if (!row.is_object())
                throw std::runtime_error("a row is not a record");
            out.push_back(Model::fromJson(row));
        } catch (const std::exception &e) {
            // Left out; the others still show.
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            // Only ever cleared here, never set back. load() passes the same flag for all three
            // lists, so one bad row in any of them marks the whole load as incomplete.
            whole = false;
        }
    }
    return StatusRequest::success;
}

// A write judged by its reply; what was never stored is told in the warehouse's words,
// and a refusal without a reason leaves the screen's own.
WriteResult judged(const RequestOutcome &outcome)
{
    // Done and unknown verdicts pass through unchanged; only the told text of the other two cases
    // is adjusted.
    WriteResult written = judgeByBody(outcome);
    if (written.verdict == WriteVerdict::notDone)
        written.told = trKey("1549");
    else if (written.verdict == WriteVerdict::refused && written.serverMessage.isEmpty())
        written.told = QString();
    return written;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The server

Crud &OnlineWarehouseBackend::crud() const
{
    return Crud::givenOrFound(m_crud);
}

QCoro::Task<document_company::Header> OnlineWarehouseBackend::company()
{
    return online_company::header(crud());
}

QCoro::Task<WarehouseLoad> OnlineWarehouseBackend::load(Json fields)
{
    if (fields.contains("branch_id"))
        console::line(QStringLiteral("📤 جلب الأصناف للفرع: ") + textField(fields, "branch_id"));
    OnlineWarehouseData data(crud());
    WarehouseLoad read;
    auto categories = data.getCategories(fields);
    const StatusRequest categoriesRead = listOf(co_await categories, read.categories, read.whole);
    // Started only after the categories have been answered, and the vouchers after the items. An
    // earlier failure does not stop the later reads.
    auto items = data.getItems(fields);
    read.status = listOf(co_await items, read.items, read.whole);
    auto vouchers = data.getTransactions(fields);
    // The items' status is the starting point, and a server or offline failure already there
    // stands. With items read, categories failing at the server and vouchers failing offline, the
    // loop takes the server failure first and then keeps it. An empty list counts as read.
    const StatusRequest vouchersRead = listOf(co_await vouchers, read.transactions, read.whole);
    // The departments and the vouchers make the figures too: any of the three unread is a
    // warehouse that could not be read, never one with nothing in it.
    for (const StatusRequest part : {categoriesRead, vouchersRead})
        if (read.status != StatusRequest::serverFailure && read.status != StatusRequest::offlineFailure
            && part != StatusRequest::success && part != StatusRequest::empty)
            read.status = part;
    co_return read;
}

QCoro::Task<WriteResult> OnlineWarehouseBackend::deleteItem(QString id)
{
    OnlineWarehouseData data(crud());
    auto sending = data.write(&AppLink::warehouseDeleteItem, formOf({{"item_id", id}}));
    co_return judged(co_await sending);
}

QCoro::Task<WriteResult> OnlineWarehouseBackend::deleteTransaction(QString id)
{
    OnlineWarehouseData data(crud());
    auto sending = data.write(&AppLink::warehouseDeleteTransaction, formOf({{"transaction_id", id}}));
    co_return judged(co_await sending);
}

QCoro::Task<WriteResult> OnlineWarehouseBackend::addCategory(Json c)
{
    OnlineWarehouseData data(crud());
    // Each value passes through textField(), so a colour held as the number 255 is sent as "255"
    // and an absent icon as empty text.
    auto sending = data.write(&AppLink::warehouseAddCategory,
                              formOf({{"name_ar", textField(c, "name_ar")},
                                      {"name_en", textField(c, "name_en")},
                                      {"prefix", textField(c, "prefix")},
                                      {"color", textField(c, "color")},
                                      {"icon", textField(c, "icon")},
                                      {"branch_id", textField(c, "branch_id")}}));
    co_return judged(co_await sending);
}

QCoro::Task<WriteResult> OnlineWarehouseBackend::addItem(Json item)
{
    OnlineWarehouseData data(crud());
    // Only these four fields are sent; anything else in the record is dropped here.
    auto sending = data.write(&AppLink::warehouseAddItem, formOf({{"name_ar", textField(item, "name_ar")},
                                                                  {"name_en", textField(item, "name_en")},
                                                                  {"category_id", textField(item, "category_id")},
                                                                  {"branch_id", textField(item, "branch_id")}}));
    co_return judged(co_await sending);
}

QCoro::Task<WriteResult> OnlineWarehouseBackend::updateItem(Json values)
{
    OnlineWarehouseData data(crud());
    // The record's "id" is sent under the name "item_id". No branch is sent, so an edit does not
    // ask for the item to change branch.
    auto sending = data.write(&AppLink::warehouseUpdateItem, formOf({{"item_id", textField(values, "id")},
                                                                     {"name_ar", textField(values, "name_ar")},
                                                                     {"name_en", textField(values, "name_en")},
                                                                     {"category_id", textField(values, "category_id")}}));
    co_return judged(co_await sending);
}

QCoro::Task<WriteResult> OnlineWarehouseBackend::addTransaction(Json v)
{
    OnlineWarehouseData data(crud());
    // All voucher lines travel in the single "items" field: an array is written out as JSON text,
    // while lines already given as a string go unchanged.
    auto sending = data.write(&AppLink::warehouseAddTransaction, formOf({{"type", textField(v, "type")},
                                                                         {"invoice_number", textField(v, "invoice_number")},
                                                                         {"date", textField(v, "date")},
                                                                         {"branch_id", textField(v, "branch_id")},
                                                                         {"items", textField(v, "items")},
                                                                         {"notes", textField(v, "notes")}}));
    co_return judged(co_await sending);
}

// ---------------------------------------------------------------------------------------
// The controller

OnlineWarehouseControllerImp::OnlineWarehouseControllerImp(Crud *crud) : BranchesMixinBase(static_cast<Controller &>(*this))
{
    // The controller is passed twice, once as the branch state and once as the guarded screen
    // object. The pointer is kept under its own type because onClose() needs screenLeft().
    m_online = std::make_shared<OnlineWarehouseBackend>(crud, this, this);
    setBackend(m_online);
}

void OnlineWarehouseControllerImp::onClose()
{
    LocalWarehouseControllerImp::onClose();
    // The guarded pointer empties by itself only when the controller is destroyed. Leaving the
    // window can come earlier, so it is cleared here as well.
    m_online->screenLeft();
}

void OnlineWarehouseBackend::whenReady(std::function<void()> then)
{
    // With no branch state there is no user to wait for, and the callback runs before this method
    // returns.
    if (!m_branches) {
        then();
        return;
    }
    // Once the user is known: a station without a branch is warned and sent home, while
    // the lists load behind the warning.
    // The screen is looked at once the user is known: it may have left the window since.
    m_branches->afterBranches([this, then = std::move(then)] {
        if (m_screen)
            branch_scope::turnAwayWithoutBranch(m_screen);
        then();
    });
}

QCoro::Task<std::optional<StatusRequest>> OnlineWarehouseBackend::readBeforeList()
{
    // No branch state means nothing that could have failed, hence no status.
    if (!m_branches)
        co_return std::nullopt;
    co_return co_await m_branches->failureBeforeList();
}

bool OnlineWarehouseBackend::mayList() const
{
    // A reload of the branches holds the list back too, not just the first read.
    return !m_branches || (m_branches->branchesInitialized && !m_branches->isLoadingBranches);
}

std::optional<Json> OnlineWarehouseBackend::listFields() const
{
    if (!m_branches)
        return std::nullopt;
    const branch_scope::ListScope scope = m_branches->listScope();
    // No fields means no list can be asked for: either the user is still unknown or has no branch
    // to show.
    if (scope.kind == branch_scope::ListScope::waiting || scope.kind == branch_scope::ListScope::none)
        return std::nullopt;
    const MyServices *services = m_branches->myServices;
    QString type = services ? services->store().string(QStringLiteral("userType")) : QString();
    // A user of branch 4 with type "stock" gets user_type "stock" and branch_id "4"; one who may
    // view all branches gets user_type alone.
    Json fields = formOf({{"user_type", type}});
    // An administrator's lists cover every warehouse; the branch filter narrows on the station.
    if (!m_branches->canViewAllBranches())
        fields["branch_id"] = scope.branchId.toStdString();
    return fields;
}

const char *OnlineWarehouseBackend::titleKey() const
{
    // Read from the settings rather than the branch state, so the title is also right when there
    // is none. Without services the ordinary title is used.
    const MyServices *services = MyServices::find();
    const bool admin = services && services->store().string(QStringLiteral("userType")) == QLatin1String("admin");
    return admin ? "1592" : "1578";
}

bool OnlineWarehouseBackend::keepsBranch(const QString &branchId, const QString &branchFilter) const
{
    if (!m_branches)
        return true;
    // The filter counts only for a user who may view all branches: empty keeps everything, "2"
    // keeps branch "2" alone. For others it is ignored and the own branch decides.
    if (m_branches->canViewAllBranches())
        return branchFilter.isEmpty() || branchId == branchFilter;
    const branch_scope::ListScope scope = m_branches->listScope();
    return scope.kind == branch_scope::ListScope::one && branchId == scope.branchId;
}

WarehouseRecordBranch OnlineWarehouseBackend::newRecordBranch() const
{
    // The warehouse is the station's: whoever adds, a new record goes to its branch.
    const std::optional<QString> station =
        branch_scope::stationHasBranch() ? BranchManager::getSelectedBranchId() : std::nullopt;
    // An id of spaces only counts as no branch. A refusal carries no branch and a text saying why;
    // success carries the branch and an empty text.
    if (!station || station->trimmed().isEmpty())
        return {std::nullopt, trKey("1351")};
    // A branch the server no longer lists would hide what is written.
    if (m_branches && !branch_scope::stationBranchValid(m_branches->branches))
        return {std::nullopt, online_texts::defaultBranchMissing()};
    return {station, {}};
}

QString OnlineWarehouseBackend::branchName(const QString &branchId) const
{
    // Without a branch state the loop is skipped and the name is the "Unknown" text.
    if (m_branches)
        for (const BranchesModel &b : m_branches->branches)
            if (b.id == branchId)
                return translateDatabase(b.nameAr.value_or(QString()), b.nameEn.value_or(QString()));
    // Never another branch's name for one the list does not hold.
    return builtInText("غير محدد", "Unknown");
}
