/*
 * Loads the signed-in user's record and the branch list for one controller and keeps both for
 * branch_scope to judge. ensureBranchesInitialized() runs loadCurrentManager() before
 * loadBranches(), because the branch a list starts on depends on whether the user is an
 * administrator. Both get their data through fetchList() and turn exceptions into readFailed,
 * which the next list read uses to decide whether to load again. The controller can be destroyed
 * during any wait, so the coroutines check a shared m_alive flag before they touch members again.
 */
#include "controller/shared/branches_mixin.h"

#include "controller/shared/branch_manager.h"
#include "core/class/crud.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/branches_data/online_branches_data.h"
#include "data/data_source/remote/managers_data/online_managers_data.h"
#include "platform/console.h"
#include "platform/controller.h"
#include "platform/registry.h"
#include "platform/translator.h"

namespace {

QString orNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool isAbsent(const Json &value)
{
    return value.is_null();
}

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// A read that got no usable answer: how it failed, as the lists tell it.
struct ReadFailed : std::runtime_error {
    StatusRequest status;
    ReadFailed(StatusRequest failure, const char *what) : std::runtime_error(what), status(readFailure(failure)) {}
};

// The reply map when the answer is one whose "status" is "success"; nothing when it is the
// server's own "empty". Throws on any other answer.
const Json *successReply(const RequestResult &result)
{
    if (const std::optional<StatusRequest> failure = statusOf(result))
        throw ReadFailed(*failure, "no answer from the server");
    const Json *reply = replyOf(result);
    if (!reply || !reply->is_object())
        throw ReadFailed(StatusRequest::serverFailure, "the answer is not JSON");
    const auto status = reply->find("status");
    // "empty" is a valid answer and gives nullptr, so no failure is recorded for it. The
    // is_string() test comes before get(), which throws on another type: a "status" of 1 ends as a
    // refusal below.
    if (status != reply->end() && status->is_string() && status->get<std::string>() == "empty")
        return nullptr;
    if (status == reply->end() || !status->is_string() || status->get<std::string>() != "success")
        throw ReadFailed(StatusRequest::serverFailure, "the server refused");
    return reply;
}

// The failure a read of the user or the branches ended in.
StatusRequest failureOf(const std::exception &e)
{
    // Other exceptions, such as fetchList()'s own runtime errors or a JSON error from a missing
    // "data", count as a server failure.
    if (const auto *failed = dynamic_cast<const ReadFailed *>(&e))
        return failed->status;
    return StatusRequest::serverFailure;
}

// The "data" list of a source's answer; nothing when the server says it has none or the
// owner went away while it was asked. Throws when there is no source, no answer or no list.
template <class Source>
QCoro::Task<std::optional<Json>> fetchList(std::shared_ptr<Source> source, std::shared_ptr<bool> alive,
                                           const Crud *connection)
{
    if (!source)
        throw std::runtime_error("no server client");
    // The sources hold the connection they were made with: once it is gone (the station
    // signed out, a test ended) nothing may be sent through it.
    if (Crud::find() != connection)
        throw std::runtime_error("the server connection was closed");
    // The source was taken by value, so the coroutine keeps it alive during the wait even if the
    // mixin that passed it is gone.
    const RequestResult result = co_await source->getData();
    // Tested before the answer is judged, so a late failure is not thrown on behalf of an owner
    // that no longer exists.
    if (!*alive)
        co_return std::nullopt;
    const Json *reply = successReply(result);
    if (!reply)
        co_return std::nullopt;
    const Json &data = reply->at("data");
    if (!data.is_array())
        throw std::runtime_error("data is not a list");
    co_return data;
}

} // namespace

// Without a Crud the sources stay null, and the first fetchList() through them throws, which ends
// as readFailed. The connection is remembered so that fetchList() can tell whether it is still the
// current one.
BranchesMixinBase::BranchesMixinBase(Controller &owner) : m_owner(owner)
{
    myServices = MyServices::find();
    if (Crud *crud = Crud::find()) {
        m_connection = crud;
        branchesData = std::make_shared<OnlineBranchesData>(*crud);
        managersData = std::make_shared<OnlineManagersData>(*crud);
    }
}

// Waiting coroutines hold their own shared_ptr to this flag, so they can still read it after the
// mixin is destroyed.
BranchesMixinBase::~BranchesMixinBase()
{
    *m_alive = false;
}

bool BranchesMixinBase::canViewAllBranches() const
{
    return currentManager && currentManager->userType == QStringLiteral("admin");
}

