// Compiles the stb_image_write PNG encoder into the desktop host, for screenshots. It is kept apart from
// writePng() so that the static analyser checks our code without walking into the library's own paths.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
