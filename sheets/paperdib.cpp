// Device-independent bitmap blocks: archive, copies, and the conversions
// between a block and the picture's in-memory image.
#include "sheets/paperdib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>

// Moves bitmap blocks between an archive, an owned heap buffer and a bitmap image. Take installs
// each new block and sets its sizes and the pointers into it together, after Free has deleted the
// old one. Header fields are read and written byte by byte, not through m_pInfo, so alignment and
// the machine's byte order play no part. Serialize checks only the block's length against the
// archive; whether header, sizes and format fit together is checked when DIBToBitmap decodes it.
IMPLEMENT_SERIAL(CPaperDib, CObject, 2)

namespace {

// Also the offset at which the three bit-field masks start.
constexpr int kHeaderSize = 40;

// Saturates instead of wrapping: a biClrUsed of 0xFFFFFFFF becomes 2147483647, where a plain cast
// would give -1.
int ClampInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

// Each byte is widened to DWORD before its shift; a BYTE would be promoted to int, and shifting by
// 24 could reach the sign bit.
DWORD Get32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD Get16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }
void Put32(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i) p[i] = BYTE(v >> (8 * i));
}
void Put16(BYTE* p, WORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

// The offsets mirror those in GetHeader, so the two must change together. Negative sizes pass
// through the DWORD casts and come back unchanged.
void WriteHeader(BYTE* p, const BITMAPINFOHEADER& h) {
    Put32(p, h.biSize);
    Put32(p + 4, DWORD(h.biWidth));
    Put32(p + 8, DWORD(h.biHeight));
    Put16(p + 12, h.biPlanes);
    Put16(p + 14, h.biBitCount);
    Put32(p + 16, h.biCompression);
    Put32(p + 20, h.biSizeImage);
    Put32(p + 24, DWORD(h.biXPelsPerMeter));
    Put32(p + 28, DWORD(h.biYPelsPerMeter));
    Put32(p + 32, h.biClrUsed);
    Put32(p + 36, h.biClrImportant);
}

// Bytes of one stored row: rows are padded to whole 32-bit words.
int64_t RowBytes(int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

// A channel from a bit-field mask, scaled to 0..255.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    DWORD max = 0;
    explicit Channel(DWORD m) : mask(m) {
        // Without this return the loop below would look for a set bit that a zero mask does not
        // have. Value then gives 0 for the channel.
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        max = mask >> shift;
    }
    int Value(DWORD pixel) const {
        if (!max) return 0;
        // For mask 0x7C00, shift is 10 and max 31, so a stored 16 gives 16 * 255 / 31 = 131. The
        // product is 64 bits wide because a wide mask times 255 overflows 32 bits.
        return int(uint64_t((pixel & mask) >> shift) * 255 / max);
    }
};

}  // namespace

CPaperDib::~CPaperDib() { Free(); }

void CPaperDib::Free() {
    delete[] m_pBlock;
    m_pBlock = nullptr;
    m_pBits = nullptr;
    m_pInfo = nullptr;
}

// The block must not be the one already held, since Free deletes that first. A null block is
// allowed: the numbers are recorded and the pointers stay null.
void CPaperDib::Take(BYTE* block, int infoSize, int size) {
    Free();
    m_nInfoSize = infoSize;
    m_nSize = size;
    m_pBlock = block;
    m_pInfo = reinterpret_cast<BITMAPINFO*>(block);
    // Bits only where the block holds them.
    m_pBits = block && infoSize >= 0 && infoSize <= size ? block + infoSize : nullptr;
}

CPaperDib& CPaperDib::operator=(const CPaperDib& other) {
    if (this == &other) return *this;
    BYTE* copy = nullptr;
    // The copy is made before Take frees anything, so a failed allocation leaves this object as it
    // was. Without a source block the size becomes 0, but the info size is still copied.
    if (other.m_nSize > 0 && other.m_pBlock) {
        copy = new BYTE[size_t(other.m_nSize)];
        std::memcpy(copy, other.m_pBlock, size_t(other.m_nSize));
    }
    Take(copy, other.m_nInfoSize, copy ? other.m_nSize : 0);
    return *this;
}

bool CPaperDib::GetHeader(BITMAPINFOHEADER& h) const {
    // On false, h is left untouched.
    if (!m_pBlock || m_nSize < kHeaderSize) return false;
    const BYTE* p = m_pBlock;
    h.biSize = Get32(p);
    h.biWidth = LONG(Get32(p + 4));
    h.biHeight = LONG(Get32(p + 8));
    h.biPlanes = Get16(p + 12);
    h.biBitCount = Get16(p + 14);
    h.biCompression = Get32(p + 16);
    h.biSizeImage = Get32(p + 20);
    h.biXPelsPerMeter = LONG(Get32(p + 24));
    h.biYPelsPerMeter = LONG(Get32(p + 28));
    h.biClrUsed = Get32(p + 32);
    h.biClrImportant = Get32(p + 36);
    return true;
}

