#pragma once

#include <QString>

class QTextStream;
class TForm1;

// The program's test hook: opens every page of the window in tab order (a hidden tab is
// shown for its visit and hidden again) and writes one line per page with a few facts of
// it; "problem: ..." marks what is wrong. With a folder, a picture of the window on each
// page is saved there as well, named by the page's number and caption.
void VisitPages(TForm1& Form, QTextStream& Out, const QString& ShotFolder);
