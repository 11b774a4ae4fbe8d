// The picture kind of cell drawing: a bitmap fitted, aligned, cropped and
// clipped in its cell, stored in its device-independent form.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <memory>

#include <QImage>

#include "sheets/paperdib.h"
#include "sheets/papercelldraw.h"
#include "sheets/paperhead.h"

// Fits a bitmap into a cell and works out which of its pixels to show there. InitCellDraw must run
// first to turn the pixel size into logical units, since Draw returns at once while the size is
// below 1. Draw refits an untouched picture on each call but keeps one that was moved or cropped,
// then narrows the full rectangle to the cut and to the part inside the cell. Copies and files
// carry the bitmap in its device-independent form.
IMPLEMENT_SERIAL(CPaperCellDrawPic, CPaperCellDraw, 2)

namespace {

bool IsEmptyRect(const RECT& r) { return r.right - r.left == 0 || r.bottom - r.top == 0; }

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Untouched(double fraction) { return fraction > -1e-7 && fraction < 1e-7; }

int Trunc(double v) {
    // The negated tests also catch NaN, which fails each comparison and so returns INT32_MIN
    // instead of reaching the cast.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return int(v);
}

// a * b / c toward zero in 64 bits; 0 when c is 0.
int64_t Scale(int64_t a, int64_t b, int64_t c) { return c ? a * b / c : 0; }

}  // namespace

CPaperCellDrawPic::~CPaperCellDrawPic() { m_bitmap.DeleteObject(); }

void CPaperCellDrawPic::Empty() { m_bitmap.DeleteObject(); }

CPaperCellDrawPic& CPaperCellDrawPic::operator=(const CPaperCellDrawPic& other) {
    if (this == &other) return *this;
    CPaperCellDraw::operator=(other);
    m_bPicOption1 = other.m_bPicOption1;
    m_bPicOption2 = other.m_bPicOption2;
    // The old bitmap goes first, so a source without one, or a failed conversion, leaves this
    // drawing with no picture.
    m_bitmap.DeleteObject();
    if (other.m_bitmap.IsValid()) {
        std::unique_ptr<CPaperDib> dib(CPaperDib::BitmapToDIB(other.m_bitmap));
        if (dib) CPaperDib::DIBToBitmap(dib.get(), m_bitmap);
    }
    m_strPicPath = other.m_strPicPath;
    return *this;
}

void CPaperCellDrawPic::InitCellDraw(CDC* pDC) {
    m_nWidth = 0;
    m_nHeight = 0;
    if (!pDC || !m_bitmap.IsValid()) return;
    BITMAP bm;
    if (!m_bitmap.GetBitmap(&bm)) return;
    SIZE size{bm.bmWidth, bm.bmHeight};
    pDC->DPtoLP(&size);
    m_nWidth = size.cx;
    m_nHeight = std::abs(size.cy);
}

