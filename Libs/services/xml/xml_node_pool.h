#pragma once

#include <cstddef>

// Storage for XML nodes. A row set of many rows makes one node per row and per value and
// frees them all together; taking these equal-sized blocks from slabs keeps the general
// heap (and its consolidation of many small freed chunks) out of that path.
namespace xml_node_pool {

// Size is the size of the object to place; only one size is pooled, others go to the
// general heap, so that a derived node class works unchanged.
void* Allocate(std::size_t Size);
void Release(void* Block, std::size_t Size);

} // namespace xml_node_pool
