/*
 * Shows the company's records with their logos and runs the form that adds or edits one. The view
 * loads records through a backend, draws them, and then fetches logos one by one if the backend
 * has to fetch them. The form passes a save through validation, a logo check and a comparison with
 * the stored record, then sends it through unknown_writes to the backend's store(). The local
 * backend copies the logo and writes the row in one worker job, so that a failed write can take
 * its copy back. After a save the view is reopened through a plain function that needs nothing of
 * the form.
 */
#include "controller/local_controller/company_info/local_company_info_controllers.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/local_party/party_form_controller.h"
#include "core/class/local_write.h"
#include "core/class/unknown_writes.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/form_store.h"
#include "core/functions/list_read.h"
#include "core/functions/settings_options.h"
#include "core/functions/translate_database.h"
#include "core/functions/upload_files.h"
#include "core/functions/valid_input.h"
#include "core/services/image_service.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/company_info_data/local_company_info_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

#include <chrono>
#include <cstring>
#include <exception>
#include <set>

// The default for a backend that has its logos at hand and so never fetches; an empty optional
// means no bytes were obtained.
QCoro::Task<std::optional<QByteArray>> CompanyInfoBackend::fetchLogo(CompanyInfoModel)
{
    co_return std::nullopt;
}

QCoro::Task<CompanyInfoAnswer> LocalCompanyInfoBackend::load()
{
    auto reading = list_read::rows<CompanyInfoModel>([] { return LocalCompanyInfoData().getData(); });
    list_read::Rows<CompanyInfoModel> read = co_await reading;
    co_return CompanyInfoAnswer{read.status, std::move(read.models)};
}

QImage LocalCompanyInfoBackend::logoAtHand(const CompanyInfoModel &record) const
{
    // Here the record's logo is a file path. A record without one gives an empty path, and the
    // read then returns a null image.
    QImageReader reader(record.logo.value_or(QString()));
    // Applies the orientation stored in the picture, so a photo taken sideways is shown upright.
    reader.setAutoTransform(true);
    return reader.read();
}

LocalViewCompanyInfoControllerImp::LocalViewCompanyInfoControllerImp(std::shared_ptr<CompanyInfoBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_shared<LocalCompanyInfoBackend>())
{
}

void LocalViewCompanyInfoControllerImp::onInit()
{
    getData();
}

QCoro::Task<> LocalViewCompanyInfoControllerImp::getData()
{
    // Each load takes the next number. If load 2 starts while load 1 waits, load 1 resumes with
    // token 1 against m_loads 2 and leaves the records alone.
    const quint64 token = ++m_loads;
    records.clear();
    statusRequest = StatusRequest::loading;
    update();
    const std::shared_ptr<CompanyInfoBackend> store = m_backend;
    QPointer<LocalViewCompanyInfoControllerImp> self(this);
    QCoro::Task<CompanyInfoAnswer> loading = store->load();
    CompanyInfoAnswer answer = co_await loading;
    if (!self || token != m_loads)
        co_return;
    // The old records were cleared before the wait, so a failed read does not leave them on screen
    // under a failure status.
    records = std::move(answer.records);
    statusRequest = answer.status;
    // The user sees here whether company information of unknown outcome was stored.
    if (answer.status == StatusRequest::success || answer.status == StatusRequest::empty)
        m_heldRead.read(records, [](const CompanyInfoModel &r) {
            return QStringList{r.nameAr.value_or(QString()), r.nameEn.value_or(QString())};
        });
    update();
    // The records are already drawn at this point; logos follow as they arrive, so a slow one does
    // not hold back the texts.
    if (store->fetchesLogos())
        co_await loadLogos(token);
}

QCoro::Task<> LocalViewCompanyInfoControllerImp::loadLogos(quint64 token)
{
    // The names are copied out before the first await, because a new getData() clears the records
    // meanwhile. Being a set, it fetches a logo shared by two records once.
    std::set<QString> wanted;
    for (const CompanyInfoModel &record : records)
        if (record.logo && !record.logo->isEmpty())
            wanted.insert(*record.logo);
    const std::shared_ptr<CompanyInfoBackend> store = m_backend;
    QPointer<LocalViewCompanyInfoControllerImp> self(this);
    for (const QString &name : wanted) {
        // Only the logo name is filled in, as that is what identifies the picture here.
        CompanyInfoModel named;
        named.logo = name;
        QCoro::Task<std::optional<QByteArray>> fetching = store->fetchLogo(named);
        const std::optional<QByteArray> bytes = co_await fetching;
        // Checked after every fetch: once a newer load has begun, the remaining names are left to
        // it.
        if (!self || token != m_loads)
            co_return;
        // A failed fetch stores a null image, which also replaces a picture kept under that name
        // from an earlier load.
        m_logos[name] = bytes ? QImage::fromData(*bytes) : QImage();
        update();
    }
}