// A fresh failure is told once without a new request. For example, the load fails and sets
// m_failureUntold; the first call here clears it and lets the list show the failure; the second
// call loads again.
QCoro::Task<bool> BranchesMixinBase::readAgainIfFailed()
{
    if (!readFailed)
        co_return true;
    if (m_failureUntold) {
        m_failureUntold = false;
        co_return true;
    }
    const auto alive = m_alive;
    co_await ensureBranchesInitialized();
    if (!*alive)
        co_return false;
    // If the new load failed too, this caller is about to report it, so it no longer counts as
    // untold and the next call reads again.
    m_failureUntold = false;
    co_return true;
}

QCoro::Task<std::optional<StatusRequest>> BranchesMixinBase::failureBeforeList()
{
    // False means that the mixin is destroyed, so listScope() below must not be reached.
    if (!co_await readAgainIfFailed())
        co_return StatusRequest::none;
    const branch_scope::ListScope scope = listScope();
    if (scope.kind == branch_scope::ListScope::failed)
        co_return scope.failure;
    co_return std::nullopt;
}

// The lambda captures nothing and takes all it needs as parameters: a coroutine copies its
// parameters into its frame, whereas captures would die with the temporary lambda at the end of
// the statement. `then` also runs after a failed load, so it must look at readFailed itself if
// that matters.
void BranchesMixinBase::afterBranches(std::function<void()> then)
{
    [](BranchesMixinBase *self, std::shared_ptr<bool> alive, std::function<void()> then) -> QCoro::Task<> {
        auto branches = self->ensureBranchesInitialized();
        co_await branches;
        if (*alive)
            then();
    }(this, m_alive, std::move(then));
}

QCoro::Task<void> BranchesMixinBase::ensureBranchesInitialized()
{
    if (branchesInitialized) {
        console::line(QStringLiteral("ℹ️ الفروع محملة مسبقاً"));
        console::line(QStringLiteral("   selectedBranchId: ") + orNull(selectedBranchId));
        co_return;
    }
    const auto alive = m_alive;
    console::line(QStringLiteral("🔄 بدء تحميل الفروع..."));
    isLoadingBranches = true;
    // An old failure has to go before the new load, or the branches would be skipped below and the
    // state would stay uninitialized.
    readFailed.reset();
    m_owner.update();
    try {
        co_await loadCurrentManager();
        if (!*alive)
            co_return;
        // loadCurrentManager() does not throw a failed read but leaves it in readFailed. The
        // branches are then not asked for, as the user's role is unknown.
        if (!readFailed)
            co_await loadBranches();
        if (!*alive)
            co_return;
        // A failed read is read again the next time, never taken as "no branch".
        branchesInitialized = !readFailed;
        m_failureUntold = readFailed.has_value();
        if (!readFailed)
            console::line(QStringLiteral("✅ انتهى تحميل الفروع بنجاح"));
        console::line(QStringLiteral("   canViewAllBranches: ") + boolText(canViewAllBranches()));
        console::line(QStringLiteral("   selectedBranchId النهائي: ") + orNull(selectedBranchId));
    } catch (const std::exception &e) {
        if (!*alive)
            co_return;
        console::line(QStringLiteral("❌ خطأ في ensureBranchesInitialized: ") + errorText(e));
        readFailed = failureOf(e);
        m_failureUntold = true;
    }
    // Must be cleared before tellNoBranch(): while it is set, listScope() answers waiting and the
    // message would be skipped.
    isLoadingBranches = false;
    // listScope() also answers none without a user record, so currentManager is tested to keep the
    // message for a user whose record was read.
    if (branchesInitialized && currentManager)
        tellNoBranch();
    m_owner.update();
}

void BranchesMixinBase::tellNoBranch()
{
    if (m_toldNoBranch || branch_scope::listScope(*this).kind != branch_scope::ListScope::none)
        return;
    m_toldNoBranch = true;
    CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
}

