#pragma once

#include "controller/local_controller/items/catalogue_import.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace catalogue_workbook {

// Writes the categories, the items and their units (with each unit's stock) into the
// three sheets, asks where to save, writes the file beside its final name and moves it
// there, and shows what was exported. `progress` follows every step (on, text); `alive`
// answers whether the asking screen is still there. A cancelled save dialog ends quietly;
// a failure throws.
QCoro::Task<> writeAndSave(std::vector<CategoriesModel> categories, std::vector<ItemsModel> items,
                           std::function<void(bool, const QString &)> progress, std::function<bool()> alive);

// The same for a form's controller: `show` follows every step while `owner` is there.
QCoro::Task<> writeAndSave(std::vector<CategoriesModel> categories, std::vector<ItemsModel> items,
                           QPointer<QObject> owner, std::function<void(bool, const QString &)> show);

// An export, `show` following its steps: "1950" (and `startLine` to the console, when
// given), "1951" for a moment while the categories are read, "1952" for a moment while
// the items are read, then the workbook written and saved. A read answers nothing to
// stop quietly (the owner went, or the read told why); a thrown error is told as a failed
// export.
QCoro::Task<> exportCatalogue(QPointer<QObject> owner, std::function<void(bool, const QString &)> show,
                              std::function<QCoro::Task<std::optional<std::vector<CategoriesModel>>>()> readCategories,
                              std::function<QCoro::Task<std::optional<std::vector<ItemsModel>>>()> readItems,
                              QString startLine = {});

// A workbook file read and checked off the interface thread: its records, or why not.
struct Reading {
    std::optional<catalogue_import::Records> records;
    QString error;
};
// A refusal's message is made once awaited, back on the interface thread, in the
// language shown now.
QCoro::Task<Reading> readFile(QString path, catalogue_import::Limits limits);

// An import's start: the file chooser (".xlsx", ".xls"), then the file read and checked
// whole off the interface thread, `show` following each step (`startLine` goes to the
// console as the reading starts, when given). Nothing when the chooser was closed,
// `owner` went away meanwhile, or the file was refused (told as a failure).
QCoro::Task<std::optional<catalogue_import::Records>> chooseAndRead(catalogue_import::Limits limits,
                                                                    QPointer<QObject> owner,
                                                                    std::function<void(bool, const QString &)> show,
                                                                    QString startLine = {});

// A step's text with its count: "text (count/total)".
QString counted(const char *key, qint64 count, qint64 total);

// The import's end: progress done and off, then what was added and what was skipped, by
// kind.
void showImported(const catalogue_import::Outcome &outcome, const std::function<void(bool, const QString &)> &show);

// Tells of a failed export or import: the console lines, then `stop` (the form's
// progress turned off), then the error message under `messageKey`.
void reportFailure(const QString &consoleText, const char *messageKey, const QString &detail,
                   const std::function<void()> &stop);

} // namespace catalogue_workbook
