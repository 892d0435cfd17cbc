#include "bindings/initial_bindings.h"

#include "backup/auto_backup_service.h"
#include "core/class/crud.h"
#include "platform/registry.h"

void InitialBindings::dependencies()
{
    // The one server client every remote data source is given.
    Registry::instance().putNew<Crud>();
    // Automatic backups run from the start, not only once the backup screen was opened.
    Registry::instance().putNew<AutoBackupService>();
}
