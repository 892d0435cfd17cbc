#pragma once
// A rule that reaches up to a widget.
#include "widget/button.h"
