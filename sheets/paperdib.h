// The device-independent form of a cell picture's bitmap: one block with a
// bitmap information header, its colour table and the pixel bits, as sheet
// archives store it, with conversions from and to the picture's bitmap.
#pragma once

#include <cstdint>

#include "framework/archive.h"
#include "framework/bitmap.h"
#include "framework/object.h"
#include "framework/types.h"

enum : DWORD { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// The header as the block holds it (40 bytes, little-endian fields).
struct BITMAPINFOHEADER {
    DWORD biSize = 0;
    LONG biWidth = 0;
    LONG biHeight = 0;   // positive: rows bottom up
    WORD biPlanes = 0;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

class CPaperDib : public CObject {
    DECLARE_SERIAL(CPaperDib)
public:
    CPaperDib() = default;
    ~CPaperDib() override;
    CPaperDib(const CPaperDib&) = delete;
    CPaperDib& operator=(const CPaperDib& other);

    // Sizes read from a file are checked against the bytes left before the
    // block is allocated.
    void Serialize(CArchive& ar) override;

    // A new block holding the bitmap (owned by the caller), or null when the
    // bitmap is empty or the compression is neither BI_RGB nor BI_BITFIELDS.
    // A picture with transparency is laid on white, as a screen bitmap has
    // no transparency.
    static CPaperDib* BitmapToDIB(const CBitmap& bitmap, int compression = BI_RGB);
    // Makes bitmap from the block; false, and bitmap left empty, when the
    // block is missing, inconsistent or in a form this system does not
    // decode (1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or with
    // bit fields, are decoded).
    static bool DIBToBitmap(const CPaperDib* dib, CBitmap& bitmap);

    static int GetDIBColorCount(const BITMAPINFOHEADER& header);
    static int GetDIBPixelSize(const BITMAPINFOHEADER& header);

    // The header of the block (copied out: the block has no alignment of
    // its own); false without a block of at least 40 bytes.
    bool GetHeader(BITMAPINFOHEADER& header) const;

    BYTE* m_pBlock = nullptr;          // owned
    BYTE* m_pBits = nullptr;           // m_pBlock + m_nInfoSize, or null
    int m_nInfoSize = 0;               // header and colour table
    int m_nSize = 0;                   // the whole block
    BITMAPINFO* m_pInfo = nullptr;     // m_pBlock

private:
    void Free();
    // Takes a block of size bytes (owned from now on).
    void Take(BYTE* block, int infoSize, int size);
};
