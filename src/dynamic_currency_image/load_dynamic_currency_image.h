#pragma once

#include <QByteArray>
#include <QImage>

// The chosen currency's sign for documents: the picture bytes and the image made from
// them; the empty sign when nothing is chosen or the picture cannot be had.
struct CurrencyPicture {
    QByteArray bytes;
    QImage image;
};

CurrencyPicture loadDynamicCurrencyImage();
