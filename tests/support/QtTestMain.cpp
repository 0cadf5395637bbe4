// The Qt test programs run in one QApplication, offscreen unless a platform is chosen.
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    KestroQt::PrepareWebEngineProcess();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
