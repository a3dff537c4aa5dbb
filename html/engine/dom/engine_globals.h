#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TElement;
class THtDocument;
class THtScriptAdapter;
class THtStyleSheet;

// Resolves a URL to text (style sheets, frames, images sent as text).
using TGetUrlEvent = std::function<QString(THtDocument* Sender, const QString& Url, TElement* Element)>;
// Makes the script adapter of a document; empty when documents run no scripts.
using CHtScriptAdapter = std::function<std::unique_ptr<THtScriptAdapter>()>;

// The engine-wide settings: style lines every new document starts with, the
// application's URL resolver and the kind of script adapter documents make. There is at
// most one; HtGlobal() makes it on first use.
class THtGlobal
{
public:
    // Becomes the engine's settings object; raises "Only single instance of THtGlobal is
    // allowed" when one exists already.
    THtGlobal();
    ~THtGlobal();
    THtGlobal(const THtGlobal&) = delete;
    THtGlobal& operator=(const THtGlobal&) = delete;

    // The style lines. Lines are meant to be appended: the sheet parses each line once.
    QStringList& Styles() { return fStyles; }
    void SetStyles(const QStringList& Value) { fStyles = Value; }
    // The sheet of the style lines, brought up to date with the lines added since the
    // last call (lines joined by line breaks). Only documents created afterwards see them.
    THtStyleSheet* StyleSheet();

    // OnGetUrl's answer; empty without a resolver.
    QString GetURL(THtDocument* Sender, const QString& Url, TElement* Element) const;

    TGetUrlEvent OnGetUrl;
    CHtScriptAdapter ScriptAdapterClass;

private:
    QStringList fStyles;
    std::unique_ptr<THtStyleSheet> fStyleSheet;
    int32_t lastline = 0; // the first line not yet parsed into the sheet
};

// The engine's settings object, made on first use.
THtGlobal& HtGlobal();
// Frees the settings object HtGlobal made (the engine's end); a later HtGlobal makes a
// new one.
void FreeHtGlobal();