void CPaperDib::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Without a block the size is written as 0 whatever m_nSize says, so that a reader expects
        // no bytes after the two numbers.
        const int size = m_pBlock && m_nSize > 0 ? m_nSize : 0;
        ar << int32_t(m_nInfoSize) << int32_t(size);
        if (size > 0) ar.Write(m_pBlock, size_t(size));
        return;
    }
    int32_t infoSize = 0, size = 0;
    ar >> infoSize >> size;
    if (size <= 0) {
        // No block: the numbers only, and no block left that they do not describe.
        Take(nullptr, infoSize, size);
        return;
    }
    if (size_t(size) > ar.Remaining())
        CArchive::Throw(CArchiveException::endOfFile, "picture block longer than the data left");
    // The unique_ptr frees the buffer if Read throws, and the old block stays in place until Take.
    auto block = std::make_unique<BYTE[]>(size_t(size));
    ar.Read(block.get(), size_t(size));
    Take(block.release(), infoSize, size);
}

int CPaperDib::GetDIBColorCount(const BITMAPINFOHEADER& h) {
    // Above 8 bits there need be no palette; the three bit-field masks count as entries because
    // each also takes 4 bytes. At 8 bits or fewer a zero biClrUsed means the full table, such as
    // 16 entries for 4 bits.
    if (h.biBitCount > 8) return ClampInt(int64_t(h.biClrUsed) + (h.biCompression == BI_BITFIELDS ? 3 : 0));
    if (h.biClrUsed) return ClampInt(int64_t(h.biClrUsed));
    return 1 << h.biBitCount;
}

int CPaperDib::GetDIBPixelSize(const BITMAPINFOHEADER& h) {
    // A size given in the header wins. Otherwise it is computed: width 10, height -5, 24 bits and
    // one plane give (240 + 31) / 32 = 8 words a row, so 5 * 8 * 4 = 160 bytes.
    if (h.biSizeImage) return ClampInt(int64_t(h.biSizeImage));
    const int64_t height = std::llabs(int64_t(h.biHeight));
    return ClampInt(height * ((int64_t(h.biBitCount) * h.biWidth + 31) / 32) * h.biPlanes * 4);
}

CPaperDib* CPaperDib::BitmapToDIB(const CBitmap& bitmap, int compression) {
    BITMAP bm;
    if (!bitmap.GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    if (compression != int(BI_RGB) && compression != int(BI_BITFIELDS)) return nullptr;

    BITMAPINFOHEADER h;
    h.biSize = kHeaderSize;
    h.biWidth = bm.bmWidth;
    h.biHeight = bm.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = WORD(bm.bmPlanes * bm.bmBitsPixel);
    h.biCompression = DWORD(compression);
    if (h.biBitCount != 32) return nullptr;   // in-memory pictures are 32 bits per pixel
    const int64_t row = RowBytes(h.biWidth, h.biBitCount);
    const int64_t bits = row * h.biHeight;
    // Half the int range leaves ample room for adding the header and masks to the size below.
    if (bits > std::numeric_limits<int>::max() / 2) return nullptr;
    h.biSizeImage = DWORD(bits);

    // Gives 40 for BI_RGB and 52 for BI_BITFIELDS, whose three masks follow the header.
    const int infoSize = GetDIBColorCount(h) * 4 + kHeaderSize;
    const int size = GetDIBPixelSize(h) + infoSize;
    auto block = std::make_unique<BYTE[]>(size_t(size));
    std::memset(block.get(), 0, size_t(size));
    WriteHeader(block.get(), h);
    if (compression == int(BI_BITFIELDS)) {
        // These masks describe the bytes written below, blue, green, red, 0, when read as a
        // little-endian word.
        Put32(block.get() + kHeaderSize, 0x00FF0000);
        Put32(block.get() + kHeaderSize + 4, 0x0000FF00);
        Put32(block.get() + kHeaderSize + 8, 0x000000FF);
    }

    // A screen bitmap is opaque: transparent parts show the paper.
    QImage image(bitmap.Image().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.drawImage(0, 0, bitmap.Image());
    }
    BYTE* out = block.get() + infoSize;
    // biHeight is positive, so the block's first row must be the image's last line.
    for (int y = 0; y < h.biHeight; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(h.biHeight - 1 - y));
        BYTE* o = out + y * row;
        for (int x = 0; x < h.biWidth; ++x) {
            o[4 * x] = BYTE(qBlue(line[x]));
            o[4 * x + 1] = BYTE(qGreen(line[x]));
            o[4 * x + 2] = BYTE(qRed(line[x]));
            o[4 * x + 3] = 0;
        }
    }
    auto* dib = new CPaperDib;
    dib->Take(block.release(), infoSize, size);
    return dib;
}

