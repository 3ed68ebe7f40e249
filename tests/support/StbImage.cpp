// The one place the tests compile the picture loader.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
