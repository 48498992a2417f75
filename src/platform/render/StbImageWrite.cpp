// The one definition of the PNG writer for the whole program; elsewhere include the header only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
