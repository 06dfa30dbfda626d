// Marks the classes that the library exports to its host; everything else
// in the library stays hidden.
#pragma once

#define ZARNFRAME_API __attribute__((visibility("default")))
