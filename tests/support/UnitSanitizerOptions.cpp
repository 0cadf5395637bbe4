// The sanitizers' options of the sanitized unit tests, built into the programs so that
// they hold however the tests are started: leaks are errors, and UBSan stops at the
// first finding with its stack.
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
