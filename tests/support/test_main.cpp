// Shared main of every test executable: a headless Qt application (fonts, painting
// and images need one) around the GoogleTest runner.
#include <QApplication>
#include <gtest/gtest.h>

#include "support/test_init.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // Tests reach only servers of their own on 127.0.0.1, whatever proxy the machine names;
    // set once here, before any thread starts, so no test changes the environment for those
    // that run after it.
    qputenv("no_proxy", "127.0.0.1,localhost");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    InitializeLibrariesForTests();
    const int result = RUN_ALL_TESTS();
    FinalizeLibrariesForTests();
    return result;
}
