// Descriptors a started program must not inherit. The web engine starts its helper processes
// itself and hands each the descriptors it means them to have; anything else open without
// close-on-exec in this process reaches every helper. The engine's script runtime opens its
// random device that way, when the first website data manager is made.
#pragma once

namespace tavrix::desktop {

// Marks every open descriptor above the standard streams close-on-exec; answers how many were
// not. Cheap (one listing of /proc/self/fd): called before the engine may start a helper.
int mark_descriptors_close_on_exec();

}  // namespace tavrix::desktop
