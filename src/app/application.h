// The application process (the executable started with "--child"): `run` assembles the shell,
// the shared state, the setup step and the command dispatcher, and ends the process itself.
#pragma once

namespace tavrix::app {

[[noreturn]] void run_application();

}  // namespace tavrix::app
