// A picture loaded from the resources, drawn with CDC::DrawImage.
#pragma once

#include <QImage>

#include "framework/dc.h"

struct BITMAP {
    LONG bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
    WORD bmPlanes = 1, bmBitsPixel = 32;
};

class CBitmap : public CGdiObject {
public:
    // FALSE, and the bitmap stays empty, when no picture has that id.
    BOOL LoadBitmap(UINT id);
    int GetBitmap(BITMAP* bm) const;
    CSize GetBitmapDimension() const { return CSize(m_image.width(), m_image.height()); }
    const QImage& Image() const { return m_image; }
    // Takes a picture made in memory (a decoded device-independent bitmap);
    // a null image leaves the bitmap empty.
    void CreateFromImage(const QImage& image) {
        m_image = image;
        m_bValid = !m_image.isNull();
    }
    void DeleteObject() {
        m_image = QImage();
        CGdiObject::DeleteObject();
    }

private:
    QImage m_image;
};
