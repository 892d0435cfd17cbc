#pragma once

#include "controller/form_controls.h"
#include "platform/catalogue_window.h"
#include "platform/dialogs.h"
#include "support/coro_wait.h"
#include "support/temp_database.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

// A Local database, recorded snackbars and a recorded window for the catalogue's
// controllers.
class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() { Dialogs::install(&dialogs); }
    ~CatalogueTest() override { Dialogs::install(nullptr); }

    // Lets a form key validate as a form on screen would (every field valid or not).
    void bindForm(FormKey *key, bool valid = true)
    {
        key->bind(&formOnScreen, [valid] { return valid; });
    }

    QStringList snackTexts() const
    {
        QStringList out;
        for (const auto &s : dialogs.snacks)
            out << s.title + QStringLiteral("|") + s.message;
        return out;
    }

    TempDatabase db;
    RecordingDialogs dialogs;
    RecordingCatalogueWindow window;
    QObject formOnScreen;
};
