#include <string_view>

#include "app/application.h"
#include "shell/guardian/guardian.h"
#include "shell/guardian/guardian_process.h"
#include "shell/process_exit.h"

// "--child" anywhere among the arguments: the application; otherwise the guardian.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == tavrix::shell::kChildArgument) tavrix::app::run_application();
  }
  tavrix::shell::exit_process(tavrix::shell::guardian_main());
}
