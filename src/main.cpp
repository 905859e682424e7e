#include <cstring>

#include "app/application.h"

int main(int argc, char** argv) {
  const bool child = argc > 1 && std::strcmp(argv[1], "--child") == 0;
  return tavrix::app::run_main(child, argc, argv);
}
