#pragma once

#include <QString>
#include <memory>

class TForm1;

// Starts every library the program uses, in dependency order, and registers the plain
// panel class, so that a page's "control" element can make a TPanel by name. Runs before
// any window or document exists; safe to call more than once.
void InitializeDemoLibraries();

// The main window as the program shows it: maximized, in a sans-serif font, with the
// "Text flow" page active.
std::unique_ptr<TForm1> ShowMainWindow();

// The program: libraries, application, visual style, main window, event loop. With
// "--quit-after MS" the window closes itself after MS milliseconds and the program says
// which page it showed and whether the window went through FormClose. With
// "--visit-pages [FOLDER]" it opens every page (VisitPages), writes their facts, and closes.
int RunDemoProgram(int argc, char** argv);