void LocalViewCompanyInfoControllerImp::goToAddCompanyInfo()
{
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("CompanyInfoAdd"));
}

void LocalViewCompanyInfoControllerImp::goToEditCompanyInfo(const CompanyInfoModel &model)
{
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("CompanyInfoEdit"),
                           QVariantMap{{QStringLiteral("companyInfoModel"), QVariant::fromValue(model)}});
}

QImage LocalViewCompanyInfoControllerImp::logoPicture(const CompanyInfoModel &record) const
{
    // A backend with logos at hand is asked on each call; nothing is cached for it.
    if (!m_backend->fetchesLogos())
        return m_backend->logoAtHand(record);
    // A record without a logo looks up the empty name, which loadLogos() never stores, so it gets
    // a null image, just like one whose logo has not arrived yet.
    const auto it = m_logos.find(record.logo.value_or(QString()));
    return it == m_logos.end() ? QImage() : it->second;
}

LocalCompanyInfoFormController::LocalCompanyInfoFormController(bool edit, QVariantMap arguments,
                                                               std::shared_ptr<CompanyInfoBackend> backend)
    : m_edit(edit), m_arguments(std::move(arguments)),
      m_backend(backend ? std::move(backend) : std::make_shared<LocalCompanyInfoBackend>())
{
}

void LocalCompanyInfoFormController::onInit()
{
    if (m_edit) {
        const QVariant model = m_arguments.value(QStringLiteral("companyInfoModel"));
        // An argument that is missing or of another type leaves the default model, and the form
        // opens with that model's values.
        if (model.canConvert<CompanyInfoModel>())
            companyInfoModel = model.value<CompanyInfoModel>();
    }
    const CompanyInfoModel &m = companyInfoModel;
    // The controllers are children of the form, which deletes them with itself.
    nameAr = new TextController(m.nameAr.value_or(QString()), this);
    nameEn = new TextController(m.nameEn.value_or(QString()), this);
    taxNumber = new TextController(m.taxNumber.value_or(QString()), this);
    address = new TextController(m.address.value_or(QString()), this);
    phone = new TextController(m.phone.value_or(QString()), this);
    returnDate = new TextController(m.returnDate.value_or(QString()), this);
    email = new TextController(m.email.value_or(QString()), this);
    formKey = new FormKey(this);
    choseImageFocus = new FocusNode(this);
    initializeFocusNodes();
    requestInitialFocus(focus1);
}

// Answers the message to show, or an empty optional when the text is accepted. The column names
// are the keys save() uses in the row; those without a rule of their own get the plain length
// check at the end.
std::optional<QString> LocalCompanyInfoFormController::check(const char *column, const QString &text) const
{
    // Made a std::string so that the comparisons below are on the text and not on pointers.
    const std::string c(column);
    if (c == "phone")
        return validInput(text, 1, 50, QStringLiteral("phone"));
    if (c == "email")
        return validInput(text, 1, 50, QStringLiteral("email"));
    if (c == "return_date")
        return validInput(text, 1, 50, QStringLiteral("number"));
    if (c == "tax_number") {
        // The seller's VAT number goes into every invoice's QR code once e-invoicing is on.
        MyServices *services = MyServices::find();
        // Without services or without e-invoicing the number only has to pass the ordinary number
        // check.
        if (services && settings_options::einvoicingLinked(services->store()))
            return LocalPartyFormController::validTaxNumber(text);
        return validInput(text, 1, 50, QStringLiteral("number"));
    }
    return validInput(text, 1, 50, QString());
}

bool LocalCompanyInfoFormController::validate()
{
    // A form on screen validates itself through its key. Without one the same fields go through
    // check() here, so a save is never sent unchecked.
    if (formKey && formKey->hasState())
        return formKey->validate();
    const std::pair<const char *, TextController *> fields[] = {
        {"name_ar", nameAr}, {"name_en", nameEn}, {"phone", phone},         {"email", email},
        {"return_date", returnDate}, {"address", address}, {"tax_number", taxNumber}};
    // A returned message means the field was refused; the first one ends the loop.
    for (const auto &[column, text] : fields)
        if (check(column, text->text()))
            return false;
    return true;
}

