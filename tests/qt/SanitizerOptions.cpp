// The sanitizers' options of the sanitized widget tests, built into the program. Qt and
// Chromium leak on purpose at exit, and Chromium frees some of its own objects with a
// size that AddressSanitizer takes for a mismatch; neither is ours to find.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:new_delete_type_mismatch=0:alloc_dealloc_mismatch=0";
}

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
