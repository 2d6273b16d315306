#pragma once

// The desktop's side of the seams: message boxes, dialogs, the shell, the print dialog and the
// program's preview. A program that shows windows calls InstallDesktopSeams() once, right after
// making its QApplication.

#include "platform/Seams.h"

namespace Platform {

void InstallDesktopSeams();

// Writes every page of the source into a PDF file; false when the file could not be written.
bool WritePdf(const PreviewSource &source, const QString &filePath);

} // namespace Platform
