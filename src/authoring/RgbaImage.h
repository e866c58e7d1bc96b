#pragma once

// The image record the authoring code builds pictures in, and its PNG files. The record is the
// engine's and the files are read and written by the SDL backend, so that authoring code never
// includes SDL itself; these names keep the tools and their tests short.

#include "platform/RgbaImage.h"
#include "platform/sdl/ImageFiles.h"

using platform::EncodePng;
using platform::ReadImageFile;
using platform::RgbaImage;
