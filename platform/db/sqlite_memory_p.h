// The embedded engine's memory for small blocks. Part of the table layer.
#pragma once

namespace tavro::db::engine {

// Gives the embedded engine an allocator of its own for small blocks, when
// called before the engine's first use in the process: the system build has
// no lookaside memory, so each value of a wide row read costs it a malloc and
// a free. Under the address sanitizer the engine keeps the system allocator,
// so that the sanitizer still sees every block. False when not installed.
bool useSmallBlockMemory();

} // namespace tavro::db::engine
