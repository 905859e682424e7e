// Ending the process on purpose. Engine threads may still be running; destructors of statics
// racing with them could turn a clean exit into a crash, so the process flushes what it has
// written and leaves with _exit.
#pragma once

namespace tavrix::shell {

[[noreturn]] void exit_process(int exit_code);

}  // namespace tavrix::shell
