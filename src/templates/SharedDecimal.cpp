// The one copy of the decimal's template code SharedTemplates.h declares (see SharedJson.cpp).
#define VELKOR_SHARED_DECIMAL_HERE
#include "templates/SharedTemplates.h"
