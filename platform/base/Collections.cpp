/*
 * Finds a parameter and returns a copy, unaffected by later map changes.
 */
#include "Collections.h"

CString LookupParam(const ParamMap& params, const char* key) {
    auto found = params.find(CString(key));
    return found == params.end() ? CString() : found->second;
}
