// The engine's parts run in one QCoreApplication: work for a later turn of the event loop
// (TEngineLifetime::Later) runs when a test processes its events.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
