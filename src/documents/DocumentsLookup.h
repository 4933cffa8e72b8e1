#pragma once
// The main window's document commands as a window reaches them: the windows are made before the main
// window has made them, so they are looked up at the moment of use.
#include <functional>

class DocumentCommands;

using DocumentsLookup = std::function<DocumentCommands&()>;
