#pragma once

#include <QStringList>

// Registers the seven standard text functions, in this order: upper, lower, trim,
// include, charstorects, padleft, date.
void RegisterStandardTemplateFunctions();

// The folders below which "include" reads, besides the rendering template's own folder
// (THtTemplate::Folder). None unless the host sets them: a template made from text alone
// includes nothing.
QStringList TemplateIncludeFolders();
void SetTemplateIncludeFolders(const QStringList& Folders);
