#pragma once

#include "data/model/categories_model.h"

#include <QPushButton>

// One category chip of the sales screen's picker: the category's name; marked while the
// picker's chosen position is this chip's. A tap shows the category's items.
class LocalCustomSalesInvoiceCategoriesList : public QPushButton {
    Q_OBJECT
public:
    LocalCustomSalesInvoiceCategoriesList(CategoriesModel category, int index, QWidget *parent = nullptr);

    const CategoriesModel &category() const { return m_category; }
    int index() const { return m_index; }
    bool isSelectedChip() const { return m_selected; }
    // Reads the picker's choice and the language again.
    void refresh();

    // The look of the "All" chip (rounded, filled when marked).
    static QString allChipStyle(bool selected);

private:
    CategoriesModel m_category;
    int m_index;
    bool m_selected = false;
};
