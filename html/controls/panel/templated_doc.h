#pragma once

#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/comment_element.h"

// A comment of a templated document: when its text begins with "#", the document's
// OnGetParam is asked for the name after the "#", and the HTML it answers is parsed in
// right after the comment. The comment itself stays and is not displayed.
//
// Answers may hold such comments themselves; expansion stops MaxDepth levels deep, and
// deeper comments stay plain, so that an answer naming itself ends.
class TTemplatedComment : public THtCommentElement
{
public:
    static constexpr int32_t MaxDepth = 32;

    static THtmlNodeClass NodeClass();
    void ParseAttributes(THtmlParser& HP) override;
};

// A document whose comments are TTemplatedComment.
class TTemplatedDoc : public THtDocument
{
public:
    static THtmlNodeClass NodeClass();
    THtmlNodeClass GetElementClass(const QString& Tag) override;
};

// A panel whose documents are templated.
class THtTemplatePanel : public THtPanel
{
public:
    explicit THtTemplatePanel(TComponent* AOwner = nullptr, QWidget* Parent = nullptr)
        : THtPanel(AOwner, Parent)
    {
        SetClassName(QStringLiteral("THtTemplatePanel"));
        DocumentClass = &NewDocumentOf<TTemplatedDoc>;
    }
};
