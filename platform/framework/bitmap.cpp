/*
 * Fills a bitmap from a resource picture and reports its size; while no picture is held, GetBitmap
 * returns 0 and writes nothing.
 */
#include "framework/bitmap.h"

#include "framework/resource.h"

BOOL CBitmap::LoadBitmap(UINT id) {
    m_image = LoadBitmapImage(id);
    m_bValid = !m_image.isNull();
    return m_bValid ? TRUE : FALSE;
}

int CBitmap::GetBitmap(BITMAP* bm) const {
    if (!bm || !m_bValid) return 0;
    bm->bmWidth = m_image.width();
    bm->bmHeight = m_image.height();
    bm->bmWidthBytes = LONG(m_image.bytesPerLine());
    return int(sizeof(BITMAP));
}
