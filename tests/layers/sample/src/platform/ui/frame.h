#pragma once
#include "core/rules.h"
#include <QWidget>
