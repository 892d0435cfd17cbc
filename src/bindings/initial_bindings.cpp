#include "bindings/initial_bindings.h"

void InitialBindings::dependencies()
{
}
