#include "image/PixelBuffer.h"