void CPaperCellDrawPic::Draw(CDC* pDC, CRect rect) {
    if (m_nWidth < 1 || m_nHeight < 1) return;
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;

    // A picture nobody moved or cropped is placed afresh in its cell.
    if (!IsEmptyRect(m_rcPlace) && SameRect(m_rcPlace, m_rcFull) && Untouched(m_dCutLeft) &&
        Untouched(m_dCutRight) && Untouched(m_dCutTop) && Untouched(m_dCutBottom)) {
        m_rcFull = RECT{};
        m_rcCut = RECT{};
    }

    // Fit into the cell, keeping the proportions.
    int64_t w = m_nWidth, h = m_nHeight;
    const int64_t cw = int64_t(R) - L, ch = std::llabs(int64_t(B) - T);
    // The picture is only shrunk, never enlarged, and the other side is scaled before w or h is
    // overwritten. For 3000 by 2000 in a cell of 1500 by 800, the width step gives 1500 by 1000
    // and the height step 1200 by 800.
    if (w > cw) {
        h = Scale(cw, h, w);
        w = cw;
    }
    if (h > ch) {
        w = Scale(ch, w, h);
        h = ch;
    }
    int64_t x0 = L, y0 = T;
    const int code = m_nAlign;
    if (h < ch) {
        // y grows upward, so moving down subtracts. With T = 1000, ch = 1000 and h = 400, middle
        // gives y0 = 700 and bottom 400; other codes stay at the top.
        if (code == 1 || code == 4 || code == 7 || code == 9) y0 = T - (ch - h) / 2;
        else if (code == 2 || code == 5 || code == 8) y0 = T - ch + h;
    }
    if (w < cw) {
        if (code == 3 || code == 4 || code == 5 || code == 9) x0 = L + (std::llabs(cw) - w) / 2;
        else if (code == 6 || code == 7 || code == 8) x0 = L + std::llabs(cw) - w;
    }
    m_rcPlace = RECT{LONG(x0), LONG(y0), LONG(x0 + w), LONG(y0 - h)};

    if (!m_bitmap.IsValid()) {
        m_rcShow = RECT{};
        m_rcFull = RECT{};
        return;
    }

    if (IsEmptyRect(m_rcFull)) {
        Reset();
        m_rcFull = m_rcShow = m_rcCut = m_rcPlace;
    } else {
        m_rcCut = m_rcFull;
        const double fh = double(m_rcFull.bottom) - m_rcFull.top, fw = double(m_rcFull.right) - m_rcFull.left;
        // Fractions that would leave nothing on an axis are ignored and the whole picture is kept.
        // fh is negative, so adding to top moves it down and subtracting from bottom moves it up.
        if (m_dCutLeft + m_dCutRight < 1.0 && m_dCutTop + m_dCutBottom < 1.0) {
            m_rcCut.top += Trunc(fh * m_dCutTop);
            m_rcCut.bottom -= Trunc(fh * m_dCutBottom);
            m_rcCut.left += Trunc(fw * m_dCutLeft);
            m_rcCut.right -= Trunc(fw * m_dCutRight);
        }
        m_rcShow = m_rcCut;
        if (m_rcShow.left < R && m_rcShow.right > L && m_rcShow.top > B && m_rcShow.bottom < T) {
            m_rcShow.left = std::max<LONG>(m_rcShow.left, L);
            m_rcShow.right = std::min<LONG>(m_rcShow.right, R);
            m_rcShow.top = std::min<LONG>(m_rcShow.top, T);
            m_rcShow.bottom = std::max<LONG>(m_rcShow.bottom, B);
        } else {
            m_rcShow = RECT{};
        }
    }
    // The rectangles above are brought up to date even without a device.
    if (IsEmptyRect(m_rcShow) || !pDC) return;

    // The part of the bitmap that the shown rectangle covers, in pixels.
    const QImage& image = m_bitmap.Image();
    const int64_t bw = image.width(), bh = image.height();
    const int64_t Fw = int64_t(m_rcFull.right) - m_rcFull.left, Fh = int64_t(m_rcFull.bottom) - m_rcFull.top;
    if (!Fw || !Fh) return;
    // Left and top are measured from the full picture's near edges, right and bottom from its far
    // ones. With a full width from 0 to 1000, shown from 200 to 900, and 500 pixels, sl is 100 and
    // sr is -50 + 500 = 450.
    const int64_t sl = Scale(int64_t(m_rcShow.left) - m_rcFull.left, bw, Fw);
    const int64_t sr = Scale(int64_t(m_rcShow.right) - m_rcFull.right, bw, Fw) + bw;
    const int64_t st = Scale(int64_t(m_rcShow.top) - m_rcFull.top, bh, Fh);
    const int64_t sb = Scale(int64_t(m_rcShow.bottom) - m_rcFull.bottom, bh, Fh) + bh;
    const QRect source = QRect(int(sl), int(st), int(sr - sl), int(sb - st)).intersected(image.rect());
    if (source.isEmpty()) return;
    pDC->DrawImage(m_rcShow, image.copy(source));
}

void CPaperCellDrawPic::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CPaperCellDraw::Serialize(ar);
        ar << m_bPicOption1 << m_bPicOption2;
        std::unique_ptr<CPaperDib> dib;
        // With a saving format other than 0 the path stands for the picture.
        const bool byPath = !m_strPicPath.IsEmpty() && CPaperHeadInfo::m_nSavingFormat != 0;
        if (m_bitmap.IsValid() && !byPath) dib.reset(CPaperDib::BitmapToDIB(m_bitmap));
        // The flag tells the reader whether a picture follows; it is also 0 when the conversion
        // gave none.
        ar << BYTE(dib ? 1 : 0);
        if (dib) dib->Serialize(ar);
        ar << m_strPicPath;
        return;
    }
    if (PaperReadAtLeast(109)) CPaperCellDraw::Serialize(ar);
    ar >> m_bPicOption1 >> m_bPicOption2;
    // Older files have no flag and no picture here, so the bitmap already held stays. From 109 on
    // it is replaced, by an empty one if the flag is not 1.
    if (PaperReadAtLeast(109)) {
        BYTE present = 0;
        ar >> present;
        CBitmap bitmap;   // the file's picture, or none
        if (present == 1) {
            CPaperDib dib;
            dib.Serialize(ar);
            CPaperDib::DIBToBitmap(&dib, bitmap);
        }
        m_bitmap = bitmap;
    }
    if (PaperReadAtLeast(116)) ar >> m_strPicPath;
}
