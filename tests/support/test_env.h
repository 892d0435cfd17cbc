#pragma once

#include "core/services/my_services.h"
#include "platform/registry.h"
#include "platform/settings_store.h"

#include <QTemporaryDir>

#include <memory>

// A clean process state for one test: empty registry, MyServices over an in-memory
// store, and LOCALAPPDATA/USERPROFILE/XDG folders inside a temporary folder.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();

    // The services registered now: a test that starts the station again (the registry
    // cleared) gets the new run's, never the freed ones of the first.
    MyServices &services();
    SettingsStore &store() { return services().store(); }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldLocal, m_oldProfile, m_oldConfig, m_oldData, m_oldCache;
};
