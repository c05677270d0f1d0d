// Compiles the stb_image decoder (PNG and JPEG from memory only) into the engine. It is kept apart from
// decodeImage() so that the static analyser checks our code without walking into the library's own paths.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
