// Cell pictures: the device-independent block, its archive and decoding,
// and fitting, aligning, cropping and clipping a picture in its cell.
#include "sheets_support.h"

#include <cstring>
#include <memory>

#include <QImage>

#include "sheets/paperdib.h"
#include "sheets/papercelldraw.h"

namespace {

// Checks picture blocks from both ends: Block writes one byte by byte and loads it through an
// archive, while BitmapToDIB makes one from a known pattern. The cell tests give a picture a size,
// call Draw with a cell rectangle and read the rectangles Draw leaves behind. Sheet rectangles
// have y growing upward, so top is the larger number. EnsureApp runs once, before the suite's
// first test.
class Dib : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
};

// Red follows x and green follows y, so a swapped axis, row order or channel changes the pixel. Up
// to 13 x 9 no two pixels are alike; (2, 1) is red 40, green 30, blue 21.
QImage Pattern(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 20 % 256, y * 30 % 256, (x + y) * 7 % 256));
    return image;
}

CBitmap BitmapOf(const QImage& image) {
    CBitmap bm;
    bm.CreateFromImage(image);
    return bm;
}

// A block written field by field: header, colour table, rows as given.
struct Block {
    std::vector<uint8_t> bytes;
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void U16(uint16_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    // Writes 40 bytes: nine 32-bit fields and two 16-bit ones. The image size field stays 0, so
    // the decoder has to work out the pixel bytes from width, height and bit count.
    void Header(int32_t w, int32_t h, int bits, uint32_t compression = 0, uint32_t used = 0) {
        U32(40);
        U32(uint32_t(w));
        U32(uint32_t(h));
        U16(1);
        U16(uint16_t(bits));
        U32(compression);
        U32(0);
        U32(0);
        U32(0);
        U32(used);
        U32(0);
    }
    void Colour(uint8_t r, uint8_t g, uint8_t b) {
        bytes.push_back(b);
        bytes.push_back(g);
        bytes.push_back(r);
        bytes.push_back(0);
    }
    // A CPaperDib holding the block, header and colours as info.
    std::unique_ptr<CPaperDib> Dib(int infoSize) {
        // The archive form is info size, total size, then the raw bytes. infoSize is not checked
        // against the bytes, so a test can claim one that does not fit; a matching one is 40 plus
        // 4 for each colour.
        CArchive ar;
        ar << int32_t(infoSize) << int32_t(bytes.size());
        ar.Write(bytes.data(), bytes.size());
        auto dib = std::make_unique<CPaperDib>();
        CArchive in(ar.Buffer());
        dib->Serialize(in);
        return dib;
    }
};

}  // namespace

TEST_F(Dib, ColourCountAndPixelSize) {
    // The three colours for bit fields are the red, green and blue masks. With biClrUsed at 0 a
    // palette format counts 2 to the power of its bits; otherwise biClrUsed wins, so 4 bits with
    // 12 used give 12, not 16.
    struct Case { int bits; uint32_t compression, used; int colours; } cases[] = {
        {24, BI_RGB, 0, 0}, {16, BI_BITFIELDS, 0, 3}, {8, BI_RGB, 0, 256}, {4, BI_RGB, 12, 12}, {1, BI_RGB, 0, 2}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h;
        h.biBitCount = WORD(c.bits);
        h.biCompression = c.compression;
        h.biClrUsed = c.used;
        EXPECT_EQ(CPaperDib::GetDIBColorCount(h), c.colours) << c.bits;
    }
    BITMAPINFOHEADER h;
    h.biWidth = 10;
    h.biHeight = -4;
    h.biBitCount = 24;
    h.biPlanes = 1;
    // 10 pixels of 24 bits are 240 bits, rounded up to eight 32-bit words, or 32 bytes a row. One
    // plane of 4 rows makes 128; the height is -4, so its magnitude has to be taken.
    EXPECT_EQ(CPaperDib::GetDIBPixelSize(h), 4 * 8 * 1 * 4);
    // A stored image size other than 0 is returned as it is, in place of the computed 128.
    h.biSizeImage = 77;
    EXPECT_EQ(CPaperDib::GetDIBPixelSize(h), 77);
}