QCoro::Task<void> BranchesMixinBase::loadCurrentManager()
{
    const std::optional<QString> userId =
        myServices ? myServices->store().getString(QStringLiteral("id")) : std::nullopt;
    // A missing id is not a failed read: currentManager stays unset, the branches are still
    // loaded, and listScope() answers none.
    if (!userId) {
        console::line(QStringLiteral("⚠️ لم يتم العثور على ID المستخدم"));
        co_return;
    }
    const auto alive = m_alive;
    try {
        const std::optional<Json> data = co_await fetchList(managersData, alive, m_connection);
        if (!data)
            co_return;
        const Json *entry = nullptr;
        for (const Json &user : *data) {
            // The ids are compared as text because the settings keep the id as text. value()
            // throws on anything but an object, so is_object() keeps one odd entry from failing
            // the whole read.
            if (user.is_object() && field::textFormOf(user.value("id", Json())) == *userId) {
                entry = &user;
                break;
            }
        }
        if (!entry) {
            console::line(QStringLiteral("⚠️ لم يتم العثور على المدير في القائمة"));
            co_return;
        }
        currentManager = ManagersModel::fromJson(*entry);
        const Json branchId = entry->value("branch_id", Json());
        console::line(QStringLiteral("✅ المدير الحالي: ") + orNull(currentManager->name));
        console::line(QStringLiteral("   userType: ") + orNull(currentManager->userType));
        console::line(QStringLiteral("   branchId من DB: ") + field::textFormOf(branchId));
        // An administrator's starting branch is left to loadBranches(), which has the list to
        // choose from.
        if (canViewAllBranches()) {
            console::line(QStringLiteral("✅ مدير - سيتم تعيين selectedBranchId من أول فرع"));
        } else if (isAbsent(branchId)) {
            console::line(QStringLiteral("⚠️ موظف بدون فرع محدد!"));
        } else {
            // For this user listScope() goes by currentManager->branchId, so a later change of
            // selectedBranchId does not widen what is listed.
            selectedBranchId = field::textFormOf(branchId);
            console::line(QStringLiteral("✅ موظف - تم تعيين selectedBranchId: ") + *selectedBranchId);
        }
    } catch (const std::exception &e) {
        // Once the owner is gone, even readFailed may not be written.
        if (*alive) {
            console::line(QStringLiteral("❌ خطأ في تحميل المدير: ") + errorText(e));
            readFailed = failureOf(e);
        }
    }
}

QCoro::Task<void> BranchesMixinBase::loadBranches()
{
    const auto alive = m_alive;
    try {
        const std::optional<Json> data = co_await fetchList(branchesData, alive, m_connection);
        if (!data)
            co_return;
        // The list is built aside and assigned whole, so an entry that throws while being read
        // leaves the earlier branches in place.
        QList<BranchesModel> loaded;
        for (const Json &branch : *data)
            loaded << BranchesModel::fromJson(branch);
        branches = loaded;
        console::line(QStringLiteral("✅ تم تحميل ") + QString::number(branches.size()) + QStringLiteral(" فرع"));
        // A choice already made is kept when the branches are read again. With branches 3, 5 and
        // 8, a station default of 5 selects 5, and a default of 9 leaves the first one, 3.
        if (canViewAllBranches() && (!selectedBranchId || selectedBranchId->isEmpty()) && !branches.isEmpty()) {
            // The station's default branch first, so that the list shows where new
            // records go; the first branch when the default is unset or gone.
            selectedBranchId = branches.first().id;
            const std::optional<QString> station =
                myServices ? BranchManager::getSelectedBranchId() : std::nullopt;
            for (const BranchesModel &b : branches)
                if (station && b.id == *station)
                    selectedBranchId = b.id;
            console::line(QStringLiteral("✅ admin - تم تعيين selectedBranchId لأول فرع: ") + orNull(selectedBranchId));
        }
    } catch (const std::exception &e) {
        if (*alive) {
            console::line(QStringLiteral("❌ خطأ في تحميل الفروع: ") + errorText(e));
            readFailed = failureOf(e);
        }
    }
}

// For an administrator, nullopt, the empty text and "all" each make listScope() ask for every
// branch.
void BranchesMixinBase::onBranchChanged(const std::optional<QString> &value)
{
    selectedBranchId = value;
    console::line(QStringLiteral("🔄 تم تغيير الفرع إلى: ") + orNull(value));
    m_owner.update();
}

// Falls back to the id itself when the list is empty, the branch is not in it or its name is
// missing, so a printed page still identifies the branch.
QString BranchesMixinBase::getBranchNameForPDF(const std::optional<QString> &branchId) const
{
    if (!branchId || branchId->isEmpty() || *branchId == QLatin1String("all"))
        return trKey("1349");
    if (branches.isEmpty())
        return *branchId;
    const BranchesModel *found = nullptr;
    for (const BranchesModel &b : branches)
        if (b.id == *branchId) {
            found = &b;
            break;
        }
    if (!found || !found->id || found->id->isEmpty())
        return *branchId;
    const QString lang = myServices ? myServices->store().string(QStringLiteral("lang"), QStringLiteral("ar"))
                                    : QStringLiteral("ar");
    // Any language but "ar" takes the English name. A missing name is not replaced by the one in
    // the other language.
    const std::optional<QString> name = lang == QLatin1String("ar") ? found->nameAr : found->nameEn;
    return name ? *name : *branchId;
}
