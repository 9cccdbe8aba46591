#pragma once

// The picture writer is a library of its own, opened only when a command
// asks for a picture: Qt's painting (Gui, Svg, fonts, X11 and GL beneath
// them) would otherwise load with every text command.
#include "model/formats.h"
#include "report.h"

namespace sharetide {

// The writer with the QGuiApplication it paints under, made on the offscreen
// platform unless another is named. `argc` and `argv` must outlive it.
using TOpenGraphPictures = IGraphPictures* (*)(int& argc, char** argv);

// The name the library gives its TOpenGraphPictures under.
inline constexpr const char* kOpenGraphPicturesSymbol = "sharetide_open_graph_pictures";

// The library's file name.
inline constexpr const char* kGraphPicturesLibrary = "graphpictures.so";

// The system's regional settings, from a library of their own for the same
// reason: QtCore and its locale data are wanted only for formatting.
using TReadSystemSettings = void (*)(TRegionalSettings& settings);
inline constexpr const char* kReadSystemSettingsSymbol = "sharetide_system_regional_settings";
inline constexpr const char* kSystemSettingsLibrary = "systemsettings.so";

} // namespace sharetide
