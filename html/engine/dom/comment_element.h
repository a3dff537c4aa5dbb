#pragma once

#include "html/engine/dom/element.h"

// The element of comments and CDATA sections: never displayed, so it neither lays out
// nor paints.
class THtCommentElement : public TElement
{
public:
    THtCommentElement();

    static THtmlNodeClass NodeClass();
};
