#pragma once
#include "core/rules.h"
#include "platform/ui/frame.h"
