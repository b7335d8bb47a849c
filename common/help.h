#pragma once
// The course's help: orbika.hlp from the program folder, opened on its
// contents page in the help window. Any failure is ignored.

void OpenHelpContents();
