#pragma once

#include "platform/translator.h"

#include <QObject>

#include <functional>

namespace follow_language {

// Shows the texts now and again after every change of language, while `owner` lives: a
// text set once stays in the language the widget was built in.
inline void texts(QObject *owner, std::function<void()> show)
{
    show();
    QObject::connect(&Translator::instance(), &Translator::languageChanged, owner, [show = std::move(show)] { show(); });
}

} // namespace follow_language
