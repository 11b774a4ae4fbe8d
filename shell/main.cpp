/*
 * Runs the event loop once the application has a main window, and deletes that window before the
 * application objects go.
 */
#include <QApplication>

#include "app.h"
#include "mainframe.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    int rc = 0;
    {
        CEwApp app;
        if (!app.InitInstance()) {
            rc = 1;
        } else if (app.m_pMainWnd) {
            rc = QApplication::exec();
        }
        delete app.m_pMainWnd;
        app.m_pMainWnd = nullptr;
    }
    return rc;
}
