// Feeds arbitrary text to a document: the element tree with its nesting repairs, style and
// link elements, presentational attributes and inline CSS; then walks the tree through the
// debug dump, the geometry helpers and an insertion.
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (InitializeEngine(), true);
    (void)initialized;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    THtDocument doc;
    // Linked and imported sheets answer with the same text, so that CSS from markup is
    // exercised too.
    doc.OnGetUrl = [&text](THtDocument*, const QString&, TElement*) { return text.left(256); };
    doc.Parse(text);

    QStringList lines;
    doc.Print(QString(), lines);
    for (TElement* e = doc.NextElement(); e; e = e->NextElement()) {
        (void)e->Rects(0);
        (void)e->InView();
        (void)e->GetLeft(0, 10, nullptr);
        (void)e->GetRight(0, 10, nullptr);
        (void)e->DeclaredWidth();
        (void)e->Visible();
        e->AddClass(QStringLiteral("k"));
    }
    if (doc.Count() > 1) {
        TElement* last = doc.Element(doc.Count() - 1);
        doc.InsertBefore(doc.Element(0), last);
    }
    return 0;
}
