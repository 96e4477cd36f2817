#pragma once

#include <QString>

namespace rollavox {

// A text compiled into the program (UTF-8, lines ended by CR LF), with its lines joined by line
// feeds as the text boxes keep them. Empty when there is no such resource.
QString ReadTextResource(const QString& name);

}  // namespace rollavox