QString LocalCompanyInfoFormController::logoProblem(const QString &path)
{
    // The cheap tests come first: the path must be an existing file, then within the size limit,
    // and only then is it opened as a picture. An empty text means no problem was found.
    const QFileInfo info(path);
    if (!info.isFile())
        return builtInText("الملف ليس صورة يمكن قراءتها", "The file is not a picture that can be read");
    if (info.size() > kLargestLogo)
        return builtInText("حجم الصورة أكبر من 5 ميجابايت", "The picture is larger than 5 MB");
    QImageReader reader(path);
    // The dimensions are asked as well, so a picture whose format is known but whose size is
    // unknown or zero is refused.
    if (!reader.canRead() || reader.size().isEmpty())
        return builtInText("الملف ليس صورة يمكن قراءتها", "The file is not a picture that can be read");
    return {};
}

bool LocalCompanyInfoFormController::takeLogo(const QString &path)
{
    const QString problem = logoProblem(path);
    if (!problem.isEmpty()) {
        // A refused file also drops the logo chosen before it, so the form cannot save an earlier
        // picture while showing an error about the new one.
        chosenLogo.reset();
        logoError = problem;
        update();
        return false;
    }
    chosenLogo = path;
    logoError.clear();
    update();
    return true;
}

void LocalCompanyInfoFormController::chooseImage()
{
    const std::optional<QString> file = fileUploadGallery();
    // Closing the dialog without a file also gives up the logo chosen before.
    if (!file) {
        chosenLogo.reset();
        update();
        return;
    }
    takeLogo(*file);
}

bool LocalCompanyInfoFormController::dropImage(const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    // Only the first dropped path counts. Its ending is compared in lower case, so "LOGO.PNG"
    // passes; another ending answers false and leaves the current choice and error as they were.
    // The contents are judged later by takeLogo().
    const QString lower = paths.first().toLower();
    if (!lower.endsWith(QStringLiteral(".png")) && !lower.endsWith(QStringLiteral(".jpg"))
        && !lower.endsWith(QStringLiteral(".jpeg")))
        return false;
    return takeLogo(paths.first());
}

void LocalCompanyInfoFormController::_removeImage()
{
    chosenLogo.reset();
    logoError.clear();
    update();
}

