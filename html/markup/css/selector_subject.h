#pragma once

#include "html/markup/css/css_selector.h"

#include <QStringView>

// What a selector looks at in an element. Elements implement it so that selectors can be
// tested against them without copying any text: every text is handed out as a view into
// the element's own storage and must stay valid while the element is unchanged.
class ISelectorSubject
{
public:
    virtual ~ISelectorSubject() = default;

    // The element name; empty for text and other nodes that are not elements.
    virtual QStringView SelectorTag() const = 0;
    // The id; empty when the element has none.
    virtual QStringView SelectorId() const = 0;
    // The class attribute as written (words separated by spaces); empty when absent.
    virtual QStringView SelectorClasses() const = 0;
    // The named attribute (name compared ignoring ASCII case): true with its value when
    // present, false when absent.
    virtual bool SelectorAttribute(QStringView name, QStringView& value) const = 0;
    // The pseudo-classes the element is in now (hover, active, checked, empty...).
    virtual TCSSPseudo SelectorPseudo() const = 0;
    // The parent element; null at the root.
    virtual const ISelectorSubject* SelectorParent() const = 0;
    // The node just before this one under the same parent, text nodes included; null for
    // the first child.
    virtual const ISelectorSubject* SelectorPreviousSibling() const = 0;
};
