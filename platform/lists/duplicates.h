#pragma once

// What a sorted list does with a key or text it already holds: dupIgnore keeps the old
// entry, dupAccept adds another, dupError raises "SDuplicateString". Each list says where
// it departs from this.
enum TDuplicates { dupIgnore, dupAccept, dupError };
