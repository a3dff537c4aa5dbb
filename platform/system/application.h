#pragma once

#include <QGuiApplication>
#include <memory>

// The application object of a program that shows documents: a widget application, so
// that native controls and check-box glyphs are drawn in the style of the platform's
// widgets. Argc must live as long as the application.
std::unique_ptr<QGuiApplication> NewApplication(int& argc, char** argv);
