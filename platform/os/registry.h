// The registry stand-in: HKEY_LOCAL_MACHINE values live in an ini-style file,
// /etc/tavro/registry.ini or the file named by TAVRO_REGISTRY, a section per key
// path ("[HKEY_LOCAL_MACHINE\Software\Titan\Btrieve\Aliases\Tavro]"). Part of the
// operating-system layer.
#pragma once

#include <QString>

namespace tavro::os {

// The registry file in use.
QString registryFilePath();

// A value under HKEY_LOCAL_MACHINE\keyPath (keyPath without the root, leading
// backslash optional; key and value names matched without regard to case).
// Empty when the file, key or value does not exist.
QString readMachineValue(const QString& keyPath, const QString& valueName);

// Writes (creating the file and its directory) a value; used by tavrostore.
void writeMachineValue(const QString& keyPath, const QString& valueName, const QString& value);

// The directory registered for a database alias (its PhysicalName), or empty.
QString aliasPhysicalName(const QString& alias);

} // namespace tavro::os
