/*
 * Sets display to none on the style the base constructor has just made.
 */
#include "html/engine/dom/comment_element.h"

THtCommentElement::THtCommentElement()
{
    fStyle->SetDisplay(dsNone);
}

THtmlNodeClass THtCommentElement::NodeClass()
{
    return NodeClassOf<THtCommentElement>("THtCommentElement");
}