TEST_F(Dib, BitmapStoredBottomUpInBlueGreenRedOrderAndReadBack) {
    const QImage image = Pattern(5, 3);
    std::unique_ptr<CPaperDib> dib(CPaperDib::BitmapToDIB(BitmapOf(image)));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->m_nInfoSize, 40);
    EXPECT_EQ(dib->m_nSize, 40 + 5 * 4 * 3);
    BITMAPINFOHEADER h;
    ASSERT_TRUE(dib->GetHeader(h));
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, 3);
    EXPECT_EQ(h.biBitCount, 32);
    EXPECT_EQ(h.biPlanes, 1);
    // The first stored row is the image's last.
    const QRgb p = image.pixel(2, 2);
    // Pixel x = 2 of the first stored row, at 4 bytes a pixel. Pattern gives (2, 2) red 40, green
    // 60, blue 28, so the bytes must read 28, 60, 40.
    const BYTE* px = dib->m_pBits + 2 * 4;
    EXPECT_EQ(px[0], qBlue(p));
    EXPECT_EQ(px[1], qGreen(p));
    EXPECT_EQ(px[2], qRed(p));

    CBitmap back;
    ASSERT_TRUE(CPaperDib::DIBToBitmap(dib.get(), back));
    EXPECT_EQ(back.Image().size(), image.size());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back.Image().pixel(x, y), image.pixel(x, y)) << x << "," << y;

    std::unique_ptr<CPaperDib> fields(CPaperDib::BitmapToDIB(BitmapOf(image), BI_BITFIELDS));
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->m_nInfoSize, 52);
    ASSERT_TRUE(CPaperDib::DIBToBitmap(fields.get(), back));
    EXPECT_EQ(back.Image().pixel(4, 1), image.pixel(4, 1));
    EXPECT_EQ(CPaperDib::BitmapToDIB(CBitmap()), nullptr);
}

