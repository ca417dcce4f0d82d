#pragma once

// Lets the 100-digit decimal travel in a QVariant, as the order-book model hands raw level values
// to its painting delegate.

#include "app/utils/Float100.h"

#include <QMetaType>

Q_DECLARE_METATYPE(float100_t)
