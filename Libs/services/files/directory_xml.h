#pragma once

#include <QString>

namespace framework {

// A folder's entries as XML: "<dir>" with one empty "<f>" per entry, sorted by name
// ignoring case; no entries give "<dir/>". Each f has n (the name), t (16 a folder or 32 a
// file, +1 read-only, +2 a name starting with "."), s (the size in bytes, 0 for a folder),
// d (the last change) and c (the birth time where the file system keeps one, else the
// last status change), both local time to the even second, "dd.mm.yyyy hh:nn:ss".
// A Path holding "*" is a mask (its last part matched against the names, "*.*" taking
// every name); any other Path lists the folder itself. An empty Path lists the root "/"
// alone, with t = 3 and s its file system's size.
QString DirectoryToXML(const QString& Path);

} // namespace framework
