#pragma once

#include <memory>

class THtDocument;

// How hosts own a document: it is freed through THtDocument::Release, so a document let
// go from one of its own handlers (a control's items cleared from a click on one of
// them) goes only once the engine call under way has returned. NewHtDocument (in
// document.h) makes one.
struct THtDocumentRelease
{
    void operator()(THtDocument* D) const;
};
using THtDocumentPtr = std::unique_ptr<THtDocument, THtDocumentRelease>;
