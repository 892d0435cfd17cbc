#pragma once
#include "platform/ui/frame.h"
