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

    MyServices &services() { return *m_services; }
    SettingsStore &store() { return m_services->store(); }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    MyServices *m_services = nullptr;
    QByteArray m_oldLocal, m_oldProfile, m_oldConfig, m_oldData, m_oldCache;
};
