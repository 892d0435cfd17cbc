#include "support/test_env.h"

#include "platform/translator.h"

TestEnv::TestEnv()
{
    m_oldLocal = qgetenv("LOCALAPPDATA");
    m_oldProfile = qgetenv("USERPROFILE");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    m_oldData = qgetenv("XDG_DATA_HOME");
    m_oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("LOCALAPPDATA", (m_dir.path() + QStringLiteral("/local")).toUtf8());
    qputenv("USERPROFILE", (m_dir.path() + QStringLiteral("/profile")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/data")).toUtf8());
    // Kept server pictures are keyed by address; a loopback port used again by a later
    // run must not find an earlier run's picture.
    qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toUtf8());
    Registry::instance().clear();
    initialServices(std::make_unique<MemorySettingsStore>());
}

MyServices &TestEnv::services()
{
    MyServices *services = MyServices::find();
    if (!services)
        qFatal("TestEnv: no services are registered");
    return *services;
}

TestEnv::~TestEnv()
{
    Registry::instance().clear();
    auto restore = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("LOCALAPPDATA", m_oldLocal);
    restore("USERPROFILE", m_oldProfile);
    restore("XDG_CONFIG_HOME", m_oldConfig);
    restore("XDG_DATA_HOME", m_oldData);
    restore("XDG_CACHE_HOME", m_oldCache);
}
