// The help screen (closed by F1) and the exit question (closed by Y, y, N or n).
#pragma once

void ShowHelp();
void ConfirmExit();
