// Message boxes and file dialogs with Chinese buttons. Tests install a
// handler that answers instead of a person.
#pragma once

#include <functional>

#include "framework/cstring.h"
#include "framework/types.h"

class QWidget;

enum : UINT {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40, MB_DEFBUTTON2 = 0x100,
};

// Shows text and returns IDOK, IDCANCEL, IDYES or IDNO.
int AfxMessageBox(const CString& text, UINT type = MB_OK | MB_ICONEXCLAMATION);

using MessageBoxHandler = std::function<int(const CString& text, UINT type)>;
// Replaces the box (tests); an empty handler restores it. Returns the old one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// A file dialog. `filter` is in the form "描述 (*.ext)|*.ext|All Files (*.*)|*.*|".
// Returns false when cancelled.
bool AfxFileDialog(bool open, const CString& title, const CString& filter, const CString& defaultExt,
                   CString& path, QWidget* parent = nullptr);

using FileDialogHandler = std::function<bool(bool open, const CString& filter, CString& path)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// The window that message boxes and dialogs without a parent belong to.
void SetDialogOwner(QWidget* owner);
QWidget* GetDialogOwner();
