// Screenshots on request: the driver leaves "<name>.want" in the handshake
// folder; the wrapper script takes the picture of the screen and answers with
// "<name>.done". Without a handshake folder nothing is taken.
#pragma once

#include <string>

// True once the picture is taken; false after the time-out or without a
// handshake folder.
bool TakeScreenshot(const std::string& strHandshakeFolder, const std::string& strName);
