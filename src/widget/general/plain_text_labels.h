#pragma once

// Every label shows its text as plain text unless it asks for rich text itself: names,
// messages and replies from the server or from users must never be read as markup.
void installPlainTextLabels();