bool CPaperDib::DIBToBitmap(const CPaperDib* dib, CBitmap& bitmap) {
    bitmap.DeleteObject();
    BITMAPINFOHEADER h;
    if (!dib || !dib->GetHeader(h) || !dib->m_pBits) return false;
    if (dib->m_nInfoSize < kHeaderSize || dib->m_nInfoSize > dib->m_nSize) return false;
    // A header longer than 40 bytes is accepted as long as it ends within the info part, because
    // the palette is looked up at biSize.
    if (h.biSize < DWORD(kHeaderSize) || h.biSize > DWORD(dib->m_nInfoSize)) return false;
    const int bits = h.biBitCount;
    // The smallest LONG is refused because its absolute value, 2147483648, does not fit the int
    // that the image height needs.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min() || h.biPlanes != 1)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    const bool fields = h.biCompression == BI_BITFIELDS;
    if (h.biCompression != BI_RGB && !(fields && (bits == 16 || bits == 32))) return false;

    const int64_t width = h.biWidth, height = std::llabs(int64_t(h.biHeight));
    // For example, 3 pixels at 24 bits are 72 bits, which pad to 3 words or 12 bytes.
    const int64_t row = RowBytes(width, bits);
    const int64_t present = int64_t(dib->m_nSize) - dib->m_nInfoSize;
    // The rows must lie in the block; this also bounds the image's size.
    if (row <= 0 || height > present / row) return false;
    // The stored size alone is a weak bound, since a 1-bit picture grows 32 times when decoded to
    // 32 bits per pixel.
    if (width * height > (int64_t(1) << 26)) return false;   // 256 MB of image at most

    const BYTE* info = dib->m_pBlock;
    const int64_t infoBytes = dib->m_nInfoSize;
    std::vector<QRgb> palette;
    if (bits <= 8) {
        // The palette takes the smallest of three counts: what the header declares, what the pixel
        // bits can index, and what fits between header and pixels. With 8 bits, biSize 40 and an
        // info size of 100, at most 15 entries are read.
        int64_t n = std::min<int64_t>(GetDIBColorCount(h), int64_t(1) << bits);
        n = std::min<int64_t>(n, (infoBytes - h.biSize) / 4);
        for (int64_t i = 0; i < n; ++i) {
            const BYTE* q = info + h.biSize + 4 * i;
            palette.push_back(qRgb(q[2], q[1], q[0]));
        }
    }
    DWORD masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    // Uncompressed 16-bit pixels hold 5 bits per channel, with the top bit unused.
    if (bits == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (fields) {
        if (infoBytes < kHeaderSize + 12) return false;
        // The masks are read at offset 40 whatever biSize is: they follow a 40-byte header
        // directly, and the longer standard headers hold them at the same place.
        for (int i = 0; i < 3; ++i) masks[i] = Get32(info + kHeaderSize + 4 * i);
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return false;
    const bool bottomUp = h.biHeight > 0;
    for (int64_t y = 0; y < height; ++y) {
        const BYTE* src = dib->m_pBits + (bottomUp ? height - 1 - y : y) * row;
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (int64_t x = 0; x < width; ++x) {
            QRgb c;
            if (bits <= 8) {
                // Packed pixels start at the high end of each byte. At 4 bits, x = 3 gives bit 12,
                // so byte 1 with shift 8 - 4 - 4 = 0, the low half.
                const int64_t bit = x * bits;
                const int shift = 8 - bits - int(bit % 8);
                const size_t index = size_t((src[bit / 8] >> shift) & ((1 << bits) - 1));
                // A short palette is no error; indexes past its end are drawn black.
                c = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
            } else if (bits == 24) {
                const BYTE* p = src + 3 * x;
                c = qRgb(p[2], p[1], p[0]);
            } else {
                const DWORD v = bits == 16 ? Get16(src + 2 * x) : Get32(src + 4 * x);
                c = qRgb(red.Value(v), green.Value(v), blue.Value(v));
            }
            line[x] = c;
        }
    }
    bitmap.CreateFromImage(image);
    return true;
}
