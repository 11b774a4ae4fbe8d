/*
 * Asks the user questions and for file names, through Qt dialogs or through an installed handler
 * that takes precedence over them. The handlers and the owner window are process-wide state, set
 * through the functions here and read afresh on each call. A message box call maps its type bits
 * to an icon and a button list, then maps the clicked button back to an id; a file call translates
 * the filter text and writes the chosen path back.
 */
#include "framework/msgbox.h"

#include <QApplication>
#include <QFileDialog>
#include <cstdio>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include "framework/cmdtarget.h"

namespace {
MessageBoxHandler& Handler() {
    static MessageBoxHandler h;
    return h;
}
FileDialogHandler& FileHandler() {
    static FileDialogHandler h;
    return h;
}
QPointer<QWidget>& Owner() {
    // QPointer turns null by itself when the widget is destroyed, so a closed owner window leaves
    // later dialogs without a parent instead of with a dangling one.
    static QPointer<QWidget> w;
    return w;
}
QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }
}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    // After the swap the parameter holds the previous handler, so a caller can put it back later
    // by passing the returned value in again.
    std::swap(Handler(), handler);
    return handler;
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    std::swap(FileHandler(), handler);
    return handler;
}

void SetDialogOwner(QWidget* owner) { Owner() = owner; }
QWidget* GetDialogOwner() { return Owner().data(); }

int AfxMessageBox(const CString& text, UINT type) {
    if (Handler()) return Handler()(text, type);
    // Without a window system (tools, batch runs) the text goes to the
    // error stream and the safe answer is taken: no, or cancel, or OK.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", text.c_str());
        switch (type & 0x0F) {
        case MB_YESNO: return IDNO;
        case MB_YESNOCANCEL:
        case MB_OKCANCEL:
        case MB_RETRYCANCEL: return IDCANCEL;
        default: return IDOK;
        }
    }
    QMessageBox box(GetDialogOwner());
    box.setWindowTitle(QString::fromUtf8("Vorlan道路土方计算系统"));
    box.setText(Q(text));
    switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Btn { int id; const char* text; QMessageBox::ButtonRole role; };
    std::vector<Btn> buttons;
    switch (type & 0x0F) {
    case MB_OKCANCEL: buttons = {{IDOK, "确定", QMessageBox::AcceptRole}, {IDCANCEL, "取消", QMessageBox::RejectRole}}; break;
    case MB_YESNOCANCEL:
        buttons = {{IDYES, "是(&Y)", QMessageBox::YesRole}, {IDNO, "否(&N)", QMessageBox::NoRole},
                   {IDCANCEL, "取消", QMessageBox::RejectRole}};
        break;
    case MB_YESNO: buttons = {{IDYES, "是(&Y)", QMessageBox::YesRole}, {IDNO, "否(&N)", QMessageBox::NoRole}}; break;
    case MB_RETRYCANCEL: buttons = {{IDRETRY, "重试(&R)", QMessageBox::AcceptRole}, {IDCANCEL, "取消", QMessageBox::RejectRole}}; break;
    default: buttons = {{IDOK, "确定", QMessageBox::AcceptRole}}; break;
    }
    std::vector<std::pair<QPushButton*, int>> made;
    for (const Btn& b : buttons) made.push_back({box.addButton(QString::fromUtf8(b.text), b.role), b.id});
    // The second button becomes the default only if there is one; an OK box with MB_DEFBUTTON2
    // still uses index 0, which keeps the lookup in range.
    size_t def = (type & MB_DEFBUTTON2) && made.size() > 1 ? 1 : 0;
    box.setDefaultButton(made[def].first);
    // Esc and the window's close button answer with Cancel where it is offered, or with the only
    // button there is.
    if (buttons.back().id == IDCANCEL || buttons.size() == 1) box.setEscapeButton(made.back().first);
    box.exec();
    for (auto& [button, id] : made)
        if (box.clickedButton() == button) return id;
    // Reached when no listed button was clicked: a yes/no box then counts as No, the others as
    // Cancel.
    return buttons.back().id == IDNO ? IDNO : IDCANCEL;
}

bool AfxFileDialog(bool open, const CString& title, const CString& filter, const CString& defaultExt,
                   CString& path, QWidget* parent) {
    // The handler sees neither title, default extension nor parent, and its result is returned as
    // it is.
    if (FileHandler()) return FileHandler()(open, filter, path);
    // "a (*.x)|*.x|b|*.*|" -> "a (*.x);;b (*.*)"
    QStringList parts = Q(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    // Parts are taken in pairs of description and pattern; a last description without a pattern is
    // dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        // Qt reads the patterns from the parentheses, separated by spaces: "Data|*.a;*.b" becomes
        // "Data (*.a *.b)".
        if (!name.contains('(')) name += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        filters << name;
    }
    QFileDialog dlg(parent ? parent : GetDialogOwner(), Q(title), Q(path));
    dlg.setNameFilters(filters);
    dlg.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!defaultExt.IsEmpty()) dlg.setDefaultSuffix(Q(defaultExt).remove('.'));
    // On cancel, path keeps the value the caller passed in.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    path = CString(dlg.selectedFiles().front().toUtf8().toStdString());
    return true;
}
