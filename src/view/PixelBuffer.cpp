#include "view/PixelBuffer.h"
