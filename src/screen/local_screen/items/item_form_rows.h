#pragma once

#include "widget/general/form_cells.h"

#include <QList>

class FocusNodeBank;

// The two rows of the item forms' text fields: names, then descriptions, each required
// and at most 50 long; Enter walks focus1 to focus4 and submits from the last.
QList<LocalFormRowModel> itemFormRows(TextController *nameAr, TextController *nameEn, TextController *descriptionAr,
                                      TextController *descriptionEn, const FocusNodeBank &focus);

// The same rows for the Online form screen.
QList<FormRowModel> onlineItemFormRows(TextController *nameAr, TextController *nameEn, TextController *descriptionAr,
                                       TextController *descriptionEn, const FocusNodeBank &focus);

// Local rows as rows of the Online form screen (the same cells).
QList<FormRowModel> onlineFormRows(const QList<LocalFormRowModel> &localRows);
