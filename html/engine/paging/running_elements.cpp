// Running elements: boxes positioned running, drawn again at the top or the bottom of
// every page after the first.
#include "html/engine/document/document.h"

#include <algorithm>

void THtDocument::AddRunningElement(TElement* E)
{
    if (E && std::find(RunningElements.begin(), RunningElements.end(), E) == RunningElements.end())
        RunningElements.push_back(E);
}