QCoro::Task<> LocalCompanyInfoFormController::save()
{
    // The loading test keeps a second press from sending the same form again while a save is
    // running.
    if (!validate() || statusRequest == StatusRequest::loading)
        co_return;
    // A new record needs a logo; an edit may go without, as it then keeps the stored one.
    if (!m_edit && !chosenLogo) {
        logoError = trKey("47");
        CustomDefaultDialogs::warning(trKey("8"), trKey("47"));
        update();
        co_return;
    }
    // The file is checked again because it may have been deleted or replaced since it was chosen.
    if (chosenLogo && !takeLogo(*chosenLogo))
        co_return;
    const CompanyInfoModel &m = companyInfoModel;
    // Blanks around a value would reach every printed header and the e-invoice's seller
    // number, so the record is kept trimmed and a blank alone is no change.
    const auto text = [](const TextController *t) { return t->text().trimmed(); };
    // "Cafe " typed over a stored "Cafe" is trimmed to the same text and counts as unchanged. A
    // newly chosen logo always counts as a change, whatever the texts are.
    if (m_edit && !chosenLogo && text(nameAr) == m.nameAr.value_or(QString())
        && text(nameEn) == m.nameEn.value_or(QString()) && text(email) == m.email.value_or(QString())
        && text(returnDate) == m.returnDate.value_or(QString()) && text(phone) == m.phone.value_or(QString())
        && text(taxNumber) == m.taxNumber.value_or(QString()) && text(address) == m.address.value_or(QString())) {
        catalogue_window::replace(viewRoute());
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    // The logo sent here is the stored one; the local store() puts the new copy's path in its
    // place when a file was chosen.
    Json row{{"name_ar", text(nameAr).toStdString()},     {"name_en", text(nameEn).toStdString()},
             {"tax_number", text(taxNumber).toStdString()}, {"address", text(address).toStdString()},
             {"phone", text(phone).toStdString()},          {"return_date", text(returnDate).toStdString()},
             {"email", text(email).toStdString()},          {"logo", m.logo.value_or(QString()).toStdString()}};
    if (m_edit)
        row["id"] = m.id.value_or(QString()).toStdString();
    const std::shared_ptr<CompanyInfoBackend> backend = m_backend;
    const QString name = translateDatabase(text(nameAr), text(nameEn));
    QCoro::Task<bool> settling = form_store::settle(this, send(std::move(row), name));
    // Without a save the function ends here and the form stays open.
    if (!co_await std::move(settling))
        co_return;
    // The form may be gone once the window moves on: nothing of it is used after this.
    const QString route = backend->routePrefix() + QStringLiteral("CompanyInfoView");
    const CompanyInfoBackend::Reloader reload = backend->viewReloader();
    // An add form is closed before the view is reopened; an edit leaves the move to the call
    // below.
    if (!m_edit)
        catalogue_window::back();
    QCoro::Task<> reopening = form_store::showSavedAndReopen(route, reload);
    co_await std::move(reopening);
}

QCoro::Task<WriteResult> LocalCompanyInfoFormController::send(Json row, QString name)
{
    // Backend, mode and logo are copied into this coroutine, so the write does not depend on later
    // changes to the form.
    const std::shared_ptr<CompanyInfoBackend> backend = m_backend;
    const bool edit = m_edit;
    const std::optional<QString> logo = chosenLogo;
    // Held as sent: the texts and the logo file that goes with them.
    Json record = row;
    // Only the held record gets the file path; the row given to the store does not carry this key.
    record["logo_file"] = logo.value_or(QString()).toStdString();
    // The lambda captures by reference, which holds because this coroutine's variables live on
    // while it awaits the sending. The loading state is set inside it, so a form whose record is
    // not sent never enters it.
    QCoro::Task<std::optional<WriteResult>> sending =
        unknown_writes::send(this, unknown_writes::kCompanyInfo, std::move(record), std::move(name), [&] {
            statusRequest = StatusRequest::loading;
            update();
            return backend->store(edit, row, logo);
        });
    const std::optional<WriteResult> sent = co_await sending;
    // Not sent, the same record being held: the form stays as typed.
    co_return sent ? *sent : refusedWith(QString());
}

namespace {

// A free function, so it can still be called after the form that asked for it is gone.
QCoro::Task<> reloadLocalView()
{
    // Awaited to the end, so whoever awaits the reload continues with the list already read.
    co_await Registry::instance().putNew<LocalViewCompanyInfoControllerImp>()->getData();
}

} // namespace

CompanyInfoBackend::Reloader LocalCompanyInfoBackend::viewReloader() const
{
    return &reloadLocalView;
}

QCoro::Task<QImage> LocalCompanyInfoFormController::storedLogo()
{
    // Answered at once when the logo is at hand; otherwise the bytes are fetched, and none or
    // unreadable ones give a null image.
    if (!m_backend->fetchesLogos())
        co_return m_backend->logoAtHand(companyInfoModel);
    const std::shared_ptr<CompanyInfoBackend> store = m_backend;
    QCoro::Task<std::optional<QByteArray>> fetching = store->fetchLogo(companyInfoModel);
    const std::optional<QByteArray> bytes = co_await fetching;
    co_return bytes ? QImage::fromData(*bytes) : QImage();
}

QCoro::Task<WriteResult> LocalCompanyInfoBackend::store(bool edit, Json row, std::optional<QString> logo)
{
    // The form sends the id as text and the database takes a number: "12" becomes 12, and a
    // missing id becomes 0.
    if (edit)
        row["id"] = QString::fromStdString(row.value("id", std::string())).toLongLong();
    // The job works on its own copies; it is mutable because the logo path is written into its
    // row.
    auto writing = SqliteService::run([row, logo, edit]() mutable {
        return local_write::judge([&]() -> qint64 {
            // Stays empty until a copy exists, so the clean-up below removes only a file made by
            // this job and never the picture the user chose.
            QString copy;
            try {
                if (logo) {
                    // The copy keeps the picture's real type in its name.
                    QString suffix = QString::fromLatin1(QImageReader::imageFormat(*logo)).toLower();
                    // Both spellings end up as one suffix: a picture recognised as "jpeg" is saved
                    // with "jpg".
                    if (suffix == QLatin1String("jpeg"))
                        suffix = QStringLiteral("jpg");
                    // A format that could not be recognised still needs a suffix, so "png" is
                    // used.
                    if (suffix.isEmpty())
                        suffix = QStringLiteral("png");
                    // Copied before the write because the row has to contain the path of the copy.
                    copy = ImageService().saveImageToLocal(*logo, suffix);
                    row["logo"] = copy.toStdString();
                }
                const qint64 answer = edit ? LocalCompanyInfoData().editData(row) : LocalCompanyInfoData().addData(row);
                // An answer below 1 means that no row was written, so for 0 the new copy is
                // deleted again.
                if (answer < 1 && !copy.isEmpty())
                    QFile::remove(copy);
                return answer;
            } catch (...) {
                // No copy of a logo outlives a record that was not written.
                if (!copy.isEmpty())
                    QFile::remove(copy);
                // Thrown on so that judge() still sees the failure and turns it into the result.
                throw;
            }
        });
    });
    co_return co_await writing;
}
