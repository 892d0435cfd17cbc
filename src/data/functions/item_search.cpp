/*
 * Filters a list of items by a typed text, with a plain substring test on lowered texts.
 */
#include "data/functions/item_search.h"

namespace item_search {

namespace {

QString lowerOrEmpty(const OptText &text)
{
    // A missing field becomes an empty text, which cannot match, since the empty query has already
    // returned.
    return text ? text->toLower() : QString();
}

} // namespace

std::vector<ItemsModel> matching(const std::vector<ItemsModel> &items, const QString &query)
{
    if (query.isEmpty())
        return items;
    // The query is not trimmed: a single space finds just the items with a space in one of the
    // three fields.
    const QString q = query.toLower();
    std::vector<ItemsModel> shown;
    for (const ItemsModel &item : items) {
        if (lowerOrEmpty(item.itemsNameAr).contains(q) || lowerOrEmpty(item.itemsNameEn).contains(q)
            || lowerOrEmpty(item.itemsBarcode).contains(q))
            shown.push_back(item);
    }
    return shown;
}

} // namespace item_search
