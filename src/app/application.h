// The application: the start-up order, and the process entry used by main().
#pragma once

namespace tavrix::app {

// `child` is true for "--child" (the application); otherwise the guardian role.
int run_main(bool child, int argc, char** argv);

}  // namespace tavrix::app
