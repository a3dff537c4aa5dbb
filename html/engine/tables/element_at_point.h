#pragma once

#include <QStringView>
#include <cstdint>

class TElement;

// The element under the document point (X, Y) in Root's subtree (Root included): of the
// elements whose tag is Tag (any tag when empty), that have the class CSSClass (any when
// empty) and whose HitTest(X, Y, false) succeeds, the last in document order among those
// of the highest z-index. Null when none qualifies.
TElement* ElementAtPoint(TElement* Root, int32_t X, int32_t Y, QStringView Tag, QStringView CSSClass);
