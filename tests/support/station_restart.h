#pragma once

#include "core/services/my_services.h"
#include "platform/registry.h"

// The program started again on the same station: every service and controller of the
// last run is gone, and the settings are read afresh from the station's settings file
// (inside the test's folders). Called first, it moves the test onto that file.
inline SettingsStore &restartStation()
{
    Registry::instance().clear();
    return initialServices().store();
}
