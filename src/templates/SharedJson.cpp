// The one copy of the JSON template code SharedTemplates.h declares. This library never takes the
// precompiled headers (it does not link Qt), so the header is read here for the first time.
#define VELKOR_SHARED_JSON_HERE
#include "templates/SharedTemplates.h"
