/*
 * Builds the tables' shared font; the pixel size replaces the 12-point size.
 */
#include "ui/models/TableFont.h"

namespace velkor::models {

QFont TableFont(int weight, int pixelSize) {
    QFont font("RobotoMono-Regular", 12, weight, false);
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace velkor::models
