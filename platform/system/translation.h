#pragma once

#include <QString>
#include <functional>

// The lookup that turns a message of the program into the user's language before it is
// formatted. The program ships no catalogue, so by default a text comes back as it is; a
// host may install its own lookup at start-up, before any thread runs.
using TTranslationLookup = std::function<QString(const QString& Text)>;

// Installs Lookup; an empty one restores the identity.
void SetTranslationLookup(TTranslationLookup Lookup);
QString TranslateText(const QString& Text);
