#pragma once

// Item rows as the shared item record reads them in both modes: item columns with the
// prefix "items_", category columns with "categories_" (null when the category is gone).
inline constexpr const char *kLocalItemRowsSelect =
    "SELECT items.id AS items_id, items.name_ar AS items_name_ar, items.name_en AS items_name_en, "
    "items.description_ar AS items_description_ar, items.description_en AS items_description_en, "
    "items.image AS items_image, items.categories_id AS items_categories_id, items.barcode AS items_barcode, "
    "categories.id AS categories_id, categories.name_ar AS categories_name_ar, categories.name_en AS categories_name_en "
    "FROM items LEFT JOIN categories ON items.categories_id = categories.id";
