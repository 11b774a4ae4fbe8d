// One QApplication for every test of the program that needs Qt.
#pragma once

#include <QApplication>
#include <QStandardPaths>

inline void EnsureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char arg0[] = "framework_tests";
    static char* argv[] = {arg0, nullptr};
    QStandardPaths::setTestModeEnabled(true);   // settings go to a test folder
    new QApplication(argc, argv);
}
