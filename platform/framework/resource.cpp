/*
 * Holds tables of cursor and bitmap pictures by id and turns them into Qt objects on request.
 * Registration only stores pointers; a cursor is built at its first load and then cached, while a
 * bitmap is converted anew on each load.
 */
#include "framework/resource.h"

#include <map>
#include <memory>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

namespace {

struct CursorEntry {
    const char* const* xpm = nullptr;
    int hotX = 0, hotY = 0;
    std::unique_ptr<QCursor> cursor;
};

std::map<UINT, CursorEntry>& Cursors() {
    static std::map<UINT, CursorEntry> table;
    return table;
}

std::map<UINT, const char* const*>& Bitmaps() {
    static std::map<UINT, const char* const*> table;
    return table;
}

// Cursors hold pixmaps, which must go before the application does.
void DropCursors() {
    // Only the built cursors go; the registrations stay, so a later application object can load
    // them again.
    for (auto& [id, entry] : Cursors()) entry.cursor.reset();
}

}  // namespace

void RegisterCursorResource(UINT id, const char* const* xpm, int hotX, int hotY) {
    CursorEntry& e = Cursors()[id];
    e.xpm = xpm;
    e.hotX = hotX;
    e.hotY = hotY;
    // Registering an id again drops the cached cursor, so pointers handed out for it earlier
    // become invalid.
    e.cursor.reset();
}

void RegisterBitmapResource(UINT id, const char* const* xpm) { Bitmaps()[id] = xpm; }

HCURSOR LoadCursor(UINT id) {
    auto it = Cursors().find(id);
    if (it == Cursors().end() || !it->second.xpm || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    CursorEntry& e = it->second;
    if (!e.cursor) {
        static QCoreApplication* cleanupFor = nullptr;
        // Adds the cleanup once per application object seen, not once per cursor.
        if (cleanupFor != QCoreApplication::instance()) {
            qAddPostRoutine(DropCursors);
            cleanupFor = QCoreApplication::instance();
        }
        e.cursor = std::make_unique<QCursor>(QPixmap(e.xpm), e.hotX, e.hotY);
    }
    return e.cursor.get();
}

QImage LoadBitmapImage(UINT id) {
    auto it = Bitmaps().find(id);
    if (it == Bitmaps().end() || !it->second) return QImage();
    return QImage(it->second).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

BOOL SetCursorPos(int x, int y) {
    QCursor::setPos(x, y);
    return TRUE;
}

BOOL GetCursorPos(POINT* p) {
    if (!p) return FALSE;
    QPoint q = QCursor::pos();
    p->x = q.x();
    p->y = q.y();
    return TRUE;
}
