// Shared main of every test executable: a headless Qt application (fonts, painting
// and images need one) around the GoogleTest runner.
#include <QApplication>
#include <gtest/gtest.h>

#include "support/test_init.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    InitializeLibrariesForTests();
    const int result = RUN_ALL_TESTS();
    FinalizeLibrariesForTests();
    return result;
}
