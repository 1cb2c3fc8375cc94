// Screenshots on request: the driver leaves "<name>.want" in the handshake
// folder; the wrapper script takes the picture of the screen, reads the QR
// codes on it into "<name>.qr" and answers with "<name>.done". Without a
// handshake folder nothing is taken. The driver also reads the screen's
// pixels itself.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// True once the picture is taken; false after the time-out or without a
// handshake folder.
bool TakeScreenshot(const std::string& strHandshakeFolder, const std::string& strName);

// The texts of the QR codes that the wrapper read on a screenshot, one per
// line; empty when none was read.
std::string ScreenshotCodes(const std::string& strHandshakeFolder, const std::string& strName);

// The pixels of a rectangle of the screen (screen coordinates), row by row,
// as RGB values (0x00RRGGBB); empty when the screen cannot be read.
std::vector<unsigned int> ScreenPixels(const RECT& rect);
