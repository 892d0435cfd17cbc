/*
 * Builds the service object completely before it reaches the Registry: init() settles the store
 * first, then the language read from it, and only then does put() make the object available to
 * find().
 */
#include "core/services/my_services.h"

#include "platform/paths.h"
#include "platform/registry.h"

MyServices::MyServices(std::unique_ptr<SettingsStore> store) : m_store(std::move(store)) {}

MyServices &MyServices::init()
{
    if (!m_store) {
        auto file = std::make_unique<FileSettingsStore>(paths::settingsFile());
        file->load();
        m_store = std::move(file);
    }
    // Read once here; later changes to the stored "lang" do not reach m_lang.
    m_lang = m_store->getString(QStringLiteral("lang")).value_or(QStringLiteral("ar"));
    return *this;
}

MyServices *MyServices::find()
{
    return Registry::instance().find<MyServices>();
}

MyServices &initialServices(std::unique_ptr<SettingsStore> store)
{
    auto services = std::make_unique<MyServices>(std::move(store));
    services->init();
    return *Registry::instance().put(std::move(services));
}
