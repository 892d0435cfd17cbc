#pragma once

#include "core/class/unknown_writes.h"
#include "platform/dialogs.h"

#include <QString>

// Answers every question yes, but the one about a record of unknown outcome as told.
class AnsweringDialogs : public RecordingDialogs {
public:
    bool notSaved = false;   // the answer to "are you sure it was not saved?"
    int askedAboutUnknown = 0;

    bool confirm(const QString &title, const QString &message, const QString &yes, const QString &no) override
    {
        RecordingDialogs::confirm(title, message, yes, no);
        // The question names the record after its wording.
        if (!message.startsWith(unknown_writes::questionText()))
            return true;
        ++askedAboutUnknown;
        return notSaved;
    }
};
