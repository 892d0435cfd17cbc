#include "controller/local_controller/categories/local_view_categories_controller.h"

#include "controller/local_controller/items/catalogue_form.h"
#include "platform/catalogue_window.h"
#include "platform/console.h"

void LocalViewCategoriesControllerImp::onInit()
{
    getData();
}

void LocalViewCategoriesControllerImp::getData()
{
    allCategories.clear();
    statusRequest = StatusRequest::loading;
    update();
    statusRequest = catalogue_form::readInto(allCategories, [this] { return m_data.getData(); })
        ? StatusRequest::success
        : StatusRequest::failure;
    shownCategories = allCategories;
    update();
}

void LocalViewCategoriesControllerImp::search(const QString &text)
{
    if (text.isEmpty()) {
        shownCategories = allCategories;
    } else {
        const QString needle = text.toLower();
        shownCategories.clear();
        for (const CategoriesModel &c : allCategories)
            if (c.nameAr.value_or(QString()).toLower().contains(needle)
                || c.nameEn.value_or(QString()).toLower().contains(needle) || c.id.toLower().contains(needle))
                shownCategories.push_back(c);
    }
    update();
}

bool LocalViewCategoriesControllerImp::deleteCategories(const QString &id)
{
    if (!catalogue_form::remove([&] { return m_data.deleteData(id.toLongLong()); }))
        return false;
    std::erase_if(allCategories, [&](const CategoriesModel &c) { return c.id == id; });
    shownCategories = allCategories;
    update();
    return true;
}

void LocalViewCategoriesControllerImp::goToAddCategories()
{
    catalogue_window::push(QStringLiteral("/localCategoriesAdd"));
}

void LocalViewCategoriesControllerImp::goToEditCategories(const CategoriesModel &category)
{
    catalogue_window::push(QStringLiteral("/localCategoriesEdit"),
                           QVariantMap{{QStringLiteral("categoriesModel"), QVariant::fromValue(category)}});
}

bool LocalViewCategoriesControllerImp::updateCategoryPrinter(const CategoriesModel &category)
{
    try {
        const Json answer = m_data.updatePrinterSettings(category.id.toLongLong(), category.enablePrinting ? 1 : 0,
                                                         category.printerIp, category.printerMacAddress,
                                                         category.printerName,
                                                         category.printerType.value_or(QStringLiteral("network")));
        if (answer.value("status", "") != "success") {
            console::line(QStringLiteral("❌ فشل التحديث: ")
                          + QString::fromStdString(answer.value("message", std::string())));
            return false;
        }
        const auto it = std::find_if(allCategories.begin(), allCategories.end(),
                                     [&](const CategoriesModel &c) { return c.id == category.id; });
        if (it != allCategories.end()) {
            *it = category;
            shownCategories = allCategories;
            update();
        }
        return true;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ أثناء تحديث إعدادات الطابعة محليًا: ") + QString::fromUtf8(e.what()));
        return false;
    }
}
