#include "platform/dialogs.h"

namespace {
Dialogs *g_dialogs = nullptr;
}

Dialogs *Dialogs::current()
{
    return g_dialogs;
}

void Dialogs::install(Dialogs *dialogs)
{
    g_dialogs = dialogs;
}

ActionScreen::ActionScreen()
{
    if (Dialogs *dialogs = Dialogs::current())
        m_began = dialogs->onShow();
}

bool ActionScreen::onShow() const
{
    Dialogs *dialogs = Dialogs::current();
    if (!m_began.known || !dialogs)
        return true;
    const Dialogs::OnShow now = dialogs->onShow();
    // A cover that was there when the action began (the card it was started from) may
    // still be open, or gone.
    return m_began.page && now.page == m_began.page && (!now.cover || now.cover == m_began.cover);
}

bool ActionScreen::confirm(const QString &title, const QString &message, const QString &yesText,
                           const QString &noText) const
{
    Dialogs *dialogs = Dialogs::current();
    return dialogs && onShow() && dialogs->confirm(title, message, yesText, noText);
}
