// The demo store's pages: the readable page descriptions of demo/pages turned
// into page files with the page writer, item buttons priced from the store. Part
// of the store tool, above the page layer.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::storetool {

// Writes one page file into storeDir for every *.page description in pagesDir;
// returns the files written. EStoreToolError naming the description and line
// when one cannot be read, or an item it names is not in the store.
QStringList writeDemoPages(const QString& storeDir, const QString& pagesDir);

// The store directory of a successful "demo" command line; empty for any other.
QString demoStoreDir(const QStringList& arguments);

} // namespace tavro::storetool
