/*
 * Builds a QApplication and gives the caller ownership through its base class.
 */
#include "platform/system/application.h"

#include <QApplication>

std::unique_ptr<QGuiApplication> NewApplication(int& argc, char** argv)
{
    return std::make_unique<QApplication>(argc, argv);
}
