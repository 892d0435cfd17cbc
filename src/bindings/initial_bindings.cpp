#include "bindings/initial_bindings.h"

#include "core/class/crud.h"
#include "platform/registry.h"

void InitialBindings::dependencies()
{
    // The one server client every remote data source is given.
    Registry::instance().putNew<Crud>();
}
