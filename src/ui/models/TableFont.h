#pragma once

#include <QFont>

namespace velkor::models {

// The font the swap, step, transactions and notifications tables give their cells and headers:
// Roboto Mono of `weight` at `pixelSize` pixels.
QFont TableFont(int weight, int pixelSize = 12);

}  // namespace velkor::models
