// The shell's file and folder dialogs as GTK native dialogs (a desktop portal where the session
// offers one, else GTK's own file chooser), shown without an owner window.
//
// The dialog commands call from their worker threads: each call is carried to the GTK main
// thread (an idle source of the default main context), where the dialog is shown, and the calling thread waits until the user closes it. A
// call made on the main thread itself runs the dialog in a nested loop instead. The GTK main
// loop must be running for an answer to come.
#pragma once
#include <memory>

#include "shell/windows/file_dialogs.h"

namespace tavrix::desktop {

std::shared_ptr<shell::FileDialogs> make_gtk_file_dialogs();

}  // namespace tavrix::desktop