TEST_F(Dib, OlderPictureFormsAreDecoded) {
    // 3 x 2 at 4 bits with three colours, rows bottom up: row 0 stored is
    // the lower image row.
    Block b4;
    // The used count shortens the table from 16 entries to 3, so the pixels begin at 40 + 3 * 4 =
    // 52, the info size passed below.
    b4.Header(3, 2, 4, BI_RGB, 3);
    b4.Colour(255, 0, 0);
    b4.Colour(0, 255, 0);
    b4.Colour(0, 0, 255);
    // Three 4-bit pixels take 12 bits, padded to 4 bytes a row. The high half of a byte is the
    // left pixel: 01 20 reads as indexes 0, 1, 2 and 22 10 as 2, 2, 1.
    for (uint8_t v : {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0}) b4.bytes.push_back(v);
    CBitmap bm;
    // The loaded block lives until this statement ends, so the bitmap must hold its own pixels for
    // the checks that follow.
    ASSERT_TRUE(CPaperDib::DIBToBitmap(b4.Dib(52).get(), bm));
    const QImage& i4 = bm.Image();
    EXPECT_EQ(i4.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(i4.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(i4.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(i4.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(i4.pixel(2, 0), qRgb(0, 255, 0));

    // 2 x 2 at 24 bits, top down (negative height), rows padded to 8 bytes.
    Block b24;
    b24.Header(2, -2, 24);
    // With the negative height the first stored row is the top one, so 10, 20, 30 is pixel (0, 0)
    // in blue, green, red order, and 100, 110, 120 is pixel (1, 1).
    for (uint8_t v : {10, 20, 30, 40, 50, 60, 0, 0, 70, 80, 90, 100, 110, 120, 0, 0}) b24.bytes.push_back(v);
    ASSERT_TRUE(CPaperDib::DIBToBitmap(b24.Dib(40).get(), bm));
    EXPECT_EQ(bm.Image().pixel(0, 0), qRgb(30, 20, 10));
    EXPECT_EQ(bm.Image().pixel(1, 1), qRgb(120, 110, 100));

    // 16 bits in the default 5-5-5 layout: pure red is 0x7C00.
    Block b16;
    b16.Header(1, 1, 16);
    // Low byte first, 00 7C is 0x7C00, with all five red bits set. Their value 31 must be
    // stretched to 255, not merely shifted up to 248.
    for (uint8_t v : {0x00, 0x7C, 0, 0}) b16.bytes.push_back(v);
    ASSERT_TRUE(CPaperDib::DIBToBitmap(b16.Dib(40).get(), bm));
    EXPECT_EQ(bm.Image().pixel(0, 0), qRgb(255, 0, 0));

    // 1 bit, white and black.
    Block b1;
    b1.Header(8, 1, 1);
    b1.Colour(0, 0, 0);
    b1.Colour(255, 255, 255);
    // 0xA0 is 1010 0000 and the highest bit is the leftmost pixel, so the row starts white, black,
    // white.
    for (uint8_t v : {0xA0, 0, 0, 0}) b1.bytes.push_back(v);
    ASSERT_TRUE(CPaperDib::DIBToBitmap(b1.Dib(48).get(), bm));
    EXPECT_EQ(bm.Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bm.Image().pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bm.Image().pixel(2, 0), qRgb(255, 255, 255));
}

TEST_F(Dib, InconsistentBlocksGiveNoBitmap) {
    // Each block holds 44 bytes, the header and one 4-byte row. The first case needs 300 * 100 =
    // 30000 pixel bytes; in the second, 0x7FFFFFFF * 32 bits overflows 32-bit arithmetic, so a
    // wrapped row size could pass for a small one. Loading accepts all these sizes; decoding
    // refuses them.
    struct Case { const char* what; int32_t w, h; int bits; uint32_t compression; int rows; int info; } cases[] = {
        {"rows beyond the block", 100, 100, 24, BI_RGB, 1, 40},
        {"huge width, few bytes", 0x7FFFFFFF, 1, 32, BI_RGB, 1, 40},
        {"zero width", 0, 1, 24, BI_RGB, 1, 40},
        {"odd bit count", 1, 1, 7, BI_RGB, 1, 40},
        {"run-length coded", 1, 1, 8, BI_RLE8, 1, 40},
        {"info beyond the block", 1, 1, 24, BI_RGB, 1, 4000},
        {"info shorter than the header", 1, 1, 24, BI_RGB, 1, 12},
    };
    for (const Case& c : cases) {
        Block b;
        b.Header(c.w, c.h, c.bits, c.compression);
        for (int i = 0; i < 4 * c.rows; ++i) b.bytes.push_back(0);
        CBitmap bm;
        // The bitmap starts out valid, so the IsValid check shows that a refused block also clears
        // the old picture.
        bm.CreateFromImage(Pattern(2, 2));
        EXPECT_FALSE(CPaperDib::DIBToBitmap(b.Dib(c.info).get(), bm)) << c.what;
        EXPECT_FALSE(bm.IsValid()) << c.what;
    }
    CBitmap bm;
    EXPECT_FALSE(CPaperDib::DIBToBitmap(nullptr, bm));
    CPaperDib empty;
    EXPECT_FALSE(CPaperDib::DIBToBitmap(&empty, bm));
}

TEST_F(Dib, BlockSizeIsBoundedByTheBytesPresent) {
    CArchive ar;
    ar << int32_t(40) << int32_t(0x7FFFFFF0);
    for (int i = 0; i < 64; ++i) ar << BYTE(0);
    CPaperDib dib;
    CArchive in(ar.Buffer());
    EXPECT_THROW(dib.Serialize(in), CArchiveException);
    EXPECT_EQ(dib.m_pBlock, nullptr);

    // A negative size is only taken as a number.
    CArchive neg;
    neg << int32_t(40) << int32_t(-5);
    CArchive in2(neg.Buffer());
    // -5 stays in m_nSize with no block behind it, so m_pBlock, not m_nSize, tells whether there
    // are bytes to read.
    dib.Serialize(in2);
    EXPECT_EQ(dib.m_pBlock, nullptr);
    EXPECT_EQ(dib.m_nSize, -5);

    // Round trip and copy.
    std::unique_ptr<CPaperDib> made(CPaperDib::BitmapToDIB(BitmapOf(Pattern(3, 3))));
    CPaperDib read;
    Load(read, Store(*made));
    ASSERT_EQ(read.m_nSize, made->m_nSize);
    EXPECT_EQ(std::memcmp(read.m_pBlock, made->m_pBlock, size_t(made->m_nSize)), 0);
    CPaperDib copy;
    copy = read;
    EXPECT_NE(copy.m_pBlock, read.m_pBlock);
    // m_pBits points into the block, so a copy has to aim it at its own block and not take over
    // the source's pointer.
    EXPECT_EQ(copy.m_pBits, copy.m_pBlock + 40);
    EXPECT_EQ(std::memcmp(copy.m_pBlock, made->m_pBlock, size_t(made->m_nSize)), 0);
}

// ---- the picture in its cell ----

namespace {

// A picture with a natural size of w x h twips and a bitmap of pw x ph.
std::unique_ptr<CPaperCellDrawPic> Picture(int w, int h, int code, int pw = 4, int ph = 3) {
    auto pic = std::make_unique<CPaperCellDrawPic>();
    pic->m_bitmap.CreateFromImage(Pattern(pw, ph));
    pic->m_nWidth = w;
    pic->m_nHeight = h;
    pic->m_nAlign = code;
    return pic;
}

CRect R(const RECT& r) { return CRect(r.left, r.top, r.right, r.bottom); }

}  // namespace

TEST_F(Dib, PictureFitsAndAlignsInItsCell) {
    // 400 x 300 in a cell 200 wide and 600 high: fitted to 200 x 150.
    const CRect cell(1000, 5000, 1200, 4400);
    // The spare height is 600 - 150 = 450. Codes 4 and 1 leave half of it above the picture, code
    // 2 all of it, so the top is 4550, and code 0 none. Code 9 is placed as code 4 is.
    struct Case { int code; int top; } cases[] = {{4, 5000 - 225}, {2, 4400 + 150}, {0, 5000}, {1, 4775}, {9, 4775}};
    for (const Case& c : cases) {
        auto pic = Picture(400, 300, c.code);
        // With a null context Draw still works out the rectangles.
        pic->Draw(nullptr, cell);
        EXPECT_EQ(R(pic->m_rcPlace), CRect(1000, c.top, 1200, c.top - 150)) << c.code;
        EXPECT_EQ(R(pic->m_rcFull), R(pic->m_rcPlace)) << c.code;
        EXPECT_EQ(R(pic->m_rcShow), R(pic->m_rcPlace)) << c.code;
    }
    // Wide cell: horizontal placement by the code.
    const CRect wide(0, 1000, 1000, 0);
    // 300 x 400 already fits and is not enlarged. The spare width is 700: half goes left of the
    // picture for codes 3 and 9, all of it for code 7, none for code 0.
    struct HCase { int code; int left; } hcases[] = {{3, 350}, {7, 700}, {0, 0}, {9, 350}};
    for (const HCase& c : hcases) {
        auto pic = Picture(300, 400, c.code);
        pic->Draw(nullptr, wide);
        EXPECT_EQ(pic->m_rcPlace.left, c.left) << c.code;
        EXPECT_EQ(pic->m_rcPlace.right - pic->m_rcPlace.left, 300) << c.code;
    }
    // Nothing without a natural size; without a bitmap only the placement.
    auto none = Picture(0, 300, 4);
    none->Draw(nullptr, cell);
    EXPECT_EQ(R(none->m_rcPlace), CRect());
    auto empty = Picture(400, 300, 4);
    // Empty drops the bitmap but keeps the natural size, so the placement is still worked out. The
    // stray values in m_rcShow prove that Draw resets it.
    empty->Empty();
    empty->m_rcShow = RECT{1, 2, 3, 4};
    empty->Draw(nullptr, cell);
    EXPECT_EQ(R(empty->m_rcPlace), CRect(1000, 4775, 1200, 4625));
    EXPECT_EQ(R(empty->m_rcShow), CRect());
}

TEST_F(Dib, UntouchedPictureFollowsItsCellAndAMovedOneIsClipped) {
    auto pic = Picture(400, 300, 0);
    pic->Draw(nullptr, CRect(0, 3000, 400, 0));
    EXPECT_EQ(R(pic->m_rcFull), CRect(0, 3000, 400, 2700));
    pic->Draw(nullptr, CRect(1000, 3000, 1400, 0));
    EXPECT_EQ(R(pic->m_rcFull), CRect(1000, 3000, 1400, 2700));

    // The designer drags it half out of the cell: the full rectangle stays
    // and the part outside the cell is clipped away.
    ASSERT_TRUE(pic->ModifyRect(CRect(1200, 3100, 1600, 2800)));
    // m_rcFull now stays as ModifyRect set it. What shows is its overlap with the cell: left
    // max(1000, 1200), top min(3000, 3100), right min(1400, 1600), bottom max(0, 2800).
    pic->Draw(nullptr, CRect(1000, 3000, 1400, 0));
    EXPECT_EQ(R(pic->m_rcFull), CRect(1200, 3100, 1600, 2800));
    EXPECT_EQ(R(pic->m_rcShow), CRect(1200, 3000, 1400, 2800));
    // Entirely outside: nothing shown.
    pic->Draw(nullptr, CRect(0, 1000, 500, 0));
    EXPECT_EQ(R(pic->m_rcShow), CRect());
}

TEST_F(Dib, CropFractionsApplyOnlyBelowAWholeAxis) {
    auto pic = Picture(400, 300, 0);
    // Draw comes first because ModifyCut measures its fractions against the placed rectangle: 100
    // of 400 on the left, 150 of 300 at the bottom.
    pic->Draw(nullptr, CRect(0, 300, 400, 0));
    ASSERT_TRUE(pic->ModifyCut(CRect(100, 300, 400, 150)));
    EXPECT_DOUBLE_EQ(pic->m_dCutLeft, 0.25);
    EXPECT_DOUBLE_EQ(pic->m_dCutBottom, 0.5);
    pic->Draw(nullptr, CRect(0, 300, 400, 0));
    EXPECT_EQ(R(pic->m_rcCut), CRect(100, 300, 400, 150));
    EXPECT_EQ(R(pic->m_rcShow), CRect(100, 300, 400, 150));

    pic->m_dCutLeft = 0.6;
    pic->m_dCutRight = 0.4;   // a whole width: not applied
    pic->Draw(nullptr, CRect(0, 300, 400, 0));
    // 0.6 + 0.4 would leave no width to show. The bottom fraction was set to 0.5 above, yet the
    // cut equals the full rectangle: one overfull axis drops the crop on both.
    EXPECT_EQ(R(pic->m_rcCut), R(pic->m_rcFull));
}

TEST_F(Dib, DrawnPictureShowsTheCroppedPixels) {
    // 8 x 8 pixels: left half red, right half blue, drawn 800 x 800 twips,
    // which are 80 x 80 device pixels at 10 twips a pixel.
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image.setPixel(x, y, x < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    CPaperCellDrawPic pic;
    pic.m_bitmap.CreateFromImage(image);
    CImageDC dc(100, 100);
    // This mapping makes device x = x / 10 and device y = 100 - y / 10, so y grows upward as on
    // the sheet.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportOrg(0, 100);
    dc.SetViewportExt(100, -100);
    pic.InitCellDraw(&dc);
    EXPECT_EQ(pic.m_nWidth, 80);   // 8 device pixels of 10 twips
    EXPECT_EQ(pic.m_nHeight, 80);
    pic.m_nWidth = pic.m_nHeight = 800;
    const CRect cell(0, 1000, 1000, 0);
    pic.Draw(&dc, cell);
    // Device x 20, 60 and 90 are 200, 600 and 900 twips: in the red half, in the blue half, and
    // beyond the picture's 800, where the background stays white.
    EXPECT_EQ(dc.GetPixel(20, 50), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(60, 50), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(90, 50), RGB(255, 255, 255));

    // Crop away the red half: the blue half now fills the kept rectangle.
    ASSERT_TRUE(pic.ModifyCut(CRect(400, 1000, 800, 200)));
    // After a cut, ModifyRect places the part that was kept: the blue half from 400 to 800 is
    // stretched over 0 to 800.
    ASSERT_TRUE(pic.ModifyRect(CRect(0, 1000, 800, 200)));
    CImageDC dc2(100, 100);
    dc2.SetMapMode(MM_ANISOTROPIC);
    dc2.SetWindowExt(1000, 1000);
    dc2.SetViewportOrg(0, 100);
    dc2.SetViewportExt(100, -100);
    pic.Draw(&dc2, cell);
    EXPECT_EQ(dc2.GetPixel(10, 50), RGB(0, 0, 255));
    EXPECT_EQ(dc2.GetPixel(70, 50), RGB(0, 0, 255));
    dc2.Image().save(QString::fromStdString((TempDir("dib") / "cropped.png").string()));
}

TEST_F(Dib, PictureArchiveStoresTheBitmapOrItsPath) {
    auto pic = Picture(400, 300, 4, 3, 2);
    pic->m_bPicOption1 = 7;
    pic->m_bPicOption2 = 9;
    pic->m_strPicPath = "logo.bmp";
    const int oldFormat = CPaperHeadInfo::m_nSavingFormat;

    // Saving format 1 with a path: presence 0, then the path.
    CPaperHeadInfo::m_nSavingFormat = 1;
    std::vector<uint8_t> byPath = Store(*pic);
    CPaperCellDraw base;
    // The size of a bare base part is the offset at which the picture's own fields begin.
    const size_t baseSize = Store(base).size();
    // Two option bytes, one presence byte, one length byte and the 8 letters of the path.
    ASSERT_EQ(byPath.size(), baseSize + 2 + 1 + 1 + 8);
    EXPECT_EQ(byPath[baseSize], 7);
    EXPECT_EQ(byPath[baseSize + 1], 9);
    EXPECT_EQ(byPath[baseSize + 2], 0);

    // Format 0 stores the picture in full.
    CPaperHeadInfo::m_nSavingFormat = 0;
    std::vector<uint8_t> full = Store(*pic);
    CPaperHeadInfo::m_nSavingFormat = oldFormat;
    EXPECT_EQ(full[baseSize + 2], 1);
    CPaperCellDrawPic read;
    Load(read, full);
    EXPECT_EQ(read.m_bPicOption1, 7);
    EXPECT_EQ(read.m_strPicPath, "logo.bmp");
    EXPECT_EQ(read.m_nWidth, 400);
    ASSERT_TRUE(read.m_bitmap.IsValid());
    EXPECT_EQ(read.m_bitmap.Image().pixel(2, 1), pic->m_bitmap.Image().pixel(2, 1));

    CPaperCellDrawPic fromPath;
    Load(fromPath, byPath);
    EXPECT_FALSE(fromPath.m_bitmap.IsValid());

    // Before version 109 only the option bytes were stored.
    CArchive old;
    // These two bytes are the whole archive, with no base part before them, so a version 108 load
    // that tried to read more would run out of data.
    old << BYTE(3) << BYTE(4);
    CPaperCellDrawPic oldPic;
    Load(oldPic, old.Buffer(), 108);
    EXPECT_EQ(oldPic.m_bPicOption1, 3);
    EXPECT_EQ(oldPic.m_bPicOption2, 4);
}

TEST_F(Dib, CopiedPictureIsIndependent) {
    auto pic = Picture(400, 300, 4, 3, 2);
    pic->m_strPicPath = "a.bmp";
    CPaperCellDrawPic copy;
    copy = *pic;
    EXPECT_EQ(copy.m_nWidth, 400);
    EXPECT_EQ(copy.m_strPicPath, "a.bmp");
    ASSERT_TRUE(copy.m_bitmap.IsValid());
    // The source goes before the copy's pixels are read, so the copy cannot lean on it; the
    // expected pixel is built anew.
    pic.reset();
    EXPECT_EQ(copy.m_bitmap.Image().pixel(1, 1), Pattern(3, 2).pixel(1, 1));
}
