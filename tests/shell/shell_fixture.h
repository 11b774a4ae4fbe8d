// Starts the program's application object for one test, with the message
// boxes answered by the test and the program folder of the build.
#pragma once

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "framework/msgbox.h"
#include "shell/app.h"
#include "shell/childfrm.h"
#include "shell/ewview.h"
#include "shell/mainframe.h"

// QApplication keeps a reference to argc and uses argv for its whole life, so both are static
// here. The object is left allocated and serves all later tests in the process, since the first
// line returns once an instance exists.
inline void EnsureQtApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 2;
    static char arg0[] = "shell_tests";
    static char arg1[] = "-nosplash";
    static char* argv[] = {arg0, arg1, nullptr};
    QStandardPaths::setTestModeEnabled(true);
    new QApplication(argc, argv);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApp();
        old = SetMessageBoxHandler([this](const CString& text, UINT) {
            messages.push_back(text);
            return answer;
        });
    }
    void TearDown() override {
        // A test may leave IDCANCEL here, and a modified document would then refuse to close.
        answer = IDNO;
        if (app) {
            app->CloseAllDocuments();
            delete app->m_pMainWnd;
            app->m_pMainWnd = nullptr;
            app.reset();
        }
        // No event loop runs between tests, so objects queued with deleteLater are destroyed here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Restored last, because closing documents can still ask; the handler captures this and
        // must not outlive the fixture.
        SetMessageBoxHandler(old);
    }
    // Runs the start-up with the given program folder.
    bool Start(const CString& folder = EW_PROGRAM_DIR) {
        app = std::make_unique<CEwApp>();
        app->m_strProgramFolder = folder;
        bool ok = app->InitInstance();
        QCoreApplication::processEvents();
        return ok;
    }
    CMainFrame* Main() const { return app ? static_cast<CMainFrame*>(app->m_pMainWnd) : nullptr; }
    CChildFrame* Child() const { return Main() ? dynamic_cast<CChildFrame*>(Main()->MDIGetActive()) : nullptr; }
    CEwView* View() const { return Child() ? Child()->GetEwView() : nullptr; }

    std::unique_ptr<CEwApp> app;
    std::vector<CString> messages;
    int answer = IDNO;
    MessageBoxHandler old;
};
